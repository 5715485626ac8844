// The background sync job against the scale simulators on loopback and pseudo-terminals and a
// real PostgreSQL server: what each route sends, what it logs, and how a stop ends it.
#include "scales/usincrobalanzas.h"

#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "scales/uBalanzaKretz.h"
#include "scales/uBalanzas.h"
#include "scales/uSystel.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/scales/test_kretz_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/servidor_postgres_prueba.h"
#include "tests/support/simulador_systel.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The job's panel as the window keeps it, noting that every call comes on the main thread.
class TPanelDiario : public IPanelSincroBalanzas {
public:
  void IniciarProgreso(int m) override {
    Anotar();
    Maximo = m;
    Pasos = 0;
  }
  // Stops at Maximo as a real bar would. Before IniciarProgreso has run, Maximo is -1 and a step
  // leaves Pasos at 0.
  void AvanzarProgreso() override {
    Anotar();
    if (Pasos < Maximo) ++Pasos;
    if (AlAvanzar) AlAvanzar(Pasos);
  }
  void AgregarMensaje(const QString& l) override {
    Anotar();
    Lineas << l;
  }
  // Starts at -1, a value no product count can give, so a test can tell a panel that was never
  // started from one started for an empty list.
  int Maximo = -1;
  int Pasos = 0;
  QStringList Lineas;
  bool FueraDelPrincipal = false;
  // Optional: an empty std::function tests as false, and calling one would throw, hence the check
  // in AvanzarProgreso.
  std::function<void(int)> AlAvanzar;

private:
  // The flag is only ever set, never cleared, so a single call from a job's own thread is still
  // visible when the test checks it after the run.
  void Anotar() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) FueraDelPrincipal = true;
  }
};

// Serves the jobs' hand-backs until the condition holds; false when it did not within the bound
// (which only limits a failure).
bool ServirHasta(const std::function<bool()>& Listo) {
  // Runs a local event loop, which lets calls queued for the main thread be delivered while the
  // test waits. The condition is looked at every 10 ms, and 3000 looks give a limit of about 30
  // seconds.
  QEventLoop bucle;
  QTimer mirar;
  int vueltas = 0;
  QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
    if (Listo() || ++vueltas > 3000) bucle.quit();
  });
  mirar.start(10);
  // A condition that already holds skips the loop. It is evaluated again for the result, because
  // the loop also ends when the limit is reached.
  if (!Listo()) bucle.exec();
  return Listo();
}

// Runs started jobs to their end; a job that does not end is asked to stop, so that no test
// leaves a thread running.
bool EsperarHilos(const std::vector<TSincroBalanzasThread*>& Hilos) {
  // Waits with ServirHasta rather than with a plain wait(), since blocking the main thread would
  // leave the jobs' panel calls undelivered.
  auto terminados = [&] {
    for (auto* h : Hilos)
      if (!h->isFinished()) return false;
    return true;
  };
  const bool ok = ServirHasta(terminados);
  if (!ok) {
    // Every job is told to stop before the second wait, so they wind down together within one more
    // time limit.
    for (auto* h : Hilos) h->SolicitarDetencion();
    (void)ServirHasta(terminados);
  }
  // A QThread must not be destroyed while it runs, so each one is joined here without a limit. The
  // result is that of the first wait: a job that ended only because it was asked to stop still
  // fails the test.
  for (auto* h : Hilos) h->wait();
  return ok;
}

