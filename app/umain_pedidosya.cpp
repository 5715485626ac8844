// The main window's side of the PedidosYa marketplace: the thread's orders go through the online
// intake over the window's tables, and the delivery board's accept and reject reach the platform.

#include "app/umain.h"
#include "app/uservicios_principal.h"

#include "data/globales.h"
#include "orders/uingreso_pedidos.h"
#include "orders/upedidosya.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QDeadlineTimer>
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
  auto hilo = std::make_shared<std::unique_ptr<TPedidosYaThread>>();
  TServicio s;
  s.Iniciar = [hilo](const QVariantMap&, const TAvisosServicio&) {
    if (*hilo && (*hilo)->isRunning()) return 0;
    // Runs on the main thread, as every order of an answer does.
    auto procesar = [](const TJsonValor& Orden) {
      TfrmMain* v = VentanaPedidosYa();
      if (!v) throw Excepcion(QStringLiteral("La ventana principal no está disponible"));
      v->ProcesarPedidoPedidosYa(Orden);
    };
    *hilo = std::make_unique<TPedidosYaThread>(procesar, UrlApiPedidosYa);
    (*hilo)->start();
    return 0;
  };
  s.Detener = [hilo] {
    if (*hilo) (*hilo)->Detener();
  };
  s.Esperar = [hilo](int Milisegundos) {
    if (*hilo && !(*hilo)->wait(QDeadlineTimer(Milisegundos))) return false;
    hilo->reset();
    return true;
  };
  s.Activo = [hilo] { return *hilo && (*hilo)->isRunning(); };
  InstalarServicio(NombreServicio::PedidosYa, std::move(s));
  InstalarEstadosPedidosYa();
}
