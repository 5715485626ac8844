// The current account without its window: the statement's rows, paying an account sale, the
// collection, the annulment and the assignment, each either stored whole or not at all.
#include "accounts/uasignarsaldo.h"
#include "accounts/ucuentacorriente.h"
#include "platform/sqlbd.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/cuentas_prueba.h"

namespace {

// Calls the account functions directly on the fixture's database and reads the rows back to see
// what was stored. A payment travels through the shared list Tarjetas: Pago adds the parts and
// AplicarPagoCuenta turns them into movements and a lower sale balance. Sales store what is owed
// as a positive number, while the statement and the assignment show it as a negative one. For an
// assignment, RecalcularAsignacion has to run first, since it works out the new balances that
// GuardarAsignacion stores. The failure tests arm a refused write just before the call and disarm
// it right after.
class CuentaCorriente : public EntornoCuentas {
protected:
  // Runs the statement's query and flattens each row to its type and balance, such as "Venta -70",
  // so that a test can look for whole rows as text. QString::number drops needless zeros. A failed
  // load is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
  QStringList Tipos(bool SaldoCero, bool Contado) {
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS(ConsultaExtracto(Cliente(), SaldoCero, Contado), q));
    QStringList t;
    for (q.First(); !q.Eof(); q.Next())
      t << q.FieldByName(QStringLiteral("tipo")).AsString() + QLatin1Char(' ') +
               QString::number(q.FieldByName(QStringLiteral("saldo")).AsFloat());
    return t;
  }
  // Builds the in-memory sale that AplicarPagoCuenta takes. It stores nothing, so the id, the
  // balance and the gross must repeat those of a row already made with VentaCliente.
  TVentaCuenta Venta(const QString& Id, double Saldo, double Bruto) {
    TVentaCuenta v;
    v.Id = Id;
    v.Tipo = kTipoVentaCuentaCorriente;
    v.CondVenta = QStringLiteral("CRE");
    v.RazonSocial = QStringLiteral("CLIENTE DOS");
    v.TotSaldo = Saldo;
    v.TotBruto = Bruto;
    return v;
  }
  // Counts annulled movements as well, since it looks only at the sale's id.
  int Movimientos(const QString& IdVenta) { return Contar(QStringLiteral("MovCaja"), QStringLiteral("idventa=") + QuotedStr(IdVenta)); }
};

TEST_F(CuentaCorriente, ElExtractoFiltraContadoYSaldoCeroPorSusCasillas) {
  VentaCliente(100, 100);                                        // account sale, open
  VentaCliente(50, 0);                                           // account sale, settled
  VentaCliente(70, 70, QStringLiteral("FCB"), QStringLiteral("CDO"));  // cash sale with an open balance
  // The credit note is in the customer's favour, so its row reads 40 where the open sale reads
  // -100.
  VentaCliente(40, 40, QStringLiteral("NCB"), QStringLiteral("CRE"), 1);
  Cobranza(30, 30);
  // The first number is the amount and the second what is still available, so this collection is
  // used up and counts as a zero balance.
  Cobranza(20, 0);
  // No other row holds 999, so finding that text in the joined rows would mean the annulled sale
  // got through.
  const QString anulada = VentaCliente(999, 999);
  Ejecutar(QStringLiteral("UPDATE Ventas SET banulado='T' WHERE id=") + QuotedStr(anulada));

  // With both boxes off, three rows are left: the open account sale, the credit note and the
  // collection with 30 available.
  const QStringList ninguna = Tipos(false, false);
  EXPECT_EQ(ninguna.size(), 3) << ninguna.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ninguna.contains(QStringLiteral("Venta en Cuenta Corriente -100")));
  EXPECT_TRUE(ninguna.contains(QStringLiteral("Nota de Crédito 40")));
  EXPECT_TRUE(ninguna.contains(QStringLiteral("Cobranza de Cuenta Corriente 30")));
  // Ticking cash adds just the open cash sale of 70, which makes four.
  const QStringList contado = Tipos(false, true);
  EXPECT_EQ(contado.size(), 4);
  EXPECT_TRUE(contado.contains(QStringLiteral("Venta -70")));
  // Ticking zero balances as well adds the settled sale of 50 and the used-up collection of 20: 4
  // + 2 = 6. The annulled sale stays out even with everything ticked.
  const QStringList todas = Tipos(true, true);
  EXPECT_EQ(todas.size(), 6);
  EXPECT_FALSE(todas.join(QLatin1Char('|')).contains(QStringLiteral("999")));
}

