/*
 * Builds the SQL text for the pending-document list, its counters and the marking of a sale as
 * informed, and turns the results into label texts, row styles and questions. One column table,
 * Columnas, feeds the SELECT, the list of names and the search, so the three cannot drift apart.
 * The filter's ConCAEA decides throughout whether the CAEA columns may be named, and the caller
 * has to set it from the real columns of Ventas first, which TieneColumnasCAEA can tell. Only the
 * counter reading and the marking touch the database; the rest is computed from the arguments, and
 * no state is kept between calls.
 */
#include "einvoice/upendientesfe.h"

#include "data/fechahora.h"
#include "data/globales.h"  // QuotedStr, CargarQueryDesdeFS and EjecutarQueriesEnTransaccion live only here
#include "data/globales_textos.h"
#include "einvoice/uconvertirpsp.h"
#include "printing/uventasimprimir.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// One column of the list: its name and the expression it shows.
using TColumna = std::pair<QString, QString>;

// The 'localtime' modifier makes SQLite take the stored value as UTC and shift it to the machine's
// zone, so a sale made late in the evening shows the operator's day and not the UTC one.
QString FechaLocal(const QString& Campo, const char* Patron = "%d/%m/%Y %H:%M:%S") {
  return QStringLiteral("strftime('%1', %2, 'localtime')").arg(QLatin1String(Patron), Campo);
}

// Every amount is signed by iAplicStock: a sale (-1) shows positive amounts, a credit note
// negative ones.
QString Firmado(const QString& Expresion) { return QStringLiteral("(%1)*V.iAplicStock*-1").arg(Expresion); }

// Zeros are put in front and the last Ancho characters kept: width 4 turns 7 into '00007' and then
// '0007'. A longer number loses its leading digits (12345 gives '2345'), and a NULL stays NULL,
// since || with a NULL gives NULL.
QString Rellenar(const QString& Expresion, int Ancho) {
  return QStringLiteral("substr('%1' || %2, -%3, %3)").arg(QString(Ancho, QLatin1Char('0')), Expresion).arg(Ancho);
}

// A sale with a CAEA point of sale shows that one instead of its own idPV. Without the CAEA
// columns the plain idPV has to be used, as naming V.idPVCAEA would make the whole statement fail.
QString PuntoDeVenta(bool ConCAEA) {
  return ConCAEA ? QStringLiteral("(CASE WHEN IFNULL(V.idPVCAEA,0)<>0 THEN V.idPVCAEA ELSE V.idPV END)")
                 : QStringLiteral("V.idPV");
}

// The two-digit code for a document type. A type outside the list, such as 'PSP', gives the
// visible text 'ERROR' rather than a NULL, which would blank the whole joined text it goes into.
QString CodigoAutoridad() {
  return QStringLiteral(
      "(CASE V.idTipoDoc WHEN 'FCA' THEN '01' WHEN 'NDA' THEN '02' WHEN 'NCA' THEN '03' WHEN 'FCB' THEN '06' "
      "WHEN 'NDB' THEN '07' WHEN 'NCB' THEN '08' WHEN 'FCC' THEN '11' WHEN 'NDC' THEN '12' WHEN 'NCC' THEN '13' "
      "ELSE 'ERROR' END)");
}

