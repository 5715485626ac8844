#include "payments/core/uinstalarpagos_yappyunicobros.h"

#include "payments/unicobros/uunicobros.h"
#include "payments/yappy/uyappy.h"
#include "settings/uproveedorespago.h"

#include <memory>

void InstalarProveedoresYappyUnicobros() {
  // The record is replaced whole: start from what the other providers installed.
  TProveedoresPago proveedores = ProveedoresPago();
  proveedores.YappyConfigurado = [] { return TYappy::YappyConfigurado(); };
  proveedores.Unicobros = std::make_shared<TUnicobrosReal>();
  InstalarProveedoresPago(proveedores);
  InstalarCredencialesUnicobros();
}
