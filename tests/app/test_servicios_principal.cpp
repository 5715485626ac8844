// The main window's services: which settings start which service, the status icons each state
// gives, absent services, the bounded and ordered stop, and a settings change.

#include "app/uservicios_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/candado_programa.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

namespace NS = NombreServicio;
namespace NI = NombreIcono;

// A service as its subsystem would install it: records what it was asked and reports on demand.
struct Falso {
  // Goes into the fixture's Iniciados and Detenidos lists, which is how a test compares the order
  // across services.
  QString Nombre;
  // What Activo answers. The start and stop hooks change it, and tests also set it directly to
  // stand for a service that was already running.
  bool Corriendo = false;
  // Counts attempts, not successes: it goes up before AlIniciar runs, so a start that raises is
  // counted too.
  int Inicios = 0;
  int Detenciones = 0;
  QVariantMap Parametros;
  // The callbacks received by the latest start. Tests call them to play the service's part, for
  // example Avisos.Conectado, so they are empty until the service has been started.
  TAvisosServicio Avisos;
  std::function<int()> AlIniciar;    // may raise; the hook's return
  // Read by Listo alone: a running service with this set to false is active but not ready.
  bool PinPad = true;
  std::function<bool(int)> Esperar;  // empty: ends at once
};
using PFalso = std::shared_ptr<Falso>;

// SetUp installs a fake for each name here, and the tests of absent services and of the full stop
// loop over the same list. A service left out would have no fake and go unchecked there.
const QStringList& TodosLosServicios() {
  static const QStringList n = {NS::ServidorWS, NS::ServidorHTTP, NS::ConectorWeb, NS::ConectorLAN,
                                NS::DescubrimientoLAN, NS::ServidorUDP, NS::VerificadorPrecios, NS::Clover,
                                NS::CliSiTef, NS::Cashlogy, NS::Scanner, NS::InformarCAEA, NS::Token,
                                NS::PedidosYa, NS::MercadoPago, NS::TiendaNube, NS::ProductosTiendaNube,
                                NS::Spooler};
  return n;
}

// Every setting these services read, kept and put back around each test.
struct AjustesServicios {
  // The initializers read the globals when the object is built, so it must be built before
  // EnBlanco runs. A setting has to appear in three places, these fields, Restaurar and EnBlanco,
  // or its value carries over from one test to the next.
  bool PantallaCliente = bUsarPantallaAlCliente, Verificador = bUsarVerificadorDePrecios,
       Remota = bUsarVentaYPreventaRemota, KVS = UsarKVS, Carrito = UsarCarritoWEB, Delivery = bUsarDeliveryWeb,
       Pickup = bUsarPickupWeb, LAN = HacerPedidosEnLAN, LANManual = PedidosEnLANManual, Clover = UsarClover,
       Sandbox = CloverUseSandbox, SiTef = UsarCliSiTef, Cash = ::Cashlogy, Scanner = UsarScannerSerial,
       CAEA = InformarCAEADeFondo;
  int Meseros = iCantidadMeseros, Modo = CloverMode;
  QString IP = IPMostrova, Host = CloverHost, Device = CloverDeviceID, Auth = CloverAuthenticationToken,
          Server = CliSiTefServer, Comercio = CliSiTefComercio, Terminal = CliSiTefTerminal, Muxi = ClisiTefidMuxi,
          Puerto = PuertoScannerSerial, SSL1 = CliSiTefServidorSSL1, CuitEmp = sCUIT;

  void Restaurar() const {
    bUsarPantallaAlCliente = PantallaCliente; bUsarVerificadorDePrecios = Verificador;
    bUsarVentaYPreventaRemota = Remota; UsarKVS = KVS; UsarCarritoWEB = Carrito; bUsarDeliveryWeb = Delivery;
    bUsarPickupWeb = Pickup; HacerPedidosEnLAN = LAN; PedidosEnLANManual = LANManual; UsarClover = Clover;
    CloverUseSandbox = Sandbox; UsarCliSiTef = SiTef; ::Cashlogy = Cash; UsarScannerSerial = Scanner;
    InformarCAEADeFondo = CAEA; iCantidadMeseros = Meseros; CloverMode = Modo; IPMostrova = IP; CloverHost = Host;
    CloverDeviceID = Device; CloverAuthenticationToken = Auth; CliSiTefServer = Server;
    CliSiTefComercio = Comercio; CliSiTefTerminal = Terminal; ClisiTefidMuxi = Muxi; PuertoScannerSerial = Puerto;
    CliSiTefServidorSSL1 = SSL1; sCUIT = CuitEmp;
  }
  // Turns the features off and empties their texts, so a test switches on just what it needs. The
  // company's CUIT is the exception and gets a value.
  static void EnBlanco() {
    bUsarPantallaAlCliente = bUsarVerificadorDePrecios = bUsarVentaYPreventaRemota = UsarKVS = false;
    UsarCarritoWEB = bUsarDeliveryWeb = bUsarPickupWeb = HacerPedidosEnLAN = PedidosEnLANManual = false;
    UsarClover = CloverUseSandbox = UsarCliSiTef = ::Cashlogy = UsarScannerSerial = InformarCAEADeFondo = false;
    iCantidadMeseros = 0;
    CloverMode = 0;
    IPMostrova = CloverHost = CloverDeviceID = CloverAuthenticationToken = QString();
    CliSiTefServer = CliSiTefComercio = CliSiTefTerminal = ClisiTefidMuxi = PuertoScannerSerial = QString();
    CliSiTefServidorSSL1 = QString();
    // Written with hyphens on purpose for the SiTef tests, which expect the digits alone:
    // 30-71234567-9 becomes CUIT=30712345679.
    sCUIT = QStringLiteral("30-71234567-9");
  }
};

// Fills in what SiTef needs to start; a test then spoils one value, such as a blank
// ClisiTefidMuxi, to see that the start is refused. The server is a parameter because it decides
// between test and production.
void SiTefCompleto(const QString& servidor) {
  UsarCliSiTef = true;
  CliSiTefServer = servidor;
  CliSiTefComercio = QStringLiteral("00000000");
  CliSiTefTerminal = QStringLiteral("SE000001");
  ClisiTefidMuxi = QStringLiteral("M1");
}

