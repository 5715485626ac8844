// The closing itself: the checks and questions before anything is written, the one transaction
// that closes the box and opens the next, and what follows the commit.
#include "accounts/ucierrecaja.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "records/billetesxmovcaja.h"
#include "records/movcaja.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

const QString kConfirmacion = QStringLiteral("Confirmación");
const QString kBaseConfirmacion = QStringLiteral("¿Confirma que cierra la caja?");
const QString kAjuste = QStringLiteral(". Se realizara un movimiento para ajustar la caja al arqueo de billetes.");
const QString kCajaDesactualizada =
    QStringLiteral("La caja tuvo movimientos nuevos o ya fue cerrada. Revise los totales antes de cerrar.");

QString Numero(double v) { return FormatearNumeroSQL(v); }

// The match is exact and case-sensitive. This reads ProtocoloImpresoraPOS, whereas EsRutaFiscal
// reads ProtocoloImpresora: they are two separate settings, so both functions can be true at once.
bool EsProtocoloTicket() {
  return ProtocoloImpresoraPOS == QLatin1String("ESC/POS") || ProtocoloImpresoraPOS == QLatin1String("RASTER");
}

bool EsRutaFiscal() { return ProtocoloImpresora == QLatin1String("HASAR 2DA GEN HTTP"); }

// A value for the in-memory movement row, by column name, when the table has that column.
void Poner(TMemTable& t, const char* campo, const QVariant& valor) {
  // A column the table lacks is skipped silently, so the caller can offer the full movement row
  // without knowing which columns were loaded.
  if (auto c = t.FindField(QLatin1String(campo))) c->SetValue(valor);
}

}  // namespace

// Reads Diferencia, so Cerrar must have computed it first. With a surplus of 150, an operator
// holding both permissions gets the question, the adjustment notice and the amount; without
// PuedeVerSobrante the amount is dropped but the notice stays.
QString TCierreCaja::TextoConfirmacion() const {
  if (PuedeVerVentas && Diferencia > 0) {
    QString texto = kBaseConfirmacion + kAjuste;
    if (PuedeVerSobrante) texto += QStringLiteral(" El monto Sobrante es de: ") + FormatearImporte(Diferencia);
    return texto;
  }
  if (PuedeVerVentas && Diferencia < 0)
    return kBaseConfirmacion + kAjuste + QStringLiteral(" El monto Faltante es de: ") + FormatearImporte(Diferencia);
  // An operator who may not see sales learns that an adjustment will be made, but not its
  // direction or its size.
  if (!PuedeVerVentas && Diferencia != 0) return kBaseConfirmacion + kAjuste;
  return kBaseConfirmacion;
}

// Predicts, before anything is written, whether DespuesDeEscribir will reach a ticket that
// ImprimirCajaPorPOS really builds. Escribir relies on the answer to decide which movement total
// is stored, so these conditions have to change together with those two methods.
bool TCierreCaja::SeImprimiraTicket() const {
  if (iTipo <= 0 || Impresora.isEmpty()) return false;
  if (EsRutaFiscal()) return true;
  return UsarImpresoraPOS && EsProtocoloTicket() && Impresora != rsninguna;
}

