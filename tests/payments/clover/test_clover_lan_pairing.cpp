// The LAN connector's link and pairing against the terminal of pagos-local: the address, the
// pairing request and its token, the token saved and cleared, discovery, and the reconnection.
#include "settings/uarchivoconfiguracion.h"
#include "tests/payments/clover/clover_comun.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

TEST(CloverDireccion, ElHostEscritoConEsquemaPuertoORutaLosConserva) {
  const struct {
    const char* Host;
    const char* Direccion;
  } casos[] = {
      {"192.168.0.50", "ws://192.168.0.50:12345/remote_pay"},
      {" 192.168.0.50 ", "ws://192.168.0.50:12345/remote_pay"},
      {"127.0.0.1:40123", "ws://127.0.0.1:40123/remote_pay"},
      {"wss://terminal.local", "wss://terminal.local:12345/remote_pay"},
      {"ws://10.0.0.7:9000/otra", "ws://10.0.0.7:9000/otra"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(tCloverConnector::DireccionTerminal(QString::fromUtf8(c.Host)), QString::fromUtf8(c.Direccion)) << c.Host;
}

TEST(CloverFabrica, SoloLosModosLANYNubeDanConector) {
  for (int modo : {2, -1, 7})
    EXPECT_EQ(TCloverConnectorFactory::CreateConnector(modo, "app", "pos", "SERIE", "127.0.0.1", {}, {}, {}), nullptr)
        << modo;
  const auto lan = TCloverConnectorFactory::CreateConnector(ModoClover::LAN, "app", "pos", "SERIE", "127.0.0.1:1",
                                                            "un-token-guardado", {}, {});
  ASSERT_NE(lan, nullptr);
  // Built, not started: nothing connects before Initialize.
  EXPECT_EQ(lan->Status(), EstadoClover::Desconectado);
  EXPECT_EQ(lan->AuthToken(), "un-token-guardado");
  // The settings window reaches the same object through its own names.
  std::shared_ptr<TCloverConnector> ajustes = lan;
  EXPECT_FALSE(ajustes->Conectado());
  EXPECT_FALSE(ajustes->Listo());
}

// The pairing request on connection, with the stored token only when it is longer than 10.
TEST_F(CloverLAN, AlConectarPideElPairingConElTokenSoloSiTieneMasDeDiezCaracteres) {
  const struct {
    QString Token;
    bool Enviado;
  } casos[] = {{QString(), false}, {QStringLiteral("0123456789"), false}, {QStringLiteral("0123456789A"), true}};
  for (const auto& c : casos) {
    T().OlvidarRecibidos();
    Crear(c.Token, true).Initialize();
    ASSERT_TRUE(P().EsperarMetodo("PAIRING_REQUEST"));
    const QString texto = T().Recibidos().value(0);
    const TComandoRecibido cmd = LeerComando(texto);
    // The short envelope, in its order: no id, type or package.
    EXPECT_TRUE(texto.startsWith(QStringLiteral(R"({"version":1,"method":"PAIRING_REQUEST","payload":"{\"method\")")))
        << texto.toStdString();
    EXPECT_EQ(cmd.Sobre.keys().size(), 5);
    EXPECT_EQ(cmd.Sobre.value("remoteApplicationID").toString(), CloverIdAplicacion);
    EXPECT_EQ(cmd.Payload.value("serialNumber").toString(), CloverNumeroSerie);
    EXPECT_EQ(cmd.Payload.value("name").toString(), "Mostrova Desktop");
    EXPECT_EQ(cmd.Payload.contains("authenticationToken"), c.Enviado) << c.Token.toStdString();
    if (c.Enviado) {
      EXPECT_EQ(cmd.Payload.value("authenticationToken").toString(), c.Token);
    }
    conector.reset();
    ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return T().Abiertas() == 0; }));
  }
}

