// The company, branch, point-of-sale, deposit, parameter and operator rows copied into the
// program-wide settings, on a real encrypted database.

#include "data/utabla.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QThread>
#include <atomic>

namespace {

// Each test runs one or more loaders against a fresh database. SetUp leaves one Configuracion row
// placing the station at company e1, branch 1, point of sale 3, and an empty Registro table; the
// test creates the source table it needs. Loaders return nothing: their result is the program-wide
// variables, which outlive a test, so a test first gives them values unlike the expected ones. In
// the failures tested, a loader does not throw but leaves a code 7 row in Registro, which
// RegistrosDeError reads back.
class DatosEmpresa : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    // Zeroed so that a later 3 or 1 in idPV and idSucursal can only come from the loader under
    // test, not from an earlier test in the same process.
    VersionParametros = 0;
    idPV = 0;
    idSucursal = 0;
    sPais.clear();
    Ejecutar(QStringLiteral("CREATE TABLE Configuracion (id TEXT, idEmpresa TEXT, idPV INTEGER, idSucursal INTEGER, "
                            "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Configuracion (id, idEmpresa, idPV, idSucursal) VALUES ('c1', 'e1', 3, 1)"));
    // Has to exist before any loader runs, since their failures are written here and
    // RegistrosDeError expects its query on it to succeed.
    Ejecutar(QStringLiteral(
        "CREATE TABLE Registro (id TEXT, idEmpresa TEXT, code INTEGER, message TEXT, sOperadorCreacion TEXT, "
        "fCreacion TEXT, sHostname TEXT, sOS TEXT, sInstancia TEXT, idPV INTEGER, sVersion TEXT, InsertedOn TEXT, "
        "UpdatedOn TEXT, DeletedOn TEXT)"));
  }

  // An Empresas table without the optional columns of later model versions.
  void CrearEmpresa(const QString& fantasia, const QString& token) {
    Ejecutar(QStringLiteral(
        "CREATE TABLE Empresas (id TEXT, sRazonSocial TEXT, sCUIT TEXT, sDominio TEXT, sDomicilio TEXT, "
        "sLocalidad TEXT, sProvincia TEXT, sPais TEXT, sCondicionIVA TEXT, sNombreFantasia TEXT, sLogo TEXT, "
        "mpAccess_token TEXT, mpClient_id TEXT, mpClient_secret TEXT, sSimboloMoneda TEXT, DeletedOn TEXT)"));
    // %1 is the trade name, %2 a logo of 5022 characters and %3 the token; a null QString token is
    // written as SQL NULL, an empty one would be written as ''. The CUIT has blanks and the
    // currency symbol is one blank, on purpose: tests check how both are treated.
    Ejecutar(QStringLiteral("INSERT INTO Empresas VALUES ('e1', 'Kiosco Sur SA', '20 12345678 9', 'kiosco', "
                            "'Calle 1', 'Rosario', 'Santa Fe', 'Argentina', 'Responsable Inscripto', %1, %2, %3, "
                            "'cliente-fila', 'secreto-fila', ' ', NULL)")
                 .arg(QuotedStr(fantasia), QuotedStr(QStringLiteral("data:image/png;base64,") + QString(5000, 'A')),
                      token.isNull() ? QStringLiteral("NULL") : QuotedStr(token)));
  }

  // Creates the table without rows, so each test decides which points of sale exist, and without a
  // column for bUsarVerificadorDePrecios, whose fallback is checked below.
  void CrearPuntosVenta() {
    Ejecutar(QStringLiteral(
        "CREATE TABLE PuntosVenta (id TEXT, idSucursal INTEGER, idPV INTEGER, idPVCAEA INTEGER, sDescripcion TEXT, "
        "iTipo INTEGER, sWeatherCode TEXT, bFEEnProduccion TEXT, rTopeDescuento REAL, sAfipKey TEXT, "
        "sYappyDeviceId TEXT, DeletedOn TEXT)"));
  }

  // The messages of the activity rows of code 7.
  QStringList RegistrosDeError() {
    TQuerySQL q;
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a method
    // that returns a list.
    EXPECT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT message FROM Registro WHERE code=7"), q));
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0).AsString();
    return r;
  }
};

