// Waits, histories, devices, the supervisor code, the restart, sounds and the companion browser.
#include "data/reloj.h"
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSysInfo>
#include <QTimer>
#include <QTimeZone>
#include <QUdpSocket>

namespace {

// Runs the general helpers against replaceable hooks, a fixed clock and a local socket, and checks
// what they return, log or throw. A typical test installs a lambda, calls the helper and then
// reads what the lambda recorded. The hooks, the sample histories and the printer list outlive a
// test, so the fixture clears them after each one. Log checks need CapturarLog first, as they
// search the channels the fixture holds.
class Utilidades : public EntornoDatos {
protected:
  // Many of the installed lambdas capture a test's locals by reference. Left in place, a later
  // call would write to variables that no longer exist, so each hook is replaced by an empty one
  // before the base class tears down.
  void TearDown() override {
    InstalarGanchosReinicio({});
    InstalarReproductorSonido({});
    InstalarGanchoImpresorasSistema({});
    InstalarVentanaDescargarBrowser({});
    VaciarHistorialesSistema();
    Impresoras.clear();
    EntornoDatos::TearDown();
  }

  bool LogContiene(const QString& texto) const {
    // Empty channel pointers are skipped, and one channel holding the text is enough.
    for (const auto& canal : m_canal)
      if (canal && canal->Contiene(texto)) return true;
    return false;
  }
};

}  // namespace

TEST_F(Utilidades, EsperarCeroProcesaLosEventosPendientes) {
  bool atendido = false;
  // A queued call does not run here; it waits until events are processed. The flag can therefore
  // turn true only if Esperar(0) pumps the queue instead of returning at once.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { atendido = true; }, Qt::QueuedConnection);
  Esperar(0);
  EXPECT_TRUE(atendido);
}

// The pumping wait keeps the events flowing for its whole length: a timer due half-way fires
// inside it, and it does not return before its time.
TEST_F(Utilidades, EsperarProcesandoAtiendeEventosDuranteTodaLaEspera) {
  bool atendido = false;
  QTimer::singleShot(20, QCoreApplication::instance(), [&] { atendido = true; });
  QElapsedTimer tic;
  tic.start();
  EsperarProcesando(60);
  // Only a lower bound is checked, since a busy machine may return later than 60 ms. The timer at
  // 20 ms leaves 40 ms of margin to fire inside the wait.
  EXPECT_GE(tic.elapsed(), 60);
  EXPECT_TRUE(atendido);
}

// A test's replaced pause records the pumping wait as it records Pausar, and the pending events
// are still delivered once.
TEST_F(Utilidades, EsperarProcesandoPasaPorLaPausaReemplazada) {
  std::vector<int> pausas;
  // The replacement only records the length, so the 4000 ms asked for below cost no real time.
  EstablecerPausa([&](int ms) { pausas.push_back(ms); });
  bool atendido = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { atendido = true; }, Qt::QueuedConnection);
  EsperarProcesando(4000);
  Pausar(15);
  // Restored before the test ends because the replacement refers to the local vector.
  RestablecerPausa();
  EXPECT_EQ(pausas, (std::vector<int>{4000, 15}));
  EXPECT_TRUE(atendido);
}

