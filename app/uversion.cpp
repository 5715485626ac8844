/*
 * Joins two build-time macros, which must be string literals, into one.
 */
#include "app/uversion.h"

#include "mostrova_version.h"

QString VersionDeEstaCompilacion() {
  return QStringLiteral(MOSTROVA_VERSION " (" MOSTROVA_REVISION ")");
}
