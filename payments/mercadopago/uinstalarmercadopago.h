#pragma once
// Installs the Mercado Pago REST client where the program reaches it: the QR refund among the
// installed providers (settings/uproveedorespago.h, every other member kept as it was) and the
// payment coupon's text for the ticket printing (printing/ucupones.h).

#include <QString>

void InstalarProveedoresMercadoPago();

// The coupon text of a payment as the ticket printing takes it: a token first (the company's
// client credentials, or its stored token), then the payment's coupon; empty for a failed token.
QString TextoCuponMercadoPago(const QString& IdPago);
