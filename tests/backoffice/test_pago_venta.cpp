// Paying a credit sale from the list: the balance, the 0.25 tolerance, one movement per medium in
// the list's order with the till's kind and no customer, the Mercado Pago reference kept, and no
// failure leaving a sale half-paid.
#include "tests/backoffice/ventas_tab_prueba.h"

#include "data/globales_estructuras.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

namespace {

// Pays registered sales through PagarVentaACredito and checks the result in three places: the
// Ventas row, the MovCaja rows in the database and the MovCaja table in memory. A test registers a
// sale, pays it with Pagar and reads it back with Venta and Movimientos. SetUp has to run first,
// because it creates the payment conditions table and asks for the open till. The table in memory
// is shared by the payments of a test, so its checks compare against a count taken beforehand.
class PagoVenta : public EntornoVentasTab {
protected:
  void SetUp() override {
    EntornoVentasTab::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the setup would carry on over a broken environment.
    if (HasFatalFailure()) return;
    QString error;
    // The table is created without rows; a test that needs payment conditions inserts its own.
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("TiposCondPago"),
                              Modelo::SentenciaCrearTablaDesdeModelo(QStringLiteral("Tiposcondpago"),
                                                                     QString::fromUtf8(DocumentoModelo(QStringLiteral("Tiposcondpago")))),
                              error))
        << error.toStdString();
    // The box the payments go into.
    ObtenerIdCajaAbierta();
  }
  // With Saldo at nullopt the sale keeps a null rtotsaldo, and a payment then counts from Bruto:
  // 1000 less 400 leaves 600.
  QString Credito(double Bruto, std::optional<double> Saldo, const QString& Cond = QStringLiteral("CRE")) {
    TRegistro r;
    r.Cond = Cond;
    r.Bruto = Bruto;
    r.Saldo = Saldo;
    r.Cliente = kClienteObrien;
    return Registrar(r);
  }
  // Lists the sale afresh into a new table on each call, so a second payment starts from the
  // balance the first one left.
  TResultadoPagoCuenta Pagar(const QString& Id, const TPagoVentaCredito& P) {
    TMemTable lista;
    return PagarVentaACredito(Listada(Id, lista), P, &MovCaja);
  }
  // The id must exist: first() on an empty list is invalid.
  QVariantMap Venta(const QString& Id) { return Filas(QStringLiteral("SELECT * FROM Ventas WHERE id=") + QuotedStr(Id)).first(); }
  // Ordering by rowid returns the movements as they were inserted, which the test of the media
  // order relies on.
  QList<QVariantMap> Movimientos(const QString& Id) {
    return Filas(QStringLiteral("SELECT * FROM MovCaja WHERE idventa=") + QuotedStr(Id) + QStringLiteral(" ORDER BY rowid"));
  }
  static TPagoVentaCredito Efectivo(double Importe) {
    TPagoVentaCredito p;
    p.Efectivo = Importe;
    return p;
  }
};

