// The closing's ticket-printer documents: the closing ticket with its movement lines, and the
// report, delivery and stock listings, which share one frame.
#include "accounts/ucierrecaja.h"
#include "accounts/uinstalar_accounts.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_impresion.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/uimpresoracups.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "printing/uimpresion.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <cmath>

namespace {

constexpr uint kPilaTrabajoRed = 4194304;  // 4 MiB

// The single slot shared by the installer, the caller and the availability check. As a
// function-local static it is built on first use, so it can be installed even during static
// initialisation.
TImprimirDocumentoGenerico& GanchoHasar() {
  static TImprimirDocumentoGenerico g;
  return g;
}

QString L(const QString& t, int n) { return AlinearIzquierda(t, n); }
QString R(const QString& t, int n) { return AlinearDerecha(t, n); }
QString F(const char* patron, double v) { return FormatoPascal(QLatin1String(patron), {v}); }

// A stored number as the system writes a float field: no trailing zeros, the regional separator.
QString TextoNumero(const QVariant& v) {
  // A null gives empty text, not 0, so the column stays blank.
  if (v.isNull()) return {};
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3, and 1000.0 as 1000.
  QString t = QString::number(v.toDouble(), 'g', 15);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

// A null moment gives empty text, which leaves the label alone on its line instead of printing a
// meaningless date.
QString Momento(const TFechaHora& f, const char* patron) {
  return f.EsNula() ? QString() : FormatoPascal(QLatin1String(patron), {f.AQDateTime()});
}

// Pads to four digits: point of sale 3 prints as 0003.
QString PuntoDeVenta() { return FormatoPascal(QStringLiteral("0000"), {double(idPV)}); }

// The opening of every document: left, bold, centre, rule, wide, the heading, normal, left.
void Apertura(TListaTrabajo& l, const QStringList& Encabezado) {
  // The wide mode set last here covers the headings and lasts until Normal below; without that
  // reset the body would overflow columns computed for normal width.
  l << EscPos::Izquierda << EscPos::Negrita << EscPos::Centro << SeparadorCorto() << EscPos::Doble;
  for (const QString& e : Encabezado) l << Linea(e);
  l << EscPos::Normal << EscPos::Izquierda;
}

void Regla(TListaTrabajo& l) { l << EscPos::Centro << SeparadorCorto() << EscPos::Izquierda; }

// The listings go to installed printers only.
void EnviarListado(const TListaTrabajo& l, const QString& Impresora, const QString& Titulo) {
  if (Impresora.isEmpty() || !ExisteImpresora(Impresora)) return;
  // The failure stops here and is only logged, so a listing that cannot be printed does not
  // interrupt its caller.
  try {
    ImprimirTrabajoCrudo(Impresora, Titulo, l);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - ") + Titulo + QStringLiteral(": ") + MensajeDe(e));
  }
}

// A listing of rows Nombre, Cantidad, Total (report and delivery).
void FilasNombreCantidadTotal(TListaTrabajo& l, const TMemTable& t, int W) {
  // The quantity column takes what is left after 20 characters for the name, 9 for the total and 2
  // for separators: on a 42-character line, 42 - 31 = 11.
  const int M = W - 31;
  const int iNombre = t.IndiceCampo(QStringLiteral("Nombre"));
  const int iCantidad = t.IndiceCampo(QStringLiteral("Cantidad"));
  const int iTotal = t.IndiceCampo(QStringLiteral("Total"));
  // With the table closed or one of the three columns absent no rows are added, yet the caller
  // still prints the heading and the foot.
  if (!t.Active() || iNombre < 0 || iCantidad < 0 || iTotal < 0) return;
  for (int f = 0; f < t.RecordCount(); ++f) {
    const QString izquierda = L(t.ValorEnFila(f, iNombre).toString(), 20) + QLatin1Char(' ') +
                              L(F("0.00", t.ValorEnFila(f, iCantidad).toDouble()), M) + QLatin1Char(' ');
    l << Linea(L(izquierda, 20 + M) + R(F("%6.2f", t.ValorEnFila(f, iTotal).toDouble()), 9));
  }
}

}  // namespace

// Replaces the hook installed before, if there was one; installing an empty one makes the printer
// unavailable again.
void InstalarImprimirDocumentoGenericoHasar(TImprimirDocumentoGenerico Gancho) { GanchoHasar() = std::move(Gancho); }

// Without a hook it logs and returns normally, so the caller gets no exception and cannot tell
// that nothing was printed.
void ImprimirDocumentoGenericoHasar(const TListaTrabajo& Lineas) {
  if (!GanchoHasar()) {
    EscribirLog(QStringLiteral("Cerrar Caja - la impresora fiscal de segunda generacion no esta disponible"));
    return;
  }
  GanchoHasar()(Lineas);
}

// A value of 1 gives 32 characters and any other gives 42. The column widths of the documents here
// are computed from this number, so a new paper size starts here.
int TCierreCaja::AnchoTicket() { return PapelImpresoraPOS == 1 ? 32 : 42; }

// Does two jobs: it adds the lines to Lista and rebuilds TotalMovCaja from the database. An empty
// idCaja or a failed query leaves the total at 0 and adds no lines.
void TCierreCaja::ImprimirMovCaja(TListaTrabajo& Lista) {
  TotalMovCaja = 0;
  if (idCaja.isEmpty()) return;
  const int W = AnchoTicket();
  // The type's present name is preferred, and the text stored in the movement serves when the type
  // is not found. Movements tied to a sale are left out, since the ticket already shows sales by
  // means of payment.
  const QString sql =
      QStringLiteral("SELECT COALESCE(T.sTipoMovCaja, M.sTipoMovCaja) AS sTipoMovCaja, M.sObservacion, M.rImporte AS Saldo "
                     "FROM MovCaja M LEFT JOIN TiposMovCaja T ON T.id = M.idTipoMovCaja WHERE M.idCaja=") +
      QuotedStr(idCaja) + QStringLiteral(" AND M.idPV=") + QString::number(idPV) + QStringLiteral(" AND M.idVenta IS NULL") +
      CondicionMovCajaVigente(QStringLiteral("M"));
  TMemTable q;
  if (!CargarQueryDesdeFS(sql, q)) return;
  for (q.First(); !q.Eof(); q.Next()) {
    const QVariant tipo = q.FieldByName(QStringLiteral("sTipoMovCaja")).AsVariant();
    const double saldo = ImporteCierre(q.FieldByName(QStringLiteral("Saldo")).AsFloat());
    const QString observacion = q.FieldByName(QStringLiteral("sObservacion")).AsString();
    // Added before the filters below, so a movement without a type, or one hidden from the
    // operator, still counts in the total although its line is not printed.
    TotalMovCaja += saldo;
    if (tipo.isNull() || saldo == 0) continue;
    // The text must equal the observation Escribir saves for a surplus. If it changes there and
    // not here, operators without permission would see the surplus on the ticket.
    if (!PuedeVerVentas && observacion == QLatin1String("SOBRANTE DE CAJA EN CIERRE")) continue;
    // A movement with observation "Retiro" and type "GASTO" prints as " Retiro[GASTO]" followed by
    // its amount.
    Lista << Linea(L(QStringLiteral(" ") + observacion + QStringLiteral("[") + tipo.toString() + QStringLiteral("]"), W - 17) +
                   QLatin1Char(' ') + F("%7.2f", saldo));
  }
  TotalMovCaja = ImporteCierre(TotalMovCaja);
}

// Builds the whole ticket in memory and sends nothing. It is not const because ImprimirMovCaja
// rewrites TotalMovCaja on the way. PuedeVerSobrante governs the sales total and the difference;
// PuedeVerVentas governs cash, collections and the balance. With iTipo <= 0 the list comes back
// empty.
TListaTrabajo TCierreCaja::ArmarCajaPorPOS() {
  TListaTrabajo l;
  if (iTipo <= 0) return l;
  const int W = AnchoTicket();
  // Label of W - 12, a space and an amount of 9: on 42 characters that is 30 + 1 + 9 = 40, which
  // leaves two free at the right.
  auto importe = [&](const QString& etiqueta, double v) {
    l << Linea(L(etiqueta, W - 12) + QLatin1Char(' ') + R(F("%7.2f", v), 9));
  };
  const QDateTime ahora = AhoraFH().AQDateTime();
  Apertura(l, {QStringLiteral("CIERRE DE CAJA")});
  l << Linea(QStringLiteral("PUNTO DE VENTA: ") + PuntoDeVenta()) << EscPos::Izquierda;
  l << Linea(QStringLiteral("APERTURA: ") + TextoFechaApertura());
  // This pattern is Qt's, where MM is the month and mm the minutes. The patterns given to Momento
  // go through FormatoPascal and follow other rules, so the two kinds cannot be swapped.
  l << Linea(QStringLiteral("CIERRE: ") + ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  l << Linea(QStringLiteral("Cajero: ") + UsuarioLogin);
  Regla(l);
  importe(QStringLiteral("SALDO INICIAL"), SaldoInicial);
  if (PuedeVerSobrante) importe(QStringLiteral("TOTAL VENTAS"), SumaVentas());
  if (PuedeVerVentas) {
    importe(QStringLiteral(" Efectivo"), TotalEfectivo);
    importe(QStringLiteral(" Cobranzas (Efectivo)"), TotalCobranzasEfectivo);
    importe(QStringLiteral(" Cobranzas (Otras)"), TotalCobranzasOtras);
  }
  importe(QStringLiteral(" Tarjetas"), TotalTarjetas);
  if (UsarCliSiTef) importe(QStringLiteral(" Posnet"), TotalPosnet);
  if (UsarClover) importe(QStringLiteral(" Clover"), TotalClover);
  // Either credential is enough for the service to count as configured. The lines of configured
  // services print even when their amount is zero, while the others are left out.
  const bool mp = !mpClient_id.trimmed().isEmpty() || !mpAccess_token.trimmed().isEmpty();
  if (mp) importe(QStringLiteral(" Mercado Pago"), TotalMercadoPago);
  if (mp && UsarCashOutMP) importe(QStringLiteral(" Cash Out MP"), TotalCashOutMP);
  if (!sQRBindCodigoCaja.trimmed().isEmpty()) importe(QStringLiteral(" QR Bind"), TotalQRBind);
  if (!SuperPosAccessToken.trimmed().isEmpty()) importe(QStringLiteral(" Super Pos"), TotalSuperPos);
  if (!sUnicobrosApiKey.trimmed().isEmpty()) importe(QStringLiteral(" Unicobros"), TotalUnicobros);
  if (!PaywayTerminalID.trimmed().isEmpty()) importe(QStringLiteral(" Payway"), TotalPayway);
  // Position i joins three lists: the amount, the panel's visibility and its caption. Index 2 is
  // TotalPagar22 with PanelPagarVisible[2] and CaptionPagar[2].
  const double pagar[5] = {TotalPagar20, TotalPagar21, TotalPagar22, TotalPagar23, TotalPagar24};
  for (size_t i = 0; i < 5; ++i)
    if (PanelPagarVisible[i]) importe(QStringLiteral(" ") + CaptionPagar[i], pagar[i]);
  importe(QStringLiteral(" A Cuenta Cte."), TotalACredito);
  importe(QStringLiteral(" Cheques"), TotalCheques);
  importe(QStringLiteral(" Transferencias"), TotalTransferencias);
  importe(QStringLiteral("MOVIMIENTOS DE CAJA"), TotalMovCaja);
  // If the movements cannot be read, the ticket goes on with the rest of its lines, since the box
  // is closed by then.
  try {
    ImprimirMovCaja(l);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - movimientos del ticket: ") + MensajeDe(e));
  }
  if (PuedeVerVentas) importe(QStringLiteral("SALDO DE CAJA"), SaldoCaja);
  Regla(l);
  importe(QStringLiteral("ARQUEO DE BILLETES"), TotalBilletes);
  const TMemTable& b = sqlqyBilletesXMovCaja;
  if (b.Active()) {
    const int iValor = b.IndiceCampo(QStringLiteral("rValor"));
    const int iCantidad = b.IndiceCampo(QStringLiteral("iCantidad"));
    // One line per denomination: its value right-aligned in W - 22 characters and the quantity in
    // 9, on 42 characters 20 + 1 + 9.
    for (int f = 0; f < b.RecordCount(); ++f)
      l << Linea(R(TextoNumero(b.ValorEnFila(f, iValor)), W - 22) + QLatin1Char(' ') +
                 R(QString::number(b.ValorEnFila(f, iCantidad).toLongLong()), 9));
  }
  // Worked out from the two totals with the formula Cerrar uses, so building the ticket does not
  // depend on Diferencia having been set.
  if (PuedeVerSobrante)
    importe(QStringLiteral("DIFERENCIA SALDO CON ARQUEO"), ImporteCierre(TotalBilletes - SaldoCaja));
  Regla(l);
  l << LineaVacia() << EscPos::Centro;
  l << Linea(QStringLiteral("Ult. Sincronizacion: ") + Momento(UltimaSincronizacion, "dd/mm/yy HH:MM:ss"));
  l << Linea(QStringLiteral("Operador: ") + UsuarioLogin);
  l << Linea(QStringLiteral("Ingreso: ") + Momento(FechaHoraLogin, "dd/mm/yy HH:MM:ss"));
  l << Linea(QStringLiteral("Impreso: ") + Momento(AhoraFH(), "dd/mm/yy HH:MM:ss"));
  // The cut goes last; whatever was added after it would come out on the next ticket.
  l << EscPos::Izquierda << EscPos::Corte;
  return l;
}

// Tries the routes in order: fiscal, network, installed printer. If none applies it ends without
// printing and without an error. Exceptions are logged and go no further, so the caller can carry
// on with its remaining steps.
void TCierreCaja::ImprimirCajaPorPOS(const QString& Impresora) {
  if (Impresora.isEmpty() || iTipo <= 0) return;
  const TListaTrabajo l = ArmarCajaPorPOS();
  try {
    if (ProtocoloImpresora == QLatin1String("HASAR 2DA GEN HTTP")) {
      ImprimirDocumentoGenericoHasar(l);
    } else if (EsImpresoraDeRed(Impresora)) {
      // The stack size, the host and the lines are set before Iniciar, because the job works on
      // its own from then on.
      auto* trabajo = new TTCPPrinter();
      trabajo->setStackSize(kPilaTrabajoRed);
      trabajo->content = QStringLiteral("Cierre de Caja");
      trabajo->host = Impresora;
      trabajo->AgregarLineas(l);
      trabajo->Iniciar();
    } else if (ExisteImpresora(Impresora)) {
      // The flag stays raised through both the printing and ProcesarMensajes. The inner catch
      // lowers it and rethrows, so the outer one can log the error; without it a failure would
      // leave the flag raised for good.
      ImpresionEnCurso = true;
      try {
        ImprimirTrabajoCrudo(Impresora, QStringLiteral("Mostrova - Documento"), l);
        ProcesarMensajes();
      } catch (...) {
        ImpresionEnCurso = false;
        throw;
      }
      ImpresionEnCurso = false;
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - ticket de cierre: ") + MensajeDe(e));
  }
}

// The report and delivery listings: their heading, the box, the rows Nombre, Cantidad, Total,
// and who printed them when.
static TListaTrabajo ListadoNombreCantidadTotal(const QStringList& Encabezado, const QString& FechaApertura,
                                         const TMemTable& Filas, int W) {
  TListaTrabajo l;
  Apertura(l, Encabezado);
  l << Linea(QStringLiteral("PUNTO DE VENTA: ") + PuntoDeVenta()) << EscPos::Izquierda;
  l << Linea(QStringLiteral("APERTURA: ") + FechaApertura);
  Regla(l);
  // The rows may be missing, but the rules around them and the foot are printed all the same.
  FilasNombreCantidadTotal(l, Filas, W);
  Regla(l);
  l << LineaVacia() << EscPos::Centro;
  l << Linea(QStringLiteral("Operador: ") + UsuarioLogin);
  l << Linea(QStringLiteral("Ingreso: ") + Momento(FechaHoraLogin, "dd/mm/yy HH:MM:ss"));
  l << Linea(QStringLiteral("Impreso: ") + Momento(AhoraFH(), "dd/mm/yy HH:MM:ss"));
  l << EscPos::Izquierda << EscPos::Corte;
  return l;
}

// Prints the rows and the name left by the last MostrarInforme, so a report has to be loaded
// first. The second heading line is the name in capitals between brackets.
TListaTrabajo TCierreCaja::ArmarInforme() const {
  return ListadoNombreCantidadTotal(
      {QStringLiteral("INFORME DEL CIERRE"), QStringLiteral("[") + NombreInforme.toUpper() + QStringLiteral("]")},
      TextoFechaApertura(), Informe, AnchoTicket());
}

// Shares the report's frame but takes its rows from sqlqyDelivery, which must be open and have
// Nombre, Cantidad and Total for rows to appear.
TListaTrabajo TCierreCaja::ArmarDelivery() const {
  return ListadoNombreCantidadTotal({QStringLiteral("DELIVERY DEL CIERRE")}, TextoFechaApertura(), sqlqyDelivery,
                                    AnchoTicket());
}

TListaTrabajo TCierreCaja::ArmarStockPorPOS() const {
  TListaTrabajo l;
  const int W = AnchoTicket();
  // The name takes what remains after 9 characters for the code, 9 for the stock and 2 more: 22 on
  // a 42-character line and 12 on a 32-character one.
  const int N = W - 20;
  Apertura(l, {QStringLiteral("LISTADO DE STOCK")});
  l << Linea(QStringLiteral("PUNTO DE VENTA: ") + PuntoDeVenta()) << EscPos::Izquierda;
  l << Linea(QStringLiteral("Cajero: ") + UsuarioLogin);
  Regla(l);
  const TMemTable& t = sqlqyProductos;
  // With the product table closed the listing still comes out, with heading and foot only.
  if (t.Active()) {
    const int iCodigo = t.IndiceCampo(QStringLiteral("sCodProducto"));
    const int iNombre = t.IndiceCampo(QStringLiteral("sNombre"));
    const int iStock = t.IndiceCampo(QStringLiteral("Stock"));
    for (int f = 0; f < t.RecordCount(); ++f) {
      const QString izquierda =
          L(t.ValorEnFila(f, iCodigo).toString(), 9) + QLatin1Char(' ') + L(t.ValorEnFila(f, iNombre).toString(), N);
      l << Linea(L(izquierda, 9 + N) + R(F("%7.2f", t.ValorEnFila(f, iStock).toDouble()), 9));
    }
  }
  Regla(l);
  l << LineaVacia() << EscPos::Centro;
  l << Linea(QStringLiteral("Ult. Sincronizacion: ") + Momento(UltimaSincronizacion, "dd/mm/yy HH:MM:ss"));
  l << Linea(QStringLiteral("Operador: ") + UsuarioLogin);
  l << Linea(QStringLiteral("Ingreso: ") + Momento(FechaHoraLogin, "dd/mm/yy HH:MM:ss"));
  l << Linea(QStringLiteral("Impreso: ") + Momento(AhoraFH(), "dd/mm/yy HH:MM:ss"));
  l << EscPos::Izquierda << EscPos::Corte;
  return l;
}

// Returns nothing about the outcome: an absent printer is ignored and a printing error goes to the
// log under this title.
void TCierreCaja::ImprimirInforme(const QString& Impresora) const {
  EnviarListado(ArmarInforme(), Impresora, QStringLiteral("Mostrova - Informe Cierre de caja"));
}

void TCierreCaja::ImprimirDelivery(const QString& Impresora) const {
  EnviarListado(ArmarDelivery(), Impresora, QStringLiteral("Mostrova - Delivery Cierre de caja"));
}

void TCierreCaja::ImprimirStockPorPOS(const QString& Impresora) const {
  EnviarListado(ArmarStockPorPOS(), Impresora, QStringLiteral("Mostrova - Listado de Stock"));
}

// The check reads the slot each time it is called, not when it is declared, so the hook may be
// installed after this call as long as that happens before the check is made.
void DeclararGanchosCierreCajaImpresion() {
  DeclararGancho(QStringLiteral("ImprimirDocumentoGenericoHasar"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(GanchoHasar()); });
}