// The base of the sync tests. The environment is held by pointer so that it is made after the data
// fixture is set up and dropped before that one is torn down, instead of living as long as the
// test object.
class SincroBalanzas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    m_entorno = std::make_unique<TEntornoKretzPrueba>();
    // A fixed clock makes the date frame predictable: 5 March 2026, 14:07 appears in it as 050326
    // and 1407.
    EstablecerReloj([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 33)); });
    sRazonSocial = QStringLiteral("Almacen Don Jose SRL");
    sDomicilio = QStringLiteral("Av. Siempreviva 742");
  }
  void TearDown() override {
    // Takes out the hooks and puts the ports and bar code settings back while the rest of the
    // fixture still stands.
    m_entorno.reset();
    RestablecerReloj();
    sRazonSocial.clear();
    sDomicilio.clear();
    EntornoDatos::TearDown();
  }

  // A job for one scale over the given products, its panel attached, the short read windows.
  std::unique_ptr<TSincroBalanzasThread> Trabajo(int Modelo, const QString& Tipo, const QString& Conexion,
                                                 const std::vector<TProductoBalanzaPrueba>& Productos,
                                                 TPanelDiario& Panel) {
    // The list lives only during this call. The rows are copied into the job's own table, so the
    // job does not depend on it afterwards.
    TVentanaBalanzaPrueba lista;
    for (const auto& p : Productos) lista.Agregar(p);
    auto h = std::make_unique<TSincroBalanzasThread>();
    CopiarDataSet(h->TablaProductos, lista.Filas, true);
    h->ModeloBalanza = Modelo;
    h->TipoConexion = Tipo;
    h->ConexionBalanza = Conexion;
    // The letter is looked up by model number here, so a test that picks a model gets its frame
    // letter with it: F for model 7, H for model 3.
    h->LetraModelo = QString(ModeloBalanzaPorNumero(Modelo).Letra);
    h->IdTrabajo = QStringLiteral("0");
    h->Tiempos = TTiemposBalanza::Cortos();
    // The job gets the panel's address, not the panel itself. The tests declare the panel before
    // the job so that it is destroyed after it.
    h->AsignarPanel(&Panel);
    return h;
  }

  static std::vector<TProductoBalanzaPrueba> Tres() {
    return {ProductoBalanza(QStringLiteral("101"), QStringLiteral("QUESO"), 12.5),
            ProductoBalanza(QStringLiteral("102"), QStringLiteral("JAMON"), 20),
            ProductoBalanza(QStringLiteral("103"), QStringLiteral("SALAME"), 7.25)};
  }

  // Gives the frames as text with the leading letter kept, since the tests compare letter and
  // scale number, as in F20, together with the command.
  static QStringList Payloads(const TSimuladorKretz& Sim) {
    QStringList r;
    for (const auto& t : Sim.Tramas()) r << QString::fromLatin1(t.Payload);
    return r;
  }

  std::unique_ptr<TEntornoKretzPrueba> m_entorno;
};

TEST_F(SincroBalanzas, KretzTCPMandaConLetraYBalanzaVeinteYAbreElLogConLaConexion) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  // Port 0 would mean that the simulator is not listening, and the checks below would then fail
  // for a misleading reason.
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  TPanelDiario panel;
  auto h = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  // Called directly instead of through start(), so the job runs on the test's own thread. Panel
  // calls need no event loop, and everything can be checked as soon as it returns.
  h->Ejecutar();

  const QStringList p = Payloads(sim);
  // The four fixed set-up commands, three products, the closing.
  ASSERT_EQ(p.size(), 8) << p.join(QLatin1Char('|')).toStdString();
  for (const QString& x : p) EXPECT_TRUE(x.startsWith(QLatin1String("F20"))) << x.toStdString();
  // The third command ends in 99999, the sum code that the test environment sets.
  EXPECT_EQ(p.mid(0, 4), (QStringList{QStringLiteral("F200001"), QStringLiteral("F20102400001"),
                                      QStringLiteral("F20109199999"), QStringLiteral("F2010300010")}));
  EXPECT_TRUE(p[4].startsWith(QLatin1String("F202005")));
  EXPECT_EQ(p[7], QStringLiteral("F204000000999999"));
  ASSERT_GE(panel.Lineas.size(), 5);
  EXPECT_EQ(panel.Lineas.mid(0, 5),
            (QStringList{QStringLiteral("Por sincronizar 3 registros."), QStringLiteral("Tipo equipo nuevo: F"),
                         QStringLiteral("Puerto: ") + QString::number(PuertosBalanza().Kretz),
                         QStringLiteral("Host: 127.0.0.1"), QStringLiteral("Equipo: 20")}));
  // Product lines begin at index 5, after the five opening lines, and the summary closes the log:
  // 5 + 3 + 1 = 9 lines for three products.
  EXPECT_EQ(panel.Lineas.at(5), QStringLiteral("101: QUESO --> OK"));
  EXPECT_EQ(panel.Lineas.last(), QString::fromUtf8("Actualización completada. \r\nCorrectos: 3\r\nFallos: 0"));
  EXPECT_EQ(panel.Maximo, 3);
  EXPECT_EQ(panel.Pasos, 3);
}

