#include "payments/mercadopago/uinstalarpointplus.h"

#include "payments/mercadopago/umercadopagopointplus.h"
#include "settings/uproveedorespago.h"

#include <memory>

void InstalarPointPlus() {
  // The record is replaced whole: start from what the other providers installed.
  TProveedoresPago proveedores = ProveedoresPago();
  proveedores.PointPlus = std::make_shared<TMercadoPagoPointPlusReal>();
  InstalarProveedoresPago(proveedores);
}