// Builds one UPDATE that both saves the totals and checks that the box is unchanged. Columnas
// holds the real columns of Cajas: the optional totals are written only where their column exists,
// because naming a missing one would make the whole statement fail.
QString TCierreCaja::SentenciaCerrarCaja(const QStringList& Columnas) const {
  auto existe = [&Columnas](const char* c) { return Columnas.contains(QLatin1String(c), Qt::CaseInsensitive); };
  // SaldoCaja + Diferencia is the counted cash: with 1000 expected and 950 counted, Diferencia is
  // -50 and rSaldoFinal becomes 950.
  QString sql =
      QStringLiteral("UPDATE Cajas SET fCierre=") + FechaAISOUTCSQL(AhoraFH()) + QStringLiteral(", ") +
      QStringLiteral(" sOperadorCierre=") + QuotedStr(UsuarioLogin) + QStringLiteral(", ") +
      QStringLiteral(" rSaldoFinal=") + Numero(SaldoCaja + Diferencia) + QStringLiteral(", ") +
      QStringLiteral(" rTotEfectivo=") + Numero(TotalCobranzasEfectivo + TotalEfectivo - TotalCashOutMP) +
      QStringLiteral(", ") + QStringLiteral(" rTotTarjetas=") +
      Numero(TotalPosnet + TotalTarjetas + TotalClover + TotalQRBind + TotalSuperPos + TotalUnicobros + TotalPayway) +
      QStringLiteral(", ");
  // The cash out subtracted from rTotEfectivo above is added here, so it moves from one column to
  // the other and the sum of both is unaffected.
  if (existe("rtotmercadopago"))
    sql += QStringLiteral(" rTotMercadoPago=") + Numero(TotalCashOutMP + TotalMercadoPago) + QStringLiteral(", ");
  if (existe("rtotgiftcards")) sql += QStringLiteral(" rTotGiftCards=") + Numero(TotalGiftCards) + QStringLiteral(", ");
  if (existe("rtottransferencias"))
    sql += QStringLiteral(" rTotTransferencias=") + Numero(TotalTransferencias) + QStringLiteral(", ");
  if (existe("rtotcheques")) sql += QStringLiteral(" rTotCheques=") + Numero(TotalCheques) + QStringLiteral(", ");
  // The position gives the column number: index 0 goes to rTotPagar20 and index 4 to rTotPagar24,
  // so the order of this array matters.
  const double pagar[5] = {TotalPagar20, TotalPagar21, TotalPagar22, TotalPagar23, TotalPagar24};
  for (int i = 0; i < 5; ++i) {
    const QString columna = QStringLiteral("rTotPagar") + QString::number(20 + i);
    if (Columnas.contains(columna, Qt::CaseInsensitive))
      sql += QLatin1Char(' ') + columna + QLatin1Char('=') + Numero(pagar[i]) + QStringLiteral(", ");
  }
  sql += QStringLiteral(" rTotACredito=") + Numero(TotalACredito) + QStringLiteral(", ") +
         QStringLiteral(" rDiferencia=") + Numero(Diferencia) + QStringLiteral(", ") + QStringLiteral(" rTotMovCaja=") +
         Numero(TotalMovCaja) + QStringLiteral(", ") + QStringLiteral(" UpdatedOn=NULL WHERE id=") + QuotedStr(idCaja);
  // Only the box the last refresh counted: still open, with the same movements and sales.
  const QStringList h = SubconsultasHuella();
  // The three subqueries must come back in this order: movement count, amount, sales count. If one
  // of them differs, or the box already has a closing date, the UPDATE matches no row and the
  // expected count of 1 in Escribir fails the transaction. huellaImporte_ is already SQL text and
  // goes in as it is.
  sql += QStringLiteral(" AND fCierre IS NULL AND ") + h[0] + QLatin1Char('=') + QString::number(huellaMovimientos_) +
         QStringLiteral(" AND ") + h[1] + QLatin1Char('=') + huellaImporte_ + QStringLiteral(" AND ") + h[2] +
         QLatin1Char('=') + QString::number(huellaVentas_);
  return sql;
}

// Leaving at either question returns Cancelado with nothing written. Printing and the Z closing
// come only after Escribir returns Cerrado.
TResultadoCierre TCierreCaja::Cerrar(const TOpcionesCierre& Opciones) {
  // Positive means more cash was counted than expected: 1050 counted against 1000 gives 50, a
  // surplus. The questions, the stored totals, the adjustment and the next opening balance all use
  // this value, so it is set before them.
  Diferencia = ImporteCierre(TotalBilletes - SaldoCaja);
  if (AhoraFH() < FechaAperturaCaja &&
      MensajeModal(kConfirmacion, QStringLiteral("La fecha de cierre es menor a la fecha de apertura."),
                   TTipoMensaje::Error, TJuegoBotones::SiNo) != TBoton::Si)
    return TResultadoCierre::Cancelado;
  // Only a notice; the closing goes on whatever the user does. An empty count against an expected
  // balance of zero has no difference and gives no notice.
  if (TotalBilletes == 0 && Diferencia != 0)
    MensajeModal(QStringLiteral("Aviso"), QStringLiteral("No se cargaron billetes en el arqueo."),
                 TTipoMensaje::Advertencia, TJuegoBotones::Ok);
  if (MensajeModal(kConfirmacion, TextoConfirmacion(), TTipoMensaje::Pregunta, TJuegoBotones::SiNo) != TBoton::Si)
    return TResultadoCierre::Cancelado;
  TResultadoCierre r = TResultadoCierre::Fallido;
  try {
    // Escribir reports a failed transaction by itself and returns a result. The catch is for what
    // it throws while preparing, such as an unreadable table structure.
    r = Escribir();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    return TResultadoCierre::Fallido;
  }
  if (r != TResultadoCierre::Cerrado) return r;
  // Outside the try on purpose of order: the box is already committed here, so an exception from
  // this step cannot be returned as Fallido.
  DespuesDeEscribir(Opciones);
  return TResultadoCierre::Cerrado;
}