TEST_F(SincroBalanzas, KretzSerieTomaLetraYVelocidadDelModelo) {
  struct Caso {
    int Modelo;
    const char* Prefijo;
    const char* Apertura;
  };
  // The two models differ in letter and speed, but both address scale 01 on the serial line, where
  // the TCP job above uses 20.
  for (const Caso& c : {Caso{3, "H01", "abrir 115200 8N1"}, Caso{7, "F01", "abrir 9600 8N1"}}) {
    SCOPED_TRACE(c.Modelo);
    // The environment serves both rounds, so without clearing, the second round would also see the
    // opening noted by the first.
    m_entorno->DiarioPuerto.clear();
    // Declared before the simulator that reads from it, and therefore destroyed after it.
    TPtyPrueba pty;
    ASSERT_TRUE(pty.Valido());
    TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
    sim.AtenderPty(pty.Maestro());
    TPanelDiario panel;
    auto h = Trabajo(c.Modelo, QStringLiteral("0"), pty.Nombre(), {Tres().front()}, panel);
    h->Ejecutar();
    sim.Detener();
    EXPECT_TRUE(m_entorno->DiarioPuerto.contains(QLatin1String(c.Apertura))) << m_entorno->DiarioPuerto.join(QLatin1Char('|')).toStdString();
    const QStringList p = Payloads(sim);
    // Four set-up commands, one product and the closing.
    ASSERT_EQ(p.size(), 6);
    for (const QString& x : p) EXPECT_TRUE(x.startsWith(QLatin1String(c.Prefijo))) << x.toStdString();
    EXPECT_EQ(panel.Lineas.last(), QString::fromUtf8("Actualización completada. \r\nCorrectos: 1\r\nFallos: 0"));
  }
}

TEST_F(SincroBalanzas, LaConfiguracionVaAntesDeLosProductosEnSuOrden) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  TPanelDiario panel;
  auto h = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), {Tres().front()}, panel);
  // Adds four frames between the fixed set-up and the products, which makes 4 + 4 + 1 + 1 = 10 and
  // moves the product to index 8.
  h->EnviarConfiguracion = true;
  h->IdTrabajo = QStringLiteral("4");
  h->Ejecutar();
  const QStringList p = Payloads(sim);
  ASSERT_EQ(p.size(), 10);
  // The last of the four carries the company name and the address, in capitals and each filled to
  // 30 columns.
  EXPECT_EQ(p.mid(4, 4), (QStringList{QStringLiteral("F201054"), QStringLiteral("F201070201201") + QStringLiteral("3"),
                                      QStringLiteral("F2010400503261407086"),
                                      QStringLiteral("F202015") + QStringLiteral("ALMACEN DON JOSE SRL").leftJustified(30) +
                                          QStringLiteral("AV. SIEMPREVIVA 742").leftJustified(30)}));
  EXPECT_TRUE(p[8].startsWith(QLatin1String("F202005")));
}

TEST_F(SincroBalanzas, UnProductoRechazadoYUnCodigoNoNumericoQuedanEnElLogYElRestoSeManda) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  // The second product's three tries are refused.
  sim.Guion(QStringLiteral("202005"), {TRespuestaKretz::Aceptada, TRespuestaKretz::OtroEstado, TRespuestaKretz::OtroEstado,
                                       TRespuestaKretz::OtroEstado});
  auto productos = Tres();
  // Goes in between 101 and 102. Its code is turned down before anything is sent, so it takes none
  // of the scripted replies and 102 still meets the three refusals.
  productos.insert(productos.begin() + 1, ProductoBalanza(QStringLiteral("12A"), QStringLiteral("MORTADELA"), 3));
  TPanelDiario panel;
  auto h = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), productos, panel);
  h->Ejecutar();

  EXPECT_TRUE(panel.Lineas.contains(QString::fromUtf8("12A: MORTADELA --> ERROR: el código no es un número entero de hasta 6 cifras")));
  EXPECT_TRUE(panel.Lineas.contains(QStringLiteral("102: JAMON --> ERROR: Error balanza: 55")));
  EXPECT_TRUE(panel.Lineas.contains(QStringLiteral("103: SALAME --> OK")));
  EXPECT_EQ(panel.Lineas.last(), QString::fromUtf8("Actualización completada. \r\nCorrectos: 2\r\nFallos: 2"));
  // A step is taken for every row, sent or not: two correct and two failed make four.
  EXPECT_EQ(panel.Pasos, 4);
}

