// The customer-display websocket server with real QWebSocket clients on 127.0.0.1: who is
// admitted, the client limit, what clients send, the service in the window's registry, and its
// peers (the LAN connector of another point of sale, the viewer tool).
#include "app/umain_pantallacliente.h"
#include "app/uservicios_principal.h"
#include "app/uservidor_http.h"
#include "app/uservidorws.h"
#include "data/globales_secretos.h"
#include "data/globales_textos.h"
#include "httpapi/uhttpautenticacion.h"
#include "settings/variables_configuracion.h"
#include "sync/servicios/umostrovalanconnector.h"
#include "sync/ucodec.h"
#include "tests/support/servidor_api_prueba.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QTcpServer>
#include <QWebSocket>
#include <memory>
#include <vector>

namespace {

// Joins the text of the three captured log channels, skipping a null one. The array is taken by
// reference so that its size stays part of the type and the range loop works.
QString TodoElLog(const std::shared_ptr<TCanalMemoria> (&Canales)[3]) {
  QString r;
  for (const auto& c : Canales)
    if (c) r += c->Textos().join(u'\n') + u'\n';
  return r;
}

// One page connected to the server, with what it got.
struct TClientePrueba {
  QWebSocket Ws;
  QStringList Mensajes;
  bool Abierto = false;
  bool Cerrado = false;
  // Stays -1 until the disconnected signal, so a page that was not closed can't be mistaken for
  // one closed with a real code.
  int CodigoCierre = -1;

  TClientePrueba() {
    QObject::connect(&Ws, &QWebSocket::connected, [this] { Abierto = true; });
    QObject::connect(&Ws, &QWebSocket::textMessageReceived, [this](const QString& t) { Mensajes << t; });
    QObject::connect(&Ws, &QWebSocket::disconnected, [this] {
      Cerrado = true;
      CodigoCierre = int(Ws.closeCode());
    });
  }
};

// The document as the window's broadcast packs it.
QString Empaquetar(const QString& Json) { return CodificarDocumentoPantalla(Json); }

// Runs the server on a free loopback port and owns the pages opened against it. Conectar adds a
// page and waits for the verdict on it, and EnviarYEsperar sends to all of them and waits for
// delivery. TearDown adds a check to each test of the fixture: neither the display key nor the LAN
// code may have reached the log.
class ServidorPantalla : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    // Port 0 lets the system choose a free port, which Direccion later reads back with Puerto().
    // The 64 is the client limit that the later tests fill.
    ASSERT_NO_THROW(Servidor_.Iniciar(QStringLiteral("127.0.0.1"), 0, 64));
    ASSERT_GT(Servidor_.Puerto(), 0);
  }
  void TearDown() override {
    Clientes_.clear();
    Servidor_.Detener();
    // The log is read after the stop, so lines written while closing are checked too, and before
    // the base TearDown.
    const QString log = TodoElLog(m_canal);
    EXPECT_FALSE(log.contains(Secreto())) << "el log muestra la clave de la pantalla";
    EXPECT_FALSE(log.contains(QStringLiteral("param_codigo=9135")));
    EntornoApi::TearDown();
  }
  static QString Secreto() { return SecretoPantallaCliente().Valor(); }
  QString Direccion(const QString& Consulta) const {
    return QStringLiteral("ws://127.0.0.1:%1/?%2").arg(Servidor_.Puerto()).arg(Consulta);
  }
  // Opens a page and waits until the server admitted it or it was closed.
  TClientePrueba& Conectar(const QString& Consulta) {
    // Each page is held by pointer, so the reference returned and the `this` captured by its
    // signal handlers stay valid when the vector grows.
    Clientes_.push_back(std::make_unique<TClientePrueba>());
    TClientePrueba& c = *Clientes_.back();
    // Taken before opening, because admission is recognised by the count growing past this value.
    const int antes = Servidor_.CantidadClientes();
    c.Ws.open(QUrl(Direccion(Consulta)));
    // Being open is not enough: a refused page also completes the handshake before it receives its
    // close code. It counts as admitted only when the server's count has grown as well.
    EXPECT_TRUE(EsperarQue([&] { return c.Cerrado || (c.Abierto && Servidor_.CantidadClientes() > antes); }, 10000));
    return c;
  }
  // Sends a document to every client and waits until the open ones have it.
  void EnviarYEsperar(const QString& Texto) {
    Servidor_.EnviarATodos(Texto);
    EXPECT_TRUE(EsperarQue(
        [&] {
          // Compares only the last message of each page, so two sends in a row need different
          // texts; with equal ones the second wait would be met by the first delivery. Closed
          // pages are skipped, as they would hold the wait until its limit.
          for (const auto& c : Clientes_)
            if (!c->Cerrado && (c->Mensajes.isEmpty() || c->Mensajes.constLast() != Texto)) return false;
          return true;
        },
        10000));
  }

  TWebServerSocketServer Servidor_;
  std::vector<std::unique_ptr<TClientePrueba>> Clientes_;
};

