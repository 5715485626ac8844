/*
 * Turns the choices made in the list windows into text: SQL for the customers and sellers lists,
 * and a filter expression for the customer picker. Conditions are gathered in a list and joined at
 * the end, so each one can be left out without touching the others. The seller functions pass
 * their work to the shared person list, with kListaVendedores saying which list it is.
 */
#include "accounts/ulistas.h"

#include "data/globales.h"
#include "data/globales_sql.h"
#include "data/reloj.h"
#include "data/ulistapersonas.h"

#include <QHash>

namespace {

// The first condition gets WHERE and the rest AND: "a" and "b" give " WHERE a AND b", and an empty
// list gives an empty text.
QString Condiciones(const QStringList& Lista) {
  QString s;
  for (int i = 0; i < Lista.size(); ++i) s += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + Lista[i];
  return s;
}

// A text literal of the in-memory filter language: in single quotes, inner ones doubled.
QString LiteralFiltro(const QString& Texto) { return QuotedStr(Texto); }

}  // namespace

// The keys are in lower case and the name is lowered before the lookup, so "RazonSocial" and
// "razonsocial" find the same entry. Only expressions from this table are returned, so the column
// name received never becomes part of the SQL. The type repeats the coalesce of the list query,
// which lets a search for "(ninguno)" find customers without a type.
QString ExpresionColumnaCliente(const QString& Columna) {
  static const QHash<QString, QString> columnas = {
      {QStringLiteral("codigo"), QStringLiteral("CAST(\"Clientes\".sCodCliente AS TEXT)")},
      {QStringLiteral("razonsocial"), QStringLiteral("\"Clientes\".sRazonSocial")},
      {QStringLiteral("condicion"), QStringLiteral("\"Clientes\".sCondicionIVA")},
      {QStringLiteral("cuit"), QStringLiteral("\"Clientes\".sCUIT")},
      {QStringLiteral("credito"), QStringLiteral("\"Clientes\".bCredito")},
      {QStringLiteral("localidad"), QStringLiteral("\"Clientes\".sLocalidad")},
      {QStringLiteral("telefono"), QStringLiteral("\"Clientes\".sTelefono")},
      {QStringLiteral("email"), QStringLiteral("\"Clientes\".sEmail")},
      {QStringLiteral("tipo"), QStringLiteral("coalesce(\"TiposCliente\".sTipoCliente, '(ninguno)')")},
  };
  return columnas.value(Columna.toLower(), QStringLiteral("\"Clientes\".sRazonSocial"));
}

QString ConsultaListaClientes(const TFiltroClientes& F) {
  QString sql = QStringLiteral("SELECT \"Clientes\".id, ");
  // A table without sColor yields a constant white under the same alias, so the result has the
  // same columns either way.
  sql += F.ConColor ? QStringLiteral("\"Clientes\".sColor as \"sColor\", ") : QStringLiteral("'#FFFFFF' as \"sColor\", ");
  sql += QStringLiteral(
      "CAST(\"Clientes\".sCodCliente AS TEXT) as Codigo, \"Clientes\".sRazonSocial as \"RazonSocial\", "
      "\"Clientes\".sCondicionIVA as Condicion, \"Clientes\".sCUIT as CUIT, \"Clientes\".bCredito as Credito, "
      "\"Clientes\".sLocalidad as Localidad, \"Clientes\".sTelefono as Telefono, \"Clientes\".sEmail as eMail, "
      "\"Clientes\".soperadorcreacion, coalesce(\"TiposCliente\".sTipoCliente, '(ninguno)') as \"Tipo\" "
      "FROM \"Clientes\" LEFT JOIN \"TiposCliente\" ON \"TiposCliente\".id = \"Clientes\".idTipoCliente");
  QStringList c;
  if (!F.IdTipoCliente.isEmpty()) c << QStringLiteral("\"Clientes\".idTipoCliente = ") + QuotedStr(F.IdTipoCliente);
  if (F.SoloConCredito) c << QStringLiteral("\"Clientes\".bCredito='T'");
  // With 7 days, a clock at 15:00 UTC on the 20th gives 15:00 on the 13th, and only later sales
  // count. EXISTS keeps each customer to one row however many sales match, and datetime() brings
  // both sides to one format before comparing.
  if (F.DiasConVentas >= 0) {
    const QString desde = Ahora().toUTC().addDays(-F.DiasConVentas).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    c << QStringLiteral("EXISTS (SELECT 1 FROM Ventas V WHERE V.idCliente = \"Clientes\".id AND "
                        "datetime(V.fDocumento) > datetime(") +
             QuotedStr(desde) + QStringLiteral("))");
  }
  if (!F.Busqueda.isEmpty()) c << ExpresionColumnaCliente(F.ColumnaBusqueda) + QStringLiteral(" LIKE ") + Parecido(F.Busqueda);
  // Added unconditionally, so deleted customers stay out whatever the filter holds.
  c << QStringLiteral("\"Clientes\".DeletedOn IS NULL");
  return sql + Condiciones(c) + QStringLiteral(" ORDER BY sCodCliente ");
}

// For "an" the name and address are compared with '*an*', the telephone, CUIT and document with
// 'an*', and the code with 'an'. The parentheses around the OR group are needed because AND binds
// tighter: without them the active condition would apply to the last alternative alone.
QString FiltroSeleccionCliente(const QString& t) {
  const QString activos = QStringLiteral("bActivo = ") + LiteralFiltro(QStringLiteral("T"));
  if (t.isEmpty()) return activos;
  const QString dentro = LiteralFiltro(QLatin1Char('*') + t + QLatin1Char('*'));
  const QString desdeInicio = LiteralFiltro(t + QLatin1Char('*'));
  return QStringLiteral("(sRazonSocial LIKE ") + dentro + QStringLiteral(" OR sDomicilio LIKE ") + dentro +
         QStringLiteral(" OR sTelefono LIKE ") + desdeInicio + QStringLiteral(" OR sCodCliente = ") + LiteralFiltro(t) +
         QStringLiteral(" OR sCUIT LIKE ") + desdeInicio + QStringLiteral(" OR sDocumento LIKE ") + desdeInicio +
         QStringLiteral(") AND ") + activos;
}

TTextosVendedores TextosVendedores(int CantidadDeMesas) {
  TTextosVendedores t;
  // Zero or a negative number of tables gives the seller wording.
  t.Camareros = CantidadDeMesas > 0;
  if (t.Camareros) {
    t.Caption = QStringLiteral("Listado de Camareros");
    t.Entidades = QStringLiteral("Camareros");
    t.TituloDatos = QStringLiteral("Datos del Camarero");
    t.Entidad = QStringLiteral("camarero");
  } else {
    t.Caption = QStringLiteral("Listado de Vendedores");
    t.Entidades = QStringLiteral("Vendedores");
    t.TituloDatos = QStringLiteral("Datos del Vendedor");
    t.Entidad = QStringLiteral("vendedor");
  }
  return t;
}

QString ConsultaListaVendedores(bool SoloActivos, const QString& ColumnaBusqueda, const QString& Busqueda) {
  return ConsultaListaPersonas(kListaVendedores, SoloActivos, ColumnaBusqueda, Busqueda);
}

QString SiguienteCodigoVendedor() { return SiguienteCodigoPersona(kListaVendedores); }
