/*
 * Builds the statement of a customer's current account, decides what can be done with a row of it,
 * and records payments, collections and annulments. AplicarPagoCuenta turns a list of payment
 * means into movements and hands them to AplicarPagoVenta, which lowers the sale's balance and
 * inserts the MovCaja rows in one transaction. RegistrarCobranza stores money tied to a customer
 * but to no sale, leaving the full amount available. AnularMovimientoCuenta marks a movement as
 * annulled and gives its amount back to the sale it paid, if there was one. These writing
 * functions catch standard exceptions and report the failure as text.
 */
#include "accounts/ucuentacorriente.h"

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "records/movcaja.h"
#include "sync/usubida.h"

#include <cmath>

namespace {

// Rounds halves away from zero, the same rule AplicarPagoVenta uses for rImporte, so balances and
// movements agree.
double Dinero(double v) { return Currency::DesdeDouble(v, TRedondeo::MitadLejosDeCero).ADouble(); }

QString Operador() { return ObtenerUsuarioSinRealm(UsuarioLogin); }

// Draws ids until one is not in the table. With a null or closed table the first one is taken
// without a check.
QString NuevoIdMovimiento(TMemTable* Tabla) {
  QString id = CrearGUID();
  while (Tabla && Tabla->Active() && Tabla->Locate(QStringLiteral("id"), id)) id = CrearGUID();
  return id;
}

}  // namespace

// Joins sales and movements with a UNION, which pairs columns by position and takes the names from
// the first SELECT. A column added to one half must be added at the same place in the other. The
// filter for cash sales affects the sales half alone.
QString ConsultaExtracto(const QString& IdCliente, bool MostrarSaldoCero, bool MostrarContado) {
  const QString cliente = QuotedStr(IdCliente);
  // Point of sale 3 and number 125 are shown as 0003-00000125 after the document type. Amounts
  // carry the sign of iAplicStock, so a sale of 100 with -1 appears as -100, while a movement
  // appears with its stored sign.
  QString ventas = QStringLiteral(
      "SELECT V.sCondVenta AS sCondVenta, COALESCE(V.rTotSaldo, 0) AS rTotSaldo, "
      "V.idTipoDoc || ' ' || substr('0000' || V.idPV, -4) || '-' || substr('00000000' || V.idNumDoc, -8) AS Comprobante, "
      "V.rTotBruto AS rTotBruto, V.fCarga AS fCarga, C.sRazonSocial AS sRazonSocial, V.id AS id, "
      "strftime('%d/%m/%Y %H:%M:%S', V.fDocumento, 'localtime') AS fecha, V.rTotBruto * V.iAplicStock AS monto, "
      "COALESCE(V.rTotSaldo, 0) * V.iAplicStock AS saldo, "
      "CASE WHEN V.sCondVenta = 'CRE' AND V.idTipoDoc IN ('NCA', 'NCB', 'NCC', 'NCP') THEN 'Nota de Crédito' "
      "WHEN V.sCondVenta = 'CRE' THEN 'Venta en Cuenta Corriente' ELSE 'Venta' END AS tipo "
      "FROM Ventas V JOIN Clientes C ON V.idCliente = C.id WHERE V.idCliente = ") +
      cliente + QStringLiteral(" AND COALESCE(V.bAnulado, 'F') <> 'T'");
  if (!MostrarSaldoCero) ventas += QStringLiteral(" AND COALESCE(V.rTotSaldo, 0) * V.iAplicStock <> 0");
  if (!MostrarContado) ventas += QStringLiteral(" AND V.sCondVenta = 'CRE'");
  // The literal '---' fills the place of sCondVenta, and fMovimiento takes that of fCarga, which
  // lets the final ORDER BY mix both kinds by date. A null or empty idVenta marks a collection
  // that settles no particular sale.
  QString movimientos = QStringLiteral(
      "SELECT '---', M.rSaldoDisponible, 'Mov.Caja PV' || substr('0000' || M.idPV, -4) || ' ' || COALESCE(M.sObservacion, ''), "
      "M.rImporte, M.fMovimiento, C.sRazonSocial, M.id, strftime('%d/%m/%Y %H:%M:%S', M.fMovimiento, 'localtime'), "
      "M.rImporte, COALESCE(M.rSaldoDisponible, 0), "
      "CASE WHEN M.idVenta IS NULL OR M.idVenta = '' THEN 'Cobranza de Cuenta Corriente' "
      "ELSE 'Cancelar Factura en Cuenta Corriente' END "
      "FROM MovCaja M JOIN Clientes C ON M.idCliente = C.id WHERE M.idCliente = ") +
      cliente + QStringLiteral(" AND COALESCE(M.bAnulado, 'F') <> 'T'");
  if (!MostrarSaldoCero) movimientos += QStringLiteral(" AND COALESCE(M.rSaldoDisponible, 0) <> 0");
  return ventas + QStringLiteral(" UNION ") + movimientos + QStringLiteral(" ORDER BY fCarga DESC");
}

