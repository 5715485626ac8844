#pragma once
// Installs the Mercado Pago REST client where the program reaches it: the QR refund among the
// installed providers (settings/uproveedorespago.h, every other member kept as it was) and the
// payment coupon's text for the ticket printing (printing/ucupones.h).

void InstalarProveedoresMercadoPago();