// Tries each credential in turn on one running server. Admitted pages are left open, so they also
// receive the documents of later cases, and the count at the end is the three admitted cases.
TEST_F(ServidorPantalla, SoloLaClaveDePantallaOElParLANRecibenElDocumento) {
  int conectados = 0;
  Servidor_.AlConectarCliente = [&] { ++conectados; };
  // The waiter's pair is valid for the HTTP routes, and still not enough for the display.
  ASSERT_TRUE(ValidarVendedorApp(QStringLiteral("v-1"), QStringLiteral("4821")));
  struct Caso {
    const char* Nombre;
    QString Consulta;
    bool Admitido;
  };
  // The last case shows that a wrong token does not spoil a correct LAN pair sent with it.
  const Caso casos[] = {
      {"sin credencial", QStringLiteral("a=1"), false},
      {"clave equivocada", QStringLiteral("token=") + Secreto().left(42) + u'x', false},
      {"clave vacía", QStringLiteral("token="), false},
      {"código LAN equivocado", QStringLiteral("param_idvendedor=kiosqueraml&param_codigo=9136"), false},
      {"par de un mozo", QStringLiteral("param_idvendedor=v-1&param_codigo=4821"), false},
      {"clave de pantalla", QStringLiteral("token=") + Secreto(), true},
      {"par LAN", QStringLiteral("param_idvendedor=kiosqueraml&param_codigo=9135"), true},
      {"clave equivocada y par LAN", QStringLiteral("token=otra&param_idvendedor=kiosqueraml&param_codigo=9135"), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Starts each case with no failures counted, so a refusal comes from its own credential and
    // not from the block that builds up over repeated failures.
    ReiniciarFallosCredencial();
    m_canal[0]->Limpiar();
    const int antes = conectados;
    TClientePrueba& cliente = Conectar(c.Consulta);
    // Sent in the refused cases too, to show that such a page gets nothing. The case's name serves
    // as the document and so differs each time, as the wait needs.
    EnviarYEsperar(QString::fromUtf8(c.Nombre));
    if (c.Admitido) {
      EXPECT_FALSE(cliente.Cerrado);
      EXPECT_EQ(cliente.Mensajes, QStringList{QString::fromUtf8(c.Nombre)});
      EXPECT_EQ(conectados, antes + 1);
    } else {
      ASSERT_TRUE(EsperarQue([&] { return cliente.Cerrado; }, 10000));
      // 1008 is the websocket code for a policy violation.
      EXPECT_EQ(cliente.CodigoCierre, 1008);
      EXPECT_TRUE(cliente.Mensajes.isEmpty());
      EXPECT_EQ(conectados, antes);
      EXPECT_TRUE(TodoElLog(m_canal).contains(QStringLiteral("rechazada de 127.0.0.1")))
          << TodoElLog(m_canal).toStdString();
    }
  }
  // Key, LAN pair, and wrong key with LAN pair: three pages still open.
  EXPECT_EQ(Servidor_.CantidadClientes(), 3);
}

TEST_F(ServidorPantalla, TrasDiezFallosEnUnMinutoNiLaClaveEntra) {
  // With the clock fixed, the ten failures fall in the same minute however long the connections
  // really take.
  TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
  for (int i = 0; i < 10; ++i) {
    TClientePrueba& c = Conectar(QStringLiteral("token=prueba%1").arg(i));
    ASSERT_TRUE(EsperarQue([&] { return c.Cerrado; }, 10000));
  }
  // The eleventh attempt carries the right key and is refused all the same, with the same code as
  // a wrong one.
  TClientePrueba& bloqueado = Conectar(QStringLiteral("token=") + Secreto());
  ASSERT_TRUE(EsperarQue([&] { return bloqueado.Cerrado; }, 10000));
  EXPECT_EQ(bloqueado.CodigoCierre, 1008);
  TClientePrueba& lan = Conectar(QStringLiteral("param_idvendedor=kiosqueraml&param_codigo=9135"));
  ASSERT_TRUE(EsperarQue([&] { return lan.Cerrado; }, 10000));
  // Two attempts were refused while blocked, the key and the LAN pair, yet the block is logged
  // once.
  EXPECT_EQ(LineasDeLog(QStringLiteral("demasiados intentos")).size(), 1);
  // One millisecond past the minute, so the failures no longer count.
  reloj.Avanzar(60001);
  TClientePrueba& despues = Conectar(QStringLiteral("token=") + Secreto());
  EXPECT_FALSE(despues.Cerrado);
  // Of the thirteen pages opened, only the last was admitted.
  EXPECT_EQ(Servidor_.CantidadClientes(), 1);
}

TEST_F(ServidorPantalla, ElClienteSesentaYCincoSeCierraYLosDemasSiguenRecibiendo) {
  for (int i = 0; i < 64; ++i) ASSERT_FALSE(Conectar(QStringLiteral("token=") + Secreto()).Cerrado) << i;
  EXPECT_EQ(Servidor_.CantidadClientes(), 64);
  TClientePrueba& demas = Conectar(QStringLiteral("token=") + Secreto());
  ASSERT_TRUE(EsperarQue([&] { return demas.Cerrado; }, 10000));
  // The code is the same as for a bad credential; only the close reason tells that the limit was
  // the cause.
  EXPECT_EQ(demas.CodigoCierre, 1008);
  EXPECT_EQ(demas.Ws.closeReason(), QStringLiteral("Demasiadas conexiones"));
  EXPECT_TRUE(TodoElLog(m_canal).contains(QStringLiteral("límite de 64 conexiones")));
  EnviarYEsperar(QStringLiteral("estado"));
  // The first 64 entries are the admitted pages; the refused one is entry 64 and is checked
  // separately below.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(Clientes_[size_t(i)]->Mensajes, QStringList{QStringLiteral("estado")}) << i;
  EXPECT_TRUE(demas.Mensajes.isEmpty());
  // A place freed is taken again.
  Clientes_[0]->Ws.close();
  // Closing is asynchronous. Connecting before the server has dropped the page would meet the
  // limit again and be refused.
  ASSERT_TRUE(EsperarQue([&] { return Servidor_.CantidadClientes() == 63; }, 10000));
  EXPECT_FALSE(Conectar(QStringLiteral("token=") + Secreto()).Cerrado);
  EXPECT_EQ(Servidor_.CantidadClientes(), 64);
}

// Covers both sides of the incoming size limit: 1024 bytes are ignored and the page stays, while
// 1025 characters close it. The second page shows that neither event disturbs the others.
TEST_F(ServidorPantalla, LoQueMandaUnClienteNoCambiaNadaYMasDeUnKiBLoCierra) {
  int conectados = 0;
  Servidor_.AlConectarCliente = [&] { ++conectados; };
  TClientePrueba& otro = Conectar(QStringLiteral("token=") + Secreto());
  TClientePrueba& c = Conectar(QStringLiteral("token=") + Secreto());
  c.Ws.sendTextMessage(QStringLiteral("{\"pedido\":1}"));
  // Exactly at the limit, so it must not close the page.
  c.Ws.sendBinaryMessage(QByteArray(1024, 'b'));
  EnviarYEsperar(QStringLiteral("uno"));
  EXPECT_EQ(c.Mensajes, QStringList{QStringLiteral("uno")});  // nothing echoed, nothing answered
  EXPECT_EQ(otro.Mensajes, QStringList{QStringLiteral("uno")});
  EXPECT_EQ(conectados, 2);
  EXPECT_EQ(Servidor_.CantidadClientes(), 2);

  c.Ws.sendTextMessage(QString(1025, u'x'));
  // The page and the server notice the closing at different moments, so both are awaited before
  // the count is relied on.
  ASSERT_TRUE(EsperarQue([&] { return c.Cerrado && Servidor_.CantidadClientes() == 1; }, 10000));
  // 1009 is the websocket code for a message too big to process.
  EXPECT_EQ(c.CodigoCierre, 1009);
  EnviarYEsperar(QStringLiteral("dos"));
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(otro.Mensajes, (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
}

TEST_F(ServidorPantalla, DetenerCierraLosClientesNormalmente) {
  TClientePrueba& c = Conectar(QStringLiteral("token=") + Secreto());
  Servidor_.Detener();
  EXPECT_FALSE(Servidor_.Escuchando());
  EXPECT_EQ(Servidor_.CantidadClientes(), 0);
  // The server reports no clients at once, but the page learns of the closing only when its own
  // events are processed.
  ASSERT_TRUE(EsperarQue([&] { return c.Cerrado; }, 10000));
  // 1000 is the normal closure, which lets a page tell a stop from a refusal (1008).
  EXPECT_EQ(c.CodigoCierre, 1000);
  Servidor_.EnviarATodos(QStringLiteral("nada"));  // no client, no fault
}

TEST_F(ServidorPantalla, ElConectorLANDeOtroPuestoRecibeYDesempaquetaElDocumento) {
  // The accent, the escaped quotes and the trailing zeros of 2.0000 are there because the text
  // must arrive character for character; parsing and writing it again could change them.
  const QString json =
      QString::fromUtf8(R"({"productos":[{"nombre":"Café \"doble\"","cantidad":2.0000}],"total":3.0000})");
  // The connector runs as a thread and may call OnMessage from it, so the list is guarded by this
  // mutex.
  QMutex m;
  QStringList recibidos;
  TMostrovaLanConnector conector(QStringLiteral("127.0.0.1"));
  // The port is set before Iniciar, as the thread needs it to connect.
  conector.Puerto = Servidor_.Puerto();
  conector.OnMessage = [&](const QString& t) {
    QMutexLocker l(&m);
    recibidos << t;
  };
  conector.Iniciar();
  // Waits until the connector is among the clients before the document goes out.
  ASSERT_TRUE(EsperarQue([&] { return Servidor_.CantidadClientes() == 1; }, 10000));
  Servidor_.EnviarATodos(Empaquetar(json));
  // The result is kept instead of asserted here: a fatal failure would return with the connector's
  // thread still running. It is checked after the thread has ended.
  const bool llego = EsperarQue(
      [&] {
        QMutexLocker l(&m);
        return !recibidos.isEmpty();
      },
      10000);
  conector.Detener();
  EXPECT_TRUE(conector.wait(10000));
  ASSERT_TRUE(llego);
  // Read without the lock, since wait() has already seen the thread finish.
  EXPECT_EQ(recibidos, QStringList{json});
}