// Cash movements can be annulled but offer no detail; sales are the reverse. Assigning a balance
// is left to collections and credit notes.
TBotonesExtracto BotonesPorTipo(const QString& Tipo, std::optional<double> TotSaldo) {
  TBotonesExtracto b;
  const bool movimiento = Tipo == kTipoCobranza || Tipo == kTipoCancelarFactura;
  // A missing balance does not enable paying; it must be present and above zero.
  b.Pagar = Tipo == kTipoVentaCuentaCorriente && TotSaldo && *TotSaldo > 0;
  b.AnularPago = movimiento;
  b.AsignarSaldo = Tipo == kTipoCobranza || Tipo == kTipoNotaCredito;
  b.VerDetalle = !movimiento;
  return b;
}

// A cash sale owes nothing whatever its balance says. A missing balance means the whole gross is
// owed, while a stored zero means paid: for a gross of 500, no TotSaldo gives 500 and a TotSaldo
// of 0 gives 0.
double AdeudadoVenta(const TVentaCuenta& Venta) {
  if (Venta.CondVenta.toUpper() == QLatin1String("CDO")) return 0;
  return Dinero(Venta.TotSaldo ? *Venta.TotSaldo : Venta.TotBruto);
}

// An empty text means the sale can be paid. The type is checked first, so a row of another kind
// gets that message and not the one about the balance.
QString ValidarVentaAPagar(const TVentaCuenta& Venta) {
  if (Venta.Tipo != kTipoVentaCuentaCorriente)
    return QStringLiteral(
        "Por favor, seleccione una \"Venta en Cuenta Corriente\" del listado y vuelva a intentarlo.");
  if (AdeudadoVenta(Venta) <= 0) return QStringLiteral("Elija una venta con saldo mayor a cero.");
  return {};
}

// The card total is taken without its coefficient, because the financing surcharge does not pay
// off debt.
TTotalesPagoCuenta TotalesPagoCuenta(const TListaTarjetas& Pagos) {
  TTotalesPagoCuenta t;
  t.Efectivo = Pagos.TotalEfectivoEntregado();
  t.Tarjeta = Pagos.TotalTarjetaSinCoeficiente();
  t.MercadoPago = Pagos.TotalMercadoPago();
  t.Transferencia = Pagos.TotalTransferencia();
  t.Cheque = Pagos.TotalCheque();
  return t;
}

// Takes the lowest id among the types with that iTipo. If there is none, or it has no name,
// Defecto becomes the name; Id may stay empty, and callers then leave the type column unset.
TTipoMovCuenta TipoMovCajaCuenta(const QString& Defecto, int Tipo) {
  TTipoMovCuenta t;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("TiposMovCaja"),
                           QStringLiteral("iTipo=") + QString::number(Tipo) + QStringLiteral(" ORDER BY id LIMIT 1"), t.Id);
  if (!t.Id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("sTipoMovCaja"), QStringLiteral("TiposMovCaja"),
                             QStringLiteral("id=") + QuotedStr(t.Id), t.Nombre);
  if (t.Nombre.isEmpty()) t.Nombre = Defecto;
  return t;
}

