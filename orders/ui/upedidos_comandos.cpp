// The orders board's commands: accept, reject, the pickup notice, delete, charge, print and view.
#include "orders/ui/upedidos.h"

#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "printing/ureportepedidos.h"
#include "printing/uticketpedido.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

namespace {

void Registrar(const char* Enlace, const QString& IdPedido) {
  EscribirLog(QStringLiteral("Listado de Pedidos: sin ") + QLatin1String(Enlace) + QStringLiteral(" para el pedido ") + IdPedido);
}

void MostrarError(const QString& Texto) { MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok); }

// Anything other than Si counts as a refusal.
bool Confirmar(const QString& Texto) {
  return MensajeModal(QStringLiteral("Confirmación"), Texto, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) == TBoton::Si;
}

}  // namespace

// Sends the cloud notice for the selected order and, if it was accepted, tells the operator. It
// reads origin and customer from the current record, so commands call it before CargarPedidos
// replaces the rows.
void TfrmPedidos::NotificacionViaMail(int Estado) {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty() || !sqlqyPedidos.FindField(QStringLiteral("iOrigen"))) return;
  const int origen = int(sqlqyPedidos.FieldByName(QStringLiteral("iOrigen")).AsInteger());
  // Both the origin code and the Origen text must say the order is from the web; otherwise nothing
  // is sent.
  if (origen != kPedidoOrigenWeb || sqlqyPedidos.FieldByName(QStringLiteral("Origen")).AsString() != QLatin1String("Web")) return;
  const TResultadoNotificacion r = ::NotificacionViaMail(IdSeleccionado(), origen, Estado);
  // A notice that was not sent or not accepted ends here without a message.
  if (!r.Enviada || !r.Aceptada) return;
  const QString texto =
      TextoNotificacionPedidoBoard(Estado, sqlqyPedidos.FieldByName(QStringLiteral("Cliente")).AsString(), r.Mensaje);
  // A state for which there is no text shows no window.
  if (!texto.isEmpty()) MostrarMensaje(QStringLiteral("Información"), texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

void TfrmPedidos::actAceptarPedidoExecute() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  // Taken once, before any message opens, so the change and the ticket refer to the same order
  // even if Timer1 reloads the list meanwhile.
  const QString id = IdSeleccionado();
  if (sqlqyPedidos.FieldByName(QStringLiteral("iEstado")).AsInteger() != kPedidoEstadoEsperandoAprobacion) {
    MostrarError(TextoSoloAceptar());
    return;
  }
  QString error;
  // The state is judged again during the change, because the row on screen can be some seconds
  // old; EstadoNoValido then gives the same message as the check above.
  switch (AceptarPedidoBoard(id, error)) {
    case TResultadoCambioPedido::NoEncontrado: break;
    case TResultadoCambioPedido::EstadoNoValido: MostrarError(TextoSoloAceptar()); break;
    case TResultadoCambioPedido::ErrorGuardando: MostrarError(TextoErrorGuardandoPedido(error)); break;
    case TResultadoCambioPedido::Cambiado:
      NotificacionViaMail(kPedidoEstadoEnPreparacion);
      if (UsarImpresoraPOSComanda) {
        // The order is printed with table 0, since the orders on this board belong to no table.
        if (Enlaces.ImprimirLineaPorPOSComanda) Enlaces.ImprimirLineaPorPOSComanda(0, id, false);
        else Registrar("ImprimirLineaPorPOSComanda", id);
      }
      break;
  }
  // Reloads after a failure too, so the list shows the order as it is stored now.
  CargarPedidos();
  if (Enlaces.BroadcastCustomerDisplay) Enlaces.BroadcastCustomerDisplay(QStringLiteral("Al Aceptar Pedido"));
}

