// Cash-box totals and customer balances on a real encrypted database, the cloud through a fake hook.
#include "tests/support/entorno.h"

#include "data/globales_caja.h"

#include <QElapsedTimer>
#include <functional>

namespace {

// Tests the cash-box totals, the tally of deleted sales and the customer balance against
// hand-built tables whose expected sums can be worked out by hand. SetUp opens the global
// database, starts log capture, fixes the point of sale at 3 and creates the tables empty; short
// helpers then insert the rows a test needs. The code under test reads global state, namely the
// point of sale and the offline and cloud-login flags, so SetUp sets it and TearDown puts it back.
// The balance tests also install a fake cloud hook that counts or records its calls, which shows
// whether the answer came from the cloud or from local rows.
class Caja : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    // The point of sale is a process-wide global, so its earlier value is kept for TearDown;
    // otherwise the 3 would leak into whichever test runs next.
    m_idPVAnterior = idPV;
    idPV = 3;
    ModoFueraDeLinea = false;
    LoginPorNube = false;
    Ejecutar("CREATE TABLE Cajas (id VARCHAR(36), idPV INTEGER, fInicio VARCHAR(30), fCierre VARCHAR(30),"
             " rSaldoInicial DOUBLE PRECISION, rEntradas DOUBLE PRECISION, rSalidas DOUBLE PRECISION,"
             " rSaldoFinal DOUBLE PRECISION, sOperadorApertura VARCHAR(50), sOperadorCierre VARCHAR(50),"
             " rCanVentasEliminadas DOUBLE PRECISION, rTotVentasEliminadas DOUBLE PRECISION)");
    Ejecutar("CREATE TABLE MovCaja (id VARCHAR(36), idCaja VARCHAR(36), idPV INTEGER, idVenta VARCHAR(36),"
             " idCliente VARCHAR(36), sCondPago VARCHAR(50), rImporte DOUBLE PRECISION, rSaldoDisponible DOUBLE PRECISION,"
             " bAnulado CHAR(1), DeletedOn VARCHAR(30), UpdatedOn VARCHAR(30))");
    Ejecutar("CREATE TABLE TiposCondPago (id VARCHAR(36), sDescripcion VARCHAR(50), iTipo INTEGER, sCondPago VARCHAR(5),"
             " bActivo CHAR(1), DeletedOn VARCHAR(30))");
    Ejecutar("CREATE TABLE Ventas (id VARCHAR(36), idPV INTEGER, idCliente VARCHAR(36), sCondVenta VARCHAR(5),"
             " fCarga VARCHAR(30), fCancelacion VARCHAR(30), bAnulado CHAR(1), rTotBruto DOUBLE PRECISION,"
             " rTotSaldo DOUBLE PRECISION, iAplicStock INTEGER, UpdatedOn VARCHAR(30))");
    Ejecutar("CREATE TABLE Clientes (id VARCHAR(36), bActivo CHAR(1), sCondicionIVA VARCHAR(30), rLimiteCredito DOUBLE PRECISION)");
  }
  void TearDown() override {
    idPV = m_idPVAnterior;
    ModoFueraDeLinea = false;
    LoginPorNube = false;
    EntornoDatos::TearDown();
  }

  // Inserts one box. An empty closing date is stored as NULL, which is what makes the box open.
  // The deleted-sales columns are left out and stay NULL, and a later test depends on that.
  void Caja_(const QString& id, int pv, const QString& inicio, const QString& cierre, double saldo) {
    Ejecutar(QStringLiteral("INSERT INTO Cajas (id, idPV, fInicio, fCierre, rSaldoInicial) VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotedStr(id), QString::number(pv), QuotedStr(inicio), cierre.isEmpty() ? "NULL" : QuotedStr(cierre),
                      FormatearNumeroSQL(saldo)));
  }
  // A movement; an empty text is NULL.
  void Mov(const QString& caja, int pv, const QString& venta, const QString& cliente, const QString& cond, double importe,
           const QString& borrado = {}, double disponible = 0, const QString& anulado = "F", const QString& subido = {}) {
    auto v = [](const QString& t) { return t.isEmpty() ? QStringLiteral("NULL") : QuotedStr(t); };
    // The first call fills nine markers in one pass and leaves %10 for the second, which replaces
    // the lowest marker still in the text. A value that itself contained a percent sign and a
    // digit would therefore be altered by that second call, so keep such text out of the test
    // data.
    Ejecutar(QStringLiteral("INSERT INTO MovCaja (idCaja, idPV, idVenta, idCliente, sCondPago, rImporte, DeletedOn,"
                            " rSaldoDisponible, bAnulado, UpdatedOn) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                 .arg(v(caja), QString::number(pv), v(venta), v(cliente), v(cond), FormatearNumeroSQL(importe), v(borrado),
                      FormatearNumeroSQL(disponible), v(anulado))
                 .arg(v(subido)));
  }
  // Movements are tied to a condition by its description: the text given here must equal the
  // sCondPago text of the movement, while the condition's own sCondPago column holds a short code
  // such as TRA.
  void Cond(const QString& descripcion, int tipo, const QString& corto = "X", const QString& borrado = {},
            const QString& activo = "T") {
    Ejecutar(QStringLiteral("INSERT INTO TiposCondPago (sDescripcion, iTipo, sCondPago, bActivo, DeletedOn) VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotedStr(descripcion), QString::number(tipo), QuotedStr(corto), QuotedStr(activo),
                      borrado.isEmpty() ? "NULL" : QuotedStr(borrado)));
  }
  // True as soon as one captured channel holds the fragment. It does not tell which channel or
  // which call wrote it, so a test that repeats a message has to clear the channels in between.
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }

  int m_idPVAnterior = 0;
};