namespace {

// Reads a record field through its column description. Campo gives an untyped pointer, so the cast
// must match Tipo; the default branch treats any other kind as Currency, and a column type stored
// differently needs its own case. An unassigned field gives an invalid QVariant.
QVariant ValorRegistro(TTabla& Registro, const TDescColumna& Columna) {
  void* campo = Columna.Campo(Registro);
  switch (Columna.Tipo) {
    case TTipoColumna::Texto: {
      auto* c = static_cast<TNulable<QString>*>(campo);
      return c->Asignado() ? QVariant(c->Valor()) : QVariant();
    }
    case TTipoColumna::Entero: {
      auto* c = static_cast<TNulable<int32_t>*>(campo);
      return c->Asignado() ? QVariant(c->Valor()) : QVariant();
    }
    case TTipoColumna::EnteroLargo: {
      auto* c = static_cast<TNulable<int64_t>*>(campo);
      return c->Asignado() ? QVariant(qint64(c->Valor())) : QVariant();
    }
    default: {
      auto* c = static_cast<TNulable<Currency>*>(campo);
      return c->Asignado() ? QVariant(c->Valor().ADouble()) : QVariant();
    }
  }
}

// The stored movements join the window's in-memory ones; the file is what counts, so a row the
// table refuses is only logged.
void AgregarAMemoria(TMemTable& Tabla, std::vector<TMovcaja>& Movimientos) {
  if (!Tabla.Active()) return;
  for (TMovcaja& m : Movimientos) {
    try {
      Tabla.Append();
      for (int i = 0; i < Tabla.FieldCount(); ++i) {
        // Columns are looked up by lower-case name, and those the record does not describe are
        // passed over.
        const TDescColumna* c = m.Descripcion().Columna(Tabla.DefCampo(i).Nombre.toLower());
        if (!c) continue;
        const QVariant v = ValorRegistro(m, *c);
        if (v.isValid()) Tabla.Fields(i).SetValue(v);
      }
      Tabla.Post();
    } catch (const std::exception& e) {
      // Ends the half-filled row so the next movement can be appended.
      if (Tabla.State() != TEstadoDataSet::Navegando) Tabla.Cancel();
      EscribirLogError(QStringLiteral("Error al agregar el movimiento en memoria: ") + MensajeDe(e));
    }
  }
}

}  // namespace

