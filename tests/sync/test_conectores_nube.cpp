// The cloud order connector: its hand-written commands against golden texts, the reading of the
// cloud's messages, and the connection loop against a websocket stand-in on 127.0.0.1.
#include "sync/servicios/umostrovaconnector.h"

#include "settings/variables_configuracion.h"
#include "tests/support/nube_ws_prueba.h"
#include "tests/sync/conectores_prueba.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kToken = QStringLiteral("tok-7f3a9c-secreto");

// --- The wire format ---

TEST(ComandosNube, ElLoginDelUsuario7YLaSucursal2VaByteAByte) {
  // The uneven spacing is part of the expected bytes, so producing the same JSON through a library
  // would fail here.
  const QByteArray carga = CargaLoginWebSocket(QStringLiteral("abc123"), 7, QStringLiteral("emp-1"), 2);
  EXPECT_EQ(carga, QByteArray(R"({"accessToken": "abc123", "userId": 7,"idEmpresa": "emp-1", "idSucursal":2 })"));
  // The payload travels as a JSON string inside the envelope, not as an object, which is why each
  // of its quotes is escaped.
  EXPECT_EQ(SobreComandoWebSocket(QStringLiteral("LOGIN_REQUEST"), QStringLiteral("com.mostrova.desktop"), carga),
            QByteArray(R"({"method": "LOGIN_REQUEST","SourceName": "com.mostrova.desktop","payload": )"
                       R"("{\"accessToken\": \"abc123\", \"userId\": 7,\"idEmpresa\": \"emp-1\", \"idSucursal\":2 }",)"
                       R"("type": "COMMAND","version": 1})"));
  // A quote in a text cannot end the login's string early.
  EXPECT_EQ(CargaLoginWebSocket(QStringLiteral("a\"b"), 1, QStringLiteral("c\\d"), 0),
            QByteArray(R"({"accessToken": "a\"b", "userId": 1,"idEmpresa": "c\\d", "idSucursal":0 })"));
}

TEST(ComandosNube, ElEscapeVaByteAByte) {
  // The escape works on bytes, not characters. "ñ" is C3 B1 and becomes two escapes, which a
  // standard JSON reader would turn into two characters; the receiver has to take them back as
  // bytes to recover the letter. 0x7F passes unchanged, and the entries with a zero byte or a 0x7F
  // give their size so that nothing is cut.
  struct Caso {
    QByteArray Entrada;
    QByteArray Salida;
  } casos[] = {
      {"\xC3\xB1", R"(\u00C3\u00B1)"},                   // ñ: one escape per UTF-8 byte
      {"a/b", R"(a\/b)"},
      {"\"\\", R"(\"\\)"},
      {"\b\t\n\f\r", R"(\b\t\n\f\r)"},
      {QByteArray("\x01\x1F\x7F", 3), QByteArray(R"(\u0001\u001F)") + '\x7F'},
      {QByteArray("\0", 1), R"(\u0000)"},
      {"\xE2\x82\xAC", R"(\u00E2\u0082\u00AC)"},         // €
      {"plano 123", "plano 123"},
  };
  // The failure message shows the input in hexadecimal, because several inputs are control
  // characters.
  for (const Caso& c : casos) EXPECT_EQ(EscaparCargaWebSocket(c.Entrada), c.Salida) << c.Entrada.toHex().toStdString();
}

