// The stand-in's order websocket, spoken to by a raw websocket client on loopback with tokens its
// own login issued, and the program's start options that go with it.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebSocket>

namespace {

// Runs the test thread's events until the condition holds or the bound passes: a wait for
// something to arrive, never a fixed sleep.
template <typename F>
bool EsperarHasta(F Condicion, int Ms = 15000) {
  QElapsedTimer t;
  t.start();
  while (!Condicion()) {
    if (t.hasExpired(Ms)) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

QString TokenDe(const QString& UrlBase) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = UrlBase + QStringLiteral("Users/login");
  p.Cuerpo = QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo + R"(","realm":"demo","ttl":7200})";
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(THttpCliente().Enviar(p).Cuerpo, d));
  return JsonTexto(d, QStringLiteral("id"));
}

// The envelope a point of sale sends: the payload object travels as a JSON string.
QString Envoltorio(const QString& Metodo, const QByteArray& Payload) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("method")).Texto(Metodo).Clave(QStringLiteral("SourceName"));
  j.Texto(QStringLiteral("com.mostrova.desktop")).Clave(QStringLiteral("payload")).Texto(QString::fromUtf8(Payload));
  j.Clave(QStringLiteral("type")).Texto(QStringLiteral("COMMAND")).Clave(QStringLiteral("version")).Entero(1);
  return QString::fromUtf8(j.TerminarObjeto().Resultado());
}

QString Login(const QString& Token, const QString& IdEmpresa, const QString& Metodo = QStringLiteral("LOGIN_REQUEST")) {
  TEscritorJson p;
  p.IniciarObjeto().Clave(QStringLiteral("accessToken")).Texto(Token).Clave(QStringLiteral("userId")).Entero(7);
  p.Clave(QStringLiteral("idEmpresa")).Texto(IdEmpresa).Clave(QStringLiteral("idSucursal")).Entero(2).TerminarObjeto();
  return Envoltorio(Metodo, p.Resultado());
}

class TClienteWs {
public:
  explicit TClienteWs(const QString& Url) {
    QObject::connect(&m_ws, &QWebSocket::textMessageReceived, [this](const QString& t) { m_recibidos << t; });
    m_ws.open(QUrl(Url));
  }
  bool Abierto() const { return m_ws.state() == QAbstractSocket::ConnectedState; }
  bool EsperarApertura() {
    return EsperarHasta([this] { return Abierto(); });
  }
  void Enviar(const QString& Texto) { m_ws.sendTextMessage(Texto); }
  // The next message received, parsed; false when none came in time.
  bool Siguiente(TJsonDocumento& Doc) {
    if (!EsperarHasta([this] { return !m_recibidos.isEmpty(); })) return false;
    return JsonParsear(m_recibidos.takeFirst().toUtf8(), Doc);
  }
  // The answer to a login: its "ready", or nullopt without a proper LOGIN_RESPONSE.
  std::optional<bool> Listo(const QString& Mensaje) {
    Enviar(Mensaje);
    TJsonDocumento d;
    if (!Siguiente(d) || JsonTexto(d, QStringLiteral("method")) != QLatin1String("LOGIN_RESPONSE")) return std::nullopt;
    const TJsonValor* p = JsonMiembro(d, "payload");
    const TJsonValor* r = p ? JsonMiembro(*p, "ready") : nullptr;
    if (!r || !r->IsBool()) return std::nullopt;
    return r->GetBool();
  }
  QStringList Recibidos() const { return m_recibidos; }
  QWebSocket& Socket() { return m_ws; }

private:
  QWebSocket m_ws;
  QStringList m_recibidos;
};

class WebSocketNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    token = TokenDe(nube->UrlBase());
    ASSERT_FALSE(token.isEmpty());
  }
  void TearDown() override {
    // Nothing the stand-in prints or the program logs holds the token.
    QStringList lineas = nube->EventosWeb() + nube->Peticiones();
    for (const auto& canal : m_canal)
      if (canal) lineas += canal->Textos();
    for (const QString& l : lineas) EXPECT_FALSE(l.contains(token)) << l.toStdString();
    nube.reset();
    EntornoDatos::TearDown();
  }
  // A client logged in with the issued token.
  std::unique_ptr<TClienteWs> ClienteListo() {
    auto c = std::make_unique<TClienteWs>(nube->UrlWebSocket());
    EXPECT_TRUE(c->EsperarApertura());
    EXPECT_EQ(c->Listo(Login(token, QString::fromLatin1(IdEmpresaDemo))), std::optional<bool>(true));
    return c;
  }
  std::unique_ptr<TNubeLocal> nube;
  QString token;
};