// Opening time of most test boxes. Dates are stored as fixed-width UTC text, so comparing them as
// text gives the same order as comparing them as times.
const QString kInicio = "2024-05-10T12:00:00.000Z";
const QString kBorrado = "2024-05-11T09:00:00.000Z";

}  // namespace

TEST_F(Caja, ObtenerIdCajaAbiertaAbreUnaSolaVezYEligeLaMasReciente) {
  // The table is empty here, so this call has to create the box; the next one must find that row
  // again instead of adding a second.
  const QString nueva = ObtenerIdCajaAbierta();
  EXPECT_EQ(nueva.size(), 36);
  EXPECT_EQ(ObtenerIdCajaAbierta(), nueva);
  EXPECT_EQ(ObtenerSaldoInicialCaja(nueva), 0);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Cajas", "idPV=3 AND fCierre IS NULL"), 1);

  Ejecutar("DELETE FROM Cajas");
  Caja_("VIEJA", 3, "2024-05-01T08:00:00.000Z", {}, 10);
  Caja_("NUEVA", 3, "2024-05-09T08:00:00.000Z", {}, 20);
  // Each decoy opened later than NUEVA and fails on one condition only: this one is closed, and
  // OTROPV belongs to point of sale 4. Picking simply the latest opening would return one of them.
  Caja_("CERRADA", 3, "2024-05-10T08:00:00.000Z", "2024-05-10T20:00:00.000Z", 30);
  Caja_("OTROPV", 4, "2024-05-11T08:00:00.000Z", {}, 40);
  EXPECT_EQ(ObtenerIdCajaAbierta(), "NUEVA");
  EXPECT_EQ(ObtenerSaldoInicialCaja("NUEVA"), 20);
  EXPECT_EQ(ObtenerSaldoInicialCaja("OTROPV"), 0);  // another point of sale's box
}

