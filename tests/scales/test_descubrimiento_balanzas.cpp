// Where the set-up assistant finds a scale: the serial listing over an injected port list (the
// new port chosen), its watcher thread, and the network scan of a 127.0.0.x "network" with
// listeners playing the devices.
#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "platform/upuertoserie.h"
#include "scales/udescubrimientobalanzas.h"
#include "scales/utransportebalanza.h"
#include "tests/support/dispositivo_balanza_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>

using namespace balanzas;

namespace {

// The text between the brackets comes back in the case it was written in: "(com7)" gives "com7".
// Five characters pass (COM12) and six do not (COM123). AB1 is returned without a COM prefix,
// while the four letters of ABCD are refused. A missing or misplaced bracket gives an empty name,
// not an error.
TEST(DescubrimientoBalanzas, ExtraerPuertoCOMSoloDaNombresCortosDePuerto) {
  struct Caso {
    const char* Texto;
    const char* Puerto;
  };
  const Caso casos[] = {
      {"USB Serial Port (COM12)", "COM12"}, {"Puerto (COM3)", "COM3"},      {"Adaptador (com7)", "com7"},
      {"Algo (COM123)", ""},                {"Dispositivo (COM", ""},       {"Sin parentesis", ""},
      {"Al reves )COM1(", ""},              {"Otro (ABCD)", ""},            {"Corto (AB1)", "AB1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(ExtraerPuertoCOM(QLatin1String(c.Texto), QLatin1Char('('), QLatin1Char(')')), QLatin1String(c.Puerto));
  }
}

// The port list comes from Lista and message boxes end in Mensajes, so these tests need neither
// hardware nor a user. Poner swaps the list between two listings to play an adapter being plugged
// in or pulled out.
class PuertosBalanzas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The source returns a copy made under the lock. In the watcher test the list is replaced
    // while another thread runs, and a reader must not see a vector half moved.
    InstalarFuentePuertosSerie([this] {
      std::lock_guard<std::mutex> l(Mutex);
      ++Consultas;
      return Lista;
    });
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  // Both hooks captured this, so they are emptied before the fixture dies; a later call would
  // otherwise reach a destroyed object.
  void TearDown() override {
    InstalarFuentePuertosSerie({});
    InstalarGanchoMensaje({});
    EntornoDatos::TearDown();
  }
  void Poner(std::vector<TPuertoSerieEquipo> l) {
    std::lock_guard<std::mutex> g(Mutex);
    Lista = std::move(l);
  }
  // Flattens a row to "port|subitems". A port without description or maker reads
  // "/dev/ttyS0|/dev/ttyS0||": its name, then two empty columns.
  static QStringList Filas(const TListadoPuertos& l) {
    QStringList r;
    for (const TFilaPuerto& f : l.Filas) r << f.Puerto + QLatin1Char('|') + f.SubItems.join(QLatin1Char('|'));
    return r;
  }

  std::mutex Mutex;
  std::vector<TPuertoSerieEquipo> Lista;
  int Consultas = 0;
  QStringList Mensajes;
};

// One TPuertosAsistente serves all three listings because it remembers the names of the previous
// one. The first has nothing to compare with and picks row 0; later ones pick the row whose name
// was not there before, or -1.
TEST_F(PuertosBalanzas, ElPrimerListadoEligeLaPrimeraFilaYLosSiguientesElPuertoNuevo) {
  Poner({{"/dev/ttyS0", "", ""}, {"/dev/ttyUSB0", "USB-Serial Controller", "Prolific"}});
  TPuertosAsistente p;
  TListadoPuertos l = p.CargarPuertosWMI();
  EXPECT_EQ(Filas(l), (QStringList{"/dev/ttyS0|/dev/ttyS0||",
                                   "/dev/ttyUSB0|USB-Serial Controller (/dev/ttyUSB0)|USB-Serial Controller|Prolific"}));
  EXPECT_EQ(l.Seleccion, 0);
  EXPECT_TRUE(DispositivosPnP().isEmpty());
  // A second adapter of the same make is still a new port.
  Poner({{"/dev/ttyS0", "", ""},
         {"/dev/ttyUSB0", "USB-Serial Controller", "Prolific"},
         {"/dev/ttyUSB1", "USB-Serial Controller", "Prolific"}});
  l = p.CargarPuertosWMI();
  ASSERT_EQ(l.Filas.size(), 3u);
  // The names compared carry the path, so "USB-Serial Controller (/dev/ttyUSB1)" differs from the
  // one ending in "(/dev/ttyUSB0)" and row 2 is chosen.
  EXPECT_EQ(l.Seleccion, 2);
  // Nothing new (one port pulled out): nothing selected.
  Poner({{"/dev/ttyS0", "", ""}, {"/dev/ttyUSB1", "USB-Serial Controller", "Prolific"}});
  l = p.CargarPuertosWMI();
  EXPECT_EQ(l.Seleccion, -1);
  // The memory is replaced by each listing, not added to: ttyUSB0, absent from the last list, is
  // gone from it.
  EXPECT_EQ(p.PuertosAnteriores, (QStringList{"/dev/ttyS0", "USB-Serial Controller (/dev/ttyUSB1)"}));
  EXPECT_TRUE(Mensajes.isEmpty());
  // The plain listing: the names as port and name.
  QStringList simples;
  for (const TFilaPuerto& f : GetCOMPorts()) simples << f.Puerto + QLatin1Char('|') + f.Nombre();
  EXPECT_EQ(simples, (QStringList{"/dev/ttyS0|/dev/ttyS0", "/dev/ttyUSB1|/dev/ttyUSB1"}));
}

TEST_F(PuertosBalanzas, UnaListaQueNoSePuedeLeerSeAvisaYElListadoSigue) {
  InstalarFuentePuertosSerie([]() -> std::vector<TPuertoSerieEquipo> { throw std::runtime_error("sin acceso"); });
  TPuertosAsistente p;
  const TListadoPuertos l = p.CargarPuertosWMI();
  EXPECT_TRUE(l.Filas.empty());
  ASSERT_EQ(Mensajes.size(), 1);
  // Just the end is compared: the exception's text must reach the user, whatever the message puts
  // before the colon.
  EXPECT_TRUE(Mensajes[0].endsWith(QStringLiteral(":sin acceso"))) << Mensajes[0].toStdString();
  EXPECT_TRUE(GetCOMPorts().empty());
}

TEST_F(PuertosBalanzas, ElVigilanteRelistaCuandoCambiaLaListaYSeDetieneEnSeguida) {
  Poner({{"/dev/ttyS0", "", ""}});
  QObject contexto;
  int relistados = 0;
  QEventLoop bucle;
  // The last argument is the poll interval in milliseconds, 10 here. The thread is declared after
  // the objects its callback refers to, so it is destroyed before them.
  TRegMonitorThread monitor(&contexto, [&] {
    ++relistados;
    bucle.quit();
  }, 10);
  monitor.start();
  Poner({{"/dev/ttyS0", "", ""}, {"/dev/ttyUSB0", "", ""}});
  QTimer::singleShot(20000, &bucle, &QEventLoop::quit);  // bounds a failure only
  bucle.exec();
  EXPECT_EQ(relistados, 1);
  monitor.Detener();
  // The wait matters beyond the check: Qt aborts the program when a QThread is destroyed while it
  // still runs.
  EXPECT_TRUE(monitor.wait(20000));

  // A watcher whose next poll is an hour away still ends as soon as it is asked to.
  TRegMonitorThread lento(&contexto, [] {}, 3600 * 1000);
  lento.start();
  lento.Detener();
  // Twenty seconds against an hour: this can pass only if Detener cuts the pause short instead of
  // waiting for the next poll.
  EXPECT_TRUE(lento.wait(20000));
}

// --- The network scan --------------------------------------------------------------------------

class BusquedaRedBalanzas : public EntornoDatos {
protected:
  // The address source, the device ports and the printer list outlive a scan, so they are reset
  // here; a leftover printer address would hide a scale in the next test.
  void TearDown() override {
    InstalarFuenteIPLocal({});
    PuertosBalanza() = TPuertosBalanza{};
    Impresoras.clear();
    EntornoDatos::TearDown();
  }
  // One scan with a view that keeps what it is shown; returns once the starter has ended.
  void Buscar(const QString& IPLocal) {
    InstalarFuenteIPLocal([IPLocal] { return IPLocal; });
    // Cleared on each call because one test scans several times and checks every round on its own.
    Avances.clear();
    Redes.clear();
    Encontrados.clear();
    Progreso.clear();
    TVistaBusquedaLAN v;
    v.MostrarProgreso = [this](bool b) { Progreso << b; };
    v.MostrarAvanceLAN = [this](const QString& t) { Avances << t; };
    v.MostrarRedLAN = [this](const QString& t) { Redes << t; };
    // The state is asked for while the find is being added, so each entry reads "address|state".
    v.AgregarEncontrado = [this](const QString& d) { Encontrados << d + QLatin1Char('|') + EstadoEncontrado(d); };
    QObject contexto;
    // The starter deletes itself, so it is held by a QPointer, which turns null at that moment and
    // can be tested afterwards without touching freed memory.
    QPointer<TPINGStarterThread> s = new TPINGStarterThread(&contexto, v, Impresoras);
    QEventLoop bucle;
    // Connected before start, so that a scan that ends at once cannot finish unnoticed and leave
    // the loop waiting for the timer.
    QObject::connect(s, &QThread::finished, &bucle, &QEventLoop::quit);
    QTimer::singleShot(60000, &bucle, &QEventLoop::quit);  // bounds a failure only
    s->start();
    bucle.exec();
    EXPECT_TRUE(s.isNull() || s->isFinished());
    // The local loop has already returned, so a pending deleteLater is carried out by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.isNull()) << "el iniciador se libera al terminar";
  }

