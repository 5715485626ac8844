// The cash movements of a closed sale.
#include "tests/support/cobro_prueba.h"

#include "platform/sqlbd_pruebas.h"
#include "records/giftcards.h"
#include "settings/variables_configuracion.h"

namespace {

// Starts each test with one sale line of 100 and an engine whose Total is 100. The tests then set
// the engine's totals per payment method by hand beside the lines in Tarjetas, and Guardar writes
// the rows. Yappy is the exception: its amount comes from its lines, with no total set.
class MovimientosCaja : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    AgregarRenglon(QStringLiteral("100"));
    m = NuevoMotor();
    m->Total = Currency(100);
  }
  // The engine's sale's MovCaja rows as (sCondPago, rImporte), in the order they were written.
  QList<QPair<QString, double>> Movimientos() {
    // Filtering by the current sale lets a test put a new engine in m and save again without
    // seeing the rows of the sale before.
    QList<QPair<QString, double>> r;
    for (const QVariantMap& f : Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja WHERE idventa = ") +
                                      QuotedStr(m->IdVenta) + QStringLiteral(" ORDER BY rowid")))
      r << qMakePair(f.value("scondpago").toString(), f.value("rimporte").toDouble());
    return r;
  }
  // Looks the row up by name across all sales and returns one of them. With no match it gives an
  // empty map, whose values read as null, so the tests compare Movimientos() first to prove that
  // the row exists.
  QVariantMap Movimiento(const QString& CondPago) {
    return Filas(QStringLiteral("SELECT * FROM Movcaja WHERE scondpago = ") + QuotedStr(CondPago)).value(0);
  }
  using TFilas = QList<QPair<QString, double>>;
  std::unique_ptr<TCobrarVenta> m;
};

TEST_F(MovimientosCaja, TarjetaYEfectivoConVueltoEscribenLaTarjetaYElEfectivoQueQueda) {
  TTarjetas& tarjeta = AgregarPago(MedioPago::Tarjeta, 50, QStringLiteral("VISA DEBITO"), QStringLiteral("VISA"));
  tarjeta.iTipo = 1;
  tarjeta.Referencia = QStringLiteral("lote-9");
  tarjeta.idCuotas = QStringLiteral("cuota-1");
  tarjeta.Resultado.Cuotas = 3;
  tarjeta.Resultado.Tarjeta = QStringLiteral("VISA");
  // Stored with four decimals and rounded: 48.123456 becomes 48.1235, where cutting it off would
  // give 48.1234.
  tarjeta.Resultado.MontoAcreditado = 48.123456;
  tarjeta.Resultado.UltimosDigitos = QStringLiteral("4242");
  AgregarPago(MedioPago::Efectivo, 50).TotalBilletes = 60;
  m->TotalTarjeta = Currency(50);
  m->TotalEfectivoEntregado = Currency(60);
  // The customer hands over 60 and gets 10 back, so the cash row must hold 50, the money that
  // stays, and not the 60 received.
  m->Vuelto = Currency(10);
  Guardar(*m);

  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("VISA"), 50.0}, {QStringLiteral("EFECTIVO"), 50.0}}));
  const QVariantMap t = Movimiento(QStringLiteral("VISA"));
  EXPECT_EQ(t.value("srefpago").toString(), QStringLiteral("lote-9"));
  EXPECT_EQ(t.value("idcuotasxcondpago").toString(), QStringLiteral("cuota-1"));
  EXPECT_EQ(t.value("icuotas").toInt(), 3);
  EXPECT_EQ(t.value("starjeta").toString(), QStringLiteral("VISA"));
  EXPECT_DOUBLE_EQ(t.value("rmontoacreditado").toDouble(), 48.1235);
  EXPECT_EQ(t.value("slast4digits").toString(), QStringLiteral("4242"));
  EXPECT_EQ(t.value("idtipomovcaja").toString(), QStringLiteral("bbbbbbbb-0000-0000-0000-000000000001"));
  EXPECT_EQ(t.value("stipomovcaja").toString(), QStringLiteral("Venta"));
  EXPECT_EQ(t.value("sobservacion").toString(), QStringLiteral("Venta a CONSUMIDOR FINAL"));
  // Flags are stored as the texts T and F, not as numbers.
  EXPECT_EQ(t.value("bmovimientoauto").toString(), QStringLiteral("T"));
  EXPECT_EQ(t.value("banulado").toString(), QStringLiteral("F"));
  EXPECT_EQ(t.value("idpv").toInt(), kPuntoVenta);
  // The row must hang from the till session still open at the point of sale, which is the one
  // without a closing date.
  EXPECT_EQ(t.value("idcaja").toString(),
            Valor(QStringLiteral("SELECT id FROM Cajas WHERE fcierre IS NULL AND idpv = 3")).toString());
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Cobrando Venta idCondVenta=CDO Total=")));
  // The payment reference of the window replaces the line's.
  Tarjetas.Clear();
  AgregarPago(MedioPago::Tarjeta, 100, QStringLiteral("VISA"), QStringLiteral("VISA")).Referencia = QStringLiteral("x");
  auto otro = NuevoMotor();
  otro->Total = Currency(100);
  otro->TotalTarjeta = Currency(100);
  otro->ReferenciaPago = QStringLiteral("ref-ventana");
  Guardar(*otro);
  // Both sales now have a row named VISA, so this one is asked for by its sale id instead of
  // through Movimiento().
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT srefpago FROM Movcaja WHERE idventa = ") + QuotedStr(otro->IdVenta)).toString(),
      QStringLiteral("ref-ventana"));
}