TEST_F(CuentaCorriente, BotonesPorTipoDeFila) {
  // In these cases the balance matters for the account sale alone: with 10 it can be paid, with 0
  // it cannot. A cash sale cannot be paid from here even when it has a balance. The cancellation
  // row has no balance at all, hence nullopt and not 0.
  const struct {
    QString tipo;
    std::optional<double> saldo;
    bool pagar, anular, asignar, detalle;
  } casos[] = {{kTipoVentaCuentaCorriente, 10, true, false, false, true},
               {kTipoVentaCuentaCorriente, 0, false, false, false, true},
               {kTipoVenta, 10, false, false, false, true},
               {kTipoNotaCredito, 10, false, false, true, true},
               {kTipoCobranza, 10, false, true, true, false},
               {kTipoCancelarFactura, std::nullopt, false, true, false, false}};
  for (const auto& c : casos) {
    const TBotonesExtracto b = BotonesPorTipo(c.tipo, c.saldo);
    EXPECT_EQ(b.Pagar, c.pagar) << c.tipo.toStdString();
    EXPECT_EQ(b.AnularPago, c.anular) << c.tipo.toStdString();
    EXPECT_EQ(b.AsignarSaldo, c.asignar) << c.tipo.toStdString();
    EXPECT_EQ(b.VerDetalle, c.detalle) << c.tipo.toStdString();
  }
}

TEST_F(CuentaCorriente, PagoExactoConTolerancia) {
  // A small excess passes as an exact payment: 100.20 on a debt of 100 is taken and 100.30 is
  // refused, so the limit lies between the two. 40 is a plain part payment.
  const struct {
    double pago;
    bool aplicado;
  } casos[] = {{100, true}, {100.20, true}, {100.30, false}, {40, true}};
  for (const auto& c : casos) {
    const QString id = VentaCliente(100, 100);
    // The list outlives each case, so without this the earlier payments would be added to the next
    // one.
    Tarjetas.Clear();
    Pago(MedioPago::Efectivo, c.pago);
    const TResultadoPagoCuenta r = AplicarPagoCuenta(Venta(id, 100, 100), Cliente(), Tarjetas, {}, &tblMovCaja);
    EXPECT_EQ(r.Aplicado, c.aplicado) << c.pago;
    const QVariantMap v = Fila(QStringLiteral("Ventas"), id);
    if (!c.aplicado) {
      EXPECT_EQ(r.Error, QStringLiteral("El Pago no puede ser mayor al monto adeudado."));
      // A refused payment must leave the sale as it was and no movement behind.
      EXPECT_DOUBLE_EQ(v.value(QStringLiteral("rtotsaldo")).toDouble(), 100);
      EXPECT_EQ(Movimientos(id), 0);
      continue;
    }
    // 100.20 counts as covering the debt: the balance ends at 0 and not at -0.20, and the
    // cancellation date is set. The 40 leaves 60 and no date.
    const bool cubierto = c.pago >= 100;
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("rtotsaldo")).toDouble(), cubierto ? 0 : 60) << c.pago;
    EXPECT_EQ(v.value(QStringLiteral("fcancelacion")).isNull(), !cubierto) << c.pago;
    // A stored change leaves updatedon null, while a sale that nothing touched keeps its value;
    // other tests here use that to tell the two apart.
    EXPECT_TRUE(v.value(QStringLiteral("updatedon")).isNull());
    // It has to stop here if there is no movement, because first() on an empty list is undefined.
    ASSERT_EQ(Movimientos(id), 1);
    const QVariantMap m = Filas(QStringLiteral("SELECT * FROM MovCaja WHERE idventa=") + QuotedStr(id)).first();
    EXPECT_EQ(m.value(QStringLiteral("scondpago")).toString(), QStringLiteral("EFECTIVO"));
    EXPECT_EQ(m.value(QStringLiteral("idtipomovcaja")).toString(), kTipoPago);
    EXPECT_EQ(m.value(QStringLiteral("stipomovcaja")).toString(), QStringLiteral("Pago Cuenta Corriente"));
    EXPECT_EQ(m.value(QStringLiteral("idcaja")).toString(), kIdCaja);
    EXPECT_EQ(m.value(QStringLiteral("sobservacion")).toString(), QStringLiteral("Pago de CLIENTE DOS"));
    // A payment tied to a sale leaves nothing to assign later, so it has no available balance,
    // unlike a collection.
    EXPECT_TRUE(m.value(QStringLiteral("rsaldodisponible")).isNull());
  }
}