TEST_F(Utilidades, MilisegundosDesde1970CuentaElRelojLocalSinZona) {
  TRelojFijo reloj(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  // The local date and time are counted as if they were UTC: 19,723 days of 86,400,000 ms give
  // 1,704,067,200,000, whatever the machine's zone.
  EXPECT_EQ(MilisegundosDesde1970(), 1704067200000LL);
  reloj.Fijar(QDateTime(QDate(1970, 1, 2), QTime(0, 0, 0, 5)));
  // One whole day, 86,400,000 ms, plus the 5 ms of the time.
  EXPECT_EQ(MilisegundosDesde1970(), 86400005LL);
}

TEST_F(Utilidades, LosHistorialesGuardanLasUltimasNoventaMuestras) {
  // An empty history averages 0 and does not divide by zero samples.
  EXPECT_EQ(TemperaturaPromedio(), 0.0);
  EXPECT_EQ(CargaCPUPromedio(), 0.0);
  // Five samples more than fit: 1 to 5 drop out and 6 to 95 remain, whose average is (6 + 95) / 2
  // = 50.5. The CPU load samples go to a history of their own and leave this one alone.
  for (int i = 1; i <= 95; ++i) AgregarMuestraTemperatura(i);
  AgregarMuestraCargaCPU(0.25);
  AgregarMuestraCargaCPU(0.75);
  const QVector<double> temperaturas = HistorialTemperatura();
  ASSERT_EQ(temperaturas.size(), kMaxMuestrasSistema);
  EXPECT_EQ(temperaturas.first(), 6.0);
  EXPECT_EQ(temperaturas.last(), 95.0);
  EXPECT_DOUBLE_EQ(TemperaturaPromedio(), 50.5);
  EXPECT_DOUBLE_EQ(CargaCPUPromedio(), 0.5);
}

TEST_F(Utilidades, ImpresorasDelSistemaYDeRed) {
  EXPECT_FALSE(ExisteImpresora("Caja"));  // nothing installed: no printers
  // The second name is in the system's list and must still be refused, as it stands for no
  // printer. The first is then asked for in lower case, since case does not count.
  InstalarGanchoImpresorasSistema([] { return QStringList{"Caja_POS80", "<Ninguna>"}; });
  EXPECT_TRUE(ExisteImpresora("caja_pos80"));
  EXPECT_FALSE(ExisteImpresora("<Ninguna>"));
  EXPECT_FALSE(ExisteImpresora("Cocina"));
  // A failure while listing printers becomes a plain "no"; the exception does not reach the
  // caller.
  InstalarGanchoImpresorasSistema([]() -> QStringList { throw Excepcion("CUPS no responde"); });
  EXPECT_FALSE(ExisteImpresora("Caja_POS80"));

  Impresoras = QStringList{"192.168.0.50", "cocina.local"};
  EXPECT_TRUE(EsImpresoraDeRed("COCINA.local"));
  // The address asked for is the beginning of a listed one, so this fails if names are compared by
  // prefix and not whole.
  EXPECT_FALSE(EsImpresoraDeRed("192.168.0.5"));
}

TEST_F(Utilidades, EnviarTextoACamaraMandaUnDatagrama) {
  QUdpSocket receptor;
  // Port 0 lets the system pick a free port, read back with localPort(). Binding comes before
  // sending because a datagram sent to an unbound port is lost.
  ASSERT_TRUE(receptor.bind(QHostAddress::LocalHost, 0));
  EnviarTextoACamara("127.0.0.1", receptor.localPort(), "Mesa 5: Café $ 1.500,00");
  // The datagram may already be queued, and waitForReadyRead waits for new arrivals, so the queue
  // is looked at first.
  ASSERT_TRUE(receptor.hasPendingDatagrams() || receptor.waitForReadyRead(5000));
  const QNetworkDatagram datagrama = receptor.receiveDatagram();
  EXPECT_EQ(datagrama.data(), QString("Mesa 5: Café $ 1.500,00").toUtf8());
  EXPECT_FALSE(receptor.hasPendingDatagrams());
}

TEST_F(Utilidades, EnviarTextoACamaraRegistraLosErroresSinLanzar) {
  CapturarLog();
  // Port 0 and an empty host are both unusable destinations; each must leave an error in the log
  // and let the caller go on.
  EXPECT_NO_THROW(EnviarTextoACamara("127.0.0.1", 0, "x"));
  EXPECT_NO_THROW(EnviarTextoACamara("", 9000, "x"));
  int errores = 0;
  for (const auto& canal : m_canal)
    for (const QString& t : canal->Textos())
      if (t.contains("No se puede enviar texto a camara: ")) ++errores;
  // The count adds up all channels, so a line written to several counts several times; hence a
  // minimum and not an exact number.
  EXPECT_GE(errores, 2);
}

TEST_F(Utilidades, VerificarCodigoSupervisor) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Operadores (id INTEGER, sNombre VARCHAR(50), iCodigoSupervisor INTEGER)");
  // The second operator has no code. The empty and all-zero codes tried below must not match that
  // NULL.
  Ejecutar("INSERT INTO Operadores VALUES (1, 'ana', 1234), (2, 'luis', NULL)");
  EXPECT_TRUE(VerificarCodigoSupervisor("1234"));
  EXPECT_FALSE(VerificarCodigoSupervisor("4321"));
  EXPECT_FALSE(VerificarCodigoSupervisor(""));
  EXPECT_FALSE(VerificarCodigoSupervisor("0"));
  EXPECT_FALSE(VerificarCodigoSupervisor("000"));
  // Text that is not a number is an error and not merely a wrong code, so it throws where "4321"
  // returns false.
  EXPECT_THROW(VerificarCodigoSupervisor("12a"), Excepcion);
  EXPECT_THROW(VerificarCodigoSupervisor("1' or '1'='1"), Excepcion);
  // Without the table the query itself fails, and that must not look like a wrong code.
  Ejecutar("DROP TABLE Operadores");
  EXPECT_THROW(VerificarCodigoSupervisor("1234"), Excepcion);
}

