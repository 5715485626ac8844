/*
 * Puts together the two VAT book SELECTs as SQL text and runs them into a TMemTable. Small helpers
 * return SQL fragments, the two statement builders join them into one column list, and the loaders
 * hand the finished text to CargarQueryDesdeFS. The fragments are tied to the aliases of the outer
 * statement (V and CL for sales, C and P for purchases), so an alias can only change together with
 * the helpers that name it. Nothing is kept between calls: the sales builder looks at the table
 * structures each time.
 */
#include "einvoice/ulibrosiva.h"

#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"

namespace {

// Reads the table's structure on each call. The comparison ignores case, so the lower-case names
// passed below match a column such as idPVCAEA. On false the sales statement puts a constant in
// the column's place, because naming a missing column would make the whole SELECT fail.
bool TieneColumna(const QString& Tabla, const char* Columna) {
  QStringList columnas;
  (void)CreaEstructuraEnStringList(Tabla, columnas);  // a table that cannot be read has no columns
  return columnas.contains(QLatin1String(Columna), Qt::CaseInsensitive);
}

// The result is display text starting with the day, so it does not sort by date; the range
// condition compares the stored fDocumento instead.
QString FechaLocal(const QString& Campo) {
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', ") + Campo + QStringLiteral(", 'localtime')");
}

// Pads by putting Ancho zeros in front and keeping the last Ancho characters: 3 at width 4 becomes
// '00003', then '0003'. A longer value loses its first digits (12345 gives '2345') and a null
// gives all zeros. Expresion must carry no numbered place marker of its own, as the second arg()
// fills the lowest one left.
QString Rellenar(const QString& Expresion, int Ancho) {
  return QStringLiteral("substr('%1' || IFNULL(%2,''), -%3, %3)").arg(QString(Ancho, QLatin1Char('0')), Expresion).arg(Ancho);
}

// An amount of the sales book: a sale (iAplicStock -1) positive, a return (1) negative; a zero
// of a return stays 0, not -0, in the exported sheets.
QString FirmaVenta(const QString& Expresion) {
  // With iAplicStock -1 an amount of 100 is multiplied by 1 and stays 100; with 1 it becomes -100.
  // For a zero the product can be -0.0, and adding 0.0 turns it into plain 0.0.
  return QStringLiteral("(CAST(%1 AS REAL)*(V.iAplicStock*-1) + 0.0)").arg(Expresion);
}

// The sum of an expression over the sale's items, 0 when none (or all null), with a condition.
QString SumaItems(const QString& Expresion, const QString& Condicion = {}) {
  // A correlated subquery rather than a join: joining VentasItems would repeat the sale once per
  // item. Expression and condition must name item columns through I.
  QString sql = QStringLiteral("(SELECT IFNULL(SUM(%1),0) FROM VentasItems I WHERE I.idVenta = V.id").arg(Expresion);
  if (!Condicion.isEmpty()) sql += QStringLiteral(" AND ") + Condicion;
  return sql + QLatin1Char(')');
}

// The taxed base of an item: its net less discounts and promotions, as the authority authorised
// the VAT; and its rate, to four decimals, so that 21 kept as 20.99999999 is still 21.
const char* kBaseIVA = "(IFNULL(I.rNeto,0) - IFNULL(I.rDescuentos,0) - IFNULL(I.rPromociones,0))";
const char* kTasaIVA = "ROUND(IFNULL(I.rPorcIVA,0), 4)";

// Net 1000 less a discount of 100 at 21 % gives 900 * 21 / 100.0 = 189. The divisor is written
// 100.0 so that whole-number values are not cut by integer division: 15 * 21 / 100 would give 3
// instead of 3.15.
QString IVAItems(const QString& Condicion = {}) {
  return SumaItems(QStringLiteral("%1 * IFNULL(I.rPorcIVA,0) / 100.0").arg(QLatin1String(kBaseIVA)), Condicion);
}

// A null type also ends in ELSE, so the code is never null and cannot turn the whole concatenated
// ImpresionCAE into null.
QString CodigoAutoridad() {
  return QStringLiteral(
      "(CASE V.idTipoDoc WHEN 'FCA' THEN '01' WHEN 'NDA' THEN '02' WHEN 'NCA' THEN '03' WHEN 'FCB' THEN '06' "
      "WHEN 'NDB' THEN '07' WHEN 'NCB' THEN '08' WHEN 'FCC' THEN '11' WHEN 'NDC' THEN '12' WHEN 'NCC' THEN '13' "
      "ELSE 'ERROR' END)");
}

// Both ends are inclusive. The bounds bring their own quotes, so none are added here, and Alias
// must be the one the caller's FROM gives the document table.
QString Rango(TFechaHora Desde, TFechaHora Hasta, const QString& Alias) {
  return QStringLiteral(" WHERE %1.fDocumento >= %2 AND %1.fDocumento <= %3").arg(Alias, InicioLibroIVA(Desde), FinLibroIVA(Hasta));
}

// The sum of rMonto of the purchase's taxes that meet a condition on the tax (Impuestos T).
QString ImpuestosCompra(const QString& Condicion) {
  // The tax must match by company as well as by id, since the join uses both. A row of
  // ImpuestosXCompra whose tax is not found in Impuestos adds nothing, and a purchase without
  // matching taxes gives 0.
  return QStringLiteral(
             "(SELECT IFNULL(SUM(IFNULL(X.rMonto,0)),0) FROM ImpuestosXCompra X JOIN Impuestos T ON T.idEmpresa = X.idEmpresa "
             "AND T.id = X.idImpuesto WHERE X.idCompra = C.id AND %1)")
      .arg(Condicion);
}

}  // namespace