TEST_F(DatosEmpresa, EmpresaSinColumnasOpcionalesTomaLosValoresPorDefecto) {
  // The blank trade name must give way to the legal name, so sNombreFantasia is expected to be
  // "Kiosco Sur SA".
  CrearEmpresa(QStringLiteral("  "), QString());
  CrearPuntosVenta();
  // Point 3 is the station's own, so its 9 is the idPVCAEA expected; point 4 has none and is there
  // for the joined list "3,4".
  Ejecutar(QStringLiteral("INSERT INTO PuntosVenta (id, idSucursal, idPV, idPVCAEA) VALUES ('p3', 1, 3, 9), ('p4', 1, 4, NULL)"));
  // None of these three is the expected result, so a loader that skipped a missing column would
  // leave 5, false or US$ behind and fail.
  rMontoMaximoTicket = 5;
  bNoRepetirCodigos = false;
  sSimboloMoneda = QStringLiteral("US$");

  CargarDatosPOSEmpresas();

  EXPECT_TRUE(RegistrosDeError().isEmpty()) << RegistrosDeError().join('|').toStdString();
  EXPECT_EQ(rMontoMaximoTicket, 99999999);
  EXPECT_EQ(rMontoMaximoTicketConsumidorFinal, 99999999);
  EXPECT_TRUE(bNoRepetirCodigos);
  EXPECT_EQ(iCantidadListasDePrecios, 1);
  EXPECT_EQ(sSimboloMoneda, "$");  // a blank symbol keeps the fixed one
  EXPECT_EQ(sNombreFantasia, "Kiosco Sur SA");
  EXPECT_EQ(sNombreFantasiaEmpresa, "Kiosco Sur SA");
  EXPECT_EQ(idEmpresa, "e1");
  EXPECT_EQ(idPV, 3);
  EXPECT_EQ(idSucursal, 1);
  EXPECT_EQ(idPVCAEA, 9);
  EXPECT_EQ(sPuntosDeVenta, "3,4");
  EXPECT_EQ(sCUIT, "20 12345678 9");
  // The same CUIT in two forms: sCUIT keeps the row's blanks, while CUITPayway gets dashes between
  // the groups 2-8-1.
  EXPECT_EQ(CUITPayway, "20-12345678-9");
  EXPECT_EQ(sLogo.size(), 22 + 5000);  // the whole data URL
}

// The row's client id is copied only when the row has no token. With APP-123 mpClient_id stays
// "previo"; with a NULL token it becomes "cliente-fila".
TEST_F(DatosEmpresa, ConTokenDeMercadoPagoElClienteQuedaComoEstaba) {
  struct Caso {
    QString token;
    QString clienteEsperado;
  };
  for (const Caso& c : {Caso{QStringLiteral("APP-123"), QStringLiteral("previo")},
                        Caso{QString(), QStringLiteral("cliente-fila")}}) {
    SCOPED_TRACE(c.token.toStdString());
    // CrearEmpresa issues a plain CREATE TABLE, which would fail on the second pass if the first
    // table were still there.
    Ejecutar(QStringLiteral("DROP TABLE IF EXISTS Empresas"));
    // Called after each change to the table's structure and before the next load, so that the
    // loader goes by the columns that exist now.
    OlvidarListasColumnas();
    CrearEmpresa(QStringLiteral("Sur"), c.token);
    mpClient_id = QStringLiteral("previo");
    mpClient_secret = QStringLiteral("previo");
    CargarDatosPOSEmpresas();
    // A NULL token must overwrite an earlier one with empty text; QString's comparison does not
    // tell null from empty, so either passes.
    EXPECT_EQ(mpAccess_token, c.token.isNull() ? QString() : c.token);
    EXPECT_EQ(mpClient_id, c.clienteEsperado);
    EXPECT_EQ(sNombreFantasia, "Sur");
  }
}

