#include "payments/mercadopago/uinstalarmercadopago.h"

#include "payments/mercadopago/umercadopago.h"
#include "printing/ucupones.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"

void InstalarProveedoresMercadoPago() {
  // The record is replaced whole: start from what the other providers installed.
  TProveedoresPago proveedores = ProveedoresPago();
  // The stored token refunds the payment (the client reads it under the company lock).
  proveedores.MercadoPagoReembolsar = [](const QString& IdPago, QString& Error) {
    tMercadoPago mp;
    if (mp.Reembolsar(IdPago)) return true;
    Error = QStringLiteral("Mercado Pago no aprobó la devolución del pago.");
    return false;
  };
  InstalarProveedoresPago(proveedores);

  // The coupon needs a token of its own: the company's client credentials, or its stored token.
  InstalarTextoCuponMercadoPago([](const QString& IdPago) {
    tMercadoPago mp;
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    mp.Client_id = c.Client_id;
    mp.Client_secret = c.Client_secret;
    if (!mp.ObtenerAccessToken()) return QString();
    return mp.ObtenerTicketPago(IdPago);
  });
}
