// Cash-box totals and customer balances.
#include "data/globales_caja.h"

#include "data/globales.h"

#include <QThread>
#include <QUrl>
#include <charconv>

// Adds up the payments and credit sales of a cash box, one query per total, and works out customer
// balances. The totals go through Sumar, and the small helpers before them hold the shared
// conditions, which differ in the deleted or annulled rows they leave out. The open box comes from
// ObtenerIdCajaAbierta, which opens one when there is none. A balance is computed locally first;
// unless this flag or the caller keeps it local, the cloud is then asked, and the local figure
// serves as the fallback.
bool ModoFueraDeLinea = false;

namespace {

constexpr int kIntentosSaldo = 3;
// The wait blocks the calling thread: with three failed tries it adds two pauses, one second, to
// the time of the requests.
constexpr int kPausaSaldoMs = 500;

// A lookup's not-found value counts as 0.
double SinNoEncontrado(double valor) { return valor == double(kNoEncontrado) ? 0 : valor; }

// A query that finds nothing adds 0, so callers can sum several results without testing each one.
double Sumar(const QString& expresion, const QString& tablas, const QString& condicion) {
  return SinNoEncontrado(ObtenerValorTablaRealDesdeFS(expresion, tablas, condicion));
}

QString Pv() { return QString::number(idPV); }

// The movements of the box without a payment-condition join.
double SumaMovimientos(const QString& condicion, const QString& idCaja, const QString& resto) {
  // The condition must end in "idPV=", because the number is appended straight after it, and resto
  // must be empty or begin with " AND". For point of sale 3 the text runs "... AND idPV=3 and
  // idCaja='...'".
  return Sumar(QStringLiteral("SUM(rImporte)"), QStringLiteral("MovCaja MC"),
               condicion + Pv() + QStringLiteral(" and idCaja=") + QuotedStr(idCaja) + resto);
}

// Payments of sales of the box whose medium is a payment condition of the given condition.
double SumaPorTipo(const QString& condicion, const QString& idCaja) {
  // The condition must carry the join between MC.sCondPago and TCP.sDescripcion; without it each
  // movement would be summed once per payment condition. For the same reason, two matching
  // conditions with one description would count a movement twice.
  return Sumar(QStringLiteral("SUM(rImporte)"), QStringLiteral("MovCaja MC, TiposCondPago TCP"),
               condicion + QStringLiteral(" AND idPV=") + Pv() + QStringLiteral(" AND idCaja=") + QuotedStr(idCaja) +
                   QStringLiteral(" AND MC.idVenta is NOT NULL "));
}

// The kinds whose deleted payment-condition rows are left out (deleted movements still count).
double SumaTiposSinCondicionBorrada(const QString& tipos, const QString& idCaja) {
  // The kinds arrive as a ready comma-separated list such as "1,2" and go into the IN clause
  // unquoted.
  return SumaPorTipo(QStringLiteral("MC.sCondPago=TCP.sDescripcion and TCP.iTipo IN (") + tipos +
                         QStringLiteral(") and TCP.DeletedOn is NULL "),
                     idCaja);
}

// The user-defined media: deleted movements are left out.
double SumaPagar(int tipo, const QString& idCaja) {
  // The deletion test is on the movement here, not on the payment condition, so payments made with
  // a condition deleted later still count.
  return SumaPorTipo(QStringLiteral("MC.sCondPago=TCP.sDescripcion and TCP.iTipo IN (") + QString::number(tipo) +
                         QStringLiteral(") and MC.DeletedOn is NULL  "),
                     idCaja);
}

// Open sales are signed by iAplicStock and payments still available are added. With a sale of 1000
// at iAplicStock -1, 200 available and a limit of 5000, the result is -1000 + 200 + 5000 = 4200,
// what the customer can still spend; without the limit it is -800, a debt.
double SaldoLocal(const QString& idCliente, bool incluirLimite) {
  const QString cliente = QuotedStr(idCliente);
  try {
    double saldo = Sumar(QStringLiteral("SUM(rTotSaldo*iAplicStock)"), QStringLiteral("Ventas V"),
                         QStringLiteral("fCancelacion IS NULL  AND V.idCliente=") + cliente +
                             QStringLiteral(" AND bAnulado<>") + QuotedStr(QStringLiteral("T")));
    saldo += Sumar(
        QStringLiteral("SUM(rSaldoDisponible)"), QStringLiteral("MovCaja M"),
        QStringLiteral(" M.idCliente=") + cliente + QStringLiteral(" AND bAnulado<>") + QuotedStr(QStringLiteral("T")));
    if (incluirLimite)
      saldo +=
          Sumar(QStringLiteral("rLimiteCredito"), QStringLiteral("Clientes C"), QStringLiteral(" C.id=") + cliente);
    return saldo;
  } catch (const std::exception&) {
    // A failure in one of the reads discards the partial sum and gives 0 instead of raising.
    return 0;
  }
}

// A member of the cloud's answer read as a number; a number written as text counts too.
double NumeroDeRespuesta(const TJsonValor& objeto, const char* clave) {
  // A missing member and a JSON null both count as 0, so an answer without one of the totals can
  // still be added up.
  const TJsonValor* v = JsonMiembro(objeto, clave);
  if (!v || v->IsNull()) return 0;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) {
    double r = 0;
    const char* p = v->GetString();
    // from_chars expects a decimal point whatever the system's locale and reads the longest number
    // at the start: "12.5" gives 12.5, while text with a leading blank fails and gives 0.
    const auto res = std::from_chars(p, p + v->GetStringLength(), r);
    return res.ec == std::errc() ? r : 0;
  }
  return 0;
}

}  // namespace

