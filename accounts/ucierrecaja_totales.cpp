// The closing totals: every sum of the open box, the movements that are not sales, the cash
// expected in the drawer, the opening time and what the window shows for them.
#include "accounts/ucierrecaja.h"

#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

// Starts as denied and is set by EvaluarPuedeVerVentas, which ActualizarTotales calls on each
// refresh.
bool PuedeVerVentas = false;
// Null until ActualizarTotales has read an opening time; TextoFechaApertura turns the null into an
// empty text.
TFechaHora FechaAperturaCaja;

namespace {

// A setting made of blanks counts as not configured.
bool NoVacio(const QString& texto) { return !texto.trimmed().isEmpty(); }

QString Pv() { return QString::number(idPV); }

}  // namespace

// Takes a sum of doubles back to a money amount, so binary residue from the additions does not
// reach comparisons or the screen.
double ImporteCierre(double Valor) { return RedondearImporte(static_cast<long double>(Valor)).ADouble(); }

TCierreCaja::TCierreCaja() = default;
TCierreCaja::~TCierreCaja() = default;

void TCierreCaja::Paso(const char* Marca) {
  EscribirLogTiempo(QStringLiteral("Cerrar Caja - Actualizar Totales ") + QLatin1String(Marca));
}

// Permission needs both a positive answer and an empty error text, so a check that reports a
// problem counts as denied.
void TCierreCaja::EvaluarPuedeVerVentas() {
  QString error;
  PuedeVerVentas = VerificarPermiso(QString(), QString(), QStringLiteral("actVerVentas"), error) && error.isEmpty();
}

// Works on the members as they stand, so ActualizarTotales has to run first. Collections, drawer
// movements, cash-out and the opening balance are not sales and stay out of the sum.
double TCierreCaja::SumaVentas() const {
  return ImporteCierre(TotalTarjetas + TotalEfectivo + TotalPosnet + TotalClover + TotalMercadoPago + TotalQRBind +
                       TotalACredito + TotalGiftCards + TotalCheques + TotalTransferencias + TotalSuperPos +
                       TotalUnicobros + TotalPayway);
}

