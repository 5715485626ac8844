// The token keeper against real parts: the cloud stand-in (demo seed) for the cloud token, the
// company's Mercado Pago token and the QR Bind identifiers; pagos-local's Mercado Pago for the
// store, tills, QR and name; a loopback server for the PedidosYa login; the fake tax authority for
// the e-invoicing login; a stand-in root for the machine's health readers. The clock is fixed and
// the pacing seam recorded; no test waits a real minute.
#include "sync/servicios/utokenthread.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_eventos.h"
#include "data/globales_fiscal.h"
#include "data/globales_pedidosya.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "payments/mercadopago/umercadopago.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/support/servidor_http.h"
#include "tests/support/sesion_afip_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

// Drives TTokenThread mostly by calling Pasada on the test's own thread, so each pass ends before
// its effects are checked; one test starts the real thread. The steps read and write process-wide
// variables, so the fixture saves them, sets known values and puts them back. Results are read
// from those variables, from the requests the local servers recorded and from the log. What a run
// has already done is remembered inside the thread object, so replacing that object starts a new
// run. A second fixture covers the e-invoicing login with its own servers.
const QString kProveedorMP = QStringLiteral("mercadopago");
// SetUp stores this one in the local Empresas row. It differs from the cloud's token so that a
// test can tell which of the two is held.
const QString kTokenLocalMP = QStringLiteral("TEST-token-local-anterior-55aa");
const QString kTokenNubeMP = QStringLiteral("TEST-demo-mostrova-mercadopago");  // the demo seed's
const QString kUsuarioMP = QStringLiteral("123456789");
const QString kSecretoMP = QStringLiteral("secreto-cliente-mp-77f0");
const QString kTokenPY = QStringLiteral("py-token-8c1d44e0");
const QString kClavePY = QStringLiteral("clave-py-9876zz");

// The company and point-of-sale values the thread reads, kept and put back.
struct TValoresEmpresa {
  // These initialisers copy the globals when the fixture object is built, which happens before
  // SetUp overwrites them.
  int Pv = idPV, Sucursal = idSucursal, Tipo = iTipo;
  QString Empresa = idEmpresa, Comercio = sQRBindComercio, SucursalBind = sQRBindSucursal, Caja = sQRBindCodigoCaja;
  double Temperatura = TemperaturaCPUActual, TemperaturaMedia = TemperaturaCPUMedia, Carga = CargaCPUActual,
         CargaMedia = CargaCPUMedia;
  qint64 Memoria = MemoriaLibre, Disco = AlmacenamientoLibre;
  // Puts back only the values copied above; Mercado Pago and PedidosYa state is cleared by its own
  // functions instead.
  void Reponer() const {
    idPV = Pv;
    idSucursal = Sucursal;
    iTipo = Tipo;
    idEmpresa = Empresa;
    sQRBindComercio = Comercio;
    sQRBindSucursal = SucursalBind;
    sQRBindCodigoCaja = Caja;
    TemperaturaCPUActual = Temperatura;
    TemperaturaCPUMedia = TemperaturaMedia;
    CargaCPUActual = Carga;
    CargaCPUMedia = CargaMedia;
    MemoriaLibre = Memoria;
    AlmacenamientoLibre = Disco;
  }
};

// Runs before and after each test, because the token, the QR, the company name and the expiry are
// process-wide and would otherwise make the next test skip requests it expects.
void LimpiarValoresMercadoPago() {
  AsignarTokenMercadoPago(QString(), QString());
  mpClient_id.clear();
  mpClient_secret.clear();
  AsignarURLQRMercadoPago(QString());
  AsignarEstadoHTTPQRMercadoPago(0);
  AsignarNombreEmpresaMercadoPago(QString());
  AsignarVencimientoTokenMP(QDateTime());
  tMercadoPago::Calidad().Reiniciar(-1);
}