// --- The open box ---------------------------------------------------------------------------------

QString ObtenerIdCajaAbierta() {
  // If several boxes are open, the one started last is wanted; the ordering travels inside the
  // condition text.
  QString id;
  ObtenerValorTablaDesdeFS(
      QStringLiteral("id"), QStringLiteral("Cajas"),
      QStringLiteral("fCierre IS NULL  AND idPV=") + Pv() + QStringLiteral(" ORDER BY datetime(fInicio) DESC"), id);
  // Asking for the box can therefore create one, with an opening balance of zero.
  if (id.isEmpty()) id = AbrirCaja(Currency());
  return id;
}

double ObtenerSaldoInicialCaja(const QString& idCaja) {
  return Sumar(QStringLiteral("rSaldoInicial"), QStringLiteral("Cajas"),
               QStringLiteral("id=") + QuotedStr(idCaja) + QStringLiteral(" AND idPV=") + Pv());
}

// Returns, for alias MC, " AND IFNULL(MC.bAnulado,'F')<>'T'". A NULL mark counts as not annulled;
// compared directly it would drop the row. The leading AND means it must follow another condition.
QString CondicionMovCajaVigente(const QString& Alias) {
  const QString columna = Alias.isEmpty() ? QStringLiteral("bAnulado") : Alias + QStringLiteral(".bAnulado");
  return QStringLiteral(" AND IFNULL(") + columna + QStringLiteral(",'F')<>'T'");
}

// Takes cash movements with or without a sale or a customer, so it is broader than the cash totals
// below, which split them.
double ObtenerSaldoEfectivoCaja(const QString& idCaja) {
  return ObtenerSaldoInicialCaja(idCaja) +
         Sumar(QStringLiteral("SUM(rImporte)"), QStringLiteral("MovCaja MC"),
               QStringLiteral("idCaja=") + QuotedStr(idCaja) + QStringLiteral(" AND sCondPago=") +
                   QuotedStr(QStringLiteral("EFECTIVO")) + CondicionMovCajaVigente(QStringLiteral("MC")));
}

// --- Totals -----------------------------------------------------------------------------------------