// The time of day of Desde is dropped before the change to UTC, so a value of 15:30 still starts
// the range at local midnight.
QString InicioLibroIVA(TFechaHora Desde) { return FechaAISOUTCSQL(Desde.SoloFecha()); }

// The time is dropped first, or a Hasta of 15:30 would reach into the next afternoon. A full day
// is not added because the comparison is <=, which would let in a document stamped exactly at the
// next midnight.
QString FinLibroIVA(TFechaHora Hasta) { return FechaAISOUTCSQL(Hasta.SoloFecha().SumarDias(0.999999)); }

QString SentenciaIVAVentas(TFechaHora Desde, TFechaHora Hasta) {
  const bool conCAEA = TieneColumna(QStringLiteral("Ventas"), "idpvcaea");
  const bool conInformado = TieneColumna(QStringLiteral("Ventas"), "fcaeainformado");
  const bool conInterno = TieneColumna(QStringLiteral("VentasItems"), "rvalorimpinterno");
  const QString pvCAEA = conCAEA ? QStringLiteral("IFNULL(V.idPVCAEA,0)") : QStringLiteral("0");
  // With idPVCAEA 7 and idPV 3 the sale shows PV 7. The same expression feeds PV, Comprobante and
  // ImpresionCAE, so the three agree, while ORDER BY goes by the stored V.idPV.
  const QString pv = conCAEA ? QStringLiteral("(CASE WHEN %1 <> 0 THEN V.idPVCAEA ELSE V.idPV END)").arg(pvCAEA)
                             : QStringLiteral("V.idPV");
  // The tax is stored per unit, hence the product: 3 units at 2.5 add 7.5.
  const QString interno = conInterno ? SumaItems(QStringLiteral("IFNULL(I.rCantidad,0) * IFNULL(I.rValorImpInterno,0)"))
                                     : QStringLiteral("0");
  QStringList c;
  // The names after AS are what CamposExportacionIVAVentas picks columns by; renaming one here
  // means renaming it there too.
  c << FechaLocal(QStringLiteral("V.fDocumento")) + QStringLiteral(" AS Fecha")
    << QStringLiteral("V.idTipoDoc AS Tipo") << pv + QStringLiteral(" AS PV") << QStringLiteral("V.idNumDoc AS Numero")
    << Rellenar(pv, 4) + QStringLiteral(" || '-' || ") + Rellenar(QStringLiteral("V.idNumDoc"), 8) + QStringLiteral(" AS Comprobante")
    << QStringLiteral("CL.sRazonSocial AS RazonSocial") << QStringLiteral("CL.sCUIT AS CUIT")
    << CodigoAutoridad() + QStringLiteral(" || ") + Rellenar(pv, 4) +
           QStringLiteral(" || IFNULL(V.CAE,'') || IFNULL(V.CAEFchVto,'') AS ImpresionCAE")
    << QStringLiteral("CL.sDomicilio AS Domicilio") << QStringLiteral("CL.sLocalidad AS Localidad")
    << QStringLiteral("CL.sCondicionIVA AS CondicionIVA") << QStringLiteral("V.bAnulado AS Anulado")
    << QStringLiteral("V.sCondVenta AS CondVenta") << FirmaVenta(QStringLiteral("IFNULL(V.rTotNeto,0)")) + QStringLiteral(" AS Neto")
    << FirmaVenta(QStringLiteral("(IFNULL(V.rTotDescuento,0) + IFNULL(V.rTotPromociones,0))")) + QStringLiteral(" AS Descuentos")
    << FirmaVenta(QStringLiteral("IFNULL(V.rTotImpuestos,0)")) + QStringLiteral(" AS Impuestos")
    << FirmaVenta(QStringLiteral("IFNULL(V.rTotBruto,0)")) + QStringLiteral(" AS Total")
    << QStringLiteral("V.fAnulacion AS FechaAnulacion") << QStringLiteral("V.sOperadorAnulacion AS OperadorAnulacion")
    << QStringLiteral("V.fCreacion AS Creacion") << QStringLiteral("V.sOperadorCreacion AS OperadorCreacion")
    << QStringLiteral("V.fModificacion AS Modificacion") << QStringLiteral("V.sOperadorModificacion AS OperadorModificacion")
    << FirmaVenta(IVAItems()) + QStringLiteral(" AS IVA")
    << FirmaVenta(SumaItems(QStringLiteral("(IFNULL(I.rNeto,0) - IFNULL(I.rDescuentos,0)) * IFNULL(I.rPorcDGR,0) / 100.0"))) +
           QStringLiteral(" AS IIBB")
    << FirmaVenta(interno) + QStringLiteral(" AS IInterno")
    // One seller per sale even where a code was given again after its first seller was deleted.
    << QStringLiteral("(SELECT VE.sApellido || ', ' || VE.sNombre FROM Vendedores VE WHERE VE.sCodVendedor = V.sCodVendedor "
                      "ORDER BY VE.DeletedOn IS NOT NULL LIMIT 1) AS Vendedor")
    << QStringLiteral("CL.sProvincia AS Provincia")
    << FirmaVenta(IVAItems(QLatin1String(kTasaIVA) + QStringLiteral(" = 21"))) + QStringLiteral(" AS IVA21")
    << FirmaVenta(IVAItems(QLatin1String(kTasaIVA) + QStringLiteral(" = 10.5"))) + QStringLiteral(" AS IVA105")
    << FirmaVenta(IVAItems(QLatin1String(kTasaIVA) + QStringLiteral(" = 0"))) + QStringLiteral(" AS IVA0")
    << pvCAEA + QStringLiteral(" AS idPVCAEA")
    << (conInformado ? QStringLiteral("V.fCAEAInformado") : QStringLiteral("NULL")) + QStringLiteral(" AS fCAEAInformado");
  // The customer is joined keeping the sale when its row is missing: the book lists every sale.
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM Ventas V LEFT JOIN Clientes CL ON CL.id = V.idCliente") + Rango(Desde, Hasta, QStringLiteral("V")) +
         QStringLiteral(" ORDER BY V.idTipoDoc ASC, V.idPV ASC, V.idNumDoc DESC");
}