TEST_F(Utilidades, ReiniciarRegistraDetieneHilosIniciaYTermina) {
  CapturarLog();
  // The clock is fixed so that the logged date and time can be compared as exact text.
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 4), QTime(13, 14, 15)));
  QStringList pasos;
  QString programa;
  TGanchosReinicio ganchos;
  ganchos.DetenerHilosVentanaPrincipal = [&] { pasos << "hilos"; };
  // Stands in for launching the program: it records the path, expects no arguments and reports
  // success.
  ganchos.IniciarPrograma = [&](const QString& p, const QStringList& argumentos) {
    pasos << "iniciar";
    programa = p;
    EXPECT_TRUE(argumentos.isEmpty());
    return true;
  };
  ganchos.TerminarPrograma = [&] { pasos << "terminar"; };
  InstalarGanchosReinicio(ganchos);

  ReiniciarAplicacion("prueba");
  EXPECT_TRUE(LogContiene("04/05/24 13:14:15 - Restart APP (prueba)"));
  EXPECT_EQ(pasos, QStringList({"hilos", "iniciar", "terminar"}));
  EXPECT_EQ(programa, QCoreApplication::applicationFilePath());

  // A failing thread stop does not keep the program from restarting.
  pasos.clear();
  ganchos.DetenerHilosVentanaPrincipal = [&] {
    pasos << "hilos";
    throw Excepcion("hilo trabado");
  };
  InstalarGanchosReinicio(ganchos);
  EXPECT_NO_THROW(ReiniciarAplicacion("otra"));
  // The first hook notes its step before throwing, so the full list shows that it was called and
  // that the other two still followed.
  EXPECT_EQ(pasos, QStringList({"hilos", "iniciar", "terminar"}));
}