// Prepares the UPDATE of the sale and one INSERT per movement, then runs them together. With no
// payment it returns neither applied nor in error, so callers have to look at Aplicado as well as
// Error.
TResultadoPagoCuenta AplicarPagoVenta(const TArgumentosPagoCuenta& A) {
  TResultadoPagoCuenta r;
  try {
    const double adeudado = AdeudadoVenta(A.Venta);
    // Up to 0.25 over the debt is accepted. Owing 100, a payment of 100.20 leaves -0.20 and goes
    // on; one of 100.30 leaves -0.30 and is refused.
    if (adeudado - A.Pagado < -0.25) {
      r.Error = QStringLiteral("El Pago no puede ser mayor al monto adeudado.");
      return r;
    }
    if (!A.HayPago) return r;
    double saldo = Dinero(adeudado - A.Pagado);
    const TFechaHora ahora = AhoraFH();
    QString cancelacion = QStringLiteral("NULL");
    // The accepted excess is cut to zero, and the sale gets its cancellation date. A partial
    // payment leaves the date as the SQL word NULL.
    if (saldo <= 0) {
      saldo = 0;
      cancelacion = FechaAISOUTCSQL(ahora);
    }
    // The three lists run in parallel: each statement adds one entry to sqls, filas and errores,
    // since the index of a failed statement picks its message.
    QStringList sqls;
    QList<qint64> filas;
    QStringList errores;
    sqls << QStringLiteral("UPDATE VENTAS SET rTotSaldo=") + FormatearNumeroSQL(saldo) + QStringLiteral(", fCancelacion=") +
                cancelacion + QStringLiteral(", sOperadorModificacion=") + QuotedStr(Operador()) +
                QStringLiteral(", fModificacion=") + FechaAISOUTCSQL(ahora) + QStringLiteral(", updatedon=NULL WHERE id=") +
                QuotedStr(A.Venta.Id);
    filas << 1;
    errores << A.ErrorVenta;

    const QString idCaja = ObtenerIdCajaAbierta();
    // Looked up once, as the movements of a payment share type, box and time.
    const TTipoMovCuenta tipo = TipoMovCajaCuenta(A.NombreTipoMovCaja, A.TipoMovCaja);
    const QString iso = FechaAISOUTC(ahora);
    QStringList usados;
    std::vector<TMovcaja> registros;
    for (const TMovimientoPagoCuenta& p : A.Movimientos) {
      TMovcaja m;
      // The ids of this payment are not in the table yet, so they are also checked against those
      // already handed out in this loop.
      QString id = NuevoIdMovimiento(A.TblMovCaja);
      while (usados.contains(id)) id = NuevoIdMovimiento(A.TblMovCaja);
      usados << id;
      m.id = id;
      m.idempresa = idEmpresa;
      m.idpv = idPV;
      m.idcaja = idCaja;
      m.fmovimiento = iso;
      m.fcreacion = iso;
      m.insertedon = iso;
      m.rimporte = Currency::DesdeDouble(p.Importe, TRedondeo::MitadLejosDeCero);
      m.stipomovcaja = tipo.Nombre;
      // Optional columns are left unassigned when there is no value, here and for the customer,
      // reference and instalment plan.
      if (!tipo.Id.isEmpty()) m.idtipomovcaja = tipo.Id;
      m.idventa = A.Venta.Id;
      if (!A.IdCliente.isEmpty()) m.idcliente = A.IdCliente;
      m.bmovimientoauto = QStringLiteral("T");
      m.banulado = QStringLiteral("F");
      m.sobservacion = QStringLiteral("Pago de ") + A.Venta.RazonSocial;
      m.scondpago = p.CondPago;
      if (!p.RefPago.isEmpty()) m.srefpago = p.RefPago;
      if (!p.IdCuotas.isEmpty()) m.idcuotasxcondpago = p.IdCuotas;
      m.soperadorcreacion = Operador();
      sqls << m.GenerarSQL(false);
      filas << 1;
      errores << p.TextoError;
      TDatosRecibo d;
      d.fMovimiento = iso;
      d.id = id;
      d.sTipoMovCaja = tipo.Nombre;
      d.sObservacion = m.sobservacion.Valor();
      d.sCondPago = p.CondPago;
      // Taken from the record after rounding, so the receipt shows the amount that is stored.
      d.rImporte = m.rimporte.Valor().ADouble();
      r.Recibos.push_back(d);
      registros.push_back(std::move(m));
    }

    QString error;
    int indice = -1;
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sqls, error, &indice, &filas)) {
      // Receipts were gathered before writing, so a failed transaction discards them and no
      // receipt is returned for a payment that was not stored.
      r.Recibos.clear();
      // An index outside the list falls back to the first message, that of the sale.
      r.Error = (indice >= 0 && indice < errores.size() ? errores[indice] : errores.first()) + error;
      EscribirLogError(UsuarioLogin + QStringLiteral(": AplicarPagoCuenta/") + A.Venta.Id + QStringLiteral(" ERROR ") + error);
      return r;
    }
    // Set once the transaction has succeeded and before the in-memory table is touched, so a row
    // refused there does not turn a stored payment into a failed one.
    r.Aplicado = true;
    if (A.AgregarATabla && A.TblMovCaja) AgregarAMemoria(*A.TblMovCaja, registros);
  } catch (const std::exception& e) {
    r.Recibos.clear();
    r.Error = A.ErrorVenta + MensajeDe(e);
  }
  return r;
}

// Cash and Mercado Pago make one movement each from their totals, while cards, cheques and
// transfers make one per line: cash plus two cards gives three movements. A card movement carries
// the amount with its coefficient, unlike the card total in TotalesPagoCuenta.
TResultadoPagoCuenta AplicarPagoCuenta(const TVentaCuenta& Venta, const QString& IdCliente, const TListaTarjetas& Pagos,
                                       const QString& RefMercadoPago, TMemTable* TblMovCaja) {
  const TTotalesPagoCuenta t = TotalesPagoCuenta(Pagos);
  TArgumentosPagoCuenta a;
  a.Venta = Venta;
  a.Pagado = t.Pagado();
  a.HayPago = t.HayPago();
  a.IdCliente = IdCliente;
  a.TblMovCaja = TblMovCaja;
  const QString errorMovCaja = QStringLiteral("No se puede Agregar MovCaja: ");
  if (t.Efectivo > 0)
    a.Movimientos.push_back(
        {QStringLiteral("EFECTIVO"), t.Efectivo, {}, {}, QStringLiteral("Error al GuardarMovimientoDeCajaMain efectivo: ")});
  for (const auto& linea : Pagos) {
    if (linea->Tipo == MedioPago::Tarjeta)
      a.Movimientos.push_back({linea->Codigo, linea->TotalConCoeficiente, linea->Referencia, linea->idCuotas, errorMovCaja});
    else if (linea->Tipo == MedioPago::Cheque)
      a.Movimientos.push_back({QStringLiteral("CHEQUE"), linea->TotalConCoeficiente, linea->Referencia, {}, errorMovCaja});
    else if (linea->Tipo == MedioPago::Transferencia)
      a.Movimientos.push_back({QStringLiteral("TRANSFERENCIA"), linea->TotalConCoeficiente, linea->Referencia, {}, errorMovCaja});
  }
  if (t.MercadoPago > 0)
    a.Movimientos.push_back({QStringLiteral("MERCADO PAGO"), t.MercadoPago, RefMercadoPago, {},
                             QStringLiteral("Error al GuardarMovimientoDeCajaMain Mercadopago: ")});
  return AplicarPagoVenta(a);
}