TEST_F(SincroBalanzas, SinEnlaceUnaLineaDeErrorYNadaSeManda) {
  TPanelDiario panel;
  PuertosBalanza().Kretz = 1;  // nothing listens on 127.0.0.1:1
  auto h = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->Ejecutar();
  // The five opening lines come before the connection is tried, and the error is the sixth and
  // last: no product lines and no summary follow.
  ASSERT_EQ(panel.Lineas.size(), 6);
  EXPECT_TRUE(panel.Lineas.last().startsWith(QLatin1String("Error al conectar con balanza: Error TCP: ")))
      << panel.Lineas.last().toStdString();
}

TEST_F(SincroBalanzas, UnaRutaSinTransporteNoTocaElPanel) {
  // A Report TV and a Cuora Neo on a serial line, and an unknown model.
  for (int modelo : {6, 9, 42}) {
    TPanelDiario panel;
    m_entorno->DiarioPuerto.clear();
    auto h = Trabajo(modelo, QStringLiteral("0"), QStringLiteral("/dev/ttyUSB0"), Tres(), panel);
    h->Ejecutar();
    // Still at its starting value, so the job ended before it announced how many products it had.
    // The empty port journal shows that no serial port was opened either.
    EXPECT_EQ(panel.Maximo, -1) << modelo;
    EXPECT_TRUE(panel.Lineas.isEmpty()) << modelo;
    EXPECT_TRUE(m_entorno->DiarioPuerto.isEmpty()) << modelo;
  }
}

TEST_F(SincroBalanzas, ReportTVSinPrimeraRespuestaMandaIgualTodo) {
  TSimuladorKretz sim(TModoSimuladorKretz::ReportTV, 6);
  PuertosBalanza().ReportTV = sim.EscucharTCP();
  // In the window's upload a silent first command brings up a question. The job has nobody to ask,
  // so it carries on with the set-up and all the products.
  sim.Guion(QStringLiteral("014003"), {TRespuestaKretz::Silencio});
  // 101 is accepted, 102 refused, and 103 gets the default reply. Three 012005 commands for three
  // products show that the refused one is not repeated.
  sim.Guion(QStringLiteral("012005"), {TRespuestaKretz::Aceptada, TRespuestaKretz::Rechazo});
  TPanelDiario panel;
  auto h = Trabajo(6, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->Ejecutar();
  EXPECT_EQ(sim.Comandos(), (QStringList{QStringLiteral("014003"), QStringLiteral("012003"), QStringLiteral("014004"),
                                         QStringLiteral("014005"), QStringLiteral("012005"), QStringLiteral("012005"),
                                         QStringLiteral("012005"), QStringLiteral("0110702002001"),
                                         QStringLiteral("010001")}));
  // This route logs the starting count and one summary, without a line for each product as the
  // other Kretz route has.
  EXPECT_EQ(panel.Lineas, (QStringList{QStringLiteral("Por sincronizar 3 registros."),
                                       QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: \r\n"
                                                         "Enviados correctamente 2 producto(s).\r\n"
                                                         "Envio fallido de 1 producto(s).")}));
  EXPECT_EQ(panel.Pasos, 3);
}

// Gives each test its own Systel simulator. The base SetUp must run first because it creates the
// environment, whose destructor later puts the port table back.
class SincroSystel : public SincroBalanzas {
protected:
  void SetUp() override {
    SincroBalanzas::SetUp();
    ASSERT_TRUE(m_sim.Iniciar());
    PuertosBalanza().Systel = m_sim.Puerto();
  }
  TSimuladorSystel m_sim;
};

