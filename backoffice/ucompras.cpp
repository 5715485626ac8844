// The purchases list: its statement, those of the selected purchase's items and payments, the
// listed row the commands read, which commands that row allows, and the columns the exports write.
#include "backoffice/ucompras.h"

#include "backoffice/uanulacion_comun.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"

#include <QHash>

namespace {

// An amount as listed: purchases add stock (+1), their credit notes take it (-1) and list negative.
QString Firmado(const char* Columna) { return QStringLiteral("(C.%1*C.iAplicStock)").arg(QLatin1String(Columna)); }

// Pads by taking the last characters of zeros plus number: point of sale 3 and number 125 read
// 0003-00000125. The list and the search share this text, so a typed "0003-0000" matches what is
// shown.
const char kComprobante[] = "(substr('0000' || C.idPV, -4, 4) || '-' || substr('00000000' || C.idNumDoc, -8, 8))";

// The search compares what the grid shows, so a search column is the expression of the listed
// column; only the list's own columns are searchable (the name comes from the grid but lands in
// the statement), anything else, or none yet, searches the supplier's name.
QString ExpresionBusqueda(const QString& Campo) {
  // Keys are lower case to suit the folded lookup. Amounts go through Firmado as in the list, so a
  // credit note of 1500 is found as -1500; rTotSaldo is listed as stored and is searched as
  // stored.
  const QHash<QString, QString> columnas = {
      {QStringLiteral("fcarga"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', C.fCarga, 'localtime')")},
      {QStringLiteral("fdocumento"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', C.fDocumento, 'localtime')")},
      {QStringLiteral("idtipodoc"), QStringLiteral("C.idTipoDoc")},
      {QStringLiteral("idpv"), QStringLiteral("C.idPV")},
      {QStringLiteral("idnumdoc"), QStringLiteral("C.idNumDoc")},
      {QStringLiteral("comprobante"), QLatin1String(kComprobante)},
      {QStringLiteral("srazonsocial"), QStringLiteral("P.sRazonSocial")},
      {QStringLiteral("scuit"), QStringLiteral("P.sCuit")},
      {QStringLiteral("sdomicilio"), QStringLiteral("P.sDomicilio")},
      {QStringLiteral("slocalidad"), QStringLiteral("P.sLocalidad")},
      {QStringLiteral("banulado"), QStringLiteral("C.bAnulado")},
      {QStringLiteral("scondicioniva"), QStringLiteral("P.sCondicionIVA")},
      {QStringLiteral("scondventa"), QStringLiteral("C.sCondVenta")},
      {QStringLiteral("rtotneto"), Firmado("rTotNeto")},
      {QStringLiteral("rtotdescuento"), Firmado("rTotDescuento")},
      {QStringLiteral("rtotimpuestos"), Firmado("rTotImpuestos")},
      {QStringLiteral("rtotbruto"), Firmado("rTotBruto")},
      {QStringLiteral("rtotsaldo"), QStringLiteral("C.rTotSaldo")},
  };
  return columnas.value(Campo.trimmed().toLower(), QStringLiteral("P.sRazonSocial"));
}

}  // namespace

// Assembles the statement in pieces: columns, the join with the supplier, the period, then the
// optional filters. The aliases are read elsewhere by name, in FilaCompraActual and
// CamposExportarCompras. The join is an inner one, so a purchase whose idProveedor matches no
// supplier is not listed.
QString SentenciaListaCompras(const TFiltroCompras& Filtro) {
  QString s = QStringLiteral(
      "SELECT C.id, strftime('%d/%m/%Y %H:%M:%S', C.fCarga, 'localtime') as fCarga, "
      "strftime('%d/%m/%Y %H:%M:%S', C.fDocumento, 'localtime') as fDocumento, CAST(C.idTipoDoc AS TEXT) as idTipoDoc, "
      "C.idPV, C.idNumDoc, ");
  s += QLatin1String(kComprobante) + QStringLiteral(" as Comprobante, ");
  // ImpresionCAE strings together a two-digit code for the kind, the point of sale in four digits,
  // the CAE and its due date: an FCB of point of sale 3 starts with 060003. A kind outside the
  // CASE starts with ERROR, and a CAE of five characters or fewer gives NULL. The due date needs
  // its IFNULL because joining a NULL with || would make the whole text NULL.
  s += QStringLiteral(
      "CAST(P.sRazonSocial AS TEXT) as sRazonSocial, CAST(P.sCuit AS TEXT) as sCuit, "
      "(CASE WHEN LENGTH(C.CAE)>5 THEN (CASE C.idTipoDoc WHEN 'FCA' THEN '01' WHEN 'NDA' THEN '02' WHEN 'NCA' THEN '03' "
      "WHEN 'FCB' THEN '06' WHEN 'NDB' THEN '07' WHEN 'NCB' THEN '08' WHEN 'FCC' THEN '11' WHEN 'NDC' THEN '12' "
      "WHEN 'NCC' THEN '13' ELSE 'ERROR' END) || substr('0000' || C.idPV, -4, 4) || C.CAE || IFNULL(C.CAEFchVto,'') "
      "ELSE NULL END) as ImpresionCAE, "
      "CAST(P.sDomicilio AS TEXT) as sDomicilio, CAST(P.sLocalidad AS TEXT) as sLocalidad, "
      "CAST(C.bAnulado AS TEXT) as bAnulado, CAST(P.sCondicionIVA AS TEXT) as sCondicionIVA, "
      "CAST(C.sCondVenta AS TEXT) as sCondVenta, C.iAplicStock, ");
  s += Firmado("rTotNeto") + QStringLiteral(" as rTotNeto, ") + Firmado("rTotDescuento") +
       QStringLiteral(" as rTotDescuento, ") + Firmado("rTotImpuestos") + QStringLiteral(" as rTotImpuestos, ") +
       Firmado("rTotBruto") + QStringLiteral(" as rTotBruto, ");
  s += QStringLiteral("C.rTotSaldo, C.idProveedor from Compras C, Proveedores P ");

  const TFechaHora desde = TFechaHora::Desde(Filtro.Desde);
  // Stops just short of the next midnight, so a purchase dated at any hour of the Hasta day is
  // included.
  const TFechaHora hasta = TFechaHora::Desde(Filtro.Hasta).SumarDias(0.999999);
  s += QStringLiteral("WHERE P.id=C.idProveedor AND C.fDocumento>=") + FechaAISOUTCSQL(desde) +
       QStringLiteral(" AND C.fDocumento<=") + FechaAISOUTCSQL(hasta);
  // A purchase with no mark is not cancelled, and one with no condition is not a cash purchase, as
  // the row's commands read them.
  if (Filtro.Estado == 0) s += QStringLiteral(" AND C.bAnulado='T'");
  else if (Filtro.Estado == 1) s += QStringLiteral(" AND COALESCE(C.bAnulado,'F')<>'T'");
  // For both Estado and Condicion, 0 and 1 pick the two opposite groups and any other value adds
  // no condition, which lists both.
  if (Filtro.Condicion == 0) s += QStringLiteral(" AND C.sCondVenta='CDO'");
  else if (Filtro.Condicion == 1) s += QStringLiteral(" AND COALESCE(C.sCondVenta,'')<>'CDO'");
  if (!Filtro.TextoBuscar.isEmpty())
    s += QStringLiteral(" AND ") + ExpresionBusqueda(Filtro.CampoBuscar) + QStringLiteral(" LIKE ") +
         QuotedStr(QLatin1Char('%') + Filtro.TextoBuscar + QLatin1Char('%'));
  // The C. prefix matters: it sorts by the stored date, not by the dd/mm/yyyy text listed under
  // the same name, which would order by day of the month first. date() drops the time, so
  // purchases of one day have no fixed order among themselves.
  s += QStringLiteral(" AND C.DeletedOn IS NULL ORDER BY date(C.fDocumento) DESC ");
  return s;
}

// rImpuestos is the tax of the whole line, so it is divided by the quantity before being taken off
// the unit price: 121 with quantity 2 and tax 42 gives 121 - 42/2 = 100. A null or zero quantity
// takes nothing off, since dividing by zero gives NULL in SQLite and the price would show empty.
QString SentenciaItemsCompra(const QString& IdCompra, const QString& TipoDoc) {
  // A "CCA" stores its unit price with the tax; the grid shows it net, as the invoice reads.
  const QString precio = TipoDoc == QLatin1String("CCA")
                             ? QStringLiteral(
                                   "(CI.rPrecioU - (CASE WHEN IFNULL(CI.rCantidad,0)=0 THEN 0 ELSE "
                                   "IFNULL(CI.rImpuestos,0)/CI.rCantidad END))")
                             : QStringLiteral("CI.rPrecioU");
  // The LEFT JOIN keeps lines with no product behind them; they show their sConcepto and a blank
  // code. When a line has both, its own sConcepto wins over the product's current name.
  return QStringLiteral(
             "SELECT IFNULL(P.sCodProducto,'  ') as sCodProducto, CI.rCantidad, "
             "IFNULL(CI.sConcepto,P.sNombre) as sProducto, CI.idProducto, ") +
         precio +
         QStringLiteral(
             " as rPrecioU, CI.rDescuentos, CI.rImpuestos, CI.rTotal FROM ComprasItems CI LEFT JOIN "
             "Productos P ON (CI.idProducto = P.id) WHERE CI.idCompra = ") +
         QuotedStr(IdCompra) + QStringLiteral(" ORDER BY CI.idNumLinea");
}

// Payments are the cash movements that carry this purchase's id. That same idCompra is what makes
// ComandosMovCaja refuse to cancel them from the cash tab.
QString SentenciaPagosCompra(const QString& IdCompra) {
  return QStringLiteral(
             "SELECT strftime('%d/%m/%Y %H:%M:%S', fMovimiento, 'localtime') as fMovimiento, sCondPago, rImporte, "
             "CAST(sOperadorCreacion AS TEXT) as sOperadorCreacion FROM MovCaja WHERE idCompra = ") +
         QuotedStr(IdCompra) + QStringLiteral(" ORDER BY datetime(fMovimiento) DESC");
}

// With no current row the struct comes back with an empty Id, which ComandosFilaCompra takes as no
// purchase and answers with no commands.
TFilaCompra FilaCompraActual(const TMemTable& Compras) {
  TFilaCompra f;
  if (!Compras.Active() || Compras.IsEmpty() || Compras.RecNo() < 0) return f;
  f.Id = TextoCampo(Compras, "id");
  f.idTipoDoc = TextoCampo(Compras, "idTipoDoc");
  f.bAnulado = TextoCampo(Compras, "bAnulado");
  return f;
}

TComandosFilaCompra ComandosFilaCompra(const TFilaCompra& Fila) {
  TComandosFilaCompra c;
  if (Fila.Id.isEmpty()) return c;
  static const QStringList notasCredito = {QStringLiteral("CNA"), QStringLiteral("CNB"), QStringLiteral("CNC"),
                                           QStringLiteral("CND"), QStringLiteral("PSC")};
  // An empty mark counts as not cancelled, in line with the COALESCE of the list's Estado filter.
  c.Anular = Fila.bAnulado.toUpper() != QLatin1String("T");
  c.Exportar = true;
  // The kind is compared exactly, case included. An "FCA" may have a credit note generated from
  // it; a "PSC", being in the list above, may not.
  c.GenerarNC = !notasCredito.contains(Fila.idTipoDoc);
  return c;
}

// The names are aliases of SentenciaListaCompras and must follow any rename there. Apart from
// rTotSaldo, the amounts are the signed ones, so credit notes export as negative.
const QStringList& CamposExportarCompras() {
  static const QStringList c = {QStringLiteral("fCarga"),        QStringLiteral("idTipoDoc"),
                                QStringLiteral("idPV"),          QStringLiteral("idNumDoc"),
                                QStringLiteral("rTotBruto"),     QStringLiteral("rTotSaldo"),
                                QStringLiteral("rTotNeto"),      QStringLiteral("rTotDescuento"),
                                QStringLiteral("rTotImpuestos"), QStringLiteral("sRazonSocial")};
  return c;
}

// These match the aliases of SentenciaItemsCompra, so for a "CCA" the exported rPrecioU is the net
// price.
const QStringList& CamposExportarComprasItems() {
  static const QStringList c = {QStringLiteral("sCodProducto"), QStringLiteral("sProducto"),
                                QStringLiteral("rCantidad"), QStringLiteral("rPrecioU"), QStringLiteral("rTotal")};
  return c;
}