TEST(ComandosNube, LaDireccionDelSocket) {
  // A manual address wins and is used as written, apart from the blanks around it. Otherwise it
  // comes from the API address: https gives wss and drops the port, so 8443 disappears, and http
  // gives ws with port 80, even where the API uses 5000. With any other scheme, or with nothing,
  // the result is empty.
  struct Caso {
    const char* Manual;
    const char* Api;
    const char* Esperada;
  } casos[] = {
      {"", "https://api.ejemplo.com/api/", "wss://api.ejemplo.com/ws/"},
      {"", "https://api.ejemplo.com:8443/api/", "wss://api.ejemplo.com/ws/"},
      {"", "http://127.0.0.1:5000/api/", "ws://127.0.0.1:80/ws/"},
      {"ws://127.0.0.1:9001/ws/", "https://api.ejemplo.com/api/", "ws://127.0.0.1:9001/ws/"},
      {"  wss://otro/ws/  ", "", "wss://otro/ws/"},
      {"", "", ""},
      {"", "ftp://x/", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DireccionWebSocketNube(c.Manual, c.Api), QString::fromLatin1(c.Esperada)) << c.Manual << " " << c.Api;
}

TEST(MensajesNube, SeLeenSinRepararlos) {
  using T = TMensajeNube::TTipo;
  // Valido and Tipo are separate answers: an unknown or missing method is a valid message of type
  // Otro, while text that is not JSON, or an order that is not an object, is invalid. Methods
  // match in either case.
  struct Caso {
    const char* Nombre;
    QString Texto;
    bool Valido;
    T Tipo;
    // True only if the reply says ready: true; a reply without that member counts as a rejection.
    bool Listo;
    // The order as JSON text, with its members in the order received. A payload sent as a string
    // is opened, and so is sopcionales when its text is JSON; "sin queso" is not, so it stays a
    // string. It is empty for messages that carry no order.
    QString Pedido;
  } casos[] = {
      {"respuesta en minúsculas", R"({"method":"login_response","payload":{"ready":true}})", true, T::RespuestaLogin, true, {}},
      {"login rechazado", R"({"method":"LOGIN_RESPONSE","payload":{"ready":false}})", true, T::RespuestaLogin, false, {}},
      {"sin ready", R"({"method":"LOGIN_RESPONSE","payload":{}})", true, T::RespuestaLogin, false, {}},
      {"payload como texto, opcionales como texto",
       R"({"method":"NEW_ORDER","payload":"{\"id\":\"p1\",\"items\":[{\"idproducto\":\"x\",)"
       R"(\"sopcionales\":\"[{\\\"n\\\":\\\"queso\\\"}]\"}]}"})",
       true, T::PedidoNuevo, false, R"({"id":"p1","items":[{"idproducto":"x","sopcionales":[{"n":"queso"}]}]})"},
      {"comilla escapada intacta", R"({"method":"NEW_ORDER","payload":{"id":"p2","nota":"dice \"hola\" \\ fin"}})", true,
       T::PedidoNuevo, false, R"({"id":"p2","nota":"dice \"hola\" \\ fin"})"},
      {"cambio en el orden de sus miembros", R"({"method":"change_order","payload":{"z":1,"a":[2,3],"m":"ñ"}})", true,
       T::PedidoCambiado, false, R"({"z":1,"a":[2,3],"m":"ñ"})"},
      {"opcionales que no son JSON quedan como texto",
       R"({"method":"NEW_ORDER","payload":{"items":[{"sopcionales":"sin queso"}]}})", true, T::PedidoNuevo, false,
       R"({"items":[{"sopcionales":"sin queso"}]})"},
      {"otro método", R"({"method":"PING","payload":"x"})", true, T::Otro, false, {}},
      {"sin método", R"({"payload":{}})", true, T::Otro, false, {}},
      {"no es JSON", R"({"method":"NEW_ORDER","payload":{"id":"p3")", false, T::Otro, false, {}},
      {"pedido en un texto que no es JSON", R"({"method":"NEW_ORDER","payload":"{id:"})", false, T::Otro, false, {}},
      {"pedido que no es un objeto", R"({"method":"NEW_ORDER","payload":[1]})", false, T::Otro, false, {}},
  };
  for (const Caso& c : casos) {
    TMensajeNube m;
    QString error;
    EXPECT_EQ(InterpretarMensajeNube(c.Texto, m, error), c.Valido) << c.Nombre;
    // The error text is filled exactly when the message is invalid.
    EXPECT_EQ(error.isEmpty(), c.Valido) << c.Nombre;
    // After a failure the contents of m are not part of the contract, so they are not compared.
    if (!c.Valido) continue;
    EXPECT_EQ(m.Tipo, c.Tipo) << c.Nombre;
    EXPECT_EQ(m.Listo, c.Listo) << c.Nombre;
    EXPECT_EQ(m.Pedido, c.Pedido) << c.Nombre;
  }
}

// --- Against the stand-in ---

class ConectorNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ASSERT_GT(nube.Iniciar(), 0);
    UrlWebSocketNube = nube.Url();
  }
  // Stops the loop and waits for it before destroying the connector, whose callbacks write into
  // this fixture.
  void TearDown() override {
    if (conector) {
      conector->Detener();
      EXPECT_TRUE(conector->wait(10000));
      conector.reset();
    }
    // Checked after each test: the token goes out in every login, and no log line may repeat it,
    // not even when the login fails.
    const QString log = TodoElLog(m_canal);
    EXPECT_FALSE(log.contains(kToken)) << log.toStdString();
    EntornoDatos::TearDown();
  }
  // Wired as the main window's service wires it: the login goes as soon as the connection opens.
  void Crear(const QString& Token = kToken) {
    // The user goes last here, after the branch, whereas CargaLoginWebSocket takes it second, so
    // the two calls must not be copied from one another.
    conector = std::make_unique<tMostrovaConnector>(Token, QStringLiteral("emp-1"), 2, 7);
    // The callbacks live inside the connector, so they hold a plain pointer to it; owning it would
    // keep it alive from within.
    tMostrovaConnector* c = conector.get();
    c->onConnectorConnected = [this, c] {
      r.Sumar(&TRegistroConector::Conectados);
      c->EnviarLogin();
    };
    c->onConnectorReady = [this] { r.Sumar(&TRegistroConector::Listos); };
    c->onConnectorDisconnected = [this] { r.Sumar(&TRegistroConector::Desconectados); };
    c->OnMessage = [this](const QString& t) { r.Agregar(&TRegistroConector::Mensajes, t); };
    c->OnNewOrder = [this](const QString& t) { r.Agregar(&TRegistroConector::Nuevos, t); };
    c->OnChangeOrder = [this](const QString& t) { r.Agregar(&TRegistroConector::Cambios, t); };
  }
  bool EsperarListo() {
    // Waits for the flag and for the callback, so that a test does not read the counters between
    // the two.
    return EsperarQue([&] { return conector->Ready() && r.Leer(&TRegistroConector::Listos) > 0; }, 10000);
  }

  TNubeWSPrueba nube;
  TRegistroConector r;
  std::unique_ptr<tMostrovaConnector> conector;
};

