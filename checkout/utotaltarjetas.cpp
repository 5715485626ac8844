// The payment-medium totals list: titles and statement by kind.
#include "checkout/utotaltarjetas.h"

#include "data/globales.h"  // QuotedStr lives only here
#include "data/globales_sql.h"

#include <QStringList>

namespace {

// The condition of each kind on the movement (MC) and its payment condition (TCP); kind 2 joins
// neither and has its own filter.
QString CondicionDelTipo(int Tipo) {
  switch (Tipo) {
    case 0: return QStringLiteral("TCP.iTipo IN (1,2)");
    case 1: return QStringLiteral("TCP.iTipo=3");
    case 3: return QStringLiteral("MC.sCondPago LIKE 'GIFTCARD%'");
    case 4: return QStringLiteral("TCP.iTipo=4 AND TCP.sCondPago='CHQ'");
    case 5: return QStringLiteral("TCP.iTipo=5 AND TCP.sCondPago='TRA'");
    case 6: return QStringLiteral("TCP.iTipo IN (6,7,8)");
    case 7: return QStringLiteral("TCP.iTipo=9");
    case 8: return QStringLiteral("TCP.iTipo=11");
    case 9: return QStringLiteral("TCP.iTipo=12");
    case 10: return QStringLiteral("MC.sCondPago LIKE 'MERCADO PAGO CASH OUT'");
    case 11: return QStringLiteral("TCP.iTipo=13 AND TCP.sCondPago='UNC'");
    case 12: return QStringLiteral("TCP.iTipo=14 AND TCP.sCondPago='PWY'");
    // Kinds 13 to 17 take consecutive iTipo values: 13 gives 20 and 17 gives 24. Kind 2 would also
    // land here and come out as 9, which is kind 7's value, so SentenciaTotalTarjetas must branch
    // it off before calling.
    default: return QStringLiteral("TCP.iTipo=") + QString::number(20 + Tipo - 13);
  }
}

bool JuntaMovimientos(int Tipo) { return Tipo != 2; }
// Kinds 3 and 10 are recognised by the movement's own text, so they need no TCP.
// SentenciaTotalTarjetas uses this test both to add the table and to link it; if the two
// disagreed, each movement would pair with every payment condition.
bool JuntaCondiciones(int Tipo) { return Tipo != 2 && Tipo != 3 && Tipo != 10; }

QString FechaLocal(const QString& Campo) {
  // The 'localtime' modifier takes the stored value as UTC. The result is day-first text, fit for
  // showing and searching but not for sorting.
  return QStringLiteral("strftime('%d/%m/%Y %H:%M:%S', ") + Campo + QStringLiteral(", 'localtime')");
}

// With iAplicStock at -1 the amount keeps its sign, and with 1 it is turned. The product binds
// tighter than a sum, so a compound expression must arrive in parentheses, as the one for
// rTotPromDesc does.
QString Signo(const QString& Expresion) { return Expresion + QStringLiteral("*V.iAplicStock*-1"); }

QString CondPago(int Tipo) { return Tipo == 2 ? QStringLiteral("'A CREDITO'") : QStringLiteral("MC.sCondPago"); }
// A movement's amount already carries the document's sign (a credit note stores it negative), so
// it is shown as stored: turning it by the sale's sign as well would show a return as positive.
QString TotalPago(int Tipo) { return Tipo == 2 ? QStringLiteral("0") : QStringLiteral("MC.rImporte"); }

QString CodigoAutoridad() {
  // The ELSE matters because NULL would blank the whole ImpresionCAE concatenation; an unlisted
  // document type shows the word ERROR in front instead.
  return QStringLiteral(
      "CASE V.idTipoDoc WHEN 'FCA' THEN '01' WHEN 'NDA' THEN '02' WHEN 'NCA' THEN '03' WHEN 'FCB' THEN '06' "
      "WHEN 'NDB' THEN '07' WHEN 'NCB' THEN '08' WHEN 'FCC' THEN '11' WHEN 'NDC' THEN '12' WHEN 'NCC' THEN '13' "
      "ELSE 'ERROR' END");
}

QString Rellenar(const QString& Campo, int Ancho) {
  // Zeros go in front and the last Ancho characters are kept: with 4, 12 becomes 0012 and NULL
  // becomes 0000, while 12345 loses its first digit and becomes 2345.
  return QStringLiteral("substr('%1'||IFNULL(%2,''),-%3)").arg(QString(Ancho, QLatin1Char('0')), Campo).arg(Ancho);
}

// The expression the grid shows under each field name a search may use.
QString ExpresionDeBusqueda(const QString& Campo, int Tipo) {
  // Lower case here matches the case-insensitive check in EsColumnaBusquedaTotalTarjetas.
  const QString c = Campo.toLower();
  if (c == QLatin1String("fcarga")) return FechaLocal(QStringLiteral("V.fCarga"));
  if (c == QLatin1String("idtipodoc")) return QStringLiteral("V.idTipoDoc");
  if (c == QLatin1String("idpv")) return QStringLiteral("V.idPV");
  if (c == QLatin1String("idnumdoc")) return QStringLiteral("V.idNumDoc");
  if (c == QLatin1String("rtotalpago")) return TotalPago(Tipo);
  if (c == QLatin1String("rtotbruto")) return Signo(QStringLiteral("V.rTotBruto"));
  if (c == QLatin1String("scondpago")) return CondPago(Tipo);
  // sRazonSocial has no test of its own: it arrives here together with unknown names.
  return QStringLiteral("C.sRazonSocial");
}

}  // namespace