QString SentenciaIVACompras(TFechaHora Desde, TFechaHora Hasta) {
  // iAplicStock is used as it stands, the opposite of FirmaVenta: a purchase row with 1 stays
  // positive and one with -1 turns negative.
  const auto firma = [](const char* Columna) {
    return QStringLiteral("(CAST(IFNULL(C.%1,0) AS REAL)*C.iAplicStock + 0.0)").arg(QLatin1String(Columna));
  };
  // The names arrive already quoted and separated by commas, and must be in upper case because the
  // left side is. The comma in 'IVA 10,5' lies inside the quotes and belongs to the name.
  const auto nombre = [](const char* Nombres) { return QStringLiteral("UPPER(T.sImpuesto) IN (%1)").arg(QLatin1String(Nombres)); };
  QStringList c;
  // The tax conditions below do not exclude one another: some go by name and others by
  // idTipoImpuesto, so a tax named 'DGR' of kind 5 counts in both IIBB and OTROSPROVINCIAL. One
  // that meets no condition shows in none of these columns.
  c << FechaLocal(QStringLiteral("C.fDocumento")) + QStringLiteral(" AS Fecha") << QStringLiteral("C.idTipoDoc AS Tipo")
    << QStringLiteral("C.idPV AS PV") << QStringLiteral("C.idNumDoc AS Numero")
    << Rellenar(QStringLiteral("C.idPV"), 4) + QStringLiteral(" || '-' || ") + Rellenar(QStringLiteral("C.idNumDoc"), 8) +
           QStringLiteral(" AS Comprobante")
    << QStringLiteral("P.sRazonSocial AS RazonSocial") << QStringLiteral("P.sCUIT AS CUIT")
    << QStringLiteral("P.sDomicilio AS Domicilio") << QStringLiteral("P.sLocalidad AS Localidad")
    << QStringLiteral("P.sCondicionIVA AS CondicionIVA") << QStringLiteral("C.bAnulado AS Anulado")
    << QStringLiteral("C.sCondVenta AS CondVenta") << firma("rTotNeto") + QStringLiteral(" AS Neto")
    << firma("rTotDescuento") + QStringLiteral(" AS Descuentos") << firma("rTotImpuestos") + QStringLiteral(" AS Impuestos")
    << firma("rTotBruto") + QStringLiteral(" AS Total") << QStringLiteral("C.fAnulacion AS FechaAnulacion")
    << QStringLiteral("C.sOperadorAnulacion AS OperadorAnulacion") << QStringLiteral("C.fCreacion AS Creacion")
    << QStringLiteral("C.sOperadorCreacion AS OperadorCreacion") << QStringLiteral("C.fModificacion AS Modificacion")
    << QStringLiteral("C.sOperadorModificacion AS OperadorModificacion") << QStringLiteral("C.bConfirmado AS Confirmado")
    << QStringLiteral("C.fConfirmado AS FechaConfirmacion") << QStringLiteral("C.sOperadorConfirmacion AS OperadorConfirmacion")
    << QStringLiteral("(SELECT MIN(S.sDescripcion) FROM Sucursales S WHERE S.idEmpresa = C.idEmpresa AND S.idSucursal = "
                      "C.idSucursal) AS Sucursal")
    << ImpuestosCompra(nombre("'IVA 21','IVA 10,5','IVA EXENTO'")) + QStringLiteral(" AS IVA")
    << ImpuestosCompra(nombre("'DGR'")) + QStringLiteral(" AS IIBB")
    << ImpuestosCompra(nombre("'IMPUESTO INTERNO'")) + QStringLiteral(" AS IINTERNO")
    << ImpuestosCompra(QStringLiteral("T.idTipoImpuesto = 4")) + QStringLiteral(" AS OTROS")
    << ImpuestosCompra(nombre("'PERCEP. MUNIC.'")) + QStringLiteral(" AS OTROSMUNICIPAL")
    << ImpuestosCompra(QStringLiteral("T.idTipoImpuesto = 5")) + QStringLiteral(" AS OTROSPROVINCIAL")
    << QStringLiteral("P.sProvincia AS Provincia");
  // The supplier is joined keeping the purchase when its row is missing: the book lists them all.
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM Compras C LEFT JOIN Proveedores P ON P.id = C.idProveedor") + Rango(Desde, Hasta, QStringLiteral("C"));
}

