// A table's bill request (here and from a waiter's phone) with its pre-bill, the pre-bill
// reprint, moving a table's order, and the calls the HTTP server makes on the main thread when a
// phone changes a table.
#include "orders/umesa_actual.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "sale/uventaencurso.h"
#include "settings/uconfig_logica.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>

namespace {

int Lineas(TMemTable& R) { return R.Active() ? R.RecordCount() : 0; }

// Sets a flag for a scope and clears it on every path.
class TBandera {
public:
  explicit TBandera(bool& b) : m_b(b) { m_b = true; }
  ~TBandera() { m_b = false; }
  TBandera(const TBandera&) = delete;
  TBandera& operator=(const TBandera&) = delete;

private:
  bool& m_b;
};

// lblInfo shows the text for a scope and is emptied on every path.
class TInfo {
public:
  TInfo(IVentanaMesas& v, const QString& t) : m_v(v) { m_v.MostrarInfo(t); }
  ~TInfo() { m_v.MostrarInfo(QString()); }
  TInfo(const TInfo&) = delete;
  TInfo& operator=(const TInfo&) = delete;

private:
  IVentanaMesas& m_v;
};

const QString kImprimiendoComanda = QStringLiteral("Imprimiendo comanda");

}  // namespace

QString TMesaActual::ImpresoraPrecuenta() { return Impresora == rsninguna ? ImpresoraPOSComanda : Impresora; }

// --- Bill request --------------------------------------------------------------------------------------

