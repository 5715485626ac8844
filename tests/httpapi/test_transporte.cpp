// The HTTP server's transport over real sockets on 127.0.0.1: request lines, headers, bodies,
// keep-alive, pipelining, the bounds and the stop.
#include "data/reloj.h"
#include "httpapi/uhttpservidor.h"
#include "platform/servidortcp.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_api_prueba.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// A dispatcher that echoes what reached it: method, URI, body and the header lines.
struct TEco {
  // Guards both lists: the dispatcher fills them on the connections' threads while the test reads
  // them on its own.
  std::mutex Mutex;
  std::vector<QStringList> Cabeceras;
  std::vector<QString> Cuerpos;
  // The returned function keeps a pointer to this object, so the object must outlive any server
  // that uses it.
  TDespachadorHttp Despachador() {
    return [this](TTCPHttpThrd& c, const QString& m, const QString& u, const QString& b) {
      {
        std::lock_guard<std::mutex> l(Mutex);
        Cabeceras.push_back(c.RequestHeaders);
        Cuerpos.push_back(b);
      }
      // The echo puts method, URI and body on one line, so "GET|/a|" is a request for /a with an
      // empty body.
      c.ReplyBody = (m + u'|' + u + u'|' + b).toUtf8();
      return 200;
    };
  }
};

class Transporte : public EntornoDatos {
protected:
  // Each test starts the server itself, not SetUp, because the limits have to be known when it is
  // built and some tests bring their own dispatcher.
  void Arrancar(TLimitesHttp limites = {}) {
    Servidor = std::make_unique<TServidorApiPrueba>(limites, Eco.Despachador());
    ASSERT_GT(Servidor->Iniciar(), 0);
  }
  // Declared before Servidor on purpose: members are destroyed in reverse order, so the server
  // goes first and its dispatcher never points to a dead Eco.
  TEco Eco;
  std::unique_ptr<TServidorApiPrueba> Servidor;
};

TEST_F(Transporte, KeepAliveCierreYSinProtocolo) {
  Arrancar();
  struct Caso {
    const char* Peticion;
    bool Cierra;
  };
  // HTTP/1.1 keeps the connection by default and HTTP/1.0 closes it. The third case asks for the
  // close with a lower-case header name and a capitalised value, so both have to be matched
  // without regard to case.
  const Caso casos[] = {
      {"GET / HTTP/1.1\r\n\r\n", false},
      {"GET /index.html HTTP/1.0\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nconnection: Close\r\n\r\n", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Peticion);
    auto cliente = Servidor->Cliente();
    ASSERT_TRUE(cliente->Enviar(c.Peticion));
    const TRespuestaCruda r = TRespuestaCruda::Leer(cliente->LeerRespuesta());
    EXPECT_EQ(r.Codigo(), 200);
    EXPECT_EQ(r.Cabecera("Connection") == "close", c.Cierra);
    if (c.Cierra) {
      EXPECT_TRUE(cliente->EsperarCierre());
    } else {
      // A second request on the same connection proves that it was really kept, beyond the header
      // not saying "close".
      ASSERT_TRUE(cliente->Enviar("GET /otra HTTP/1.1\r\n\r\n"));
      EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, "GET|/otra|");
    }
  }
  // Without a protocol: no header block, the body right after " 200 OK", the connection kept.
  auto cliente = Servidor->Cliente();
  ASSERT_TRUE(cliente->Enviar("GET /x\r\n"));
  // Without a header block the reply carries no length, so the test reads exactly as many bytes as
  // it expects. The second reply is 16 bytes: 9 for the status line with its CR LF and 7 for
  // "GET|/y|".
  EXPECT_EQ(cliente->LeerBytes(int(QByteArray(" 200 OK\r\nGET|/x|").size())), " 200 OK\r\nGET|/x|");
  ASSERT_TRUE(cliente->Enviar("GET /y\r\n"));
  EXPECT_EQ(cliente->LeerBytes(16), " 200 OK\r\nGET|/y|");
}