// The flag is on for exactly "T": "F", a lower-case "t" and NULL all turn it off, and so does a
// table without the column.
TEST_F(DatosEmpresa, ServicioDetalladoDeFacturaElectronicaSoloConT) {
  // A company table of an older model has no column: the flag goes back to off.
  CrearEmpresa(QStringLiteral("Sur"), QString());
  UsarWSMTXCA = true;
  CargarDatosPOSEmpresas();
  EXPECT_FALSE(UsarWSMTXCA);
  Ejecutar(QStringLiteral("ALTER TABLE Empresas ADD COLUMN busarvosca TEXT"));
  OlvidarListasColumnas();
  for (const char* valor : {"T", "F", "t", "NULL"}) {
    SCOPED_TRACE(valor);
    // NULL goes into the statement unquoted; through QuotedStr it would be stored as the
    // four-letter text.
    const QString v = QLatin1String(valor) == QLatin1String("NULL") ? QStringLiteral("NULL") : QuotedStr(QLatin1String(valor));
    const bool esperado = QLatin1String(valor) == QLatin1String("T");
    Ejecutar(QStringLiteral("UPDATE Empresas SET busarvosca = ") + v);
    // Starting from the opposite value makes each pass prove that the loader wrote the flag, for
    // off as well as for on.
    UsarWSMTXCA = !esperado;  // whatever the last load said
    CargarDatosPOSEmpresas();
    EXPECT_EQ(UsarWSMTXCA, esperado);
  }
  // SetUp does not reset this flag, so the test puts it back for those that follow.
  UsarWSMTXCA = false;
}

TEST_F(DatosEmpresa, SinPuntoDeVentaConfiguradoRegistraElError) {
  CrearEmpresa(QStringLiteral("Sur"), QString());
  // Without this row nothing replaces the 0 that SetUp put in idPV, and the loader reports the
  // point of sale as not initialised.
  Ejecutar(QStringLiteral("DELETE FROM Configuracion"));
  CargarDatosPOSEmpresas();
  // Comparing the whole list also checks that the failure is recorded once and not repeated.
  EXPECT_EQ(RegistrosDeError(),
            QStringList{QStringLiteral("Error al cargar Datos de la empresa: No esta inicializado el punto de venta")});
}

TEST_F(DatosEmpresa, TablaVaciaNoCambiaNada) {
  CrearEmpresa(QStringLiteral("Sur"), QString());
  Ejecutar(QStringLiteral("DELETE FROM Empresas"));
  sRazonSocial = QStringLiteral("Anterior");
  // Configuracion still says 3, so a 42 that survives shows that without a company row the
  // station's numbers are not taken either.
  idPV = 42;
  CargarDatosPOSEmpresas();
  EXPECT_EQ(sRazonSocial, "Anterior");
  EXPECT_EQ(idPV, 42);
  EXPECT_TRUE(RegistrosDeError().isEmpty());
}

// The branch's country wins over the company's, which stands in when the branch's is blank.
// "Argentina" and "ar" both end as "ARGENTINA"; other names, such as Uruguay or Panama, are kept
// as written.
TEST_F(DatosEmpresa, PaisDeLaSucursal) {
  Ejecutar(QStringLiteral("CREATE TABLE Sucursales (id TEXT, sDescripcion TEXT, bUsarDeliveryWeb TEXT, "
                          "bUsarPickupWeb TEXT, sPais TEXT, DeletedOn TEXT)"));
  struct Caso {
    QString sucursal, empresa, esperado;
  };
  for (const Caso& c : {Caso{"Argentina", "Chile", "ARGENTINA"}, Caso{"ar", "", "ARGENTINA"},
                        Caso{"Uruguay", "Argentina", "Uruguay"}, Caso{"", "Argentina", "ARGENTINA"},
                        Caso{"", "Panama", "Panama"}}) {
    SCOPED_TRACE(c.sucursal.toStdString());
    Ejecutar(QStringLiteral("DELETE FROM Sucursales"));
    Ejecutar(QStringLiteral("INSERT INTO Sucursales VALUES ('s1', 'Centro', 'T', 'F', %1, NULL)").arg(QuotedStr(c.sucursal)));
    // Stands for what the company loader left in sPais, since the branch loader reads and
    // overwrites that same variable.
    sPais = c.empresa;
    CargarDatosPOSSucursales();
    EXPECT_EQ(sPais, c.esperado);
    EXPECT_EQ(sDescripcionSucursal, "Centro");
    EXPECT_TRUE(bUsarDeliveryWeb);
    EXPECT_FALSE(bUsarPickupWeb);
    EXPECT_EQ(iListaDePreciosPredeterminada, 0);  // no column: 0
  }
}