QString TituloTotalTarjetas(int Tipo) {
  static const char* const kTitulos[] = {"Total Tarjetas", "Total Mercado Pago", "Total Crédito", "Total GiftCards",
                                         "Total Cheques", "Total Transferencias", "Total Posnet", "Total Clover",
                                         "Total QR Bind", "Total Super Pos", "Total Cash Out MP", "Total Unicobros",
                                         "Total Payway"};
  if (Tipo < 0 || Tipo >= kTiposTotalTarjetas) return {};
  // The table holds 13 titles, so kinds 13 to 17 must not index it; they share one title.
  return Tipo < 13 ? QString::fromUtf8(kTitulos[Tipo]) : QStringLiteral("Personalizado");
}

bool EsColumnaBusquedaTotalTarjetas(const QString& Campo) {
  static const QStringList kCampos = {QStringLiteral("fCarga"),     QStringLiteral("idTipoDoc"),
                                      QStringLiteral("idPV"),       QStringLiteral("idNumDoc"),
                                      QStringLiteral("rTotalPago"), QStringLiteral("rTotBruto"),
                                      QStringLiteral("sRazonSocial"), QStringLiteral("sCondPago")};
  // A column added here also needs its line in ExpresionDeBusqueda, or searching it would silently
  // look at the customer's name.
  return kCampos.contains(Campo, Qt::CaseInsensitive);
}