TEST_F(CuentaCorriente, EfectivoYTarjetaConRecargoDosMovimientosEnOrdenYAnulacionDevuelveSinRecargo) {
  const QString id = VentaCliente(300, 300);
  Pago(MedioPago::Efectivo, 100);
  // The two amounts differ: 200 is the part of the debt this card settles and 240 is what is
  // charged to it with the surcharge.
  Pago(MedioPago::Tarjeta, 200, 240, kIdPlan, QStringLiteral("VISA"));
  const TResultadoPagoCuenta r = AplicarPagoCuenta(Venta(id, 300, 300), Cliente(), Tarjetas, {}, &tblMovCaja);
  ASSERT_TRUE(r.Aplicado) << r.Error.toStdString();
  // The receipts follow the order in which the parts were added, and their ids are what the
  // annulments below need.
  ASSERT_EQ(r.Recibos.size(), 2u);
  EXPECT_EQ(r.Recibos[0].sCondPago, QStringLiteral("EFECTIVO"));
  EXPECT_DOUBLE_EQ(r.Recibos[0].rImporte, 100);
  EXPECT_EQ(r.Recibos[1].sCondPago, QStringLiteral("VISA"));
  EXPECT_DOUBLE_EQ(r.Recibos[1].rImporte, 240);  // the movement carries the surcharge
  EXPECT_DOUBLE_EQ(SaldoVenta(id), 0);            // the sale is reduced without it

  // Annulling the card part gives back 200, not 240; then the cash part the rest.
  QString error;
  ASSERT_TRUE(AnularMovimientoCuenta(r.Recibos[1].id, error)) << error.toStdString();
  QVariantMap v = Fila(QStringLiteral("Ventas"), id);
  EXPECT_DOUBLE_EQ(v.value(QStringLiteral("rtotsaldo")).toDouble(), 200);
  // The sale owes money again, so its cancellation date has to go along with the restored balance.
  EXPECT_TRUE(v.value(QStringLiteral("fcancelacion")).isNull());
  EXPECT_TRUE(v.value(QStringLiteral("updatedon")).isNull());
  EXPECT_EQ(v.value(QStringLiteral("soperadormodificacion")).toString(), QStringLiteral("cajero"));
  EXPECT_EQ(Fila(QStringLiteral("MovCaja"), r.Recibos[1].id).value(QStringLiteral("banulado")).toString(), QStringLiteral("T"));
  // A second annulment of the same movement is refused and changes nothing.
  EXPECT_FALSE(AnularMovimientoCuenta(r.Recibos[1].id, error));
  // Giving back the 200 twice would have taken the balance to 400.
  EXPECT_DOUBLE_EQ(SaldoVenta(id), 200);
  ASSERT_TRUE(AnularMovimientoCuenta(r.Recibos[0].id, error)) << error.toStdString();
  // 200 still owed plus the 100 in cash brings the sale back to its first balance.
  EXPECT_DOUBLE_EQ(SaldoVenta(id), 300);
}