QString TCierreCaja::TextoFechaApertura() const {
  if (FechaAperturaCaja.EsNula()) return {};
  return FechaAperturaCaja.AQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Reloads the whole closing in a fixed order: the box id, which the sums take as argument, then
// the sums, the movements, the rounding and the balance built from them. A failed load of
// movements, families or fingerprint throws, and TotalesCargados is then not set by this call.
void TCierreCaja::ActualizarTotales() {
  // The callback is optional and runs between queries. Whatever it executes can see some totals
  // already refreshed and others still holding their earlier values.
  auto eventos = [this] {
    if (ProcesarEventos) ProcesarEventos();
  };
  Paso("1");
  idCaja = ObtenerIdCajaAbierta();
  Paso("2");
  FilasMovCaja.clear();
  InsertarBilletesXMovCaja();
  Paso("3");
  eventos();
  SaldoInicial = ObtenerSaldoInicialCaja(idCaja);
  Paso("4");
  eventos();
  TotalEfectivo = TotalEfectivoCaja(idCaja);
  Paso("5");
  eventos();
  TotalCobranzasEfectivo = TotalCobranzasEfectivoCaja(idCaja);
  Paso("6");
  eventos();
  TotalCobranzasOtras = TotalCobranzasOtrasCaja(idCaja);
  Paso("7");
  eventos();
  TotalTarjetas = TotalTarjetasCaja(idCaja);
  // The functions and destinations are paired by position, and position i stands for payment type
  // 20 + i. Reordering one array without the other would store a sum in the wrong member.
  double (*const pagar[5])(const QString&) = {TotalPagar20Caja, TotalPagar21Caja, TotalPagar22Caja, TotalPagar23Caja,
                                              TotalPagar24Caja};
  double* const destinos[5] = {&TotalPagar20, &TotalPagar21, &TotalPagar22, &TotalPagar23, &TotalPagar24};
  for (int i = 0; i < 5; ++i) {
    EscribirLogTiempo(QStringLiteral("Cerrar Caja - Actualizar Totales 7-pagar") + QString::number(20 + i));
    eventos();
    *destinos[i] = pagar[i](idCaja);
  }
  Paso("8");
  for (int i = 0; i < 5; ++i) {
    // Inactive types are passed over, leaving their caption and panel flag untouched; this loop
    // turns panels on but does not turn them off.
    if (!ExisteTipoCondPagoActivo(20 + i)) continue;
    CaptionPagar[size_t(i)] = DescripcionTipoCondPago(20 + i);
    PanelPagarVisible[size_t(i)] = true;
  }
  // From here to the cash-out, a sum is queried if its service is configured; otherwise the member
  // keeps the value it had.
  if (UsarCliSiTef) {
    eventos();
    TotalPosnet = TotalPosnetCaja(idCaja);
  }
  if (UsarClover) {
    eventos();
    TotalClover = TotalCloverCaja(idCaja);
  }
  if (NoVacio(mpClient_id) || NoVacio(mpAccess_token)) {
    eventos();
    TotalMercadoPago = TotalMercadoPagoCaja(idCaja);
    Paso("9");
  }
  if (NoVacio(sQRBindCodigoCaja)) {
    eventos();
    TotalQRBind = TotalQRBindCaja(idCaja);
  }
  if (NoVacio(SuperPosAccessToken)) {
    eventos();
    TotalSuperPos = TotalSuperPosCaja(idCaja);
  }
  if (UsarCashOutMP) {
    eventos();
    TotalCashOutMP = TotalCashOutMPCaja(idCaja);
  }
  eventos();
  TotalACredito = TotalACreditoCaja(idCaja);
  Paso("10");
  eventos();
  TotalGiftCards = TotalGiftCardsCaja(idCaja);
  Paso("11");
  eventos();
  TotalCheques = TotalChequesCaja(idCaja);
  Paso("12");
  eventos();
  TotalTransferencias = TotalTransferenciasCaja(idCaja);
  Paso("13");
  eventos();
  TotalUnicobros = TotalUnicobrosCaja(idCaja);
  Paso("14");
  eventos();
  TotalPayway = TotalPaywayCaja(idCaja);
  Paso("15");
  // Must precede the balance, which uses TotalMovCaja. That total comes back already rounded, so
  // it is missing from the list below.
  CargarMovCaja();
  // Every total is the sum of stored rows: each is taken as money, and so is the balance.
  for (double* total :
       {&SaldoInicial,   &TotalEfectivo, &TotalCobranzasEfectivo, &TotalCobranzasOtras, &TotalTarjetas,
        &TotalPagar20,   &TotalPagar21,  &TotalPagar22,           &TotalPagar23,        &TotalPagar24,
        &TotalPosnet,    &TotalClover,   &TotalMercadoPago,       &TotalQRBind,         &TotalSuperPos,
        &TotalCashOutMP, &TotalACredito, &TotalGiftCards,         &TotalCheques,        &TotalTransferencias,
        &TotalUnicobros, &TotalPayway})
    *total = ImporteCierre(*total);
  // Cash expected in the drawer, so cards and transfers are left out. With 1000 in cash, 200
  // opening, 50 collected, movements of -300, 20 in gift cards and 100 of cash-out, the result is
  // 870.
  SaldoCaja = ImporteCierre(TotalEfectivo + SaldoInicial + TotalCobranzasEfectivo + TotalMovCaja + TotalGiftCards -
                            TotalCashOutMP);
  EvaluarPuedeVerVentas();
  if (sqlqyBilletesXMovCaja.Active() && !sqlqyBilletesXMovCaja.IsEmpty()) DespuesDePostBillete();

  QString inicio;
  ObtenerValorTablaDesdeFS(QStringLiteral("fInicio"), QStringLiteral("Cajas"),
                           QStringLiteral("id=") + QuotedStr(idCaja) + QStringLiteral(" AND idPV=") + Pv(), inicio);
  InicioCajaTexto = inicio;
  // An empty text is not parsed; it gives the null date instead.
  FechaAperturaCaja = inicio.isEmpty() ? TFechaHora() : ISOAFecha(inicio);

  QString error;
  // The product listing and the recalculation filter test this table before accepting a single
  // family, so until it is loaded that choice selects nothing.
  if (!CargarQueryDesdeFS(
          QStringLiteral("SELECT * FROM FAMILIAS WHERE bActivo='T' AND DeletedOn IS NULL ORDER BY sFamilia"), Familias,
          &error))
    throw Excepcion(error);
  Paso("14");
  TomarHuella();
  // Set last, once nothing else in the refresh can throw.
  TotalesCargados = true;
}

// Groups the box's movements that belong to neither a sale nor a customer, leaving one row per
// type and their sum in TotalMovCaja. Without a box id it ends with zero and no rows.
void TCierreCaja::CargarMovCaja() {
  TotalMovCaja = 0;
  FilasMovCaja.clear();
  if (idCaja.isEmpty()) return;
  // The name in TiposMovCaja wins, and the text stored in the movement serves when its type id
  // finds no match. The GROUP BY repeats the expression so both sources of one name fall in the
  // same group.
  const QString sql = QStringLiteral(
                          "SELECT COALESCE(T.sTipoMovCaja, M.sTipoMovCaja) AS sTipoMovCaja, SUM(M.rImporte) AS Saldo "
                          "FROM MovCaja M LEFT JOIN TiposMovCaja T ON T.id = M.idTipoMovCaja WHERE M.idCaja=") +
                      QuotedStr(idCaja) + QStringLiteral(" AND M.idPV=") + Pv() +
                      QStringLiteral(" AND M.idVenta IS NULL AND M.idCliente IS NULL") +
                      CondicionMovCajaVigente(QStringLiteral("M")) +
                      QStringLiteral(" GROUP BY COALESCE(T.sTipoMovCaja, M.sTipoMovCaja)");
  TMemTable q;
  QString error;
  if (!CargarQueryDesdeFS(sql, q, &error)) throw Excepcion(error);
  for (q.First(); !q.Eof(); q.Next()) {
    const QVariant tipo = q.FieldByName(QStringLiteral("sTipoMovCaja")).AsVariant();
    // Rounded per group before adding, so the total agrees with the amounts shown in the rows.
    const double saldo = ImporteCierre(q.FieldByName(QStringLiteral("Saldo")).AsFloat());
    TotalMovCaja += saldo;
    // The skip comes after the addition: a group without a name still counts in the total though
    // it gets no row. A type with 500 in and 500 out nets zero and is not listed either.
    if (tipo.isNull() || saldo == 0) continue;
    FilasMovCaja.append({tipo.toString(), saldo});
    if (CreoTipoMovCaja) CreoTipoMovCaja(tipo.toString(), saldo);
  }
  TotalMovCaja = ImporteCierre(TotalMovCaja);
}

// Three figures that together reveal a change in the box. Adding movements of 100 and -100 keeps
// the sum but raises the count by two; changing a 50 to 80 keeps the count but moves the sum by
// 30. TomarHuella takes them by position, so their order matters.
QStringList TCierreCaja::SubconsultasHuella() const {
  const QString caja = QuotedStr(idCaja), vigentes = CondicionMovCajaVigente();
  return {QStringLiteral("(SELECT COUNT(*) FROM MovCaja WHERE idCaja=") + caja + vigentes + QLatin1Char(')'),
          QStringLiteral("(SELECT ROUND(TOTAL(rImporte), 4) FROM MovCaja WHERE idCaja=") + caja + vigentes +
              QLatin1Char(')'),
          QStringLiteral("(SELECT COUNT(*) FROM Ventas WHERE idPV=") + Pv() +
              QStringLiteral(" AND fCarga >= (SELECT fInicio FROM Cajas WHERE id=") + caja + QStringLiteral("))")};
}

void TCierreCaja::TomarHuella() {
  TMemTable q;
  QString error;
  const QStringList h = SubconsultasHuella();
  // A single statement reads the three figures, so they describe the same state of the database.
  const QString sql = QStringLiteral("SELECT ") + h[0] + QStringLiteral(" AS n, ") + h[1] + QStringLiteral(" AS t, ") +
                      h[2] + QStringLiteral(" AS v");
  if (!CargarQueryDesdeFS(sql, q, &error)) throw Excepcion(error);
  huellaMovimientos_ = q.FieldByName(QStringLiteral("n")).AsInteger();
  // Kept as formatted text, which avoids comparing doubles for equality later.
  huellaImporte_ = FormatearNumeroSQL(q.FieldByName(QStringLiteral("t")).AsFloat());
  huellaVentas_ = q.FieldByName(QStringLiteral("v")).AsInteger();
}

// The sales panels follow the permission, while those of the payment services depend on the
// configuration alone and stay visible to a user who may not see sales.
TVisibilidadCierre VisibilidadTotales(bool VerVentas) {
  TVisibilidadCierre v;
  v.PnlTotales = v.pnlTotal = v.pnlEfectivo = v.pnlACredito = v.pnlCobranza = v.pnlCobranza1 = v.pnlTarjetas =
      v.pnlTransferencias = v.pnlCheques = v.btnInformes = v.lblFaltante = VerVentas;
  v.pnlGiftCards = VerVentas && bUsarFidelizacion;
  // Works the other way round: this option appears for users who cannot see the sales.
  v.chkImprimirInformeFinancieroPorFamilias = !VerVentas;
  // The client id and secret count as a pair. An access token or user id alone also shows the
  // Mercado Pago panel, but cash-out accepts the pair or the token, plus its own switch.
  const bool clienteMP = NoVacio(mpClient_id) && NoVacio(mpClient_secret);
  v.pnlMercadoPago = clienteMP || NoVacio(mpAccess_token) || NoVacio(mpUser_id);
  v.pnlCashOutMP = (clienteMP || NoVacio(mpAccess_token)) && UsarCashOutMP;
  v.pnlSuperPos = NoVacio(SuperPosAccessToken);
  v.pnlPayway = NoVacio(PaywayTerminalID);
  v.pnlUnicobros = NoVacio(sUnicobrosApiKey);
  v.pnlQRBind = !sQRBindCodigoCaja.isEmpty();
  v.pnlClover = UsarClover;
  v.pnlPosnet = UsarCliSiTef;
  return v;
}

// Matches the exact panel name, case included, so renaming a panel means changing this table too.
// The five configurable types run on from 13: pnlPagar22 gives 15. An unknown name gives -1.
int TipoDetallePanel(const QString& Panel) {
  static const struct {
    const char* Panel;
    int Tipo;
  } kTabla[] = {{"pnlTarjetas", 0}, {"pnlMercadoPago", 1},    {"pnlACredito", 2},   {"pnlGiftCards", 3},
                {"pnlCheques", 4},  {"pnlTransferencias", 5}, {"pnlPosnet", 6},     {"pnlClover", 7},
                {"pnlQRBind", 8},   {"pnlSuperPos", 9},       {"pnlCashOutMP", 10}, {"pnlUnicobros", 11},
                {"pnlPayway", 12},  {"pnlPagar20", 13},       {"pnlPagar21", 14},   {"pnlPagar22", 15},
                {"pnlPagar23", 16}, {"pnlPagar24", 17}};
  for (const auto& f : kTabla)
    if (Panel == QLatin1String(f.Panel)) return f.Tipo;
  return -1;
}

TAvisoPendientes AvisoDocumentosPendientes() {
  TAvisoPendientes a;
  const bool panama = sPais.trimmed().toLower() == QLatin1String("panama");
  a.Caption = panama ? QStringLiteral("Hay PSP pendientes") : QStringLiteral("Hay CAEA pendientes");
  const QString comun = QStringLiteral("bAnulado<>'T' AND idPV=") + Pv();
  // For CAEA, a null and an empty fCAEAInformado both mean not reported yet. Totals up to 0.03 are
  // left out, so 0.03 raises no notice and 0.04 does.
  const QString condicion = panama ? comun + QStringLiteral(" AND idTipoDoc='PSP' AND DeletedOn IS NULL")
                                   : comun + QStringLiteral(
                                                 " AND idPVCAEA<>0 AND rTotBruto>0.03 AND (fCAEAInformado IS NULL OR "
                                                 "fCAEAInformado='') AND DeletedOn IS NULL AND idPVCAEA IS NOT NULL");
  try {
    a.Visible = ObtenerValorTablaIntDesdeFS(QStringLiteral("Count()"), QStringLiteral("Ventas"), condicion) > 0;
  } catch (const std::exception& e) {
    // A failed count is logged and hides the notice; it does not stop the closing.
    EscribirLogError(QStringLiteral("Cerrar Caja - documentos pendientes: ") + MensajeDe(e));
    a.Visible = false;
  }
  return a;
}