// Runs a real TServiciosPrincipal against fake services in the registry. Settings go in through
// the globals, and the results come out through the fakes, the icons, the signals and the recorded
// lists. Tests with a table of cases call TearDown and SetUp themselves between cases.
class ServiciosPrincipal : public ::testing::Test {
protected:
  void SetUp() override {
    Iniciados.clear();
    Detenidos.clear();
    Mensajes.clear();
    Eventos.clear();
    // Settings and fakes are in place before the object under test is created, so nothing it might
    // read at that point comes from an earlier test.
    AjustesServicios::EnBlanco();
    QuitarTodosLosServicios();
    // Replaces the fakes in F with new ones, which puts the counters and callbacks back to their
    // initial state. A reference to an old F entry follows the replacement, but a copied pointer
    // would keep the old fake.
    for (const QString& n : TodosLosServicios()) F[n] = Instalar(n);
    // Records each message as "title|text" and answers Ok at once, so no dialog waits for a user.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Titulo + QStringLiteral("|") + s.Texto;
      return TBoton::Ok;
    });
    S = std::make_unique<TServiciosPrincipal>();
    // Records the event as its code, a space and the text, the form that the failed server starts
    // are compared with.
    S->RegistrarEvento = [this](int codigo, const QString& texto) {
      Eventos << QString::number(codigo) + QStringLiteral(" ") + texto;
      return true;
    };
  }
  void TearDown() override {
    // The object under test goes first, while the fakes and lists it may still reach exist. The
    // registry and the message hook follow because their functions hold a pointer to this fixture.
    // Guardados keeps its values, so SetUp can run again after this.
    S.reset();
    QuitarTodosLosServicios();
    InstalarGanchoMensaje({});
    Guardados.Restaurar();
  }

  // The registry's functions and the test share one Falso, so a change made by the test, such as a
  // new AlIniciar, applies from the next call. The start and stop functions also hold the
  // fixture's pointer, which is why TearDown empties the registry.
  PFalso Instalar(const QString& nombre) {
    auto f = std::make_shared<Falso>();
    f->Nombre = nombre;
    TServicio s;
    s.Iniciar = [f, this](const QVariantMap& p, const TAvisosServicio& a) {
      ++f->Inicios;
      f->Parametros = p;
      f->Avisos = a;
      // The order matters for failures. An exception leaves Corriendo as it was and adds nothing
      // to Iniciados, while an error code, such as -5, still leaves the fake running, so a test
      // can see whether the caller stops it.
      const int r = f->AlIniciar ? f->AlIniciar() : 0;
      f->Corriendo = true;
      Iniciados << f->Nombre;
      return r;
    };
    s.Detener = [f, this] {
      // Counted even when the fake is not running, so a needless stop shows up in the number.
      ++f->Detenciones;
      Detenidos << f->Nombre;
      f->Corriendo = false;
    };
    s.Esperar = [f](int ms) { return f->Esperar ? f->Esperar(ms) : true; };
    s.Activo = [f] { return f->Corriendo; };
    s.Listo = [f] { return f->Corriendo && f->PinPad; };
    InstalarServicio(nombre, s);
    return f;
  }

  // Covers the fakes in F; a service that a test installs separately, such as TArchivosThread, is
  // not in the result.
  QSet<QString> Corriendo() const {
    QSet<QString> r;
    for (const auto& [n, f] : F)
      if (f->Corriendo) r.insert(n);
    return r;
  }

  // Filled when the fixture is constructed, before SetUp blanks the settings, so it holds the
  // values from before the test.
  AjustesServicios Guardados;
  std::map<QString, PFalso> F;
  std::unique_ptr<TServiciosPrincipal> S;
  QStringList Iniciados, Detenidos, Mensajes, Eventos;
};

// --- Which settings start which service --------------------------------------------------------

