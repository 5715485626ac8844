/*
 * Turns calls from a request's thread into actions on the installed main window. EnMain finds the
 * window on the main thread before running an action, so the actions use V() without testing it.
 * The actions capture arguments by reference, which relies on the calling thread staying blocked
 * until they end. The one call that is queued instead copies its argument and looks for the window
 * itself.
 */
#include "httpapi/uhttpentrega.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucupones.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QMetaObject>

// A true result does not prove that Accion ran: with no window installed the wrapper ends normally
// without calling it.
bool TEntregaHttp::EnMain(const QString& Nombre, const std::function<void()>& Accion) const {
  // Abandoned calls are logged by the wait itself.
  return EnHiloPrincipalHasta(
      [&] {
        // Looked up when the action runs, not when it is requested, and the shared pointer keeps
        // the window alive until Accion returns.
        const std::shared_ptr<TVentanaPrincipalHTTP> v = VentanaPrincipalHTTPInstalada();
        if (v) Accion();
      },
      [this] { return Deteniendo(); }, Nombre);
}

// Each call below leaves EnMain's result aside: a call given up is logged by the wait, and there
// is nothing left for it to do.
namespace {
// May be null, so call it only inside an action given to EnMain.
std::shared_ptr<TVentanaPrincipalHTTP> V() { return VentanaPrincipalHTTPInstalada(); }
}  // namespace

void TEntregaHttp::RepintarMesasEnMain() const {
  (void)EnMain(QStringLiteral("RepintarMesasEnMain"), [] { V()->RepintarMesas(); });
}

void TEntregaHttp::CargarListasDeliveryEnMain() const {
  (void)EnMain(QStringLiteral("CargarListasDeliveryEnMain"), [] { V()->CargarListasDelivery(); });
}

void TEntregaHttp::RepintarMesasPorPedidoEnMain() const {
  (void)EnMain(QStringLiteral("RepintarMesasPorPedidoEnMain"), [] {
    V()->RepintarMesasPorPedido();
    V()->BroadcastCustomerDisplay(QStringLiteral("uhttp"));
  });
}

void TEntregaHttp::BroadcastDisplayEnMain() const {
  (void)EnMain(QStringLiteral("BroadcastDisplayEnMain"),
               [] { V()->BroadcastCustomerDisplay(QStringLiteral("uhttp")); });
}

void TEntregaHttp::MetodoVacioEnMain() const {
  (void)EnMain(QStringLiteral("MetodoVacioEnMain"), [] { V()->MetodoVacio(); });
}

// Mesa can be 0: EndpointEnviarPedido calls this even after an order whose table it could not
// read.
void TEntregaHttp::ActualizarMesaEnMain(int Mesa) const {
  (void)EnMain(QStringLiteral("ActualizarMesaEnMain"), [&] {
    GuardarLogComanda(Mesa, QStringLiteral("ActualizarMesaEnMain"), "Endpoint");
    V()->RecargarMesa(Mesa);
    // Comes after the reload, so a reload that throws prints nothing.
    if (UsarImpresoraPOSComanda) V()->ImprimirLineaPorPOSComanda(Mesa, QString());
  });
}

void TEntregaHttp::AsignarTablaEnMemoria(const QString& ProductosModificados) const {
  (void)EnMain(QStringLiteral("AsignarTablaEnMemoria"), [&] {
    try {
      TMemTable* productos = V()->TablaEnMemoria(QStringLiteral("Productos"));
      if (!productos) return;
      EscribirLogTiempo(QStringLiteral("AsignarTablaEnMemoria: Productos"));
      QString actual;
      const int cId = productos->IndiceCampo(QStringLiteral("id"));
      // Remembers the row the window stood on, since refreshing can move the cursor.
      if (!productos->IsEmpty() && cId >= 0) actual = productos->Valor(cId).toString();
      // The companion table is only tested for presence. With it and an empty id list, no row is
      // refreshed.
      if (V()->TablaEnMemoria(QStringLiteral("ProductosAtach"))) {
        if (!ProductosModificados.isEmpty())
          (void)ActualizarRegistrosEnMemoria(QStringLiteral("Productos"), ProductosModificados, productos);
      } else {
        (void)RecargarTablaEnMemoria(QStringLiteral("Productos"), productos);
      }
      // The column is looked up again instead of reusing cId, which was found before the refresh.
      // If the row is gone, the failed search is ignored.
      if (!actual.isEmpty() && productos->IndiceCampo(QStringLiteral("id")) >= 0)
        (void)productos->Locate(QStringLiteral("id"), actual, true);
    } catch (...) {
      // A refresh that fails leaves the window's copy as it was; the next one catches up.
    }
  });
}

void TEntregaHttp::CerrarMesaEnMain(int Mesa) const {
  (void)EnMain(QStringLiteral("CerrarMesaEnMain"), [&] {
    GuardarLogComanda(Mesa, QStringLiteral("CerrarMesaEnMain"), "Endpoint");
    V()->CerrarMesaEnMain(Mesa);
  });
}