  QStringList Avances, Redes, Encontrados;
  QList<bool> Progreso;
};

TEST_F(BusquedaRedBalanzas, UnaBalanzaEnLaRedSeListaEnLineaYElAvanceLlegaA254) {
  TDispositivoBalanzaPrueba balanza;
  // The listener reports the port it got, and the scan is told to probe that one. The blanks
  // around the local address below must not spoil the 127.0.0 prefix.
  PuertosBalanza().Kretz = balanza.EscucharTCP(QStringLiteral("127.0.0.5"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  Buscar(QStringLiteral(" 127.0.0.9 "));
  EXPECT_EQ(Encontrados, QStringList{QStringLiteral("127.0.0.5|Online")});
  EXPECT_EQ(Avances.size(), 254);
  EXPECT_EQ(Avances.value(0), QStringLiteral("1/254"));
  EXPECT_EQ(Avances.value(253), QStringLiteral("254/254"));
  EXPECT_EQ(Redes.size(), 254);
  EXPECT_EQ(Redes.value(0), QStringLiteral("Dispositivos descubiertos: (127.0.0.X)"));
  EXPECT_EQ(Progreso, (QList<bool>{true, false}));
  // The scan connects once, the check of the find a second time.
  EXPECT_EQ(balanza.Conexiones(), 2);
}

TEST_F(BusquedaRedBalanzas, UnaImpresoraDeRedNoSeLista) {
  TDispositivoBalanzaPrueba impresora;
  PuertosBalanza().Kretz = impresora.EscucharTCP(QStringLiteral("127.0.0.5"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  // The listener is the same as in the scale test; being in this list is the one difference, so
  // the empty result comes from the printer filter.
  Impresoras = QStringList{QStringLiteral("127.0.0.5")};
  Buscar(QStringLiteral("127.0.0.9"));
  EXPECT_TRUE(Encontrados.isEmpty()) << Encontrados.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Avances.value(Avances.size() - 1), QStringLiteral("254/254"));
}

TEST_F(BusquedaRedBalanzas, UnEquipoQueYaNoContestaAlSegundoIntentoQuedaFueraDeLinea) {
  // It takes the scan's connection and refuses (drops) the next one.
  TDispositivoBalanzaPrueba unaVez;
  PuertosBalanza().Kretz = unaVez.EscucharTCP(QStringLiteral("127.0.0.5"), 0, false);
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  Buscar(QStringLiteral("127.0.0.9"));
  // One accepted connection is enough to be listed. The failed second one changes the state but
  // does not remove the row.
  EXPECT_EQ(Encontrados, QStringList{QStringLiteral("127.0.0.5|Offline")});
}

TEST_F(BusquedaRedBalanzas, SinDireccionLocalNoSeSondeaNadaPeroElAvanceLlegaA254) {
  TDispositivoBalanzaPrueba balanza;
  PuertosBalanza().Kretz = balanza.EscucharTCP(QStringLiteral("127.0.0.5"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  for (const char* local : {"127.0.0.1", "127.0.0.1,", "10.0.0.1\n10.0.0.2"}) {
    SCOPED_TRACE(local);
    Buscar(QLatin1String(local));
    EXPECT_TRUE(Encontrados.isEmpty());
    EXPECT_TRUE(Redes.isEmpty());
    EXPECT_EQ(Avances.value(Avances.size() - 1), QStringLiteral("254/254"));
  }
  // The device lives through all three rounds, so zero means that none of them connected; an empty
  // list alone would not show that.
  EXPECT_EQ(balanza.Conexiones(), 0);
}

}  // namespace