TEST_F(CuentaCorriente, AnularUnaCobranzaSoloLaMarca) {
  // This open sale of the same customer is here only to show that annulling the collection does
  // not reach it.
  const QString venta = VentaCliente(100, 100);
  const QString cobranza = Cobranza(50, 50);
  QString error;
  ASSERT_TRUE(AnularMovimientoCuenta(cobranza, error)) << error.toStdString();
  const QVariantMap m = Fila(QStringLiteral("MovCaja"), cobranza);
  EXPECT_EQ(m.value(QStringLiteral("banulado")).toString(), QStringLiteral("T"));
  EXPECT_TRUE(m.value(QStringLiteral("updatedon")).isNull());
  EXPECT_FALSE(m.value(QStringLiteral("fanulacion")).isNull());
  EXPECT_DOUBLE_EQ(SaldoVenta(venta), 100);
  // The same balance alone could hide a rewrite of the row; a kept updatedon shows that the sale
  // was not written.
  EXPECT_FALSE(Fila(QStringLiteral("Ventas"), venta).value(QStringLiteral("updatedon")).isNull());
}

TEST_F(CuentaCorriente, UnFalloEnCualquierEscrituraDelPagoNoDejaNada) {
  // Each round refuses a later write, the first, then the second and so on, until the payment has
  // fewer writes than n and goes through. That way each of its writes gets its turn to fail.
  for (int n = 1; n < 10; ++n) {
    const QString id = VentaCliente(300, 300);
    Tarjetas.Clear();
    Pago(MedioPago::Efectivo, 100);
    Pago(MedioPago::Tarjeta, 100, 120, kIdPlan, QStringLiteral("VISA"));
    Pago(MedioPago::Transferencia, 100);
    // Armed only after the sale is stored, because preparing the round writes to the database too.
    PruebasSQL::ArmarFalloEscritura(n);
    const TResultadoPagoCuenta r = AplicarPagoCuenta(Venta(id, 300, 300), Cliente(), Tarjetas, {}, &tblMovCaja);
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Aplicado) {
      // Three movements and the sale's update are at least four writes, so success with n at 4 or
      // less would mean that a refused write went unnoticed.
      EXPECT_GT(n, 4);
      EXPECT_DOUBLE_EQ(SaldoVenta(id), 0);
      EXPECT_EQ(Movimientos(id), 3);
      break;
    }
    // A payment may fail only because the refused write was really reached.
    EXPECT_LE(n, escrituras);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(r.Recibos.empty());
    EXPECT_DOUBLE_EQ(SaldoVenta(id), 300) << n;
    EXPECT_EQ(Movimientos(id), 0) << n;
    EXPECT_FALSE(Fila(QStringLiteral("Ventas"), id).value(QStringLiteral("updatedon")).isNull()) << n;
  }
}

TEST_F(CuentaCorriente, UnaCobranzaEscribeUnMovimientoConSuSaldoDisponible) {
  // The amount arrives as the operator types it, with a decimal comma: "150,50" is stored as
  // 150.5.
  const TResultadoCobranza r = RegistrarCobranza(Cliente(), QStringLiteral("CLIENTE DOS"), 2, QStringLiteral("Tarjeta de Crédito"),
                                                 QStringLiteral("150,50"), QStringLiteral("REF-9"), tblMovCaja);
  ASSERT_TRUE(r.Aplicada) << r.Error.toStdString();
  const QVariantMap m = Fila(QStringLiteral("MovCaja"), r.Recibo.id);
  EXPECT_DOUBLE_EQ(m.value(QStringLiteral("rimporte")).toDouble(), 150.5);
  // A new collection is not tied to a sale, so its whole amount is available for assigning.
  EXPECT_DOUBLE_EQ(m.value(QStringLiteral("rsaldodisponible")).toDouble(), 150.5);
  EXPECT_EQ(m.value(QStringLiteral("scondpago")).toString(), QStringLiteral("Tarjeta de Crédito"));
  EXPECT_EQ(m.value(QStringLiteral("srefpago")).toString(), QStringLiteral("REF-9"));
  // Null and empty text both count as no sale.
  EXPECT_TRUE(m.value(QStringLiteral("idventa")).isNull() || m.value(QStringLiteral("idventa")).toString().isEmpty());
  EXPECT_TRUE(tblMovCaja.Locate(QStringLiteral("id"), r.Recibo.id));
  EXPECT_EQ(Tipos(false, false), QStringList{QStringLiteral("Cobranza de Cuenta Corriente 150.5")});

  // A refused write leaves the in-memory movements as they were.
  const int antes = tblMovCaja.RecordCount();
  PruebasSQL::ArmarFalloEscritura(1);
  const TResultadoCobranza f = RegistrarCobranza(Cliente(), QStringLiteral("CLIENTE DOS"), 0, QStringLiteral("Efectivo"),
                                                 QStringLiteral("10"), {}, tblMovCaja);
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_FALSE(f.Aplicada);
  EXPECT_TRUE(f.Error.startsWith(QStringLiteral("No se puede Agregar MovCaja: "))) << f.Error.toStdString();
  // The row must not stay in the in-memory table when the database refused it, or the table would
  // show a collection that was never stored.
  EXPECT_EQ(tblMovCaja.RecordCount(), antes);
}

