/*
 * Connects the shared payment wait to the Point Plus client. Iniciar must run before the worker:
 * it hands over the token and copies the terminal, the pending order and the window's visibility
 * test into members under a mutex. The worker then clears the old order, creates the new one and
 * queries it from those copies, while cancelling uses the order id it is given.
 */
#include "payments/mercadopago/uconfirmarmppointplus.h"

#include "payments/mercadopago/umercadopagopointplus.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

// The ticket number the terminal prints: the reference's start.
constexpr int kLargoTicket = 19;

}  // namespace

// The token and the terminal must both be non-blank, and the client's own test must agree as well.
bool TConfirmacionMPPointPlus::Configurado() const {
  return !mpAccess_token.trimmed().isEmpty() && !mpPointPlusDevice.trimmed().isEmpty() &&
         TMercadoPagoPointPlusReal::Configurado();
}

void TConfirmacionMPPointPlus::Iniciar(std::function<bool()> VentanaVisible) {
  // The token is a static of the client that m_mutex does not guard, hence it is set before a
  // worker can send anything.
  TMercadoPagoPointPlus::AccessToken = mpAccess_token.trimmed();
  QMutexLocker l(&m_mutex);
  m_terminal = mpPointPlusDevice.trimmed();
  m_pendiente = paymentIntentId.trimmed();
  m_ventanaVisible = std::move(VentanaVisible);
}

QString TConfirmacionMPPointPlus::Terminal() const {
  QMutexLocker l(&m_mutex);
  return m_terminal;
}

QString TConfirmacionMPPointPlus::OrdenPendiente() const {
  QMutexLocker l(&m_mutex);
  return m_pendiente;
}

bool TConfirmacionMPPointPlus::Preparar(IContextoConfirmacion& Contexto) {
  // The ring starts afresh for each payment, so outcomes of an earlier wait do not colour this
  // one.
  TMercadoPagoPointPlusReal::ReiniciarCalidadConexion();
  const QString pendiente = OrdenPendiente();
  // Its outcome does not stop the new payment: an order already charged or ended refuses it.
  if (!pendiente.isEmpty() && !Contexto.Detenido()) (void)TMercadoPagoPointPlusReal::CancelarOrden(pendiente);
  return true;
}

TCreacionPago TConfirmacionMPPointPlus::CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) {
  TCreacionPago creacion;
  const QString terminal = Terminal();
  // The copy is also empty when Iniciar has not run, so no order is sent without a terminal.
  if (terminal.isEmpty()) {
    creacion.UltimoError = QStringLiteral("No hay un terminal Point configurado");
    return creacion;
  }
  // Last look at the stop flag before an order exists. Stopping here returns "-1" with no error
  // text.
  if (Contexto.Detenido()) return creacion;
  // The last argument is the first 19 characters of the transaction id, or the whole id when it is
  // shorter.
  const TOrdenPointPlus orden = TMercadoPagoPointPlusReal::CrearOrden(
      terminal, Datos.IdTransaccion, Datos.Importe.ADouble(), Datos.IdTransaccion.left(kLargoTicket));
  // An order reported as created but without an id counts as a failure, because it could be
  // neither queried nor cancelled.
  if (orden.Creada && !orden.IdOrden.isEmpty()) {
    creacion.IdPago = orden.IdOrden;
    return creacion;
  }
  creacion.UltimoError = orden.Error;
  creacion.SinConexion = orden.SinConexion;
  return creacion;
}

TEstadoOrdenPointPlus TConfirmacionMPPointPlus::ConsultarEstado(const QString& IdOrden) {
  TEstadoOrdenPointPlus e;
  TMercadoPagoPointPlusReal::ConsultarEstadoOrden(IdOrden, e.Estado, e.IdLeido, e.Recibido);
  return e;
}

TConsultaPago TConfirmacionMPPointPlus::ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) {
  (void)Datos;
  // The test is copied out and the lock released before the query. Holding it through a network
  // request would block Terminal and OrdenPendiente, and a test that called either would deadlock,
  // since the mutex is not recursive.
  std::function<bool()> visible;
  {
    QMutexLocker l(&m_mutex);
    visible = m_ventanaVisible;
  }
  TConsultaPago consulta;
  // The client works on a local copy of the id, and consulta.IdPago stays empty, so the caller
  // keeps the id it asked with.
  QString id = IdPago;
  Currency recibido;
  consulta.Ok = TMercadoPagoPointPlusReal::ConsultarOrden(id, recibido, consulta.Resultado, consulta.Estado, visible);
  consulta.ImporteRecibido = recibido.ADouble();
  return consulta;
}

bool TConfirmacionMPPointPlus::CancelarPago(const QString& IdPago) {
  // With no token or no order id there is nothing to cancel, so this reports success without
  // sending a request.
  if (mpAccess_token.trimmed().isEmpty() || IdPago.trimmed().isEmpty()) return true;
  // The token is the one Iniciar handed the client (an order exists only once a worker ran), and
  // is not written again here: the worker may be reading it in a request.
  return TMercadoPagoPointPlusReal::CancelarOrden(IdPago);
}

TCalidadConexion& TConfirmacionMPPointPlus::Calidad() { return TMercadoPagoPointPlusReal::Calidad(); }

QString TConfirmacionMPPointPlus::TituloEspera() const {
  return QStringLiteral("Esperando confirmación de Mercado Pago Point Plus/Smart");
}

QString TConfirmacionMPPointPlus::TextoSinConfigurar() const {
  return QStringLiteral(
      "Verifique esten configurados los parametros de Mercado Pago en la página de configuración de su Empresa.");
}

// Replaces the base text, which would be built from Nombre.
QString TConfirmacionMPPointPlus::TextoInicializando() const {
  return QStringLiteral("Solicitando autorización en Mercado Pago");
}