// Neither row is the station's 3, and with two candidates the loader cannot choose: it changes
// nothing and records the error. With a single foreign row it adopts that row, as the next test
// shows.
TEST_F(DatosEmpresa, DosPuntosDeVentaAjenosNoCambianNada) {
  CrearPuntosVenta();
  Ejecutar(QStringLiteral("INSERT INTO PuntosVenta (id, idSucursal, idPV, sDescripcion, iTipo) VALUES "
                          "('p7', 1, 7, 'Caja 7', 3), ('p8', 1, 8, 'Caja 8', 3)"));
  idPV = 3;
  sDescripcionPV = QStringLiteral("previo");
  iTipo = 1;
  CargarDatosPOSPuntosVenta();
  EXPECT_EQ(idPV, 3);
  EXPECT_EQ(sDescripcionPV, "previo");
  EXPECT_EQ(iTipo, 1);
  EXPECT_EQ(RegistrosDeError(),
            QStringList{QStringLiteral("Error al cargar Datos del punto de venta: No se puede identificar PV inicializado")});
  // The same failure also goes to the log, there with the loader's name in front instead of the
  // Spanish sentence stored in Registro.
  EXPECT_TRUE(m_canal[0]->Contiene(
      QStringLiteral("admin@prueba: CargarDatosPOSPuntosVenta ERROR: No se puede identificar PV inicializado")));
}

TEST_F(DatosEmpresa, UnPuntoDeVentaAjenoPasaASerElDeLaEstacion) {
  CrearPuntosVenta();
  // The only row, though neither its point of sale 7 nor its branch 2 is the station's. Its
  // discount limit of 0 must read as no limit.
  Ejecutar(QStringLiteral("INSERT INTO PuntosVenta (id, idSucursal, idPV, sDescripcion, iTipo, sWeatherCode, "
                          "bFEEnProduccion, rTopeDescuento) VALUES ('p7', 2, 7, 'Caja 7', 2, 'ARBA0009', 'F', 0)"));
  idPV = 3;
  // Set to true so that the row's "F" has to be written to pass.
  bFEEnProduccion = true;
  CargarDatosPOSPuntosVenta();
  EXPECT_EQ(idPV, 7);
  EXPECT_EQ(sDescripcionPV, "Caja 7");
  EXPECT_EQ(iTipo, 2);
  EXPECT_EQ(sWeatherCode, "ARBA0009");
  EXPECT_FALSE(bFEEnProduccion);
  EXPECT_EQ(idSucursal, 2);
  EXPECT_FALSE(TieneTopeDescuento());
  EXPECT_FALSE(bUsarVerificadorDePrecios);  // column missing: off
}