// sqls and filas run in parallel: filas holds the number of rows the statement at the same index
// must affect. A statement added to one list without its count in the other shifts the checks of
// those after it.
TResultadoCierre TCierreCaja::Escribir() {
  QStringList columnas;
  if (!CreaEstructuraEnStringList(QStringLiteral("Cajas"), columnas))
    throw Excepcion(QStringLiteral("No se puede leer la estructura de Cajas"));
  const bool ticket = SeImprimiraTicket();
  QStringList sqls;
  QList<qint64> filas;
  // Has to stay at index 0, because the failure handling below recognises a stale box by fallida
  // == 0.
  sqls << SentenciaCerrarCaja(columnas);
  filas << 1;

  // The adjustment movement of the difference between counted and expected cash.
  int indiceAjuste = -1;
  TMovcaja ajuste;
  // Cleared first, so a closing without a difference does not keep the id of an earlier
  // adjustment.
  IdMovimientoAjuste.clear();
  if (Diferencia != 0) {
    const bool sobrante = Diferencia > 0;
    const QString palabra = sobrante ? QStringLiteral("SOBRANTE") : QStringLiteral("FALTANTE");
    QString tipo;
    // Takes the lowest id among the types with iTipo 4 for a surplus or 3 for a shortage. If none
    // is found tipo stays empty and the movement is saved without a type id, with only its text in
    // stipomovcaja.
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("TiposMovCaja"),
                             QStringLiteral("iTipo=") + (sobrante ? QStringLiteral("4") : QStringLiteral("3")) +
                                 QStringLiteral(" ORDER BY id LIMIT 1"),
                             tipo);
    QString id = CrearGUID();
    while (tblMovCaja && tblMovCaja->Active() && tblMovCaja->Locate(QStringLiteral("id"), id)) id = CrearGUID();
    const QString ahora = FechaAISOUTC(AhoraFH());
    ajuste.id = id;
    ajuste.idempresa = idEmpresa;
    ajuste.idcaja = idCaja;
    ajuste.fmovimiento = ahora;
    ajuste.fcreacion = ahora;
    ajuste.soperadorcreacion = ObtenerUsuarioSinRealm(UsuarioLogin);
    ajuste.idpv = idPV;
    ajuste.rimporte = Currency::DesdeDouble(Diferencia, TRedondeo::MitadLejosDeCero);
    ajuste.banulado = QStringLiteral("F");
    ajuste.bmovimientoauto = QStringLiteral("T");
    ajuste.scondpago = QStringLiteral("EFECTIVO");
    ajuste.stipomovcaja = palabra + QStringLiteral(" DE CAJA");
    if (!tipo.isEmpty()) ajuste.idtipomovcaja = tipo;
    ajuste.sobservacion = palabra + QStringLiteral(" DE CAJA EN CIERRE");
    // Taken before the append, so it is the adjustment's own index; the error message further down
    // compares it with the failed statement.
    indiceAjuste = int(sqls.size());
    sqls << ajuste.GenerarSQL(false);
    filas << 1;
  }
  // Must follow the adjustment's INSERT, or the sum would miss it, and the closing UPDATE, whose
  // rTotMovCaja it replaces. It filters by id alone because by then the box already has its
  // closing date.
  if (ticket) {
    // The ticket lists every non-sale movement of the box, the adjustment included: the stored
    // total is that same sum.
    sqls << QStringLiteral("UPDATE Cajas SET rTotMovCaja=(SELECT TOTAL(rImporte) FROM MovCaja WHERE idCaja=") +
                QuotedStr(idCaja) + QStringLiteral(" AND idPV=") + QString::number(idPV) +
                QStringLiteral(" AND idVenta IS NULL) WHERE id=") + QuotedStr(idCaja);
    filas << 1;
  }
  TMemTable& b = sqlqyBilletesXMovCaja;
  if (b.Active()) {
    // Rows are saved whatever their quantity, zero included.
    for (int f = 0; f < b.RecordCount(); ++f) {
      TBilletesxmovcaja fila;
      auto valor = [&](const char* c) { return b.ValorEnFila(f, b.IndiceCampo(QLatin1String(c))); };
      fila.id = valor("id").toString();
      fila.idempresa = valor("idEmpresa").toString();
      fila.rvalor = Currency::DesdeDouble(valor("rValor").toDouble());
      // This field receives the id of the box, not that of a movement.
      fila.idmovcaja = idCaja;
      fila.icantidad = int(valor("iCantidad").toLongLong());
      if (!valor("UpdatedOn").isNull()) fila.updatedon = valor("UpdatedOn").toString();
      sqls << fila.GenerarSQL(false);
      filas << 1;
    }
  }
  const QString siguiente = CrearGUID();
  // The next box opens with the counted cash, the same sum stored as this one's final balance.
  // Being in the same transaction, a box is not closed without its successor being opened.
  sqls << SentenciaAbrirCaja(siguiente, Currency::DesdeDouble(SaldoCaja + Diferencia, TRedondeo::MitadLejosDeCero));
  filas << 1;

  QString error;
  int fallida = -1;
  if (!EjecutarQueriesEnTransaccion(QStringLiteral("Cajas"), sqls, error, &fallida, &filas)) {
    // Only a wrong row count on the first statement means that the box changed. Any other error
    // there, such as a locked or invalid query, falls through to the general message.
    if (fallida == 0 && EsErrorFilasAfectadas(error)) {
      EscribirLog(QStringLiteral("Cerrar Caja - la caja cambio desde la ultima actualizacion: ") + idCaja);
      try {
        // Totals are refreshed before the message, which asks the user to check them. A failed
        // refresh is logged and the message still appears.
        ActualizarTotales();
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("Cerrar Caja - Actualizar Totales: ") + MensajeDe(e));
      }
      MensajeModal(QStringLiteral("Información"), kCajaDesactualizada, TTipoMensaje::Informacion);
      return TResultadoCierre::Desactualizado;
    }
    // indiceAjuste is -1 when there is no adjustment and fallida starts at -1, so without the >= 0
    // test an unidentified failure would be blamed on the movement.
    if (fallida >= 0 && fallida == indiceAjuste)
      MensajeModal(QStringLiteral("Error"),
                   QStringLiteral("Error guardando el movimiento de caja: ") + QStringLiteral("\r\n") + error,
                   TTipoMensaje::Error);
    else MensajeModal(QStringLiteral("Error"), error, TTipoMensaje::Error);
    return TResultadoCierre::Fallido;
  }
  // Published only after the commit, so a failed closing leaves no id of a box that does not
  // exist.
  IdCajaSiguiente = siguiente;
  if (indiceAjuste >= 0) {
    IdMovimientoAjuste = ajuste.id.Valor();
    // Mirrors the inserted row in the open table, so it shows without a reload. With the table
    // closed there is nothing to update.
    if (tblMovCaja && tblMovCaja->Active()) {
      TMemTable& t = *tblMovCaja;
      t.Append();
      Poner(t, "id", ajuste.id.Valor());
      Poner(t, "idEmpresa", idEmpresa);
      Poner(t, "idCaja", idCaja);
      Poner(t, "fMovimiento", ajuste.fmovimiento.Valor());
      Poner(t, "fCreacion", ajuste.fcreacion.Valor());
      Poner(t, "sOperadorCreacion", ajuste.soperadorcreacion.Valor());
      Poner(t, "idPV", idPV);
      Poner(t, "rImporte", Diferencia);
      Poner(t, "bAnulado", QStringLiteral("F"));
      Poner(t, "bMovimientoAuto", QStringLiteral("T"));
      Poner(t, "sCondPago", QStringLiteral("EFECTIVO"));
      Poner(t, "sTipoMovCaja", ajuste.stipomovcaja.Valor());
      if (ajuste.idtipomovcaja.Asignado()) Poner(t, "idTipoMovCaja", ajuste.idtipomovcaja.Valor());
      Poner(t, "sObservacion", ajuste.sobservacion.Valor());
      t.Post();
    }
  }
  return TResultadoCierre::Cerrado;
}

