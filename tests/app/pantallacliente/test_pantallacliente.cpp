// The customer display feeds over the sale fixture: the pole display on a pseudo-terminal, the
// camera on a loopback datagram socket, a Clover terminal that records what it is shown, the
// sale screen's clearing, and the display document through the clock's ticks on the fixed clock.
#include "tests/support/pantalla_venta_prueba.h"
#include "tests/support/pty_prueba.h"

#include "app/umain_pantallacliente.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/uservidorws.h"
#include "data/globales_secretos.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "payments/clover/uclover.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "tests/support/espera_prueba.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QWebSocket>

#include <stdexcept>

namespace {

// A Clover terminal that is only a record of the screens it was asked to show.
class TCloverVisor : public ICloverTerminal {
public:
  // Both start true so that an order is shown by default; the Clover test turns them off one at a
  // time to prove that either one alone stops the feed.
  bool Conectada = true, Preparada = true;
  int Bienvenidas = 0;
  // The three lists grow together, one entry for each ShowOrderScreen call, so the same index in
  // them describes the same call.
  QList<TCloverLineItems> Items;
  QList<TCloverDiscounts> Descuentos;
  QList<double> Totales;

  void Initialize() override {}
  void Close() override {}
  bool Ready() const override { return Preparada; }
  bool Connected() const override { return Conectada; }
  // Derived from Preparada, so Status and Ready cannot disagree; Conectada does not enter into it.
  int Status() const override { return Preparada ? EstadoClover::Listo : EstadoClover::Desconectado; }
  void Sale(const QString&, int, double) override {}
  void CancelCurrentPayment() override {}
  void ShowWelcomeScreen() override { ++Bienvenidas; }
  void ShowOrderScreen(const TCloverLineItems& L, const TCloverDiscounts& D, double T) override {
    Items << L;
    Descuentos << D;
    Totales << T;
  }
  void ShowMessage(const QString&) override {}
  void InvokeInputOption(const QString&) override {}
  QString MerchantId() const override { return {}; }
  QString MerchantName() const override { return {}; }
  QString Model() const override { return {}; }
  QString Serial() const override { return {}; }
  QString LastMessage() const override { return {}; }
  TResultMediosDePago PaymentResult() const override { return {}; }
  QString PairingCode() const override { return {}; }
  QString AuthToken() const override { return {}; }
  void SetAuthToken(const QString&) override {}
  void StartPairing() override {}
  void SetOnDeviceReady(TCloverNotifyEvent) override {}
  void SetOnConnected(TCloverNotifyEvent) override {}
  void SetOnDisconnected(TCloverNotifyEvent) override {}
  void SetOnPaymentOK(TCloverPaymentEvent) override {}
  void SetOnPaymentCancel(TCloverNotifyEvent) override {}
  void SetOnSaleResponseOK(TCloverNotifyEvent) override {}
  void SetOnSaleResponseFail(TCloverMessageEvent) override {}
  void SetOnUIState(TCloverUIStateEvent) override {}
  void SetOnPairingCode(TCloverNotifyEvent) override {}
};

// Pads with spaces to the 20 columns of a display row: the 15 characters of "ALFAJOR DE MAIZ" get
// 5 spaces. leftJustified does not cut a longer text by default, so callers must pass at most 20
// characters to get a single row.
QByteArray Fila(const char* Texto) { return QByteArray(Texto).leftJustified(20, ' '); }

// The Base64 message back to the JSON text it carries.
QString Decodificar(const QString& Mensaje) {
  // Undoes the message in reverse order, Base64 first and then the compression. The check is an
  // EXPECT because a fatal assertion cannot be used in a function that returns a value; after a
  // failure the caller's comparison still runs on whatever text came out.
  QByteArray json;
  EXPECT_TRUE(DescomprimirGZip(QByteArray::fromBase64(Mensaje.toLatin1()), json));
  return QString::fromUtf8(json);
}

// Shared ground for the display tests. It puts recorders in the places where the feeds would
// pause, send or download, and undoes the global settings and hooks afterwards, since those
// outlive a single test.
class PantallaCliente : public EntornoPantallaVenta {
protected:
  void SetUp() override {
    EntornoPantallaVenta::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the setup would go on over a half-built sale.
    if (HasFatalFailure()) return;
    // Pauses are noted instead of slept, so the tests can compare their lengths and run without
    // waiting.
    EstablecerPausa([this](int ms) { pausas.push_back(ms); });
    // The time of the last image probe is kept outside the fixture; resetting it makes the first
    // call of each test probe, whatever ran before.
    ReiniciarDescargaImagenesPantalla();
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are dropped before the base takes the sale apart and
    // before the object itself goes.
    RestablecerPausa();
    // Assigning a new channel discards the functions installed by Canal or by a test in one step.
    CanalPantallaCliente() = TCanalPantallaCliente();
    ReiniciarDescargaImagenesPantalla();
    AsignarConectorClover(nullptr);
    bUsarPantallaAlCliente = bUsarVerificadorDePrecios = bUsarVentaYPreventaRemota = false;
    CamaraIP.clear();
    CamaraPuerto = 0;
    EntornoPantallaVenta::TearDown();
  }