TEST_F(MovimientosCaja, ElEfectivoQueCubreElTotalSinOtrosMediosEsElTotal) {
  AgregarPago(MedioPago::Efectivo, 120).TotalBilletes = 120;
  // Vuelto stays unset on purpose. The row must still be 100 and not 120, so with cash alone the
  // amount is the sale's total and doesn't depend on the change having been worked out.
  m->TotalEfectivoEntregado = Currency(120);
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("EFECTIVO"), 100.0}}));
}

TEST_F(MovimientosCaja, CuatroCentavosSinCubrirNoEscribenEfectivoYCincoSi) {
  // The threshold for a cash row is five cents. A card payment of 99.96 leaves 0.04 uncovered and
  // gives one row; 99.95 leaves 0.05 and gives two. No cash is declared as handed over, so the
  // second row comes from the uncovered remainder alone.
  for (const auto& [tarjeta, filas] : {std::pair{99.96, 1}, std::pair{99.95, 2}}) {
    SCOPED_TRACE(tarjeta);
    // The payment lines belong to the fixture and outlive the engine. Without clearing them the
    // second round would carry both card payments.
    Tarjetas.Clear();
    AgregarPago(MedioPago::Tarjeta, tarjeta, QStringLiteral("VISA"), QStringLiteral("VISA"));
    m = NuevoMotor();
    m->Total = Currency(100);
    m->TotalTarjeta = Currency::DesdeDouble(tarjeta);
    Guardar(*m);
    EXPECT_EQ(Movimientos().size(), filas);
  }
}

// Two lines of the same own method keep their separate rows, 30 and 20, although the engine holds
// a single total of 50 for it. Yappy behaves differently and merges its lines into one row.
TEST_F(MovimientosCaja, LosMediosPropiosEscribenUnaFilaPorLineaConSuNombre) {
  AgregarPago(MedioPago::Pagar(21), 30, QStringLiteral("VALE COMEDOR"), QStringLiteral("PAG"));
  AgregarPago(MedioPago::Pagar(21), 20, QStringLiteral("VALE COMEDOR"), QStringLiteral("PAG"));
  AgregarPago(MedioPago::Cheque, 50).Referencia = QStringLiteral("CH-1");
  m->TotalPagar21 = Currency(50);
  m->TotalCheque = Currency(50);
  // The window's reference goes to the own method's rows, while the cheque keeps the one from its
  // line, CH-1. Cards follow the first rule: there the window's reference wins.
  m->ReferenciaPago = QStringLiteral("R-1");
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("VALE COMEDOR"), 30.0},
                                   {QStringLiteral("VALE COMEDOR"), 20.0},
                                   {QStringLiteral("CHEQUE"), 50.0}}));
  EXPECT_EQ(Movimiento(QStringLiteral("VALE COMEDOR")).value("srefpago").toString(), QStringLiteral("R-1"));
  EXPECT_EQ(Movimiento(QStringLiteral("CHEQUE")).value("srefpago").toString(), QStringLiteral("CH-1"));
}

