// The customer display in the companion browser, under a virtual X server of the test's own: the
// real program folder's page served by the real HTTP server, a websocket server of the test
// pushing display documents (gzip, then Base64), and mostrova-navegador drawing them; and the
// login's display step on two faked monitors, whose browser the window's destruction ends.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/xvfb_prueba.h"

#include "app/umain.h"
#include "app/umain_navegador.h"
#include "app/umain_pantallacliente.h"
#include "data/globales_retencion.h"
#include "data/globales_secretos.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpservidor.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <csignal>
#include <memory>

#ifdef MOSTROVA_NAVEGADOR

namespace {

// What the page is handed: the display document packed as the window's broadcast packs it.
QString Empaquetar(const QByteArray& Json) { return CodificarDocumentoPantalla(QString::fromUtf8(Json)); }

// A loopback address of this run alone: the page reaches its websocket on port 8080 of the host
// that served it, and the program serves on 8000, so the two fixed ports must be free there.
QString DireccionPropia() {
  auto* g = QRandomGenerator::global();
  return QStringLiteral("127.75.%1.%2").arg(g->bounded(1, 250)).arg(g->bounded(2, 250));
}

QString CarpetaHtdocsPrograma() { return QFileInfo(QStringLiteral(MOSTROVA_EJECUTABLE)).absolutePath() + "/htdocs"; }

// The page's server and its display socket on one loopback address, as the program runs them:
// the real HTTP server over the program folder's "htdocs", and a websocket server that pushes
// its documents, in order, to each client as it connects.
class TServidoresPantalla {
public:
  bool Iniciar(QString& error) {
    for (int intento = 0; intento < 5; ++intento) {
      direccion = DireccionPropia();
      ws = std::make_unique<QWebSocketServer>(QStringLiteral("prueba"), QWebSocketServer::NonSecureMode);
      if (!ws->listen(QHostAddress(direccion), 8080)) continue;
      QObject::connect(ws.get(), &QWebSocketServer::newConnection, ws.get(), [this] {
        while (QWebSocket* s = ws->nextPendingConnection()) {
          consultas << s->requestUrl().query(QUrl::FullyDecoded);
          for (const QString& d : documentos) s->sendTextMessage(d);
        }
      });
      http = std::make_unique<TTCPHttpDaemon>(CarpetaHtdocsPrograma(), direccion, 8000);
      http->start();
      if (EsperarQue([this] { return http->Listening.load() && http->PuertoEscuchado() == 8000; }, 20000)) return true;
      (void)http->Esperar(5000);
      http.reset();
    }
    error = QStringLiteral("no hay una dirección de loopback libre con los puertos 8000 y 8080");
    return false;
  }
  ~TServidoresPantalla() {
    if (http) (void)http->Esperar(10000);
  }

