/*
 * Builds the SQL that reads a sale, its items and its payments, and loads one sale into memory
 * tables for printing. SelectVentas ends with Ventas and Clientes listed but not joined, so a
 * condition that pairs them, such as the one from WhereVentaPorId, must follow it.
 * CargarVentaParaImprimir puts these two pieces together, loads the header and uses the id it read
 * to load the items. The columns selected depend on the structure of Ventas found at run time.
 */
#include "printing/uventasimprimir.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

namespace {

// Every amount is signed by iAplicStock: a sale (-1) shows positive amounts, a credit note
// negative ones.
QString Firmado(const QString& c) { return QStringLiteral("V.%1*(V.iAplicStock*-1) as %1").arg(c); }

// A CAEA point of sale above zero takes the place of the ordinary one; a null fails the comparison
// and falls to V.idPV.
const char* kPV = "(CASE WHEN V.idPVCAEA > 0 THEN V.idPVCAEA ELSE V.idPV END)";

}  // namespace

// Lista adds three columns: e-mail, province and promotions total. ClientesConProvincia matters
// only then; when it is false, an empty text stands in so that the result still has an sProvincia
// column.
QString SelectVentas(bool Lista, bool ClientesConProvincia) {
  QStringList columnas;
  QStringList ventas;
  (void)CreaEstructuraEnStringList(QStringLiteral("Ventas"), ventas);
  // Naming a column the table lacks would make the whole query fail, so the optional ones are
  // looked up first. An empty structure list counts as having neither.
  const bool conCAEA = ventas.contains(QStringLiteral("idpvcaea"), Qt::CaseInsensitive);
  const bool conInformado = ventas.contains(QStringLiteral("fcaeainformado"), Qt::CaseInsensitive);
  const QString pv = QString::fromLatin1(kPV);
  // The CASE names V.idPVCAEA and can be used only if that column exists. The choice feeds both
  // idPV and Comprobante, where 3 and 1234 give "0003-00001234".
  const QString pvVentas = conCAEA ? pv : QStringLiteral("V.idPV");
  if (conCAEA) columnas << QStringLiteral("V.idPVCAEA") << QStringLiteral("strftime('%Y%m%d%H%M%S', V.fDocumento, 'localtime') as fCAEA");
  if (conInformado) columnas << QStringLiteral("V.fCAEAInformado");
  // 'localtime' takes the stored time as UTC, so near midnight the day shown can differ from the
  // stored one; fQR converts the same way and agrees with fCarga.
  columnas << QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', V.fCarga, 'localtime') as fCarga")
           << QStringLiteral("strftime('%Y-%m-%d', V.fCarga, 'localtime') as fQR")
           << QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', V.fDocumento, 'localtime') as fDocumento")
           << QStringLiteral("CAST(V.idTipoDoc AS TEXT) as idTipoDoc") << pvVentas + QStringLiteral(" as idPV")
           << QStringLiteral("V.idNumDoc") << QStringLiteral("V.CAE") << QStringLiteral("V.CAEFchVto")
           << QStringLiteral("V.sCodVendedor")
           << QStringLiteral("substr('0000' || %1, -4, 4) || '-' || substr('00000000' || V.idNumDoc, -8, 8) as Comprobante").arg(pvVentas)
           << QStringLiteral("V.iAplicStock");
  if (Lista) columnas << QStringLiteral("CAST(C.sEmail AS TEXT) as sEmail");
  // sNotaDeCredito reads 'Ninguna' unless both the point of sale and the number of the note are
  // set. ImpresionCAE is null without a CAE; otherwise it starts with a two-digit type code, or
  // 'ERROR' for a type not listed. A CAE longer than two characters adds the point of sale, the
  // CAE and its due date, so an FCB from point of sale 3 begins "060003".
  columnas << QStringLiteral("CAST(C.sRazonSocial AS TEXT) as sRazonSocial") << QStringLiteral("CAST(C.sCodCliente AS TEXT) as sCodCliente")
           << QStringLiteral("CAST(C.sCuit AS TEXT) as sCuit") << QStringLiteral("CAST(C.sDocumento AS TEXT) as sDNI")
           << QStringLiteral("CAST(C.sCondicionIVA AS TEXT) as sCondicionIVA")
           << QStringLiteral("(CASE WHEN V.idNCPV IS NOT NULL AND V.idNCNumDoc IS NOT NULL THEN V.idNCTipoDoc || ' PV: ' || "
                             "V.idNCPV || ' Num: ' || V.idNCNumDoc ELSE 'Ninguna' END) as sNotaDeCredito")
           << QStringLiteral("(CASE WHEN V.CAE IS NULL THEN NULL ELSE (CASE V.idTipoDoc WHEN 'FCA' THEN '01' WHEN 'NDA' THEN '02' "
                             "WHEN 'NCA' THEN '03' WHEN 'FCB' THEN '06' WHEN 'NDB' THEN '07' WHEN 'NCB' THEN '08' WHEN 'FCC' "
                             "THEN '11' WHEN 'NDC' THEN '12' WHEN 'NCC' THEN '13' ELSE 'ERROR' END) || (CASE WHEN LENGTH(V.CAE)>2 "
                             "THEN substr('0000' || V.idPV, -4, 4) || V.CAE || IFNULL(V.CAEFchVto,'') ELSE '' END) END) as ImpresionCAE");
  // Without the CAEA column, 1=1 holds for every row, so both labels read CAE and the query names
  // no missing column.
  const QString caea = conCAEA ? QStringLiteral("IFNULL(V.idPVCAEA,0) = 0") : QStringLiteral("1=1");
  columnas << QStringLiteral("(CASE WHEN %1 THEN 'CAE:' ELSE 'CAEA:' END) || IFNULL(V.CAE,'') as LeyendaCAE").arg(caea)
           << QStringLiteral("(CASE WHEN %1 THEN 'FchVtoCAE:' ELSE 'FchVtoCAEA:' END) || IFNULL(V.CAEFchVto,'') as LeyendaVtoCAE").arg(caea)
           << QStringLiteral("CAST(C.sDomicilio AS TEXT) as sDomicilio") << QStringLiteral("CAST(C.sLocalidad AS TEXT) as sLocalidad");
  if (Lista)
    columnas << (ClientesConProvincia ? QStringLiteral("IFNULL(CAST(C.sProvincia AS TEXT),'.') as sProvincia")
                                      : QStringLiteral("'' as sProvincia"));
  // sCondicionIVA1, and iAplicStock1 further down, repeat columns already selected; the suffix
  // keeps the result's names distinct.
  columnas << QStringLiteral("CAST(V.bAnulado AS TEXT) as bAnulado") << QStringLiteral("CAST(C.sCondicionIVA AS TEXT) as sCondicionIVA1")
           << QStringLiteral("CAST(V.sCondVenta AS TEXT) as sCondVenta") << Firmado(QStringLiteral("rTotNeto"))
           << Firmado(QStringLiteral("rTotDescuento"));
  if (Lista) columnas << Firmado(QStringLiteral("rTotPromociones"));
  // A null in a SQL sum makes the whole sum null, hence the IFNULLs: a sale with discount 10 and
  // null promotions gives (10 + 0) * 1 = 10. The single amounts from Firmado have no such default
  // and stay null.
  columnas << QStringLiteral("(IFNULL(V.rTotDescuento,0)+IFNULL(V.rTotPromociones,0))*(V.iAplicStock*-1) as rTotPromDesc")
           << QStringLiteral("V.idNCTipoDoc") << QStringLiteral("V.idNCPV") << QStringLiteral("V.idNCNumDoc")
           << QStringLiteral("V.iAplicStock as iAplicStock1") << Firmado(QStringLiteral("rTotImpuestos"))
           << Firmado(QStringLiteral("rTotBruto")) << QStringLiteral("V.rTotSaldo") << QStringLiteral("V.idCliente")
           << QStringLiteral("V.sConcepto") << QStringLiteral("V.sCUFE");
  return QStringLiteral("select V.id, ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" from Ventas V, Clientes C ");
}

QString WhereVentaPorId(const QString& IdVenta) {
  // The first condition is the join: without it the sale would come back once per customer. A sale
  // whose customer is not in Clientes gives no row.
  return QStringLiteral("WHERE C.id=V.idCliente AND V.id = ") + QuotedStr(IdVenta);
}

// The left join keeps lines that have no matching product: they get two blanks for each code, type
// 'S' and the line's own concept as name. sProducto prefers the line's concept and sNombre the
// product's name, so the two can differ.
QString SentenciaItemsVenta(const QString& IdVenta) {
  return QStringLiteral(
             "SELECT IFNULL(P.sCodProducto,'  ') as sCodProducto, IFNULL(P.sEAN,'  ') as sEAN, "
             "IFNULL(VI.sConcepto,P.sNombre) as sProducto, IFNULL(P.sTipoProducto,'S') as sTipoProducto, "
             "IFNULL(P.sNombre,VI.sConcepto) as sNombre, VI.* from VentasItems VI left join Productos P on "
             "(VI.idProducto = P.id ) where VI.idVenta = ") +
         QuotedStr(IdVenta) + QStringLiteral(" ORDER BY idNumLinea");
}

// The displayed date starts with the day and would not sort by time as text, so the order goes
// through datetime(), newest first.
QString SentenciaPagosVenta(const QString& IdVenta) {
  return QStringLiteral(
             "SELECT strftime('%d/%m/%Y %H:%M:%S', fMovimiento, 'localtime') as fMovimiento, sCondPago, "
             "CAST(sRefPago AS TEXT) as sRefPago, rImporte, CAST(sOperadorCreacion AS TEXT) as sOperadorCreacion "
             "FROM MovCaja WHERE idVenta = ") +
         QuotedStr(IdVenta) + QStringLiteral(" ORDER BY datetime(fMovimiento) DESC");
}

// True means that no query failed, not that a sale was found. For an unknown id Ventas1 comes back
// empty and VentasItems1 is left as the caller passed it, so check Ventas1 before using the items.
bool CargarVentaParaImprimir(const QString& IdVenta, TMemTable& Ventas1, TMemTable& VentasItems1) {
  QString error;
  if (!CargarQueryDesdeFS(SelectVentas(false, false) + QStringLiteral("\n") + WhereVentaPorId(IdVenta), Ventas1, &error))
    return false;
  if (!Ventas1.Active() || Ventas1.IsEmpty()) return true;
  Ventas1.First();
  return CargarQueryDesdeFS(SentenciaItemsVenta(Ventas1.FieldByName(QStringLiteral("id")).AsString()), VentasItems1, &error);
}