TEST_F(Caja, CadaTotalCuentaSoloSusMovimientos) {
  Caja_("C1", 3, kInicio, {}, 500);
  // Same opening time and point of sale as C1 but no movements, so a total that ignored the box id
  // would show up here as a non-zero result.
  Caja_("C2", 3, kInicio, {}, 75);
  // VISA and VISA VIEJA carry types 1 and 2 for the card total, the second one deleted. EFECTIVO
  // and the gift cards get no condition at all, so their totals must work from the text of the
  // movement.
  Cond("VISA", 1);
  Cond("VISA VIEJA", 2, "X", kBorrado);
  Cond("POSNET", 6);
  Cond("CLOVER", 9);
  Cond("MP", 3);
  Cond("QRBIND", 11);
  Cond("SUPERPOS", 12);
  Cond("UNICOBROS", 13);
  Cond("PAYWAY", 14);
  // Three conditions share type 5 and differ in short code and deletion, which separates the two
  // tests a transfer has to pass: TRANSF VIEJA still counts, TRANSF OTRA does not.
  Cond("TRANSFERENCIA", 5, "TRA");
  Cond("TRANSF VIEJA", 5, "TRA", kBorrado);
  Cond("TRANSF OTRA", 5, "OTR");
  Cond("CHEQUE", 4, "CHQ");
  for (int t = 20; t <= 24; ++t) Cond(QStringLiteral("PAGAR%1").arg(t), t);

  // With no customer and a sale, this is plain cash taken. Together with the deleted 3 below it
  // makes the expected 103; the 1000 of point of sale 9 stays out of that total but does enter the
  // cash balance of the box.
  Mov("C1", 3, "V", {}, "EFECTIVO", 100);
  Mov("C1", 3, "V", {}, "EFECTIVO", 3, kBorrado);       // deleted: cash looks at neither
  // This 200 and the 400 without a sale make the 600 of cash collections: the customer decides,
  // whether or not there is a sale.
  Mov("C1", 3, "V", "K", "EFECTIVO", 200);              // with customer: a customer payment
  Mov("C1", 3, {}, "K", "EFECTIVO", 400);
  Mov("C1", 3, {}, {}, "EFECTIVO", -50);                // a withdrawal
  Mov("C1", 9, "V", {}, "EFECTIVO", 1000);              // another point of sale, same box
  Mov("C2X", 3, "V", {}, "EFECTIVO", 5000);             // another box
  Mov("C1", 3, "V", {}, "MERCADO PAGO CASH OUT", 30);
  // The card total of 30 is this 10 plus the deleted 20. The 40 drops out through its deleted
  // condition, the 80 for lack of a sale, and the 7 with a customer goes to the other collections.
  Mov("C1", 3, "V", {}, "VISA", 10);
  Mov("C1", 3, "V", {}, "VISA", 20, kBorrado);          // deleted movement: still a card payment
  Mov("C1", 3, "V", {}, "VISA VIEJA", 40);              // its payment condition is deleted
  Mov("C1", 3, {}, {}, "VISA", 80);                     // not a payment of a sale
  Mov("C1", 3, {}, "K", "VISA", 7);
  Mov("C1", 3, "V", {}, "POSNET", 11);
  Mov("C1", 3, "V", {}, "CLOVER", 12);
  Mov("C1", 3, "V", {}, "MP", 13);
  Mov("C1", 3, "V", {}, "QRBIND", 14);
  Mov("C1", 3, "V", {}, "SUPERPOS", 15);
  Mov("C1", 3, "V", {}, "UNICOBROS", 16);
  Mov("C1", 3, "V", {}, "PAYWAY", 17);
  // Transfers add up to 44, this 21 plus the 23 below. Unlike cards, a deleted movement is left
  // out here while a deleted condition is not, so the two filters must not be merged into one
  // shared rule.
  Mov("C1", 3, "V", {}, "TRANSFERENCIA", 21);
  Mov("C1", 3, "V", {}, "TRANSFERENCIA", 22, kBorrado);
  Mov("C1", 3, "V", {}, "TRANSF VIEJA", 23);            // deleted condition: still a transfer
  Mov("C1", 3, "V", {}, "TRANSF OTRA", 24);             // not 'TRA'
  Mov("C1", 3, "V", {}, "CHEQUE", 31);
  Mov("C1", 3, "V", {}, "CHEQUE", 32, kBorrado);
  Mov("C1", 3, "V", {}, "PAGAR20", 41);
  Mov("C1", 3, "V", {}, "PAGAR20", 42, kBorrado);
  // Gives 51, 52, 53 and 54 for types 21 to 24, so a function that read its neighbour's type would
  // return a visibly different amount.
  for (int t = 21; t <= 24; ++t) Mov("C1", 3, "V", {}, QStringLiteral("PAGAR%1").arg(t), 30 + t);
  // Gift cards are recognised by how the text begins, whatever number follows, and the deleted one
  // counts too: 61 + 62 = 123.
  Mov("C1", 3, "V", {}, "GIFTCARD 123", 61);
  Mov("C1", 3, "V", {}, "GIFTCARD 9", 62, kBorrado);
  Mov("C1", 3, "V", {}, "BITCOIN", 99);                 // matches no payment condition

  // The sign of iAplicStock sets the direction: -1 adds the sale and 1 subtracts the credit note,
  // so C1 gets 300 - 50 = 250. Ventas has no box column; a sale is matched by point of sale and by
  // a load time not before the opening.
  Ejecutar("INSERT INTO Ventas (idPV, sCondVenta, fCarga, rTotBruto, iAplicStock) VALUES"
           " (3, 'CTA', '2024-05-10T13:00:00.000Z', 300, -1),"   // a credit sale
           " (3, 'CTA', '2024-05-10T14:00:00.000Z', 50, 1),"     // a credit note
           " (3, 'CDO', '2024-05-10T13:00:00.000Z', 700, -1),"   // a cash sale
           " (3, 'CTA', '2024-05-10T11:59:59.000Z', 800, -1),"   // before the box opened
           " (4, 'CTA', '2024-05-10T13:00:00.000Z', 900, -1)");  // another point of sale

  struct Caso {
    const char* nombre;
    std::function<double(const QString&)> total;
    double enC1;
  };
  const std::vector<Caso> casos = {
      {"Efectivo", TotalEfectivoCaja, 103},
      {"CashOutMP", TotalCashOutMPCaja, 30},
      {"CobranzasEfectivo", TotalCobranzasEfectivoCaja, 600},
      {"CobranzasOtras", TotalCobranzasOtrasCaja, 7},
      {"Tarjetas", TotalTarjetasCaja, 30},
      {"Posnet", TotalPosnetCaja, 11},
      {"Clover", TotalCloverCaja, 12},
      {"MercadoPago", TotalMercadoPagoCaja, 13},
      {"QRBind", TotalQRBindCaja, 14},
      {"SuperPos", TotalSuperPosCaja, 15},
      {"Unicobros", TotalUnicobrosCaja, 16},
      {"Payway", TotalPaywayCaja, 17},
      {"Transferencias", TotalTransferenciasCaja, 44},
      {"Cheques", TotalChequesCaja, 31},
      {"Pagar20", TotalPagar20Caja, 41},
      {"Pagar21", TotalPagar21Caja, 51},
      {"Pagar22", TotalPagar22Caja, 52},
      {"Pagar23", TotalPagar23Caja, 53},
      {"Pagar24", TotalPagar24Caja, 54},
      {"GiftCards", TotalGiftCardsCaja, 123},
      {"ACredito", TotalACreditoCaja, 250},
  };
  for (const auto& c : casos) {
    EXPECT_DOUBLE_EQ(c.total("C1"), c.enC1) << c.nombre;
    // Credit is left out of the zero check because C2 opened at the same instant on the same point
    // of sale, so the same credit sales fall within its period.
    if (QString(c.nombre) != "ACredito") {
      EXPECT_EQ(c.total("C2"), 0) << c.nombre << " de una caja sin movimientos";
    }
    // The quote would end the SQL literal early if the id were pasted in unescaped; escaped, it is
    // merely a box that does not exist and totals 0.
    EXPECT_EQ(c.total("O'Hara"), 0) << c.nombre << " con una comilla en el id";
  }
  // The balance is 2153: the opening 500 plus every EFECTIVO movement of the box, whether deleted,
  // with a customer, negative or from another point of sale. It is therefore not the sum of the
  // cash totals above.
  EXPECT_DOUBLE_EQ(ObtenerSaldoEfectivoCaja("C1"), 500 + 100 + 3 + 200 + 400 - 50 + 1000);
  EXPECT_DOUBLE_EQ(ObtenerSaldoEfectivoCaja("C2"), 75);
  EXPECT_EQ(ObtenerSaldoEfectivoCaja("NO EXISTE"), 0);
}

