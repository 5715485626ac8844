// The current table: the switch between the counter and a table, the enabling of the table
// commands, the bill-requested state of a table, the save of a counter sale as an order and the
// orders board.
#include "orders/umesa_actual.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "sale/uventaencurso.h"
#include "settings/uconfig_logica.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

// Runs its function when the scope ends, on every path (the finally steps).
class TAlSalir {
public:
  explicit TAlSalir(std::function<void()> f) : m_f(std::move(f)) {}
  ~TAlSalir() {
    if (m_f) m_f();
  }
  TAlSalir(const TAlSalir&) = delete;
  TAlSalir& operator=(const TAlSalir&) = delete;

private:
  std::function<void()> m_f;
};

QString TextoSalirDelMostrador(const TVentaEnCurso& Venta, int N) {
  if (!Venta.idPedidoDelivery.isEmpty())
    return N != 0 ? QStringLiteral("¿Salir del Delivery a la Mesa?") : QStringLiteral("¿Salir del Delivery al Mostrador?");
  return QStringLiteral(
      "Existe una venta de Mostrador en curso. Si cambia a una mesa se perderán los cambios en el mostrador. ¿Continuamos?");
}

int Lineas(TMemTable& R) { return R.Active() ? R.RecordCount() : 0; }

}  // namespace

TMesaActual::TMesaActual(TVentaEnCurso& AVenta, TPedidosVenta& APedidos, TMemTable& AtblPedidos, IVentanaMesas* AVentana)
    : Venta(AVenta), Pedidos(APedidos), tblPedidos(AtblPedidos), m_ventana(AVentana) {}

void TMesaActual::Informar(const QString& Titulo, const QString& Texto) {
  (void)MensajeModal(Titulo, Texto, TTipoMensaje::Informacion, TJuegoBotones::Ok);
}

// --- The switch ------------------------------------------------------------------------------------

void TMesaActual::CambiarAMesa(int N) {
  if (Venta.ProcesoEnCurso || Ventana().LimpiandoVenta()) return;
  EscribirLog(QStringLiteral("CambiarAMesa ") + QString::number(N));
  // Pending LAN changes go to the master first; a failed send raises and the switch stops.
  if (HacerPedidosEnLAN && !IPMostrova.isEmpty() && Venta.PedidoLANPendiente) {
    if (!HacerPedidosEnLANSoloMesas) {
      if (MensajeModal(QStringLiteral("Pedidos en LAN"),
                       QStringLiteral("Se hicieron cambios en la mesa ¿Enviar los cambios antes de cambiar de mesa?"),
                       TTipoMensaje::Pregunta, TJuegoBotones::SiNo) == TBoton::Si)
        Ventana().EnviarPedidoALAN();
    } else {
      Ventana().EnviarPedidoALAN();
    }
  }
  // A counter or delivery sale with lines is lost by leaving it: asked.
  if (Venta.NumeroMesaActual == 0 && Lineas(Venta.tblRenglones) > 0) {
    if (MensajeModal(kTituloAplicacion, TextoSalirDelMostrador(Venta, N), TTipoMensaje::Confirmacion,
                     TJuegoBotones::OkCancelar) != TBoton::Ok) {
      EnMesa = false;
      return;
    }
  }
  {
    // The lines panel hides while the sale is emptied and the table loaded, so it never paints a
    // half-loaded table; it shows again on every way out.
    Pedidos.Vista().MostrarPanelRenglones(false);
    TAlSalir mostrar([this] { Pedidos.Vista().MostrarPanelRenglones(true); });
    Venta.NumeroMesaActual = 0;
    if (!Ventana().LimpiarVenta(true)) {
      (void)MensajeModal(QStringLiteral("Error"), QString::fromUtf8(kErrorLimpiarParaCambioDeMesa), TTipoMensaje::Error);
    } else if (N != 0) {
      // The counter has no stored order to load: the orders of table 0 are saved counter
      // orders and deliveries, never the counter sale.
      int cuenta = Venta.CuentaActual;
      if (Ventana().SeleccionarCuentaDeMesa(N, cuenta)) {
        Venta.CuentaActual = cuenta;
        Ventana().EstablecerCuentaActual(cuenta);
        if (HacerPedidosEnLAN) Pedidos.CargarRenglonesDesdeLAN(N);
        else Pedidos.CargarRenglonesDesdePedidos(N, cuenta);
        Venta.NumeroMesaActual = N;
        Venta.BroadcastCustomerDisplay(QStringLiteral("Actualizar Mesa ") + QString::number(N));
        // A new table takes the waiter assigned to it.
        if (Lineas(Venta.tblRenglones) == 0) {
          Ventana().SeleccionarVendedorDeMesa();
          Venta.CambioVendedor();
          if (PedirMeseroAlCambiarDeMesa) Venta.actCodigoVendedorExecute();
        }
      }
    } else {
      Venta.CuentaActual = 0;
      Ventana().EstablecerCuentaActual(0);
    }
  }
  TerminarCambioDeMesa();
}

