/*
 * Ties each login element name to its C++ class name; only the request's two names differ.
 */
#include "einvoice/wsaa_types.h"

#include "einvoice/uservicios_afip.h"

void RegistrarTiposLoginCMS() {
  const QString espacio = QString::fromLatin1(kEspacioLoginCMS);
  RegistrarTipoSoap(espacio, QStringLiteral("loginCms"), QStringLiteral("loginCms_Type"));
  RegistrarTipoSoap(espacio, QStringLiteral("loginCmsResponse"), QStringLiteral("loginCmsResponse"));
}