TEST_F(SincroSystel, UnaBalanzaMudaRecibeConfiguracionYFechaPeroNingunProducto) {
  // Silence to the opening and the settings does not stop the job, but silence to the date does:
  // the command list ends there, with neither products nor a closing command.
  m_sim.RespuestaPorDefecto(TRespuestaSystel::Silencio());
  TPanelDiario panel;
  auto h = Trabajo(8, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->EnviarConfiguracion = true;
  h->Ejecutar();
  EXPECT_EQ(m_sim.Comandos(), (QList<QByteArray>{kSystelApertura, kSystelEmpresa, kSystelTextoTienda, kSystelCodigoPrecio,
                                                 kSystelCodigoUnidad, kSystelCodigoSuma, kSystelDecimales, kSystelSeccion,
                                                 kSystelFechaHora}));
  EXPECT_EQ(panel.Lineas, (QStringList{QStringLiteral("Por sincronizar 3 registros."),
                                       QStringLiteral("No se pudieron enviar los productos a la balanza. Error: "
                                                      "Respuesta no esperada.")}));
}

TEST_F(SincroSystel, PorSerieCadaProductoUnaVezSinVencimientoYResumenSoloConFallas) {
  m_sim.Guion(kSystelPLU, {TRespuestaSystel::Con("ACK"), TRespuestaSystel::Con("NAK")});
  auto productos = Tres();
  productos.pop_back();
  // The expiry is given only to show that the job leaves it out: the four digits at offset 41 of
  // the product data stay 0000.
  productos[0].DiasVencimiento = 30;
  TPanelDiario panel;
  auto h = Trabajo(8, QStringLiteral("0"), m_sim.Dispositivo(), productos, panel);
  h->Ejecutar();

  QList<TMensajeSystelRecibido> plus;
  for (const auto& m : m_sim.Diario())
    if (m.Comando == kSystelPLU) plus << m;
  ASSERT_EQ(plus.size(), 2);  // the refused one is not sent again
  EXPECT_EQ(plus[0].Datos.mid(41, 4), QByteArray("0000"));
  EXPECT_EQ(m_sim.Comandos().last(), kSystelCierre);
  EXPECT_TRUE(m_entorno->DiarioPuerto.contains(QStringLiteral("dtr off")));
  EXPECT_EQ(panel.Lineas.last(), QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: \r\n"
                                                   "Enviados correctamente 1 producto(s).\r\n"
                                                   "Envio fallido de 1 producto(s)."));
  // The window's upload pauses after each product it sends; the job on this route never calls the
  // recorded pause.
  EXPECT_TRUE(m_entorno->Pausas.empty());
}

TEST_F(SincroSystel, SinConexionTCPLoDiceEnElLog) {
  PuertosBalanza().Systel = 1;
  TPanelDiario panel;
  auto h = Trabajo(8, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->Ejecutar();
  // The starting count and the error. The reason between the fixed start and end of the error
  // depends on the system and is not compared.
  ASSERT_EQ(panel.Lineas.size(), 2);
  EXPECT_TRUE(panel.Lineas[1].startsWith(QLatin1String("Error conectando a la balanza: ")));
  EXPECT_TRUE(panel.Lineas[1].endsWith(QString::fromUtf8("Verifique la conexion o dirección IP (127.0.0.1)")));
}

TEST_F(SincroBalanzas, UnaDetencionCortaLaEsperaDeRespuestaYNoMandaMas) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  // Silence for all three tries, so a job that went on retrying after the stop would show up as
  // extra frames.
  sim.Guion(QStringLiteral("202005"), {TRespuestaKretz::Silencio, TRespuestaKretz::Silencio, TRespuestaKretz::Silencio});
  TPanelDiario panel;
  auto h = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->Tiempos = TTiemposBalanza{};  // the scale's own waits: a stop must not sit them out
  // The job runs on its own thread here, so the recording pause, which writes to the environment's
  // vectors, is taken out first.
  RestablecerPausa();
  h->start();
  // Stopped while the first product waits for its reply.
  const bool esperando = ServirHasta([&] { return sim.CantidadTramas() >= 5; });
  // Asked for before the assertion, because a failed assertion leaves the test at once and the job
  // would never have been told to stop.
  h->SolicitarDetencion();
  ASSERT_TRUE(esperando);
  ASSERT_TRUE(EsperarHilos({h.get()}));
  // Still five: no second try, no other product and no closing command after the stop.
  EXPECT_EQ(Payloads(sim).size(), 5);
  EXPECT_FALSE(panel.Lineas.last().startsWith(QString::fromUtf8("Actualización completada")));
  EXPECT_FALSE(panel.FueraDelPrincipal);
}