void TEntregaHttp::AvisarAtencionEnMesaEnMain(int Mesa) const {
  (void)EnMain(QStringLiteral("AvisarAtencionEnMesaEnMain"), [&] { V()->AvisarAtencionEnMesa(Mesa); });
}

void TEntregaHttp::AvisarAtencionEnMesaSinEsperar(int Mesa) const {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Queued even when called from the main thread. Mesa is captured by value because this method
  // has returned by the time the notice runs.
  QMetaObject::invokeMethod(
      app,
      [Mesa] {
        if (const std::shared_ptr<TVentanaPrincipalHTTP> v = VentanaPrincipalHTTPInstalada()) v->AvisarAtencionEnMesa(Mesa);
      },
      Qt::QueuedConnection);
}

void TEntregaHttp::AvisarNuevoPedidoEnMain() const {
  (void)EnMain(QStringLiteral("AvisarNuevoPedidoEnMain"), [] { V()->AvisarNuevoPedido(); });
}

void TEntregaHttp::AvisarNuevoDeliveryEnMain() const {
  (void)EnMain(QStringLiteral("AvisarNuevoDeliveryEnMain"), [] { V()->AvisarNuevoDelivery(); });
}

void TEntregaHttp::ImprimirVentaA4EnMain() const {
  (void)EnMain(QStringLiteral("ImprimirVentaA4EnMain"), [] {
    try {
      const std::shared_ptr<TVentanaPrincipalHTTP> v = V();
      v->btnMostrarVentasClick();
      if (!v->CargarReporte(true)) return;
      // The page count becomes the print range: 3 pages give "1-3".
      const int paginas = v->PaginasReporte(false);
      if (v->PrepararReporte(false)) v->ImprimirReporte(false, Impresora, QStringLiteral("1-%1").arg(paginas), 1);
    } catch (...) {
      // The A4 copy is a convenience: a failure to print it is not the route's failure.
    }
  });
}

void TEntregaHttp::ImprimirVentaEnMain(const QString& IdVenta) const {
  (void)EnMain(QStringLiteral("ImprimirVentaEnMain"), [&] {
    const std::shared_ptr<TVentanaPrincipalHTTP> v = V();
    try {
      const QString tipo = v->CargarVentaParaImprimir(IdVenta);
      const bool presupuesto = tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
      bool imprimir = false;
      // With TipoImpresion 2, PSP and NCP are not printed and other types are. With 1, PSP and NCP
      // print whatever iTipo is, and other types only if iTipo is not 2. Any other setting prints
      // nothing, and a missing printer stops both cases.
      if (TipoImpresion == 2) imprimir = !presupuesto && ExisteImpresora(Impresora);
      else if (TipoImpresion == 1) imprimir = (iTipo != 2 || presupuesto) && ExisteImpresora(Impresora);
      if (!imprimir) return;
      if (!v->CargarReporte80mm()) return;
      const int paginas = v->PaginasReporte(true);
      if (v->PrepararReporte(true))
        v->ImprimirReporte(true, Impresora, QStringLiteral("1-%1").arg(paginas), CantidadDeCopias);
      // Reached only when printing was allowed and the report loaded; the early returns above
      // leave the drawer shut.
      if (AbrirCajonDeDinero) AbrirCajonESCPOS(Impresora);
    } catch (const std::exception& e) {
      // The failure ends here as a message on the till, so the waiting route does not see it.
      v->MostrarMensaje(MensajeDe(e));
    }
  });
}

void TEntregaHttp::BorrarPedidoEnMain(const QString& IdPedido) const {
  (void)EnMain(QStringLiteral("BorrarPedidoEnMain"), [&] { V()->BorrarPedido(IdPedido); });
}

void TEntregaHttp::BorrarPedidoDeMesa(int Mesa) const {
  (void)EnMain(QStringLiteral("BorrarPedidoDeMesa"), [&] {
    GuardarLogComanda(Mesa, QStringLiteral("BorrarPedidoDeMesa"), "Endpoint");
    V()->BorrarPedidoDeMesa(Mesa, 0);
    // Repainted after the deletion, so the button is drawn from the table's new state; a deletion
    // that throws skips this and the display.
    V()->RepintarMesa(Mesa);
    V()->BroadcastCustomerDisplay(QStringLiteral("http"));
  });
}

void TEntregaHttp::CierreDeMesa(int Mesa) const {
  (void)EnMain(QStringLiteral("CierreDeMesa"), [&] {
    // Logged before closing, so the attempt is recorded even if the close throws.
    GuardarLogComanda(Mesa, QStringLiteral("CierreDeMesa"), "Endpoint");
    V()->CierreDeMesa(Mesa);
  });
}