TEST_F(DatosEmpresa, CuentaDeFacturaElectronicaDePanama) {
  CrearPuntosVenta();
  // The account text resembles JSON without quotes. Its coordEm value holds a comma of its own, so
  // splitting at each comma would cut "+8.9,-79.5" in two.
  Ejecutar(QStringLiteral(
      "INSERT INTO PuntosVenta (id, idSucursal, idPV, sDescripcion, iTipo, sAfipKey, sYappyDeviceId) VALUES "
      "('p3', 1, 3, 'Caja', 3, '{apiKey:k1,subscriptionKey:s2,rucEmisor:155-1,dvRucEmisor:07,sucursalEmision:0001,"
      "codigoUbicacion:8-8-7,coordEm:+8.9,-79.5,corregimiento:C,distrito:D,provincia:P,companyCode:X,companyId:Y,"
      "tipoRUC:2}', 'dev')"));
  idPV = 3;
  // The blanks around the name must not keep the country from being recognised, or the account
  // text would not be read.
  sPais = QStringLiteral(" Panama ");
  CargarDatosPOSPuntosVenta();
  EXPECT_EQ(DatosFEPanama.apiKey, "k1");
  EXPECT_EQ(DatosFEPanama.coordEm, "+8.9,-79.5");
  EXPECT_EQ(DatosFEPanama.codigoUbicacion, "8-8-7");
  EXPECT_EQ(DatosFEPanama.companyId, "Y");
  EXPECT_EQ(DatosFEPanama.tipoRUC, 2);

  // A damaged account text is ignored: the values taken stay and the loader goes on.
  Ejecutar(QStringLiteral("UPDATE PuntosVenta SET sAfipKey='sin llaves', sYappyDeviceId='otro'"));
  CargarDatosPOSPuntosVenta();
  EXPECT_EQ(DatosFEPanama.apiKey, "k1");
  EXPECT_EQ(sYappyDeviceId, "otro");
  EXPECT_TRUE(RegistrosDeError().isEmpty());
}

// A comma followed by a new key starts the next pair, while one followed by a signed number stays
// in the value: {c:8.9,-79.5,d:2} has two pairs, not three. Values come out as JSON strings,
// numbers included.
TEST_F(DatosEmpresa, TextoDeCuentaDePanamaAJson) {
  const std::pair<const char*, const char*> casos[] = {
      {"{a:1}", "{\"a\":\"1\"}"},
      {"{a:1,b:x}", "{\"a\":\"1\",\"b\":\"x\"}"},
      {"{c:8.9,-79.5,d:2}", "{\"c\":\"8.9,-79.5\",\"d\":\"2\"}"},
      {"{c:1,+2}", "{\"c\":\"1,+2\"}"},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(TextoCuentaFEPanamaAJson(entrada), salida) << entrada;
}

TEST_F(DatosEmpresa, ParametrosPorVersionDelModelo) {
  Ejecutar(QStringLiteral(
      "CREATE TABLE Parametros (id TEXT, idPV INTEGER, bAgruparProductosIdenticos INTEGER, "
      "bPuedeEditarPrecioUnitario INTEGER, idClienteGenerico INTEGER, sVersion TEXT, iSegundosEntreSincro TEXT, "
      "fUltimoCalculodeStock TEXT, bForzarLoginAlCerrarCaja TEXT, DeletedOn TEXT)"));
  struct Caso {
    const char* version;
    const char* segundos;
    int versionEsperada, segundosEsperados;
  };
  // The stored interval counts only from version 2 on: version 1 with 60 gives 300, version 2
  // gives 60. Text that is not a number makes the version 0, and so 300; an unreadable interval
  // gives 300 even at version 14.
  const Caso casos[] = {{"1", "60", 1, 300}, {"2", "60", 2, 60}, {"abc", "60", 0, 300}, {"14", "x", 14, 300}};
  idPV = 3;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.version);
    Ejecutar(QStringLiteral("DELETE FROM Parametros"));
    // Row 'a' belongs to point of sale 9 and comes first with opposite flags, client 5 and version
    // 99, so reading the wrong row fails several checks. In row 'b' the 2 in
    // bPuedeEditarPrecioUnitario must count as on, and the NULL date becomes the start of 1980.
    Ejecutar(QStringLiteral("INSERT INTO Parametros VALUES ('a', 9, 1, 0, 5, '99', '1', NULL, NULL, NULL), "
                            "('b', 3, 0, 2, 7, %1, %2, NULL, 'T', NULL)")
                 .arg(QuotedStr(c.version), QuotedStr(c.segundos)));
    CargarDatosPOSParametros();
    EXPECT_EQ(VersionParametros, c.versionEsperada);
    EXPECT_EQ(iSegundosEntreSincro, c.segundosEsperados);
    EXPECT_EQ(idClienteGenerico, 7);  // the station's row, not the first
    EXPECT_FALSE(bAgruparProductosIdenticos);
    EXPECT_TRUE(bPuedeEditarPrecioUnitario);
    EXPECT_TRUE(bPuedeEditarCantidad);  // no column: on
    EXPECT_TRUE(bForzarLoginAlCerrarCaja);
    EXPECT_EQ(fUltimoCalculodeStock, ISOAFecha(QStringLiteral("1980-01-01T00:00:00.000Z")));
  }
}