double TotalEfectivoCaja(const QString& idCaja) {
  // Only movements without a customer. Those with one belong to TotalCobranzasEfectivoCaja, so no
  // movement is in both figures.
  return SumaMovimientos(QStringLiteral("idVenta is NOT NULL  AND sCondPago='EFECTIVO' AND idPV="), idCaja,
                         QStringLiteral(" AND idCliente is null"));
}

double TotalCashOutMPCaja(const QString& idCaja) {
  return SumaMovimientos(QStringLiteral("idVenta is NOT NULL  AND sCondPago='MERCADO PAGO CASH OUT' AND idPV="), idCaja,
                         QStringLiteral(" AND idCliente is null"));
}

// There is no test on idVenta: a customer's cash payment counts whether or not it is tied to a
// sale.
double TotalCobranzasEfectivoCaja(const QString& idCaja) {
  return SumaMovimientos(QStringLiteral("sCondPago='EFECTIVO' AND idPV="), idCaja,
                         QStringLiteral(" AND idCliente is not null") + CondicionMovCajaVigente(QStringLiteral("MC")));
}

// The complement of the cash collections among the customer's movements; one whose sCondPago is
// NULL falls in neither.
double TotalCobranzasOtrasCaja(const QString& idCaja) {
  return SumaMovimientos(QStringLiteral("sCondPago != 'EFECTIVO' AND idPV="), idCaja,
                         QStringLiteral(" AND idCliente is not null") + CondicionMovCajaVigente(QStringLiteral("MC")));
}

// This total and the seven after it differ only in their iTipo list. The lists do not overlap, so
// a movement with a single matching condition is counted in one of them at most.
double TotalTarjetasCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("1,2"), idCaja); }
double TotalPosnetCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("6,7"), idCaja); }
double TotalCloverCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("9"), idCaja); }
double TotalMercadoPagoCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("3"), idCaja); }
double TotalQRBindCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("11"), idCaja); }
double TotalSuperPosCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("12"), idCaja); }
double TotalUnicobrosCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("13"), idCaja); }
double TotalPaywayCaja(const QString& idCaja) { return SumaTiposSinCondicionBorrada(QStringLiteral("14"), idCaja); }

// Kind 5 alone is not enough: the condition's own code must be TRA as well. Deleted movements are
// left out, as in SumaPagar.
double TotalTransferenciasCaja(const QString& idCaja) {
  return SumaPorTipo(
      QStringLiteral("MC.sCondPago=TCP.sDescripcion and TCP.iTipo=5 and TCP.sCondPago='TRA' and MC.DeletedOn is NULL "),
      idCaja);
}

double TotalChequesCaja(const QString& idCaja) {
  return SumaPorTipo(
      QStringLiteral(
          "MC.sCondPago=TCP.sDescripcion and TCP.iTipo IN (4) and TCP.sCondPago='CHQ' and MC.DeletedOn is NULL  "),
      idCaja);
}

double TotalPagar20Caja(const QString& idCaja) { return SumaPagar(20, idCaja); }
double TotalPagar21Caja(const QString& idCaja) { return SumaPagar(21, idCaja); }
double TotalPagar22Caja(const QString& idCaja) { return SumaPagar(22, idCaja); }
double TotalPagar23Caja(const QString& idCaja) { return SumaPagar(23, idCaja); }
double TotalPagar24Caja(const QString& idCaja) { return SumaPagar(24, idCaja); }

// No join here: the medium is recognised by the start of the movement's text, so whatever follows
// GIFTCARD is accepted.
double TotalGiftCardsCaja(const QString& idCaja) {
  return Sumar(QStringLiteral("SUM(rImporte)"), QStringLiteral("MovCaja MC"),
               QStringLiteral("MC.sCondPago LIKE ") + QuotedStr(QStringLiteral("GIFTCARD%")) +
                   QStringLiteral(" AND idPV=") + Pv() + QStringLiteral(" AND idCaja=") + QuotedStr(idCaja) +
                   QStringLiteral(" AND MC.idVenta is NOT NULL "));
}

