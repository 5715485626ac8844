// The scale sync window, offscreen, over a real balanzas.json: the check list and its saved ticks,
// the window's refusals, one job panel per ticked scale running against the Kretz and Systel
// simulators on loopback, and how cancelling a job or closing the window ends the jobs.
#include "scales/ui/uSincroBalanzas.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "data/globales_memoria.h"
#include "kit/ThemeButton.h"
#include "scales/uBalanzas.h"
#include "scales/uSystel.h"
#include "scales/ui/uListBalanzas.h"
#include "scales/ui/uinstalar_balanzas.h"
#include "scales/ui/umodalbalanzas.h"
#include "scales/usincrobalanzas.h"
#include "settings/variables_configuracion.h"
#include "tests/scales/test_kretz_prueba.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/simulador_systel.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the sync window against two simulators listening on loopback. The scales' port numbers are
// pointed at the simulators, the products come from m_lista, and the window's messages are
// collected in m_kretz. Jobs run in threads and report back to the window, so a test has to go
// through EsperarTrabajos() before it reads their final logs or counts.
class SincroBalanzasVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    m_kretz = std::make_unique<TEntornoKretzPrueba>();
    // The message seam of the Kretz environment keeps every message the window shows.
    ListaBalanzas().clear();
    ASSERT_TRUE(m_systel.Iniciar());
    // Jobs take the port from this shared setting, so it must hold the simulator's port before any
    // of them starts.
    PuertosBalanza().Systel = m_systel.Puerto();
    m_sim = std::make_unique<TSimuladorKretz>(TModoSimuladorKretz::Enlace, 0);
    PuertosBalanza().Kretz = m_sim->EscucharTCP();
    ASSERT_GT(PuertosBalanza().Kretz, 0);
    for (const char* c : {"101", "102", "103"}) {
      auto p = ProductoBalanza(QLatin1String(c), QStringLiteral("PRODUCTO ") + QLatin1String(c), 10);
      m_lista.Agregar(p);
    }
    auto p = ProductoBalanza(QStringLiteral("104"), QStringLiteral("SIN TILDE"), 10);
    // The one product that is not ticked. The list therefore has 4 rows while a sync must send 3.
    p.Seleccionado = 0;
    m_lista.Agregar(p);
  }
  void TearDown() override {
    // The window is destroyed first, since its jobs use the simulators and its messages go to the
    // Kretz environment; both have to outlive it.
    ventana.reset();
    m_sim.reset();
    m_kretz.reset();
    ListaBalanzas().clear();
    EntornoDatos::TearDown();
  }

  void EscribirBalanzas(const QByteArray& Json) {
    // Creates the folder that will hold the file. The file itself is closed on return, ready for a
    // window to read.
    QDir().mkpath(QFileInfo(ArchivoBalanzas()).path());
    QFile f(ArchivoBalanzas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Json);
  }
  // A Kretz Aura Eco and a Cuora Max, both on loopback, both ticked.
  void DosBalanzas() {
    // Both scales have the same address; the model tells them apart, with 0 going to the Kretz
    // simulator and 8 to the Systel one.
    EscribirBalanzas(R"([{"id":"1","nombre":"Mostrador","modelo":"0","tipo":"1","conexion":"127.0.0.1","checked":true},)"
                     R"({"id":"2","nombre":"Fiambres","modelo":"8","tipo":"1","conexion":"127.0.0.1","checked":true}])");
  }
  // Pass false when a test needs a job still waiting for its answer while the test acts on it; the
  // short times would let it give up too soon. The products are copied into the window's own
  // table, so later changes to m_lista do not reach a window already open.
  void Abrir(bool TiemposCortos = true) {
    ventana = std::make_unique<TfrmSincroBalanzas>();
    if (TiemposCortos) ventana->Tiempos = TTiemposBalanza::Cortos();
    CopiarDataSet(ventana->TablaProductos, m_lista.Filas, true);
    ventana->show();
  }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : m_kretz->Mensajes) r << m.Texto;
    return r;
  }
  // Serves the jobs' calls until they have ended (bounded: the bound only limits a failure).
  bool EsperarTrabajos() {
    QEventLoop bucle;
    QTimer mirar;
    int vueltas = 0;
    // Looks every 10 ms and gives up after 3000 looks, about 30 seconds. The caller sees a timeout
    // as a false result.
    QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
      if (!ventana->HayTrabajosCorriendo() || ++vueltas > 3000) bucle.quit();
    });
    mirar.start(10);
    // If the jobs have already ended there is nothing to wait for. The processEvents() below still
    // delivers events that are pending at that point.
    if (ventana->HayTrabajosCorriendo()) bucle.exec();
    QCoreApplication::processEvents();
    return !ventana->HayTrabajosCorriendo();
  }
  // Finds the log by object name, "memo" plus the job's key. A panel that no longer exists gives
  // an empty string.
  QString Log(const QString& J) const {
    auto* memo = ventana->findChild<QPlainTextEdit*>(QStringLiteral("memo") + J);
    return memo ? memo->toPlainText() : QString();
  }
  int PlusKretz() const {
    int n = 0;
    // Counts the frames whose payload starts with this prefix, which is the command the scripts
    // below silence to hold up a product.
    for (const auto& t : m_sim->Tramas()) n += t.Payload.startsWith("F202005") ? 1 : 0;
    return n;
  }
  int PlusSystel() const {
    int n = 0;
    for (const auto& m : m_systel.Diario()) n += m.Comando == kSystelPLU ? 1 : 0;
    return n;
  }

  std::unique_ptr<TEntornoKretzPrueba> m_kretz;
  std::unique_ptr<TSimuladorKretz> m_sim;
  TSimuladorSystel m_systel;
  TVentanaBalanzaPrueba m_lista;
  std::unique_ptr<TfrmSincroBalanzas> ventana;
};