// --- The assignment ----------------------------------------------------------------------------

class AsignarSaldo : public CuentaCorriente {
protected:
  // Stores one open account sale for each amount and returns the matching debts in the same order,
  // which matters because the assignment serves them from first to last. The sign is turned round:
  // an amount of 120 is stored as 120 and listed as -120.
  std::vector<TSaldo> Deudas(std::initializer_list<double> Saldos) {
    std::vector<TSaldo> v;
    for (double s : Saldos) {
      TSaldo d;
      d.Saldo = -s;
      d.id = VentaCliente(s, s);
      d.Caption = QStringLiteral("Venta en Cuenta Corriente");
      v.push_back(d);
    }
    return v;
  }
};

TEST_F(AsignarSaldo, NotaDeCreditoDeCienSobreTreintaYCientoVeinte) {
  const QString nota = VentaCliente(100, 100, QStringLiteral("NCB"), QStringLiteral("CRE"), 1);
  std::vector<TSaldo> d = Deudas({30, 120});
  std::vector<bool> marcas{true, true};
  // The 100 goes down the list: the first debt takes 30, the other 70 go to the second, and -120 +
  // 70 leaves -50. Nothing is left to assign.
  const double resta = RecalcularAsignacion(d, marcas, 100);
  EXPECT_DOUBLE_EQ(resta, 0);
  EXPECT_DOUBLE_EQ(d[0].NuevoSaldo, 0);
  EXPECT_DOUBLE_EQ(d[1].NuevoSaldo, -50);
  EXPECT_TRUE(TextoSaldo(d[1]).endsWith(QLatin1Char(')')));
  EXPECT_TRUE(TextoSaldo(d[1]).contains(FormatearImporte(-50))) << TextoSaldo(d[1]).toStdString();
  QString error;
  ASSERT_TRUE(GuardarAsignacion(d, resta, 100, nota, kTipoNotaCredito, error)) << error.toStdString();
  EXPECT_DOUBLE_EQ(SaldoVenta(d[0].id), 0);
  EXPECT_FALSE(Fila(QStringLiteral("Ventas"), d[0].id).value(QStringLiteral("fcancelacion")).isNull());
  // The -50 of the list goes back to the table as a positive 50, and a sale that still owes gets
  // no cancellation date.
  EXPECT_DOUBLE_EQ(SaldoVenta(d[1].id), 50);
  EXPECT_TRUE(Fila(QStringLiteral("Ventas"), d[1].id).value(QStringLiteral("fcancelacion")).isNull());
  // The note is spent in the same operation, from its own 100 down to the rest of 0.
  EXPECT_DOUBLE_EQ(SaldoVenta(nota), 0);
  EXPECT_TRUE(Fila(QStringLiteral("Ventas"), nota).value(QStringLiteral("updatedon")).isNull());
}

