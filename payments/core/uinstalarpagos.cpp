#include "payments/core/uinstalarpagos.h"

#include "payments/bac/uemvinterop.h"
#include "payments/bind/uinstalarqrbind.h"
#include "payments/core/uinstalarpagos_yappyunicobros.h"
#include "payments/mercadopago/uinstalarmercadopago.h"
#include "payments/mercadopago/uinstalarpointplus.h"
#include "payments/payway/upayway.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

namespace {

void InstalarPayway() {
  TProveedoresPago p = ProveedoresPago();
  p.PaywayConfigurado = [] { return TPayway::PaywayConfigurado(); };
  p.PaywayObtenerAccessToken = []() -> std::optional<QString> {
    if (!TPayway::ObtenerAccessToken()) return std::nullopt;
    return TPayway::PaywayAccessToken();
  };
  // The payment window's refund hands the operation, its reason and the amount; the gateway
  // reverses the whole operation (its body has no amount) with one printed copy on the
  // configured terminal.
  p.PaywayReversar = [](const QString& Operacion, const QString& Motivo, double /*Importe*/) {
    return TPayway::Reversar(Operacion, Motivo, 1, PaywayTerminalID, QString());
  };
  InstalarProveedoresPago(p);
}

}  // namespace

void InstalarProveedoresPagos() {
  InstalarPayway();
  InstalarProveedoresYappyUnicobros();
  InstalarProveedoresMercadoPago();
  InstalarPointPlus();
  InstalarProveedoresQRBind();
  InstalarEMVInteropBAC();
}