// PAIRED with a token: saved in the protected form, ready, discovery half a second later as
// message "1", and a ready discovery answer reports the device.
TEST_F(CloverLAN, ElTokenDelPairingSeGuardaYLaDiscoveryLlegaMedioSegundoDespues) {
  ICloverTerminal& c = Conectar();
  EXPECT_EQ(c.Status(), EstadoClover::Conectado);
  Recibir("PAIRING_RESPONSE", QStringLiteral(R"({"pairingState":"PAIRED","authenticationToken":"%1"})").arg(kToken), 7);
  EXPECT_TRUE(c.Ready());
  EXPECT_EQ(c.AuthToken(), kToken);
  EXPECT_EQ(CloverAuthenticationToken, kToken);
  QFile archivo(ArchivoConfiguracionPrincipal());
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  const QByteArray config = archivo.readAll();
  EXPECT_TRUE(config.contains("CloverAuthenticationToken"));
  EXPECT_FALSE(config.contains(kToken.toUtf8()));

  // Not sent before its delay has passed.
  EXPECT_EQ(P().Demoras(), std::vector<int>{tCloverConnector::kEsperaDescubrimientoMs});
  EXPECT_FALSE(T().Metodos().contains("DISCOVERY_REQUEST"));
  ASSERT_EQ(P().CorrerDemoras(500), 1);
  ASSERT_TRUE(P().EsperarMetodo("DISCOVERY_REQUEST"));
  const TComandoRecibido d = LeerComando(P().Ultimo("DISCOVERY_REQUEST"));
  EXPECT_EQ(d.Sobre.value("id").toString(), "1");
  EXPECT_EQ(d.Sobre.value("type").toString(), "COMMAND");
  EXPECT_EQ(d.Sobre.value("version").toInt(-1), 0);
  EXPECT_EQ(d.Payload.value("supportsOrderModification").toBool(true), false);
  // Discovery leaves the counter where the last received message put it.
  EXPECT_EQ(LAN().ContadorMensajes(), 7);

  EXPECT_FALSE(eventos.Orden.contains("ready"));
  Recibir("DISCOVERY_RESPONSE", R"({"merchantId":"M1","merchantName":"Kiosco \"Sur\"","model":"Flex","serial":"S9",
                                    "ready":true,"version":2})");
  EXPECT_EQ(eventos.Orden.count("ready"), 1);
  EXPECT_EQ(c.Status(), EstadoClover::Listo);
  EXPECT_EQ(c.MerchantName(), "Kiosco \"Sur\"");
  EXPECT_EQ(c.Model(), "Flex");
  EXPECT_EQ(c.Serial(), "S9");
  EXPECT_EQ(c.MerchantId(), "M1");
  // A discovery answer that is not ready reports nothing and takes the ready state away.
  Recibir("DISCOVERY_RESPONSE", R"({"ready":false})");
  EXPECT_EQ(eventos.Orden.count("ready"), 1);
  EXPECT_FALSE(c.Ready());
}

TEST_F(CloverLAN, UnPairingSinTokenNoDejaListoYUnoFallidoBorraElToken) {
  Tokens << QStringLiteral("token-viejo-0a1b2c3d4e");
  ICloverTerminal& c = Conectar(QStringLiteral("token-viejo-0a1b2c3d4e"));
  CloverAuthenticationToken = QStringLiteral("token-viejo-0a1b2c3d4e");
  Recibir("PAIRING_RESPONSE", R"({"pairingState":"PAIRED"})");
  EXPECT_FALSE(c.Ready());
  EXPECT_TRUE(P().Demoras().empty());
  EXPECT_EQ(c.AuthToken(), "token-viejo-0a1b2c3d4e");

  Recibir("PAIRING_RESPONSE", R"({"pairingState":"FAILED"})");
  EXPECT_TRUE(c.AuthToken().isEmpty());
  EXPECT_TRUE(CloverAuthenticationToken.isEmpty());
  EXPECT_EQ(eventos.Orden.count("disconnected"), 1);
  EXPECT_FALSE(c.Ready());
}

TEST_F(CloverLAN, UnCodigoDePairingSeAvisaYUnEstadoInvalidoDeAutenticacionEmparejaDeNuevo) {
  ICloverTerminal& c = ConectarListo();
  Recibir("PAIRING_CODE", R"({"pairingCode":""})");
  EXPECT_FALSE(eventos.Orden.contains("code"));
  Recibir("PAIRING_CODE", R"({"pairingCode":"482913"})");
  EXPECT_EQ(eventos.Orden.count("code"), 1);
  EXPECT_EQ(c.PairingCode(), "482913");

  // A reason that names neither auth nor pairing is only shown.
  Recibir("INVALID_STATE_TRANSITION", R"({"reason":"Busy"})");
  EXPECT_EQ(eventos.Orden.last(), "ui:Busy|[]");
  EXPECT_EQ(c.AuthToken(), kToken);
  EXPECT_FALSE(T().Metodos().contains("PAIRING_REQUEST"));

  Recibir("INVALID_STATE_TRANSITION", R"({"reason":"Invalid authToken"})");
  EXPECT_EQ(eventos.Orden.last(), "ui:Invalid authToken|[]");
  EXPECT_TRUE(c.AuthToken().isEmpty());
  EXPECT_TRUE(CloverAuthenticationToken.isEmpty());
  ASSERT_TRUE(P().EsperarMetodo("PAIRING_REQUEST"));
  EXPECT_FALSE(LeerComando(P().Ultimo("PAIRING_REQUEST")).Payload.contains("authenticationToken"));
}