  QString direccion;
  QStringList documentos;  // pushed, packed, on each connection
  QStringList consultas;   // the query of each connection's opening request
  std::unique_ptr<QWebSocketServer> ws;
  std::unique_ptr<TTCPHttpDaemon> http;
};

// Whether the process has ended (gone, or a zombie no one has reaped yet).
bool ProcesoTerminado(qint64 Pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray linea = stat.readAll();
  const qsizetype fin = linea.lastIndexOf(')');
  return fin < 0 || linea.mid(fin + 2, 1) == "Z";
}

QStringList LineaDeOrdenes(qint64 Pid) {
  QFile f(QStringLiteral("/proc/%1/cmdline").arg(Pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList r;
  for (const QByteArray& a : f.readAll().split('\0'))
    if (!a.isEmpty()) r << QString::fromLocal8Bit(a);
  return r;
}

class PantallaClienteNavegador : public ::testing::Test {
protected:
  void SetUp() override {
    if (!x.Listo()) GTEST_SKIP() << x.Error().toStdString();
    QString error;
    ASSERT_TRUE(servidores.Iniciar(error)) << error.toStdString();
    EstablecerCarpetaNavegador(QFileInfo(QStringLiteral(MOSTROVA_NAVEGADOR)).absolutePath());
  }
  void TearDown() override { EstablecerCarpetaNavegador({}); }

  // The browser as the program starts it (its arguments from ArgumentosNavegador), told to print
  // the page's text; started again with a longer wait while the page has not drawn Esperado yet
  // (a loaded machine starts the engine slowly).
  QString TextoDeLaPagina(const QString& Url, const QString& Esperado) {
    bool existe = false;
    QString ruta;
    RutaNavegadorPropio(existe, ruta);
    EXPECT_TRUE(existe) << "sin " << MOSTROVA_NAVEGADOR;
    QString salida;
    for (int ms : {2500, 6000, 15000}) {
      QProcess p;
      p.setProcessEnvironment(EntornoNavegador(Url, x.Entorno()));
      p.setProgram(ruta);
      p.setArguments(ArgumentosNavegador(QRect(0, 0, 1024, 600), false)
                     << QStringLiteral("--volcar-texto") << QString::number(ms));
      p.start();
      EXPECT_TRUE(p.waitForStarted(10000));
      EXPECT_TRUE(EsperarQue([&] { return p.state() == QProcess::NotRunning; }, ms + 60000));
      salida = QString::fromUtf8(p.readAllStandardOutput());
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
      if (salida.contains(Esperado)) break;
    }
    return salida;
  }

  TXvfbPrueba x{1920, 1080};
  TServidoresPantalla servidores;
};

TEST_F(PantallaClienteNavegador, LaPaginaDibujaLosDocumentosQueEmpujaElServidor) {
  const QByteArray venta = QByteArrayLiteral(
      R"({"productos":[{"texto":"Alfajor \"Triple\" de maicena","unidades":3.0000,"preciounitario":1.5000,)"
      R"("preciototal":4.5000,"opcionales":[{"texto":"Baño de chocolate","cantidad":1.0000}]},)"
      R"({"texto":"Café con leche","unidades":1.0000,"preciounitario":1250.0000,"preciototal":1250.0000,"opcionales":[]}],)"
      R"("promociones":[{"texto":"2x1 en cafés","preciototal":"-$ 100,00"}],"pedidos":[],"promocionespublicidad":[],)"
      R"("mesas":{"rangodemesas":false,"rangodemesasdesde":1.0000,"rangodemesashasta":1.0000,"cantidaddemesas":0.0000},)"
      R"("totales":{"promdesc":-100.0000,"total":1154.5000},"clima":{},"publicidad":[],"fondopromociones":"",)"
      R"("textopredeterminado":"Bienvenidos","apariencia":"Oscuro","mostrarventaencurso":false,)"
      R"("mostrarpromocionesenvezdebanner":false})");
  const QByteArray efectivo = QByteArrayLiteral(
      R"({"productos":[{"texto":"Café con leche","unidades":1.0000,"preciounitario":1250.0000,"preciototal":1250.0000,)"
      R"("opcionales":[]}],"promociones":[],"pedidos":[],"promocionespublicidad":[],"totales":{"total":1250.0000},)"
      R"("publicidad":[],"fondopromociones":"","textopredeterminado":"Bienvenidos","apariencia":"Claro",)"
      R"("efectivo":{"total":"$ 1.250,00","efectivo":"$ 2.000,00","vuelto":"$ 750,00"}})");
  const QByteArray tarjeta = QByteArrayLiteral(
      R"({"productos":[],"promociones":[],"totales":{"total":0.0000},"publicidad":[],"textopredeterminado":"",)"
      R"("tarjeta":{"total":"$ 3.000,00","tarjeta":"VISA","cuotas":"3 cuotas sin interés"}})");
  const QByteArray reposo = QByteArrayLiteral(
      R"({"productos":[],"promociones":[],"pedidos":[],"totales":{"total":0.0000},"publicidad":[],)"
      R"("fondopromociones":"","textopredeterminado":"¡Gracias por su visita!","apariencia":"Claro"})");
  struct Caso {
    const char* nombre;
    QList<QByteArray> documentos;  // pushed in this order: the last is the one on screen
    QStringList presentes;
    QStringList ausentes;
  };
  const Caso casos[] = {
      {"venta con promoción y opcional", {venta},
       {"Alfajor \"Triple\" de maicena", "$ 4,50", "3 x $ 1,50", "1 Baño de chocolate", "Café con leche", "$ 1.250,00",
        "2x1 en cafés", "-$ 100,00", "Descuentos", "- $ 100,00", "Total", "$ 1.154,50"},
       {"Bienvenidos", "Subtotal", "Impuestos", "Pago en efectivo"}},
      {"pago en efectivo, el último documento manda", {venta, efectivo},
       {"Pago en efectivo", "Total", "$ 1.250,00", "Su pago", "$ 2.000,00", "Su vuelto", "$ 750,00"},
       {"Alfajor", "Bienvenidos"}},
      {"pago con tarjeta en cuotas", {tarjeta}, {"Pago con tarjeta", "VISA", "3 cuotas sin interés", "$ 3.000,00"}, {}},
      {"en reposo, el texto predeterminado", {reposo}, {"¡Gracias por su visita!"}, {"Su compra", "Total"}},
  };
  const QString token = QStringLiteral("tok-pantalla-prueba");
  const QString url = QStringLiteral("http://%1:8000/?token=%2").arg(servidores.direccion, token);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    servidores.documentos.clear();
    for (const QByteArray& d : c.documentos) servidores.documentos << Empaquetar(d);
    const int antes = int(servidores.consultas.size());
    const QString texto = TextoDeLaPagina(url, c.presentes.first());
    for (const QString& t : c.presentes) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    for (const QString& t : c.ausentes) EXPECT_FALSE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    // The page asked its socket with the credential of its own address.
    ASSERT_GT(servidores.consultas.size(), antes);
    EXPECT_EQ(servidores.consultas.at(antes), QStringLiteral("token=") + token);
  }
  // The engine keeps its profile where the retention clears it.
  EXPECT_TRUE(QDir(CarpetaDatosNavegador()).exists());
}

TEST_F(PantallaClienteNavegador, SinServidorLaPaginaLoDiceYSeReconecta) {
  // Where the socket should be, a listener that drops every connection.
  servidores.ws->close();
  QTcpServer caido;
  ASSERT_TRUE(caido.listen(QHostAddress(servidores.direccion), 8080));
  int rechazadas = 0;
  QObject::connect(&caido, &QTcpServer::newConnection, &caido, [&] {
    while (QTcpSocket* s = caido.nextPendingConnection()) {
      ++rechazadas;
      s->abort();
      s->deleteLater();
    }
  });
  servidores.documentos = {Empaquetar(R"({"productos":[],"totales":{},"textopredeterminado":"Hola de nuevo"})")};
  const QString url = QStringLiteral("http://%1:8000/?token=t").arg(servidores.direccion);
  EXPECT_TRUE(TextoDeLaPagina(url, QStringLiteral("Sin conexión")).contains(QStringLiteral("Sin conexión con Mostrova")));

  // Once the page has been dropped, the real socket takes the port: the page comes back by itself.
  bool existe = false;
  QString ruta;
  RutaNavegadorPropio(existe, ruta);
  QProcess p;
  p.setProcessEnvironment(EntornoNavegador(url, x.Entorno()));
  const int antes = rechazadas;
  p.start(ruta, ArgumentosNavegador(QRect(0, 0, 800, 600), false));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(EsperarQue([&] { return rechazadas > antes; }, 60000));
  caido.close();
  ASSERT_TRUE(servidores.ws->listen(QHostAddress(servidores.direccion), 8080));
  EXPECT_TRUE(EsperarQue([&] { return !servidores.consultas.isEmpty(); }, 60000));
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(20000));
}