// The steps build on one table and their order matters: empty, the deposit stays 5; with rows only
// for other points of sale it falls to 1; with a row for this one it is that row's 6.
TEST_F(DatosEmpresa, DepositoDelPuntoDeVenta) {
  Ejecutar(QStringLiteral("CREATE TABLE DepositoXPtoVta (id TEXT, idDeposito INTEGER, idPV INTEGER, DeletedOn TEXT)"));
  idPV = 3;
  idDeposito = 5;
  CargarDatosPOSDepositoXPtoVta();
  EXPECT_EQ(idDeposito, 5);  // no rows: unchanged
  Ejecutar(QStringLiteral("INSERT INTO DepositoXPtoVta VALUES ('d1', 4, 8, NULL)"));
  CargarDatosPOSDepositoXPtoVta();
  EXPECT_EQ(idDeposito, 1);  // rows, none of this point of sale
  Ejecutar(QStringLiteral("INSERT INTO DepositoXPtoVta VALUES ('d2', 6, 3, NULL), ('d3', 7, 3, '2024-01-01')"));
  CargarDatosPOSDepositoXPtoVta();
  EXPECT_EQ(idDeposito, 6);  // the deleted row does not count
}

TEST_F(DatosEmpresa, CorreoDelOperador) {
  Ejecutar(QStringLiteral("CREATE TABLE Operadores (id TEXT, sOperador TEXT, sEMail TEXT, DeletedOn TEXT)"));
  // The row for admin is second, so a loader that simply took the first would return ana's
  // address.
  Ejecutar(QStringLiteral("INSERT INTO Operadores VALUES ('o1', 'ana', 'ana@x.com', NULL), ('o2', 'admin', 'jefe@x.com', NULL)"));
  CargarDatosPOSOperadores();
  EXPECT_EQ(sEMail, "jefe@x.com");
}

TEST_F(DatosEmpresa, FalloDeUnCargadorSeRegistraSinLanzar) {
  // The operator's row lacks the e-mail column.
  Ejecutar(QStringLiteral("CREATE TABLE Operadores (id TEXT, sOperador TEXT, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("INSERT INTO Operadores VALUES ('o1', 'admin', NULL)"));
  EXPECT_NO_THROW(CargarDatosPOSOperadores());
  const QStringList r = RegistrosDeError();
  ASSERT_EQ(r.size(), 1);
  // Only the start is compared, because what follows is the text of the underlying error.
  EXPECT_TRUE(r[0].startsWith(QStringLiteral("Error al cargar Datos del Operador: "))) << r[0].toStdString();
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("admin@prueba: CargarDatosPOSOperadores ERROR: ")));
}

// The point-of-sale row is copied only while no one else holds the company-data lock.
TEST_F(DatosEmpresa, PuntoDeVentaEsperaElBloqueoDeDatosDeEmpresa) {
  CrearPuntosVenta();
  Ejecutar(QStringLiteral("INSERT INTO PuntosVenta (id, idSucursal, idPV, sDescripcion, iTipo) VALUES ('p3', 1, 3, 'Caja', 1)"));
  idPV = 3;
  sDescripcionPV.clear();
  // Atomic because the worker thread writes it while the test thread reads it.
  std::atomic<bool> terminado{false};
  // Taken before the thread starts; otherwise the loader could finish before the lock was held and
  // the check below would fail.
  CriticalSectionDatosEmpresa.lock();
  QThread* hilo = QThread::create([&] {
    CargarDatosPOSPuntosVenta();
    terminado = true;
  });
  hilo->start();
  // Gives the loader time to reach the lock. A slow start cannot make the test fail here, since
  // terminado is then still false.
  QThread::msleep(300);
  EXPECT_FALSE(terminado.load());
  // Must come before the wait, as the loader cannot finish while this thread holds the lock.
  CriticalSectionDatosEmpresa.unlock();
  // The limit turns a loader that never gets the lock into a failure instead of a hang. The thread
  // must have ended before the delete, because destroying a running QThread aborts the program.
  ASSERT_TRUE(hilo->wait(10000));
  delete hilo;
  EXPECT_TRUE(terminado.load());
  EXPECT_EQ(sDescripcionPV, "Caja");
}