// The order here is the order of the list's columns, and each name serves both as the SELECT's
// alias and as a name the search accepts. The expressions rely on the aliases V (Ventas) and C
// (Clientes) of SentenciaPendientesFE.
std::vector<TColumna> Columnas(bool ConCAEA) {
  const QString pv = PuntoDeVenta(ConCAEA);
  std::vector<TColumna> c = {{QStringLiteral("id"), QStringLiteral("V.id")}};
  if (ConCAEA) {
    c.push_back({QStringLiteral("idPVCAEA"), QStringLiteral("V.idPVCAEA")});
    c.push_back({QStringLiteral("fCAEA"), FechaLocal(QStringLiteral("V.fDocumento"), "%Y%m%d%H%M%S")});
    c.push_back({QStringLiteral("fCAEAInformado"), QStringLiteral("V.fCAEAInformado")});
  }
  // The customer comes from a LEFT JOIN, so the C fields are NULL when the customer is gone.
  // ImpresionCAE for an 'FCB' of point of sale 3 is '06', '0003', the CAE and the due date run
  // together; the IFNULL keeps a missing due date from turning it all to NULL.
  const std::vector<TColumna> resto = {
      {QStringLiteral("fCarga"), FechaLocal(QStringLiteral("V.fCarga"))},
      {QStringLiteral("fDocumento"), FechaLocal(QStringLiteral("V.fDocumento"))},
      {QStringLiteral("idTipoDoc"), QStringLiteral("CAST(V.idTipoDoc AS TEXT)")},
      {QStringLiteral("idPV"), pv},
      {QStringLiteral("idNumDoc"), QStringLiteral("V.idNumDoc")},
      {QStringLiteral("CAE"), QStringLiteral("V.CAE")},
      {QStringLiteral("CAEFchVto"), QStringLiteral("V.CAEFchVto")},
      {QStringLiteral("sCodVendedor"), QStringLiteral("V.sCodVendedor")},
      {QStringLiteral("Comprobante"), Rellenar(pv, 4) + QStringLiteral(" || '-' || ") + Rellenar(QStringLiteral("V.idNumDoc"), 8)},
      {QStringLiteral("sRazonSocial"), QStringLiteral("CAST(IFNULL(C.sRazonSocial,'--CLIENTE ELIMINADO--') AS TEXT)")},
      {QStringLiteral("sCuit"), QStringLiteral("CAST(IFNULL(C.sCuit,V.DocNro) AS TEXT)")},
      {QStringLiteral("ImpresionCAE"), QStringLiteral("(CASE WHEN LENGTH(V.CAE)>2 THEN ") + CodigoAutoridad() +
                                           QStringLiteral(" || ") + Rellenar(pv, 4) +
                                           QStringLiteral(" || V.CAE || IFNULL(V.CAEFchVto,'') ELSE NULL END)")},
      {QStringLiteral("sDomicilio"), QStringLiteral("CAST(C.sDomicilio AS TEXT)")},
      {QStringLiteral("sLocalidad"), QStringLiteral("CAST(C.sLocalidad AS TEXT)")},
      {QStringLiteral("bAnulado"), QStringLiteral("CAST(V.bAnulado AS TEXT)")},
      {QStringLiteral("sCondicionIVA"), QStringLiteral("CAST(C.sCondicionIVA AS TEXT)")},
      {QStringLiteral("sCondVenta"), QStringLiteral("CAST(V.sCondVenta AS TEXT)")},
      {QStringLiteral("rTotNeto"), Firmado(QStringLiteral("V.rTotNeto"))},
      {QStringLiteral("rTotDescuento"), Firmado(QStringLiteral("V.rTotDescuento"))},
      {QStringLiteral("rTotPromDesc"), Firmado(QStringLiteral("IFNULL(V.rTotDescuento,0)+IFNULL(V.rTotPromociones,0)"))},
      {QStringLiteral("rTotImpuestos"), Firmado(QStringLiteral("V.rTotImpuestos"))},
      {QStringLiteral("rTotBruto"), Firmado(QStringLiteral("V.rTotBruto"))},
      {QStringLiteral("idNCTipoDoc"), QStringLiteral("V.idNCTipoDoc")},
      {QStringLiteral("idNCPV"), QStringLiteral("V.idNCPV")},
      {QStringLiteral("idNCNumDoc"), QStringLiteral("V.idNCNumDoc")},
      {QStringLiteral("iAplicStock"), QStringLiteral("V.iAplicStock")},
      {QStringLiteral("rTotSaldo"), QStringLiteral("V.rTotSaldo")},
      {QStringLiteral("idCliente"), QStringLiteral("V.idCliente")}};
  c.insert(c.end(), resto.begin(), resto.end());
  return c;
}

// The expression a list column shows; the customer's name for any other name.
QString ExpresionDeColumna(const QString& Campo, bool ConCAEA) {
  // The search compares the expression and not the raw column, so it matches what the operator
  // reads: a date is found by its local dd/mm/yyyy text, an amount by its signed value.
  for (const TColumna& c : Columnas(ConCAEA))
    if (c.first.compare(Campo, Qt::CaseInsensitive) == 0) return c.second;
  return QStringLiteral("CAST(IFNULL(C.sRazonSocial,'--CLIENTE ELIMINADO--') AS TEXT)");
}