TEST_F(PagoVenta, UnPagoParcialEnEfectivoBajaElSaldoYEscribeUnMovimientoSinCliente) {
  const QString id = Credito(1000, std::nullopt);
  const int enMemoria = MovCaja.RecordCount();
  const TResultadoPagoCuenta r = Pagar(id, Efectivo(400));
  ASSERT_TRUE(r.Aplicado) << r.Error.toStdString();
  const QVariantMap v = Venta(id);
  EXPECT_DOUBLE_EQ(v.value("rtotsaldo").toDouble(), 600);
  EXPECT_TRUE(v.value("fcancelacion").isNull());
  // Both hold after the same update: updatedon is null although the row has changed, and the
  // operator is recorded.
  EXPECT_TRUE(v.value("updatedon").isNull());
  EXPECT_EQ(v.value("soperadormodificacion").toString(), QStringLiteral("admin"));
  const QList<QVariantMap> m = Movimientos(id);
  ASSERT_EQ(m.size(), 1);
  EXPECT_DOUBLE_EQ(m[0].value("rimporte").toDouble(), 400);
  EXPECT_EQ(m[0].value("scondpago").toString(), QStringLiteral("EFECTIVO"));
  // The customer appears in the text while idcliente stays null. The apostrophe in the name must
  // survive the write.
  EXPECT_EQ(m[0].value("sobservacion").toString(), QStringLiteral("Pago de O'BRIEN SEAN"));
  EXPECT_TRUE(m[0].value("idcliente").isNull());
  // The till's payment kind: the smallest id of kind 2, with its name.
  EXPECT_EQ(m[0].value("idtipomovcaja").toString(), QStringLiteral("bbbbbbbb-0000-0000-0000-000000000002"));
  EXPECT_EQ(m[0].value("stipomovcaja").toString(), QStringLiteral("Retiro"));
  EXPECT_EQ(m[0].value("idcaja").toString(), ObtenerIdCajaAbierta());
  EXPECT_EQ(m[0].value("idpv").toInt(), kPuntoVenta);
  EXPECT_EQ(m[0].value("bmovimientoauto").toString(), QStringLiteral("T"));
  EXPECT_EQ(m[0].value("banulado").toString(), QStringLiteral("F"));
  EXPECT_EQ(m[0].value("soperadorcreacion").toString(), QStringLiteral("admin"));
  // The movement joins the window's movements, positioned where the receipt reads it.
  ASSERT_EQ(MovCaja.RecordCount(), enMemoria + 1);
  // Locate also moves the cursor to the row it finds, and the two field reads below depend on
  // that.
  ASSERT_TRUE(MovCaja.Locate(QStringLiteral("id"), m[0].value("id")));
  EXPECT_DOUBLE_EQ(MovCaja.FieldByName(QStringLiteral("rImporte")).AsFloat(), 400);
  EXPECT_EQ(MovCaja.FieldByName(QStringLiteral("sCondPago")).AsString(), QStringLiteral("EFECTIVO"));
  ASSERT_EQ(r.Recibos.size(), 1u);
  EXPECT_EQ(r.Recibos[0].id, m[0].value("id").toString());

  // The second payment reads the balance the list shows now.
  ASSERT_TRUE(Pagar(id, Efectivo(600)).Aplicado);
  EXPECT_DOUBLE_EQ(Venta(id).value("rtotsaldo").toDouble(), 0);
  // The cancellation date, null after the first payment, is set once 600 less 600 leaves nothing
  // owed.
  EXPECT_FALSE(Venta(id).value("fcancelacion").isNull());
}

// An accepted excess is not carried as a negative balance: paying 1000.20 on 1000 stores 0, not
// -0.20.
TEST_F(PagoVenta, HastaVeinticincoCentavosDeMasSeAceptan) {
  const struct {
    double pago;
    bool aplicado;
  } casos[] = {{1000.20, true}, {1000.25, true}, {1000.30, false}, {1000, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pago);
    // Each case needs its own sale, since an accepted payment leaves nothing owed for the next
    // one.
    const QString id = Credito(1000, std::nullopt);
    const TResultadoPagoCuenta r = Pagar(id, Efectivo(c.pago));
    EXPECT_EQ(r.Aplicado, c.aplicado);
    const QVariantMap v = Venta(id);
    if (c.aplicado) {
      EXPECT_DOUBLE_EQ(v.value("rtotsaldo").toDouble(), 0);
      EXPECT_FALSE(v.value("fcancelacion").isNull());
      EXPECT_EQ(Movimientos(id).size(), 1);
    } else {
      EXPECT_EQ(r.Error, QStringLiteral("El Pago no puede ser mayor al monto adeudado."));
      // Still null rather than 1000: a refused payment leaves the stored balance as it was.
      EXPECT_TRUE(v.value("rtotsaldo").isNull());
      EXPECT_TRUE(Movimientos(id).isEmpty());
    }
  }
}