TEST_F(ServiciosPrincipal, CadaCondicionDeLosServidoresAbreLosDosPuertos) {
  struct Caso {
    const char* Nombre;
    std::function<void()> Ajustar;
    bool Abren;
  };
  // One condition is enough, and it opens both ports. The waiter count asks for them only above
  // zero: 1 opens, -3 does not.
  const std::vector<Caso> casos = {
      {"ninguna", [] {}, false},
      {"venta remota", [] { bUsarVentaYPreventaRemota = true; }, true},
      {"pantalla al cliente", [] { bUsarPantallaAlCliente = true; }, true},
      {"KVS", [] { UsarKVS = true; }, true},
      {"verificador", [] { bUsarVerificadorDePrecios = true; }, true},
      {"un mesero", [] { iCantidadMeseros = 1; }, true},
      {"meseros negativos", [] { iCantidadMeseros = -3; }, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The framework has already run SetUp once, so each case first undoes what is there. Without
    // this pair, servers started by one case would still be running in the next.
    TearDown();
    SetUp();
    c.Ajustar();
    S->IniciarServidores();
    EXPECT_EQ(F[NS::ServidorWS]->Corriendo, c.Abren);
    EXPECT_EQ(F[NS::ServidorHTTP]->Corriendo, c.Abren);
  }
}

TEST_F(ServiciosPrincipal, LosServidoresSeIniciaUnaSolaVezConSusPuertos) {
  bUsarPantallaAlCliente = true;
  S->IniciarServidores();
  // The second call must find both servers active and leave them alone, so the counts stay at 1.
  S->IniciarServidores();
  EXPECT_EQ(F[NS::ServidorWS]->Inicios, 1);
  EXPECT_EQ(F[NS::ServidorHTTP]->Inicios, 1);
  // The two servers must listen on the same address; the test does not fix which one.
  EXPECT_EQ(F[NS::ServidorWS]->Parametros.value("Direccion").toString(),
            F[NS::ServidorHTTP]->Parametros.value("Direccion").toString());
  EXPECT_EQ(F[NS::ServidorWS]->Parametros.value("Puerto").toInt(), 8080);
  EXPECT_EQ(F[NS::ServidorWS]->Parametros.value("MaxConexiones").toInt(), 64);
  EXPECT_EQ(F[NS::ServidorHTTP]->Parametros.value("Puerto").toInt(), 8000);
  EXPECT_EQ(F[NS::ServidorHTTP]->Parametros.value("CarpetaHtdocs").toString(), CarpetaPrograma() + "htdocs/");

  // Called from the main thread, the notice takes effect at once, so the signal can be counted
  // without processing events.
  QSignalSpy pagina(S.get(), &TServiciosPrincipal::ClienteConectadoPantalla);
  F[NS::ServidorWS]->Avisos.ClienteConectado();
  EXPECT_EQ(pagina.count(), 1);
}

TEST_F(ServiciosPrincipal, UnServidorQueFallaSeRegistraYElOtroArranca) {
  bUsarPantallaAlCliente = true;
  // The two starts are guarded separately. Whichever server fails is logged under code 21 with its
  // own text, and the other one must still be running.
  F[NS::ServidorWS]->AlIniciar = []() -> int { throw std::runtime_error("puerto ocupado"); };
  S->IniciarServidores();
  EXPECT_FALSE(F[NS::ServidorWS]->Corriendo);
  EXPECT_TRUE(F[NS::ServidorHTTP]->Corriendo);
  EXPECT_EQ(Eventos, QStringList{"21 Error al iniciar servidor WS HTTP"});

  TearDown();
  SetUp();
  bUsarPantallaAlCliente = true;
  F[NS::ServidorHTTP]->AlIniciar = []() -> int { throw std::runtime_error("x"); };
  S->IniciarServidores();
  EXPECT_TRUE(F[NS::ServidorWS]->Corriendo);
  EXPECT_EQ(Eventos, QStringList{"21 Error al iniciar servidor HTTP de pantalla al cliente"});
}

TEST_F(ServiciosPrincipal, AlInicializarCadaAjusteIniciaSusServicios) {
  struct Caso {
    const char* Nombre;
    std::function<void()> Ajustar;
    QSet<QString> Esperados;
  };
  // The discovery answer is expected in all the cases that leave HacerPedidosEnLAN off, and in
  // none that turn it on: a station that takes its orders from a master does not answer as one.
  const QString udp = NS::ServidorUDP;
  // For the LAN, discovery depends on the manual setting and the connector on a known master. With
  // a discovered LAN and no address, discovery starts alone; with a manual LAN and an address of
  // spaces, nothing starts.
  const std::vector<Caso> casos = {
      {"nada: solo la respuesta de descubrimiento", [] {}, {udp}},
      {"LAN descubierta, sin maestro", [] { HacerPedidosEnLAN = true; }, {NS::DescubrimientoLAN}},
      {"LAN descubierta con maestro",
       [] { HacerPedidosEnLAN = true; IPMostrova = "192.168.0.10"; },
       {NS::DescubrimientoLAN, NS::ConectorLAN}},
      {"LAN manual con maestro",
       [] { HacerPedidosEnLAN = PedidosEnLANManual = true; IPMostrova = "192.168.0.10"; },
       {NS::ConectorLAN}},
      {"LAN manual, maestro en blanco",
       [] { HacerPedidosEnLAN = PedidosEnLANManual = true; IPMostrova = "   "; }, {}},
      {"carrito con delivery", [] { UsarCarritoWEB = bUsarDeliveryWeb = true; }, {udp, NS::ConectorWeb}},
      {"carrito con pickup", [] { UsarCarritoWEB = bUsarPickupWeb = true; }, {udp, NS::ConectorWeb}},
      {"carrito sin delivery ni pickup", [] { UsarCarritoWEB = true; }, {udp}},
      {"delivery sin carrito", [] { bUsarDeliveryWeb = true; }, {udp}},
      {"verificador de precios", [] { bUsarVerificadorDePrecios = true; }, {udp, NS::VerificadorPrecios}},
      {"Clover LAN", [] { UsarClover = true; CloverHost = "10.0.0.5"; }, {udp, NS::Clover}},
      {"Clover con host en blanco", [] { UsarClover = true; CloverHost = "   "; }, {udp}},
      {"SiTef completo", [] { SiTefCompleto("127.0.0.1"); }, {udp, NS::CliSiTef}},
      {"SiTef sin IdMuxi", [] { SiTefCompleto("127.0.0.1"); ClisiTefidMuxi = " "; }, {udp}},
      {"SiTef apagado", [] { SiTefCompleto("127.0.0.1"); UsarCliSiTef = false; }, {udp}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TearDown();
    SetUp();
    c.Ajustar();
    S->IniciarAlInicializar();
    // Compares the whole set, so a service started without being asked for fails the case just as
    // a missing one does.
    EXPECT_EQ(Corriendo(), c.Esperados);
  }
}

TEST_F(ServiciosPrincipal, AlInicializarElOrdenEsCloverSiTefLANNubeVerificador) {
  UsarClover = true;
  CloverHost = "10.0.0.5";
  SiTefCompleto("127.0.0.1");
  HacerPedidosEnLAN = true;
  IPMostrova = "192.168.0.10";
  UsarCarritoWEB = bUsarDeliveryWeb = true;
  bUsarVerificadorDePrecios = true;
  S->IniciarAlInicializar();
  // ServidorUDP is absent because the LAN setting is on. The list is in order of start, so two
  // services changing places would fail.
  EXPECT_EQ(Iniciados, (QStringList{NS::Clover, NS::CliSiTef, NS::DescubrimientoLAN, NS::ConectorLAN, NS::ConectorWeb,
                                    NS::VerificadorPrecios}));
}

TEST_F(ServiciosPrincipal, LosHilosDeFondoArrancanUnaVezYUnoQueFallaNoFrenaALosDemas) {
  // An int, not a std::exception, so the guard around each start has to catch exceptions of any
  // type.
  F[NS::PedidosYa]->AlIniciar = []() -> int { throw 42; };
  S->IniciarHilosDeFondo();
  S->IniciarHilosDeFondo();
  for (const QString& n : {NS::Token, NS::MercadoPago, NS::TiendaNube, NS::ProductosTiendaNube}) {
    EXPECT_TRUE(F[n]->Corriendo) << n.toStdString();
    EXPECT_EQ(F[n]->Inicios, 1) << n.toStdString();
  }
  EXPECT_FALSE(F[NS::PedidosYa]->Corriendo);
  // The spooler has its own start method, with the same rule: a second call does not start it
  // again.
  S->IniciarSpooler();
  S->IniciarSpooler();
  EXPECT_EQ(F[NS::Spooler]->Inicios, 1);
}

// --- Icons -------------------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, ConectorWebIconosYVigilancia) {
  // Pickup without delivery is enough for the web connector to be wanted.
  UsarCarritoWEB = bUsarPickupWeb = true;
  idEmpresa = "emp-1";
  QSignalSpy cambios(S.get(), &TServiciosPrincipal::IconoCambiado);
  S->IniciarConectorWeb();
  const auto& f = F[NS::ConectorWeb];
  EXPECT_EQ(f->Parametros.value("idEmpresa").toString(), "emp-1");
  EXPECT_TRUE(f->Parametros.contains("accessToken"));
  // Starting is not yet being connected: until the first notice arrives, neither the "on" nor the
  // "off" icon shows.
  EXPECT_FALSE(S->Icono(NI::PedidosWeb).Visible);
  EXPECT_FALSE(S->Icono(NI::PedidosWebNO).Visible);

  f->Avisos.Conectado({});
  EXPECT_TRUE(S->Icono(NI::PedidosWeb).Visible);
  EXPECT_EQ(S->Icono(NI::PedidosWeb).Hint, "Carrito WEB conectado");
  EXPECT_FALSE(S->Icono(NI::PedidosWebNO).Visible);
  // At least one, since the number of icon changes signalled is left open; the first must be for
  // the icon that appeared.
  ASSERT_GE(cambios.count(), 1);
  EXPECT_EQ(cambios.first().at(0).toString(), NI::PedidosWeb);

  S->VigilarConectores();  // "off" icon hidden: nothing to do
  EXPECT_EQ(f->Detenciones, 0);

  // The notice swaps the icons but does not stop the service, whose fake is still running. That is
  // why the watch below needs two calls: the first stops it and the second starts a new one,
  // taking Inicios from 1 to 2.
  f->Avisos.Desconectado();
  EXPECT_FALSE(S->Icono(NI::PedidosWeb).Visible);
  EXPECT_TRUE(S->Icono(NI::PedidosWebNO).Visible);

  S->VigilarConectores();  // stopped and freed
  EXPECT_EQ(f->Detenciones, 1);
  EXPECT_FALSE(f->Corriendo);
  EXPECT_TRUE(S->Icono(NI::PedidosWebNO).Visible);
  S->VigilarConectores();  // a new one on the next tick
  EXPECT_EQ(f->Inicios, 2);
  EXPECT_TRUE(f->Corriendo);

  // Stops the connector that the second watch call created, so the count goes from 1 to 2. The
  // "off" icon stays, because the web orders are still wanted.
  S->DetenerConectorWeb();
  EXPECT_EQ(f->Detenciones, 2);
  EXPECT_TRUE(S->Icono(NI::PedidosWebNO).Visible);
}

TEST_F(ServiciosPrincipal, ConectorLANIconosRevisionYVigilancia) {
  HacerPedidosEnLAN = PedidosEnLANManual = true;
  // The spaces must be removed before the address reaches the connector.
  IPMostrova = " 192.168.0.10 ";
  S->RevisarConectorLAN();
  const auto& f = F[NS::ConectorLAN];
  EXPECT_EQ(f->Parametros.value("IP").toString(), "192.168.0.10");
  f->Avisos.Conectado({});
  EXPECT_TRUE(S->Icono(NI::PedidosLan).Visible);
  EXPECT_EQ(S->Icono(NI::PedidosLan).Hint, "Pedidos en LAN conectado");
  EXPECT_FALSE(S->Icono(NI::PedidosLanNO).Visible);
  // The connector is running and the address is the same, so this check must not start another.
  S->RevisarConectorLAN();
  EXPECT_EQ(f->Inicios, 1);

  f->Avisos.Desconectado();
  EXPECT_TRUE(S->Icono(NI::PedidosLanNO).Visible);
  // One watch call stops the disconnected connector. Here the new one comes from
  // RevisarConectorLAN instead of from a second watch call.
  S->VigilarConectores();
  EXPECT_FALSE(f->Corriendo);
  S->RevisarConectorLAN();  // the ten-second check creates a new one
  EXPECT_EQ(f->Inicios, 2);

  // The settings no longer ask for it: stopped, and no "off" icon claims a failure.
  IPMostrova.clear();
  S->RevisarConectorLAN();
  EXPECT_FALSE(f->Corriendo);
  EXPECT_FALSE(S->Icono(NI::PedidosLan).Visible);
  EXPECT_FALSE(S->Icono(NI::PedidosLanNO).Visible);
  // A station that never used one gets no "off" icon from the periodic stop.
  S->DetenerConectorLAN();
  EXPECT_FALSE(S->Icono(NI::PedidosLanNO).Visible);
}

TEST_F(ServiciosPrincipal, IconoDelScannerPorEstado) {
  struct Caso {
    int Estado;
    bool Visible;
    const char* Hint;
    int Imagen;
  };
  // State 0 hides the icon but still sets its hint and image, so all three values are compared
  // even when nothing is shown.
  const std::vector<Caso> casos = {{1, true, "Scanner activo", kImagenScannerActivo},
                                   {2, true, "Error en el scanner", kImagenScannerError},
                                   {0, false, "Scanner desactivado", kImagenScannerError}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Estado);
    S->ActualizarIconoScanner(c.Estado);
    EXPECT_EQ(S->Icono(NI::ScannerSerial).Visible, c.Visible);
    EXPECT_EQ(S->Icono(NI::ScannerSerial).Hint, c.Hint);
    EXPECT_EQ(S->Icono(NI::ScannerSerial).Imagen, c.Imagen);
  }
  // A copy of the whole icon state, so a change to any of its compared values by the unknown state
  // would be noticed.
  const TEstadoIcono antes = S->Icono(NI::ScannerSerial);
  S->ActualizarIconoScanner(77);  // unknown state: unchanged
  EXPECT_EQ(S->Icono(NI::ScannerSerial), antes);
}

