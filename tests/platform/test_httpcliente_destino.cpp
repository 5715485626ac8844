// The HTTP client's destination check: asked for the address each connection reached, on every
// redirect too, and a refused one is never sent a request.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "tests/support/servidor_http.h"

#include <QMutex>
#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Two loopback servers play the admitted and the refused destination, and a callback records every
// address it is asked about. One request object goes to a plain route, then to a redirect into the
// refused server, then straight to that server. The recorded list and the refused server's counter
// show that each connection was checked and that no request got through.
TEST(HttpClienteDestino, CadaConexionSePreguntaYUnaRechazadaNoRecibePeticion) {
  TServidorHttpPrueba admitido;
  TServidorHttpPrueba vedado;
  // Atomic because the handler counts on a server thread while the test reads.
  std::atomic<int> pedidosVedado{0};
  vedado.Servidor().Get("/x", [&](const httplib::Request&, httplib::Response& r) {
    ++pedidosVedado;
    r.set_content("vedado", "text/plain");
  });
  ASSERT_GT(vedado.Iniciar(), 0);
  admitido.Servidor().Get("/hola", [](const httplib::Request&, httplib::Response& r) { r.set_content("hola", "text/plain"); });
  admitido.Servidor().Get("/salto", [&](const httplib::Request&, httplib::Response& r) {
    // The URL is built when the request arrives, by which time the refused server has its port.
    r.set_redirect(vedado.Url(QStringLiteral("/x")).toStdString());
  });
  ASSERT_GT(admitido.Iniciar(), 0);

  QMutex mutex;
  QStringList preguntados;
  TPeticionHttp p;
  p.SeguirRedirecciones = true;
  p.AdmitirDestino = [&](const QString& ip, int puerto) {
    QMutexLocker l(&mutex);
    preguntados << QStringLiteral("%1:%2").arg(ip).arg(puerto);
    return puerto == admitido.Puerto();
  };
  const QString admitidoTexto = QStringLiteral("127.0.0.1:%1").arg(admitido.Puerto());
  const QString vedadoTexto = QStringLiteral("127.0.0.1:%1").arg(vedado.Puerto());

  p.Url = admitido.Url(QStringLiteral("/hola"));
  EXPECT_EQ(THttpCliente().Enviar(p).Cuerpo, "hola");
  EXPECT_EQ(preguntados, QStringList{admitidoTexto});

  // Emptied so that the next comparison sees only the connections of the redirected request, in
  // order.
  preguntados.clear();
  p.Url = admitido.Url(QStringLiteral("/salto"));
  try {
    (void)THttpCliente().Enviar(p);
    ADD_FAILURE() << "el salto llegó al destino vedado";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion);
    EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("no está permitida"))) << e.Mensaje().toStdString();
    // The first hop was answered: that request reached its peer.
    EXPECT_FALSE(PeticionNoEnviada(e));
  }
  EXPECT_EQ(preguntados, (QStringList{admitidoTexto, vedadoTexto}));
  EXPECT_EQ(pedidosVedado.load(), 0);

  // Straight to the refused one: nothing reaches it either.
  p.Url = vedado.Url(QStringLiteral("/x"));
  try {
    (void)THttpCliente().Enviar(p);
    ADD_FAILURE() << "la petición llegó al destino vedado";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(PeticionNoEnviada(e));
  }
  EXPECT_EQ(pedidosVedado.load(), 0);
  admitido.Detener();
  vedado.Detener();
}

}  // namespace