// Amounts are entered as positive numbers in a credit note too. The sign comes from TipoOperacion,
// so 40 by card and 60 in cash are stored as -40 and -60.
TEST_F(MovimientosCaja, UnaNotaDeCreditoDevueltaEnEfectivoGuardaImportesNegativos) {
  AgregarPago(MedioPago::Tarjeta, 40, QStringLiteral("VISA"), QStringLiteral("VISA"));
  m->TipoOperacion = 1;
  m->TotalTarjeta = Currency(40);
  m->TotalEfectivoEntregado = Currency(60);
  Guardar(*m);
  EXPECT_EQ(m->AplicaStock, 1);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("VISA"), -40.0}, {QStringLiteral("EFECTIVO"), -60.0}}));
}

TEST_F(MovimientosCaja, LaNotaDeCreditoDeUnCambioGuardaCeroEnTodoMenosElEfectivo) {
  AgregarPago(MedioPago::Tarjeta, 40, QStringLiteral("VISA"), QStringLiteral("VISA"));
  AgregarPago(MedioPago::Pagar(20), 10, QStringLiteral("PROPIO"), QStringLiteral("PAG"));
  m->TipoOperacion = 1;
  m->TotalTarjeta = Currency(40);
  m->TotalPagar20 = Currency(10);
  // This total has no line in Tarjetas, and its row is written all the same.
  m->TotalMercadoPago = Currency(5);
  m->TotalEfectivoEntregado = Currency(45);
  // With false as second argument the non-cash rows are still written, so the methods used stay on
  // record, but with amount zero. Cash alone keeps its value, -45. The four entered amounts add up
  // to the sale's 100.
  Guardar(*m, false);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("VISA"), 0.0},
                                   {QStringLiteral("PROPIO"), 0.0},
                                   {QStringLiteral("MERCADO PAGO"), 0.0},
                                   {QStringLiteral("EFECTIVO"), -45.0}}));
}

TEST_F(MovimientosCaja, LaGiftCardLlevaElCodigoDelClienteDeLaUltimaLineaDeEfectivo) {
  TGiftcards tarjeta;
  // The code ends up inside the row's name, as GIFTCARD (GC-77).
  tarjeta.scodigo = QStringLiteral("GC-77");
  AgregarPago(MedioPago::Efectivo, 30).Referencia = QStringLiteral("AF-1");
  AgregarPago(MedioPago::Efectivo, 20).Referencia = QStringLiteral("AF-2");
  // The engine receives just the address, so the card has to stay alive until Guardar has
  // finished.
  m->GiftCard = &tarjeta;
  m->ImporteGiftCard = Currency(50);
  // A third candidate for the customer code. The last cash line's AF-2 must win over both this one
  // and the first line's AF-1.
  m->CodigoAfiliado = QStringLiteral("AF-0");
  m->TotalEfectivoEntregado = Currency(50);
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("EFECTIVO"), 50.0}, {QStringLiteral("GIFTCARD (GC-77)"), 50.0}}));
  EXPECT_EQ(Movimiento(QStringLiteral("GIFTCARD (GC-77)")).value("scodcliente").toString(), QStringLiteral("AF-2"));
  EXPECT_TRUE(Movimiento(QStringLiteral("GIFTCARD (GC-77)")).value("srefpago").isNull());
  // The two cash lines, 30 and 20, share one row of 50, and its reference is also the last line's.
  EXPECT_EQ(Movimiento(QStringLiteral("EFECTIVO")).value("srefpago").toString(), QStringLiteral("AF-2"));
}