TEST_F(PantallaClienteNavegador, UnEnlaceAOtroSitioVaAlNavegadorDelSistemaYLaPaginaQueda) {
  // A page of its own that follows a link to another host as soon as it loads; the system's
  // browser is a script that records what it was asked to open.
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  QDir(carpeta.path()).mkpath("htdocs");
  QDir(carpeta.path()).mkpath("bin");
  {
    QFile pagina(carpeta.filePath("htdocs/index.html"));
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.write(R"(<html><head><meta charset="utf-8"></head><body><p>Página propia</p><a id="l" href="http://127.0.0.2:9/fuera">fuera</a>)"
                 R"(<script>setTimeout(function () { document.getElementById("l").click(); }, 200)</script></body></html>)");
    QFile abrir(carpeta.filePath("bin/xdg-open"));
    ASSERT_TRUE(abrir.open(QIODevice::WriteOnly));
    abrir.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/abiertas\"\n");
    abrir.close();
    abrir.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  TTCPHttpDaemon propio(carpeta.filePath("htdocs"), servidores.direccion, 8001);
  propio.start();
  ASSERT_TRUE(EsperarQue([&] { return propio.Listening.load() && propio.PuertoEscuchado() == 8001; }, 20000));

  bool existe = false;
  QString ruta;
  RutaNavegadorPropio(existe, ruta);
  QProcessEnvironment entorno = x.Entorno();
  entorno.insert("PATH", carpeta.filePath("bin") + ":" + entorno.value("PATH"));
  QString texto;
  for (int ms : {2500, 6000, 15000}) {
    QProcess p;
    p.setProcessEnvironment(EntornoNavegador(QStringLiteral("http://%1:8001/").arg(servidores.direccion), entorno));
    p.start(ruta, ArgumentosNavegador(QRect(0, 0, 800, 600), false)
                      << "--volcar-texto" << QString::number(ms));
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(EsperarQue([&] { return p.state() == QProcess::NotRunning; }, ms + 60000));
    texto = QString::fromUtf8(p.readAllStandardOutput());
    if (QFile::exists(carpeta.filePath("bin/abiertas"))) break;
  }
  (void)propio.Esperar(10000);
  QFile abiertas(carpeta.filePath("bin/abiertas"));
  ASSERT_TRUE(abiertas.open(QIODevice::ReadOnly));
  EXPECT_EQ(abiertas.readAll().trimmed(), QByteArray("http://127.0.0.2:9/fuera"));
  EXPECT_TRUE(texto.contains(QStringLiteral("Página propia"))) << texto.toStdString();
}