void TMesaActual::DejarMesaTrasCuenta() {
  if (Venta.NumeroMesaActual == 0) return;
  EscribirLog(QStringLiteral("Cuenta ") + QString::number(Venta.CuentaActual) + QStringLiteral(" de la mesa ") +
              QString::number(Venta.NumeroMesaActual) + QStringLiteral(" terminada: vuelta al mostrador"));
  const int mesa = Venta.NumeroMesaActual;
  Venta.NumeroMesaActual = 0;
  Venta.CuentaActual = 0;
  Ventana().EstablecerCuentaActual(0);
  TerminarCambioDeMesa();
  Ventana().RepintarMesa(mesa);
}

void TMesaActual::MostrarCaptionMesa() {
  const int n = Venta.NumeroMesaActual;
  Pedidos.Vista().MostrarCaptionMesa(n > 0 ? QStringLiteral("Mesa ") + QString::number(n) + QStringLiteral(" (F9)")
                                           : QStringLiteral("Mostrador (F9)"));
}

void TMesaActual::TerminarCambioDeMesa() {
  const int n = Venta.NumeroMesaActual;
  // The table's caption and buttons follow where the screen now is.
  MostrarCaptionMesa();
  Ventana().MostrarBotonCambioDeMesa(n > 0);
  Ventana().MostrarBotonComensales(n > 0 && tblPedidos.FindField(QStringLiteral("iComensales")).has_value());
  // Promotions and totals follow the lines now on screen.
  Venta.AplicarPromociones();
  Venta.CalcularTotales();
  if (iCantidadDeMesas > 0 && n > 0) {
    HabilitarAccionesMesa();
    Ventana().PintarBotonMesa();
  }
  Ventana().MostrarTotales(FormatearCurrency(Venta.TotalNeto), FormatearCurrency(Venta.TotalImpuestos),
                           FormatearCurrency(Venta.TotalVenta), Venta.ObtenerLabelDescuentos());
  // The table just left prints what it still owes the kitchen (the check skips the one on
  // screen).
  if (UsarImpresoraPOSComanda) {
    EscribirLog(QStringLiteral("Enviar a Imprimir Comandas de actualizar Mesa"));
    if (Ventana().ComanderaHabilitada()) tmrComanderaTimer();
  }
  // Whatever was pending for the LAN was sent or belonged to the table just left.
  Venta.PedidoLANPendiente = false;
}

void TMesaActual::HabilitarAccionesMesa() {
  Ventana().HabilitarAccion(QStringLiteral("actMainCierreDeMesa"), std::round(Venta.TotalVenta.ADouble() * 100) != 0);
  Ventana().HabilitarAccion(QStringLiteral("actSepararCuenta"), Venta.NumeroMesaActual > 0);
}

bool TMesaActual::MesaConCuentaPedida(int N) {
  if (N < 1) return false;
  try {
    return ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"),
                                       QStringLiteral("iMesa = ") + QString::number(N)) == kPedidoEstadoCuentaPedida;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("MesaConCuentaPedida: ") + MensajeDe(e));
    return false;
  }
}

// --- Saving a counter sale as an order ---------------------------------------------------------------

void TMesaActual::actGuardarPedidoExecute() {
  const QString titulo = QStringLiteral("Guardar Pedido");
  QString error;
  if (!VerificarPermiso(QString(), QString(), QStringLiteral("actGuardarPedido"), error)) {
    Informar(titulo, QStringLiteral("No tiene permisos para guardar pedidos."));
    return;
  }
  if (Lineas(Venta.tblRenglones) == 0) {
    Informar(titulo, QStringLiteral("No se puede guardar un pedido vacío."));
    return;
  }
  if (MensajeModal(kTituloAplicacion, QStringLiteral("¿Guardamos el pedido para facturarlo en otro momento?"),
                   TTipoMensaje::Pregunta, TJuegoBotones::SiNo) != TBoton::Si)
    return;
  {
    TAlSalir comandera([this] { Ventana().HabilitarComandera(true); });
    Pedidos.CrearPedidoGeneral(kPedidoTipoMostrador, QString());
    Pedidos.CrearPedidoItemGeneralDesdeRenglones();
    Pedidos.idPedidoGeneral.clear();
    Ventana().LimpiarForm();
    // Cleared with the table still open: a table's sale saved as an order leaves the table.
    (void)Ventana().LimpiarVenta(false);
    Venta.NumeroMesaActual = 0;
  }
  MostrarCaptionMesa();
  actListPedidosIconExecute();
}

void TMesaActual::actListPedidosIconExecute() {
  Ventana().ResaltarListaPedidos(false);
  Ventana().RegistrarVistaPantalla(QStringLiteral("pedidos"), QStringLiteral("Pedidos"));
  Ventana().AbrirPedidos();
  Ventana().RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}