TEST_F(ServiciosPrincipal, IniciarScannerPorAjuste) {
  struct Caso {
    bool Usar;
    const char* Puerto;
    bool Inicia;
  };
  // A port made of spaces counts as no port, and a valid port does not start the scanner while the
  // setting is off.
  for (const Caso& c : std::vector<Caso>{{true, " /dev/ttyUSB0 ", true}, {true, "  ", false}, {false, "/dev/ttyS0", false}}) {
    SCOPED_TRACE(c.Puerto);
    TearDown();
    SetUp();
    F[NS::Scanner]->Corriendo = true;  // a scanner from before: always stopped first
    UsarScannerSerial = c.Usar;
    PuertoScannerSerial = c.Puerto;
    S->IniciarScanner();
    // Exactly one stop in the three cases, including the two where no scanner is started
    // afterwards.
    EXPECT_EQ(F[NS::Scanner]->Detenciones, 1);
    EXPECT_EQ(F[NS::Scanner]->Corriendo, c.Inicia);
    EXPECT_EQ(S->Icono(NI::ScannerSerial).Visible, c.Inicia);
    if (c.Inicia) {
      EXPECT_EQ(F[NS::Scanner]->Parametros.value("Puerto").toString(), "/dev/ttyUSB0");
      // The icon is visible but still says the scanner is off: starting does not count as working
      // until the scanner reports state 1.
      EXPECT_EQ(S->Icono(NI::ScannerSerial).Hint, "Scanner desactivado");
      // The codes go from the scanner into its box: the registry carries only its state.
      EXPECT_FALSE(F[NS::Scanner]->Avisos.Dato);
    }
  }
}

TEST_F(ServiciosPrincipal, UnAvisoDesdeOtroHiloSeAplicaEnElHiloPrincipal) {
  UsarScannerSerial = true;
  PuertoScannerSerial = "/dev/ttyUSB0";
  S->IniciarScanner();
  // The thread gets its own copy of the callbacks, so it does not touch the fake that the main
  // thread uses.
  const TAvisosServicio avisos = F[NS::Scanner]->Avisos;
  std::thread hilo([avisos] { avisos.Estado(2); });
  // Joining first makes the next check certain, not a matter of timing: the notice has already
  // been sent, and the main thread has not yet processed any events.
  hilo.join();
  EXPECT_NE(S->Icono(NI::ScannerSerial).Hint, "Error en el scanner");  // not yet: queued
  // Delivers the events already queued for this thread, without running an event loop.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(S->Icono(NI::ScannerSerial).Hint, "Error en el scanner");
}