// The factor -1 turns the stock sign into a sales sign: 1500 at iAplicStock -1 counts as 1500, and
// at 1 it subtracts 1500. Sales are tied to the box by time, from its fInicio onwards with no end,
// not by a box id.
double TotalACreditoCaja(const QString& idCaja) {
  return Sumar(QStringLiteral("SUM(rTotBruto*iAplicStock*-1)"), QStringLiteral("Ventas V"),
               QStringLiteral("sCondVenta<>'CDO' AND idPV=") + Pv() +
                   QStringLiteral(" and fCarga>=(SELECT fInicio FROM Cajas where id=") + QuotedStr(idCaja) +
                   QStringLiteral(")"));
}

// --- Counters and small checks --------------------------------------------------------------------

bool SumarVentasEliminadasCaja(double cantidad, double importe) {
  const QString idCaja = ObtenerIdCajaAbierta();
  // The sums are made inside the statement, so no earlier read of the counters is needed. IFNULL
  // matters on the first use: NULL plus 2 would stay NULL, whereas 0 plus 2 stores 2.
  const QString sql = QStringLiteral("UPDATE Cajas SET rCanVentasEliminadas = IFNULL(rCanVentasEliminadas,0) +") +
                      FormatearNumeroSQL(cantidad) + QStringLiteral(", ") +
                      QStringLiteral("rTotVentasEliminadas = IFNULL(rTotVentasEliminadas,0) + ") +
                      FormatearNumeroSQL(importe) + QStringLiteral(" WHERE Cajas.id = ") + QuotedStr(idCaja);
  QString error;
  return EjecutarQuery(QStringLiteral("Cajas"), sql, error);
}

bool ExisteClienteEventual() {
  return SinNoEncontrado(double(
             ObtenerValorTablaIntDesdeFS(QStringLiteral("Count(1)"), QStringLiteral("Clientes"),
                                         QStringLiteral(" bActivo='T' and UPPER(sCondicionIVA)='EVENTUAL'")))) > 0;
}

bool EsTipoFactura(const QString& tipo) {
  static const QStringList tipos = {QStringLiteral("FCA"), QStringLiteral("FCB"), QStringLiteral("FCC"),
                                    QStringLiteral("FCM"), QStringLiteral("PSP")};
  // The comparison is exact, so "fca" is not taken for an invoice.
  return tipos.contains(tipo, Qt::CaseSensitive);
}

QString DescripcionTipoCondPago(int tipo) {
  QString descripcion;
  // Several conditions can share a kind; LIMIT 1 takes one of them, with no order set. The text
  // stays empty when none exists.
  ObtenerValorTablaDesdeFS(QStringLiteral("sDescripcion"), QStringLiteral("TiposCondPago"),
                           QStringLiteral("iTipo = ") + QString::number(tipo) + QStringLiteral(" LIMIT 1"),
                           descripcion);
  return descripcion;
}

bool ExisteTipoCondPagoActivo(int tipo) {
  return SinNoEncontrado(
             double(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(*)"), QStringLiteral("TiposCondPago"),
                                                QStringLiteral("iTipo = ") + QString::number(tipo) +
                                                    QStringLiteral(" AND bActivo='T' AND DeletedON IS NULL")))) > 0;
}

// --- Customer balances ----------------------------------------------------------------------------