TEST_F(WebSocketNube, ListoSoloConUnTokenDeSuLoginYUnRechazoDejaLaConexionAbierta) {
  ASSERT_TRUE(nube->UrlWebSocket().startsWith(QStringLiteral("ws://127.0.0.1:")));
  EXPECT_TRUE(nube->UrlWebSocket().endsWith(QStringLiteral("/ws/")));
  EXPECT_NE(nube->PuertoWebSocket(), nube->Puerto());

  const QString empresa = QString::fromLatin1(IdEmpresaDemo);
  // A payload sent as an object, and the method in lower case, are read as the cloud reads them.
  TEscritorJson objeto;
  objeto.IniciarObjeto().Clave(QStringLiteral("method")).Texto(QStringLiteral("login_request"));
  objeto.Clave(QStringLiteral("payload")).IniciarObjeto().Clave(QStringLiteral("accessToken")).Texto(token);
  objeto.Clave(QStringLiteral("idEmpresa")).Texto(empresa).TerminarObjeto().TerminarObjeto();
  const struct {
    const char* caso;
    QString mensaje;
    bool listo;
  } casos[] = {
      {"token emitido", Login(token, empresa), true},
      {"payload objeto, método en minúsculas", QString::fromUtf8(objeto.Resultado()), true},
      {"sin empresa: la del token", Login(token, QString()), true},
      {"token desconocido", Login(QStringLiteral("token-que-nadie-emitio"), empresa), false},
      {"token vacío", Login(QString(), empresa), false},
      {"token de otra empresa", Login(token, QStringLiteral("otra-empresa")), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TClienteWs cliente(nube->UrlWebSocket());
    ASSERT_TRUE(cliente.EsperarApertura());
    EXPECT_EQ(cliente.Listo(c.mensaje), std::optional<bool>(c.listo));
    EXPECT_TRUE(cliente.Abierto());
    EXPECT_EQ(nube->ClientesWebListos(), c.listo ? 1 : 0);
    if (!c.listo) {
      // Refused, yet the same connection still takes a good login.
      EXPECT_EQ(cliente.Listo(Login(token, empresa)), std::optional<bool>(true));
      EXPECT_EQ(nube->ClientesWebListos(), 1);
    }
    cliente.Socket().close();
    ASSERT_TRUE(EsperarHasta([&] { return nube->ClientesWebListos() == 0; }));
  }
  // What was recorded of a login: its numbers and company, never its token.
  const auto logins = nube->LoginsWeb();
  ASSERT_FALSE(logins.empty());
  EXPECT_EQ(logins.front().UserId, 7);
  EXPECT_EQ(logins.front().IdSucursal, 2);
  EXPECT_EQ(logins.front().IdEmpresa, empresa);
  EXPECT_TRUE(logins.front().Listo);

  // A token the stand-in has since ended no longer opens the orders.
  nube->VencerTokens();
  TClienteWs vencido(nube->UrlWebSocket());
  ASSERT_TRUE(vencido.EsperarApertura());
  EXPECT_EQ(vencido.Listo(Login(token, empresa)), std::optional<bool>(false));
}

TEST_F(WebSocketNube, OtraRutaSeCierra) {
  TClienteWs cliente(nube->UrlWebSocket().replace(QStringLiteral("/ws/"), QStringLiteral("/otra/")));
  EXPECT_TRUE(EsperarHasta([&] { return cliente.Socket().state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(cliente.Recibidos().isEmpty());
}

// The orders reach only the logged-in clients, as NEW_ORDER or CHANGE_ORDER, the order text as
// an escaped string that reads back exactly; the acknowledgements are recorded as they came.
TEST_F(WebSocketNube, PedidosAlClienteListoYAcusesRegistrados) {
  auto listo = ClienteListo();
  TClienteWs sinLogin(nube->UrlWebSocket());
  ASSERT_TRUE(sinLogin.EsperarApertura());
  const QString pedido = QStringLiteral(
      R"({"idorder":"P-1","cliente":"Peña \"la esquina\"","url":"a/b","items":[{"sopcionales":"[{\"id\":1}]"}]})");
  const struct {
    bool cambio;
    const char* metodo;
  } casos[] = {{false, "NEW_ORDER"}, {true, "CHANGE_ORDER"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.metodo);
    EXPECT_EQ(nube->EnviarPedidoWeb(pedido, c.cambio), 1);
    TJsonDocumento d;
    ASSERT_TRUE(listo->Siguiente(d));
    EXPECT_EQ(JsonTexto(d, QStringLiteral("method")), QString::fromLatin1(c.metodo));
    const TJsonValor* p = JsonMiembro(d, "payload");
    ASSERT_TRUE(p && p->IsString());
    EXPECT_EQ(QString::fromUtf8(p->GetString(), int(p->GetStringLength())), pedido);
  }
  EXPECT_TRUE(sinLogin.Recibidos().isEmpty());

  // An acknowledgement from a client not logged in is not one.
  sinLogin.Enviar(Envoltorio(QStringLiteral("ORDER_RECEIVED"), pedido.toUtf8()));
  // The point of sale escapes every byte of a character on its own ("ñ" as \u00C3\u00B1) and the
  // solidus too: the record holds the order text those bytes spell.
  QString aMano =
      QStringLiteral(R"({"method":"order_received","payload":"{\"cliente\":\"Pe\u00C3\u00B1a\",\"url\":\"a\/b\"}"})");
  listo->Enviar(Envoltorio(QStringLiteral("ORDER_RECEIVED"), pedido.toUtf8()));
  listo->Enviar(aMano);
  ASSERT_TRUE(EsperarHasta([&] { return nube->PedidosRecibidosWeb().size() >= 2; }));
  // The refused one came first on its own connection: by now it has been read and dropped.
  ASSERT_TRUE(EsperarHasta([&] { return nube->EventosWeb().join('\n').contains(QStringLiteral("sin login")); }));
  EXPECT_EQ(nube->PedidosRecibidosWeb(), QStringList({pedido, QStringLiteral(R"({"cliente":"Peña","url":"a/b"})")}));

  // Closed by the stand-in: the client sees its connection end, and no one is left logged in.
  nube->CerrarConexionesWeb();
  EXPECT_TRUE(EsperarHasta([&] { return !listo->Abierto() && !sinLogin.Abierto(); }));
  EXPECT_EQ(nube->ClientesWebListos(), 0);
  EXPECT_EQ(nube->EnviarPedidoWeb(pedido, false), 0);
}

// The program: the start line names the websocket, --apuntar-config writes its address as the
// installation's UrlWebSocketNube, and the "demo-servicios" seed's point of sale uses price
// checkers while the plain demo's does not.
TEST_F(WebSocketNube, ElProgramaAnunciaElWebSocketLoApuntaYSiembraDemoServicios) {
  const QString config = Carpeta() + QStringLiteral("/config.json");
  {
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"local": {"UrlWebSocketNube": "ws://viejo/ws/", "OtraClave": "se queda"}})");
  }
  QProcess programa;
  programa.setProcessChannelMode(QProcess::SeparateChannels);
  programa.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
                 {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"), QStringLiteral("0"),
                  QStringLiteral("--datos"), Carpeta() + QStringLiteral("/programa"), QStringLiteral("--semilla"),
                  QStringLiteral("demo-servicios"), QStringLiteral("--apuntar-config"), config});
  ASSERT_TRUE(programa.waitForStarted(20000));
  static const QRegularExpression kInicio(
      QStringLiteral("API (http://127\\.0\\.0\\.1:[0-9]+/api/) .* websocket (ws://127\\.0\\.0\\.1:([0-9]+)/ws/)\\n"));
  QByteArray salida;
  QRegularExpressionMatch m;
  while (!(m = kInicio.match(QString::fromUtf8(salida))).hasMatch() && programa.waitForReadyRead(60000))
    salida += programa.readAllStandardOutput();
  ASSERT_TRUE(m.hasMatch()) << salida.toStdString() << programa.readAllStandardError().toStdString();
  const QString api = m.captured(1), ws = m.captured(2);
  EXPECT_GT(m.captured(3).toInt(), 0);

  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(f.readAll(), d));
  const TJsonValor* local = JsonMiembro(d, "local");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("UrlWebSocketNube")), ws);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("UrlApiNube")), api);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("OtraClave")), QStringLiteral("se queda"));

  // The address written is the one that answers, with a token of that program's own login.
  const QString tokenPrograma = TokenDe(api);
  {
    TClienteWs cliente(ws);
    ASSERT_TRUE(cliente.EsperarApertura());
    EXPECT_EQ(cliente.Listo(Login(tokenPrograma, QString::fromLatin1(IdEmpresaDemo))), std::optional<bool>(true));
    cliente.Socket().close();
    // The program prints what the websocket did, without the token.
    while (!salida.contains("LOGIN_REQUEST listo") && programa.waitForReadyRead(20000))
      salida += programa.readAllStandardOutput();
    EXPECT_TRUE(salida.contains("WS /ws/ LOGIN_REQUEST listo")) << salida.toStdString();
    EXPECT_FALSE(salida.contains(tokenPrograma.toUtf8()));
  }

  // The seeds' flags: the price checkers on demo-servicios only; web delivery on the demo's branch
  // (inert until the device switches web orders on), off without delivery.
  auto filas = [](const QString& base, const QString& tok, const QString& recurso) {
    TPeticionHttp p;
    p.Metodo = "GET";
    p.Url = base + recurso;
    p.Cabeceras << qMakePair(QByteArray("Authorization"), tok.toUtf8());
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(THttpCliente().Enviar(p).Cuerpo, doc));
    EXPECT_TRUE(doc.IsArray() && doc.Size() == 1) << recurso.toStdString();
    return doc;
  };
  TNubeLocal sinMesas(Carpeta() + QStringLiteral("/sin-mesas"), QStringLiteral("demo"));
  sinMesas.EstablecerOpcionesSemilla(TOpcionesSemilla{true});
  ASSERT_GT(sinMesas.Iniciar(), 0);
  const QString tokenSinMesas = TokenDe(sinMesas.UrlBase());
  const struct {
    const char* semilla;
    QString base, tok;
    const char* verificador;
    const char* deliveryWeb;
  } casos[] = {{"demo-servicios", api, tokenPrograma, "T", "T"},
               {"demo", nube->UrlBase(), token, "F", "T"},
               {"demo --sin-mesas", sinMesas.UrlBase(), tokenSinMesas, "F", "F"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.semilla);
    const TJsonDocumento pv = filas(c.base, c.tok, QStringLiteral("PuntosVenta"));
    const TJsonDocumento suc = filas(c.base, c.tok, QStringLiteral("Sucursales"));
    if (!pv.IsArray() || pv.Empty() || !suc.IsArray() || suc.Empty()) continue;
    EXPECT_EQ(JsonTexto(pv[0], QStringLiteral("busarverificadordeprecios")), QString::fromLatin1(c.verificador));
    EXPECT_EQ(JsonTexto(suc[0], QStringLiteral("busardeliveryweb")), QString::fromLatin1(c.deliveryWeb));
  }

  programa.terminate();
  EXPECT_TRUE(programa.waitForFinished(20000));
}

// A websocket port that is not a number is refused before anything is served.
TEST(WebSocketNubePrograma, PuertoNoNumericoRechazado) {
  QTemporaryDir dir;
  QProcess programa;
  programa.start(QStringLiteral(NUBE_LOCAL_EJECUTABLE),
                 {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--puerto-web"), QStringLiteral("0"),
                  QStringLiteral("--puerto-ws"), QStringLiteral("cero"), QStringLiteral("--datos"), dir.path()});
  ASSERT_TRUE(programa.waitForFinished(60000));
  EXPECT_EQ(programa.exitCode(), 1);
  EXPECT_TRUE(programa.readAllStandardError().contains("--puerto-ws quiere un número de puerto"));
}

}  // namespace
