// Pointing a settings file at pagos-local.
#include "tools/pagos-local/apuntar.h"

#include "platform/json.h"
#include "tools/pagos-local/pagoslocal.h"
#include "tools/pagos-local/proveedores.h"

void ApuntarConfiguracionAPagos(const QString& archivo, const TPagosLocal& pagos) {
  // The section is written once per provider: the helper takes a fixed list, the table grows.
  for (const TProveedorLocal& p : ProveedoresLocales())
    if (p.Clave) JsonFijarTextosEnSeccion(archivo, "local", {{p.Clave, pagos.Url(QString::fromLatin1(p.Nombre))}});
  // BIND QR: besides its address, the identity its requests carry, which the demo takes as long
  // as it is not blank. Test values, no real entity's.
  JsonFijarTextosEnSeccion(archivo, "local",
                           {{"BindEntidad", QStringLiteral("DEMOENT001")},
                            {"BindClaveSuscripcion", QStringLiteral("0123456789abcdef0123456789abcdef")}});
}