  // The pole display on the pseudo-terminal.
  void VisorEn(const TPtyPrueba& Pty) {
    // The serial display needs both flags, this one and bUsarPantallaAlCliente; the tests switch
    // one off afterwards to check that.
    UsarPantalladeClienteSerial = true;
    bUsarPantallaAlCliente = true;
    PuertoSerialCD = Pty.Nombre();
  }

  // The websocket side: a running server with that many clients, whose messages are kept; the
  // document is a small JSON of what it was asked for.
  void Canal(int Clientes) {
    // This is the program's own channel, not a copy, so the hooks take effect at once. Calling
    // Canal again replaces the five hooks but leaves the counters and kept messages as they were.
    TCanalPantallaCliente& c = CanalPantallaCliente();
    c.HayServidor = [] { return true; };
    c.CantidadClientes = [this, Clientes] { return Clientes; };
    c.EnviarATodos = [this](const QString& m) { mensajes_ws << m; };
    c.GenerarJSON = [this](int Estado, double Neto, double Descuentos, double Impuestos, double Total) {
      // Counted before the possible throw, so documentos holds attempts, not documents delivered.
      // Since falla is read at the moment of the call, a test can switch the failure on or off
      // after installing the channel.
      ++documentos;
      if (falla) throw std::runtime_error("no such table: PedidosItems");
      return QStringLiteral("{\"estado\":%1,\"neto\":%2,\"descuentos\":%3,\"impuestos\":%4,\"total\":%5}")
          .arg(Estado)
          .arg(Neto)
          .arg(Descuentos)
          .arg(Impuestos)
          .arg(Total);
    };
    c.DescargarImagenes = [this] { ++sondeos; };
  }

  // Milliseconds of each pause asked for, in order.
  std::vector<int> pausas;
  // Messages as sent, still compressed and in Base64; Decodificar turns one back into JSON.
  QStringList mensajes_ws;
  int documentos = 0;
  int sondeos = 0;
  bool falla = false;
};

// --- Pole display --------------------------------------------------------------------------------

TEST_F(PantallaCliente, ElVisorRecibeElReinicioYLasDosFilas) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  VisorEn(pty);
  // With a second line, the first is cut at 20 columns; with an empty second line, a long first
  // one is spread over both rows. In the 30-character text, CON would fill the first row to
  // exactly 20, yet the break is expected before it, leaving 16 characters above and 13 below. The
  // 25-letter word has no space to break at, so it splits 20 and 5. A one-character second line
  // yields no rows, just the reset.
  struct Caso {
    const char* nombre;
    const char* linea1;
    const char* linea2;
    QByteArray filas;  // after ESC @
  } casos[] = {
      {"15 y 10", "ALFAJOR DE MAIZ", "$ 1.500,00", Fila("ALFAJOR DE MAIZ") + Fila("$ 1.500,00")},
      {"25 cortada a 20", "GASEOSA COLA 500 CC X6 UN", "$ 9.000,00", Fila("GASEOSA COLA 500 CC ") + Fila("$ 9.000,00")},
      {"30 en palabras", "YERBA MATE SUAVE CON PALO 1KGS", "", Fila("YERBA MATE SUAVE") + Fila("CON PALO 1KGS")},
      {"una palabra de 25", "SUPERCALIFRAGILISTICOEXPI", "", Fila("SUPERCALIFRAGILISTIC") + Fila("OEXPI")},
      {"segunda de un caracter", "SUBTOTAL:", "X", QByteArray()},
  };
  for (const Caso& c : casos) {
    // Cleared for each case so that the pauses compared below belong to a single call.
    pausas.clear();
    EnviarACustomerDisplay(*venta, QString::fromUtf8(c.linea1), QString::fromUtf8(c.linea2));
    // Two reset bytes plus two rows of 20 make 42 bytes; the case without rows expects the 2 reset
    // bytes alone, though still with both pauses.
    const QByteArray esperado = QByteArray("\x1b\x40") + c.filas;
    EXPECT_EQ(pty.Recibir(esperado.size()), esperado) << c.nombre;
    EXPECT_TRUE(pty.Recibir(1, 0).isEmpty()) << c.nombre;  // nothing after the rows
    EXPECT_EQ(pausas, (std::vector<int>{50, 50})) << c.nombre;
  }
}