TEST_F(Caja, SumarVentasEliminadasAcumulaEnLaCajaAbiertaYFallaLimpio) {
  Caja_("C1", 3, kInicio, {}, 0);
  Caja_("C0", 3, "2024-05-01T12:00:00.000Z", "2024-05-02T12:00:00.000Z", 0);
  // Both columns of C1 are still NULL, and in SQL NULL plus a number is NULL, so the first call
  // has to treat NULL as zero. After the second call they hold 2 + 1 = 3 and 150.5 + 0.25 =
  // 150.75.
  EXPECT_TRUE(SumarVentasEliminadasCaja(2, 150.5));
  EXPECT_TRUE(SumarVentasEliminadasCaja(1, 0.25));
  EXPECT_EQ(ObtenerValorTablaRealDesdeFS("rCanVentasEliminadas", "Cajas", "id='C1'"), 3);
  EXPECT_DOUBLE_EQ(ObtenerValorTablaRealDesdeFS("rTotVentasEliminadas", "Cajas", "id='C1'"), 150.75);
  // The closed box was never updated: its column is still NULL, which this reader reports as
  // kNoEncontrado and not as 0.
  EXPECT_EQ(ObtenerValorTablaRealDesdeFS("rTotVentasEliminadas", "Cajas", "id='C0'"), kNoEncontrado);

  // Makes each later UPDATE of Cajas fail inside the database. The function must turn that into a
  // false result, without an exception and with the earlier total intact.
  Ejecutar("CREATE TRIGGER t_no BEFORE UPDATE ON Cajas BEGIN SELECT RAISE(ABORT, 'prohibido'); END");
  EXPECT_FALSE(SumarVentasEliminadasCaja(1, 10));
  EXPECT_DOUBLE_EQ(ObtenerValorTablaRealDesdeFS("rTotVentasEliminadas", "Cajas", "id='C1'"), 150.75);
}

