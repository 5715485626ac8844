// The printer assistant offscreen over real printers: raw listeners on loopback addresses playing
// network printers, CUPS's IPP sample printer as an installed one, a name registered at an address
// nobody answers, and scans of a loopback "network" whose devices are listeners the test starts.

#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/uimpresoracups.h"
#include "printing/ucupones.h"
#include "printing/ui/uwizprinters.h"
#include "printing/uimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "printing/utrabajosspooler.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

const QString kSinRespuesta = QStringLiteral("SinRespuesta");

class Wizprinters : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // Only the printers a test registers are the computer's.
    InstalarGanchoImpresorasSistema([] { return QStringList{}; });
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s;
      return TBoton::Ok;
    });
    Impresoras.clear();
    Impresora = rsninguna;
    for (QString* c : Comanderas()) *c = rsninguna;
  }
  void TearDown() override {
    ventana.reset();
    QuitarImpresoraIPP(kSinRespuesta);
    InstalarGanchoMensaje({});
    InstalarGanchoImpresorasSistema({});
    Impresoras.clear();
    EntornoDatos::TearDown();
  }
  static std::vector<QString*> Comanderas() {
    return {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5,
            &Comandera6, &Comandera7, &Comandera8, &Comandera9};
  }
  // A name the printer system lists whose address refuses every connection.
  static void RegistrarSinRespuesta() {
    RegistrarImpresoraIPP(kSinRespuesta, QStringLiteral("ipp://127.0.0.1:1/ipp/print"));
  }

  TfrmWizprinters& Ventana() {
    ventana = std::make_unique<TfrmWizprinters>();
    return *ventana;
  }
  static QStringList Fila(const QTreeWidget* Lista, int i) {
    QStringList c;
    const QTreeWidgetItem* item = Lista->topLevelItem(i);
    if (!item) return c;
    for (int k = 0; k < Lista->columnCount(); ++k) c << item->text(k);
    return c;
  }
  static QStringList Filas(const QTreeWidget* Lista) {
    QStringList f;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) f << Fila(Lista, i).join(QLatin1Char('|'));
    return f;
  }
  static QTreeWidgetItem* FilaDe(const QTreeWidget* Lista, const QString& Nombre) {
    for (int i = 0; i < Lista->topLevelItemCount(); ++i)
      if (Lista->topLevelItem(i)->text(0) == Nombre) return Lista->topLevelItem(i);
    return nullptr;
  }
  // An installed-list row: name, state, then the marks of "Principal" and "C1" to "C9" by the
  // numbers marked (0 for "Principal").
  static QStringList Esperada(const QString& Nombre, const QString& Estado, std::initializer_list<int> Marcas = {}) {
    QStringList c{Nombre, Estado};
    for (int k = 0; k <= 9; ++k)
      c << (std::find(Marcas.begin(), Marcas.end(), k) != Marcas.end() ? QStringLiteral("X") : QString());
    return c;
  }
  static QStringList TrabajosRed() {
    return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  }
  // Runs a scan to its end; false when it did not end within the bound.
  static bool BuscarHastaElFin(TfrmWizprinters& v) {
    v.btnBuscar->click();
    return EsperarFinBusqueda(v);
  }
  // Serves the scan's calls at once (a polling wait would sleep between them) until it ends.
  static bool EsperarFinBusqueda(TfrmWizprinters& v) {
    if (QPointer<TPINGStarterThread> b = v.Busqueda()) {
      QEventLoop bucle;
      QObject::connect(b, &QThread::finished, &bucle, &QEventLoop::quit);
      QTimer::singleShot(60000, &bucle, &QEventLoop::quit);  // bounds a failure only
      if (!b->isFinished()) bucle.exec();
    }
    return QTest::qWaitFor([&] { return !v.Busqueda() && v.btnBuscar->isEnabled(); }, 5000);
  }
  // The scan's devices, listeners on one port: the first takes a port the system gives, and the
  // set is made again on another when that port is taken at a later address.
  struct TRedPrueba {
    explicit TRedPrueba(std::initializer_list<const char*> Hosts) {
      for (int intento = 0;; ++intento) {
        try {
          equipos.clear();
          for (const char* h : Hosts)
            equipos.push_back(std::make_unique<TImpresoraRedPrueba>(QLatin1String(h), equipos.empty() ? 0 : Puerto()));
          return;
        } catch (const std::runtime_error&) {
          if (intento == 4) throw;
        }
      }
    }
    int Puerto() const { return equipos.front()->Puerto(); }
    TImpresoraRedPrueba& operator[](size_t i) { return *equipos[i]; }
    std::vector<std::unique_ptr<TImpresoraRedPrueba>> equipos;
  };
  static TParametrosBusqueda Parametros(const QString& Local, int Puerto, int EsperaMs = kEsperaSondaImpresoraMs) {
    TParametrosBusqueda p;
    p.IPLocal = [Local] { return Local; };
    p.Puerto = Puerto;
    p.EsperaSondaMs = EsperaMs;
    p.EsperaPruebaMs = EsperaMs;
    return p;
  }

  std::unique_ptr<TfrmWizprinters> ventana;
  QList<TSolicitudMensaje> mensajes;
};