TEST_F(PantallaCliente, SinLasDosBanderasOSinPuertoLaVentaSigue) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  VisorEn(pty);
  // Either flag off: the port is not touched.
  bUsarPantallaAlCliente = false;
  EnviarACustomerDisplay(*venta, QStringLiteral("ALFAJOR"), QStringLiteral("$ 10,00"));
  bUsarPantallaAlCliente = true;
  UsarPantalladeClienteSerial = false;
  EnviarACustomerDisplay(*venta, QStringLiteral("ALFAJOR"), QStringLiteral("$ 10,00"));
  EXPECT_TRUE(pty.Recibir(1, 0).isEmpty());
  EXPECT_TRUE(pausas.empty());
  // A device that does not exist: nothing raised, nothing waited, the sale goes on.
  UsarPantalladeClienteSerial = true;
  // Both flags are on again here, so the call gets as far as opening the port; the empty pause
  // list shows that a failed open ends it before the first wait.
  PuertoSerialCD = QStringLiteral("/dev/no-existe-visor-cliente");
  EXPECT_NO_THROW(EnviarACustomerDisplay(*venta, QStringLiteral("ALFAJOR"), QStringLiteral("$ 10,00")));
  EXPECT_TRUE(pausas.empty());
  // Adding a line afterwards proves that the sale still takes articles after the display failed.
  TRengVentas* r = Agregar("100");
  EXPECT_NE(r, nullptr);
}

TEST_F(PantallaCliente, LimpiarLaVentaMuestraElTextoPredeterminado) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  VisorEn(pty);
  TextoPredetCD = QStringLiteral("BIENVENIDOS");
  Agregar("100");
  // Joins the sale screen's hook to the real sending function, so that clearing the sale writes to
  // the pseudo-terminal. It is installed after the article is added, so that step does not pass
  // through it.
  mostrador->Ganchos.EnviarACustomerDisplay = [this](const QString& a, const QString& b) {
    EnviarACustomerDisplay(*venta, a, b);
  };
  EXPECT_TRUE(pantalla->LimpiarVenta(false));
  // What the display is left showing: the reset and the idle text, whatever came before it.
  const QByteArray esperado = QByteArray("\x1b\x40") + Fila("BIENVENIDOS");
  // Reads whatever arrives instead of a fixed count, because clearing may write more than once;
  // just the end is compared. The idle text fits one row, so the tail is 2 reset bytes and 20
  // columns.
  const QByteArray recibido = pty.Recibir(4096, 300);
  EXPECT_TRUE(recibido.endsWith(esperado)) << recibido.toStdString();
}

// --- Camera and Clover ---------------------------------------------------------------------------