TEST_F(Caja, ClienteEventualTiposDeFacturaYCondicionesDePago) {
  EXPECT_FALSE(ExisteClienteEventual());
  // One row is eventual but inactive, the other active but of another kind, so neither condition
  // alone is enough. The inserts name no columns and rely on the column order set in SetUp.
  Ejecutar("INSERT INTO Clientes VALUES ('A', 'F', 'Eventual', 0), ('B', 'T', 'Responsable Inscripto', 0)");
  EXPECT_FALSE(ExisteClienteEventual());
  // Written in lower case on purpose: the comparison ignores case.
  Ejecutar("INSERT INTO Clientes VALUES ('C', 'T', 'eventual', 0)");
  EXPECT_TRUE(ExisteClienteEventual());

  for (const char* t : {"FCA", "FCB", "FCC", "FCM", "PSP"}) EXPECT_TRUE(EsTipoFactura(t)) << t;
  // The match is exact, so lower case, a shorter or longer code and a leading space are all
  // refused; callers must trim and capitalise beforehand.
  for (const char* t : {"fca", "NCA", "FC", "FCAX", "", " FCA"}) EXPECT_FALSE(EsTipoFactura(t)) << t;

  EXPECT_EQ(DescripcionTipoCondPago(20), "");
  EXPECT_FALSE(ExisteTipoCondPagoActivo(20));
  Cond("Vale de la casa", 20, "X", {}, "F");
  // The description is found even for an inactive condition, so a non-empty description does not
  // mean the condition can be used.
  EXPECT_EQ(DescripcionTipoCondPago(20), "Vale de la casa");
  EXPECT_FALSE(ExisteTipoCondPagoActivo(20));  // inactive
  Cond("Vale borrado", 21, "X", kBorrado);
  EXPECT_FALSE(ExisteTipoCondPagoActivo(21));  // deleted
  Cond("Ticket canasta", 22);
  EXPECT_TRUE(ExisteTipoCondPagoActivo(22));
}

namespace {

// Sales and movements of the customer K1: 100 not uploaded, 50 uploaded, -30 not uploaded, and
// rows that do not count (cancelled, annulled, another customer).
void SembrarCuenta(std::function<void(const QString&)> ejecutar) {
  // The rows work out to 100 + 50 - 30 = 120, or 1120 with the limit, and 100 - 30 = 70 not yet
  // uploaded. The excluded amounts are far larger, so counting one by mistake cannot go unnoticed.
  ejecutar("INSERT INTO Clientes VALUES ('K1', 'T', 'Consumidor Final', 1000)");
  ejecutar("INSERT INTO Ventas (idCliente, fCancelacion, bAnulado, rTotSaldo, iAplicStock, UpdatedOn) VALUES"
           " ('K1', NULL, 'F', 100, 1, NULL), ('K1', NULL, 'F', 50, 1, '2024-05-01T00:00:00.000Z'),"
           " ('K1', '2024-05-02T00:00:00.000Z', 'F', 400, 1, NULL), ('K1', NULL, 'T', 800, 1, NULL),"
           " ('K2', NULL, 'F', 1600, 1, NULL)");
  ejecutar("INSERT INTO MovCaja (idCliente, rSaldoDisponible, bAnulado, UpdatedOn) VALUES"
           " ('K1', -30, 'F', NULL), ('K1', -3200, 'T', NULL)");
}

}  // namespace