TEST_F(MovimientosCaja, MercadoPagoConRetiroEscribeDosFilasConLosDatosDeSuLineaYUnCuponDespuesDelCommit) {
  TTarjetas& mp = AgregarPago(MedioPago::MercadoPago, 1000, QStringLiteral("Mercado Pago (QR)"), QStringLiteral("CRE"));
  // The withdrawal comes on top of the sale: Total stays at 1000 and the 200 gets its own row, so
  // the rows add up to 1200.
  mp.CashOut = 200;
  mp.Resultado.Estado = QStringLiteral("approved");
  mp.Resultado.Comision = 12.5;
  m->Total = Currency(1000);
  m->TotalMercadoPago = Currency(1000);
  m->CashOut = Currency(200);
  m->ReferenciaPago = QStringLiteral("pago-55");
  ImprimirCuponPago = true;
  QStringList cupones;
  // Stays at -1 if the coupon is never printed. The callback counts the stored rows at the moment
  // it runs, so a 2 proves that both movements were already written before printing began.
  int movimientosAlImprimir = -1;
  m->ImprimirCuponMercadoPago = [&](const QString& Referencia, const QString& Impresora, IEtiquetaEstado*, bool) {
    cupones << Referencia + QLatin1Char('@') + Impresora;
    movimientosAlImprimir = Contar(QStringLiteral("Movcaja"));
  };
  Guardar(*m);
  EXPECT_EQ(Movimientos(),
            (TFilas{{QStringLiteral("MERCADO PAGO"), 1000.0}, {QStringLiteral("MERCADO PAGO CASH OUT"), 200.0}}));
  const QVariantMap fila = Movimiento(QStringLiteral("MERCADO PAGO"));
  EXPECT_EQ(fila.value("sestado").toString(), QStringLiteral("approved"));
  EXPECT_DOUBLE_EQ(fila.value("rcomision").toDouble(), 12.5);
  EXPECT_EQ(fila.value("srefpago").toString(), QStringLiteral("pago-55"));
  // The provider's details, such as state and fee, belong to the payment's row. The withdrawal's
  // row leaves the state null.
  EXPECT_TRUE(Movimiento(QStringLiteral("MERCADO PAGO CASH OUT")).value("sestado").isNull());
  // The withdrawal is part of the same payment: one coupon.
  EXPECT_EQ(cupones, (QStringList{QStringLiteral("pago-55@<Ninguna>")}));
  EXPECT_EQ(movimientosAlImprimir, 2);
}

// The callable is left as the engine created it. Asking for a coupon must then neither stop the
// save nor lose the row; the request just leaves a line in the log.
TEST_F(MovimientosCaja, SinImpresionDeCuponesInstaladaElCuponSoloSeRegistra) {
  AgregarPago(MedioPago::Unicobros, 100, QStringLiteral("Unicobros"), QStringLiteral("CRE"));
  m->TotalUnicobros = Currency(100);
  ImprimirCuponPago = true;
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("UNICOBROS"), 100.0}}));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Cupón de pago sin impresión instalada")));
}