TEST_F(Wizprinters, LaVentanaComoSeAbre) {
  TfrmWizprinters& v = Ventana();
  QStringList cabecera;
  for (int k = 0; k < v.ListView1->columnCount(); ++k) cabecera << v.ListView1->headerItem()->text(k);
  EXPECT_EQ(cabecera,
            (QStringList{"Nombre", "Estado", "Principal", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"}));
  EXPECT_EQ(v.lbNuevos->headerItem()->text(0), QStringLiteral("Nombre"));
  EXPECT_EQ(v.lbNuevos->headerItem()->text(1), QStringLiteral("Estado"));
  EXPECT_EQ(v.lblInstalados->text(), QStringLiteral("Dispositivos Instalados:"));
  EXPECT_EQ(v.lblNuevos1->text(), QStringLiteral("Dispositivos Descubiertos:"));
  EXPECT_EQ(v.btnProbar->text(), QStringLiteral("Probar Impresora"));
  EXPECT_TRUE(v.btnProbar->isHidden());
  EXPECT_TRUE(v.ProgressBar1->isHidden());
  EXPECT_TRUE(v.Footer->Eliminar->isHidden());
  EXPECT_TRUE(v.Footer->Cancelar->isHidden());
  EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("OK"));
  // Showing it fills the list once it is on screen.
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  v.show();
  EXPECT_EQ(v.ListView1->topLevelItemCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.ListView1->topLevelItemCount() == 1; }, 10000));
  v.Footer->Guardar->click();
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_FALSE(v.isVisible());
}

TEST_F(Wizprinters, LaListaInstaladaDaElEstadoYLasMarcasDeCadaImpresora) {
  TImpresoraRedPrueba red;
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketAsistente"));
  RegistrarSinRespuesta();
  const QString nadie = QStringLiteral("127.0.0.254");
  Impresoras = {red.Host(), nadie};
  Impresora = ipp.Nombre();
  Comandera2 = red.Host();
  Comandera5 = red.Host();
  Comandera1 = ipp.Nombre().toUpper();  // compared exactly: not this printer
  Comandera9 = kSinRespuesta;
  TfrmWizprinters& v = Ventana();
  v.RefrescarImpresoras();
  ASSERT_EQ(v.ListView1->topLevelItemCount(), 4);
  // The network list first, in its order; then the computer's printers.
  EXPECT_EQ(Fila(v.ListView1, 0), Esperada(red.Host(), QStringLiteral("Online"), {2, 5}));
  EXPECT_EQ(Fila(v.ListView1, 1), Esperada(nadie, QStringLiteral("Offline")));
  const struct {
    QString nombre;
    QStringList fila;
  } instaladas[] = {
      {ipp.Nombre(), Esperada(ipp.Nombre(), QStringLiteral("Lista"), {0})},
      {kSinRespuesta, Esperada(kSinRespuesta, QStringLiteral("ERROR"), {9})},
  };
  for (const auto& c : instaladas) {
    SCOPED_TRACE(c.nombre.toStdString());
    const int i = v.ListView1->indexOfTopLevelItem(FilaDe(v.ListView1, c.nombre));
    EXPECT_GE(i, 2);
    EXPECT_EQ(Fila(v.ListView1, i), c.fila);
  }
  // The failed connection is logged, never shown.
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("No se puede conectar a ") + nadie + QStringLiteral(" - ")));
  EXPECT_TRUE(mensajes.isEmpty());
  // A stopped printer reads as an error too.
  ipp.Detener();
  v.RefrescarImpresoras();
  EXPECT_EQ(FilaDe(v.ListView1, ipp.Nombre())->text(1), QStringLiteral("ERROR"));
}