TEST_F(PantallaCliente, LaCamaraRecibeUnDatagramaSoloBienConfigurada) {
  QUdpSocket receptor;
  // Port 0 lets the system pick a free one, which is why the number is read back after binding.
  ASSERT_TRUE(receptor.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  const int puerto = receptor.localPort();
  struct Caso {
    // Each case spoils one condition and keeps the others valid: the flag, a blank address, an
    // empty address, the port. Any datagram that slipped out would carry NO and be read ahead of
    // the good one.
    bool usar;
    const char* ip;
    int puerto;
  } sinEnvio[] = {{false, "127.0.0.1", puerto}, {true, "  ", puerto}, {true, "", puerto}, {true, "127.0.0.1", 0}};
  for (const Caso& c : sinEnvio) {
    UsarCamara = c.usar;
    CamaraIP = QString::fromLatin1(c.ip);
    CamaraPuerto = c.puerto;
    EnviarACustomerDisplayCamara(QStringLiteral("NO"), QStringLiteral("NO"));
  }
  UsarCamara = true;
  // The spaces around the address are deliberate: the datagram arrives only if they are trimmed.
  CamaraIP = QStringLiteral(" 127.0.0.1 ");
  CamaraPuerto = puerto;
  // Sent through the general function, not the camera's own, to show that an ordinary display
  // update reaches the camera too.
  EnviarACustomerDisplay(*venta, QStringLiteral("L1"), QStringLiteral("L2"));
  ASSERT_TRUE(receptor.waitForReadyRead(5000));
  // The first datagram is the configured one: none of the others went out.
  EXPECT_EQ(receptor.receiveDatagram().data(), QByteArray("L1\r\nL2"));
  EXPECT_FALSE(receptor.hasPendingDatagrams());
}

TEST_F(PantallaCliente, ElTerminalCloverMuestraLaBienvenidaOLaOrden) {
  // The test keeps its own share of the terminal, so it can read the record after handing it to
  // the connector; TearDown releases the connector's share.
  auto clover = std::make_shared<TCloverVisor>();
  AsignarConectorClover(clover);
  UsarClover = true;
  // No line: the welcome screen.
  EnviarACustomerDisplay(*venta, QStringLiteral("A"), QString());
  EXPECT_EQ(clover->Bienvenidas, 1);
  EXPECT_TRUE(clover->Items.isEmpty());

  // Three units of the first article and one of the second; the quantity travels apart from the
  // price, which stays at 10 for the line of three.
  AgregarRenglon("100", Currency(3));
  AgregarRenglon("200");
  // Discounts and promotions are merged into one negative entry: 12 + 3.5 gives -15.5.
  venta->TotalDescuentosConIVA = Currency(12);
  venta->TotalPromocionesConIVA = Currency::DesdeDouble(3.5);
  // Set by hand to a figure the lines do not add up to (3 x 10 + 100 - 15.5 is 114.5), so the 114
  // expected below shows that the total is taken from the sale and not recalculated.
  venta->TotalVenta = Currency(114);
  EnviarACustomerDisplayClover(*venta);
  ASSERT_EQ(clover->Items.size(), 1);
  const TCloverLineItems& items = clover->Items.at(0);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items.at(0).Name, QStringLiteral("GASEOSA COLA 500"));
  EXPECT_DOUBLE_EQ(items.at(0).Quantity, 3);
  EXPECT_DOUBLE_EQ(items.at(0).Price, 10);
  EXPECT_EQ(items.at(1).Name, QStringLiteral("YERBA 1KG"));
  EXPECT_DOUBLE_EQ(items.at(1).Price, 100);
  ASSERT_EQ(clover->Descuentos.at(0).size(), 1);
  EXPECT_EQ(clover->Descuentos.at(0).at(0).Name, QStringLiteral("PROMOCIONES/DESCUENTOS"));
  EXPECT_DOUBLE_EQ(clover->Descuentos.at(0).at(0).Amount, -15.5);
  EXPECT_DOUBLE_EQ(clover->Totales.at(0), 114);
  EXPECT_EQ(clover->Bienvenidas, 1);

  // Not ready, not connected, or Clover off: nothing more is shown.
  clover->Preparada = false;
  // From here one condition fails at a time while the other two hold, so each is shown to be
  // enough to stop the feed.
  EnviarACustomerDisplayClover(*venta);
  clover->Preparada = true;
  clover->Conectada = false;
  EnviarACustomerDisplayClover(*venta);
  clover->Conectada = true;
  UsarClover = false;
  EnviarACustomerDisplayClover(*venta);
  EXPECT_EQ(clover->Items.size(), 1);
  EXPECT_EQ(clover->Bienvenidas, 1);
}

// --- The display document ------------------------------------------------------------------------