void TfrmPedidos::actRechazarPedidoExecute() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  // Read before the question, so a reload while it is open cannot change which order is rejected.
  const QString id = IdSeleccionado();
  if (sqlqyPedidos.FieldByName(QStringLiteral("iEstado")).AsInteger() != kPedidoEstadoEsperandoAprobacion) {
    MostrarError(TextoSoloRechazar());
    return;
  }
  if (!Confirmar(QStringLiteral("¿Seguro que quiere rechazar el pedido?"))) return;
  QString error;
  switch (RechazarPedidoBoard(id, error)) {
    case TResultadoCambioPedido::NoEncontrado: break;
    case TResultadoCambioPedido::EstadoNoValido: MostrarError(TextoSoloRechazar()); break;
    case TResultadoCambioPedido::ErrorGuardando: MostrarError(TextoErrorGuardandoPedido(error)); break;
    case TResultadoCambioPedido::Cambiado: NotificacionViaMail(kPedidoEstadoRechazadoNube); break;
  }
  CargarPedidos();
}

// Only sends the notice, so for an order that is not from the web it has no effect.
void TfrmPedidos::actRetirarPedidoExecute() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  NotificacionViaMail(kPedidoEstadoEnviado);
}

// Nothing is deleted until the question is answered with yes and, where one is required, the
// supervisor's code has been verified. Each refusal returns with the order untouched.
void TfrmPedidos::actBorrarExecute() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  if (!Confirmar(QStringLiteral("¿Seguro que quiere elminar el pedido?"))) return;
  // The code is asked only if some supervisor has one, as otherwise nobody could answer, and only
  // when the current operator is not a supervisor.
  if (HayOperadoresConCodigoSupervisor && !OperadorEsSupervisor) {
    QString codigo;
    if (!IngresarCodigoNumerico(QStringLiteral("Código de Supervisor"),
                                QStringLiteral("Para poder borrar el pedido, ingrese el código de Supervisor:"), codigo, true))
      return;
    if (!VerificarCodigoSupervisor(codigo)) {
      MostrarError(QStringLiteral("El código de supervisor ingresado no es válido."));
      return;
    }
  }
  const QString id = IdSeleccionado();
  if (Enlaces.BorrarPedido) Enlaces.BorrarPedido(id);
  else Registrar("BorrarPedido", id);
  // The row is still the selected one: the notice names its customer.
  NotificacionViaMail(kPedidoEstadoRechazadoNube);
  CargarPedidos();
}

// Loads the order into the sale screen and closes the board. A web order still in preparation must
// first be announced as ready, and answering no leaves the board open with nothing loaded.
void TfrmPedidos::actFacturarExecute() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  const bool conOrigen = sqlqyPedidos.FindField(QStringLiteral("iOrigen")).has_value();
  // conOrigen is tested first so that iOrigen is not read from a result that lacks the column.
  if (conOrigen && sqlqyPedidos.FieldByName(QStringLiteral("iOrigen")).AsInteger() == kPedidoOrigenWeb &&
      sqlqyPedidos.FieldByName(QStringLiteral("iEstado")).AsInteger() == kPedidoEstadoEnPreparacion) {
    const int r = MostrarMensaje(QStringLiteral("Confirmación del pedido"),
                                 QStringLiteral("El pedido debe marcarse listo para entregar, antes de facturarlo. "
                                                "¿Está listo para entregarse?"),
                                 TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No);
    if (r != mrYes) return;
    actRetirarPedidoExecute();
  }
  const QString id = IdSeleccionado();
  if (Enlaces.CargarRenglonesDesdePedido) Enlaces.CargarRenglonesDesdePedido(id);
  else Registrar("CargarRenglonesDesdePedido", id);
  // mrOk marks a charge, whereas actCancelar closes the board with mrCancel.
  done(mrOk);
}

void TfrmPedidos::ToolButton4Click() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  const QString id = IdSeleccionado();
  // Their conditions exclude each other: at most one prints.
  (void)ImprimirDetallePedido(id);
  ImprimirPedidoReporte(id, &sqlqyPedidos);
}

// No reload follows; whatever changes in that window appears at the next refresh of Timer1.
void TfrmPedidos::ToolButton2Click() {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return;
  const QString id = IdSeleccionado();
  if (Enlaces.VerPedido) Enlaces.VerPedido(id);
  else Registrar("VerPedido", id);
}
