// Pointing a settings file at pagos-local.
#include "tools/pagos-local/apuntar.h"

#include "platform/json.h"
#include "tools/pagos-local/pagoslocal.h"
#include "tools/pagos-local/proveedores.h"

void ApuntarConfiguracionAPagos(const QString& archivo, const TPagosLocal& pagos) {
  // The section is written once per provider: the helper takes a fixed list, the table grows.
  for (const TProveedorLocal& p : ProveedoresLocales())
    if (p.Clave) JsonFijarTextosEnSeccion(archivo, "local", {{p.Clave, pagos.Url(QString::fromLatin1(p.Nombre))}});
}