TEST_F(Wizprinters, LaSeleccionSobreviveALaRecargaYSinFilaProbarNoHaceNada) {
  TImpresoraRedPrueba red;
  const QString nadie = QStringLiteral("127.0.0.254");
  Impresoras = {red.Host(), nadie};
  TfrmWizprinters& v = Ventana();
  v.RefrescarImpresoras();
  EXPECT_TRUE(v.ListView1->selectedItems().isEmpty());
  EXPECT_TRUE(v.btnProbar->isHidden());
  v.btnProbarClick();
  v.ListView1->setCurrentItem(v.ListView1->topLevelItem(1));
  EXPECT_FALSE(v.btnProbar->isHidden());
  v.btnRefrescar->click();
  ASSERT_EQ(v.ListView1->selectedItems().size(), 1);
  EXPECT_EQ(v.ListView1->selectedItems().first()->text(0), nadie);
  // The selected printer leaves the list: the reload selects nothing and the test prints nothing.
  Impresoras = {red.Host()};
  v.RefrescarImpresoras();
  EXPECT_TRUE(v.ListView1->selectedItems().isEmpty());
  v.btnProbar->click();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(TrabajosRed().isEmpty());
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(Wizprinters, LaPruebaLlegaALaImpresoraDeRedYALaInstalada) {
  TImpresoraRedPrueba red;
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketAsistente"));
  RegistrarSinRespuesta();
  Impresoras = {red.Host()};
  TfrmWizprinters& v = Ventana();
  v.RefrescarImpresoras();
  const QByteArray prueba = ArmarPruebaESCPOS().join();

  // A network printer: one network job, which the spooler delivers to the listener.
  v.ListView1->setCurrentItem(FilaDe(v.ListView1, red.Host()));
  v.btnProbar->click();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList trabajos = TrabajosRed();
  ASSERT_EQ(trabajos.size(), 1);
  const int antes = red.Recibidos().size();  // the list's connection test
  TSpooler spooler({});
  spooler.Print(CarpetaSpooler() + trabajos[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(antes + 1);
  ASSERT_EQ(recibidos.size(), antes + 1);
  EXPECT_EQ(recibidos.last(), prueba);
  EXPECT_TRUE(ipp.Trabajos().isEmpty());

  // An installed printer: the graphic page as a PDF, then the ESC/POS page as raw bytes.
  v.ListView1->setCurrentItem(FilaDe(v.ListView1, ipp.Nombre()));
  v.btnProbar->click();
  const QStringList impresos = ipp.EsperarTrabajos(2);
  ASSERT_EQ(impresos.size(), 2);
  EXPECT_TRUE(ipp.Contenido(impresos[0]).startsWith("%PDF"));
  EXPECT_EQ(ipp.Contenido(impresos[1]), prueba);
  EXPECT_TRUE(mensajes.isEmpty());

  // A printer that refuses the job: its error shown, the window still there.
  v.ListView1->setCurrentItem(FilaDe(v.ListView1, kSinRespuesta));
  v.btnProbar->click();
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[0].Texto.contains(kSinRespuesta)) << mensajes[0].Texto.toStdString();
  EXPECT_EQ(ipp.Trabajos().size(), 2);
}

TEST_F(Wizprinters, LaBusquedaListaLosEquiposEnElOrdenEnQueResponden) {
  // .3 answers only once the test lets it, after .9; .7 is a printer of the network list.
  TRedPrueba equipos({"127.0.0.3", "127.0.0.9", "127.0.0.7"});
  equipos[0].Retener();
  Impresoras = {equipos[2].Host()};
  TfrmWizprinters& v = Ventana();
  // Long connect time-outs: the held device is waited for, not timed out.
  v.ParametrosBusqueda = Parametros(QStringLiteral("127.0.0.5"), equipos.Puerto(), 30000);
  v.btnBuscar->click();
  EXPECT_FALSE(v.btnBuscar->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.lbNuevos->topLevelItemCount() >= 1; }, 30000));
  EXPECT_FALSE(v.ProgressBar1->isHidden());
  EXPECT_FALSE(v.btnBuscar->isEnabled());
  // The network list as the scan copied it: a change now does not reach the probes.
  Impresoras.clear();
  equipos[0].Soltar();
  ASSERT_TRUE(EsperarFinBusqueda(v));
  EXPECT_EQ(Filas(v.lbNuevos), (QStringList{"127.0.0.9|Online", "127.0.0.3|Online"}));
  EXPECT_EQ(v.lblNuevos1->text(), QStringLiteral("Dispositivos descubiertos: (127.0.0.X)"));
  EXPECT_EQ(v.lblNuevos->text(), QStringLiteral("254/254"));
  EXPECT_EQ(v.ProgressBar1->value(), 254);
  EXPECT_TRUE(v.ProgressBar1->isHidden());
  // A second scan starts from an empty list.
  ASSERT_TRUE(BuscarHastaElFin(v));
  EXPECT_EQ(v.lbNuevos->topLevelItemCount(), 3);  // the list changed: .7 is new now
}