TEST_F(ConectorNube, IniciaSesionYQuedaListo) {
  nube.TokenEsperado(kToken);
  nube.MetodoRespuesta(QStringLiteral("login_response"));
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  const QStringList recibidos = nube.Recibidos();
  // Opening the connection sends a single command, the login, which must match the golden format
  // byte for byte.
  ASSERT_EQ(recibidos.size(), 1);
  EXPECT_EQ(recibidos[0], QString::fromUtf8(SobreComandoWebSocket(
                              QStringLiteral("LOGIN_REQUEST"), QStringLiteral("com.mostrova.desktop"),
                              CargaLoginWebSocket(kToken, 7, QStringLiteral("emp-1"), 2))));
  EXPECT_TRUE(conector->Active());
  EXPECT_EQ(r.Leer(&TRegistroConector::Desconectados), 0);
  // OnMessage also receives the login's reply, not only orders.
  EXPECT_EQ(r.Leer(&TRegistroConector::Mensajes).size(), 1);
}

TEST_F(ConectorNube, UnLoginRechazadoApagaPeroConservaLaConexion) {
  nube.TokenEsperado(QStringLiteral("otro-token"));
  Crear();
  conector->Iniciar();
  // Here Desconectados reports the rejection and not a closed socket: the connector stops being
  // ready while Active stays true and the server still counts its client.
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Desconectados) == 1; }, 10000));
  EXPECT_FALSE(conector->Ready());
  EXPECT_EQ(r.Leer(&TRegistroConector::Listos), 0);
  EXPECT_TRUE(conector->Active());
  EXPECT_EQ(nube.Servidor().Clientes(), 1);
  EXPECT_EQ(nube.Servidor().Conexiones(), 1);
  EXPECT_EQ(nube.Recibidos().size(), 1);  // no second login on the same connection
}

TEST_F(ConectorNube, LosPedidosLleganComoObjetosYEnSuOrden) {
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  // Two messages in one batch, the first with its payload (and its options) given as strings.
  nube.Servidor().EnviarTextos(
      {R"({"method":"NEW_ORDER","payload":"{\"id\":\"p1\",\"items\":[{\"sopcionales\":\"[{\\\"n\\\":\\\"queso\\\"}]\"}]}"})",
       R"({"method":"NEW_ORDER","payload":{"id":"p2","nota":"dice \"hola\""}})"});
  nube.EnviarPedido(R"({"id":"p1","iestado":3})", true);
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Cambios).size() == 1; }, 10000));
  // OnNewOrder gets just the order: the one sent as a string arrives as an object with its options
  // opened, and the inner quotes of "hola" stay escaped.
  EXPECT_EQ(r.Leer(&TRegistroConector::Nuevos),
            QStringList({R"({"id":"p1","items":[{"sopcionales":[{"n":"queso"}]}]})", R"({"id":"p2","nota":"dice \"hola\""})"}));
  EXPECT_EQ(r.Leer(&TRegistroConector::Cambios), QStringList({R"({"id":"p1","iestado":3})"}));
  EXPECT_EQ(r.Leer(&TRegistroConector::Mensajes).size(), 4);  // the login response too
  // LastMessage keeps the whole message with its envelope, not the extracted order.
  EXPECT_EQ(conector->LastMessage(), QString(R"({"method":"CHANGE_ORDER","payload":{"id":"p1","iestado":3}})"));
  // The connector never acknowledges by itself.
  EXPECT_TRUE(nube.Acuses().isEmpty());
}

TEST_F(ConectorNube, UnMensajeQueNoEsJSONSoloSeAnota) {
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  nube.Servidor().EnviarTexto(QStringLiteral("{roto"));
  // No callback reports a broken message, so the log line is the only sign that it has been
  // processed; the checks below are meaningful only after it.
  ASSERT_TRUE(EsperarQue([&] { return m_canal[0]->Contiene(QStringLiteral("ParsearJsonDesdeWebSocket ( {roto ): ")); }));
  EXPECT_TRUE(r.Leer(&TRegistroConector::Nuevos).isEmpty());
  EXPECT_TRUE(conector->Active());
}