// The connectors' messages reach the window's signals on the main thread, each with its text.
TEST_F(ServiciosPrincipal, LosMensajesDeLosConectoresLleganALasSenalesEnElHiloPrincipal) {
  UsarCarritoWEB = bUsarDeliveryWeb = true;
  HacerPedidosEnLAN = true;
  // Without a master's address the LAN connector would not start, and its fake would have empty
  // callbacks for the thread to call.
  IPMostrova = "127.0.0.1";
  S->IniciarConectorWeb();
  S->IniciarServiciosLAN();
  QSignalSpy mensajes(S.get(), &TServiciosPrincipal::MensajeWebRecibido);
  QSignalSpy nuevos(S.get(), &TServiciosPrincipal::PedidoWebRecibido);
  QSignalSpy cambiados(S.get(), &TServiciosPrincipal::PedidoWebCambiado);
  QSignalSpy lan(S.get(), &TServiciosPrincipal::MensajeLANRecibido);
  const TAvisosServicio web = F[NS::ConectorWeb]->Avisos, enLan = F[NS::ConectorLAN]->Avisos;
  std::thread hilo([web, enLan] {
    web.Mensaje("{\"type\":\"NEW_ORDER\"}");
    web.PedidoNuevo("{\"id\":1}");
    web.PedidoCambiado("{\"id\":2}");
    enLan.Mensaje("{\"pedidos\":[]}");
  });
  hilo.join();
  EXPECT_EQ(nuevos.count(), 0);  // queued, not run on the connector's thread
  QCoreApplication::sendPostedEvents();
  // One message for three web notices: new and changed orders go to their own signals and are not
  // repeated as general messages.
  ASSERT_EQ(mensajes.count(), 1);
  EXPECT_EQ(mensajes.at(0).at(0).toString(), "{\"type\":\"NEW_ORDER\"}");
  ASSERT_EQ(nuevos.count(), 1);
  EXPECT_EQ(nuevos.at(0).at(0).toString(), "{\"id\":1}");
  ASSERT_EQ(cambiados.count(), 1);
  EXPECT_EQ(cambiados.at(0).at(0).toString(), "{\"id\":2}");
  ASSERT_EQ(lan.count(), 1);
  EXPECT_EQ(lan.at(0).at(0).toString(), "{\"pedidos\":[]}");
}

TEST_F(ServiciosPrincipal, ElMaestroDescubiertoSeEscribeEnElHiloPrincipal) {
  HacerPedidosEnLAN = true;
  IPMostrova = "127.0.0.5";
  S->IniciarServiciosLAN();
  ASSERT_TRUE(F[NS::DescubrimientoLAN]->Corriendo);
  // The discovery reports the master through Dato, the callback that carries the pairing code for
  // Clover.
  const TAvisosServicio a = F[NS::DescubrimientoLAN]->Avisos;
  std::thread hilo([a] { a.Dato("127.0.0.9"); });
  hilo.join();
  // The thread has finished, yet the global keeps its old value: it is written when the main
  // thread processes the notice, not by the thread that found the master.
  EXPECT_EQ(IPMostrova, "127.0.0.5");
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(IPMostrova, "127.0.0.9");
  a.Dato(QString());  // a failing discovery clears it
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(IPMostrova, "");
}

TEST_F(ServiciosPrincipal, IconoDelInformeDeCAEAPorEstado) {
  S->IniciarInformarCAEA();
  const TAvisosServicio a = F[NS::InformarCAEA]->Avisos;
  struct Caso {
    int Estado;
    bool Visible;
    QString Hint;
    int Imagen;
  };
  // The -1 is a filler: the image is compared only while the icon is visible.
  const Caso casos[] = {
      {1, true, "Informando CAEA...", kImagenCAEAInformando},
      {2, true, "Error al informar CAEA... mire el registro para mas información.", kImagenCAEAError},
      {0, false, "", -1},
  };
  for (const Caso& c : casos) {
    a.Estado(c.Estado);
    QCoreApplication::sendPostedEvents();
    const TEstadoIcono i = S->Icono(NI::TimerTask);
    EXPECT_EQ(i.Visible, c.Visible) << c.Estado;
    EXPECT_EQ(i.Hint, c.Hint) << c.Estado;
    if (c.Visible) EXPECT_EQ(i.Imagen, c.Imagen) << c.Estado;
  }
}

TEST_F(ServiciosPrincipal, CloverDireccionesIconosYCodigoDeEmparejamiento) {
  struct Caso {
    int Modo;
    bool Sandbox;
    QString Direccion;
    QString Hint;
  };
  // Mode 0 connects to the device at CloverHost, without its spaces, and takes the hint from what
  // the device reports. Mode 1 goes to a cloud address chosen by the sandbox setting, and its hint
  // shows CloverDeviceID instead.
  const std::vector<Caso> casos = {
      {0, false, "10.0.0.5", "Clover conectado (C042/SN-9)"},
      {1, true, CloverUrlSandbox, "Clover Cloud Display - SANDBOX (Device: DEV-1)"},
      {1, false, CloverUrlProduccion, "Clover Cloud Display - PRODUCTION (Device: DEV-1)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Hint.toStdString());
    TearDown();
    SetUp();
    UsarClover = true;
    CloverHost = " 10.0.0.5 ";
    CloverMode = c.Modo;
    CloverUseSandbox = c.Sandbox;
    CloverDeviceID = "DEV-1";
    S->InicializarClover();
    // The second call finds the connector active and must not start another, so Inicios stays at
    // 1.
    S->InicializarClover();
    const auto& f = F[NS::Clover];
    EXPECT_EQ(f->Inicios, 1);
    EXPECT_EQ(f->Parametros.value("Direccion").toString(), c.Direccion);
    EXPECT_EQ(f->Parametros.value("Nube").toBool(), c.Modo != 0);
    EXPECT_EQ(f->Parametros.value("IdAplicacion").toString(), "com.mostrova.desktop:3.0.2");
    EXPECT_EQ(f->Parametros.value("IdAplicacionRemota").toString(), "KQ4RTW2MZB9HC");
    EXPECT_EQ(f->Parametros.value("NombrePOS").toString(), "Mostrova Desktop");
    EXPECT_FALSE(S->Icono(NI::Clover).Visible);

    // For Clover, Dato carries the pairing code, which the user has to type on the device; it is
    // shown as a message, not as an icon.
    f->Avisos.Dato("4321");
    EXPECT_EQ(Mensajes, QStringList{"Clover|En el dispositivo Clover Ingrese el Codigo: 4321"});
    // The list holds the token first, then the two parts of the local hint. The token is written
    // into the setting.
    f->Avisos.Conectado({"token-nuevo", "C042", "SN-9"});
    EXPECT_EQ(CloverAuthenticationToken, "token-nuevo");
    EXPECT_TRUE(S->Icono(NI::Clover).Visible);
    EXPECT_EQ(S->Icono(NI::Clover).Hint, c.Hint);
    f->Avisos.Desconectado();
    EXPECT_FALSE(S->Icono(NI::Clover).Visible);
  }
}

// --- SiTef -------------------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, SiTefDePruebaSinCertificadoArrancaConSusParametros) {
  // AjustesServicios does not keep this global, so the test empties it again itself.
  CUITSoftwareHouse = "20111111112";
  SiTefCompleto(" 127.0.0.1 ");
  // The production test creates this certificate under the same lock name, so the check for its
  // absence is made while holding the lock.
  const TCandadoCarpetaPrograma candado(QStringLiteral("ca_cert_prod.lock"));
  ASSERT_FALSE(QFile::exists(CarpetaPrograma() + "ca_cert_prod.pem"));
  S->InicializarCliSiTef();
  const auto& f = F[NS::CliSiTef];
  ASSERT_TRUE(f->Corriendo);
  EXPECT_EQ(f->Parametros.value("Servidor").toString(), "127.0.0.1");
  // The company's CUIT loses its hyphens, and a server that is not the production one adds no SSL
  // or certificate part.
  EXPECT_EQ(f->Parametros.value("Parametros").toString(), "[CUIT=30712345679;IdMuxi=M1;CUITISV=20111111112;]");
  EXPECT_TRUE(S->Icono(NI::CliSiTef).Visible);
  CUITSoftwareHouse.clear();
}