// --- The login's display step ------------------------------------------------------------------

class PantallaClienteLogin : public EntornoMainDemo {
protected:
  void SetUp() override {
    if (!x.Listo()) GTEST_SKIP() << x.Error().toStdString();
    QString error;
    ASSERT_TRUE(servidores.Iniciar(error)) << error.toStdString();
    EstablecerCarpetaNavegador(QFileInfo(QStringLiteral(MOSTROVA_NAVEGADOR)).absolutePath());
    InstalarMonitoresEquipo([] { return QList<QRect>{QRect(0, 0, 1280, 1024), QRect(1280, 0, 640, 480)}; });
    const QString ip = servidores.direccion;
    InstalarIPLocalPantalla([ip] { return ip; });
    display = std::make_unique<TDisplayParaHijos>(x);
    montado = true;
    EntornoMainDemo::SetUp();
  }
  void AntesDeMostrarLogin() override {
    AbrirAutomaticamenteCD = true;
    TipoPantallaSecundaria = 0;
  }
  void TearDown() override {
    const qint64 pid = ventana ? ventana->ProcesoPantallaCliente() : 0;
    if (montado) EntornoMainDemo::TearDown();
    if (pid > 0 && !ProcesoTerminado(pid)) ::kill(pid_t(pid), SIGKILL);
    AbrirAutomaticamenteCD = false;
    display.reset();
    InstalarMonitoresEquipo({});
    InstalarIPLocalPantalla({});
    EstablecerCarpetaNavegador({});
  }

  TXvfbPrueba x{1920, 1080};
  TServidoresPantalla servidores;
  std::unique_ptr<TDisplayParaHijos> display;
  bool montado = false;  // the main window's fixture was set up
};