class PantallaClienteReloj : public PantallaCliente {
protected:
  void SetUp() override {
    PantallaCliente::SetUp();
    if (HasFatalFailure()) return;
    bUsarPantallaAlCliente = true;
    // The clock object is built and marked as initialised by hand, with just the two hooks these
    // tests need. The 7 is handed on as the document's state and comes back as "estado":7.
    relojPrincipal = std::make_unique<TRelojPrincipal>();
    relojPrincipal->Inicializado = true;
    relojPrincipal->VentaEnCurso = [this] { return venta.get(); };
    relojPrincipal->EjecutarBroadcastCustomerDisplay = [this] { EjecutarBroadcastCustomerDisplay(*venta, 7); };
  }
  void TearDown() override {
    // Destroyed first because its hooks reach into the sale, which the base TearDown takes apart.
    relojPrincipal.reset();
    PantallaCliente::TearDown();
  }
  // One tick a whole second after the last one.
  void Tic(qint64 Ms = 1000) {
    // Moves the fixed clock and then calls the tick directly, so no real time passes. Tests that
    // already advanced the clock pass 500 to tick half a second after their last request.
    reloj->Avanzar(Ms);
    relojPrincipal->tmrSegundosTimer();
  }
  std::unique_ptr<TRelojPrincipal> relojPrincipal;
};

TEST_F(PantallaClienteReloj, UnaRafagaDaUnDocumentoYUnoMasDespues) {
  Canal(1);
  // Ten requests within one second, the first tick in the middle of them.
  for (int i = 0; i < 5; ++i) {
    // Counting from the start, these requests fall at 100 to 500 ms and the tick at 1000 sends
    // them as one document. The next five fall at 1100 to 1500, less than a second after that
    // send, so the tick at 2000 just moves the request to 2000. The tick at 3000 finds it a whole
    // second past the send and issues the second document.
    reloj->Avanzar(100);
    venta->BroadcastCustomerDisplay(QStringLiteral("Agregar renglón"));
  }
  Tic(500);
  EXPECT_EQ(mensajes_ws.size(), 1);  // at once
  const TFechaHora primero = venta->UltimoBroadcast;
  for (int i = 0; i < 5; ++i) {
    reloj->Avanzar(100);
    venta->BroadcastCustomerDisplay(QStringLiteral("Agregar renglón"));
  }
  // The requests after that send wait until they are a whole second past it: the next tick moves
  // them to its own time, the one after sends them, once.
  Tic(500);
  EXPECT_EQ(mensajes_ws.size(), 1);
  EXPECT_EQ(venta->SolicitudBroadcast, AhoraFH());
  Tic();
  EXPECT_EQ(mensajes_ws.size(), 2);
  EXPECT_GE(primero.MsHasta(venta->UltimoBroadcast), 1000);
  // Further ticks without a new request must stay silent, or an idle sale would keep sending.
  for (int i = 0; i < 3; ++i) Tic();
  EXPECT_EQ(mensajes_ws.size(), 2);
  EXPECT_EQ(documentos, 2);
  EXPECT_TRUE(venta->BroadcastLibre);
}

TEST_F(PantallaClienteReloj, ElDocumentoLlevaLosTotalesComprimidosEnBase64) {
  // Two clients but one message expected: the channel is called once and reaching each client is
  // its own job.
  Canal(2);
  venta->TotalNeto = Currency(100);
  // Discounts and promotions go out as one negative amount: 7 + 3 gives -10.
  venta->TotalDescuentos = Currency(7);
  venta->TotalPromociones = Currency(3);
  venta->TotalImpuestos = Currency(21);
  venta->TotalVenta = Currency(111);
  EjecutarBroadcastCustomerDisplay(*venta, 2);
  ASSERT_EQ(mensajes_ws.size(), 1);
  EXPECT_EQ(Decodificar(mensajes_ws.at(0)),
            QStringLiteral("{\"estado\":2,\"neto\":100,\"descuentos\":-10,\"impuestos\":21,\"total\":111}"));
  EXPECT_EQ(venta->UltimoBroadcast, AhoraFH());
  EXPECT_TRUE(venta->BroadcastLibre);
}