// Runs the viewer as a separate process, once for each credential. An accepted one must print one
// document and exit with 0; a refused one must print nothing, exit with 1 and name the close code
// in its error output.
TEST_F(ServidorPantalla, LaHerramientaMuestraElDocumentoDesempaquetado) {
  const QString json = QString::fromUtf8(R"({"productos":[{"nombre":"Té","precio":1.5000}]})");
  struct Caso {
    const char* Nombre;
    QStringList Argumentos;
    int Salida;
  };
  const Caso casos[] = {
      {"clave", {QStringLiteral("--token"), Secreto()}, 0},
      {"par LAN", {QStringLiteral("--lan"), QStringLiteral("kiosqueraml:9135")}, 0},
      {"par LAN equivocado", {QStringLiteral("--lan"), QStringLiteral("kiosqueraml:1111")}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    QProcess p;
    // With `--cantidad 1` the tool ends by itself after one document, which the wait for
    // NotRunning relies on.
    p.start(QStringLiteral(VER_PANTALLA_CLIENTE),
            QStringList{QStringLiteral("ws://127.0.0.1:%1").arg(Servidor_.Puerto()), QStringLiteral("--cantidad"),
                        QStringLiteral("1")} +
                c.Argumentos);
    ASSERT_TRUE(p.waitForStarted(10000));
    if (c.Salida == 0) {
      // The document is sent only once the tool is connected. The refused case skips this, since
      // its count would never reach 1.
      ASSERT_TRUE(EsperarQue([&] { return Servidor_.CantidadClientes() == 1; }, 10000));
      Servidor_.EnviarATodos(Empaquetar(json));
    }
    ASSERT_TRUE(EsperarQue([&] { return p.state() == QProcess::NotRunning; }, 10000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    const QString error = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), c.Salida) << error.toStdString();
    if (c.Salida == 0) {
      // The twelve leading spaces show that the tool prints the document indented.
      EXPECT_TRUE(salida.contains(QString::fromUtf8("            \"nombre\": \"Té\""))) << salida.toStdString();
      // Because of the indentation the texts differ, so the parsed documents are compared.
      EXPECT_EQ(QJsonDocument::fromJson(salida.toUtf8()), QJsonDocument::fromJson(json.toUtf8()));
    } else {
      EXPECT_TRUE(salida.isEmpty());
      EXPECT_TRUE(error.contains(QStringLiteral("1008"))) << error.toStdString();
    }
    // Waits for the count to return to 0; otherwise the next case could take this tool's lingering
    // connection for its own.
    ASSERT_TRUE(EsperarQue([&] { return Servidor_.CantidadClientes() == 0; }, 10000));
  }
}

TEST(EsParLAN, SoloElParDelComercio) {
  TAjustesDePrueba ajustes;
  ServicioLANId = QStringLiteral("kiosqueraml");
  ServicioLANCodigo = QStringLiteral("9135");
  ReiniciarFallosCredencial();
  const TOrigenSolicitud origen(QStringLiteral("127.0.0.7"));
  struct Caso {
    QString Id, Codigo;
    bool Es;
  } casos[] = {
      {QStringLiteral("kiosqueraml"), QStringLiteral("9135"), true},
      {QStringLiteral("kiosqueraml"), QStringLiteral("9136"), false},
      {QStringLiteral("kiosquera"), QStringLiteral("9135"), false},
      {QStringLiteral("kiosqueraml"), QString(), false},
      {QString(), QStringLiteral("9135"), false},
  };
  // Four of the five pairs are wrong, so twelve rounds make 48 failed checks, far above the ten
  // that block an origin when failures are counted.
  for (int vuelta = 0; vuelta < 12; ++vuelta)  // it counts nothing: never blocked
    for (const Caso& c : casos)
      EXPECT_EQ(EsParLAN(c.Id, c.Codigo), c.Es) << c.Id.toStdString() << ' ' << c.Codigo.toStdString();
  EXPECT_FALSE(OrigenBloqueado());
  ServicioLANCodigo.clear();  // no LAN code set: no pair is the LAN pair
  // Given and configured code are both empty here, so a plain comparison would find them equal; an
  // unset code must match nothing.
  EXPECT_FALSE(EsParLAN(QStringLiteral("kiosqueraml"), QString()));
  EXPECT_FALSE(EsParLAN(QString(), QString()));
}

class SecretoPantalla : public EntornoDatos {};

// Checks that the first request creates the key's file, that later requests return the same value,
// and that the key is added to addresses as the `token` parameter.
TEST_F(SecretoPantalla, SeCreaUnaVezSoloParaElUsuarioYVaEnLasDirecciones) {
  const QString ruta = CarpetaDatos() + QStringLiteral("token_pantalla");
  ASSERT_FALSE(QFile::exists(ruta));
  const QString s = SecretoPantallaCliente().Valor();
  EXPECT_EQ(s.size(), 43);
  ASSERT_TRUE(QFile::exists(ruta));
  // Removes the owner's read and write bits and expects nothing to be left, so any group, other or
  // execute bit fails. Qt reports the owner's rights under both Owner and User, hence both are
  // masked.
  EXPECT_EQ(QFile::permissions(ruta) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
  EXPECT_EQ(SecretoPantallaCliente().Valor(), s);
  // An address without a path gets a slash before the query; one that already has a token gets it
  // replaced, not repeated, with its other parameters kept.
  struct Caso {
    QString Url, Con;
  } casos[] = {
      {QStringLiteral("http://127.0.0.1:8000"), QStringLiteral("http://127.0.0.1:8000/?token=") + s},
      {QStringLiteral("http://127.0.0.1:8000/ventas/"), QStringLiteral("http://127.0.0.1:8000/ventas/?token=") + s},
      {QStringLiteral("http://127.0.0.1:8000/?a=1&token=viejo"),
       QStringLiteral("http://127.0.0.1:8000/?a=1&token=") + s},
  };
  for (const Caso& c : casos) EXPECT_EQ(DireccionConTokenPantalla(c.Url), c.Con);
}

// The service as the main window's registry starts and stops it.
class ServicioWS : public EntornoApi {
protected:
  void TearDown() override {
    QuitarTodosLosServicios();
    UsarKVS = false;
    EntornoApi::TearDown();
  }
};

TEST_F(ServicioWS, PuertoOcupadoDejaLaFila21YElProgramaSigue) {
  // Holds a real port for the whole test, so the websocket server's attempt to listen on it has to
  // fail.
  QTcpServer ocupado;
  ASSERT_TRUE(ocupado.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  InstalarServidorWS({{QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")},
                      {QStringLiteral("Puerto"), int(ocupado.serverPort())}});
  // The HTTP server gets a free port of its own, so it can show that the other server's failure
  // does not stop it.
  InstalarServidorHTTP({{QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), 0}});
  UsarKVS = true;
  TServiciosPrincipal servicios;
  QList<QPair<int, QString>> eventos;
  servicios.RegistrarEvento = [&](int codigo, const QString& texto) {
    eventos.append({codigo, texto});
    return true;
  };
  servicios.IniciarServidores();
  // The whole list is compared: the failure must be reported exactly once, and nothing else with
  // it.
  EXPECT_EQ(eventos, (QList<QPair<int, QString>>{{21, QStringLiteral("Error al iniciar servidor WS HTTP")}}));
  EXPECT_EQ(ServidorWSEnMarcha(), nullptr);
  EXPECT_FALSE(servicios.Activo(NombreServicio::ServidorWS));
  // The pointer is tested first because it may still be null while the server is starting.
  EXPECT_TRUE(EsperarQue([] { return ServidorHTTPEnMarcha() && ServidorHTTPEnMarcha()->Listening.load(); }, 10000));
  EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
}

TEST_F(ServicioWS, IniciarServidoresLoArrancaAvisaCadaClienteYDetenerTodoLosCierra) {
  InstalarServidorWS({{QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), 0}});
  UsarKVS = true;
  TServiciosPrincipal servicios;
  servicios.RegistrarEvento = [](int, const QString&) { return true; };
  int avisos = 0;
  QObject::connect(&servicios, &TServiciosPrincipal::ClienteConectadoPantalla, [&] { ++avisos; });
  servicios.IniciarServidores();
  TWebServerSocketServer* ws = ServidorWSEnMarcha();
  ASSERT_NE(ws, nullptr);
  EXPECT_TRUE(servicios.Activo(NombreServicio::ServidorWS));
  // The limit when started by the registry, the same 64 that the other fixture passes by hand.
  EXPECT_EQ(ws->MaxConexiones(), 64);
  TClientePrueba c;
  c.Ws.open(
      QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(ws->Puerto()).arg(SecretoPantallaCliente().Valor())));
  // The signal must arrive once for the one client admitted.
  ASSERT_TRUE(EsperarQue([&] { return avisos == 1; }, 10000));
  EXPECT_EQ(ws->CantidadClientes(), 1);
  EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
  // From here on `ws` must not be used: the running server is gone.
  EXPECT_EQ(ServidorWSEnMarcha(), nullptr);
  ASSERT_TRUE(EsperarQue([&] { return c.Cerrado; }, 10000));
  EXPECT_EQ(c.CodigoCierre, 1000);
}

}  // namespace