void TMesaActual::actMainCierreDeMesaExecute() {
  EscribirLog(QStringLiteral("Cierre de mesa ") + QString::number(Venta.NumeroMesaActual));
  if (PreguntarAntesDeReimprimir &&
      MensajeModal(kTituloAplicacion, QStringLiteral("¿Confirma hacer el cierre de mesa / precuenta?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  TBandera proceso(Venta.ProcesoEnCurso);
  if (HacerPedidosEnLAN && !IPMostrova.isEmpty() && HacerPedidosEnLANSoloMesas) {
    // The table goes to the master with its bill requested; the send prints the pre-bill once
    // the master has it and before the lines leave the screen, and a failed send raises before it.
    TBandera cerrando(CerrandoMesaLAN);
    Ventana().EnviarPedidoALAN();
  } else {
    CerrarMesa(Venta.NumeroMesaActual);
  }
}

void TMesaActual::CerrarMesa(int N) {
  if (N <= 0) return;
  Pedidos.CrearPedidoDeMesa(N, kPedidoEstadoCuentaPedida);
  Ventana().PintarBotonMesa();
  Ventana().RepintarMesa(N);
  Venta.BroadcastCustomerDisplay(QStringLiteral("Pedido por cobrar"));
  if (Lineas(Venta.tblRenglones) == 0) return;
  TInfo info(Ventana(), kImprimiendoComanda);
  try {
    Ventana().ReImprimirPorPOSTicket(ImpresoraPrecuenta(), N);
  } catch (const std::exception& e) {
    // The bill request stays stored.
    (void)MensajeModal(QStringLiteral("Error"), QString::fromUtf8(kErrorImprimirComanda) + MensajeDe(e), TTipoMensaje::Error);
  }
}

void TMesaActual::ImprimirPrecuentaLAN(int N) {
  TInfo info(Ventana(), kImprimiendoComanda);
  try {
    Ventana().ReImprimirPorPOSTicket(ImpresoraPrecuenta(), N);
  } catch (const std::exception& e) {
    (void)MensajeModal(QStringLiteral("Error"), QString::fromUtf8(kErrorImprimirComanda) + MensajeDe(e), TTipoMensaje::Error);
  }
}

void TMesaActual::CerrarMesaEnMain(int N) {
  {
    // The HTTP routes write the same row from their threads.
    QMutexLocker candado(&CriticalSectionPedidos);
    QString error;
    if (!EjecutarQuery(QStringLiteral("Pedidos"),
                       QStringLiteral("Update Pedidos Set iEstado=7 where iMesa=") + QString::number(N), error))
      EscribirLog(QStringLiteral("CerrarMesaEnMain: ") + error);
  }
  Ventana().RepintarMesa(N);
  try {
    Ventana().ReImprimirPorPOSTicketMesa(ImpresoraPrecuenta(), N);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("CerrarMesaEnMain: ") + QString::fromUtf8(kErrorImprimirComanda) + MensajeDe(e));
  }
  Venta.BroadcastCustomerDisplay(QStringLiteral("Cerrar Mesa En Main"));
}

// --- Reprint --------------------------------------------------------------------------------------------

void TMesaActual::actMainReImprimirComandaExecute() {
  bool seguir = Lineas(Venta.tblRenglones) > 0;
  if (PreguntarAntesDeReimprimir)
    seguir = MensajeModal(kTituloAplicacion, QStringLiteral("¿Confirma reimprimir el cierre de mesa?"),
                          TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) == TBoton::Ok;
  if (!seguir) return;
  TBandera proceso(Venta.ProcesoEnCurso);
  TInfo info(Ventana(), kImprimiendoComanda);
  Ventana().ReImprimirPorPOSTicket(ImpresoraPrecuenta(), Venta.NumeroMesaActual);
}

// --- Moving the order --------------------------------------------------------------------------------

void TMesaActual::actMainMoverMesaExecute() {
  if (Venta.NumeroMesaActual == 0) {
    Informar(QString(), QStringLiteral("No se puede mover la venta del mostrador a una mesa."));
    return;
  }
  if (Lineas(Venta.tblRenglones) == 0) {
    Informar(QString(), QStringLiteral("No se puede mover una venta que no tiene items. Si quiere cambiar la mesa, use el "
                                       "botón de cambio de mesa (F9)."));
    return;
  }
  const int destino = Ventana().MoverMesa(Venta.NumeroMesaActual);
  if (destino != Venta.NumeroMesaActual) {
    // The order went with its table number: the counter is cleared with no table open, so the
    // moved order stays.
    Pedidos.Vista().MostrarPanelRenglones(false);
    Venta.NumeroMesaActual = 0;
    const bool limpia = Ventana().LimpiarVenta(false);
    Pedidos.Vista().MostrarPanelRenglones(true);
    if (!limpia) EscribirLog(QStringLiteral("actMainMoverMesaExecute: no se pudo limpiar la venta"));
    // The counter shows neither the move nor the diners, as after a switch to it.
    Ventana().MostrarBotonCambioDeMesa(false);
    Ventana().MostrarBotonComensales(false);
    Pedidos.Vista().RepintarBarraMesas();
  }
  MostrarCaptionMesa();
  if (RefrescarMesas && RefrescarCada == 0) Ventana().PostearRepintadoMesas();
}

// --- The HTTP server's calls ---------------------------------------------------------------------------

void TMesaActual::RecargarMesa(int N) {
  if (N > 0 && N == Venta.NumeroMesaActual) {
    // The table action with the reload flag set switches to the table on screen again, without
    // the picker.
    TBandera recargando(RecargandoMesa);
    try {
      CambiarAMesa(N);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("RecargarMesa: ") + MensajeDe(e));
    }
  }
  Venta.BroadcastCustomerDisplay(QStringLiteral("Recargar Mesa"));
  Pedidos.Vista().RepintarBarraMesas();
}

void TMesaActual::AvisarAtencionEnMesa(int N) {
  ReproducirSonido(CarpetaPrograma() + QStringLiteral("dkbell.wav"));
  Ventana().AvisarAtencionMesa(N, QStringLiteral("Se necesita atención en la mesa ") + QString::number(N));
}

void TMesaActual::AvisarNuevoPedido() {
  ReproducirSonido(CarpetaPrograma() + QStringLiteral("chime.wav"));
  Ventana().ResaltarListaPedidos(true);
}

void TMesaActual::AvisarNuevoDelivery() {
  ReproducirSonido(CarpetaPrograma() + QStringLiteral("chime.wav"));
  Ventana().ResaltarListaDelivery(true);
}
