/*
 * Builds the SQL text of the product list from a set of filters. The data version picks one of two
 * column layouts, the flags for optional columns decide between real columns and constants, and
 * the filters are joined into one WHERE clause. A second form wraps the statement to add the tick
 * shown in the grid, and MarcarSeleccion later changes that tick on the loaded rows. The data
 * version also decides whether the families table is joined, so the columns, the search and the
 * FROM clause must agree on it. Searching rows already loaded uses a separate filter over the
 * statement's aliases.
 */
#include "catalog/ulistproductos_consulta.h"
#include "platform/memtable.h"

#include "data/globales.h"
#include "data/globales_sql.h"
#include "platform/dataset.h"

#include <QStringList>

namespace {

const QString kP = QStringLiteral("\"Productos\".");

// The decimal point is "." whatever the system's locale, as SQL needs; 12.5 gives "12.5".
QString Numero(double v) { return QString::number(v, 'g', 15); }

// A moment of the time windows as SQLite's datetime() reads it, in UTC as the stored times are.
QString Momento(const QDateTime& Ahora, qint64 Segundos) {
  return QStringLiteral("datetime(") +
         QuotedStr(Ahora.toUTC().addSecs(-Segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) +
         QLatin1Char(')');
}

// The unit-price legend's units: the prefix and the factor that gives the price of one whole unit.
struct TUnidad {
  const char* Nombre;
  const char* Prefijo;
  const char* Factor;
};
// The factors are written with ".0" so that SQLite divides as real numbers even when price and
// quantity are integers. Names are compared for equality with sUnidadUMX, so spelling and accents
// must match the stored text. Leyenda and CodigoVisible both read this table, so a unit added here
// reaches both.
const TUnidad kUnidades[] = {{"kilogramos", "1 KG $", "1.0"},   {"metros", "1 M $", "1.0"},
                             {"litros", "1 L $", "1.0"},        {"gramos", "1 KG $", "1000.0"},
                             {"centimetros", "1 M $", "100.0"}, {"mililitros", "1 L $", "1000.0"},
                             {"cm cúbicos", "1 L $", "1000.0"}, {"mm cúbicos", "1 L $", "1000000.0"}};

// P is the whole price expression. A product of 500 gramos at 250 gives 250 * 1000 / 500, shown as
// "1 KG $500.00". The quantity test avoids dividing by zero; a missing quantity or a unit not in
// the table falls to the empty text.
QString Leyenda(const QString& P) {
  QString s = QStringLiteral("CASE");
  for (const TUnidad& u : kUnidades)
    s += QStringLiteral(" WHEN %1rCantidadUMX > 0 AND %1sUnidadUMX = %2 THEN %3 || printf('%.2f', %4 * %5 / %1rCantidadUMX)")
             .arg(kP, QuotedStr(QString::fromUtf8(u.Nombre)), QuotedStr(QString::fromUtf8(u.Prefijo)),
                  QString::fromLatin1(u.Factor), P);
  return s + QStringLiteral(" ELSE '' END AS LeyendaPrecioPorUnidad");
}

// With the legend, the code is blank for the products that Leyenda gives a text to, so both must
// keep the same test on quantity and unit. Without it, a 13-character EAN is shown and anything
// else falls back to the product code.
QString CodigoVisible(bool ConLeyenda) {
  if (!ConLeyenda)
    return QStringLiteral("CASE WHEN length(%1sEAN) = 13 THEN %1sEAN ELSE CAST(%1sCodProducto AS TEXT) END AS CodigoVisible")
        .arg(kP);
  QStringList unidades;
  for (const TUnidad& u : kUnidades) unidades << QuotedStr(QString::fromUtf8(u.Nombre));
  return QStringLiteral("CASE WHEN %1rCantidadUMX > 0 AND %1sUnidadUMX IN (%2) THEN '' ELSE CAST(%1sCodProducto AS TEXT) END AS CodigoVisible")
      .arg(kP, unidades.join(QStringLiteral(", ")));
}

// Both layouts supply the aliases used elsewhere: Seleccionado and Codigo for the tick and the
// order, and Codigo, EAN, EAN2, Nombre and Familia for FiltroBusquedaEnMemoria. Renaming one here
// means changing those too.
QString Columnas(const TFiltrosListaProductos& F) {
  const QString P = kP + CampoPrecioLista(F.ListaDePrecios);
  const QString d = Numero(F.PorcentajePromocion);
  // The promotion comes off the chosen list's price: 200 with 10% gives 180, and with 0% the price
  // is unchanged.
  const QString bulto = QStringLiteral("%1 - %1 * %2 / 100.0 AS PrecioBulto").arg(P, d);
  // Takes the tax out of a price that includes it: 121 at 21% gives 100. Neto follows the chosen
  // list, while Neto2 stays on the second one.
  const QString neto = QStringLiteral("%1 / (1 + %2rPorcIVA / 100.0) AS Neto, %2rPrecioU2 / (1 + %2rPorcIVA / 100.0) AS Neto2")
                           .arg(P, kP);
  QStringList c;
  if (F.VersionDatos < 2) {
    c << QStringLiteral("1 AS Seleccionado") << kP + QStringLiteral("id AS id")
      << QStringLiteral("CAST(%1sCodProducto AS TEXT) AS Codigo").arg(kP) << CodigoVisible(false)
      << kP + QStringLiteral("sEAN AS EAN") << kP + QStringLiteral("sNombre AS Nombre")
      << QStringLiteral("%1 * 1.0 AS Precio").arg(P) << bulto << neto << QStringLiteral("'' AS LeyendaPrecioPorUnidad");
    // This layout reads lists 2 to 7 and the newer one 2 to 9; naming a column the table lacks
    // would make the whole statement fail.
    for (int i = 2; i <= 7; ++i) c << QStringLiteral("%1rPrecioU%2 AS Precio%2").arg(kP).arg(i);
    c << QStringLiteral("'   ' AS Talle") << kP + QStringLiteral("rStockMinimo AS \"Stock Minimo\"")
      << kP + QStringLiteral("sEAN2 AS EAN2") << kP + QStringLiteral("sFamilia AS Familia")
      << kP + QStringLiteral("rStock AS Stock");
    return c.join(QStringLiteral(", "));
  }
  const TColumnasProductos& o = F.Columnas;
  c << QStringLiteral("1 AS Seleccionado") << kP + QStringLiteral("bActivo AS Activo") << kP + QStringLiteral("id AS id")
    << QStringLiteral("CAST(%1sCodProducto AS TEXT) AS Codigo").arg(kP) << kP + QStringLiteral("sEAN AS EAN")
    << kP + QStringLiteral("sEAN2 AS EAN2") << kP + QStringLiteral("sNombre AS Nombre")
    << QStringLiteral("%1 AS Precio").arg(P) << bulto << neto;
  if (o.UnidadUMX) c << Leyenda(P) << CodigoVisible(true);
  else c << QStringLiteral("'' AS LeyendaPrecioPorUnidad") << CodigoVisible(false);
  // An optional column the table lacks is replaced by a constant under the same alias, so the
  // statement still runs and its readers find the same names. Where the column exists, COALESCE
  // gives missing values a default; for the packing date flag, NULLIF makes an empty text count as
  // missing too.
  c << (o.Oferta ? kP + QStringLiteral("bOferta AS Oferta") : QStringLiteral("'F' AS Oferta"))
    << (o.RG532923 ? kP + QStringLiteral("brg532923 AS \"RG 5329/23\"") : QStringLiteral("'F' AS \"RG 5329/23\""))
    // A product without a colour of its own keeps the grid's: its colour stays empty.
    << (o.Color ? QStringLiteral("COALESCE(%1sColor, '') AS sColor").arg(kP) : QStringLiteral("'#FFFFFF' AS sColor"))
    << (o.DiasVencimiento ? QStringLiteral("COALESCE(%1iDiasVencimiento, 0) AS iDiasVencimiento").arg(kP)
                          : QStringLiteral("0 AS iDiasVencimiento"))
    << (o.DiasConsumoPreferente ? QStringLiteral("COALESCE(%1iDiasConsumoPreferente, 0) AS iDiasConsumoPreferente").arg(kP)
                                : QStringLiteral("0 AS iDiasConsumoPreferente"))
    << (o.ImprimirFechaEnvasado
            ? QStringLiteral("COALESCE(NULLIF(%1bImprimirFechaEnvasado, ''), 'F') AS bImprimirFechaEnvasado").arg(kP)
            : QStringLiteral("'F' AS bImprimirFechaEnvasado"));
  for (int i = 2; i <= 9; ++i) c << QStringLiteral("%1rPrecioU%2 AS Precio%2").arg(kP).arg(i);
  c << QStringLiteral("'   ' AS Talle") << kP + QStringLiteral("bEsFraccionado AS bEsFraccionado")
    << kP + QStringLiteral("rStockMinimo AS \"Stock Minimo\"") << kP + QStringLiteral("sUrlImage1 AS sUrlImage1")
    << kP + QStringLiteral("sEAN AS sEAN") << kP + QStringLiteral("sEAN2 AS sEAN2")
    << QStringLiteral("COALESCE(\"Familias\".sFamilia, ' ') AS Familia") << kP + QStringLiteral("rStock AS Stock");
  return c.join(QStringLiteral(", "));
}

}  // namespace

QString CampoPrecioLista(int Lista) {
  return Lista <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(Lista);
}

// Looks for an active promotion that applies on all seven days, with the highest percentage
// ordered first. The table is checked before it is queried, and both a missing table and no match
// give 0.0, which leaves PrecioBulto equal to the price.
double PorcentajePromocionGeneral() {
  if (!ExisteTabla(QStringLiteral("Promociones"))) return 0.0;
  const double d = ObtenerValorTablaRealDesdeFS(
      QStringLiteral("Bonif1rPorcentaje"), QStringLiteral("Promociones"),
      QStringLiteral("iTipo = 9 AND bActivo = 'T' AND Cond1iTipoRef = 6 AND Cond1rCantidad = 1.0 AND "
                     "Bonif1iTipoRef = 6 AND Bonif1rPorcentaje > 0 AND bLunes = 'T' AND bMartes = 'T' AND "
                     "bMiercoles = 'T' AND bJueves = 'T' AND bViernes = 'T' AND bSabado = 'T' AND bDomingo = 'T' "
                     "ORDER BY Bonif1rPorcentaje DESC"));
  return d == kNoEncontrado ? 0.0 : d;
}

// From version 2 on, the family name comes from the joined table, so the text is valid only in a
// statement with that join. The outer parentheses matter because the result is joined with AND:
// without them, a match in one column would get round the other filters.
QString FiltroBusquedaSQL(const QString& Texto, int VersionDatos) {
  const QString t = Parecido(Texto);
  const QString familia = VersionDatos >= 2 ? QStringLiteral("COALESCE(\"Familias\".sFamilia, ' ')") : kP + QStringLiteral("sFamilia");
  const QStringList columnas = {QStringLiteral("CAST(%1sCodProducto AS TEXT)").arg(kP), kP + QStringLiteral("sEAN"),
                                kP + QStringLiteral("sEAN2"), kP + QStringLiteral("sNombre"), familia};
  QStringList pruebas;
  for (const QString& c : columnas) pruebas << c + QStringLiteral(" LIKE ") + t;
  return QLatin1Char('(') + pruebas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The in-memory counterpart of FiltroBusquedaSQL: it tests the same five values, by their aliases
// in the list and with "*" as the wildcard. Keep both in step, or the same search will find
// different products.
QString FiltroBusquedaEnMemoria(const QString& Texto) {
  const QString t = QuotedStr(QLatin1Char('*') + Texto + QLatin1Char('*'));
  return QStringLiteral("(Codigo LIKE ") + t + QStringLiteral(" OR EAN LIKE ") + t + QStringLiteral(" OR EAN2 LIKE ") + t +
         QStringLiteral(" OR Nombre LIKE ") + t + QStringLiteral(" OR Familia LIKE ") + t + QLatin1Char(')');
}

QString CondicionesListaProductos(const TFiltrosListaProductos& F) {
  QStringList c;
  // A ticked filter with no family chosen is ignored instead of emptying the list. The id is
  // required even below version 2, where the comparison itself uses the text.
  if (F.Familia && !F.IdFamilia.isEmpty()) {
    if (F.VersionDatos >= 2) c << kP + QStringLiteral("idFamilia = ") + QuotedStr(F.IdFamilia);
    else c << QStringLiteral("sFamilia like ") + Parecido(F.TextoFamilia);
  }
  if (F.Proveedor && !F.IdProveedor.isEmpty()) c << kP + QStringLiteral("idProveedor = ") + QuotedStr(F.IdProveedor);
  // Stock equal to the minimum already counts as short: 5 against 5 gives 0 and is listed. A NULL
  // in either column leaves the product out.
  if (F.Faltantes)
    c << QStringLiteral("%1sTipoProducto='P' AND %1rStock-%1rStockMinimo<=0").arg(kP);
  if (F.SoloActivos) c << kP + QStringLiteral("bActivo='T'");
  if (F.SoloFraccionables) c << kP + QStringLiteral("bEsFraccionado='T'");
  if (F.SoloOferta) c << kP + QStringLiteral("bOferta='T'");
  // A sale or a stock movement is enough, and both are measured from the same moment. The
  // parentheses keep the OR from mixing with the other conditions.
  if (F.ConMovimientos) {
    const QString desde = Momento(F.Ahora, qint64(F.Horas) * 3600);
    c << QStringLiteral("(%1id IN (SELECT VI.idProducto FROM VentasItems VI JOIN Ventas V ON V.id = VI.idVenta "
                        "WHERE datetime(V.fDocumento) > %2) OR %1id IN (SELECT MI.idProducto FROM MovStockItems MI "
                        "JOIN MovStock M ON M.id = MI.idMovStock WHERE datetime(M.fMovimiento) > %2))")
             .arg(kP, desde);
  }
  if (F.SinVentas) {
    // A sale line without a product would make NOT IN unknown for every product.
    c << QStringLiteral("%1id NOT IN (SELECT VI.idProducto FROM VentasItems VI JOIN Ventas V ON V.id = VI.idVenta "
                        "WHERE VI.idProducto IS NOT NULL AND datetime(V.fDocumento) > %2)")
             .arg(kP, Momento(F.Ahora, qint64(F.Dias) * 86400));
  }
  if (F.Modificaciones) {
    const QString col = kP + (F.LoginEnNube ? QStringLiteral("UpdatedOn") : QStringLiteral("fModificacion"));
    // UltDias counts hours when EnHoras is set: 48 then gives 172800 seconds, the same window as 2
    // days.
    const QString desde = Momento(F.Ahora, qint64(F.UltDias) * (F.EnHoras ? 3600 : 86400));
    if (F.Con) c << QStringLiteral("(datetime(%1) > %2 OR %1 IS NULL)").arg(col, desde);
    else c << QStringLiteral("datetime(%1) < %2").arg(col, desde);
  }
  if (!F.Busqueda.isEmpty()) c << FiltroBusquedaSQL(F.Busqueda, F.VersionDatos);
  // Added whatever the filters are, so WHERE is followed by at least one condition.
  c << kP + QStringLiteral("DeletedOn IS NULL");
  return QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// Reads the table's structure, not its rows, so an empty table gives the same answer. The unit
// legend needs quantity and unit together, so one without the other turns it off.
TColumnasProductos ColumnasDeProductos(const TDataSet& Productos) {
  auto hay = [&](const char* c) { return Productos.IndiceCampo(QLatin1String(c)) >= 0; };
  TColumnasProductos r;
  r.UnidadUMX = hay("rCantidadUMX") && hay("sUnidadUMX");
  r.Oferta = hay("bOferta");
  r.RG532923 = hay("brg532923");
  r.Color = hay("sColor");
  r.DiasVencimiento = hay("iDiasVencimiento");
  r.DiasConsumoPreferente = hay("iDiasConsumoPreferente");
  r.ImprimirFechaEnvasado = hay("bImprimirFechaEnvasado");
  return r;
}

// The order is stated again outside because SQL does not promise to keep that of a subquery. The
// wrapped statement must expose Codigo. Tilde starts at 'T' to agree with the 1 that Seleccionado
// starts with.
QString ConMarcaDeSeleccion(const QString& Sentencia) {
  return QStringLiteral("SELECT q.*, 'T' AS Tilde FROM (") + Sentencia +
         QStringLiteral(") q ORDER BY CAST(q.Codigo AS INTEGER)");
}

QString SentenciaListaProductosConMarca(const TFiltrosListaProductos& F) {
  return ConMarcaDeSeleccion(SentenciaListaProductos(F));
}

// Both fields change in one edit so that the tick shown and the value counted agree. It works on
// the current row and needs Tilde, which the plain SentenciaListaProductos does not supply.
void MarcarSeleccion(TMemTable& Lista, bool Marcar) {
  Lista.Edit();
  Lista.FieldByName(QStringLiteral("Seleccionado")).SetAsInteger(Marcar ? 1 : 0);
  Lista.FieldByName(QStringLiteral("Tilde")).SetAsString(Marcar ? QStringLiteral("T") : QStringLiteral("F"));
  Lista.Post();
}

QString SentenciaListaProductos(const TFiltrosListaProductos& F) {
  QString sql = QStringLiteral("SELECT ") + Columnas(F) + QStringLiteral(" FROM \"Productos\"");
  // The test must match the ones in Columnas and FiltroBusquedaSQL, which name the families table
  // from version 2 on. As a left join, it keeps products without a family.
  if (F.VersionDatos >= 2) sql += QStringLiteral(" LEFT JOIN \"Familias\" ON \"Familias\".id = \"Productos\".idFamilia");
  return sql + CondicionesListaProductos(F) + QStringLiteral(" ORDER BY CAST(\"Productos\".sCodProducto AS INTEGER)");
}
