// The delivery board's commands: accept, reject, cancel, edit or charge, send, the moves between
// the lists, finish, comment and rider, view and print.
#include "orders/ui/udelivery.h"

#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "kit/uventanas.h"
#include "orders/ui/uverdelivery.h"
#include "printing/uticketpedido.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QDialog>

namespace {

// Stands in for an empty link: the log names the link and the order, and the caller decides what
// still runs. For the link SeleccionarDelivery and order 7 it writes "Delivery: sin
// SeleccionarDelivery para el pedido 7".
void Registrar(const char* Enlace, const QString& IdPedido) {
  EscribirLog(QStringLiteral("Delivery: sin ") + QLatin1String(Enlace) + QStringLiteral(" para el pedido ") + IdPedido);
}

void MostrarError(const QString& Texto) { MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok); }

void MostrarInformacion(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Información"), Texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

// The platform's Yes/No question.
bool Confirmar(const QString& Texto) {
  // Only an explicit Sí goes on; any other way out of the dialog counts as a no.
  return MensajeModal(QStringLiteral("Confirmación"), Texto, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) == TBoton::Si;
}

// The OK / CANCELAR questions of the board.
bool Aceptado(const QString& Titulo, const QString& Texto) {
  // Unlike Confirmar, this tests the modal result mrOk; anything else leaves the order as it is.
  return MostrarMensaje(Titulo, Texto, TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) == mrOk;
}

// List names as the operator reads them, inserted by TextoHagaClic into the hints for an empty
// list.
const QString kPreparacion = QStringLiteral("En Preparación");
const QString kEnviado = QStringLiteral("Enviado");
const QString kEntregado = QStringLiteral("Entregado");

}  // namespace

// The guard that commands run before they read a selection. A table that is not open counts as
// empty, and an empty MensajeVacia makes the refusal silent.
bool TfrmDelivery::HayFilas(TListaDelivery Lista, const QString& MensajeVacia) {
  const TMemTable& t = Tabla(Lista);
  if (t.Active() && !t.IsEmpty()) return true;
  if (!MensajeVacia.isEmpty()) MostrarInformacion(MensajeVacia);
  return false;
}

// The lists are reloaded even after a save error, so the board goes back to showing what was read
// from storage. The place text is sent in that case too.
void TfrmDelivery::DespuesDelCambio(const TCambioDelivery& Cambio, const QString& Lugar) {
  if (Cambio.Resultado == TResultadoDelivery::ErrorGuardando)
    MostrarError(QStringLiteral("Error guardando el delivery: \r\n") + Cambio.Error);
  CargarListas();
  // The moves to and from the delivered list pass no Lugar and end here, so the customer display
  // is not touched.
  if (Lugar.isEmpty()) return;
  if (Enlaces.BroadcastCustomerDisplay) Enlaces.BroadcastCustomerDisplay(Lugar);
  else EscribirLog(QStringLiteral("Delivery: ") + Lugar);
}

void TfrmDelivery::NotificacionViaMail(int Estado, const QString& IdPedido, int Origen) {
  // The :: picks the free function; without it the name would resolve to this member. Its
  // arguments come in another order: order, origin, state.
  const TResultadoNotificacion r = ::NotificacionViaMail(IdPedido, Origen, Estado);
  // A notice that was not sent at all stays silent; only one that was sent and not accepted is
  // shown.
  if (r.Enviada && !r.Aceptada) MostrarError(TextoErrorNotificacion(r.Mensaje));
}