// "LIKE '%<text>%' ESCAPE '\'", the text's own '%', '_' and '\' matching themselves.
QString ComoContiene(const QString& Texto) {
  QString t = Texto;
  // The backslash goes first: done later, it would double the ones just added before '%' and '_'.
  // For example, 50%_a becomes 50\%\_a.
  t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QStringLiteral("LIKE ") + QuotedStr(QLatin1Char('%') + t + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'");
}

bool AplicaFecha(const TFiltroPendientesFE& f) {
  // An invalid date on either side drops the whole range instead of building a condition from it.
  // The list and the counters both ask here, so they apply the range in the same cases.
  return f.Tipo == TPendientesFE::PSPPorFacturar && f.FiltroDeFecha && f.Desde.isValid() && f.Hasta.isValid();
}

// The document date from the start of the "from" day to the "to" day plus 0.999999 day.
QString CondicionFecha(const TFiltroPendientesFE& f) {
  const TFechaHora desde = TFechaHora::Desde(f.Desde);
  // 0.999999 of a day stops about 0.09 seconds short of the next midnight, so the "to" day counts
  // almost to its end and a sale stamped exactly at the following midnight stays out.
  const TFechaHora hasta = TFechaHora::Desde(f.Hasta).SumarDias(0.999999);
  return QStringLiteral("V.fDocumento>=") + FechaAISOUTCSQL(desde) + QStringLiteral(" AND V.fDocumento<=") +
         FechaAISOUTCSQL(hasta);
}

QString Cuenta(const QString& Condicion, const char* Nombre) {
  // A condition that comes out NULL falls to the ELSE and counts 0. The outer IFNULL is for a
  // table with no matching rows, where SUM gives NULL.
  return QStringLiteral("IFNULL(SUM(CASE WHEN %1 THEN 1 ELSE 0 END),0) AS %2").arg(Condicion, QLatin1String(Nombre));
}

int Entero(TQuerySQL& q, const char* Campo) {
  // A column absent from the answer reads as 0 instead of raising.
  const std::optional<TCampo> c = q.FindField(QLatin1String(Campo));
  return c ? int(c->AsInteger()) : 0;
}

}  // namespace

bool TieneColumnasCAEA(const QStringList& ColumnasVentas) {
  // Both are required because the statements built with ConCAEA name both; with just one of them
  // present they would fail.
  return ColumnasVentas.contains(QLatin1String(kColumnaPVCAEA), Qt::CaseInsensitive) &&
         ColumnasVentas.contains(QLatin1String(kColumnaCAEAInformado), Qt::CaseInsensitive);
}

QStringList ColumnasPendientesFE(bool ConCAEA) {
  QStringList nombres;
  for (const TColumna& c : Columnas(ConCAEA)) nombres << c.first;
  return nombres;
}

bool EsColumnaBusquedaPendientesFE(const QString& Campo, bool ConCAEA) {
  return ColumnasPendientesFE(ConCAEA).contains(Campo, Qt::CaseInsensitive);
}

QString SentenciaPendientesFE(const TFiltroPendientesFE& Filtro) {
  QStringList columnas;
  for (const TColumna& c : Columnas(Filtro.ConCAEA)) columnas << c.second + QStringLiteral(" AS ") + c.first;
  QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Ventas V LEFT JOIN Clientes C ON C.id=V.idCliente");
  // Returns before any condition is added, so the point of sale, the dates and the search have no
  // effect here; the ten are the oldest by document date.
  if (!Filtro.VerVentas) return sql + QStringLiteral(" ORDER BY V.fDocumento LIMIT 10");

  QStringList w;
  if (Filtro.SoloEstePV) w << QStringLiteral("V.idPV=") + QString::number(Filtro.IdPV);
  if (AplicaFecha(Filtro)) w << CondicionFecha(Filtro);
  if (Filtro.Tipo == TPendientesFE::CAEAPorInformar) {
    // Without the CAEA columns no sale can be of this kind; 1=0 keeps the statement valid and its
    // columns the same while giving no rows.
    w << (Filtro.ConCAEA ? QStringLiteral("IFNULL(V.idPVCAEA,0)<>0 AND IFNULL(V.fCAEAInformado,'')=''")
                         : QStringLiteral("1=0"));
  } else {
    w << QStringLiteral("V.idTipoDoc IN ('PSP','NCP')");
    if (!Filtro.Busqueda.isEmpty()) {
      // The caller's name is only compared with the known ones and never written into the SQL;
      // what goes in is the expression it selects.
      const QString columna = EsColumnaBusquedaPendientesFE(Filtro.ColumnaBusqueda, Filtro.ConCAEA)
                                  ? Filtro.ColumnaBusqueda
                                  : QStringLiteral("sRazonSocial");
      w << ExpresionDeColumna(columna, Filtro.ConCAEA) + QLatin1Char(' ') + ComoContiene(Filtro.Busqueda);
    }
  }
  // Voided sales are not excluded here, unlike in the counters: they stay listed and
  // EstiloPendienteFE strikes them out.
  w << QStringLiteral("V.rTotBruto>0.3") << QStringLiteral("V.DeletedOn IS NULL");
  w << (Filtro.ConCAEA ? QStringLiteral("(V.idTipoDoc='PSP' OR (IFNULL(V.idPVCAEA,0)<>0 AND V.fCAEAInformado IS NULL))")
                       : QStringLiteral("V.idTipoDoc IN ('PSP','NCP')"));
  // The conditions on amount and deletion are added in every case, so the WHERE never ends up
  // empty.
  return sql + QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY V.fDocumento");
}