// A drop reports the disconnection and reconnects 2 seconds later; Close stops for good.
TEST_F(CloverLAN, UnaCaidaReconectaADosSegundosYCloseNoVuelve) {
  ICloverTerminal& c = Conectar();
  T().Desconectar();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !c.Connected(); }));
  EXPECT_EQ(eventos.Orden.count("disconnected"), 1);
  EXPECT_EQ(c.Status(), EstadoClover::Desconectado);
  ASSERT_EQ(P().Demoras(), std::vector<int>{tCloverConnector::kEsperaReconexionMs});
  EXPECT_EQ(T().Conexiones(), 1);
  P().CorrerDemoras(2000);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return c.Connected(); }));
  EXPECT_EQ(T().Conexiones(), 2);
  EXPECT_EQ(eventos.Orden.count("connected"), 2);

  c.Close();
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(eventos.Orden.count("disconnected"), 2);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return T().Abiertas() == 0; }));
  // Closed: no retry is asked, and a second Close reports nothing.
  QTest::qWait(0);
  EXPECT_TRUE(P().Demoras().empty());
  c.Close();
  EXPECT_EQ(eventos.Orden.count("disconnected"), 2);
}

// A refused connection is retried every 2 seconds, silently.
TEST_F(CloverLAN, SinTerminalReintentaCadaDosSegundosSinAvisar) {
  const QString host = CloverHost;
  T().Detener();
  ICloverTerminal& c = Crear();
  c.Initialize();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !P().Demoras().empty(); }));
  EXPECT_EQ(P().Demoras(), std::vector<int>{2000});
  P().CorrerDemoras(2000);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !P().Demoras().empty(); }));
  EXPECT_EQ(P().Demoras(), std::vector<int>{2000});
  EXPECT_TRUE(eventos.Orden.isEmpty());
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(host, CloverHost);
}

}  // namespace

namespace {

// Closed while the handshake is still pending: the attempt is dropped, nothing opens later and
// nothing is retried.
TEST_F(CloverLAN, CloseDuranteLaConexionLaDescartaSinReintentar) {
  QTcpServer mudo;  // accepts and never answers the handshake
  ASSERT_TRUE(mudo.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  CloverHost = QStringLiteral("127.0.0.1:") + QString::number(mudo.serverPort());
  ICloverTerminal& c = Crear();
  c.Initialize();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return mudo.hasPendingConnections(); }));
  QTcpSocket* entrante = mudo.nextPendingConnection();
  c.Close();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return entrante->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_FALSE(c.Connected());
  EXPECT_TRUE(P().Demoras().empty());
  EXPECT_FALSE(eventos.Orden.contains("connected"));
}

}  // namespace

namespace {

// The holder may let the connector go from its own disconnection handler.
TEST_F(CloverLAN, UnManejadorQueSueltaElConectorAlCaerNoLoDejaReconectar) {
  ICloverTerminal& c = Conectar();
  c.SetOnDisconnected([this] { conector.reset(); });
  T().Desconectar();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return conector == nullptr; }));
  EXPECT_TRUE(P().Demoras().empty());
  EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return T().Abiertas() == 0; }));

  // ... or from a payment's, with more texts behind it.
  ConectarListo().SetOnPaymentOK([this](const QString&) { conector.reset(); });
  T().EnviarMensaje(QStringLiteral("FINISH_OK"), QStringLiteral(R"({"payment":{"id":"P1"}})"));
  T().EnviarMensaje(QStringLiteral("UI_STATE"), QStringLiteral(R"({"uiState":"START","uiText":"Hola"})"));
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return conector == nullptr; }));
  EXPECT_TRUE(TCloverLANPrueba::Esperar([&] { return T().Abiertas() == 0; }));
}

}  // namespace