TEST_F(Utilidades, PantallaCompletaSeReconoceEnLosArgumentos) {
  // The option counts in its short form, its long form and with "=T" attached, also after other
  // arguments. A shortened "--full" does not.
  const struct {
    QStringList argumentos;
    bool esperado;
  } casos[] = {
      {{"mostrova", "-F"}, true},
      {{"mostrova", "--fullscreen"}, true},
      {{"mostrova", "-u", "ana@local", "--fullscreen=T"}, true},
      {{"mostrova", "-u", "ana@local"}, false},
      {{"-F"}, false},  // the program's own path is not an option
      {{"mostrova", "--full"}, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(IniciadoEnPantallaCompleta(c.argumentos), c.esperado) << c.argumentos.join(' ').toStdString();
}

TEST_F(Utilidades, ReproducirSonidoUsaElReproductorYNuncaFalla) {
  CapturarLog();
  EXPECT_NO_THROW(ReproducirSonido("campana.wav"));
  // With no player installed the sound's name goes to the log instead.
  EXPECT_TRUE(LogContiene("campana.wav"));
  QStringList sonados;
  InstalarReproductorSonido([&](const QString& archivo) { sonados << archivo; });
  ReproducirSonido("timbre.wav");
  EXPECT_EQ(sonados, QStringList({"timbre.wav"}));
  // An exception from the player ends up in the log, so a missing sound device cannot interrupt
  // the caller.
  InstalarReproductorSonido([](const QString&) { throw Excepcion("sin dispositivo de audio"); });
  EXPECT_NO_THROW(ReproducirSonido("timbre.wav"));
  EXPECT_TRUE(LogContiene("sin dispositivo de audio"));
}

TEST_F(Utilidades, GeometriaYArgumentosDelNavegador) {
  const QList<QRect> uno{QRect(0, 0, 1920, 1080)};
  const QList<QRect> dos{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  // The 40 pixels at the top are left free: y becomes 40 and the height 1080 - 40 = 1040. Asking
  // for the second monitor when there is one gives the same rectangle.
  EXPECT_EQ(GeometriaNavegador(uno, 40, false), QRect(0, 40, 1920, 1040));
  EXPECT_EQ(GeometriaNavegador(uno, 40, true), QRect(0, 40, 1920, 1040));
  // The second monitor is used whole, without taking off the 40 pixels.
  EXPECT_EQ(GeometriaNavegador(dos, 40, true), QRect(1920, 0, 1280, 1024));
  EXPECT_EQ(GeometriaNavegador(dos, 0, false), QRect(0, 0, 1920, 1080));

  EXPECT_EQ(ArgumentosNavegador(QRect(0, 40, 1920, 1040), false),
            QStringList({"--width=1920", "--height=1040", "--x=0", "--y=40"}));
  EXPECT_EQ(ArgumentosNavegador(QRect(1920, 0, 1280, 1024), true).last(), QString("--fullscreen=true"));
  // The address, token and all, goes in the environment only.
  QProcessEnvironment base;
  base.insert("PATH", "/usr/bin");
  const QProcessEnvironment e = EntornoNavegador("http://127.0.0.1:8000/?token=abc", base);
  EXPECT_EQ(e.value(kVariableUrlNavegador), QString("http://127.0.0.1:8000/?token=abc"));
  EXPECT_EQ(e.value("PATH"), QString("/usr/bin"));
}

TEST_F(Utilidades, SinNavegadorSeOfreceLaDescargaYNoSeLanzaNada) {
  // Both variables start with the opposite of the expected result, so the test also proves that
  // they are written.
  bool existe = true;
  QString ruta = "x";
  RutaNavegadorPropio(existe, ruta);
  ASSERT_FALSE(existe);
  EXPECT_TRUE(ruta.isEmpty());

  EXPECT_EQ(AbrirNavegadorEnMonitores("http://127.0.0.1/", 0, false, false, {QRect(0, 0, 800, 600)}), 0);
  int ofrecida = 0;
  InstalarVentanaDescargarBrowser([&] {
    ++ofrecida;
    return true;  // "completed", yet the file is still missing
  });
  // The hook claims success, but the file is still absent: the result is 0 and the offer is made
  // once, not in a loop.
  EXPECT_EQ(AbrirNavegadorEnMonitores("http://127.0.0.1/", 0, false, false, {QRect(0, 0, 800, 600)}), 0);
  EXPECT_EQ(ofrecida, 1);
  InstalarVentanaDescargarBrowser([] { return false; });
  EXPECT_FALSE(DescargarNavegador());
}

TEST_F(Utilidades, PlataformaYPaqueteDeActualizacion) {
  EXPECT_TRUE(ObtenerPlataforma().startsWith("Linux-" + QSysInfo::currentCpuArchitecture() + " (Qt "));
  // The package name depends on the processor, so the exact text is checked only on this one.
  if (QSysInfo::currentCpuArchitecture() == "x86_64") {
    EXPECT_EQ(ObtenerNombreZipActualizacion(), QString("LINUXx64.zip"));
  }
  EXPECT_FALSE(ObtenerNombreEquipo().isEmpty());
  EXPECT_LE(ObtenerNombreEquipo().size(), 255);
}
