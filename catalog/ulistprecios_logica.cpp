/*
 * Builds the SQLite text that lists products with a proposed new price, and works out what an
 * accepted row writes back. The statement grows from small expressions: the price column and the
 * base feed the margin factor, factor and base feed the rounded new price, and the filters become
 * a single WHERE clause. The functions here keep no state and run no query; the current time comes
 * in with the filters, so equal filters give equal text. CambioDePrecio comes after the list is
 * read: it takes one row's values and returns a decision, leaving the write to its caller.
 */
#include "catalog/ulistprecios_logica.h"

#include "data/globales.h"
#include "data/globales_sql.h"

namespace {

const QString kP = QStringLiteral("\"Productos\".");

// Accepts 1 to 64 ASCII letters, digits or underscores, not starting with a digit. The accepted
// name goes into the SQL unquoted, so this test is what keeps spaces, quotes and operators out of
// the condition.
bool EsIdentificador(const QString& s) {
  if (s.isEmpty() || s.size() > 64) return false;
  // isLetterOrNumber() is also true for letters such as "ñ", hence the separate limit of 127.
  for (QChar c : s)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) return false;
  return !s.at(0).isDigit();
}

// The seconds are taken off in UTC: 3600 before 12:00:00 gives 11:00:00. datetime() turns the "T"
// into a space, the form it also gives the columns compared with it, so comparing the texts
// follows time order.
QString Momento(const QDateTime& Ahora, qint64 Segundos) {
  return QStringLiteral("datetime(") +
         QuotedStr(Ahora.toUTC().addSecs(-Segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) +
         QLatin1Char(')');
}

// A subquery tied to the outer product row; LIMIT 1 keeps it to one value, and it is NULL when the
// product has no purchase. Columna is inserted as it stands and needs the prefix CI., C. or PR.;
// the suppliers are joined just for PR.
QString UltimaCompraDe(const QString& Columna) {
  return QStringLiteral("(SELECT %1 FROM ComprasItems CI JOIN Compras C ON C.id = CI.idCompra%2 "
                        "WHERE CI.idProducto = \"Productos\".id ORDER BY C.fCarga DESC LIMIT 1)")
      .arg(Columna, Columna.startsWith(QLatin1String("PR.")) ? QStringLiteral(" JOIN Proveedores PR ON PR.id = C.idProveedor")
                                                            : QString());
}

}  // namespace

QStringList PasosRedondeo(bool ConDecimales, QChar Separador) {
  if (!ConDecimales) return {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("10000")};
  QStringList r;
  // The bar holds the separator's place, so the digits are written once for either separator.
  for (const char* p : {"0|10", "0|25", "0|50", "1|00", "2|00", "5|00", "10|00", "100|00"})
    r << QString::fromLatin1(p).replace(QLatin1Char('|'), Separador);
  return r;
}

// The result is positive whatever the text, because ExpresionPrecioNuevo divides by the step.
// "0,25" gives 0.25; an empty text, "abc" and "-5" give 0.1.
double ValorPasoRedondeo(const QString& Texto) {
  QString t = Texto.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok && v > 0 ? v : 0.1;
}

// Zero and negative numbers also fall back to the unnumbered column. There is no upper limit here,
// so the caller must pass a list whose column exists.
QString CampoListaPrecios(int Lista) {
  return Lista <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(Lista);
}

QString ExpresionUltimaCompra() {
  return QStringLiteral("COALESCE(") + UltimaCompraDe(QStringLiteral("CI.rPrecioU")) + QStringLiteral(", ") + kP +
         QStringLiteral("rCostoU)");
}

QString ExpresionBase(TBasePrecio Base, int Lista) {
  switch (Base) {
    case TBasePrecio::Costo: return kP + QStringLiteral("rCostoU");
    case TBasePrecio::UltimaCompra: return ExpresionUltimaCompra();
    case TBasePrecio::Venta: break;
  }
  return kP + CampoListaPrecios(Lista);
}

// The factor multiplies the base: 1.3 stands for a margin of 30%. A price of 150 over a cost of
// 100 gives 1.5, and the leading 1.0 keeps integer values from dividing to 1. A cost of 0 becomes
// NULL, which carries through to PrecioNuevo and makes CambioDePrecio skip the row.
QString ExpresionFactor(TMargenPrecio Margen, int Lista, double MargenManual) {
  switch (Margen) {
    case TMargenPrecio::VentaSobreCosto:
      return QStringLiteral("(1.0 * %1%2 / NULLIF(%1rCostoU, 0))").arg(kP, CampoListaPrecios(Lista));
    case TMargenPrecio::DelProducto: return QStringLiteral("((%1rMargenGanancia/100.0)+1)").arg(kP);
    case TMargenPrecio::Manual: break;
  }
  return FormatearNumeroSQL(MargenManual / 100.0 + 1);
}

// With factor 1.3, base 99 and step 10, 128.7 / 10 rounds to 13 and the price is 130. The outer
// parentheses let the text be placed inside larger expressions, as MargenReal does. A step of 0
// would make the result NULL.
QString ExpresionPrecioNuevo(const QString& Factor, const QString& Base, std::optional<double> Paso) {
  if (!Paso) return QStringLiteral("(") + Factor + QStringLiteral(" * ") + Base + QStringLiteral(")");
  const QString r = FormatearNumeroSQL(*Paso);
  return QStringLiteral("(round((%1 * %2 / %3), 0) * %3)").arg(Factor, Base, r);
}

