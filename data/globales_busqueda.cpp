// The product search filter.
#include "data/globales_busqueda.h"

#include "data/globales.h"

// Turns typed text into one filter expression over products. The text is first tested as an EAN,
// because a valid one skips the name search; the code and barcode comparisons are then added as
// alternatives. A '*' at either end replaces that whole expression with a code pattern. The
// zero-price condition is appended last, so it applies to both forms, and it takes its column from
// the list number kept here.
int iListaDePreciosActual = 1;

namespace {

// A value of the filter syntax: between single quotes, inner quotes doubled.
QString Citado(const QString& texto) { return QuotedStr(texto); }

// The typed text as a code pattern: an integer loses its leading zeros, and a trailing '%'
// becomes the wildcard.
QString PatronCodigo(const QString& texto) {
  // "007" becomes "7", while "-1" and numbers beyond the int range stay as typed. "007%" is not an
  // integer, so it keeps its zeros and becomes "007*".
  bool ok = false;
  const int numero = texto.toInt(&ok);
  QString patron = ok && numero != -1 ? QString::number(numero) : texto;
  if (patron.endsWith(QLatin1Char('%'))) patron[patron.size() - 1] = QLatin1Char('*');
  return patron;
}

}  // namespace

QString ColumnaPrecioListaActual() {
  // List 3 reads rPrecioU3; list 1 has no number in its column name.
  return iListaDePreciosActual <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(iListaDePreciosActual);
}

bool EsCodigoEANValido(const QString& codigo) {
  const qsizetype n = codigo.size();
  if (n != 8 && n != 13) return false;
  return CalcularDigitoEAN(codigo.left(n - 1)) == codigo.right(1);
}

QString ArmarFiltroBusquedaProductos(const QString& texto, QString& filtro) {
  filtro.clear();
  if (texto.trimmed().isEmpty()) return filtro;

  QStringList condiciones;
  if (!EsCodigoEANValido(texto)) {
    for (const QString& palabra : texto.split(QLatin1Char(' '))) {
      if (palabra.trimmed().isEmpty()) continue;
      // "pan rallado" gives (sNombre LIKE '*pan*') AND (sNombre LIKE '*rallado*'), so word order
      // does not matter. Repeated blanks yield empty pieces, skipped above.
      condiciones << QStringLiteral("(sNombre LIKE ") + Citado(QStringLiteral("*") + palabra + QStringLiteral("*")) + QStringLiteral(")");
    }
  }
  const QString nombre = condiciones.join(QStringLiteral(" AND "));

  QString f = nombre.isEmpty() ? QStringLiteral("(") : QStringLiteral("((") + nombre + QStringLiteral(") OR ");
  const QString t = Citado(texto);
  f += QStringLiteral(" sCodProducto = ") + t + QStringLiteral(" OR sCodProducto LIKE ") + Citado(PatronCodigo(texto)) +
       QStringLiteral(" OR sEan LIKE ") + t + QStringLiteral(" OR sEan2 LIKE ") + t + QStringLiteral(" OR sEan3 LIKE ") + t +
       QStringLiteral(" OR sEan4 LIKE ") + t + QStringLiteral(" OR sEan5 LIKE ") + t + QStringLiteral(") ") +
       QStringLiteral(" AND bActivo <> ") + Citado(QStringLiteral("F")) + QStringLiteral(" AND DeletedON IS NULL");

  if (texto.startsWith(QLatin1Char('*')) || texto.endsWith(QLatin1Char('*')))
    f = QStringLiteral("sCodProducto LIKE ") + t + QStringLiteral(" AND DeletedON IS NULL");

  if (bNoVerProductosConPrecioCero)
    f += QStringLiteral(" AND ((") + ColumnaPrecioListaActual() +
         QStringLiteral("<> 0) OR (sTipoProducto <> 'P' AND sTipoProducto <> 'I' AND sTipoProducto <> 'R'))");

  filtro = f;
  return filtro;
}

QString ArmarFiltroBusquedaProductos(const QString& texto) {
  QString filtro;
  return ArmarFiltroBusquedaProductos(texto, filtro);
}