TEST_F(SincroBalanzasVentana, DosBalanzasTildadasDanDosPanelesYCadaTrabajoRecibeLosTresProductos) {
  DosBalanzas();
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8("Sincronización Balanzas"));
  ASSERT_EQ(ventana->CheckListBox1->count(), 2);
  EXPECT_EQ(ventana->CheckListBox1->item(0)->text(), QStringLiteral("Mostrador (127.0.0.1)"));
  EXPECT_FALSE(ventana->chkEnviarConfiguracion->isChecked());

  // The panels are created during the click itself, so they can be checked before the jobs are
  // waited for.
  ventana->btnActualizarClick();
  for (const char* j : {"0", "1"}) {
    SCOPED_TRACE(j);
    QWidget* panel = ventana->PanelTrabajo(QLatin1String(j));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->maximumHeight(), 200);
    EXPECT_NE(panel->findChild<QProgressBar*>(QStringLiteral("progressbar") + QLatin1String(j)), nullptr);
    auto* titulo = panel->findChild<QWidget*>(QStringLiteral("paneltitulo") + QLatin1String(j));
    ASSERT_NE(titulo, nullptr);
    auto* cancelar = titulo->findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(cancelar->text(), QStringLiteral("Cancelar"));
    // The tooltip carries the job's key, which is the scale's line number in the check list.
    EXPECT_EQ(cancelar->toolTip(), QLatin1String(j));
  }
  ASSERT_TRUE(EsperarTrabajos());
  // 3 and not 4: the unticked product 104 is left out for both scales.
  EXPECT_EQ(PlusKretz(), 3);
  EXPECT_EQ(PlusSystel(), 3);
  EXPECT_TRUE(Log(QStringLiteral("0")).startsWith(QStringLiteral("Por sincronizar 3 registros.\n")));
  EXPECT_TRUE(Log(QStringLiteral("0")).endsWith(QStringLiteral("Correctos: 3\nFallos: 0"))) << Log(QStringLiteral("0")).toStdString();
  // Compared whole, unlike the Kretz log above: this job writes the opening line and no totals.
  EXPECT_EQ(Log(QStringLiteral("1")), QStringLiteral("Por sincronizar 3 registros."));
  auto* barra = ventana->findChild<QProgressBar*>(QStringLiteral("progressbar0"));
  EXPECT_EQ(barra->maximum(), 3);
  EXPECT_EQ(barra->value(), 3);
  EXPECT_TRUE(m_kretz->Mensajes.empty());
  ventana->resize(720, 640);
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("sincro_balanzas")));

  // The panels stay after their jobs: each scale is refused until the window is reopened.
  ventana->btnActualizarClick();
  // A panel marks its line as in use even after its job has ended. Both lines are tried, so each
  // gives its own message.
  EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Ya esta en uso la impresora numero 0"),
                                   QStringLiteral("Ya esta en uso la impresora numero 1")}));
}