TEST_F(ServiciosPrincipal, SiTefDeProduccionPideElCertificado) {
  CliSiTefServidorSSL1 = "tls.sitef.invalid:443";
  // Differs from the configured production server only in its capitals and must still be
  // recognized as that server.
  SiTefCompleto("TLS.sitef.invalid:443");
  S->InicializarCliSiTef();
  // Production without the certificate file does not even try to start: the count is 0, not a
  // failed attempt.
  EXPECT_EQ(F[NS::CliSiTef]->Inicios, 0);
  EXPECT_FALSE(S->Icono(NI::CliSiTef).Visible);

  const TCandadoCarpetaPrograma candado(QStringLiteral("ca_cert_prod.lock"));
  const QString cert = CarpetaPrograma() + "ca_cert_prod.pem";
  QFile archivo(cert);
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  // The file is left empty: being there is enough for the start, since its content is not read by
  // the fake connector.
  archivo.close();
  S->InicializarCliSiTef();
  // Removed before the next assertion, which ends the test on failure and would otherwise leave
  // the file behind for the tests that expect it to be absent.
  QFile::remove(cert);
  ASSERT_EQ(F[NS::CliSiTef]->Inicios, 1);
  // CUITISV keeps its place in the text even when empty, and the certificate's full path comes
  // last.
  EXPECT_EQ(F[NS::CliSiTef]->Parametros.value("Parametros").toString(),
            "[CUIT=30712345679;IdMuxi=M1;CUITISV=;TipoComunicacaoExterna=SSL;CaminhoCertificadoCA=" + cert + "]");
}

TEST_F(ServiciosPrincipal, SiTefResultadosDeLaConfiguracion) {
  struct Caso {
    const char* Nombre;
    std::function<void(Falso&)> Preparar;
    bool Corre;
    bool Icono;
  };
  // Running and showing the icon are separate results. Without a PIN pad the connector stays up
  // but the icon is hidden. With the rejected configuration the fake is already running when it
  // returns -5, so the expected false means that the window's services stopped it.
  const std::vector<Caso> casos = {
      {"pinpad presente", [](Falso&) {}, true, true},
      {"pinpad ausente", [](Falso& f) { f.PinPad = false; }, true, false},
      {"configuración rechazada", [](Falso& f) { f.AlIniciar = [] { return -5; }; }, false, false},
      {"sin librería",
       [](Falso& f) { f.AlIniciar = []() -> int { throw std::runtime_error("No existe la libreria: /x.so"); }; },
       false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TearDown();
    SetUp();
    SiTefCompleto("127.0.0.1");
    c.Preparar(*F[NS::CliSiTef]);
    S->InicializarCliSiTef();
    EXPECT_EQ(F[NS::CliSiTef]->Corriendo, c.Corre);
    EXPECT_EQ(S->Icono(NI::CliSiTef).Visible, c.Icono);
  }
  // Set up again with a connector in place: only the PIN pad is asked.
  F[NS::CliSiTef]->Corriendo = true;
  F[NS::CliSiTef]->PinPad = true;
  S->InicializarCliSiTef();
  // The 1 is the failed start of the loop's last case, whose fake is still in use here. Another
  // start would make it 2.
  EXPECT_EQ(F[NS::CliSiTef]->Inicios, 1);
  EXPECT_TRUE(S->Icono(NI::CliSiTef).Visible);
}

// --- Cashlogy and CAEA -------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, CashlogyMensajesPorOperacionYResultado) {
  struct Caso {
    bool Inicializar;
    bool Exito;
    QStringList Mensajes;
  };
  // Starting reports both results, while finishing speaks only when it fails, so the last case
  // expects no message.
  const std::vector<Caso> casos = {
      {true, true, {"Información|¡Cashlogy Inicializado!"}},
      {true, false, {"Error|Error al inicializar Cashlogy"}},
      {false, false, {"Error|Error al finalizar Cashlogy"}},
      {false, true, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensajes.join("").toStdString());
    TearDown();
    SetUp();
    ::Cashlogy = true;
    c.Inicializar ? S->IniciarCashlogy() : S->FinalizarCashlogy();
    // The same service does both jobs and is told which by Operacion: 0 to start the machine, 1 to
    // finish.
    EXPECT_EQ(F[NS::Cashlogy]->Parametros.value("Operacion").toInt(), c.Inicializar ? 0 : 1);
    F[NS::Cashlogy]->Avisos.Terminado(c.Exito);
    EXPECT_EQ(Mensajes, c.Mensajes);
  }
  TearDown();
  SetUp();
  // With the setting off, neither operation reaches the service.
  S->IniciarCashlogy();
  S->FinalizarCashlogy();
  EXPECT_EQ(F[NS::Cashlogy]->Inicios, 0);
}

TEST_F(ServiciosPrincipal, InformarCAEAMuestraYOcultaSuIcono) {
  // Starts although InformarCAEADeFondo is off: the method does not look at the setting, so the
  // caller has to. The icon shows at once, without waiting for a notice.
  S->IniciarInformarCAEA();
  EXPECT_TRUE(F[NS::InformarCAEA]->Corriendo);
  EXPECT_TRUE(S->Icono(NI::TimerTask).Visible);
  S->DetenerInformarCAEA();
  EXPECT_FALSE(F[NS::InformarCAEA]->Corriendo);
  EXPECT_FALSE(S->Icono(NI::TimerTask).Visible);
}

