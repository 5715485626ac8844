// The server against clients that hold it: many connections from one address, clients that never
// read their reply, heads and bodies that never end, and a body whose end cannot be told. The
// real server and dispatcher over a real encrypted database; callers on other loopback
// addresses. No time is judged: each wait has a generous bound and only what happened is checked.
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "tests/support/servidor_api_prueba.h"

#include <gtest/gtest.h>

namespace {

class TransporteLimites : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Servidor->EscribirArchivo(QStringLiteral("index.html"), "<p>hola</p>\n");
  }
  // The server again with these bounds, over the same database.
  void Reiniciar(TLimitesHttp Limites) {
    Servidor.reset();
    Servidor = std::make_unique<TServidorApiPrueba>(Limites);
    InstalarRutasBaseHTTP(Rutas());
    ASSERT_GT(Servidor->Iniciar(), 0);
    Servidor->EscribirArchivo(QStringLiteral("index.html"), "<p>hola</p>\n");
  }
  std::unique_ptr<TClienteCrudo> Desde(const QString& Origen, int Recepcion = 0) {
    auto c = std::make_unique<TClienteCrudo>(QStringLiteral("127.0.0.1"), Servidor->Puerto(), Origen, Recepcion);
    EXPECT_TRUE(c->Conectado());
    return c;
  }
  // A prompt client's request of the static page.
  void EsAtendido(const QString& Origen) {
    auto c = Desde(Origen);
    ASSERT_TRUE(c->Enviar("GET /index.html HTTP/1.1\r\n\r\n"));
    const TRespuestaCruda r = TRespuestaCruda::Leer(c->LeerRespuesta(30000));
    EXPECT_EQ(r.Codigo(), 200);
    EXPECT_EQ(r.Cuerpo, "<p>hola</p>\r\n");
  }
  // A reply far larger than what the kernel's buffers take for a client with a small receive
  // buffer (a little over 2 MiB on loopback): its sender stalls until the client reads.
  static QByteArray Grande() { return QByteArray(4 * 1024 * 1024, 'g'); }
  QMap<QString, QByteArray> Guardado() const { return FotoCarpeta(CarpetaDatos(), {QStringLiteral("log")}); }
};

TEST_F(TransporteLimites, TrescientosQueNoLeenNoDejanSinServidorAOtraDireccion) {
  Servidor->EscribirArchivo(QStringLiteral("grande.png"), Grande());
  const QMap<QString, QByteArray> antes = Guardado();
  std::vector<std::unique_ptr<TClienteCrudo>> mudos;
  for (int i = 0; i < 300; ++i) {
    mudos.push_back(Desde(QStringLiteral("127.0.0.2"), 2048));
    ASSERT_TRUE(mudos.back()->Enviar("GET /grande.png HTTP/1.1\r\n\r\n"));
  }
  const int tope = Servidor->Daemon().Limites().ConexionesPorDireccion;
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == tope; }, 30000));
  EsAtendido(QStringLiteral("127.0.0.3"));
  // The last ones from the crowded address were refused at once.
  const TRespuestaCruda rechazo = TRespuestaCruda::Leer(mudos.back()->LeerRespuesta(30000));
  EXPECT_EQ(rechazo.Codigo(), 503);
  EXPECT_EQ(rechazo.Cabecera("Connection"), "close");
  EXPECT_TRUE(mudos.back()->EsperarCierre(30000));
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == tope; }, 30000));
  EXPECT_EQ(Guardado(), antes);
  mudos.clear();
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 30000));
}

TEST_F(TransporteLimites, UnaRespuestaQueNadieLeeSeCortaAlVencerSuPlazo) {
  TLimitesHttp limites;
  limites.EnvioMs = 300;
  Reiniciar(limites);
  Servidor->EscribirArchivo(QStringLiteral("grande.png"), Grande());
  auto mudo = Desde(QStringLiteral("127.0.0.2"), 2048);
  ASSERT_TRUE(mudo->Enviar("GET /grande.png HTTP/1.1\r\n\r\n"));
  // The connection is dropped with most of the reply unsent (what the kernel holds for the
  // client drains too slowly to wait for), and its place is free again.
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 30000));
  EsAtendido(QStringLiteral("127.0.0.2"));
}