TEST_F(Transporte, LineasMalFormadasCierranSinRespuesta) {
  Arrancar();
  // In turn: a method without a URI, a method followed by blanks, an empty line and an unknown
  // protocol. Each one is dropped without an error reply, so resto must stay empty.
  for (const char* p : {"GET\r\n", "GET   \r\n", "\r\n", "GET / FTP/1.0\r\n\r\n"}) {
    SCOPED_TRACE(p);
    auto cliente = Servidor->Cliente();
    ASSERT_TRUE(cliente->Enviar(p));
    QByteArray resto;
    EXPECT_TRUE(cliente->EsperarCierre(5000, &resto));
    EXPECT_TRUE(resto.isEmpty());
  }
}

TEST_F(Transporte, ContentLengthYCuerpoConCRLF) {
  Arrancar();
  struct Caso {
    QByteArray Peticion;
    QByteArray Cuerpo;  // what the dispatcher received
  };
  // In the first case the length 4 takes "ab\nc" and leaves the trailing "POST" out. The lone LF
  // becomes CR LF and another CR LF is added at the end, giving "ab\r\nc\r\n". In the second the
  // last of two Content-Length headers counts: 3 bytes, "x\ry", whose lone CR is converted too.
  // The other two show that blanks around the number don't matter.
  const Caso casos[] = {
      {"POST /p HTTP/1.1\r\ncontent-length: 4\r\n\r\nab\ncPOST", "POST|/p|ab\r\nc\r\n"},
      {"POST /p HTTP/1.1\r\nContent-Length: 9\r\nContent-Length: 3\r\n\r\nx\ry", "POST|/p|x\r\ny\r\n"},
      {"POST /p HTTP/1.1\r\nContent-Length:3\r\n\r\nabc", "POST|/p|abc\r\n"},
      {"POST /p HTTP/1.1\r\nContent-Length:  2  \r\n\r\nab", "POST|/p|ab\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Peticion.constData());
    auto cliente = Servidor->Cliente();
    ASSERT_TRUE(cliente->Enviar(c.Peticion));
    EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, c.Cuerpo);
  }
}

TEST_F(Transporte, CabecerasDeUnaPeticionNoPasanALaSiguienteYPipelining) {
  Arrancar();
  auto cliente = Servidor->Cliente();
  // Two requests in one write: served in order, the second without the first's header.
  ASSERT_TRUE(cliente->Enviar("GET /a HTTP/1.1\r\nAuthorization: Bearer x\r\n\r\nGET /b HTTP/1.1\r\n\r\n"));
  // The replies come in the order of the requests, so the first read has to belong to /a.
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, "GET|/a|");
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, "GET|/b|");
  std::lock_guard<std::mutex> l(Eco.Mutex);
  // The size is asserted before indexing, since a missing request would otherwise be read past the
  // end of the list.
  ASSERT_EQ(Eco.Cabeceras.size(), 2u);
  EXPECT_EQ(Eco.Cabeceras[0], QStringList{QStringLiteral("Authorization: Bearer x")});
  EXPECT_TRUE(Eco.Cabeceras[1].isEmpty());
}

TEST_F(Transporte, CabecerasLlegadasLineaPorLinea) {
  Arrancar();
  auto cliente = Servidor->Cliente();
  // Each line in its own packet, on a connection whose first request emptied the buffer.
  ASSERT_TRUE(cliente->Enviar("GET /a HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, "GET|/a|");
  // The head and the body arrive in five pieces, so the server has to keep a partial head between
  // reads and must not take a pause for its end.
  for (const char* trozo : {"POST /b HTTP/1.1\r\n", "X-Uno: 1\r\n", "Content-Length: 2\r\n", "\r\n", "ok"}) {
    ASSERT_TRUE(cliente->Enviar(trozo));
    // The pause gives each piece time to leave on its own; sent back to back they could be joined
    // into one packet.
    QThread::msleep(30);
  }
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta()).Cuerpo, "POST|/b|ok\r\n");
  std::lock_guard<std::mutex> l(Eco.Mutex);
  // The last entry belongs to the POST. Its lines are kept as they arrived and in order, without
  // the blank line that ends the head.
  EXPECT_EQ(Eco.Cabeceras.back(), (QStringList{QStringLiteral("X-Uno: 1"), QStringLiteral("Content-Length: 2")}));
}