QString CondicionesListaPrecios(const TFiltrosListaPrecios& F) {
  QStringList c;
  if (F.Familia) {
    if (F.VersionDatos >= 2) c << kP + QStringLiteral("idFamilia = ") + QuotedStr(F.IdFamilia);
    else c << QStringLiteral("sFamilia like ") + Parecido(F.TextoFamilia);
  }
  if (F.Proveedor) c << kP + QStringLiteral("idProveedor = ") + QuotedStr(F.IdProveedor);
  if (F.SoloActivos) c << kP + QStringLiteral("bActivo='T'");
  c << kP + QStringLiteral("DeletedOn IS NULL");
  if (F.SinPrecioCero) c << kP + QStringLiteral("rPrecioU<>0");
  // The cast widens before multiplying: past 24855 days the seconds no longer fit in a 32-bit int.
  if (F.ConCompras)
    c << QStringLiteral("%1id IN (SELECT CI.idProducto FROM ComprasItems CI JOIN Compras C ON C.id = CI.idCompra "
                        "WHERE datetime(C.fDocumento) > %2)")
             .arg(kP, Momento(F.Ahora, qint64(F.DiasCompras) * 86400));
  if (F.Modificaciones) {
    const QString col = kP + (F.LoginEnNube ? QStringLiteral("UpdatedOn") : QStringLiteral("fModificacion"));
    const QString desde = Momento(F.Ahora, qint64(F.UltDias) * (F.EnHoras ? 3600 : 86400));
    // A product without a timestamp counts as modified. In the opposite case it is left out,
    // because comparing NULL is not true.
    if (F.Con) c << QStringLiteral("(datetime(%1) > %2 OR %1 IS NULL)").arg(col, desde);
    else c << QStringLiteral("datetime(%1) < %2").arg(col, desde);
  }
  if (!F.Busqueda.isEmpty()) {
    // The search column is a product column or one of the list's own (a grid title's field);
    // anything that is not a plain name searches the name.
    const QString campo = EsIdentificador(F.CampoBusqueda) ? F.CampoBusqueda : QStringLiteral("sNombre");
    // The name carries no table prefix, so SQLite can also resolve it to an alias of the list,
    // such as Codigo.
    c << campo + QStringLiteral(" LIKE ") + Parecido(F.Busqueda);
  }
  return QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

QString SentenciaListaPrecios(const TFiltrosListaPrecios& F) {
  const QString L = kP + CampoListaPrecios(F.Lista);
  const QString B = ExpresionBase(F.Base, F.Lista);
  const QString Fa = ExpresionFactor(F.Margen, F.Lista, F.MargenManual);
  const QString N = ExpresionPrecioNuevo(Fa, B, F.Paso);
  QStringList c;
  // SQL cannot use an alias inside the same column list, so the factor and the new price are
  // repeated as full expressions. CostoSinIVA turns a cost of 121 at 21% into 100. MargenReal is
  // measured after rounding: 130 over a base of 99 shows about 31.3 where Margen shows 30.
  c << QStringLiteral("1 AS Seleccionado") << kP + QStringLiteral("id AS id")
    << QStringLiteral("CAST(%1sCodProducto AS TEXT) AS Codigo").arg(kP) << kP + QStringLiteral("sEAN AS EAN")
    << kP + QStringLiteral("sNombre AS Nombre") << kP + QStringLiteral("rCostoU AS CostoU")
    << QStringLiteral("%1rCostoU / (%1rPorcIVA/100.0 + 1) AS CostoSinIVA").arg(kP)
    << QStringLiteral("COALESCE(%1, 0) AS Precio").arg(L) << QStringLiteral("((%1 - 1) * 100) AS Margen").arg(Fa)
    << QStringLiteral("((1.0 * %1 / NULLIF(%2, 0) - 1) * 100) AS MargenReal").arg(N, B)
    << N + QStringLiteral(" AS PrecioNuevo") << ExpresionUltimaCompra() + QStringLiteral(" AS UltCompra")
    << UltimaCompraDe(QStringLiteral("PR.sRazonSocial")) + QStringLiteral(" AS Proveedor")
    << kP + QStringLiteral("rStockMinimo AS \"Stock Minimo\"");
  QString from = QStringLiteral(" FROM \"Productos\"");
  // The left join keeps products that have no family; they show a single space.
  if (F.VersionDatos >= 2) {
    c << QStringLiteral("COALESCE(\"Familias\".sFamilia, ' ') AS Familia");
    from += QStringLiteral(" LEFT JOIN \"Familias\" ON \"Familias\".id = \"Productos\".idFamilia");
  } else {
    c << QStringLiteral("COALESCE(%1sFamilia, ' ') AS Familia").arg(kP);
  }
  c << kP + QStringLiteral("rStock AS Stock");
  // The code is cast so that 9 sorts before 10.
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + from + CondicionesListaPrecios(F) +
         QStringLiteral(" ORDER BY CAST(\"Productos\".sCodProducto AS INTEGER)");
}

TCambioPrecio CambioDePrecio(const TFilaCambioPrecio& Fila, int Lista, TBasePrecio Base, bool ModificarCosto,
                             double CostoActual) {
  TCambioPrecio r;
  // A row without a new price would leave the product selling for nothing: it is not written.
  if (Fila.PrecioNuevo.isNull() || !Fila.PrecioNuevo.isValid()) return r;
  r.Escribir = true;
  r.Precio = Fila.PrecioNuevo.toDouble();
  const double margen = Fila.Margen.toDouble();
  // The margin is stored for the first list alone, and not when the cost is being changed, so a
  // result carries a margin or a cost but not both.
  if (Lista <= 1 && !ModificarCosto) r.Margen = margen;
  if (ModificarCosto) {
    switch (Base) {
      case TBasePrecio::Costo: r.Costo = Fila.CostoU.toDouble(); break;
      case TBasePrecio::UltimaCompra: r.Costo = Fila.UltCompra.toDouble(); break;
      case TBasePrecio::Venta: r.Costo = CostoActual * (1 + margen / 100.0); break;
    }
  }
  return r;
}