// Blanks and dashes are dropped and the rest is cut into groups of 2, 8 and 1. Length is not
// checked: "2012" gives "20-12-" and empty text gives just the two dashes.
TEST(DatosEmpresaTextos, FormatearCUIT) {
  const std::pair<const char*, const char*> casos[] = {
      {"20 12345678 9", "20-12345678-9"}, {"20123456789", "20-12345678-9"}, {"20-12345678-9", "20-12345678-9"},
      {"2012", "20-12-"},                 {"", "--"},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(FormatearCUIT(entrada), salida) << entrada;
}

// The locally entered value wins over the company row's only when it is not blank and really
// differs. One text is used for name, trade name and CUIT alike, so a single expected value covers
// the three pairs.
TEST(DatosEmpresaTextos, AsignarDatosEmpresa) {
  struct Caso {
    QString local, fila, esperado;
  };
  const Caso casos[] = {
      {"", "Fila SA", "Fila SA"},             // nothing entered
      {"   ", "Fila SA", "Fila SA"},          // blank entered
      {" fila sa ", "Fila SA", "Fila SA"},    // the same but for case and blanks
      {" Otra SRL ", "Fila SA", "Otra SRL"},  // a different one, trimmed
      {"Otra", " Fila ", "Otra"},
      {"", " Fila ", " Fila "},               // the row's value as it is
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.local.toStdString());
    RazonSocial = c.local;
    NombreFantasia = c.local;
    CUIT = c.local;
    sRazonSocialEmpresa = c.fila;
    sNombreFantasiaEmpresa = c.fila;
    sCUITEmpresa = c.fila;
    AsignarDatosEmpresa();
    EXPECT_EQ(sRazonSocial, c.esperado);
    EXPECT_EQ(sNombreFantasia, c.esperado);
    EXPECT_EQ(sCUIT, c.esperado);
  }
  // Entered values take precedence over a row's, so leaving them set could change the result of
  // later tests.
  RazonSocial.clear();
  NombreFantasia.clear();
  CUIT.clear();
}

}  // namespace

TEST_F(DatosEmpresa, CodigoDeBarrasObligatorioSoloConSuColumna) {
  // The cloud's model has no such column: the editor then never asks for a barcode.
  CrearEmpresa(QStringLiteral("Sur"), QString());
  // On beforehand, so the check proves that a missing column switches the flag off rather than
  // leaving it alone.
  bCodigoDeBarrasObligatorio = true;
  CargarDatosPOSEmpresas();
  EXPECT_FALSE(bCodigoDeBarrasObligatorio);
  Ejecutar(QStringLiteral("ALTER TABLE Empresas ADD COLUMN bCodigoDeBarrasObligatorio TEXT"));
  OlvidarListasColumnas();
  for (const char* valor : {"T", "F", "NULL"}) {
    SCOPED_TRACE(valor);
    const QString v = QLatin1String(valor) == QLatin1String("NULL") ? QStringLiteral("NULL") : QuotedStr(QLatin1String(valor));
    const bool esperado = QLatin1String(valor) == QLatin1String("T");
    Ejecutar(QStringLiteral("UPDATE Empresas SET bCodigoDeBarrasObligatorio = ") + v);
    // As with the other flag, the opposite start value shows that the loader wrote the result,
    // here also for NULL.
    bCodigoDeBarrasObligatorio = !esperado;
    CargarDatosPOSEmpresas();
    EXPECT_EQ(bCodigoDeBarrasObligatorio, esperado);
  }
  bCodigoDeBarrasObligatorio = false;
}