TEST_F(PantallaClienteReloj, SinClienteOSinPantallaSoloSeMuevenLosTiempos) {
  struct Caso {
    const char* nombre;
    int clientes;
    bool servidor;
    bool enUso;
  } casos[] = {
      {"sin cliente", 0, true, true}, {"sin servidor", 3, false, true}, {"sin pantalla en uso", 3, true, false}};
  for (const Caso& c : casos) {
    Canal(c.clientes);
    // Must follow Canal, which installs a hook that reports a running server.
    if (!c.servidor) CanalPantallaCliente().HayServidor = [] { return false; };
    bUsarPantallaAlCliente = c.enUso;
    reloj->Avanzar(1000);
    venta->BroadcastCustomerDisplay(QStringLiteral("Prueba"));
    Tic(500);
    // The send time advances although no document was made, so the request counts as attended and
    // does not pile up for a later client.
    EXPECT_EQ(venta->UltimoBroadcast, AhoraFH()) << c.nombre;
    EXPECT_TRUE(venta->BroadcastLibre) << c.nombre;
    EXPECT_EQ(documentos, 0) << c.nombre;
    EXPECT_TRUE(mensajes_ws.isEmpty()) << c.nombre;
  }
  // Any one of the four pages is enough.
  bUsarPantallaAlCliente = false;
  UsarKVS = true;
  Canal(1);
  reloj->Avanzar(1000);
  venta->BroadcastCustomerDisplay(QStringLiteral("Prueba"));
  Tic(500);
  EXPECT_EQ(mensajes_ws.size(), 1);
}

TEST_F(PantallaClienteReloj, UnaFallaSeRegistraYElPedidoSiguienteSale) {
  Canal(1);
  falla = true;
  // No request was made and the clock has not moved: a new sale is already due at its first tick,
  // so the failing generator is reached.
  relojPrincipal->tmrSegundosTimer();
  EXPECT_TRUE(Log().Contiene(QStringLiteral("BroadcastCustomerDisplay ERROR: no such table: PedidosItems")));
  EXPECT_TRUE(mensajes_ws.isEmpty());
  // The flag must be free again after an exception, otherwise the later requests of this test
  // could not go out.
  EXPECT_TRUE(venta->BroadcastLibre);
  // A document that could not be written (the empty text) is not sent either.
  CanalPantallaCliente().GenerarJSON = [](int, double, double, double, double) { return QString(); };
  reloj->Avanzar(1000);
  venta->BroadcastCustomerDisplay(QStringLiteral("Eliminar renglón"));
  Tic(500);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("BroadcastCustomerDisplay ERROR: el documento de la pantalla al cliente")));
  EXPECT_TRUE(mensajes_ws.isEmpty());
  // Puts back the ordinary generator in place of the one that returns an empty text; falla must be
  // cleared as well, because that generator still reads it.
  Canal(1);
  falla = false;
  reloj->Avanzar(1000);
  venta->BroadcastCustomerDisplay(QStringLiteral("Eliminar renglón"));
  Tic(500);
  EXPECT_EQ(mensajes_ws.size(), 1);
}

TEST_F(PantallaClienteReloj, UnaPaginaNuevaRecibeElEstadoYLasImagenesCadaMasDeCincoMinutos) {
  Canal(1);
  EnviarEstadoCustomerDisplay(*venta, 7);
  EXPECT_EQ(sondeos, 1);  // the first call always probes
  ASSERT_EQ(mensajes_ws.size(), 1);
  EXPECT_TRUE(Decodificar(mensajes_ws.at(0)).startsWith(QStringLiteral("{\"estado\":7,")));
  // The limit counts whole minutes: 5 min 59 s is still five, so there is no new probe, and one
  // second more makes six, which is more than five.
  reloj->Avanzar((5 * 60 + 59) * 1000LL);
  EnviarEstadoCustomerDisplay(*venta, 7);
  EXPECT_EQ(sondeos, 1);
  reloj->Avanzar(1000);
  EnviarEstadoCustomerDisplay(*venta, 7);
  EXPECT_EQ(sondeos, 2);
  // The state goes out on each of the three calls; the time limit holds back just the image probe.
  EXPECT_EQ(mensajes_ws.size(), 3);
  // No page in use: nothing is probed or sent.
  bUsarPantallaAlCliente = false;
  // Ten minutes is well past the limit, so the silence below can come only from the page being
  // switched off.
  reloj->Avanzar(10 * 60000LL);
  EnviarEstadoCustomerDisplay(*venta, 7);
  EXPECT_EQ(sondeos, 2);
  EXPECT_EQ(mensajes_ws.size(), 3);
}

}  // namespace

// --- Through the real websocket server -----------------------------------------------------------