// Owns the clock, the payment servers and the thread under test. The payment servers hold a plain
// pointer to the clock, so the clock is created before them and released after them.
class HiloToken : public EntornoNube {
protected:
  void SetUp() override {
    EntornoNube::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, idSucursal INTEGER)"));
    // Two tills in the same branch: the account check walks both, while idPV selects whose QR is
    // kept.
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('a', 1, 1), ('b', 2, 1)"));
    Ejecutar(QStringLiteral("CREATE TABLE Empresas (id TEXT, mpAccess_token TEXT, mpUser_id TEXT)"));
    // The local company row holds the old token, so a test can show that the thread changes the
    // token in memory and leaves this row alone.
    Ejecutar(QStringLiteral("INSERT INTO Empresas VALUES ('e', '%1', '%2')").arg(kTokenLocalMP, kUsuarioMP));
    reloj = std::make_unique<TRelojProveedores>();
    IniciarNube(QStringLiteral("demo"));
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    // Both Mercado Pago addresses lead to the same local provider, so its request list shows the
    // calls made through either.
    UrlApiMercadoPago = pagos->Pagos().Url(kProveedorMP);
    UrlPointMercadoPago = pagos->Pagos().Url(kProveedorMP);
    idPV = 1;
    idSucursal = 1;
    iTipo = 0;
    idEmpresa = QString::fromLatin1(IdEmpresaDemo);
    sQRBindComercio.clear();
    sQRBindSucursal.clear();
    sQRBindCodigoCaja.clear();
    // Zero makes a pass skip the temperature reading; the health test sets another value to turn
    // it on.
    TemperaturaCPUActual = 0;
    LimpiarValoresMercadoPago();
    LimpiarTokenPedidosYa();
    VaciarHistorialesSistema();
    ConectadoANube = false;
  }
  void TearDown() override {
    // The thread goes first, while the servers and globals it uses still exist.
    hilo.reset();
    // No captured log line may contain these values. The last entry is a prefix, so it catches
    // every application token the local provider issues, whatever follows it.
    const QStringList secretos = {kTokenLocalMP, kTokenNubeMP, kSecretoMP, kTokenPY, kClavePY,
                                  QStringLiteral("q7mwzh2abn9vcx"), QStringLiteral("demo1234"), QStringLiteral("APP_USR-")};
    QStringList tokensNube = m_tokensNube;
    // The token still held joins those the test recorded; this has to happen before the base
    // teardown.
    if (!TokenApiVacio()) tokensNube << TokenApi();
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          for (const QString& s : secretos) EXPECT_FALSE(linea.contains(s)) << linea.toStdString();
          for (const QString& s : tokensNube) EXPECT_FALSE(linea.contains(s)) << linea.toStdString();
        }
    pagos.reset();
    LimpiarValoresMercadoPago();
    LimpiarTokenPedidosYa();
    VaciarHistorialesSistema();
    EstablecerRaizSistema(QString());
    m_valores.Reponer();
    ConectadoANube = false;
    EntornoNube::TearDown();
    // Released last, after the payment servers and the base fixture have finished with it.
    reloj.reset();
  }

  // Creates the thread object on first use. After hilo.reset() the next call therefore gives one
  // with no memory of earlier passes.
  TTokenThread& Hilo() {
    if (!hilo) hilo = std::make_unique<TTokenThread>();
    return *hilo;
  }
  // Passes of the thread's steps on this thread, as run() makes them.
  void Pasadas(int n) {
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Hilo().Pasada());
  }
  // The stand-in's requests of a route ("POST /api/Users/login").
  int VecesNube(const QString& peticion) const {
    int n = 0;
    // Accepts the exact text or the text followed by a space, so a longer route is not counted.
    // Adding a status to the argument, as in "... 404", counts only the answers with that status.
    for (const QString& p : nube->Peticiones()) n += p == peticion || p.startsWith(peticion + QLatin1Char(' '));
    return n;
  }
  int VecesMP(const QByteArray& metodo, const QString& patron) const {
    return int(pagos->Pagos().Peticiones(kProveedorMP, metodo, patron).size());
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }
  // Counts lines over all the channels, so one message written to two channels would count twice.
  int VecesEnLog(const QString& fragmento) const {
    int n = 0;
    for (const auto& c : m_canal)
      if (c)
        for (const QString& t : c->Textos()) n += t.contains(fragmento);
    return n;
  }
  // A cloud token the test saw: checked against the log at the end.
  void TokenNubeVisto(const QString& t) {
    // The failed-login marker is not a token, and looking for it in the log would prove nothing.
    if (!t.isEmpty() && t != kLoginFallido) m_tokensNube << t;
  }
  QString LocalTokenMP() {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT mpAccess_token FROM Empresas")).toString();
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  std::unique_ptr<TTokenThread> hilo;

private:
  TValoresEmpresa m_valores;
  QStringList m_tokensNube;
};