void TfrmDelivery::actAceptarPedidoExecute() {
  if (!HayFilas(TListaDelivery::Preparacion, {})) return;
  // The id is kept from here on, because the notice and the kitchen print need it after the stored
  // state has changed.
  const QString id = IdSeleccionado(TListaDelivery::Preparacion);
  const TCambioDelivery c = AceptarDelivery(id);
  switch (c.Resultado) {
    case TResultadoDelivery::NoEncontrado:
    // These two outcomes end the command here: no message, no reload and no place text.
    case TResultadoDelivery::RechazadoPlataforma: return;
    case TResultadoDelivery::EstadoNoValido:
      MostrarError(QStringLiteral("Solo puede aceptar un pedido que no haya aceptado previamente.\r\n"));
      return;
    case TResultadoDelivery::Cambiado:
      // The cloud notice goes out for every origin but the marketplace; it follows the stored
      // change, so a failed save sends none.
      if (c.Origen != kPedidoOrigenMarketplace) NotificacionViaMail(kPedidoEstadoEnPreparacion, id, c.Origen);
      // Printed with table 0 and EsCAEA false. An empty link is only logged, and the acceptance
      // still goes on to the reload.
      if (UsarImpresoraPOSComanda) {
        if (Enlaces.ImprimirLineaPorPOSComanda) Enlaces.ImprimirLineaPorPOSComanda(0, id, false);
        else Registrar("ImprimirLineaPorPOSComanda", id);
      }
      break;
    // A save error lands here and goes on to DespuesDelCambio, which shows its text.
    default: break;
  }
  DespuesDelCambio(c, QStringLiteral("Al Aceptar Pedido"));
}

void TfrmDelivery::actRechazarPedidoExecute() {
  if (!HayFilas(TListaDelivery::Preparacion, {})) return;
  const QString id = IdSeleccionado(TListaDelivery::Preparacion);
  // Checks the state in the loaded list first, so the operator is not asked about an order that
  // cannot be rejected. A missing iEstado field counts as not rejectable. The list may be out of
  // date, hence the second check through EstadoNoValido after RechazarDelivery.
  const auto estado = sqlqyPedidosPreparacion.FindField(QStringLiteral("iEstado"));
  if (!estado || estado->AsInteger() != kPedidoEstadoEsperandoAprobacion) {
    MostrarError(QStringLiteral("Solo puede rechazar un pedido que no haya aceptado previamente.\r\n"));
    return;
  }
  if (!Confirmar(QStringLiteral("¿Seguro que quiere rechazar el pedido?"))) return;
  const TCambioDelivery c = RechazarDelivery(id);
  switch (c.Resultado) {
    case TResultadoDelivery::NoEncontrado:
    case TResultadoDelivery::RechazadoPlataforma: return;
    case TResultadoDelivery::EstadoNoValido:
      MostrarError(QStringLiteral("Solo puede rechazar un pedido que no haya aceptado previamente.\r\n"));
      return;
    case TResultadoDelivery::Cambiado:
      if (c.Origen != kPedidoOrigenMarketplace) NotificacionViaMail(kPedidoEstadoRechazadoNube, id, c.Origen);
      break;
    default: break;
  }
  DespuesDelCambio(c, QStringLiteral("Al Rechazar Pedido"));
}

void TfrmDelivery::actBorrarExecute() {
  // An empty list gets a hint here, while accept and reject leave silently.
  if (!HayFilas(TListaDelivery::Preparacion, TextoHagaClic(kPreparacion, QStringLiteral("cancelar")))) return;
  if (!Confirmar(QStringLiteral("¿Seguro que quiere elminar el pedido?"))) return;
  // The code is asked for only when some operator has a supervisor code and the current one is not
  // a supervisor; otherwise the confirmation above is enough.
  if (HayOperadoresConCodigoSupervisor && !OperadorEsSupervisor) {
    QString codigo;
    if (!IngresarCodigoNumerico(QStringLiteral("Código de Supervisor"),
                                QStringLiteral("Para poder borrar el pedido, ingrese el código de Supervisor:"), codigo, true))
      return;
    // Starts as false so that an exception during the check refuses the cancellation: the cause
    // goes to the log and the operator sees the invalid code message.
    bool valido = false;
    try {
      valido = VerificarCodigoSupervisor(codigo);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Delivery, código de supervisor: ") + MensajeDe(e));
    }
    if (!valido) {
      MostrarError(QStringLiteral("El código de supervisor ingresado no es válido."));
      return;
    }
  }
  const TCambioDelivery c = CancelarDelivery(IdSeleccionado(TListaDelivery::Preparacion));
  // Nothing was changed in these cases, so there is no reload; a save error does go on and is
  // shown.
  if (c.Resultado == TResultadoDelivery::NoEncontrado || c.Resultado == TResultadoDelivery::EstadoNoValido) return;
  DespuesDelCambio(c, QStringLiteral("Al Borrar Pedido"));
}