namespace {

// Runs the same sale and clock against the program's websocket server, with a real client on the
// loopback address.
class PantallaClienteWS : public PantallaClienteReloj {
protected:
  void SetUp() override {
    PantallaClienteReloj::SetUp();
    if (HasFatalFailure()) return;
    // Port 0 lets the system choose a free port; Direccion asks the running server which one it
    // got.
    InstalarServidorWS({{QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), 0}});
    servicios = std::make_unique<TServiciosPrincipal>();
    servicios->RegistrarEvento = [](int, const QString&) { return true; };
    // The main window's connection handler.
    QObject::connect(servicios.get(), &TServiciosPrincipal::ClienteConectadoPantalla,
                     [this] { EnviarEstadoCustomerDisplay(*venta, 7); });
    // Started after the connection handler is joined, so that no client can connect without being
    // sent the state.
    servicios->IniciarServidores();
    ASSERT_TRUE(EsperarQue([] { return ServidorWSEnMarcha() && ServidorWSEnMarcha()->Escuchando(); }, 10000));
    // Only the document is the test's: the server, the count and the send are the program's.
    TCanalPantallaCliente& c = CanalPantallaCliente();
    // Replaced after the servers are up, leaving the channel's other hooks alone. The accented
    // letters and escaped quotes in the text check that they survive compression, Base64 and the
    // socket.
    c.GenerarJSON = [this](int Estado, double, double, double Impuestos, double Total) {
      ++documentos;
      return QStringLiteral("{\"estado\":%1,\"impuestos\":%2,\"total\":%3,\"texto\":\"Año \\\"ñ\\\"\"}")
          .arg(Estado)
          .arg(Impuestos)
          .arg(Total);
    };
    c.DescargarImagenes = [this] { ++sondeos; };
  }
  void TearDown() override {
    // The servers stop first, then their owner is destroyed and pending events are run, and the
    // sale goes last because the connection handler uses it. The pointer is tested because SetUp
    // may have returned before creating it.
    if (servicios) (void)servicios->DetenerTodo(10000);
    servicios.reset();
    QCoreApplication::processEvents();
    QuitarTodosLosServicios();
    PantallaClienteReloj::TearDown();
  }
  // Valid only while the server is running, since the port is read from it; the token is the one
  // set for the customer display.
  QString Direccion() const {
    return QStringLiteral("ws://127.0.0.1:%1/?token=%2")
        .arg(ServidorWSEnMarcha()->Puerto())
        .arg(SecretoPantallaCliente().Valor());
  }
  std::unique_ptr<TServiciosPrincipal> servicios;
};

TEST_F(PantallaClienteWS, ElClienteRecibeElEstadoAlConectarYCadaPedidoEnElTicSiguiente) {
  QWebSocket cliente;
  QStringList recibidos;
  QObject::connect(&cliente, &QWebSocket::textMessageReceived, [&](const QString& m) { recibidos << m; });
  cliente.open(QUrl(Direccion()));
  ASSERT_TRUE(EsperarQue([&] { return !recibidos.isEmpty(); }, 10000));
  // The first message comes from the connection handler alone: no tick has run yet in this test.
  EXPECT_EQ(ServidorWSEnMarcha()->CantidadClientes(), 1);
  EXPECT_EQ(sondeos, 1);
  EXPECT_EQ(Decodificar(recibidos.at(0)),
            QStringLiteral("{\"estado\":7,\"impuestos\":0,\"total\":0,\"texto\":\"Año \\\"ñ\\\"\"}"));

  // A request of the sale reaches the client at the next due tick, with the sale's amounts.
  venta->TotalImpuestos = Currency(21);
  venta->TotalVenta = Currency(121);
  // A full second passes before the request so that it is not held back for being too close to the
  // previous send; the tick half a second later can then deliver it.
  reloj->Avanzar(1000);
  venta->BroadcastCustomerDisplay(QStringLiteral("Agregar renglón"));
  Tic(500);
  ASSERT_TRUE(EsperarQue([&] { return recibidos.size() >= 2; }, 10000));
  EXPECT_EQ(Decodificar(recibidos.at(1)),
            QStringLiteral("{\"estado\":7,\"impuestos\":21,\"total\":121,\"texto\":\"Año \\\"ñ\\\"\"}"));
  cliente.close();
}

}  // namespace