QString SentenciaTotalTarjetas(const TFiltroTotalTarjetas& F) {
  const int t = F.Tipo;
  const QString pv = QString::number(F.IdPV);
  QStringList campos = {
      QStringLiteral("V.id"),
      FechaLocal(QStringLiteral("V.fCarga")) + QStringLiteral(" AS fCarga"),
      FechaLocal(QStringLiteral("V.fDocumento")) + QStringLiteral(" AS fDocumento"),
      QStringLiteral("V.idTipoDoc"),
      QStringLiteral("V.idPV"),
      QStringLiteral("V.idNumDoc"),
      Rellenar(QStringLiteral("V.idPV"), 4) + QStringLiteral("||'-'||") + Rellenar(QStringLiteral("V.idNumDoc"), 8) +
          QStringLiteral(" AS Comprobante"),
      QStringLiteral("C.sRazonSocial"),
      QStringLiteral("C.sCuit"),
      QStringLiteral("C.sDomicilio"),
      QStringLiteral("C.sLocalidad"),
      QStringLiteral("C.sCondicionIVA"),
      CondPago(t) + QStringLiteral(" AS sCondPago"),
      CodigoAutoridad() + QStringLiteral("||") + Rellenar(QStringLiteral("V.idPV"), 4) +
          QStringLiteral("||IFNULL(V.CAE,'')||IFNULL(V.CAEFchVto,'') AS ImpresionCAE"),
      QStringLiteral("V.bAnulado"),
      QStringLiteral("V.sCondVenta"),
      Signo(QStringLiteral("V.rTotNeto")) + QStringLiteral(" AS rTotNeto"),
      Signo(QStringLiteral("V.rTotDescuento")) + QStringLiteral(" AS rTotDescuento"),
      Signo(QStringLiteral("(IFNULL(V.rTotDescuento,0)+IFNULL(V.rTotPromociones,0))")) + QStringLiteral(" AS rTotPromDesc"),
      Signo(QStringLiteral("V.rTotImpuestos")) + QStringLiteral(" AS rTotImpuestos"),
      Signo(QStringLiteral("V.rTotBruto")) + QStringLiteral(" AS rTotBruto"),
      TotalPago(t) + QStringLiteral(" AS rTotalPago"),
      QStringLiteral("V.rTotSaldo"),
      QStringLiteral("V.idCliente")};
  // The tables are joined by commas, so each one needs its linking condition among those gathered
  // in donde.
  QString tablas = QStringLiteral("Ventas V, Clientes C");
  if (JuntaMovimientos(t)) tablas += QStringLiteral(", MovCaja MC");
  if (JuntaCondiciones(t)) tablas += QStringLiteral(", TiposCondPago TCP");

  // These conditions hold for every kind. The lower date bound is the start of the open box with
  // the lowest rowid, whatever its point of sale; with no box open the subquery is NULL and no row
  // passes. IFNULL keeps sales whose bAnulado is NULL, which a bare <> would drop.
  QStringList donde = {QStringLiteral("V.idCliente=C.id"),
                       QStringLiteral("V.fDocumento>=(SELECT fInicio FROM Cajas WHERE fCierre IS NULL ORDER BY rowid LIMIT 1)"),
                       QStringLiteral("V.fDocumento<") + QuotedStr(F.Manana),
                       QStringLiteral("IFNULL(V.bAnulado,'')<>'T'"),
                       QStringLiteral("V.idPV=") + pv};
  // Tested first because the join helpers answer true for a kind out of range and CondicionDelTipo
  // would still compute an iTipo for it. The false condition empties the list while the statement
  // stays valid.
  if (t < 0 || t >= kTiposTotalTarjetas) {
    donde << QStringLiteral("0=1");
  } else if (t == 2) {
    // No movement ties a credit sale to a box here, so the sale's load time is compared with the
    // latest start among this point of sale's open boxes.
    donde << QStringLiteral("V.sCondVenta='CRE'")
          << QStringLiteral("V.fCarga>=(SELECT MAX(fInicio) FROM Cajas WHERE fCierre IS NULL AND idPV=") + pv +
                 QStringLiteral(")");
  } else {
    // One row comes out per movement: a sale paid with two cards appears twice under kind 0, each
    // row with its own rTotalPago.
    donde << QStringLiteral("MC.idVenta=V.id") << QStringLiteral("MC.idCaja=") + QuotedStr(F.IdCaja)
          << QStringLiteral("MC.DeletedOn IS NULL");
    // The movement stores the condition's description rather than an id, so the link is by text.
    if (JuntaCondiciones(t))
      donde << QStringLiteral("MC.sCondPago=TCP.sDescripcion") << QStringLiteral("TCP.DeletedOn IS NULL");
    donde << CondicionDelTipo(t);
  }
  // The expression is the one selected for the grid, so a date is searched as shown: 15/03 finds
  // that day and month.
  if (!F.TextoBusqueda.isEmpty())
    donde << ExpresionDeBusqueda(F.ColumnaBusqueda, t) + QStringLiteral(" LIKE ") + Parecido(F.TextoBusqueda);
  donde << QStringLiteral("C.DeletedOn IS NULL") << QStringLiteral("V.DeletedOn IS NULL");

  // V.fCarga is qualified so that the stored value sorts, not the alias of the same name, whose
  // text would put 31/12/2024 ahead of 02/01/2025 in descending order.
  QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tablas +
                QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY V.fCarga DESC");
  // Coming after the ORDER BY, the limit keeps the ten most recently loaded rows.
  if (!F.VerVentas && t != 2) sql += QStringLiteral(" LIMIT 10");
  return sql;
}