TEST_F(Wizprinters, SinUnaDireccionLocalUtilNoSeSondeaNada) {
  TRedPrueba equipos({"127.0.0.3"});
  for (const char* local : {"127.0.0.1", "10.0.0", "", "127.0.0.a", "127.0.0.3.1"}) {
    SCOPED_TRACE(local);
    TfrmWizprinters& v = Ventana();
    v.ParametrosBusqueda = Parametros(QLatin1String(local), equipos.Puerto());
    ASSERT_TRUE(BuscarHastaElFin(v));
    EXPECT_EQ(v.lbNuevos->topLevelItemCount(), 0);
    EXPECT_EQ(v.lblNuevos1->text(), QStringLiteral("Dispositivos Descubiertos:"));
    EXPECT_EQ(v.lblNuevos->text(), QStringLiteral("254/254"));
  }
  EXPECT_TRUE(equipos[0].Recibidos().isEmpty());
}

TEST_F(Wizprinters, CerrarDuranteLaBusquedaEsperaLasSondasYDescartaSusResultados) {
  TRedPrueba equipos({"127.0.0.3"});
  equipos[0].Retener();
  TfrmWizprinters& v = Ventana();
  v.ParametrosBusqueda = Parametros(QStringLiteral("127.0.0.5"), equipos.Puerto(), 30000);
  v.btnBuscar->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblNuevos->text() == QStringLiteral("254/254"); }, 30000));
  // The held device answers while the window is closing: its result comes too late.
  QTimer::singleShot(50, &v, [&] { equipos[0].Soltar(); });
  v.actOK->trigger();
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(v.Busqueda(), nullptr);
  EXPECT_EQ(v.lbNuevos->topLevelItemCount(), 0);
  // The late answer did arrive (the queue's filler, then the probe), and was dropped.
  EXPECT_GE(equipos[0].EsperarRecibidos(2).size(), 2);
  // No scan once closed, and freeing it leaves nothing behind.
  v.btnBuscar->click();
  EXPECT_EQ(v.Busqueda(), nullptr);
  ventana.reset();
  QCoreApplication::processEvents();
}

TEST_F(Wizprinters, Captura) {
  TImpresoraRedPrueba red;
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketMostrador"));
  RegistrarSinRespuesta();
  // The network printer takes whichever loopback address is free (runs side by side take the
  // first ones), and a device at the network list's address is not new: the scan's devices keep
  // clear of it.
  const bool libres = red.Host() != QLatin1String("127.0.0.3") && red.Host() != QLatin1String("127.0.0.9");
  TRedPrueba equipos(libres ? std::initializer_list<const char*>{"127.0.0.3", "127.0.0.9"}
                            : std::initializer_list<const char*>{"127.0.0.11", "127.0.0.13"});
  Impresoras = {red.Host(), QStringLiteral("127.0.0.254")};
  Impresora = ipp.Nombre();
  Comandera1 = red.Host();
  Comandera2 = red.Host();
  Comandera3 = kSinRespuesta;
  TfrmWizprinters& v = Ventana();
  // A loaded machine can take longer than the program's own probe bound to answer on loopback.
  v.ParametrosBusqueda = Parametros(QStringLiteral("127.0.0.5"), equipos.Puerto(), 30000);
  v.resize(900, 560);
  v.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.ListView1->topLevelItemCount() == 4; }, 20000));
  v.ListView1->setCurrentItem(v.ListView1->topLevelItem(0));
  ASSERT_TRUE(BuscarHastaElFin(v));
  EXPECT_EQ(v.lbNuevos->topLevelItemCount(), 2);
  QCoreApplication::processEvents();
  // Written under a name of its own, then renamed: the two locales' runs may write it at once.
  const QString ruta = QDir(QFileInfo(RutaCaptura(QStringLiteral("wizprinters"))).absolutePath())
                           .filePath(QStringLiteral("wizprinters.png"));
  const QString temporal = RutaCaptura(QStringLiteral("wizprinters"));
  ASSERT_TRUE(v.grab().save(temporal));
  QFile::remove(ruta);
  EXPECT_TRUE(QFile::rename(temporal, ruta) || QFile::exists(ruta));
}

}  // namespace