TEST_F(PagoVenta, LosMediosVanEnOrdenMercadoPagoCloverTarjetaEfectivoConSusNombres) {
  TPagoVentaCredito p;
  p.MercadoPago = 100;
  p.ReferenciaPago = QStringLiteral("MP-98765");
  p.Clover = 200;
  p.Tarjeta = 300;
  p.NombreTarjeta = QStringLiteral("VISA CREDITO");
  p.Efectivo = 50;
  using TFilas = QList<QStringList>;
  // Reduces each movement to medium, amount and reference, so one comparison covers content and
  // order together.
  auto leer = [&](const QString& Id) {
    TFilas f;
    for (const QVariantMap& m : Movimientos(Id))
      f << QStringList{m.value("scondpago").toString(), QString::number(m.value("rimporte").toDouble()),
                       m.value("srefpago").toString()};
    return f;
  };
  // Without payment conditions of those kinds, the media's own names.
  const QString sinTipos = Credito(1000, 900);
  ASSERT_TRUE(Pagar(sinTipos, p).Aplicado);
  EXPECT_EQ(leer(sinTipos), (TFilas{{"MERCADO PAGO", "100", "MP-98765"}, {"CLOVER", "200", ""}, {"VISA CREDITO", "300", ""}, {"EFECTIVO", "50", ""}}));
  // The four media add up to 650, taken from the stored balance of 900 and not from the gross of
  // 1000, which would leave 350.
  EXPECT_DOUBLE_EQ(Venta(sinTipos).value("rtotsaldo").toDouble(), 250);

  // With them, their descriptions, so the closing counts each under its medium.
  Ejecutar(QStringLiteral("INSERT INTO TiposCondPago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                          "('cp-3', %1, 'MP', 'MERCADO PAGO QR', 3, 'T'), ('cp-9', %1, 'CLV', 'CLOVER LAN', 9, 'T')")
               .arg(QuotedStr(kIdEmpresa)));
  // The conditions inserted after the first payment must be picked up by this one. Mercado Pago
  // takes the description of kind 3 and Clover that of kind 9, while the card keeps the name given
  // in the payment.
  const QString conTipos = Credito(1000, std::nullopt);
  ASSERT_TRUE(Pagar(conTipos, p).Aplicado);
  EXPECT_EQ(leer(conTipos), (TFilas{{"MERCADO PAGO QR", "100", "MP-98765"}, {"CLOVER LAN", "200", ""}, {"VISA CREDITO", "300", ""}, {"EFECTIVO", "50", ""}}));

  // Clover alone.
  TPagoVentaCredito clover;
  clover.Clover = 200;
  const QString soloClover = Credito(500, std::nullopt);
  ASSERT_TRUE(Pagar(soloClover, clover).Aplicado);
  // Media left at zero write no movement, so a single row is expected.
  EXPECT_EQ(leer(soloClover), (TFilas{{"CLOVER LAN", "200", ""}}));
  EXPECT_DOUBLE_EQ(Venta(soloClover).value("rtotsaldo").toDouble(), 300);
}

TEST_F(PagoVenta, SinSaldoAbiertoNadaSeEscribeYSinNombreDeTipoEsPagoContado) {
  const struct {
    const char* caso;
    double bruto;
    std::optional<double> saldo;
    const char* cond;
  } nada[] = {{"contado", 1000, std::nullopt, "CDO"}, {"contado en minúsculas", 1000, 1000, "cdo"}, {"pagada", 1000, 0, "CRE"}};
  // The second case has 1000 open and must still be skipped, so the condition decides as well as
  // the balance, even in lower case. Not applied with an empty error means there was nothing to
  // do, unlike a refusal, which carries a message.
  for (const auto& c : nada) {
    SCOPED_TRACE(c.caso);
    const QString id = Credito(c.bruto, c.saldo, QLatin1String(c.cond));
    const TResultadoPagoCuenta r = Pagar(id, Efectivo(100));
    EXPECT_FALSE(r.Aplicado);
    EXPECT_TRUE(r.Error.isEmpty());
    EXPECT_TRUE(Movimientos(id).isEmpty());
  }
  // A credit note is listed negative: nothing owed either.
  TRegistro nc;
  nc.Tipo = QStringLiteral("NCB");
  nc.Cond = QStringLiteral("CRE");
  const QString nota = Registrar(nc);
  EXPECT_FALSE(Pagar(nota, Efectivo(100)).Aplicado);
  EXPECT_TRUE(Movimientos(nota).isEmpty());
  // Nothing paid: nothing written, nothing refused.
  const QString abierta = Credito(1000, std::nullopt);
  const TResultadoPagoCuenta cero = Pagar(abierta, TPagoVentaCredito());
  EXPECT_FALSE(cero.Aplicado);
  EXPECT_TRUE(cero.Error.isEmpty());
  EXPECT_TRUE(Venta(abierta).value("rtotsaldo").isNull());

  // A kind 2 without a name is written as "Pago Contado".
  Ejecutar(QStringLiteral("UPDATE TiposMovCaja SET stipomovcaja=NULL WHERE itipo=2"));
  // This sale can still be paid because the zero payment above left it untouched.
  ASSERT_TRUE(Pagar(abierta, Efectivo(10)).Aplicado);
  EXPECT_EQ(Movimientos(abierta).value(0).value("stipomovcaja").toString(), QStringLiteral("Pago Contado"));
}

// Makes the nth write fail, with n growing until the payment succeeds. Write 1 is the balance and
// writes 2 to 4 are the movements, so n = 5 is the first pass in which the failure is never
// reached. The same sale serves for all passes, which works only if each failed attempt is fully
// undone.
TEST_F(PagoVenta, UnaEscrituraQueFallaNoDejaNadaAMedias) {
  const QString id = Credito(1000, std::nullopt);
  TPagoVentaCredito p;
  p.MercadoPago = 100;
  p.ReferenciaPago = QStringLiteral("MP-1");
  p.Tarjeta = 300;
  p.NombreTarjeta = QStringLiteral("VISA");
  p.Efectivo = 50;
  const int enMemoria = MovCaja.RecordCount();
  const int enArchivo = Contar(QStringLiteral("MovCaja"));
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // Bounds the loop, which otherwise has no end if the payment never succeeds.
    ASSERT_LE(n, 5) << "the payment never ended";
    PruebasSQL::ArmarFalloEscritura(n);
    const TResultadoPagoCuenta r = Pagar(id, p);
    // Disarmed before the checks, because on the last pass the failure has not fired and would
    // still be pending.
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Aplicado) {
      EXPECT_EQ(n, 5);  // the balance and three movements
      // 1000 less 100, 300 and 50.
      EXPECT_DOUBLE_EQ(Venta(id).value("rtotsaldo").toDouble(), 550);
      EXPECT_EQ(Contar(QStringLiteral("MovCaja")), enArchivo + 3);
      EXPECT_EQ(MovCaja.RecordCount(), enMemoria + 3);
      break;
    }
    EXPECT_TRUE(r.Error.startsWith(n == 1 ? QStringLiteral("No se Puede aplicar pago al comprobante. Error\r\n")
                                          : QStringLiteral("No se puede Agregar MovCaja: ")))
        << r.Error.toStdString();
    EXPECT_TRUE(r.Error.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << r.Error.toStdString();
    EXPECT_TRUE(r.Recibos.empty());
    // From n = 2 on the balance had already been written when a movement failed, so a null here
    // shows that it was rolled back.
    EXPECT_TRUE(Venta(id).value("rtotsaldo").isNull());
    EXPECT_EQ(Contar(QStringLiteral("MovCaja")), enArchivo);
    // The table in memory must be undone too: with n = 4, two movements had been written before
    // the failure.
    EXPECT_EQ(MovCaja.RecordCount(), enMemoria);
  }
}

TEST_F(PagoVenta, SinSRefPagoElPagoSeGuardaIgual) {
  // The columns go before the sale is registered and paid, so a payment that carries a reference
  // must still be applied and leave its movement.
  QuitarColumnasOpcionales();
  const QString id = Credito(1000, std::nullopt);
  TPagoVentaCredito p;
  p.MercadoPago = 100;
  p.ReferenciaPago = QStringLiteral("MP-1");
  const TResultadoPagoCuenta r = Pagar(id, p);
  ASSERT_TRUE(r.Aplicado) << r.Error.toStdString();
  EXPECT_EQ(Movimientos(id).size(), 1);
}

}  // namespace
