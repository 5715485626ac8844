// The sales list: its statement, the listed row the commands read, which commands that row allows,
// and the columns the two exports write.
#include "backoffice/uventas.h"

#include "backoffice/uanulacion_comun.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_estructuras.h"
#include "data/globales_textos.h"
#include "data/utabla.h"
#include "platform/memtable.h"
#include "printing/uventasimprimir.h"

#include <QHash>
#include <algorithm>

namespace {

// The search compares what the grid shows, so a search column is the expression of the listed
// column, not the stored one (a credit note's total is listed negative, the date as local text, the
// point of sale as the CAEA one). Only the list's own columns are searchable: the name comes from
// the grid, but it lands in the statement, so anything else falls back to the customer's name.
QString ExpresionBusqueda(const QString& Campo) {
  const QString pv = TablaTieneColumna(QStringLiteral("Ventas"), QStringLiteral("idpvcaea"))
                         ? QStringLiteral("(CASE WHEN V.idPVCAEA > 0 THEN V.idPVCAEA ELSE V.idPV END)")
                         : QStringLiteral("V.idPV");
  auto firmado = [](const char* c) { return QStringLiteral("(V.%1*(V.iAplicStock*-1))").arg(QLatin1String(c)); };
  const QHash<QString, QString> columnas = {
      {QStringLiteral("fcarga"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', V.fCarga, 'localtime')")},
      {QStringLiteral("fdocumento"), QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', V.fDocumento, 'localtime')")},
      {QStringLiteral("idtipodoc"), QStringLiteral("V.idTipoDoc")},
      {QStringLiteral("idpv"), pv},
      {QStringLiteral("idnumdoc"), QStringLiteral("V.idNumDoc")},
      {QStringLiteral("comprobante"),
       QStringLiteral("(substr('0000' || %1, -4, 4) || '-' || substr('00000000' || V.idNumDoc, -8, 8))").arg(pv)},
      {QStringLiteral("cae"), QStringLiteral("V.CAE")},
      {QStringLiteral("scodvendedor"), QStringLiteral("V.sCodVendedor")},
      {QStringLiteral("rtotbruto"), firmado("rTotBruto")},
      {QStringLiteral("rtotneto"), firmado("rTotNeto")},
      {QStringLiteral("rtotimpuestos"), firmado("rTotImpuestos")},
      {QStringLiteral("rtotdescuento"), firmado("rTotDescuento")},
      {QStringLiteral("rtotpromdesc"),
       QStringLiteral("((IFNULL(V.rTotDescuento,0)+IFNULL(V.rTotPromociones,0))*(V.iAplicStock*-1))")},
      {QStringLiteral("rtotsaldo"), QStringLiteral("V.rTotSaldo")},
      {QStringLiteral("srazonsocial"), QStringLiteral("C.sRazonSocial")},
      {QStringLiteral("scodcliente"), QStringLiteral("C.sCodCliente")},
      {QStringLiteral("scuit"), QStringLiteral("C.sCuit")},
      {QStringLiteral("sdni"), QStringLiteral("C.sDocumento")},
      {QStringLiteral("semail"), QStringLiteral("C.sEmail")},
      {QStringLiteral("scondicioniva"), QStringLiteral("C.sCondicionIVA")},
      {QStringLiteral("sdomicilio"), QStringLiteral("C.sDomicilio")},
      {QStringLiteral("slocalidad"), QStringLiteral("C.sLocalidad")},
      {QStringLiteral("snotadecredito"),
       QStringLiteral("(CASE WHEN V.idNCPV IS NOT NULL AND V.idNCNumDoc IS NOT NULL THEN V.idNCTipoDoc || ' PV: ' || "
                      "V.idNCPV || ' Num: ' || V.idNCNumDoc ELSE 'Ninguna' END)")},
      {QStringLiteral("banulado"), QStringLiteral("V.bAnulado")},
      {QStringLiteral("scondventa"), QStringLiteral("V.sCondVenta")},
      {QStringLiteral("sconcepto"), QStringLiteral("V.sConcepto")},
  };
  return columnas.value(Campo.trimmed().toLower(), QStringLiteral("C.sRazonSocial"));
}

bool EsTipoFiscal(const QString& Tipo) {
  static const QStringList tipos = {QStringLiteral("FCA"), QStringLiteral("FCB"), QStringLiteral("FCC"),
                                    QStringLiteral("FCM"), QStringLiteral("NCA"), QStringLiteral("NCB"),
                                    QStringLiteral("NCC"), QStringLiteral("NCM")};
  return tipos.contains(Tipo);
}

}  // namespace

QString SentenciaListaVentas(const TFiltroVentas& Filtro) {
  const QString select = SelectVentas(true, Filtro.ClientesConProvincia);
  QString where = QStringLiteral("WHERE C.id=V.idCliente");
  const QString estePV = QStringLiteral(" AND V.idPV=") + QString::number(Filtro.PuntoVenta);
  // Without the right to see sales the operator gets the latest few whatever the filters; deleted
  // sales stay out in every case, and one asked by id is that sale, or the exchange ticket and the
  // charge would work on the wrong one.
  if (!Filtro.VerVentas && Filtro.IdVenta.isEmpty()) {
    if (Filtro.SoloEstePV) where += estePV;
    where += QStringLiteral(" AND V.DeletedOn IS NULL");
    return select + QStringLiteral("\n") + where + QStringLiteral(" ORDER BY datetime(V.fCarga) DESC LIMIT ") +
           QString::number(std::clamp(Filtro.LimiteSinPermiso, 1, 10));
  }
  if (!Filtro.IdVenta.isEmpty()) {
    where += QStringLiteral(" AND V.id = ") + QuotedStr(Filtro.IdVenta);
  } else {
    const TFechaHora desde = TFechaHora::Desde(Filtro.Desde);
    const TFechaHora hasta = TFechaHora::Desde(Filtro.Hasta).SumarDias(0.999999);
    where += QStringLiteral(" AND V.fDocumento>=") + FechaAISOUTCSQL(desde) + QStringLiteral(" AND V.fDocumento<=") +
             FechaAISOUTCSQL(hasta);
    // A sale with no mark is not cancelled, and one with no condition is not a cash sale, as the
    // row's commands and colours read them.
    if (Filtro.Estado == 0) where += QStringLiteral(" AND V.bAnulado='T'");
    else if (Filtro.Estado == 1) where += QStringLiteral(" AND COALESCE(V.bAnulado,'F')<>'T'");
    if (Filtro.Condicion == 0) where += QStringLiteral(" AND V.sCondVenta='CDO'");
    else if (Filtro.Condicion == 1) where += QStringLiteral(" AND COALESCE(V.sCondVenta,'')<>'CDO'");
    if (Filtro.SoloEstePV) where += estePV;
    if (!Filtro.TextoBuscar.isEmpty())
      where += QStringLiteral(" AND ") + ExpresionBusqueda(Filtro.CampoBuscar) + QStringLiteral(" LIKE ") +
               QuotedStr(QLatin1Char('%') + Filtro.TextoBuscar + QLatin1Char('%'));
  }
  where += QStringLiteral(" AND V.DeletedOn IS NULL");
  return select + QStringLiteral("\n") + where + QStringLiteral(" ORDER BY datetime(V.fCarga) DESC ");
}

TFilaVenta FilaVentaActual(const TMemTable& Ventas) {
  TFilaVenta f;
  if (!Ventas.Active() || Ventas.IsEmpty() || Ventas.RecNo() < 0) return f;
  f.Id = TextoCampo(Ventas, "id");
  f.idTipoDoc = TextoCampo(Ventas, "idTipoDoc");
  f.bAnulado = TextoCampo(Ventas, "bAnulado");
  f.sCondVenta = TextoCampo(Ventas, "sCondVenta");
  f.CAE = TextoCampo(Ventas, "CAE");
  f.sRazonSocial = TextoCampo(Ventas, "sRazonSocial");
  f.sEmail = TextoCampo(Ventas, "sEmail");
  f.idCliente = TextoCampo(Ventas, "idCliente");
  f.idPV = TextoCampo(Ventas, "idPV").toInt();
  f.idNumDoc = TextoCampo(Ventas, "idNumDoc").toLongLong();
  const int aplic = Ventas.IndiceCampo(QStringLiteral("iAplicStock"));
  if (aplic >= 0 && !Ventas.Valor(aplic).isNull()) f.iAplicStock = Ventas.Valor(aplic).toInt();
  auto importe = [&Ventas](const char* Campo) -> std::optional<Currency> {
    const int i = Ventas.IndiceCampo(QLatin1String(Campo));
    if (i < 0) return std::nullopt;
    const QVariant v = Ventas.Valor(i);
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Currency::DesdeDouble(d, TRedondeo::MitadLejosDeCero);
  };
  f.rTotBruto = importe("rTotBruto").value_or(Currency());
  f.rTotSaldo = importe("rTotSaldo");
  const int caea = Ventas.IndiceCampo(QStringLiteral("idPVCAEA"));
  const int informado = Ventas.IndiceCampo(QStringLiteral("fCAEAInformado"));
  f.ConCamposCAEA = caea >= 0 && informado >= 0;
  if (caea >= 0) f.idPVCAEA = Ventas.Valor(caea).toInt();
  if (informado >= 0) {
    const QVariant v = Ventas.Valor(informado);
    f.CAEAInformado = !v.isNull() && !v.toString().trimmed().isEmpty();
  }
  return f;
}

TComandosFilaVenta ComandosFilaVenta(const TFilaVenta& Fila, const QString& Login, int TipoPuntoVenta) {
  TComandosFilaVenta c;
  const QString& tipo = Fila.idTipoDoc;
  const bool pspONcp = tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
  c.Anular = Fila.bAnulado.toUpper() != QLatin1String("T");
  // Fiscal documents of a fiscal-printer or e-invoice point of sale are not cancelled here, but an
  // "admin@" login still sees the command (the cancellation itself refuses them).
  if (c.Anular && !Login.startsWith(QLatin1String("admin@")) && EsTipoFiscal(tipo) &&
      (TipoPuntoVenta == 2 || TipoPuntoVenta == 3))
    c.Anular = false;
  c.ConvertirPSP = pspONcp;
  c.Reimprimir = pspONcp || !Fila.CAE.isEmpty();
  c.EnviarPorCorreo = c.Reimprimir && !Fila.CAE.isEmpty();
  if (Fila.ConCamposCAEA) {
    c.InformarCAEA = Fila.idPVCAEA != 0 && !Fila.CAEAInformado;
    c.Reimprimir = true;
  }
  c.Exportar = true;
  c.ReimprimirComandera = TipoPuntoVenta == 3;
  const Currency abierto = Fila.rTotSaldo ? *Fila.rTotSaldo : Fila.rTotBruto;
  c.PagarACredito = Fila.sCondVenta.toUpper() != QLatin1String("CDO") && !abierto.EsCero();
  c.GenerarNC = EsTipoFactura(tipo) && Fila.bAnulado == QLatin1String("F");
  c.GenerarNCVenta = c.GenerarNC;
  return c;
}

const QStringList& CamposExportarVentas() {
  static const QStringList c = {
      QStringLiteral("fCarga"),       QStringLiteral("idTipoDoc"),     QStringLiteral("idPV"),
      QStringLiteral("idNumDoc"),     QStringLiteral("rTotBruto"),     QStringLiteral("rTotSaldo"),
      QStringLiteral("rTotNeto"),     QStringLiteral("rTotPromDesc"),  QStringLiteral("rTotImpuestos"),
      QStringLiteral("sRazonSocial"), QStringLiteral("sCondicionIVA"), QStringLiteral("sNotaDeCredito")};
  return c;
}

const QStringList& CamposExportarVentasItems() {
  static const QStringList c = {QStringLiteral("sCodProducto"), QStringLiteral("sProducto"),
                                QStringLiteral("rCantidad"), QStringLiteral("rPrecioU"), QStringLiteral("rTotal")};
  return c;
}
