/*
 * Keeps one in-memory table of customer balances that can be filled from two sources: a JSON array
 * or a query over the local database. Both loaders check their source before touching the table,
 * create it if it is not active, empty it, append the rows and finish on the first one. When
 * either returns false, the rows of an earlier load are therefore still there. The filter builder
 * works on the field names of that same table.
 */
#include "accounts/uestadodecuenta.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

namespace {
// Each name is at once a table field, a JSON key and a column alias in ConsultaEstadoDeCuenta. A
// name added here needs its alias in that query too, because the local loader reads every one of
// them from it.
const char* const kTextos[] = {"id", "sCodCliente", "sRazonSocial", "sNombreFantasia", "sDomicilio", "sCUIT"};
}  // namespace

void CrearTablaEstadoDeCuenta(TMemTable& T) {
  T.Close();
  T.ClearFieldDefs();
  for (const char* c : kTextos) T.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 200);
  T.AddFieldDef(QStringLiteral("rSaldo"), TTipoCampo::Flotante);
  T.AddFieldDef(QStringLiteral("bActivo"), TTipoCampo::Texto, 1);
  T.CreateTable();
  T.Open();
}

// Replaces the rows rather than adding to them. Parsing comes before EmptyTable, so a malformed
// answer raises with the old rows intact.
bool CargarEstadoDeCuentaOnline(const QString& Respuesta, TMemTable& T) {
  const QString texto = Respuesta.trimmed();
  if (texto.isEmpty() || texto == QLatin1String("[]")) return false;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(texto.toUtf8(), doc, &error)) throw Excepcion(error);
  if (!doc.IsArray()) throw Excepcion(QStringLiteral("La respuesta del estado de cuenta no es una lista"));
  if (!T.Active()) CrearTablaEstadoDeCuenta(T);
  T.EmptyTable();
  for (const auto& e : doc.GetArray()) {
    // Non-objects are skipped before Append, so they leave no blank row behind.
    if (!e.IsObject()) continue;
    T.Append();
    // The null-or-missing test must come first, because the result of JsonMiembro is dereferenced
    // without another check.
    for (const char* c : kTextos)
      if (!JsonEsNuloOFalta(e, QLatin1String(c))) T.FieldByName(QLatin1String(c)).SetValue(JsonValorComoTexto(*JsonMiembro(e, c)));
    if (!JsonEsNuloOFalta(e, QStringLiteral("bActivo")))
      T.FieldByName(QStringLiteral("bActivo")).SetValue(JsonTexto(e, QStringLiteral("bActivo")));
    // A missing balance stays unset instead of being written as 0, which would read as a settled
    // account.
    if (!JsonEsNuloOFalta(e, QStringLiteral("rSaldo")))
      T.FieldByName(QStringLiteral("rSaldo")).SetValue(JsonNumero(e, QStringLiteral("rSaldo")));
    T.Post();
  }
  T.First();
  return true;
}

QString ConsultaEstadoDeCuenta() {
  const QString empresa = QuotedStr(idEmpresa);
  // The sales sum is negated inside and then subtracted, which adds rTotSaldo x iAplicStock. With
  // movements of 300 and one sale of rTotSaldo 1000 and iAplicStock -1, the inner sum is 1000 and
  // the balance 300 - 1000 = -700. The outer COALESCE calls cover customers without rows, where
  // SUM gives NULL.
  const QString saldo = QStringLiteral(
      "(COALESCE((SELECT SUM(COALESCE(M.rSaldoDisponible, 0)) FROM MovCaja M WHERE M.idCliente = C.id AND M.idEmpresa = %1 "
      "AND COALESCE(M.bAnulado, 'F') <> 'T'), 0) - COALESCE((SELECT SUM(COALESCE(V.rTotSaldo, 0) * V.iAplicStock * -1) "
      "FROM Ventas V WHERE V.idCliente = C.id AND V.idEmpresa = %1 AND COALESCE(V.bAnulado, 'F') <> 'T'), 0))")
                            .arg(empresa);
  // The inner SELECT is wrapped so that the outer WHERE can use rSaldo by name.
  return QStringLiteral(
             "SELECT * FROM (SELECT C.id AS id, COALESCE(C.sCodCliente, '') AS sCodCliente, COALESCE(C.sRazonSocial, '') "
             "AS sRazonSocial, COALESCE(C.sNombreFantasia, '') AS sNombreFantasia, COALESCE(C.sDomicilio, '') AS sDomicilio, "
             "COALESCE(C.sCUIT, '') AS sCUIT, C.bActivo AS bActivo, C.bCredito AS bCredito, ") +
         saldo + QStringLiteral(" AS rSaldo FROM Clientes C WHERE C.DeletedOn IS NULL) E WHERE E.bCredito = 'T' OR (EXISTS "
                                "(SELECT 1 FROM Ventas V WHERE V.idCliente = E.id AND V.sCondVenta = 'CRE') AND "
                                "(E.rSaldo <> 0 OR E.bActivo = 'T')) ORDER BY E.sRazonSocial");
}

bool CargarEstadoDeCuentaLocal(TMemTable& T) {
  TQuerySQL q;
  if (!CargarQueryDesdeFS(ConsultaEstadoDeCuenta(), q)) return false;
  if (!T.Active()) CrearTablaEstadoDeCuenta(T);
  T.EmptyTable();
  for (q.First(); !q.Eof(); q.Next()) {
    T.Append();
    for (const char* c : kTextos) T.FieldByName(QLatin1String(c)).SetValue(q.FieldByName(QLatin1String(c)).AsString());
    T.FieldByName(QStringLiteral("bActivo")).SetValue(q.FieldByName(QStringLiteral("bActivo")).AsVariant());
    T.FieldByName(QStringLiteral("rSaldo")).SetValue(q.FieldByName(QStringLiteral("rSaldo")).AsFloat());
    T.Post();
  }
  T.First();
  return true;
}

QString FiltroEstadoDeCuenta(const QString& t) {
  if (t.isEmpty()) return {};
  // QuotedStr wraps the pattern after the asterisks are added, so they fall inside the quotes:
  // "perez" gives '*perez*', while the CUIT is compared with 'perez'.
  const QString dentro = QuotedStr(QLatin1Char('*') + t + QLatin1Char('*'));
  return QStringLiteral("(sCodCliente LIKE ") + dentro + QStringLiteral(") OR (sRazonSocial LIKE ") + dentro +
         QStringLiteral(") OR (sNombreFantasia LIKE ") + dentro + QStringLiteral(") OR (sCUIT = ") + QuotedStr(t) +
         QStringLiteral(") OR (sDomicilio LIKE ") + dentro + QLatin1Char(')');
}