TEST_F(AsignarSaldo, OrdenInversoDesmarcaLaSegundaYQuedaUnaCobranzaParcial) {
  const QString cobranza = Cobranza(100, 100);
  std::vector<TSaldo> d = Deudas({120, 30});
  std::vector<bool> marcas{true, true};
  const double resta = RecalcularAsignacion(d, marcas, 100);
  // In this order the first debt takes all 100 and keeps -20. Nothing reaches the second, so its
  // tick is removed both in marcas and in the debt itself.
  EXPECT_DOUBLE_EQ(d[0].NuevoSaldo, -20);
  EXPECT_FALSE(marcas[1]);
  EXPECT_FALSE(d[1].Checked);
  EXPECT_EQ(TextoFaltanAsignar(resta), QStringLiteral("Faltan por asignar ") + AgregarSimboloMoneda(FormatearImporte(0)));
  // Only the first ticked: 20 is left on the collection.
  std::vector<TSaldo> una = Deudas({80});
  std::vector<bool> m1{true};
  // The first calculation was never saved, so the collection still has its 100, and 100 - 80
  // leaves 20.
  const double r1 = RecalcularAsignacion(una, m1, 100);
  EXPECT_DOUBLE_EQ(r1, 20);
  QString error;
  // The kind tells where the rest is kept: a collection has it in its movement's rsaldodisponible,
  // a credit note in its sale's rtotsaldo.
  ASSERT_TRUE(GuardarAsignacion(una, r1, 100, cobranza, kTipoCobranza, error)) << error.toStdString();
  EXPECT_DOUBLE_EQ(Fila(QStringLiteral("MovCaja"), cobranza).value(QStringLiteral("rsaldodisponible")).toDouble(), 20);
  EXPECT_DOUBLE_EQ(SaldoVenta(una[0].id), 0);
}

TEST_F(AsignarSaldo, UnFalloEnLaAsignacionDejaTodoComoEstaba) {
  const QString cobranza = Cobranza(100, 100);
  std::vector<TSaldo> d = Deudas({30, 120});
  std::vector<bool> marcas{true, true};
  const double resta = RecalcularAsignacion(d, marcas, 100);
  // This assignment changes two sales and the collection, so refusing writes 1 to 3 covers the
  // beginning, the middle and the end. Each failure restores the rows, which is why the same debts
  // serve for the next round.
  for (int n = 1; n <= 3; ++n) {
    PruebasSQL::ArmarFalloEscritura(n);
    QString error;
    EXPECT_FALSE(GuardarAsignacion(d, resta, 100, cobranza, kTipoCobranza, error)) << n;
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se Puede aplicar pago al comprobante. Error"))) << error.toStdString();
    EXPECT_DOUBLE_EQ(SaldoVenta(d[0].id), 30);
    EXPECT_DOUBLE_EQ(SaldoVenta(d[1].id), 120);
    EXPECT_DOUBLE_EQ(Fila(QStringLiteral("MovCaja"), cobranza).value(QStringLiteral("rsaldodisponible")).toDouble(), 100);
  }
  // A debt of a sale that no longer exists fails the whole assignment too.
  d[0].id = QStringLiteral("no-existe");
  QString error;
  // No write is refused here: an update that finds no sale has to count as a failure by itself,
  // and the valid second debt must stay at 120.
  EXPECT_FALSE(GuardarAsignacion(d, resta, 100, cobranza, kTipoCobranza, error));
  EXPECT_DOUBLE_EQ(SaldoVenta(d[1].id), 120);
}

TEST_F(AsignarSaldo, MarcarSinNadaPorAsignarDesmarca) {
  std::vector<TSaldo> d = Deudas({50, 10});
  std::vector<bool> marcas{true, true};
  // The first debt uses up the 50, so the second loses its tick and its text goes back to the bare
  // caption, without a new balance.
  RecalcularAsignacion(d, marcas, 50);
  EXPECT_TRUE(marcas[0]);
  EXPECT_FALSE(marcas[1]);
  EXPECT_EQ(TextoSaldo(d[1]), d[1].Caption);
}

}  // namespace