QString SentenciaContadoresPendientesFE(const TFiltroPendientesFE& Filtro) {
  const QString conCAE = QStringLiteral("IFNULL(V.CAE,'')<>'' AND IFNULL(V.CAEFchVto,'')<>''");
  QStringList c;
  if (Filtro.ConCAEA) {
    // The idPVCAEA test keeps the counters apart: a sale with a CAE, a due date and idPVCAEA 5 but
    // no informing date counts only as CantidadCAEASinInformar. A sale that meets none of the
    // three, such as a pending one without a CAE, is left out of the total as well.
    c << Cuenta(conCAE + QStringLiteral(" AND IFNULL(V.idPVCAEA,0)=0"), "CantidadCAE")
      << Cuenta(QStringLiteral("IFNULL(V.idPVCAEA,0)<>0 AND IFNULL(V.CAE,'')<>'' AND IFNULL(V.fCAEAInformado,'')<>''"),
                "CantidadCAEAInformado")
      << Cuenta(QStringLiteral("IFNULL(V.idPVCAEA,0)<>0 AND IFNULL(V.fCAEAInformado,'')=''"), "CantidadCAEASinInformar");
  } else {
    // Constant zeros under the same names let the reader work alike with either set of columns.
    c << Cuenta(conCAE, "CantidadCAE") << QStringLiteral("0 AS CantidadCAEAInformado")
      << QStringLiteral("0 AS CantidadCAEASinInformar");
  }
  QString sql = QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Ventas V WHERE V.rTotBruto>0.3 AND V.DeletedOn IS NULL AND IFNULL(V.bAnulado,'F')<>'T'");
  if (AplicaFecha(Filtro)) sql += QStringLiteral(" AND ") + CondicionFecha(Filtro);
  return sql;
}

bool LeerContadoresPendientesFE(const TFiltroPendientesFE& Filtro, TContadoresPendientesFE& Contadores) {
  Contadores = {};
  try {
    TQuerySQL q;
    // An aggregate SELECT without GROUP BY gives one row even over an empty table, so no row at
    // all is treated as a failed read and not as zero sales.
    if (!CargarQueryDesdeFS(SentenciaContadoresPendientesFE(Filtro), q) || q.IsEmpty()) return false;
    q.First();
    Contadores.CantidadCAE = Entero(q, "CantidadCAE");
    Contadores.CantidadCAEAInformado = Entero(q, "CantidadCAEAInformado");
    Contadores.CantidadCAEASinInformar = Entero(q, "CantidadCAEASinInformar");
    // Added up here rather than counted in SQL, so the percentages are shares of the sales the
    // three counters cover.
    Contadores.CantidadTotal = Contadores.CantidadCAE + Contadores.CantidadCAEAInformado + Contadores.CantidadCAEASinInformar;
    return true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": LeerContadoresPendientesFE ERROR: ") + MensajeDe(e));
    // Cleared again because the exception may come after some of the counters were already filled.
    Contadores = {};
    return false;
  }
}

int PorcentajePendientesFE(int Cantidad, int Total) {
  if (Total == 0) return -1;
  // Multiplying as double avoids integer division and overflow. Halves round away from zero, so 1
  // of 8 (12.5) gives 13; as each share is rounded on its own, three equal ones show 33 each and
  // add up to 99.
  return int(std::lround(double(Cantidad) * 100.0 / double(Total)));
}