TEST_F(Transporte, BloqueDeCabecerasExactoDeUnPreflight) {
  // With the clock fixed, the Date header of the reply can be worked out beforehand and the whole
  // block compared.
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 7)));
  Servidor = std::make_unique<TServidorApiPrueba>();  // the real dispatcher: OPTIONS gets 200, no body
  ASSERT_GT(Servidor->Iniciar(), 0);
  auto cliente = Servidor->Cliente();
  ASSERT_TRUE(cliente->Enviar("OPTIONS /api/productos HTTP/1.1\r\nOrigin: http://x\r\n\r\n"));
  const QByteArray fecha = FechaCabeceraHttp(Ahora()).toLatin1();
  // The comparison is byte for byte, so the order of the headers and even the lower-case "length"
  // are fixed here. Adding, moving or respelling a header in the server means changing this text
  // as well.
  EXPECT_EQ(cliente->LeerRespuesta(),
            "HTTP/1.1 200 OK\r\n"
            "Access-Control-Allow-Origin: *\r\n"
            "Access-Control-Allow-Methods: GET, POST, PATCH, PUT, DELETE, OPTIONS\r\n"
            "Access-Control-Allow-Headers: Origin, Content-Type, X-Auth-Token, Authorization, X-Device-Fingerprint, "
            "X-Encryption-Version, X-Device-Mac, X-HTTP-Mode\r\n"
            "Access-Control-Max-Age: 86400\r\n"
            "Content-length: 0\r\n"
            "Date: " + fecha + "\r\n"
            "Server: Mostrova\r\n\r\n");
}

TEST(FechaCabecera, EnInglesConElDesfaseLocal) {
  // The offset is given in seconds: -3 * 3600 is written as -0300, and 5 * 3600 + 1800 as +0530.
  // The day of the month has no leading zero ("5"), while the hour does ("09").
  const QDateTime m(QDate(2024, 3, 5), QTime(14, 3, 7), QTimeZone(-3 * 3600));
  EXPECT_EQ(FechaCabeceraHttp(m), QStringLiteral("Tue, 5 Mar 2024 14:03:07 -0300"));
  const QDateTime u(QDate(2024, 11, 25), QTime(9, 0, 0), QTimeZone(5 * 3600 + 1800));
  EXPECT_EQ(FechaCabeceraHttp(u), QStringLiteral("Mon, 25 Nov 2024 09:00:00 +0530"));
}