// Also reached from btnEnviarPedidoClick when the order to send has not been charged.
void TfrmDelivery::actFacturarExecute() {
  if (!HayFilas(TListaDelivery::Preparacion, TextoHagaClic(kPreparacion, QStringLiteral("editar")))) return;
  const QString id = IdSeleccionado(TListaDelivery::Preparacion);
  // Read as stored: an order charged since the list was loaded is not opened again.
  const TCambioDelivery c = LeerDelivery(id);
  if (c.Resultado == TResultadoDelivery::NoEncontrado) return;
  if (c.Tipo == kPedidoTipoDeliveryCobrado) {
    MostrarInformacion(QStringLiteral("El pedido ya fue facturado, no se puede editar."));
    return;
  }
  if (Enlaces.CargarRenglonesDesdeDelivery) Enlaces.CargarRenglonesDesdeDelivery(id);
  else Registrar("CargarRenglonesDesdeDelivery", id);
  // Closes the board with mrOk, also when the link is empty and was only logged.
  done(mrOk);
}

void TfrmDelivery::btnEnviarPedidoClick() {
  if (!HayFilas(TListaDelivery::Preparacion, TextoHagaClic(kPreparacion, QStringLiteral("cambiar a \"Enviado\"")))) return;
  const QString id = IdSeleccionado(TListaDelivery::Preparacion);
  const TCambioDelivery c = EnviarDelivery(id);
  switch (c.Resultado) {
    case TResultadoDelivery::NoEncontrado: return;
    case TResultadoDelivery::EstadoNoValido: MostrarInformacion(TextoEnviarNoPreparado()); return;
    // The order is not sent here. On OK, actFacturarExecute loads it into the sale screen and
    // closes the board, so after charging it the operator has to send it again.
    case TResultadoDelivery::SinFacturar:
      if (Aceptado(QStringLiteral("Pedido sin Facturar"), TextoEnviarSinFacturar())) actFacturarExecute();
      return;
    case TResultadoDelivery::Cambiado:
      NotificacionViaMail(kPedidoEstadoEnviado, id, c.Origen);
      // The ticket depends on the ImprimirComprobanteDelivery setting and uses the id kept above,
      // not the selection, which the reload may move.
      if (ImprimirComprobanteDelivery) ImprimirDetalleEnvio(id);
      break;
    default: break;
  }
  DespuesDelCambio(c, QStringLiteral("Navegación, Delivery"));
}

// Sends no cloud notice, unlike the move forward to sent, but does report the place text.
void TfrmDelivery::ToolButton10Click() {
  if (!HayFilas(TListaDelivery::Enviados, TextoHagaClic(kEnviado, QStringLiteral("cambiar a \"En Preparación\"")))) return;
  const TCambioDelivery c = VolverAPreparacionDelivery(IdSeleccionado(TListaDelivery::Enviados));
  if (c.Resultado == TResultadoDelivery::NoEncontrado || c.Resultado == TResultadoDelivery::EstadoNoValido) return;
  DespuesDelCambio(c, QStringLiteral("Navegación, Delivery"));
}

void TfrmDelivery::ToolButton12Click() {
  if (!HayFilas(TListaDelivery::Enviados, TextoHagaClic(kEnviado, QStringLiteral("cambiar a \"Entregado\"")))) return;
  // Neither a notice nor a place text goes with this step; only the lists are reloaded.
  const TCambioDelivery c = EntregarDelivery(IdSeleccionado(TListaDelivery::Enviados));
  if (c.Resultado == TResultadoDelivery::NoEncontrado || c.Resultado == TResultadoDelivery::EstadoNoValido) return;
  DespuesDelCambio(c);
}

void TfrmDelivery::ToolButton11Click() {
  if (!HayFilas(TListaDelivery::Entregados, TextoHagaClic(kEntregado, QStringLiteral("cambiar a \"Enviado\"")))) return;
  // The id comes from the delivered list, the one HayFilas has just checked; the two must name the
  // same list.
  const TCambioDelivery c = VolverAEnviadoDelivery(IdSeleccionado(TListaDelivery::Entregados));
  if (c.Resultado == TResultadoDelivery::NoEncontrado || c.Resultado == TResultadoDelivery::EstadoNoValido) return;
  DespuesDelCambio(c);
}

