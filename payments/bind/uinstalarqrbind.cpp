#include "payments/bind/uinstalarqrbind.h"

#include "payments/bind/uqrbind.h"
#include "settings/uproveedorespago.h"

#include <memory>

void InstalarProveedoresQRBind() {
  TProveedoresPago proveedores = ProveedoresPago();
  proveedores.CrearQRBind = [](const QString& CodigoCaja, const QString& Comercio) -> std::shared_ptr<TQRBind> {
    return std::make_shared<TQRBindReal>(CodigoCaja, Comercio);
  };
  InstalarProveedoresPago(proveedores);
}