TEtiquetasPendientesFE EtiquetasPendientesFE(const TContadoresPendientesFE& c) {
  auto texto = [&c](const char* Titulo, int Cantidad) {
    return QString::fromUtf8(Titulo) + QString::number(PorcentajePendientesFE(Cantidad, c.CantidadTotal)) +
           QStringLiteral("% (") + QString::number(Cantidad) + QLatin1Char(')');
  };
  TEtiquetasPendientesFE e;
  e.PorcentajeCAE = texto("Porcentaje CAE: ", c.CantidadCAE);
  e.PorcentajeCAEA = texto("Porcentaje CAEA informado: ", c.CantidadCAEAInformado);
  e.PorcentajeCAEASinInformar = texto("Porcentaje CAEA sin informar: ", c.CantidadCAEASinInformar);
  e.TotalVentas = QStringLiteral("N° Ventas: ") + QString::number(c.CantidadTotal);
  return e;
}

QString SentenciaItemsPendienteFE(const QString& IdVenta) { return SentenciaItemsVentaPendiente(IdVenta, true); }
QString SentenciaPagosPendienteFE(const QString& IdVenta) { return SentenciaPagosVenta(IdVenta); }

// With a non-empty date the sale stops being pending for EsCAEAPendiente and moves out of
// CantidadCAEASinInformar; an empty one would leave it there.
QString SentenciaMarcarCAEAInformado(const QString& IdVenta, const QString& FechaISO) {
  return QStringLiteral("UPDATE Ventas SET UpdatedOn=null, fCAEAInformado=") + QuotedStr(FechaISO) +
         QStringLiteral(" where id=") + QuotedStr(IdVenta);
}

bool MarcarCAEAInformado(const QString& IdVenta, const QString& FechaISO, QString& Error) {
  // An UPDATE whose id matches no sale is no error to SQL; the expected count of one row is what
  // makes it a failure.
  const QList<qint64> filas = {1};
  return EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), {SentenciaMarcarCAEAInformado(IdVenta, FechaISO)}, Error,
                                      nullptr, &filas);
}

QString PreguntaMarcarInformado(const QString& MensajeError, const QString& TipoDoc, const QString& PV,
                                const QString& NumDoc, double TotBruto) {
  // The case is recognised by this exact fragment of the message, letter case included; any other
  // wording gets the general question with the message in front.
  if (!MensajeError.contains(QStringLiteral("La fecha del comprobante (CbteFch) debe ser mayor")))
    return MensajeError + QStringLiteral(" ¿Usted desea marcarlo como informado a la AFIP?");
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("El comprobante ") + TipoDoc + QStringLiteral(" - ") + PV + QStringLiteral(" - ") + NumDoc +
         QStringLiteral(" por un importe de $") + FormatearNumeroSQL2(TotBruto) +
         QStringLiteral(" NO SE PUEDE INFORMAR a la AFIP debido a que hay un documento más nuevo informado.") + crlf +
         QStringLiteral("Es necesario verificar previamente en la página de la AFIP en el sector “MIS COMPROBANTES”  y "
                        "luego seleccionar la opción “EMITIDOS”,  para este punto de venta, si ya se encuentra informado. "
                        "Si Usted lo encuentra se puede marcar como ya INFORMADO en el sistema MOSTROVA, caso contrario "
                        "comuníquese con nosotros.") +
         crlf + QStringLiteral("¿Usted desea marcarlo como informado a la AFIP?");
}

bool EsCAEAPendiente(const QVariant& IdPVCAEA, const QVariant& CAEAInformado) {
  // NULL, 0 and a value that does not convert to a number all mean no CAEA point of sale. This is
  // the row-side twin of the CantidadCAEASinInformar condition, except that a date of only blanks
  // also counts as missing here.
  return !IdPVCAEA.isNull() && IdPVCAEA.toLongLong() != 0 &&
         (CAEAInformado.isNull() || CAEAInformado.toString().trimmed().isEmpty());
}

TEstiloPendienteFE EstiloPendienteFE(const QString& TipoDoc, const QVariant& IdPVCAEA, const QVariant& CAEAInformado,
                                     const QString& Anulado) {
  TEstiloPendienteFE e;
  // Spaces and letter case are ignored, so ' psp ' is also red. Red and struck out are decided
  // separately: a voided PSP gets both.
  const QString tipo = TipoDoc.trimmed().toUpper();
  e.Rojo = EsCAEAPendiente(IdPVCAEA, CAEAInformado) || tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
  e.Tachado = Anulado.trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
  return e;
}

QString ArchivoRegistroInformes(const QDate& Dia) {
  // The name is joined straight onto the folder, so any path separator has to come from
  // CarpetaLog().
  return CarpetaLog() + QStringLiteral("informes-") + Dia.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}