// Cash has to stay first, because RegistrarCobranza treats index 0 as cash and stores the text of
// the others as payment condition.
QStringList MediosCobranza() {
  return {QStringLiteral("Efectivo"), QStringLiteral("Tarjeta de Débito"), QStringLiteral("Tarjeta de Crédito"),
          QStringLiteral("Cheque"), QStringLiteral("Transferencia")};
}

// Works in the opposite order to AplicarPagoVenta: the row goes first into the in-memory table,
// AgregarRegistro then writes it to the file from there, and a failure takes it out again.
TResultadoCobranza RegistrarCobranza(const QString& IdCliente, const QString& RazonSocial, int IndiceMedio,
                                     const QString& TextoMedio, const QString& Monto, const QString& Referencia,
                                     TMemTable& T) {
  TResultadoCobranza r;
  bool agregada = false;
  QString id;
  try {
    const QString idCaja = ObtenerIdCajaAbierta();
    const TTipoMovCuenta tipo = TipoMovCajaCuenta(kTipoCobranza);
    const QString ahora = FechaAISOUTC(AhoraFH());
    const Currency importe = TextoACurrency(Monto, Currency());
    id = NuevoIdMovimiento(&T);
    // A negative index, meaning no choice in the list, is also recorded as cash.
    const QString condPago = IndiceMedio <= 0 ? QStringLiteral("EFECTIVO") : TextoMedio;
    // Sets a field if the table has it; a missing column is skipped without an error.
    auto poner = [&T](const char* Campo, const QVariant& Valor) {
      if (auto f = T.FindField(QLatin1String(Campo))) f->SetValue(Valor);
    };
    T.Append();
    // Tells the handler below that there is a row to undo; a failure before this point leaves
    // nothing to remove.
    agregada = true;
    poner("idEmpresa", idEmpresa);
    poner("id", id);
    poner("idPV", idPV);
    poner("idCaja", idCaja);
    poner("fMovimiento", ahora);
    poner("rImporte", importe.ADouble());
    poner("sTipoMovCaja", tipo.Nombre);
    if (!tipo.Id.isEmpty()) poner("idTipoMovCaja", tipo.Id);
    poner("bMovimientoAuto", QStringLiteral("T"));
    poner("bAnulado", QStringLiteral("F"));
    poner("sObservacion", QStringLiteral("Pago de ") + RazonSocial);
    poner("sOperadorCreacion", Operador());
    poner("fCreacion", ahora);
    poner("sCondPago", condPago);
    if (IndiceMedio > 0) poner("sRefPago", Referencia);
    poner("idCliente", IdCliente);
    // Nothing has been assigned to a sale yet, so the full amount is available and the statement
    // shows it as the balance of the movement.
    poner("rSaldoDisponible", importe.ADouble());
    T.Post();
    // AgregarRegistro receives the table and no id value, so the cursor must be on the new row
    // after Post.
    if (!T.Locate(QStringLiteral("id"), id)) throw Excepcion(QStringLiteral("No se encuentra el movimiento agregado"));
    QString error;
    if (!AgregarRegistro(QStringLiteral("MovCaja"), QStringLiteral("id"), T, error)) throw Excepcion(error);
    r.Recibo.fMovimiento = ahora;
    r.Recibo.id = id;
    r.Recibo.sTipoMovCaja = tipo.Nombre;
    r.Recibo.sObservacion = QStringLiteral("Pago de ") + RazonSocial;
    r.Recibo.sCondPago = condPago;
    r.Recibo.rImporte = importe.ADouble();
    r.Aplicada = true;
  } catch (const std::exception& e) {
    r.Error = QStringLiteral("No se puede Agregar MovCaja: ") + MensajeDe(e);
    if (agregada) {
      // The refused row leaves the main window's movements as they were.
      try {
        // A row still being edited is cancelled; one already posted is found by its id and
        // deleted. Errors while undoing are swallowed, so r.Error keeps the original cause.
        if (T.State() != TEstadoDataSet::Navegando) T.Cancel();
        else if (T.Locate(QStringLiteral("id"), id)) T.Delete();
      } catch (...) {
      }
    }
  }
  return r;
}