TEST_F(PantallaClienteLogin, AbreLaPantallaEnElSegundoMonitorConSuTokenYLaCierraAlDestruirse) {
  const qint64 pid = ventana->ProcesoPantallaCliente();
  ASSERT_GT(pid, 0) << Textos().toStdString();
  const QString token = SecretoPantallaCliente().Valor();
  ASSERT_FALSE(token.isEmpty());
  const QString direccion = QStringLiteral("http://%1:8000/?token=%2").arg(servidores.direccion, token);
  EXPECT_EQ(DireccionConTokenPantalla(DireccionPantallaSecundaria(0, servidores.direccion)), direccion);

  // The second monitor's place and size, and the display's address with its credential.
  const QStringList linea = LineaDeOrdenes(pid);
  ASSERT_FALSE(linea.isEmpty());
  EXPECT_EQ(QFileInfo(linea.first()).fileName(), QStringLiteral("mostrova-navegador"));
  EXPECT_EQ(linea.mid(1), ArgumentosNavegador(QRect(1280, 0, 640, 480), false));
  // The token is on no command line: any local user can read one.
  EXPECT_FALSE(linea.join(QLatin1Char(' ')).contains(token));

  // The page the program serves reaches the display socket with that credential.
  ASSERT_TRUE(EsperarQue([&] { return !servidores.consultas.isEmpty(); }, 60000));
  EXPECT_EQ(QUrlQuery(servidores.consultas.first()).queryItemValue(QStringLiteral("token")), token);

  ventana->FormDestroy();
  EXPECT_EQ(ventana->ProcesoPantallaCliente(), 0);
  EXPECT_TRUE(EsperarQue([&] { return ProcesoTerminado(pid); }, 30000));
}

TEST_F(PantallaClienteLogin, SinSegundoMonitorOSinElAjusteNoAbreNada) {
  ventana->FormDestroy();  // the browser the login opened
  struct Caso {
    const char* nombre;
    bool abrir;
    QList<QRect> monitores;
  };
  const Caso casos[] = {
      {"un monitor", true, {QRect(0, 0, 1280, 1024)}},
      {"ajuste apagado", false, {QRect(0, 0, 1280, 1024), QRect(1280, 0, 640, 480)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    AbrirAutomaticamenteCD = c.abrir;
    const QList<QRect> monitores = c.monitores;
    InstalarMonitoresEquipo([monitores] { return monitores; });
    ventana->AbrirPantallaClienteEnNavegador();
    EXPECT_EQ(ventana->ProcesoPantallaCliente(), 0);
  }
  EXPECT_EQ(DireccionPantallaSecundaria(1, QStringLiteral("10.0.0.5")), QStringLiteral("http://10.0.0.5:8000/ventas/"));
}

TEST(TerminarNavegadorPropio, SoloTerminaAlNavegador) {
  // An id that now names another program is left alone.
  QProcess otro;
  otro.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(otro.waitForStarted(10000));
  TerminarNavegadorPropio(otro.processId());
  TerminarNavegadorPropio(0);
  EXPECT_FALSE(otro.waitForFinished(300));
  otro.kill();
  otro.waitForFinished(5000);
}

// The page's address names the servers' own address when they are bound to one: there is no other
// address they answer on. Bound to every address, the computer's LAN address.
TEST(IPLocalPantalla, LaDireccionDeLosServidoresCuandoEstanEnUna) {
  const QString antes = DireccionServidorLAN;
  qunsetenv("MOSTROVA_SOLO_LOOPBACK");
  DireccionServidorLAN = QStringLiteral("127.0.0.9");
  EXPECT_EQ(IPLocalPantalla(), QStringLiteral("127.0.0.9"));
  for (const char* todas : {"0.0.0.0", "", "::"}) {
    DireccionServidorLAN = QString::fromLatin1(todas);
    EXPECT_EQ(IPLocalPantalla(), ObtenerIPLocal()) << todas;
  }
  DireccionServidorLAN = antes;
}

}  // namespace

#endif  // MOSTROVA_NAVEGADOR