TEST_F(TransporteLimites, CabecerasYCuerposInconclusosCedenSuLugarCuandoElServidorSeLlena) {
  TLimitesHttp limites;
  limites.ConexionesMaximas = 40;
  // Long enough that only the short deadlines of a pressed server can free a place here.
  limites.CabeceraMs = 600000;
  limites.CuerpoMs = 600000;
  limites.InactividadApuradaMs = 300;
  limites.CabeceraApuradaMs = 300;
  limites.CuerpoApuradoMs = 300;
  Reiniciar(limites);
  const QMap<QString, QByteArray> antes = Guardado();
  std::vector<std::unique_ptr<TClienteCrudo>> lentos;
  // Heads that never end, from one address, and bodies that never end, from another: every
  // place is taken.
  for (int i = 0; i < 30; ++i) {
    lentos.push_back(Desde(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(lentos.back()->Enviar("GET /index.html HTTP/1.1\r\nX-Lento: a"));
  }
  for (int i = 0; i < 10; ++i) {
    lentos.push_back(Desde(QStringLiteral("127.0.0.4")));
    ASSERT_TRUE(lentos.back()->Enviar("POST /api/ventas HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{\"id\":"));
  }
  // A prompt client refused while every place is taken tries again, and is soon served.
  EXPECT_TRUE(EsperarQue(
      [&] {
        auto c = Desde(QStringLiteral("127.0.0.3"));
        if (!c->Enviar("GET /index.html HTTP/1.1\r\n\r\n")) return false;
        const TRespuestaCruda r = TRespuestaCruda::Leer(c->LeerRespuesta(30000));
        return r.Codigo() == 200 && r.Cuerpo == "<p>hola</p>\r\n";
      },
      60000));
  // Those dropped were dropped without a reply: nothing of theirs was served.
  int cerradas = 0;
  for (auto& c : lentos) {
    QByteArray resto;
    cerradas += c->EsperarCierre(200, &resto);
    EXPECT_TRUE(resto.isEmpty()) << resto.constData();
  }
  EXPECT_GT(cerradas, 0);
  EXPECT_EQ(Guardado(), antes);
}

TEST_F(TransporteLimites, UnCuerpoDeLargoInvalidoNoSeVuelveOtraPeticion) {
  const QByteArray segunda = "GET /index.html HTTP/1.1\r\n\r\n";
  struct Caso {
    QByteArray Cabecera;
    int Codigo;
  };
  const Caso casos[] = {
      {"Content-Length: abc", 400},
      {"Content-Length: -1", 400},
      {"Content-Length: +3", 400},
      {"Content-Length: 3 4", 400},
      {"Content-Length: 0x10", 400},
      {"Content-Length: 1e3", 400},
      {"Content-Length:", 400},
      {"content-length: 99999999999999999999", 400},
      {"Content-Length: 3\r\nContent-Length: x", 400},
      {"Transfer-Encoding: chunked", 501},
      {QByteArray(kCabeceraReenvio) + ": " + MarcaReenvioPropia(), 508},
  };
  const QMap<QString, QByteArray> antes = Guardado();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cabecera.constData());
    auto cliente = Desde(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(cliente->Enviar("POST /api/ventas HTTP/1.1\r\n" + c.Cabecera + "\r\n\r\n" + segunda));
    const TRespuestaCruda r = TRespuestaCruda::Leer(cliente->LeerRespuesta(30000));
    EXPECT_EQ(r.Codigo(), c.Codigo);
    EXPECT_EQ(r.Cabecera("Connection"), "close");
    // One reply: the bytes after the head were never served.
    QByteArray resto;
    EXPECT_TRUE(cliente->EsperarCierre(30000, &resto));
    EXPECT_TRUE(resto.isEmpty()) << resto.constData();
  }
  EXPECT_EQ(Guardado(), antes);
  // Another mark than this server's own is no loop; a valid length still reads its body.
  auto cliente = Desde(QStringLiteral("127.0.0.2"));
  ASSERT_TRUE(cliente->Enviar("GET /index.html HTTP/1.1\r\n" + QByteArray(kCabeceraReenvio) + ": otra\r\n\r\n"));
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta(30000)).Cuerpo, "<p>hola</p>\r\n");
  ASSERT_TRUE(cliente->Enviar("OPTIONS /api/ventas HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}" + segunda));
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta(30000)).Codigo(), 200);
  EXPECT_EQ(TRespuestaCruda::Leer(cliente->LeerRespuesta(30000)).Cuerpo, "<p>hola</p>\r\n");
}

}  // namespace