TEST_F(MovimientosCaja, YappyEscribeSuFilaConLaReferenciaDeSuUltimaLineaYElEfectivoSoloLoQueQueda) {
  AgregarPago(MedioPago::Yappy, 600, QStringLiteral("Yappy"), QStringLiteral("CRE")).Referencia =
      QStringLiteral("YPD00000002");
  // The wallet covers the whole 600, so nothing is left for a cash row.
  m->Total = Currency(600);
  m->ReferenciaPago = QStringLiteral("ref-ventana");
  ImprimirCuponPago = true;
  Guardar(*m);
  // A Yappy-only sale: its row and no cash one; the reference is the paid code's, not the window's,
  // and no coupon is printed for it.
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("YAPPY"), 600.0}}));
  EXPECT_EQ(Movimiento(QStringLiteral("YAPPY")).value("srefpago").toString(), QStringLiteral("YPD00000002"));
  // No printing callback was assigned, so an attempt to print would have logged a text starting
  // with these words. Their absence shows that no coupon was asked for.
  EXPECT_FALSE(Log().Contiene(QStringLiteral("Cupón de pago")));

  // Two Yappy lines and cash: one row for the Yappy total with the last line's reference, the cash
  // row what the wallet leaves uncovered.
  Tarjetas.Clear();
  AgregarPago(MedioPago::Yappy, 250, QStringLiteral("Yappy"), QStringLiteral("CRE")).Referencia = QStringLiteral("A");
  AgregarPago(MedioPago::Yappy, 350, QStringLiteral("Yappy"), QStringLiteral("CRE")).Referencia = QStringLiteral("B");
  AgregarPago(MedioPago::Efectivo, 400).TotalBilletes = 400;
  m = NuevoMotor();
  // The lines add up to 250 + 350 = 600, which leaves 400 of the 1000 for cash.
  m->Total = Currency(1000);
  m->TotalEfectivoEntregado = Currency(400);
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("YAPPY"), 600.0}, {QStringLiteral("EFECTIVO"), 400.0}}));
  // The first sale's YAPPY row is still in the table, so the reference is looked up for this sale.
  EXPECT_EQ(Valor(QStringLiteral("SELECT srefpago FROM Movcaja WHERE scondpago = 'YAPPY' AND idventa = ") +
                  QuotedStr(m->IdVenta))
                .toString(),
            QStringLiteral("B"));
}

// Makes the first write of the save fail, then the second, and so on, until n is larger than the
// number of writes and the save goes through. After each failure neither the sale nor its
// movements may remain; after the success both must be complete.
TEST_F(MovimientosCaja, YappyYEfectivoSeGuardanEnterosONadaAunqueFalleCadaEscritura) {
  AgregarPago(MedioPago::Yappy, 600, QStringLiteral("Yappy"), QStringLiteral("CRE")).Referencia = QStringLiteral("Y1");
  AgregarPago(MedioPago::Efectivo, 400).TotalBilletes = 400;
  (void)ObtenerIdCajaAbierta();
  bool yappyFallo = false;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // Stops the loop if the save keeps failing for a reason other than the armed write.
    ASSERT_LE(n, 20) << "the save never ended";
    m = NuevoMotor();
    m->Total = Currency(1000);
    m->TotalEfectivoEntregado = Currency(400);
    // Cleared so that a message found below belongs to this round.
    Log().Limpiar();
    PruebasSQL::ArmarFalloEscritura(n);
    bool fallo = false;
    try {
      Guardar(*m);
    } catch (const std::exception&) {
      fallo = true;
    }
    // Placed after the catch so that it runs whether or not the save threw, and the counts that
    // follow work on a database without an armed failure.
    PruebasSQL::DesarmarFalloEscritura();
    const int ventas = Contar(QStringLiteral("Ventas"), QStringLiteral("id = ") + QuotedStr(m->IdVenta));
    if (fallo) {
      EXPECT_EQ(ventas, 0);
      EXPECT_TRUE(Movimientos().isEmpty());
      // Remembers a hit from any round, since the Yappy message appears just when the failing
      // write is that row's.
      yappyFallo = yappyFallo || Log().Contiene(QStringLiteral("Error al GuardarMovimientoDeCajaMain Yappy: "));
      continue;
    }
    EXPECT_EQ(ventas, 1);
    EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("YAPPY"), 600.0}, {QStringLiteral("EFECTIVO"), 400.0}}));
    break;
  }
  // One of the failed writes was the Yappy row's, named by its guard.
  EXPECT_TRUE(yappyFallo);
}

TEST_F(MovimientosCaja, UnaNotaDeCreditoPagadaConYappyGuardaSuFilaNegativa) {
  AgregarPago(MedioPago::Yappy, 100, QStringLiteral("Yappy"), QStringLiteral("CRE"));
  m->TipoOperacion = 1;
  // Neither a wallet total nor cash is set on the engine. The line's 100 covers the sale, so one
  // row of -100 comes out and no cash row.
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("YAPPY"), -100.0}}));
}