// --- Cloud token -------------------------------------------------------------------------

TEST_F(HiloToken, SinCredencialesNoSeIniciaSesionEnLaNube) {
  UsuarioLogin.clear();
  // With neither a user nor a key there is nothing to log in with, and both passes must leave the
  // cloud alone.
  EstablecerCredencialesNube(QString(), QString());
  Pasadas(2);
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/Users/login")), 0);
  EXPECT_TRUE(TokenApi().isEmpty());
  EXPECT_FALSE(ConectadoANube.load());
}

TEST_F(HiloToken, ElTokenSeRenuevaCercaDelVencimientoYTambienVencido) {
  struct Caso {
    const char* nombre;
    qint64 avanceSegundos;  // after a login whose token lasts 7,200 s
    bool renueva;
  };
  // The first two cases bracket the renewal margin between 9 and 11 minutes: after 6,540 s the
  // token is kept, after 6,660 s it is replaced. The third, at 10,800 s, shows that an expired
  // token is renewed as well.
  const Caso casos[] = {
      {"faltan 11 minutos", 7200 - 11 * 60, false},
      {"faltan 9 minutos", 7200 - 9 * 60, true},
      {"vencido hace una hora", 7200 + 3600, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString error;
    // Each case begins with its own login because the clock keeps the advances of the earlier
    // cases.
    EstablecerTokenApi(QString());
    EstablecerTokenApi(ObtenerToken(UsuarioNube(), ClaveNube(), error));
    const QString anterior = TokenApi();
    TokenNubeVisto(anterior);
    ASSERT_FALSE(TokenApiVacio()) << error.toStdString();
    // Taken after the login above, so the difference measured below belongs to the pass alone.
    const int logins = VecesNube(QStringLiteral("POST /api/Users/login"));
    reloj->Avanzar(c.avanceSegundos * 1000);
    // Cleared so that a true value afterwards can only come from the renewal.
    ConectadoANube = false;
    Pasadas(1);
    TokenNubeVisto(TokenApi());
    EXPECT_EQ(VecesNube(QStringLiteral("POST /api/Users/login")), logins + (c.renueva ? 1 : 0));
    EXPECT_EQ(TokenApi() != anterior, c.renueva);
    EXPECT_EQ(ConectadoANube.load(), c.renueva);
    EXPECT_FALSE(TokenApiVacio());
  }
}

// --- Mercado Pago ------------------------------------------------------------------------

TEST_F(HiloToken, ConTokenDeEmpresaElTokenDeLaNubeSeBuscaUnaVezPorCorridaYLaCuentaEnCadaPasada) {
  AsignarTokenMercadoPago(kTokenLocalMP, kUsuarioMP);
  Pasadas(2);
  // Two passes make one request: a verified token is not asked for again in the same run.
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/Empresas/ObtenermpAccessToken")), 1);
  EXPECT_TRUE(Hilo().TokenMercadoPagoVerificado());
  // The cloud's token has replaced the local one in memory, while the user id stays the same.
  EXPECT_EQ(CopiaCredencialesMercadoPago().Access_token, kTokenNubeMP);
  EXPECT_EQ(CopiaCredencialesMercadoPago().User_id, kUsuarioMP);
  EXPECT_TRUE(EnLog(QStringLiteral("Verificado token MercadoPago")));
  // Store and tills on every pass; the QR and the name once.
  EXPECT_EQ(VecesMP("GET", QStringLiteral("/users/.*/stores/search")), 2);
  // The first pass finds no store and creates it; the second finds it and creates nothing.
  EXPECT_EQ(VecesMP("POST", QStringLiteral("/users/.*/stores")), 1);
  EXPECT_EQ(VecesMP("POST", QStringLiteral("/pos")), 2);  // tills 1 and 2 made on the first pass
  EXPECT_EQ(URLQRMercadoPago(), pagos->Pagos().Url(kProveedorMP) + QStringLiteral("/qr/pv1.png"));
  EXPECT_FALSE(NombreEmpresaMercadoPago().isEmpty());
  EXPECT_EQ(VecesMP("GET", QStringLiteral("/users/me")), 1);
  // Both tills are created in the first pass, so the "ya existe" line for till 2 comes from the
  // second.
  for (const char* linea : {"Iniciando VerificarPOSMercadoPago", "Verificando PV 1", "Verificando PV 2",
                            "POS MP 1 no encontrado: Creando POS.", "POS MP 1 creado.", "POS MP 2 ya existe.",
                            "Finalizado VerificarPOSMercadoPago", "Obtener QR: ", "Obtener empresa MP: "})
    EXPECT_TRUE(EnLog(QString::fromLatin1(linea))) << linea;
  // The local company row is the cloud's: nothing here writes it.
  EXPECT_EQ(LocalTokenMP(), kTokenLocalMP);

  // A new run checks the cloud's token again.
  hilo.reset();
  // The new object starts unverified although the global token is still held, and this is what
  // makes it ask the cloud again.
  Hilo().Comenzar();
  EXPECT_FALSE(Hilo().TokenMercadoPagoVerificado());
  Pasadas(1);
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/Empresas/ObtenermpAccessToken")), 2);
}

TEST_F(HiloToken, ConCredencialesDeAplicacionPideTokenYUnCambioDePuntoDeVentaVuelveAVerificar) {
  // No company token is held here, only application credentials, so the token has to come from the
  // provider's own login.
  mpClient_id = QStringLiteral("cliente-app-31");
  mpClient_secret = kSecretoMP;
  Pasadas(1);
  EXPECT_EQ(VecesMP("POST", QStringLiteral("/oauth/token")), 1);
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  EXPECT_TRUE(c.Access_token.startsWith(QStringLiteral("APP_USR-demo-")));
  EXPECT_TRUE(EnLog(QStringLiteral("Token recibido MP userid(") + c.User_id + QStringLiteral(")")));
  EXPECT_EQ(URLQRMercadoPago(), pagos->Pagos().Url(kProveedorMP) + QStringLiteral("/qr/pv1.png"));
  // A token obtained with application credentials is not compared with the cloud's company token.
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/Empresas/ObtenermpAccessToken")), 0);

  // A token far from its expiry and the same point of sale: nothing is asked.
  pagos->Pagos().OlvidarPeticiones();
  Pasadas(1);
  EXPECT_TRUE(pagos->Pagos().Peticiones(kProveedorMP).isEmpty());

  // The operator switches to point of sale 2: its QR replaces the first, tills checked again.
  idPV = 2;
  Pasadas(1);
  EXPECT_EQ(Hilo().PuntoDeVenta(), 2);
  // The request list was emptied before the switch, so zero means the change of till kept the
  // existing token.
  EXPECT_EQ(VecesMP("POST", QStringLiteral("/oauth/token")), 0);
  EXPECT_EQ(VecesMP("GET", QStringLiteral("/users/.*/stores/search")), 1);
  EXPECT_EQ(URLQRMercadoPago(), pagos->Pagos().Url(kProveedorMP) + QStringLiteral("/qr/pv2.png"));

  // Ten minutes before its expiry the token is renewed.
  pagos->Pagos().OlvidarPeticiones();
  // The clock has not moved since the token was issued, so this leaves ten minutes of its six
  // hours: 21,600 - 600 = 21,000 s, passed in milliseconds.
  reloj->Avanzar((6 * 3600 - 10 * 60) * 1000LL);
  Pasadas(1);
  EXPECT_EQ(VecesMP("POST", QStringLiteral("/oauth/token")), 1);
  EXPECT_NE(CopiaCredencialesMercadoPago().Access_token, c.Access_token);

  // Refused credentials forget the token.
  TRespuestaPagos rechazo;
  rechazo.Estado = 400;
  rechazo.Cuerpo = R"({"error":"invalid_client"})";
  pagos->Pagos().Encolar(kProveedorMP, "POST", QStringLiteral("/oauth/token"), rechazo, 3);
  // Emptying the token while keeping the user id forces the pass to ask for a new one and meet the
  // refusal.
  AsignarTokenMercadoPago(QString(), CopiaCredencialesMercadoPago().User_id);
  Pasadas(1);
  EXPECT_TRUE(CopiaCredencialesMercadoPago().Access_token.isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("Error de token MP. Token limpiado.")));
}

