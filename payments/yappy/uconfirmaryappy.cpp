/*
 * Shapes the Yappy client's calls into the steps of a payment wait: open a session, make a code,
 * ask for its transaction, close the session. The interface's overrides mostly call the worker's
 * operations and repack their results. The session must open first, because GenerateQR gives an
 * empty text without a token.
 */
#include "payments/yappy/uconfirmaryappy.h"

#include "settings/udatosempresa.h"

std::optional<TFinalYappy> FinalYappy(const QString& Status) {
  if (Status == TYappy::kCompletado) return TFinalYappy{QStringLiteral("Pago completado exitosamente"), true};
  if (Status == TYappy::kExpirado) return TFinalYappy{QStringLiteral("Pago expirado. Por favor intente nuevamente"), false};
  if (Status == TYappy::kRechazado)
    return TFinalYappy{QStringLiteral("Pago rechazado. Por favor intente otro método de pago"), false};
  if (Status == TYappy::kFallido) return TFinalYappy{QStringLiteral("Pago fallido. Por favor intente nuevamente"), false};
  return std::nullopt;
}

bool TConfirmacionYappy::AbrirSesion() {
  TYappy::CopiarCredenciales();
  if (!TYappy::OpenSession(sYappyDeviceId, QString(), QString(), sYappyGroupId)) return false;
  // Set only once a session has opened and never reset. It is atomic because CancelarPago reads it
  // from another thread.
  m_sesionAbierta.store(true);
  return true;
}

TCodigoYappy TConfirmacionYappy::GenerarCodigo(double Importe) {
  TCodigoYappy codigo;
  codigo.Contenido = TYappy::GenerateQR(Importe, 0, 0, 0);
  if (codigo.Contenido.isEmpty()) return {};
  // The id comes from program-wide state, so it is read only after a non-empty content; a failed
  // GenerateQR can leave an earlier code's id there.
  codigo.IdTransaccion = TYappy::YappyTransactionId();
  // A code without its transaction could be paid and never be seen paid: it is not shown.
  return codigo.Valido() ? codigo : TCodigoYappy{};
}

TPaymentStatus TConfirmacionYappy::ConsultarEstado(const QString& IdTransaccion) {
  return TYappy::GetTransactionStatus(IdTransaccion);
}

bool TConfirmacionYappy::Preparar(IContextoConfirmacion& Contexto) {
  (void)Contexto;
  return AbrirSesion();
}

TCreacionPago TConfirmacionYappy::CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) {
  (void)Contexto;
  TCreacionPago creacion;
  const TCodigoYappy codigo = GenerarCodigo(Datos.Importe.ADouble());
  if (!codigo.Valido()) {
    creacion.UltimoError = QStringLiteral("Error al generar código QR");
    return creacion;
  }
  creacion.IdPago = codigo.IdTransaccion;
  creacion.IdIntencionDePago = codigo.Contenido;
  return creacion;
}

TConsultaPago TConfirmacionYappy::ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) {
  (void)Datos;
  const TPaymentStatus estado = ConsultarEstado(IdPago);
  TConsultaPago consulta;
  // Ok follows Error alone: an answer with an empty state still counts as a successful query.
  consulta.Ok = estado.Error.isEmpty();
  consulta.Estado = estado.Status;
  return consulta;
}

bool TConfirmacionYappy::CancelarPago(const QString& IdPago) {
  (void)IdPago;
  if (!m_sesionAbierta.load()) return true;
  return TYappy::CloseSession();
}