// --- Absent services ---------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, SinServiciosInstaladosNadaFallaYLosIconosQuedanOcultos) {
  // Removes the fakes that SetUp installed. The settings below then ask for services that the
  // registry does not have, which must be no error and produce no message.
  QuitarTodosLosServicios();
  bUsarPantallaAlCliente = bUsarVerificadorDePrecios = true;
  UsarCarritoWEB = bUsarDeliveryWeb = true;
  HacerPedidosEnLAN = true;
  IPMostrova = "192.168.0.10";
  UsarClover = true;
  CloverHost = "10.0.0.5";
  SiTefCompleto("127.0.0.1");
  ::Cashlogy = UsarScannerSerial = InformarCAEADeFondo = true;
  PuertoScannerSerial = "/dev/ttyUSB0";

  S->IniciarAlInicializar();
  S->IniciarServidores();
  S->IniciarHilosDeFondo();
  S->IniciarSpooler();
  S->IniciarCashlogy();
  S->IniciarScanner();
  S->IniciarInformarCAEA();
  S->RevisarConectorLAN();
  S->VigilarConectores();
  S->DetenerConectorWeb();
  S->DetenerConectorLAN();
  S->ReaplicarAjustes();
  S->FinalizarCashlogy();
  EXPECT_TRUE(S->DetenerTodo(100).isEmpty());

  const auto iconos = S->Iconos();
  // Covers the "off" icons too: a connector that was never installed must not be shown as
  // disconnected.
  for (auto it = iconos.cbegin(); it != iconos.cend(); ++it) EXPECT_FALSE(it->Visible) << it.key().toStdString();
  for (const QString& n : TodosLosServicios()) EXPECT_FALSE(S->Activo(n)) << n.toStdString();
  EXPECT_TRUE(Mensajes.isEmpty());
}

// --- Stopping ----------------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, DetenerTodoSigueElOrdenYTerminaConLoQueInstalaronOtros) {
  auto archivos = Instalar("TArchivosThread");
  archivos->Corriendo = true;  // started by someone else; its own Activo says so
  // The scanner is left stopped to show that a service that is not active gets no stop call: its
  // name must be absent from the order below.
  for (const QString& n : TodosLosServicios())
    if (n != NS::Scanner) F[n]->Corriendo = true;
  EXPECT_TRUE(S->DetenerTodo(1000).isEmpty());
  EXPECT_EQ(Detenidos, (QStringList{NS::Clover,       NS::CliSiTef,           NS::ConectorWeb,
                                    NS::ConectorLAN,  NS::PedidosYa,          NS::MercadoPago,
                                    NS::TiendaNube,   NS::ProductosTiendaNube, NS::DescubrimientoLAN,
                                    NS::ServidorUDP,  NS::VerificadorPrecios, NS::InformarCAEA,
                                    NS::Token,        NS::ServidorWS,         NS::ServidorHTTP,
                                    NS::Cashlogy,     NS::Spooler,            "TArchivosThread"}));
  EXPECT_TRUE(Corriendo().isEmpty());
}

TEST_F(ServiciosPrincipal, UnServicioLentoSeAbandonaAlAgotarseElLimiteYLosDemasSeDetienen) {
  // A thread that cannot end until the test lets it: its join honours the bound it is given.
  QSemaphore soltar;
  std::unique_ptr<QThread> lento(QThread::create([&soltar] { soltar.acquire(); }));
  lento->start();
  F[NS::ConectorWeb]->Corriendo = true;
  int esperado = -1;
  // Keeps the bound it is given and really waits on the blocked thread, which returns false when
  // the time is up.
  F[NS::ConectorWeb]->Esperar = [&](int ms) {
    esperado = ms;
    return lento->wait(QDeadlineTimer(ms));
  };
  F[NS::Spooler]->Corriendo = true;
  bool spoolerEsperado = false;
  // The assignment sets the flag and its value, true, is also the answer: the spooler ends in
  // time.
  F[NS::Spooler]->Esperar = [&](int) { return spoolerEsperado = true; };

  QSignalSpy abandonos(S.get(), &TServiciosPrincipal::ServicioAbandonado);
  const QStringList abandonados = S->DetenerTodo(30);

  EXPECT_EQ(abandonados, QStringList{NS::ConectorWeb});
  ASSERT_EQ(abandonos.count(), 1);
  EXPECT_EQ(abandonos.first().at(0).toString(), NS::ConectorWeb);
  // The starting value is -1, so 0 or more proves that the wait was made. It may be less than 30,
  // because time already spent comes off the bound, but never more.
  EXPECT_GE(esperado, 0);
  EXPECT_LE(esperado, 30);
  // Even after the web connector has used up the time, the spooler is still stopped and waited
  // for, so it is not listed as abandoned.
  EXPECT_TRUE(spoolerEsperado);
  EXPECT_EQ(Detenidos, (QStringList{NS::ConectorWeb, NS::Spooler}));

  // Lets the thread finish and waits for it, because destroying a QThread that is still running
  // ends the program.
  soltar.release();
  EXPECT_TRUE(lento->wait());
}

TEST_F(ServiciosPrincipal, UnServicioQueFallaAlDetenerseNoFrenaElCierre) {
  TServicio roto;
  roto.Iniciar = [](const QVariantMap&, const TAvisosServicio&) { return 0; };
  roto.Detener = [] { throw std::runtime_error("socket"); };
  roto.Esperar = [](int) -> bool { throw std::runtime_error("join"); };
  // Remains true even after the stop call, so the service counts as running throughout.
  roto.Activo = [] { return true; };
  // Takes the place of the fake under the same name; F still holds the old fake, which the
  // registry no longer uses.
  InstalarServicio(NS::Clover, roto);
  F[NS::Spooler]->Corriendo = true;
  // A wait that raises counts as not ended, so the name is returned as abandoned, and the spooler,
  // which comes later in the order, is stopped all the same.
  EXPECT_EQ(S->DetenerTodo(100), QStringList{NS::Clover});
  EXPECT_FALSE(F[NS::Spooler]->Corriendo);
}

// --- Settings changed --------------------------------------------------------------------------