// --- PedidosYa ---------------------------------------------------------------------------

TEST_F(HiloToken, PedidosYaIniciaSesionSoloSinTokenYConDireccion) {
  TServidorHttpPrueba py;
  // The handler runs on a server thread while the test reads the bodies, so both sides take this
  // lock.
  std::mutex cerrojo;
  QList<QByteArray> cuerpos;
  py.Servidor().Post("/v3/users/login", [&](const httplib::Request& q, httplib::Response& r) {
    {
      std::lock_guard<std::mutex> l(cerrojo);
      cuerpos << QByteArray::fromStdString(q.body);
    }
    r.set_content(QStringLiteral(R"({"access":{"token":"%1"},"refresh":{"token":"x"}})").arg(kTokenPY).toStdString(),
                  "application/json");
  });
  py.Iniciar();
  UsuarioPedidosYA = QStringLiteral("tienda@ejemplo.com");
  PasswordPedidosYA = kClavePY;

  // pedidos is the number of logins expected over two passes, not per pass.
  struct Caso {
    const char* nombre;
    QString url, tokenPrevio;
    int pedidos;
  };
  const Caso casos[] = {
      {"con token", py.Url(QStringLiteral("/")), QStringLiteral("token-que-ya-estaba"), 0},
      {"sin direccion", QString(), QString(), 0},
      {"sin token", py.Url(QStringLiteral("/")), QString(), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    cuerpos.clear();
    UrlApiPedidosYa = c.url;
    EstablecerTokenPedidosYa(c.tokenPrevio);
    // In the last case the first pass stores the token, so the second has no reason to log in.
    Pasadas(2);
    std::lock_guard<std::mutex> l(cerrojo);
    ASSERT_EQ(cuerpos.size(), c.pedidos);
    if (c.pedidos) {
      // The body is compared byte for byte, so the order of its fields matters as well as their
      // values.
      EXPECT_EQ(cuerpos[0], QByteArray(R"({"client_id":"desktop_app","client_secret":"q7mwzh2abn9vcx",)"
                                       R"("username":"tienda@ejemplo.com","password":"clave-py-9876zz"})"));
      EXPECT_EQ(TokenPedidosYa(), kTokenPY);
    } else {
      // When no login is made, the earlier token, or its absence, must remain as it was.
      EXPECT_EQ(TokenPedidosYa(), c.tokenPrevio);
    }
  }
  // The missing address was logged once over its two passes.
  EXPECT_EQ(VecesEnLog(QStringLiteral("PedidosYA: sin dirección de la API")), 1);
}

// --- Machine health ----------------------------------------------------------------------

TEST_F(HiloToken, LaSaludDeLaMaquinaSeLeeYSinSensorNoSeVuelveALeerLaTemperatura) {
  const QString raiz = Carpeta() + QStringLiteral("/raiz");
  // Creates the missing parent folders and overwrites the file, so paths can be given as they
  // appear under the system root.
  auto poner = [&](const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(raiz + ruta).absolutePath());
    QFile f(raiz + ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  };
  poner(QStringLiteral("/sys/class/thermal/thermal_zone0/type"), "x86_pkg_temp\n");
  // The kernel gives thousandths of a degree: 47000 is read as 47.0.
  poner(QStringLiteral("/sys/class/thermal/thermal_zone0/temp"), "47000\n");
  poner(QStringLiteral("/proc/meminfo"), "MemTotal: 8000 kB\nMemAvailable: 1000 kB\n");
  poner(QStringLiteral("/proc/stat"), "cpu  100 0 100 800 0 0 0 0 0 0\n");
  EstablecerRaizSistema(raiz);

  TemperaturaCPUActual = 0;
  Pasadas(1);
  // A sensor is present in the root, yet the zero set beforehand keeps it from being read; memory
  // and load do not depend on it.
  EXPECT_EQ(TemperaturaCPUActual, 0);
  EXPECT_TRUE(HistorialTemperatura().isEmpty());
  // /proc/meminfo counts in kB, so 1000 becomes 1,024,000 bytes.
  EXPECT_EQ(MemoriaLibre, 1000 * 1024);
  EXPECT_EQ(HistorialCargaCPU().size(), 1);

  // Any earlier reading other than zero turns the sensor on again.
  TemperaturaCPUActual = 40;
  Pasadas(2);
  EXPECT_DOUBLE_EQ(TemperaturaCPUActual, 47.0);
  EXPECT_DOUBLE_EQ(TemperaturaCPUMedia, 47.0);
  // Two passes give two temperatures, while the load history reaches three because it also grew in
  // the first pass.
  EXPECT_EQ(HistorialTemperatura().size(), 2);
  EXPECT_EQ(HistorialCargaCPU().size(), 3);
  EXPECT_DOUBLE_EQ(CargaCPUMedia, CargaCPUPromedio());
}

// --- QR Bind, the thread itself ----------------------------------------------------------

TEST_F(HiloToken, ElHiloHaceUnaPasadaEsperaUnMinutoYLosIdentificadoresQRBindLlegan) {
  // The body carries both as numbers; the stand-in refuses anything else.
  EXPECT_EQ(TTokenThread::CuerpoQRBind(1, 2), QByteArray(R"({"idPV":1,"idSucursal":2})"));
  // The commerce is known but the branch and till codes are empty, which makes the request due.
  sQRBindComercio = QStringLiteral("COMERCIO-LOCAL");
  std::mutex cerrojo;
  std::vector<int> pausas;
  // Made directly because the pause callback below calls Detener on this object.
  hilo = std::make_unique<TTokenThread>();
  // Replaces the wait between passes: it notes the requested time and stops the thread, so run()
  // ends after one pass without waiting the minute. The lock is released before Detener is called.
  EstablecerPausa([&](int ms) {
    {
      std::lock_guard<std::mutex> l(cerrojo);
      pausas.push_back(ms);
    }
    hilo->Detener();
  });
  hilo->start();
  // The thread copies the main thread's values there: this thread keeps serving its queue.
  while (!hilo->wait(5)) QCoreApplication::processEvents();
  // Handles whatever the thread queued just before it ended; without it the last values might not
  // have arrived yet.
  QCoreApplication::processEvents();
  {
    std::lock_guard<std::mutex> l(cerrojo);
    // Exactly one entry shows both that a single pass was made and how long the thread meant to
    // wait.
    EXPECT_EQ(pausas, std::vector<int>({TTokenThread::kPeriodoMs}));
  }
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/PuntosVenta/verificarQRBindCaja")), 1);
  EXPECT_EQ(sQRBindCodigoCaja, QStringLiteral("DEMO-CAJA-BIND-1"));
  // The cloud's commerce replaces the local one, while the branch stays empty because the answer
  // carries none.
  EXPECT_EQ(sQRBindComercio, QStringLiteral("DEMO-COMERCIO-BIND"));
  EXPECT_TRUE(sQRBindSucursal.isEmpty());
  // The day's weather token was fetched at the start.
  EXPECT_EQ(VecesNube(QStringLiteral("GET /api/Empresas/obtenerTokenClima")), 1);
  TokenNubeVisto(TokenApi());
}

TEST_F(HiloToken, QRBindSePideMientrasFaltaUnIdentificadorYUnaVezPorPuntoDeVentaRespondido) {
  struct Caso {
    const char* nombre;
    QString comercio, sucursal, caja;
    int pedidos;
  };
  // Without a commerce nothing is asked even though all three are missing. With one, a single
  // missing identifier is enough.
  const Caso casos[] = {
      {"sin comercio", QString(), QString(), QString(), 0},
      {"completo", QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("K"), 0},
      {"falta la sucursal", QStringLiteral("C"), QString(), QStringLiteral("K"), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new object for each case, since the thread remembers the point of sale already answered.
    hilo.reset();
    const int antes = VecesNube(QStringLiteral("POST /api/PuntosVenta/verificarQRBindCaja"));
    sQRBindComercio = c.comercio;
    sQRBindSucursal = c.sucursal;
    sQRBindCodigoCaja = c.caja;
    // In the last case the branch is still empty after the answer, yet the second pass does not
    // ask again for the same till.
    Pasadas(2);
    EXPECT_EQ(VecesNube(QStringLiteral("POST /api/PuntosVenta/verificarQRBindCaja")) - antes, c.pedidos);
  }
  // The seed's branch has no QR Bind code: another point of sale asks again.
  EXPECT_EQ(sQRBindCodigoCaja, QStringLiteral("DEMO-CAJA-BIND-1"));
  // The thread object is still that of the last case, so only the change of till can cause the new
  // request.
  idPV = 2;
  Pasadas(1);
  // Three attempts, as every cloud call makes.
  EXPECT_EQ(VecesNube(QStringLiteral("POST /api/PuntosVenta/verificarQRBindCaja 404")), 3);
  // The three attempts end in one logged failure, and the code already held is kept.
  EXPECT_EQ(VecesEnLog(QStringLiteral("Exception QR Bind: ")), 1);
  EXPECT_EQ(sQRBindCodigoCaja, QStringLiteral("DEMO-CAJA-BIND-1"));
  TokenNubeVisto(TokenApi());
}

TEST_F(HiloToken, ElSustitutoDeLaNubePideTokenNumerosYLaEmpresaDeLaSesion) {
  QString error;
  EstablecerTokenApi(ObtenerToken(UsuarioNube(), ClaveNube(), error));
  TokenNubeVisto(TokenApi());
  const auto enviar = [](const char* ruta, const QByteArray& cuerpo, const QString& token) {
    TPeticionHttp p;
    p.Metodo = "POST";
    p.Url = UrlBaseApi() + QString::fromLatin1(ruta);
    p.Cabeceras = {{"Content-Type", "application/json"}, {"Authorization", token.toUtf8()}};
    p.Cuerpo = cuerpo;
    return THttpCliente().Enviar(p).Codigo;
  };
  const QString empresa = QString::fromLatin1(IdEmpresaDemo);
  struct Caso {
    const char* ruta;
    QByteArray cuerpo;
    bool conToken;
    int estado;
  };
  // The same till number as a text gives 400, a missing token 401 and another company's id 403;
  // the accepted bodies show that only that detail differs.
  const Caso casos[] = {
      {"PuntosVenta/verificarQRBindCaja", R"({"idPV":1,"idSucursal":1})", true, 200},
      {"PuntosVenta/verificarQRBindCaja", R"({"idPV":"1","idSucursal":1})", true, 400},
      {"PuntosVenta/verificarQRBindCaja", R"({"idPV":1,"idSucursal":1})", false, 401},
      {"Empresas/ObtenermpAccessToken", R"({"idempresa":")" + empresa.toUtf8() + R"("})", true, 200},
      {"Empresas/ObtenermpAccessToken", R"({"idempresa":"otra-empresa"})", true, 403},
      {"Empresas/ObtenermpAccessToken", R"({"idempresa":")" + empresa.toUtf8() + R"("})", false, 401},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(enviar(c.ruta, c.cuerpo, c.conToken ? TokenApi() : QString()), c.estado) << c.ruta << " " << c.cuerpo.constData();
}

// --- Failures ----------------------------------------------------------------------------

TEST_F(HiloToken, CadaPasoQueFallaSeRegistraConSuPrefijoYLosDemasSiguen) {
  TServidorHttpPrueba py;
  // Atomic because the handler increments it on a server thread.
  std::atomic<int> logins{0};
  py.Servidor().Post("/v3/users/login", [&](const httplib::Request&, httplib::Response& r) {
    ++logins;
    r.status = 500;
  });
  py.Iniciar();
  UrlApiPedidosYa = py.Url(QStringLiteral("/"));
  UsuarioPedidosYA = QStringLiteral("tienda@ejemplo.com");
  PasswordPedidosYA = kClavePY;
  // A Mercado Pago token is already held, so the account step can go on even though checking it
  // with the cloud fails.
  AsignarTokenMercadoPago(kTokenLocalMP, kUsuarioMP);
  sQRBindComercio = QStringLiteral("COMERCIO-LOCAL");
  // Stopping the cloud breaks three steps at once: its own login, the company token and the QR
  // Bind request. PedidosYa fails separately through its 500 answer.
  nube->Detener();

  Pasadas(1);
  for (const char* prefijo : {"Exception de token Mostrova: ", "Exception de token MercadoPago: ",
                              "Exception de token PedidosYA: ", "Exception QR Bind: "})
    EXPECT_EQ(VecesEnLog(QString::fromLatin1(prefijo)), 1) << prefijo;
  // The 500 answer ends this login at the first attempt, unlike the repeated cloud calls.
  EXPECT_EQ(logins.load(), 1);
  // The Mercado Pago account was still prepared with the token held, and the health read.
  EXPECT_EQ(VecesMP("GET", QStringLiteral("/users/.*/stores/search")), 1);
  EXPECT_EQ(HistorialCargaCPU().size(), 1);
  // The failure does not count as verified, so the check is not marked as done for the run.
  EXPECT_FALSE(Hilo().TokenMercadoPagoVerificado());
  EXPECT_TRUE(TokenPedidosYa().isEmpty());
}

// --- E-invoicing login -------------------------------------------------------------------

class HiloTokenFE : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    // Kept so that TearDown can put it back, as the tests change the type of point of sale.
    m_tipo = iTipo;
    UsuarioLogin.clear();
    // Without a cloud user or credentials the pass makes no cloud login, and the tests look at the
    // e-invoicing step alone.
    EstablecerCredencialesNube(QString(), QString());
  }
  void TearDown() override {
    iTipo = m_tipo;
    EntornoSesionAfip::TearDown();
  }
  int m_tipo = 0;
};

TEST_F(HiloTokenFE, SoloUnPuntoDeVentaElectronicoIniciaSesionYUnaVezPorCorrida) {
  struct Caso {
    int tipo;
    int logins;
  };
  // Type 3 logs in and type 2 does not; the second number is the total expected over both passes.
  for (const Caso c : {Caso{2, 0}, Caso{3, 1}}) {
    SCOPED_TRACE(c.tipo);
    OlvidarTicketsAFIP();
    AFIPTOKEN.clear();
    AFIPSIGN.clear();
    AFIPEXPIRATION.clear();
    // The fake authority keeps counting across cases, so each case compares against its own
    // starting count.
    const int antes = Afip->Peticiones(QStringLiteral("loginCms"));
    iTipo = c.tipo;
    // A new object per case, so a login made in one is not remembered in the next.
    TTokenThread hilo;
    ASSERT_TRUE(hilo.Pasada());
    // Once it succeeded the run does not ask again, even with the ticket forgotten.
    OlvidarTicketsAFIP();
    // With the ticket and these values gone, a second login would be needed if the thread looked
    // only at them. The count of one shows that it relies on its own memory of the run.
    AFIPTOKEN.clear();
    AFIPSIGN.clear();
    AFIPEXPIRATION.clear();
    ASSERT_TRUE(hilo.Pasada());
    EXPECT_EQ(Afip->Peticiones(QStringLiteral("loginCms")) - antes, c.logins);
    EXPECT_EQ(hilo.SesionFE(), c.tipo == 3);
  }
}

TEST_F(HiloTokenFE, UnIngresoQueFallaSeRegistraYSeReintentaEnLaPasadaSiguiente) {
  iTipo = 3;
  // Without a certificate and key the login cannot succeed, yet the pass still returns true, so a
  // failed step does not stop the thread.
  PonerCredenciales(QString(), QString());
  TTokenThread hilo;
  ASSERT_TRUE(hilo.Pasada());
  EXPECT_FALSE(hilo.SesionFE());
  EXPECT_EQ(VecesEnLog(QStringLiteral("Exception LoginAfipWSFE: ")), 1);
  // The same thread object is used again: only a successful login is remembered, so the next pass
  // tries once more with the valid pair.
  PonerCredenciales(Certificado(), Llave());
  ASSERT_TRUE(hilo.Pasada());
  EXPECT_TRUE(hilo.SesionFE());
}

}  // namespace
