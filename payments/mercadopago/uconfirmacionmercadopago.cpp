/*
 * Answers the shared wait's questions for the Mercado Pago windows from the stored credentials and
 * the client's ring, and loads those credentials into a client. Each function takes a fresh copy
 * of the credentials, so a changed setting is seen on the next call.
 */
#include "payments/mercadopago/uconfirmacionmercadopago.h"

#include "payments/mercadopago/umercadopago.h"

bool TConfirmacionMercadoPago::Configurado() const {
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  // The id and secret count only as a pair; an id alone is not enough unless a token is stored.
  return (!c.Client_id.trimmed().isEmpty() && !c.Client_secret.trimmed().isEmpty()) ||
         !c.Access_token.trimmed().isEmpty();
}

// The default record carries the id "-1", which reads as no payment created.
TCreacionPago TConfirmacionMercadoPago::CrearPago(const TDatosConfirmacion&, IContextoConfirmacion&) { return {}; }

// The default answer has Ok false and an empty state, so it can never pass as an approval.
TConsultaPago TConfirmacionMercadoPago::ConsultarPago(const QString&, const TDatosConfirmacion&) { return {}; }

TCalidadConexion& TConfirmacionMercadoPago::Calidad() { return tMercadoPago::Calidad(); }

QString TConfirmacionMercadoPago::TextoSinConfigurar() const {
  return QStringLiteral(
      "Verifique esten configurados los parametros de Mercado Pago en la página de configuración de su Empresa.");
}

QString TConfirmacionMercadoPago::TextoInicializando() const {
  return QStringLiteral("Solicitando autorización en Mercado Pago");
}

bool HayTokenMercadoPago() { return !CopiaCredencialesMercadoPago().Access_token.trimmed().isEmpty(); }

TCredencialesMercadoPago CargarCredencialesMercadoPago(tMercadoPago& Cliente) {
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  Cliente.Client_id = c.Client_id;
  Cliente.Client_secret = c.Client_secret;
  Cliente.Access_token = c.Access_token;
  Cliente.User_id = c.User_id;
  return c;
}