TEST_F(ServiciosPrincipal, ReaplicarAjustesSigueALosCambios) {
  bUsarPantallaAlCliente = true;
  UsarCarritoWEB = bUsarDeliveryWeb = true;
  HacerPedidosEnLAN = PedidosEnLANManual = true;
  IPMostrova = "192.168.0.10";
  UsarClover = true;
  CloverHost = "10.0.0.5";
  InformarCAEADeFondo = true;
  S->IniciarAlInicializar();
  S->IniciarServidores();
  S->IniciarInformarCAEA();
  // Puts the "on" icon up, so the later checks can tell that turning the feature off removes it.
  F[NS::ConectorWeb]->Avisos.Conectado({});
  F[NS::Clover]->Avisos.Conectado({"auth-1", "a", "b"});  // the device's new token: no restart

  // Nothing changed: nothing restarts.
  S->ReaplicarAjustes();
  EXPECT_EQ(F[NS::ConectorLAN]->Inicios, 1);
  EXPECT_EQ(F[NS::Clover]->Inicios, 1);
  EXPECT_EQ(F[NS::ConectorWeb]->Inicios, 1);

  // Each change takes effect.
  UsarCarritoWEB = false;
  IPMostrova = "192.168.0.20";
  CloverHost = "10.0.0.6";
  HacerPedidosEnLAN = false;
  bUsarPantallaAlCliente = false;
  bUsarVerificadorDePrecios = true;  // this one also asks for the servers
  InformarCAEADeFondo = false;
  UsarScannerSerial = true;
  PuertoScannerSerial = "/dev/ttyUSB1";
  // The changes are applied together, so the features affect each other: the servers lose the
  // customer display but stay up for the price checker, and turning the LAN off starts the
  // discovery answer.
  S->ReaplicarAjustes();
  EXPECT_FALSE(F[NS::ConectorWeb]->Corriendo);
  EXPECT_FALSE(S->Icono(NI::PedidosWeb).Visible);
  // Unlike a stop with the feature still on, this one leaves no "off" icon, since the connector is
  // no longer wanted.
  EXPECT_FALSE(S->Icono(NI::PedidosWebNO).Visible);
  EXPECT_FALSE(F[NS::ConectorLAN]->Corriendo);
  EXPECT_TRUE(F[NS::ServidorUDP]->Corriendo);
  EXPECT_TRUE(F[NS::VerificadorPrecios]->Corriendo);
  EXPECT_TRUE(F[NS::ServidorWS]->Corriendo);
  // A new host means a stop and a second start. The icon then stays hidden until the new
  // connection reports itself.
  EXPECT_EQ(F[NS::Clover]->Inicios, 2);
  EXPECT_EQ(F[NS::Clover]->Parametros.value("Direccion").toString(), "10.0.0.6");
  EXPECT_FALSE(S->Icono(NI::Clover).Visible);
  EXPECT_FALSE(F[NS::InformarCAEA]->Corriendo);
  EXPECT_FALSE(S->Icono(NI::TimerTask).Visible);
  EXPECT_TRUE(F[NS::Scanner]->Corriendo);

  // LAN back on towards a new master: the connector starts there, the discovery answer stops.
  HacerPedidosEnLAN = true;
  // The address changed while the LAN was off and was not used then; the new connector must take
  // the current value, 192.168.0.20.
  S->ReaplicarAjustes();
  EXPECT_EQ(F[NS::ConectorLAN]->Parametros.value("IP").toString(), "192.168.0.20");
  EXPECT_TRUE(F[NS::ConectorLAN]->Corriendo);
  EXPECT_FALSE(F[NS::ServidorUDP]->Corriendo);

  // No feature needs the servers any more: both ports close.
  bUsarVerificadorDePrecios = false;
  S->ReaplicarAjustes();
  EXPECT_FALSE(F[NS::ServidorWS]->Corriendo);
  EXPECT_FALSE(F[NS::ServidorHTTP]->Corriendo);
  EXPECT_FALSE(F[NS::VerificadorPrecios]->Corriendo);
}

TEST_F(ServiciosPrincipal, ReaplicarAjustesNoAbreLosServidoresAntesDeLaPrimeraLimpieza) {
  bUsarPantallaAlCliente = true;
  // IniciarServidores has not run here, unlike in the previous test. Applying the settings can
  // reopen or close servers that were started once, but it must not be the first to open them.
  S->ReaplicarAjustes();
  EXPECT_FALSE(F[NS::ServidorWS]->Corriendo);
  EXPECT_FALSE(F[NS::ServidorHTTP]->Corriendo);
}

// --- Table refresh and table button ------------------------------------------------------------

TEST(ServiciosPrincipalCalculos, RefrescoDeMesasPorAjuste) {
  struct Caso {
    int Ajuste;
    bool Habilitado;
    int Intervalo;
  };
  // The second argument is the current interval. Setting 0 turns the refresh off and keeps it, 1
  // to 4 choose fixed intervals, and unknown values such as 5 or -1 leave the refresh on with the
  // current one.
  for (const Caso& c : std::vector<Caso>{
           {0, false, 1000}, {1, true, 500}, {2, true, 1000}, {3, true, 5000}, {4, true, 10000}, {5, true, 1000}, {-1, true, 1000}}) {
    SCOPED_TRACE(c.Ajuste);
    const TRefrescoMesas r = ConfigurarRefrescoMesas(c.Ajuste, 1000);
    EXPECT_EQ(r.Habilitado, c.Habilitado);
    EXPECT_EQ(r.Intervalo, c.Intervalo);
  }
}

TEST(ServiciosPrincipalCalculos, AspectoDelBotonDeMesa) {
  struct Caso {
    int Estado;
    double Total;
    TAspectoMesa Aspecto;
  };
  // State 7 wins whatever the total. Otherwise the total counts in cents: 0.004 is still nothing
  // and the table is free, 0.006 is a cent and it is occupied. A total that is not a number counts
  // as free.
  for (const Caso& c : std::vector<Caso>{{7, 1500.0, TAspectoMesa::PideCuenta},
                                         {7, 0.0, TAspectoMesa::PideCuenta},
                                         {1, 0.0, TAspectoMesa::Libre},
                                         {1, 0.004, TAspectoMesa::Libre},
                                         {1, 0.006, TAspectoMesa::Ocupada},
                                         {1, -0.004, TAspectoMesa::Libre},
                                         {1, 12.5, TAspectoMesa::Ocupada},
                                         {1, std::nan(""), TAspectoMesa::Libre}}) {
    SCOPED_TRACE(c.Total);
    EXPECT_EQ(AspectoBotonMesa(c.Estado, c.Total), c.Aspecto);
  }
}

TEST(ServiciosPrincipalCalculos, ServidorSiTefDeProduccion) {
  // These tests have no fixture to restore the settings, so both are kept and put back by hand.
  const QString antes1 = CliSiTefServidorSSL1, antes2 = CliSiTefServidorSSL2;
  CliSiTefServidorSSL1 = "a.invalid:443";
  CliSiTefServidorSSL2.clear();
  // Spaces around the name and differences in capitals do not matter.
  EXPECT_TRUE(CliSiTefEsProduccion(" A.INVALID:443 "));
  EXPECT_FALSE(CliSiTefEsProduccion("b.invalid:443"));
  // The second production server is empty at this point, and an empty name must not be taken as
  // matching it.
  EXPECT_FALSE(CliSiTefEsProduccion(""));
  CliSiTefServidorSSL1 = antes1;
  CliSiTefServidorSSL2 = antes2;
}

}  // namespace