// Runs with the box already closed. The family report goes first because it fills sqlqyCierreA4,
// which ImprimirCierreA4 later reloads with the closing's own rows.
void TCierreCaja::DespuesDeEscribir(const TOpcionesCierre& Opciones) {
  if (Opciones.ImprimirFamilias) {
    try {
      // Index 1 is the report by families; this call also sets the NombreInforme used as the A4
      // title.
      MostrarInforme(1);
      if (UsarImpresoraPOS && Impresora != rsninguna) ImprimirInforme(Impresora);
      else if (Impresora != rsninguna && ExisteImpresora(Impresora)) ImprimirInformeA4(NombreInforme.toUpper());
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Cerrar Caja - informe por familias: ") + MensajeDe(e));
    }
  }
  // The fiscal route wins over the rest, then the ticket printer, and the A4 page is left for an
  // installed printer. The fiscal case is not filtered here, but ImprimirCajaPorPOS still returns
  // on an empty printer or iTipo <= 0.
  if (EsRutaFiscal() || (UsarImpresoraPOS && EsProtocoloTicket() && iTipo > 0 && Impresora != rsninguna)) {
    ImprimirCajaPorPOS(Impresora);
  } else if (Impresora != rsninguna && ExisteImpresora(Impresora)) {
    ImprimirCierreA4();
  }
  if (Opciones.CierreZ && CierreZ) CierreZ();
}