double ObtenerSaldoCliente(const QString& idCliente, bool& esLocal, bool incluirLimite, bool soloLocal) {
  // Computed even when the cloud will answer, so that the fallback and the log have a figure
  // ready.
  const double local = SaldoLocal(idCliente, incluirLimite);
  if (soloLocal || ModoFueraDeLinea || !LoginPorNube) {
    esLocal = true;
    EscribirLog(QStringLiteral("[Saldo] Modo offline - Cliente: ") + idCliente + QStringLiteral(" - Saldo local: ") +
                FormatearNumeroSQL(local));
    return local;
  }
  // The id travels in the address: percent-encoded, so it cannot add parameters of its own.
  const QString ruta = QStringLiteral("Clientes/obtenerSaldoCliente?idcliente=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(idCliente));
  for (int intento = 1; intento <= kIntentosSaldo; ++intento) {
    EscribirLog(QStringLiteral("[Saldo] Consultando API - Cliente: ") + idCliente + QStringLiteral(" - Intento: ") +
                QString::number(intento) + QStringLiteral("/") + QString::number(kIntentosSaldo));
    try {
      const QString respuesta = ObtenerDatosDesdeApi(ruta);
      TJsonDocumento doc;
      // Only an array with exactly one row is accepted. Text that does not parse, or an empty or
      // longer list, uses up a try without the pause.
      if (JsonParsear(respuesta.toUtf8(), doc) && doc.IsArray() && doc.Size() == 1) {
        const TJsonValor& fila = doc[0];
        // The cloud's figures lack what this machine has not sent yet, so those rows are added.
        // With -1000, 200 and 5000 from the cloud and -300 pending here, the balance is 3900.
        const double saldo = NumeroDeRespuesta(fila, "totventas") + NumeroDeRespuesta(fila, "totmovcaja") +
                             NumeroDeRespuesta(fila, "limitecredito") + ObtenerSaldoClienteNoSincronizado(idCliente);
        esLocal = false;
        EscribirLog(QStringLiteral("[Saldo] OK API - Cliente: ") + idCliente + QStringLiteral(" - Saldo: ") +
                    FormatearNumeroSQL(saldo));
        return saldo;
      }
      // Any other shape: the next try at once.
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("[Saldo] Error API (intento ") + QString::number(intento) +
                       QStringLiteral(") - Cliente: ") + idCliente + QStringLiteral(" - Error: ") + MensajeDe(e));
      // No pause after the last try, as nothing follows it but the fallback.
      if (intento < kIntentosSaldo) QThread::msleep(kPausaSaldoMs);
    }
  }
  EscribirLogError(QStringLiteral("[Saldo] API no disponible después de ") + QString::number(kIntentosSaldo) +
                   QStringLiteral(" intentos - Cliente: ") + idCliente + QStringLiteral(" - Usando saldo local: ") +
                   FormatearNumeroSQL(local));
  // Tells the caller that the figure comes from this machine's tables although the cloud was
  // asked.
  esLocal = true;
  return local;
}

// For callers that do not need to know where the balance came from.
double SaldoCliente(const QString& idCliente, bool incluirLimite, bool soloLocal) {
  bool esLocal = false;
  return ObtenerSaldoCliente(idCliente, esLocal, incluirLimite, soloLocal);
}

// Same sums as SaldoLocal without the limit, restricted to rows whose UpdatedOn is still NULL. It
// does not catch exceptions: one raised here during a cloud query counts as a failed try.
double ObtenerSaldoClienteNoSincronizado(const QString& idCliente) {
  const QString cliente = QuotedStr(idCliente);
  return Sumar(QStringLiteral("SUM(rTotSaldo*iAplicStock)"), QStringLiteral("Ventas V"),
               QStringLiteral("fCancelacion IS NULL  AND V.idCliente=") + cliente + QStringLiteral(" AND bAnulado<>") +
                   QuotedStr(QStringLiteral("T")) + QStringLiteral(" AND V.UpdatedOn IS NULL")) +
         Sumar(QStringLiteral("SUM(rSaldoDisponible)"), QStringLiteral("MovCaja M"),
               QStringLiteral(" M.idCliente=") + cliente + QStringLiteral(" AND bAnulado<>") +
                   QuotedStr(QStringLiteral("T")) + QStringLiteral(" AND M.UpdatedOn IS NULL"));
}