// The movement is marked and kept, not deleted. When it paid a sale, the mark and the returned
// balance go in one transaction, so one cannot be stored without the other.
bool AnularMovimientoCuenta(const QString& IdMovimiento, QString& Error) {
  Error.clear();
  try {
    TQuerySQL q;
    // The LEFT JOINs let a movement load even without an instalment plan or a sale.
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT M.idVenta, M.rImporte, M.bAnulado, C.rCoeficiente, V.rTotSaldo, V.rTotBruto "
                                           "FROM MovCaja M LEFT JOIN CuotasXCondPago C ON C.id = M.idcuotasxcondpago "
                                           "LEFT JOIN Ventas V ON V.id = M.idVenta WHERE M.id=") +
                                QuotedStr(IdMovimiento),
                            q) ||
        q.Eof())
      throw Excepcion(QStringLiteral("No se puede Anular MovCaja: no se encuentra el movimiento"));
    if (q.FieldByName(QStringLiteral("bAnulado")).AsString() == QLatin1String("T"))
      throw Excepcion(QStringLiteral("No se puede Anular MovCaja: el movimiento ya está anulado"));
    const QString idVenta = q.FieldByName(QStringLiteral("idVenta")).AsString();
    const TFechaHora ahora = AhoraFH();
    QStringList sqls;
    // The condition on bAnulado repeats the check above inside the UPDATE, so a movement annulled
    // between the read and the write is not matched again.
    sqls << QStringLiteral("UPDATE MovCaja SET UpdatedOn=null, bAnulado='T', sOperadorAnulacion=") + QuotedStr(Operador()) +
                QStringLiteral(", fAnulacion=") + FechaAISOUTCSQL(ahora) + QStringLiteral(" WHERE id=") +
                QuotedStr(IdMovimiento) + QStringLiteral(" AND COALESCE(bAnulado, 'F') <> 'T'");
    QList<qint64> filas{1};
    // A collection without a sale has no balance to return, and its annulment ends with the mark.
    if (!idVenta.isEmpty()) {
      double coeficiente = q.FieldByName(QStringLiteral("rCoeficiente")).IsNull()
                               ? 1
                               : q.FieldByName(QStringLiteral("rCoeficiente")).AsFloat();
      // A missing, zero or negative coefficient counts as 1, which also avoids dividing by zero.
      if (coeficiente <= 0) coeficiente = 1;
      // Takes the surcharge out of the movement: a card movement of 110 with coefficient 1.1 gives
      // 100 back to the sale.
      const double devolver = q.FieldByName(QStringLiteral("rImporte")).AsFloat() / coeficiente;
      const double bruto = q.FieldByName(QStringLiteral("rTotBruto")).AsFloat();
      double saldo = Dinero(q.FieldByName(QStringLiteral("rTotSaldo")).AsFloat() + devolver);
      // The debt cannot rise above the sale's gross. With a gross of 500, a balance of 450 and 100
      // to return, 550 is cut to 500. This also absorbs the small excess AplicarPagoVenta accepts.
      if (saldo > bruto) saldo = bruto;
      // The cancellation date is cleared because the payment that may have settled the sale no
      // longer counts.
      sqls << QStringLiteral("UPDATE Ventas SET rTotSaldo=") + FormatearNumeroSQL(saldo) +
                  QStringLiteral(", fCancelacion=NULL, UpdatedOn=NULL, sOperadorModificacion=") + QuotedStr(Operador()) +
                  QStringLiteral(", fModificacion=") + FechaAISOUTCSQL(ahora) + QStringLiteral(" WHERE id=") + QuotedStr(idVenta);
      filas << 1;
    }
    QString error;
    int indice = -1;
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("MovCaja"), sqls, error, &indice, &filas)) {
      // Index 1 is the update of the sale, added second; any other failure is reported as one of
      // the movement.
      Error = (indice == 1 ? QStringLiteral("No se puede devolver el saldo a la venta: ")
                           : QStringLiteral("No se puede Anular MovCaja: ")) +
              error;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  }
  return false;
}