void TfrmDelivery::ToolButton7Click() {
  if (!HayFilas(TListaDelivery::Entregados, TextoHagaClic(kEntregado, QStringLiteral("finalizar")))) return;
  // Reads the current row for the question, which is valid only because HayFilas has made sure the
  // table is open and has one.
  const QString cliente = sqlqyPedidosEntregados.FieldByName(QStringLiteral("Cliente")).AsString();
  if (!Aceptado(QStringLiteral("Cambiar pedido a finalizado"), TextoFinalizar(cliente))) return;
  const TCambioDelivery c = FinalizarDelivery(IdSeleccionado(TListaDelivery::Entregados));
  if (c.Resultado == TResultadoDelivery::NoEncontrado || c.Resultado == TResultadoDelivery::EstadoNoValido) return;
  DespuesDelCambio(c);
}

void TfrmDelivery::btnObservacionClick() { CambiarObservacionYMoto(); }

void TfrmDelivery::CambiarObservacionYMoto() {
  if (!HayFilas(TListaDelivery::Preparacion,
                QStringLiteral("Haga clic en el pedido al que desea cambiarle la observación, luego haga clic en este botón "
                               "nuevamente.")))
    return;
  const QString id = IdSeleccionado(TListaDelivery::Preparacion);
  QString moto, observacion;
  // Loads the stored rider and comment, so the selection dialog starts from them. A failed read
  // ends the command without a message.
  if (!LeerObservacionYMoto(id, moto, observacion)) return;
  if (!Enlaces.SeleccionarDelivery) {
    Registrar("SeleccionarDelivery", id);
    return;
  }
  // Both values are passed by reference and overwritten by the choice; nothing is stored unless
  // the dialog was confirmed.
  if (!Enlaces.SeleccionarDelivery(moto, observacion)) return;
  const TCambioDelivery c = CambiarObservacionYMotoDelivery(id, moto, observacion);
  // A charged order already has a sale that carries the rider too, so the new one is written there
  // as well. A blank idVenta skips this. A failure is shown, and the lists are still reloaded.
  if (c.Cambiado() && c.Tipo == kPedidoTipoDeliveryCobrado && !c.idVenta.trimmed().isEmpty()) {
    QString error;
    if (!CambiarMotoEnVenta(c.idVenta, moto, error))
      MostrarError(QStringLiteral("Error guardando la moto en la venta asociada: \r\n") + error);
  }
  if (c.Resultado == TResultadoDelivery::NoEncontrado) return;
  DespuesDelCambio(c, QStringLiteral("Al Cambiar Delivery (moto)"));
}

void TfrmDelivery::VerDetalle(TListaDelivery Lista, bool DesdeBoton) {
  QString vacia;
  // A button press on an empty list gets the hint; otherwise vacia stays empty and HayFilas
  // refuses silently.
  if (DesdeBoton) {
    const QString nombre = Lista == TListaDelivery::Preparacion ? kPreparacion
                           : Lista == TListaDelivery::Enviados  ? kEnviado
                                                                : kEntregado;
    vacia = TextoHagaClic(nombre, QStringLiteral("visualizar"));
  }
  if (!HayFilas(Lista, vacia)) return;
  TfrmVerDelivery v(this);
  // Has to be set before EjecutarModal, since that call returns only once the view is closed.
  v.idPedido = IdSeleccionado(Lista);
  AplicarEncabezado(&v);
  (void)EjecutarModal(v);
}

void TfrmDelivery::Imprimir(TListaDelivery Lista) {
  if (!HayFilas(Lista, {})) return;
  ImprimirDetalleEnvio(IdSeleccionado(Lista));
}

// The :: is essential: without it this method would call itself without end. The result of the
// print is dropped.
void TfrmDelivery::ImprimirDetalleEnvio(const QString& IdPedido) { (void)::ImprimirDetalleEnvio(IdPedido); }