TEST_F(Transporte, LimitesDeLineaCabecerasYCuerpo) {
  Arrancar();
  struct Caso {
    QByteArray Peticion;
    int Codigo;
  };
  QByteArray cabeceras = "GET / HTTP/1.1\r\n";
  // The 101 headers are only a few bytes each, so it is their number that goes over the bound and
  // not the length of a line.
  for (int i = 0; i < 101; ++i) cabeceras += "X-" + QByteArray::number(i) + ": v\r\n";
  // A 9 KiB URI gives 414, while a header line of that size or too many headers give 431. The last
  // case announces 17 MiB and sends no body at all, so the 413 has to be decided from the header
  // alone.
  const Caso casos[] = {
      {"GET /" + QByteArray(9 * 1024, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"GET / HTTP/1.1\r\nX: " + QByteArray(9 * 1024, 'b') + "\r\n\r\n", 431},
      {cabeceras + "\r\n", 431},
      {"POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(17 * 1024 * 1024) + "\r\n\r\n", 413},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    auto cliente = Servidor->Cliente();
    (void)cliente->Enviar(c.Peticion);
    const TRespuestaCruda r = TRespuestaCruda::Leer(cliente->LeerRespuesta());
    EXPECT_EQ(r.Codigo(), c.Codigo);
    // These replies end the connection even though HTTP/1.1 would keep it; the rest of a rejected
    // request could otherwise be taken for the next one.
    EXPECT_EQ(r.Cabecera("Connection"), "close");
    EXPECT_TRUE(cliente->EsperarCierre());
  }
}

TEST_F(Transporte, CabeceraGoteadaPasadoSuPlazoYCuerpoCorto) {
  TLimitesHttp limites;
  limites.CabeceraMs = 300;
  limites.CuerpoMs = 300;
  Arrancar(limites);
  auto lento = Servidor->Cliente();
  QElapsedTimer t;
  t.start();
  // One byte every 100 ms never completes the head within its 300 ms.
  bool cerrada = false;
  // At 100 ms per byte the 16 bytes of the request line alone take about 1.6 s, far beyond the 300
  // ms. The deadline therefore covers the head as a whole, and a steady trickle of bytes doesn't
  // renew it.
  for (char b : QByteArray("GET / HTTP/1.1\r\nX-Lento: aaaaaaaaaaaaaaaaaaaa\r\n")) {
    // Once the server has closed, a send may fail before the close is seen by reading, so either
    // sign counts as closed.
    if (!lento->Enviar(QByteArray(1, b))) {
      cerrada = true;
      break;
    }
    QThread::msleep(100);
    if (t.elapsed() > 3000) break;
  }
  QByteArray resto;
  EXPECT_TRUE(cerrada || lento->EsperarCierre(3000, &resto));
  EXPECT_TRUE(resto.isEmpty());
  EXPECT_LT(t.elapsed(), 3000);
  // A body shorter than announced drops the connection without a reply.
  auto corto = Servidor->Cliente();
  // Ten bytes are announced and three are sent, so the server waits for the rest until the body's
  // own deadline runs out.
  ASSERT_TRUE(corto->Enviar("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"));
  EXPECT_TRUE(corto->EsperarCierre(3000, &resto));
  EXPECT_TRUE(resto.isEmpty());
}

TEST_F(Transporte, PuertoOcupadoLuegoLibre) {
  TEscuchaTCP otro;
  // Port 0 lets the system choose a free port, which this listener then holds so that the daemon
  // can't bind it.
  ASSERT_TRUE(otro.Escuchar(QStringLiteral("127.0.0.1"), 0));
  TLimitesHttp limites;
  limites.ReintentoBindMs = 100;
  TTCPHttpDaemon daemon(QString(), QStringLiteral("127.0.0.1"), otro.Puerto(), limites, Eco.Despachador());
  daemon.start();
  // 400 ms leave room for several attempts at 100 ms each, so the daemon must have kept trying
  // without reporting that it listens.
  QThread::msleep(400);
  EXPECT_FALSE(daemon.Listening.load());
  // The number is read before closing, because the client needs it after the listener has let the
  // port go.
  const int puerto = otro.Puerto();
  otro.Cerrar();
  ASSERT_TRUE(EsperarQue([&] { return daemon.Listening.load(); }));
  TClienteCrudo c(QStringLiteral("127.0.0.1"), puerto);
  ASSERT_TRUE(c.Enviar("GET /libre HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(TRespuestaCruda::Leer(c.LeerRespuesta()).Cuerpo, "GET|/libre|");
  EXPECT_TRUE(daemon.Esperar(5000));
}

TEST_F(Transporte, TopeDeConexionesCierraLaMasInactivaOResponde503) {
  TLimitesHttp limites;
  limites.ConexionesMaximas = 256;
  limites.ConexionesPorDireccion = 256;  // every client here comes from 127.0.0.1
  limites.PorcentajeApuro = 200;         // the short deadlines of a pressed server are tested apart
  Arrancar(limites);
  // 256 connections busy in the middle of a head, one more idle at first.
  auto inactiva = Servidor->Cliente();
  // The idle connection must be counted before the others are opened, so that it is the one that
  // has been inactive longest.
  ASSERT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 1; }));
  std::vector<std::unique_ptr<TClienteCrudo>> ocupadas;
  for (int i = 0; i < 255; ++i) {
    ocupadas.push_back(Servidor->Cliente());
    // Sending the request line without the blank line leaves the head unfinished, which makes the
    // connection busy and not one that may be closed to make room.
    ASSERT_TRUE(ocupadas.back()->Enviar("GET / HTTP/1.1\r\n"));
  }
  ASSERT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 256; }, 10000));
  // The count shows that the connections were accepted, not that their request lines were read.
  // The pause gives the server time to read them and see them as busy.
  QThread::msleep(100);
  // The 257th closes the idle one and is served.
  auto nueva = Servidor->Cliente();
  EXPECT_TRUE(inactiva->EsperarCierre());
  ASSERT_TRUE(nueva->Enviar("GET /n HTTP/1.1\r\n"));
  // Still 256: the idle connection left and the new one took its place next to the 255 busy ones.
  ASSERT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 256; }, 10000));
  QThread::msleep(100);
  // Now every connection is busy: the next one gets 503 and is closed.
  auto rechazada = Servidor->Cliente();
  EXPECT_EQ(TRespuestaCruda::Leer(rechazada->LeerRespuesta()).Codigo(), 503);
  EXPECT_TRUE(rechazada->EsperarCierre());
  ocupadas.clear();
  nueva.reset();
  // The count has to return to 0 once the clients are gone, or closed connections would go on
  // using up places under the bound.
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 10000));
}