TEST_F(SincroBalanzasVentana, LosAvisosDeLaVentanaNoArrancanTrabajos) {
  struct Caso {
    const char* Nombre;
    QByteArray Json;
    bool ConSeleccion;
    QString Aviso;
  };
  const QString sinConexion = QString::fromUtf8("Seleccione una método de conexión con la balanza.");
  // In the second case a valid scale follows the unsupported one and is not started either, so the
  // refusal stops the whole click. In the third the connection is two spaces, which counts as
  // empty.
  const Caso casos[] = {
      {"nada tildado",
       R"([{"id":"1","nombre":"A","modelo":"0","tipo":"1","conexion":"127.0.0.1","checked":false}])", true, sinConexion},
      {"modelo 2 primero",
       R"([{"id":"1","nombre":"A","modelo":"2","tipo":"1","conexion":"127.0.0.1","checked":true},)"
       R"({"id":"2","nombre":"B","modelo":"0","tipo":"1","conexion":"127.0.0.1","checked":true}])",
       true,
       QStringLiteral("Modelo NO soportado. Utilice las exportaciones de archivo TXT o CSV para importarlos desde itegra.")},
      {"sin conexion",
       R"([{"id":"1","nombre":"A","modelo":"0","tipo":"1","conexion":"  ","checked":true}])", true, sinConexion},
      {"sin seleccion",
       R"([{"id":"1","nombre":"A","modelo":"0","tipo":"1","conexion":"127.0.0.1","checked":true}])", false,
       QStringLiteral("No hay registros seleccionados")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    m_kretz->Mensajes.clear();
    EscribirBalanzas(c.Json);
    // This clears the ticks in m_lista, and nothing sets them again. The case has to stay last, or
    // those after it would have no products selected.
    if (!c.ConSeleccion) {
      TMemTable& f = m_lista.Filas;
      for (f.First(); !f.Eof(); f.Next()) {
        f.Edit();
        f.FieldByName(QStringLiteral("Seleccionado")).SetAsInteger(0);
        f.Post();
      }
    }
    Abrir();
    ventana->btnActualizarClick();
    EXPECT_EQ(Textos(), (QStringList{c.Aviso}));
    EXPECT_TRUE(ventana->Trabajos.isEmpty());
    EXPECT_EQ(ventana->PanelTrabajo(QStringLiteral("0")), nullptr);
    EXPECT_EQ(ventana->PanelTrabajo(QStringLiteral("1")), nullptr);
    // Destroyed before the next case rewrites the file, so each case starts with a window that has
    // read its own scales.
    ventana.reset();
  }
  // Checked once after the loop: no case sent anything to the Kretz simulator.
  EXPECT_EQ(m_sim->CantidadTramas(), 0);
}

TEST_F(SincroBalanzasVentana, UnaBalanzaDestildadaVuelveDestildadaAlReabrir) {
  DosBalanzas();
  Abrir();
  // The change of the box is saved at once; no button is pressed before the window is destroyed.
  ventana->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  ventana.reset();
  // With the list in memory emptied, the states seen after reopening can only come from the file.
  ListaBalanzas().clear();
  Abrir();
  EXPECT_EQ(ventana->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(ventana->CheckListBox1->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(m_kretz->Mensajes.empty());
}

TEST_F(SincroBalanzasVentana, UnaMarcaQueNoSePuedeGuardarSeMuestraComoError) {
  DosBalanzas();
  Abrir();
  // The file's place taken by a folder: the save cannot replace it.
  ASSERT_TRUE(QFile::remove(ArchivoBalanzas()));
  ASSERT_TRUE(QDir().mkpath(ArchivoBalanzas()));
  ventana->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  // One change of a box gives exactly one message.
  ASSERT_EQ(m_kretz->Mensajes.size(), 1u);
  EXPECT_EQ(m_kretz->Mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(m_kretz->Mensajes[0].Texto.startsWith(QStringLiteral("No se pudo guardar la lista de balanzas.")));
  EXPECT_FALSE(ListaBalanzas()[0]->checked);  // the list keeps what the operator chose
}

TEST_F(SincroBalanzasVentana, LaListaDeBalanzasAbreDesdeLaVentanaYLaRefresca) {
  DosBalanzas();
  Abrir();
  bool abierta = false;
  InstalarEjecutorModalBalanzas([&](QDialog& d) {
    if (!dynamic_cast<TfrmListBalanzas*>(&d)) return int(mrCancel);
    abierta = true;
    auto b = std::make_unique<TBalanza>();
    b->id = QStringLiteral("3");
    b->nombre = QStringLiteral("Carnes");
    b->modelo = QStringLiteral("0");
    b->tipo = QStringLiteral("1");
    b->conexion = QStringLiteral("127.0.0.8");
    ListaBalanzas().push_back(std::move(b));
    QString error;
    EXPECT_TRUE(GuardarBalanzas(error));
    return int(mrCancel);
  });
  ventana->btnBalanzasRed->click();
  // The runner refers to the local variable above, so it is removed before the test ends.
  InstalarEjecutorModalBalanzas({});
  EXPECT_TRUE(abierta);
  ASSERT_EQ(ventana->CheckListBox1->count(), 3);
  EXPECT_EQ(ventana->CheckListBox1->item(2)->text(), QStringLiteral("Carnes (127.0.0.8)"));
  // The new scale was created without setting its tick, so its row comes up unticked.
  EXPECT_EQ(ventana->CheckListBox1->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(SincroBalanzasVentana, CancelarTerminaElTrabajoEntreProductosYQuitaSuPanel) {
  EscribirBalanzas(R"([{"id":"1","nombre":"Mostrador","modelo":"0","tipo":"1","conexion":"127.0.0.1","checked":true}])");
  // The scale stays silent on the first product, with the scale's own long waits.
  m_sim->Guion(QStringLiteral("202005"), {TRespuestaKretz::Silencio, TRespuestaKretz::Silencio, TRespuestaKretz::Silencio});
  Abrir(false);
  ventana->btnActualizarClick();
  QEventLoop bucle;
  QTimer mirar;
  int vueltas = 0;
  QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
    // Waits until the simulator has received five frames, which is the point where the job hangs
    // on the silent product. The bound of 3000 looks keeps a job that stalls earlier from blocking
    // the test; the ASSERT after the loop then reports it.
    if (m_sim->CantidadTramas() >= 5 || ++vueltas > 3000) bucle.quit();
  });
  mirar.start(10);
  bucle.exec();
  ASSERT_EQ(m_sim->CantidadTramas(), 5);

  QPointer<TSincroBalanzasThread> hilo = ventana->Trabajos.value(QStringLiteral("0"));
  ASSERT_FALSE(hilo.isNull());
  auto* cancelar = ventana->PanelTrabajo(QStringLiteral("0"))->findChild<QPushButton*>();
  // The panel goes away during the click, but the thread may still be ending, which is why the
  // jobs are waited for afterwards.
  cancelar->click();
  EXPECT_EQ(ventana->PanelTrabajo(QStringLiteral("0")), nullptr);
  ASSERT_TRUE(EsperarTrabajos());
  EXPECT_EQ(m_sim->CantidadTramas(), 5);  // no further product, no closing
  // The scale can be started again at once.
  m_sim->Guion(QStringLiteral("202005"), {});
  ventana->Tiempos = TTiemposBalanza::Cortos();
  // Accepted because cancelling removed the panel. A job that ends by itself keeps its panel, and
  // its line would be refused here.
  ventana->btnActualizarClick();
  EXPECT_NE(ventana->PanelTrabajo(QStringLiteral("0")), nullptr);
  ASSERT_TRUE(EsperarTrabajos());
  EXPECT_TRUE(m_kretz->Mensajes.empty());
}

TEST_F(SincroBalanzasVentana, CerrarConDosTrabajosCorriendoEsperaAQueAmbosTerminen) {
  DosBalanzas();
  m_sim->Guion(QStringLiteral("202005"), {TRespuestaKretz::Silencio, TRespuestaKretz::Silencio, TRespuestaKretz::Silencio});
  m_systel.RespuestaPorDefecto(TRespuestaSystel::Silencio());
  Abrir(false);
  ventana->btnActualizarClick();
  ASSERT_EQ(ventana->Trabajos.size(), 2);
  // Taken before closing, which empties Trabajos. A QPointer turns null when its object is
  // deleted, so the copies show whether the threads are really gone.
  QList<QPointer<TSincroBalanzasThread>> hilos = ventana->Trabajos.values();
  ventana->actCancelarExecute();
  // No event loop runs between the close and this check, so actCancelarExecute() must itself wait
  // until both jobs have ended and been deleted.
  for (const auto& h : hilos) EXPECT_TRUE(h.isNull());
  EXPECT_FALSE(ventana->HayTrabajosCorriendo());
  EXPECT_TRUE(ventana->Trabajos.isEmpty());
}

TEST_F(SincroBalanzasVentana, ElGanchoDeLaListaDeProductosAbreLaVentanaConUnaCopiaDeSusFilas) {
  InstalarBalanzas();
  // Starts at -1, a value no row count can have, so a window that did not open cannot be mistaken
  // for one with an empty table.
  int filas = -1;
  QString titulo;
  InstalarEjecutorModalBalanzas([&](QDialog& d) {
    if (auto* v = dynamic_cast<TfrmSincroBalanzas*>(&d)) {
      filas = v->TablaProductos.RecordCount();
      titulo = v->windowTitle();
    }
    return int(mrCancel);
  });
  const auto& abrir = GanchosBalanzasListado().AbrirSincroBalanzas;
  // InstalarBalanzas() has to have filled the hook; calling an empty std::function would throw.
  ASSERT_TRUE(bool(abrir));
  abrir(m_lista.Filas, nullptr);
  InstalarEjecutorModalBalanzas({});
  // All 4 rows are copied, including the unticked product; leaving it out is decided later, when a
  // sync starts.
  EXPECT_EQ(filas, 4);
  EXPECT_EQ(titulo, QString::fromUtf8("Sincronización Balanzas"));
}

}  // namespace