TEST_F(Caja, SaldoLocalConYSinLimite) {
  Ejecutar("INSERT INTO Clientes VALUES ('K0', 'T', 'Consumidor Final', 1000)");
  // The flag is an output. It starts with the opposite of the expected value, so the check fails
  // if the call never writes it.
  bool local = false;
  EXPECT_EQ(ObtenerSaldoCliente("K0", local, true, true), 1000);
  EXPECT_TRUE(local);
  EXPECT_EQ(SaldoCliente("K0", false, true), 0);
  // An unknown customer gets 0 even with the limit requested, since there is no row to take a
  // limit from.
  EXPECT_EQ(SaldoCliente("NADIE", true, true), 0);

  SembrarCuenta([this](const QString& s) { Ejecutar(s); });
  EXPECT_DOUBLE_EQ(SaldoCliente("K1", true, true), 1120);
  EXPECT_DOUBLE_EQ(SaldoCliente("K1", false, true), 120);
  EXPECT_DOUBLE_EQ(ObtenerSaldoClienteNoSincronizado("K1"), 70);
  EXPECT_EQ(ObtenerSaldoClienteNoSincronizado("O'Hara"), 0);
}

TEST_F(Caja, SaldoFueraDeLineaOConLoginLocalNoConsultaLaNube) {
  SembrarCuenta([this](const QString& s) { Ejecutar(s); });
  int llamadas = 0;
  TGanchosNube g;
  // This answer would give a balance near 3 instead of 1120, so using the cloud would show in the
  // amount as well as in the counter.
  g.ObtenerDatosDesdeApi = [&](const QString&) {
    ++llamadas;
    return QStringLiteral("[{\"totventas\":1,\"totmovcaja\":1,\"limitecredito\":1}]");
  };
  InstalarGanchosNube(g);
  struct Caso {
    bool fueraDeLinea, nube, soloLocal;
  };
  // Each case has a single reason to stay local: offline mode, a login that is not through the
  // cloud, or the caller's own request.
  for (const Caso c : {Caso{true, true, false}, Caso{false, false, false}, Caso{false, true, true}}) {
    ModoFueraDeLinea = c.fueraDeLinea;
    LoginPorNube = c.nube;
    bool local = false;
    EXPECT_DOUBLE_EQ(ObtenerSaldoCliente("K1", local, true, c.soloLocal), 1120);
    EXPECT_TRUE(local);
  }
  EXPECT_EQ(llamadas, 0);
  EXPECT_TRUE(EnLog("[Saldo] Modo offline - Cliente: K1 - Saldo local: 1120"));
}

TEST_F(Caja, SaldoDeLaNubeTrasUnErrorYUnaRespuestaMalFormada) {
  SembrarCuenta([this](const QString& s) { Ejecutar(s); });
  LoginPorNube = true;
  QStringList rutas;
  TGanchosNube g;
  g.ObtenerDatosDesdeApi = [&](const QString& ruta) -> QString {
    // The path is added before the size is tested, so size 1 means the first attempt. The attempts
    // fail in two ways, an exception and then an object where an array is expected, before a good
    // answer whose limit arrives as text.
    rutas << ruta;
    if (rutas.size() == 1) throw Excepcion("sin conexión");
    if (rutas.size() == 2) return QStringLiteral("{\"totventas\":1}");
    return QStringLiteral("[{\"totventas\":500,\"totmovcaja\":-20.5,\"limitecredito\":\"1000\"}]");
  };
  InstalarGanchosNube(g);
  QElapsedTimer reloj;
  reloj.start();
  bool local = true;
  // The cloud part is 500 - 20.5 + 1000 = 1479.5, and the 70 of local rows not yet uploaded brings
  // it to 1549.5. The uploaded 50 is left out, as adding it would count it twice.
  EXPECT_DOUBLE_EQ(ObtenerSaldoCliente("K1", local, true, false), 500 - 20.5 + 1000 + 70);
  EXPECT_GE(reloj.elapsed(), 450);  // one pause after the error, none after the bad shape
  EXPECT_FALSE(local);
  // Stops the test here if the count is wrong, because the next line indexes the list.
  ASSERT_EQ(rutas.size(), 3);
  EXPECT_EQ(rutas[0], "Clientes/obtenerSaldoCliente?idcliente=K1");
  EXPECT_TRUE(EnLog("[Saldo] Error API (intento 1) - Cliente: K1 - Error: sin conexión"));
  EXPECT_TRUE(EnLog("[Saldo] Consultando API - Cliente: K1 - Intento: 3/3"));
  EXPECT_TRUE(EnLog("[Saldo] OK API - Cliente: K1 - Saldo: 1549.5"));
}