// Each name must equal an alias of SentenciaIVAVentas. The order is the sheet's own, not the
// SELECT's: Provincia follows CUIT, and the VAT rates run from 0 upwards.
QStringList CamposExportacionIVAVentas() {
  return {QStringLiteral("Fecha"),      QStringLiteral("Tipo"),     QStringLiteral("PV"),     QStringLiteral("Numero"),
          QStringLiteral("RazonSocial"), QStringLiteral("CUIT"),     QStringLiteral("Provincia"), QStringLiteral("Anulado"),
          QStringLiteral("CondVenta"),  QStringLiteral("Neto"),     QStringLiteral("Descuentos"), QStringLiteral("IVA0"),
          QStringLiteral("IVA105"),     QStringLiteral("IVA21"),    QStringLiteral("IIBB"),   QStringLiteral("IInterno"),
          QStringLiteral("Total")};
}

// Being empty, it lets a column added to the purchases statement reach the export with no change
// here.
QStringList CamposExportacionIVACompras() { return {}; }

// The statement is built anew for each load, so a column added to Ventas in the meantime is picked
// up.
bool CargarIVAVentas(TFechaHora Desde, TFechaHora Hasta, TMemTable& Destino, QString* Error) {
  return CargarQueryDesdeFS(SentenciaIVAVentas(Desde, Hasta), Destino, Error);
}

bool CargarIVACompras(TFechaHora Desde, TFechaHora Hasta, TMemTable& Destino, QString* Error) {
  return CargarQueryDesdeFS(SentenciaIVACompras(Desde, Hasta), Destino, Error);
}