TEST_F(ConectorNube, ElAcuseLlevaElTextoTalCual) {
  Crear();
  EXPECT_FALSE(conector->EnviarPedidoRecibido(QStringLiteral("{}")));  // no connection: nothing
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  const QString pedido = QStringLiteral(R"({"id":"p1","cliente":"Muñoz / \"Pepe\"","nota":"línea\notra"})");
  EXPECT_TRUE(conector->EnviarPedidoRecibido(pedido));
  // A true result says that the command was sent, not that it has arrived, hence the wait.
  ASSERT_TRUE(EsperarQue([&] { return nube.Acuses().size() == 1; }));
  EXPECT_EQ(nube.Acuses()[0], pedido);
  // The last command received is the acknowledgement; the first was the login.
  const TComandoNube c = nube.Comandos().back();
  EXPECT_EQ(c.SourceName, QStringLiteral("com.mostrova.desktop"));
  EXPECT_EQ(c.Tipo, QStringLiteral("COMMAND"));
  EXPECT_EQ(c.Version, 1);
  // The wire holds each byte of "ñ" as its own escape.
  EXPECT_TRUE(nube.Recibidos().back().contains(QStringLiteral(R"(Mu\u00C3\u00B1oz \/ \\\"Pepe\\\")")))
      << nube.Recibidos().back().toStdString();
}

TEST_F(ConectorNube, SinLaNubeReintentaCada10SegundosYVuelveAConectar) {
  const int puerto = nube.Servidor().Puerto();
  nube.Detener();
  // The stand-in comes back while the connector waits its second pause.
  TPausasRegistradas pausas([&](int n) {
    if (n == 2) nube.Iniciar(puerto);
  });
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  const std::vector<int> p = pausas.Pausas();
  ASSERT_GE(p.size(), 2u);
  // Every pause is the same: the wait does not grow with the failures.
  for (int ms : p) EXPECT_EQ(ms, 10000);
  // Each failed attempt reports once and then pauses, so the two counts match; the connection that
  // finally succeeds adds none.
  EXPECT_EQ(r.Leer(&TRegistroConector::Desconectados), int(p.size()));  // one per failed attempt
  EXPECT_EQ(r.Leer(&TRegistroConector::Conectados), 1);
  // A failure is logged once, not on every attempt.
  EXPECT_EQ(m_canal[0]->Textos().filter(QStringLiteral("tMostrovaConnector: sin conexión con ")).size(), 1);
}

TEST_F(ConectorNube, ElSilencioCierraLaConexionYSeReconecta) {
  // The pauses are recorded instead of waited for, so the reconnection comes at once and fits in
  // the limit below.
  TPausasRegistradas pausas;
  Crear();
  conector->InactividadMs = 300;
  conector->Iniciar();
  // At least two, because the silence repeats on each new connection and the count may already
  // have gone further.
  ASSERT_TRUE(EsperarQue([&] { return nube.Servidor().Conexiones() >= 2; }, 10000));
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("tMostrovaConnector: sin datos de ") + nube.Url()));
  EXPECT_GE(r.Leer(&TRegistroConector::Desconectados), 1);
  EXPECT_EQ(pausas.Pausas().front(), 10000);
}

TEST_F(ConectorNube, DetenerTerminaEnseguidaConUnUltimoDesconectado) {
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarListo());
  // Starts from zero, so the single Desconectados counted below can only come from stopping.
  ASSERT_EQ(r.Leer(&TRegistroConector::Desconectados), 0);
  conector->Detener();
  // Ready falls as soon as Detener returns, before the loop has finished; Active and the counters
  // are read only after wait.
  EXPECT_FALSE(conector->Ready());
  ASSERT_TRUE(conector->wait(5000));
  EXPECT_EQ(r.Leer(&TRegistroConector::Desconectados), 1);
  EXPECT_FALSE(conector->Active());
  // The server notices the close on its own time, so this needs a wait.
  EXPECT_TRUE(EsperarQue([&] { return nube.Servidor().Clientes() == 0; }));
  EXPECT_EQ(nube.Servidor().Conexiones(), 1);
}

TEST_F(ConectorNube, DetenerDuranteLaEsperaNoEsperaLos10Segundos) {
  nube.Detener();
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Desconectados) == 1; }));
  conector->Detener();  // in the real 10-second wait
  // The limit of 5 seconds is shorter than the pause, so it is met only if Detener interrupts the
  // wait.
  EXPECT_TRUE(conector->wait(5000));
  // The failed attempt had already reported; stopping without a connection does not report again.
  EXPECT_EQ(r.Leer(&TRegistroConector::Desconectados), 1);
}

}  // namespace