class SincroPostgres : public SincroBalanzas {
protected:
  // Starting a server is slow, so one serves the whole suite. The outcome is kept in static
  // fields, and each SetUp reports a failed start as its own failure.
  static void SetUpTestSuite() {
    s_servidor = new TServidorPostgresPrueba;
    s_listo = s_servidor->Iniciar();
    if (!s_listo) s_fallo = s_servidor->Error();
  }
  static void TearDownTestSuite() {
    delete s_servidor;
    s_servidor = nullptr;
  }
  void SetUp() override {
    SincroBalanzas::SetUp();
    ASSERT_TRUE(s_listo) << s_fallo.toStdString();
    // One of the tests stops the shared server. Resuming it here makes the tests independent of
    // their order.
    ASSERT_TRUE(s_servidor->Reanudar()) << s_servidor->Error().toStdString();
    // Rows left by an earlier test would spoil the product count, so the tables are emptied and
    // the forced version failure is switched off.
    s_servidor->Consultar(QStringLiteral("TRUNCATE product_price, product, image, pricelist_version, price_list; "
                                         "UPDATE prueba_control SET fallar_version = false"));
    // libpq takes the port from PGPORT when the connection does not name one. TearDown removes it
    // so that later tests do not inherit it.
    qputenv("PGPORT", QByteArray::number(s_servidor->Puerto()));
    ClaveBaseBalanzaSystel = s_servidor->Clave();
  }
  void TearDown() override {
    qunsetenv("PGPORT");
    SincroBalanzas::TearDown();
  }
  static TServidorPostgresPrueba* s_servidor;
  static bool s_listo;
  static QString s_fallo;
};
TServidorPostgresPrueba* SincroPostgres::s_servidor = nullptr;
bool SincroPostgres::s_listo = false;
QString SincroPostgres::s_fallo;

TEST_F(SincroPostgres, UnTrabajoKretzYUnoCuoraNeoALaVezCadaUnoConSuConexion) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  TPanelDiario panelKretz;
  TPanelDiario panelNeo;
  auto kretz = Trabajo(0, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panelKretz);
  auto neo = Trabajo(9, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panelNeo);
  kretz->start();
  neo->start();
  // Both jobs are served by the same wait, since both hand their panel calls back to this one
  // thread.
  ASSERT_TRUE(EsperarHilos({kretz.get(), neo.get()}));

  EXPECT_EQ(s_servidor->Consultar(QStringLiteral("SELECT value FROM product ORDER BY value")).size(), 3u);
  // The Cuora Neo's job restarts the bar without a line and logs nothing when all went well.
  EXPECT_TRUE(panelNeo.Lineas.isEmpty()) << panelNeo.Lineas.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(panelNeo.Maximo, 3);
  EXPECT_EQ(panelNeo.Pasos, 3);
  ASSERT_EQ(panelKretz.Lineas.size(), 9);
  EXPECT_EQ(panelKretz.Lineas.mid(5, 3), (QStringList{QStringLiteral("101: QUESO --> OK"), QStringLiteral("102: JAMON --> OK"),
                                                      QStringLiteral("103: SALAME --> OK")}));
  // Checked here because these jobs really ran on threads of their own; in the tests that call
  // Ejecutar directly it could not fail.
  EXPECT_FALSE(panelKretz.FueraDelPrincipal);
  EXPECT_FALSE(panelNeo.FueraDelPrincipal);
}

TEST_F(SincroPostgres, UnServidorDetenidoDejaSuErrorEnElLog) {
  ASSERT_TRUE(s_servidor->Detener());
  TPanelDiario panel;
  auto h = Trabajo(9, QStringLiteral("1"), QStringLiteral("127.0.0.1"), Tres(), panel);
  h->Ejecutar();
  // Only the error: unlike the Kretz jobs, this one does not log a starting count first.
  ASSERT_EQ(panel.Lineas.size(), 1);
  EXPECT_TRUE(panel.Lineas[0].startsWith(QLatin1String("Error: "))) << panel.Lineas[0].toStdString();
}

}  // namespace
