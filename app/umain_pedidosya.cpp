// The main window's side of the PedidosYa marketplace: the thread's orders go through the online
// intake over the window's tables, and the delivery board's accept and reject reach the platform.

#include "app/umain.h"
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"

#include "data/globales.h"
#include "orders/uingreso_pedidos.h"
#include "orders/upedidosya.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QPointer>
#include <memory>

namespace {

QPointer<TfrmMain>& VentanaPedidosYa() {
  static QPointer<TfrmMain> v;
  return v;
}

}  // namespace

void TfrmMain::ProcesarPedidoPedidosYa(const TJsonValor& Orden) {
  Ingreso().ProcesarPedidoPedidosYa(Orden);
}

void TfrmMain::InstalarPedidosYa() { VentanaPedidosYa() = this; }

void TfrmMain::QuitarPedidosYa() {
  if (VentanaPedidosYa() == this) VentanaPedidosYa() = nullptr;
}

// The marketplace thread as the registry's service (started after the login, stopped and joined
// by DetenerTodo), and the board's state changes sent to the platform.
void TfrmMain::InstalarServicioPedidosYa() {
  auto crear = [](const QVariantMap&, const TAvisosServicio&) {
    // Runs on the main thread, as every order of an answer does.
    auto procesar = [](const TJsonValor& Orden) {
      TfrmMain* v = VentanaPedidosYa();
      if (!v) throw Excepcion(QStringLiteral("La ventana principal no está disponible"));
      v->ProcesarPedidoPedidosYa(Orden);
    };
    return std::make_unique<TPedidosYaThread>(procesar, UrlApiPedidosYa);
  };
  InstalarServicio(NombreServicio::PedidosYa,
                   ServicioDeHiloEn<TPedidosYaThread>(std::make_shared<std::unique_ptr<TPedidosYaThread>>(), crear));
  InstalarEstadosPedidosYa();
}
