/*
 * Builds the SQL that lists and searches a table of persons, and works out the next free code.
 * Table and column names come from the TListaPersonas description and go into the text as they
 * are; the search text goes through Parecido.
 */
#include "data/ulistapersonas.h"

#include "data/globales.h"  // ObtenerValorTablaDesdeFS
#include "data/globales_sql.h"

#include <QHash>
#include <QStringList>

QString CondicionActivos(const TListaPersonas& Lista) {
  const QString campo = QStringLiteral("\"%1\".bActivo").arg(QLatin1String(Lista.Tabla));
  switch (Lista.Activos) {
    case TReglaActivos::NoInactivos: return campo + QStringLiteral("<>'F'");
    case TReglaActivos::SoloMarcados: break;
  }
  // SoloMarcados arrives here: just 'T' counts, where the other rule takes any non-null value but
  // 'F'.
  return campo + QStringLiteral(" = 'T'");
}

QString ConsultaListaPersonas(const TListaPersonas& Lista, bool SoloActivos, const QString& Columna,
                              const QString& Busqueda) {
  const QString codigo = QLatin1String(Lista.CampoCodigo);
  // Cast so that LIKE can search a numeric code.
  const QString comoTexto = QStringLiteral("CAST(%1 AS TEXT)").arg(codigo);
  // A list column name to the column it shows; the alias does not exist in WHERE.
  static const QHash<QString, QString> columnas = {
      {QStringLiteral("apellido"), QStringLiteral("sApellido")}, {QStringLiteral("nombre"), QStringLiteral("sNombre")},
      {QStringLiteral("localidad"), QStringLiteral("sLocalidad")},
      {QStringLiteral("telefono"), QStringLiteral("sTelefono")}, {QStringLiteral("email"), QStringLiteral("sEmail")},
      {QStringLiteral("activo"), QStringLiteral("bActivo")},
  };
  const QString columna = Columna.toLower();
  // "Telefono" is lowered and becomes sTelefono; an unknown or empty name searches sNombre.
  const QString buscada =
      columna == QLatin1String("codigo") ? comoTexto : columnas.value(columna, QStringLiteral("sNombre"));
  QStringList c;
  if (SoloActivos) c << CondicionActivos(Lista);
  if (!Busqueda.isEmpty()) c << buscada + QStringLiteral(" LIKE ") + Parecido(Busqueda);
  // Added without a condition, so WHERE is never left empty.
  c << QStringLiteral("DeletedOn IS NULL");
  // The conditions are joined after arg() has run, so a "%1" in the search text is not taken as a
  // placeholder. The order uses the stored column, not its cast, so numeric codes sort 9 before
  // 10.
  return QStringLiteral(
             "SELECT id, %1 AS Codigo, sApellido AS Apellido, sNombre AS Nombre, sLocalidad AS Localidad, "
             "sTelefono AS Telefono, sEmail AS Email, bActivo AS Activo FROM \"%2\" WHERE ")
             .arg(comoTexto, QLatin1String(Lista.Tabla)) +
         c.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + codigo;
}

QString SiguienteCodigoPersona(const TListaPersonas& Lista) {
  QString valor;
  ObtenerValorTablaDesdeFS(QStringLiteral("max(Cast(%1 as integer))").arg(QLatin1String(Lista.CampoCodigo)),
                           QLatin1String(Lista.Tabla), QString(), valor);
  bool ok = false;
  // An empty or non-numeric answer, as from a table without rows, counts as 0 and gives "1"; a
  // maximum of 41 gives "42".
  const qlonglong n = valor.trimmed().toLongLong(&ok);
  return QString::number((ok ? n : 0) + 1);
}