TEST_F(Transporte, ClienteQueSeVaAMitadDeRespuestaNoTumbaElServidor) {
  Servidor = std::make_unique<TServidorApiPrueba>(TLimitesHttp{}, [](TTCPHttpThrd& c, const QString&, const QString&, const QString&) {
    // 8 MiB against the 1000 bytes the client reads: the server is still writing when the client
    // leaves, so its send has to fail without harming the process.
    c.ReplyBody = QByteArray(8 * 1024 * 1024, 'z');
    return 200;
  });
  ASSERT_GT(Servidor->Iniciar(), 0);
  {
    auto c = Servidor->Cliente();
    ASSERT_TRUE(c->Enviar("GET / HTTP/1.1\r\n\r\n"));
    (void)c->LeerBytes(1000);
  }  // closed with most of the reply unread
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 10000));
  auto otro = Servidor->Cliente();
  ASSERT_TRUE(otro->Enviar("GET / HTTP/1.1\r\n\r\n"));
  // A new client gets the complete reply of 8388608 bytes, so the broken connection neither
  // stopped the server nor cut short later replies.
  EXPECT_EQ(TRespuestaCruda::Leer(otro->LeerRespuesta(10000)).Cuerpo.size(), 8 * 1024 * 1024);
}

TEST_F(Transporte, EsperarConUnClienteInactivoYUnaRutaEsperandoAlHiloPrincipal) {
  // Atomic because the route sets it on the connection's thread while the test polls it.
  std::atomic<bool> entro{false};
  Servidor = std::make_unique<TServidorApiPrueba>(TLimitesHttp{}, [&](TTCPHttpThrd& c, const QString&, const QString&, const QString&) {
    entro = true;
    c.Entrega().MetodoVacioEnMain();  // the main thread (this test) is blocked in Esperar meanwhile
    return 200;
  });
  ASSERT_GT(Servidor->Iniciar(), 0);
  auto inactivo = Servidor->Cliente();
  auto esperando = Servidor->Cliente();
  ASSERT_TRUE(esperando->Enviar("GET / HTTP/1.1\r\n\r\n"));
  // The stop begins only once the route is running; an earlier one could end the connection before
  // it ever waited for the main thread.
  ASSERT_TRUE(EsperarQue([&] { return entro.load(); }));
  QElapsedTimer t;
  t.start();
  // Esperar blocks the very thread the route is waiting for, so it has to release that wait
  // itself. Otherwise the two would hold each other until the 3000 ms ran out.
  EXPECT_TRUE(Servidor->Daemon().Esperar(3000));
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_EQ(Servidor->Daemon().ConexionesVivas(), 0);
  // The client that never sent anything is closed by the stop as well, without waiting for its own
  // deadline.
  EXPECT_TRUE(inactivo->EsperarCierre(1000));
}

}  // namespace
