/*
 * Finds the id of the generic customer: the one with the configured code, else the first active,
 * undeleted one by code; empty when neither lookup finds any.
 */
#include "orders/uingreso_pedidos.h"

#include "data/globales.h"
#include "settings/udatosempresa.h"

QString IdClienteGenerico() {
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                           QStringLiteral("sCodCliente = ") + QuotedStr(QString::number(idClienteGenerico)), id);
  if (id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                             QStringLiteral("bActivo='T' and DeletedOn is null order by sCodCliente limit 1"), id);
  return id;
}
