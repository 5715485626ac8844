// The table readers of the embedded HTTP API.
#include "data/globales_lectores.h"

#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_memoria.h"

#include <QRegularExpression>
#include <memory>

namespace {

// The audit and sync columns, never exported.
const QStringList& ColumnasAuditoria() {
  // Built on the first call and shared by reference afterwards, so callers must not expect a fresh
  // list each time.
  static const QStringList c = {QStringLiteral("InsertedOn"),        QStringLiteral("UpdatedOn"),
                                QStringLiteral("DeletedOn"),         QStringLiteral("fCreacion"),
                                QStringLiteral("fModificacion"),     QStringLiteral("sOperadorCreacion"),
                                QStringLiteral("sOperadorModificacion")};
  return c;
}

// The product columns that are internal to the back office.
const QStringList& ColumnasInternasProductos() {
  static const QStringList c = {QStringLiteral("iDecimales"),   QStringLiteral("iplunumber"),    QStringLiteral("sPLUText"),
                                QStringLiteral("rMargenGanancia"), QStringLiteral("rStockMinimo"), QStringLiteral("idProveedor"),
                                QStringLiteral("iCanVentas"),   QStringLiteral("iTag"),          QStringLiteral("bPublicarWeb"),
                                QStringLiteral("iDiasDeStock"), QStringLiteral("rCantidadUMX"),  QStringLiteral("sUnidadUMX"),
                                QStringLiteral("bOferta"),      QStringLiteral("sDescripcion")};
  return c;
}

// A table name is pasted into the SQL as an identifier: only plain identifiers pass.
void ComprobarNombreTabla(const QString& tabla) {
  // The first character must be a letter or underscore, so an empty name or "2x" raises, while
  // "Productos" passes.
  static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!identificador.match(tabla).hasMatch()) throw Excepcion(QStringLiteral("Nombre de tabla inválido: ") + tabla);
}

// Wraps a column name as an SQL identifier, doubling inner quotes: a"b becomes "a""b". It works on
// a copy because replace() edits in place.
QString Identificador(const QString& columna) {
  QString c = columna;
  return QStringLiteral("\"") + c.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QStringLiteral("\"");
}

// The table's column names in table order.
QStringList ColumnasDeTabla(const QString& tabla) {
  TQuerySQL q;
  // Declared outside the try so the link lasts until the columns are read, and after q so it is
  // destroyed before q. Only its construction is guarded: a failure there is logged with its cause
  // and rethrown as the short message.
  std::unique_ptr<TEnlace> enlace;
  try {
    enlace = std::make_unique<TEnlace>(q);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ObtenerColumnasParaJSON/") + tabla + QStringLiteral(" ERROR: ") + MensajeDe(e));
    throw Excepcion(QStringLiteral("No se puede conectar a la BD."));
  }
  // The name goes in unescaped, so callers run ComprobarNombreTabla first. SQLite answers with one
  // row per column, and with no rows for an unknown table, which gives an empty list.
  q.SQL = QStringLiteral("PRAGMA table_info(\"") + tabla + QStringLiteral("\")");
  q.Open();
  QStringList columnas;
  const int nombre = q.IndiceCampo(QStringLiteral("name"));
  for (q.First(); !q.Eof(); q.Next()) columnas << q.Fields(nombre).AsString();
  q.Close();
  return columnas;
}

}  // namespace

bool EsColumnaSecreta(const QString& columna) {
  // Case is ignored, as SQLite does with column names.
  return ColumnasSecretasConocidas().contains(columna, Qt::CaseInsensitive) ||
         ColumnasSecretas().contains(columna, Qt::CaseInsensitive);
}

void ObtenerColumnasParaJSON(const QString& tabla, QStringList& lista) {
  ComprobarNombreTabla(tabla);
  // The internal list counts for this table alone: sDescripcion is dropped from Productos but
  // stays exported for promociones.
  const bool productos = tabla.compare(QLatin1String("Productos"), Qt::CaseInsensitive) == 0;
  for (const QString& columna : ColumnasDeTabla(tabla)) {
    if (ColumnasAuditoria().contains(columna, Qt::CaseInsensitive)) continue;
    if (productos && ColumnasInternasProductos().contains(columna, Qt::CaseInsensitive)) continue;
    if (EsColumnaSecreta(columna)) continue;
    // The list is not cleared first, so whatever the caller had in it stays in front.
    lista << columna;
  }
}

void AbrirTablaEnQuery(const QString& tabla, TQuerySQL& query, const QString& filtro) {
  ComprobarNombreTabla(tabla);
  // With Apertura even Productos gets the plain "SELECT * FROM [...]" form, which the star
  // replacement below relies on.
  QString sql = SelectDeTabla(tabla, filtro, TUsoSelect::Apertura);
  // The route walks every column it is given: the secret ones are not among them.
  QStringList columnas;
  for (const QString& columna : ColumnasDeTabla(tabla))
    if (!EsColumnaSecreta(columna)) columnas << Identificador(columna);
  const QString todas = QStringLiteral("SELECT * ");
  // Swaps the star for the list, as in SELECT "id", "sNombre" FROM [Productos] WHERE ... The
  // filter and order can still use columns that are not selected.
  if (!columnas.isEmpty() && sql.startsWith(todas)) sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" ") + sql.mid(todas.size());
  // Busy or locked databases are retried inside this call; on success the rows have been copied
  // into query, replacing its former fields and rows.
  if (!CargarQueryDesdeFS(sql, query)) throw Excepcion(QStringLiteral("Error al abrir la tabla ") + tabla);
}

void ObtenerTablaComoJSON(const QString& tabla, const QString& filtro, bool unRegistro, QString& valor) {
  // Cleared before anything can throw, so a failure never leaves the previous answer in valor.
  valor.clear();
  ComprobarNombreTabla(tabla);
  const QString select = SelectDeTabla(tabla, filtro, TUsoSelect::ExportacionJson);
  QStringList columnas;
  ObtenerColumnasParaJSON(tabla, columnas);
  QStringList pares;
  // Each pair is a key literal and a column identifier: sNombre gives 'snombre', "sNombre".
  for (const QString& columna : columnas) pares << QuotedStr(columna.toLower()) + QStringLiteral(", ") + Identificador(columna);
  const QString objeto = QStringLiteral("json_object(") + pares.join(QStringLiteral(",")) + QStringLiteral(")");
  // The filter and order stay in the inner select, so LIMIT 1 takes the first row after sorting.
  // The array form aggregates, so it returns a row even when the table has none.
  const QString sql = unRegistro ? QStringLiteral("SELECT CAST(") + objeto + QStringLiteral(" as BLOB) AS json_result FROM (") + select +
                                       QStringLiteral(" LIMIT 1)")
                                 : QStringLiteral("SELECT CAST(json_group_array(") + objeto +
                                       QStringLiteral(") as BLOB) AS json_result FROM (") + select + QStringLiteral(")");
  // Also restarts the channel's clock: if nothing else logs there meanwhile, the "Result Json"
  // line ends with the time the query took, such as (0.2500) for 250 ms.
  EscribirLogTiempo(QStringLiteral("Query para Json:") + RedactarSQL(sql));
  const QVariant resultado = ObtenerValorQueryDesdeFS(sql);
  // The CAST makes the JSON arrive as bytes, decoded here as UTF-8; a null result falls to
  // toString() and gives an empty text.
  valor = resultado.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resultado.toByteArray()) : resultado.toString();
  // The rows themselves stay out of the log: only their size is written.
  EscribirLogTiempo(QStringLiteral("Result Json:") + QString::number(valor.toUtf8().size()) + QStringLiteral(" bytes"));
}