TEST_F(Caja, SaldoLocalCuandoLaNubeNuncaRespondeBien) {
  SembrarCuenta([this](const QString& s) { Ejecutar(s); });
  LoginPorNube = true;
  struct Caso {
    const char* nombre;
    std::function<QString()> respuesta;
    qint64 pausaMinima;
  };
  // A wrong shape has a floor of 0, which puts no limit on its duration; only the exceptions are
  // required to cause pauses. The throwing lambda needs its explicit return type, since without a
  // return statement it would be deduced as void and not fit the member.
  const std::vector<Caso> casos = {
      {"objeto", [] { return QStringLiteral("{\"totventas\":1}"); }, 0},
      {"dos elementos", [] { return QStringLiteral("[{\"totventas\":1},{\"totventas\":2}]"); }, 0},
      {"texto no JSON", [] { return QStringLiteral("<html>502</html>"); }, 0},
      {"errores", []() -> QString { throw Excepcion("caída"); }, 950},
  };
  for (const auto& c : casos) {
    int llamadas = 0;
    TGanchosNube g;
    g.ObtenerDatosDesdeApi = [&](const QString&) {
      ++llamadas;
      return c.respuesta();
    };
    InstalarGanchosNube(g);
    // All the cases log the same final message, so without clearing, the one from the previous
    // case would satisfy the check.
    for (auto& canal : m_canal) canal->Limpiar();
    QElapsedTimer reloj;
    reloj.start();
    bool local = false;
    EXPECT_DOUBLE_EQ(ObtenerSaldoCliente("K1", local, true, false), 1120) << c.nombre;
    EXPECT_GE(reloj.elapsed(), c.pausaMinima) << c.nombre;
    EXPECT_TRUE(local) << c.nombre;
    EXPECT_EQ(llamadas, 3) << c.nombre;
    EXPECT_TRUE(EnLog("[Saldo] API no disponible después de 3 intentos - Cliente: K1 - Usando saldo local: 1120")) << c.nombre;
  }
  // Without a cloud hook at all: three errors, then the local balance.
  InstalarGanchosNube(TGanchosNube{});
  bool local = false;
  EXPECT_DOUBLE_EQ(ObtenerSaldoCliente("K1", local, false, false), 120);
  EXPECT_TRUE(local);
}

TEST_F(Caja, ElIdDelClienteNoAgregaParametrosALaConsulta) {
  LoginPorNube = true;
  QString ruta;
  TGanchosNube g;
  g.ObtenerDatosDesdeApi = [&](const QString& r) {
    ruta = r;
    return QStringLiteral("[{\"totventas\":0,\"totmovcaja\":0,\"limitecredito\":0}]");
  };
  InstalarGanchosNube(g);
  bool local = true;
  // The client tables are empty and the cloud returns zeros, so 0 is expected. In the path, the
  // ampersand, equals sign and space must arrive as %26, %3D and %20; left raw, borrar would
  // become a parameter of its own.
  EXPECT_EQ(ObtenerSaldoCliente("K1&borrar=1 x", local, true, false), 0);
  EXPECT_FALSE(local);
  EXPECT_EQ(ruta, "Clientes/obtenerSaldoCliente?idcliente=K1%26borrar%3D1%20x");
}