TEST_F(MovimientosCaja, UnaVentaACreditoSoloEscribeSuLinea) {
  AgregarPago(MedioPago::Efectivo, 100).TotalBilletes = 100;
  // With a condition other than CDO the sale itself is stored but no cash movement is, even though
  // a cash line and an amount handed over are present.
  m->CondicionVenta = QStringLiteral("CRE");
  m->TotalEfectivoEntregado = Currency(100);
  Guardar(*m);
  EXPECT_TRUE(Movimientos().isEmpty());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Cobrando Venta idCondVenta<>CDO Total=")));
}

TEST_F(MovimientosCaja, LosProveedoresEscribenSusFilasEnOrden) {
  AgregarPago(MedioPago::Clover, 10, QStringLiteral("Clover"), QStringLiteral("CLOVER")).idCuotas = QStringLiteral("c");
  AgregarPago(MedioPago::FiservCredito, 10, QStringLiteral("PinPad - Fiserv"), QStringLiteral("CREDITO - FISERV"));
  AgregarPago(MedioPago::Transferencia, 10, QStringLiteral("Transferencia"), QStringLiteral("EFE"));
  AgregarPago(MedioPago::TarjetaCuentaCorriente, 10, QStringLiteral("Cuenta Corriente"),
              QStringLiteral("CUENTA CORRIENTE"));
  AgregarPago(MedioPago::Payway, 10, QStringLiteral("Payway"), QStringLiteral("CRE")).idCuotas = QStringLiteral("pw");
  m->TotalClover = m->TotalFiserv = m->TotalTransferencia = m->TotalTarjetaCuentaCorriente = Currency(10);
  // These two of the three have no line in Tarjetas: QR Bind and SuperPos get their rows from the
  // totals. Seven providers at 10 make 70, and the 30 in cash completes the 100.
  m->TotalQRBind = m->TotalSuperPos = m->TotalPayway = Currency(10);
  m->TotalEfectivoEntregado = Currency(30);
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("CLOVER"), 10.0},
                                   {QStringLiteral("CREDITO - FISERV"), 10.0},
                                   {QStringLiteral("TRANSFERENCIA"), 10.0},
                                   {QStringLiteral("CUENTA CORRIENTE"), 10.0},
                                   {QStringLiteral("QR BIND"), 10.0},
                                   {QStringLiteral("PVS - SUPERPOS"), 10.0},
                                   {QStringLiteral("PAYWAY"), 10.0},
                                   {QStringLiteral("EFECTIVO"), 30.0}}));
  // Clover keeps its details without the plan; Payway takes them from its own line.
  EXPECT_TRUE(Movimiento(QStringLiteral("CLOVER")).value("idcuotasxcondpago").isNull());
  // The line never sets the instalments, so this is the value a payment result starts with. The
  // Fiserv row below has no such details and stays null.
  EXPECT_EQ(Movimiento(QStringLiteral("CLOVER")).value("icuotas").toInt(), 1);
  EXPECT_EQ(Movimiento(QStringLiteral("PAYWAY")).value("idcuotasxcondpago").toString(), QStringLiteral("pw"));
  EXPECT_TRUE(Movimiento(QStringLiteral("CREDITO - FISERV")).value("icuotas").isNull());
}

TEST_F(MovimientosCaja, SinLaColumnaDeReferenciaLosMediosPropiosSeGuardanSinElla) {
  // A fatal failure inside a helper returns from the helper alone. The wrapper ends the test as
  // well, so it can't go on with the columns still in place.
  ASSERT_NO_FATAL_FAILURE(QuitarColumnasOpcionales());
  AgregarPago(MedioPago::Pagar(23), 100, QStringLiteral("PROPIO"), QStringLiteral("PAG"));
  m->MovCaja = &MovCaja;
  m->TotalPagar23 = Currency(100);
  // There is no column left to hold this reference. The save must drop it and still write the row
  // with its full amount.
  m->ReferenciaPago = QStringLiteral("R");
  Guardar(*m);
  EXPECT_EQ(Movimientos(), (TFilas{{QStringLiteral("PROPIO"), 100.0}}));
}

}  // namespace
