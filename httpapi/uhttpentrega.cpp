// The hand-over calls of a connection to the main window: each runs wholly on the main thread,
// through the installed TVentanaPrincipalHTTP, while the connection thread waits.
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucupones.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

void TTCPHttpThrd::EnMain(const char* Nombre, const std::function<void()>& Accion) {
  const QString nombre = QString::fromLatin1(Nombre);
  const bool corrio = EnHiloPrincipalHasta(
      [&] {
        const std::shared_ptr<TVentanaPrincipalHTTP> v = VentanaPrincipalHTTPInstalada();
        if (v) Accion();
      },
      [this] { return Deteniendo(); }, nombre);
  (void)corrio;  // abandoned calls are logged by the wait itself
}

namespace {
std::shared_ptr<TVentanaPrincipalHTTP> V() { return VentanaPrincipalHTTPInstalada(); }
}  // namespace

void TTCPHttpThrd::RepintarMesasEnMain() {
  EnMain("RepintarMesasEnMain", [] { V()->RepintarMesas(); });
}

void TTCPHttpThrd::CargarListasDeliveryEnMain() {
  EnMain("CargarListasDeliveryEnMain", [] { V()->CargarListasDelivery(); });
}

void TTCPHttpThrd::RepintarMesasPorPedidoEnMain() {
  EnMain("RepintarMesasPorPedidoEnMain", [] {
    V()->RepintarMesasPorPedido();
    V()->BroadcastCustomerDisplay(QStringLiteral("uhttp"));
  });
}

void TTCPHttpThrd::BroadcastDisplayEnMain() {
  EnMain("BroadcastDisplayEnMain", [] { V()->BroadcastCustomerDisplay(QStringLiteral("uhttp")); });
}

void TTCPHttpThrd::MetodoVacioEnMain() {
  EnMain("MetodoVacioEnMain", [] { V()->MetodoVacio(); });
}

void TTCPHttpThrd::ActualizarMesaEnMain() {
  EnMain("ActualizarMesaEnMain", [this] {
    GuardarLogComanda(NumeroMesa, QStringLiteral("ActualizarMesaEnMain"), "Endpoint");
    V()->RecargarMesa(NumeroMesa);
    if (UsarImpresoraPOSComanda) V()->ImprimirLineaPorPOSComanda(NumeroMesa, QString());
  });
}

void TTCPHttpThrd::AsignarTablaEnMemoria() {
  EnMain("AsignarTablaEnMemoria", [this] {
    try {
      TMemTable* productos = V()->TablaEnMemoria(QStringLiteral("Productos"));
      if (!productos) return;
      EscribirLogTiempo(QStringLiteral("AsignarTablaEnMemoria: Productos"));
      QString actual;
      const int cId = productos->IndiceCampo(QStringLiteral("id"));
      if (!productos->IsEmpty() && cId >= 0) actual = productos->Valor(cId).toString();
      if (V()->TablaEnMemoria(QStringLiteral("ProductosAtach"))) {
        if (!ProductosModificados.isEmpty())
          (void)ActualizarRegistrosEnMemoria(QStringLiteral("Productos"), ProductosModificados, productos);
      } else {
        (void)RecargarTablaEnMemoria(QStringLiteral("Productos"), productos);
      }
      if (!actual.isEmpty() && productos->IndiceCampo(QStringLiteral("id")) >= 0)
        (void)productos->Locate(QStringLiteral("id"), actual, true);
    } catch (...) {
      // A refresh that fails leaves the window's copy as it was; the next one catches up.
    }
  });
}

void TTCPHttpThrd::CerrarMesaEnMain() {
  EnMain("CerrarMesaEnMain", [this] {
    GuardarLogComanda(NumeroMesa, QStringLiteral("CerrarMesaEnMain"), "Endpoint");
    V()->CerrarMesaEnMain(NumeroMesa);
  });
}

void TTCPHttpThrd::AvisarAtencionEnMesaEnMain() {
  EnMain("AvisarAtencionEnMesaEnMain", [this] { V()->AvisarAtencionEnMesa(NumeroMesa); });
}

void TTCPHttpThrd::AvisarNuevoPedidoEnMain() {
  EnMain("AvisarNuevoPedidoEnMain", [] { V()->AvisarNuevoPedido(); });
}

void TTCPHttpThrd::AvisarNuevoDeliveryEnMain() {
  EnMain("AvisarNuevoDeliveryEnMain", [] { V()->AvisarNuevoDelivery(); });
}

void TTCPHttpThrd::ImprimirVentaA4EnMain() {
  EnMain("ImprimirVentaA4EnMain", [] {
    try {
      const std::shared_ptr<TVentanaPrincipalHTTP> v = V();
      v->btnMostrarVentasClick();
      if (!v->CargarReporte(true)) return;
      const int paginas = v->PaginasReporte(false);
      if (v->PrepararReporte(false)) v->ImprimirReporte(false, Impresora, QStringLiteral("1-%1").arg(paginas), 1);
    } catch (...) {
      // The A4 copy is a convenience: a failure to print it is not the route's failure.
    }
  });
}

void TTCPHttpThrd::ImprimirVentaEnMain() {
  EnMain("ImprimirVentaEnMain", [this] {
    const std::shared_ptr<TVentanaPrincipalHTTP> v = V();
    try {
      const QString tipo = v->CargarVentaParaImprimir(IdVentaImprimir);
      const bool presupuesto = tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
      bool imprimir = false;
      if (TipoImpresion == 2) imprimir = !presupuesto && ExisteImpresora(Impresora);
      else if (TipoImpresion == 1) imprimir = (iTipo != 2 || presupuesto) && ExisteImpresora(Impresora);
      if (!imprimir) return;
      if (!v->CargarReporte80mm()) return;
      const int paginas = v->PaginasReporte(true);
      if (v->PrepararReporte(true)) v->ImprimirReporte(true, Impresora, QStringLiteral("1-%1").arg(paginas), CantidadDeCopias);
      if (AbrirCajonDeDinero) AbrirCajonESCPOS(Impresora);
    } catch (const std::exception& e) {
      v->MostrarMensaje(MensajeDe(e));
    }
  });
}

void TTCPHttpThrd::BorrarPedidoEnMain() {
  EnMain("BorrarPedidoEnMain", [this] { V()->BorrarPedido(IdPedidoBorrar); });
}

void TTCPHttpThrd::BorrarPedidoDeMesa() {
  EnMain("BorrarPedidoDeMesa", [this] {
    GuardarLogComanda(NumeroMesa, QStringLiteral("BorrarPedidoDeMesa"), "Endpoint");
    V()->BorrarPedidoDeMesa(NumeroMesa, 0);
    V()->RepintarMesa(NumeroMesa);
    V()->BroadcastCustomerDisplay(QStringLiteral("http"));
  });
}

void TTCPHttpThrd::CierreDeMesa() {
  EnMain("CierreDeMesa", [this] {
    GuardarLogComanda(NumeroMesa, QStringLiteral("CierreDeMesa"), "Endpoint");
    V()->CierreDeMesa(NumeroMesa);
  });
}
