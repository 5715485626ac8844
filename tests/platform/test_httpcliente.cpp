// The HTTP client against real servers on 127.0.0.1.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "tests/support/servidor_http.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Sends requests over loopback to local servers and bare sockets, and compares the status,
// headers, body or failure that comes back. The fixture registers its routes, starts its server
// and keeps one client; the later tests build their own peers. TextoDeFallo turns a raised failure
// into a message and a kind, so failures can be compared as plain values. The CA file is shared by
// all clients of the process, so the TLS test sets it before a request and clears it at the end.
QByteArray Gzip(const QByteArray& datos) {
  z_stream z{};
  // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The bound is asked after the init call so that it accounts for the chosen wrapper. With that
  // much room a single deflate with Z_FINISH ends the stream, and no loop is needed.
  QByteArray salida(int(deflateBound(&z, uLong(datos.size()))) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
  z.avail_in = uInt(datos.size());
  z.next_out = reinterpret_cast<Bytef*>(salida.data());
  z.avail_out = uInt(salida.size());
  deflate(&z, Z_FINISH);
  // Cuts the unused tail, which would otherwise follow the gzip stream as zero bytes.
  salida.resize(int(z.total_out));
  deflateEnd(&z);
  return salida;
}

class HttpCliente : public ::testing::Test {
protected:
  void SetUp() override {
    auto& s = servidor.Servidor();
    s.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hola " + req.get_header_value("User-Agent"), "text/plain");
    });
    s.Get("/privado", [](const httplib::Request&, httplib::Response& res) {
      res.status = 401;
      res.set_content("{\"error\":\"no\"}", "application/json");
    });
    // Combines an error status with an echo: the test sees that a 500 doesn't cost the caller the
    // body, and the header reports the method the server received.
    s.Post("/eco", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 500;
      res.set_header("X-Metodo", req.method);
      res.set_content(req.body, "application/json");
    });
    s.Get("/comprimido", [](const httplib::Request& req, httplib::Response& res) {
      const QByteArray cuerpo = Gzip("datos comprimidos");
      // The body is gzip in either case, but it is only labelled so when the request asked for
      // exactly that. The header seen by the test thus also proves that the caller's
      // Accept-Encoding arrived unchanged.
      if (req.get_header_value("Accept-Encoding") == "gzip") res.set_header("Content-Encoding", "gzip");
      res.set_content(std::string(cuerpo.constData(), size_t(cuerpo.size())), "application/octet-stream");
    });
    s.Get("/lento", [](const httplib::Request&, httplib::Response& res) {
      // Well beyond the 1000 ms read limit that the test sets.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("tarde", "text/plain");
    });
    s.Get("/mover", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    servidor.Iniciar();
  }
  TServidorHttpPrueba servidor;
  THttpCliente cliente;
};

// A port of 127.0.0.1 held by a socket bound to it that never listens: a connection there is
// refused, and no other program can take the port for as long as the object lives.
class TPuertoSinEscucha {
public:
  // The port in the address stays zero, so the kernel picks a free one at bind and getsockname
  // reads back which. If bind fails, puerto_ keeps its 0, and the test stops on that value before
  // it builds a URL.
  TPuertoSinEscucha() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) return;
    socklen_t largo = sizeof dir;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo);
    puerto_ = ntohs(dir.sin_port);
  }
  ~TPuertoSinEscucha() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  TPuertoSinEscucha(const TPuertoSinEscucha&) = delete;
  TPuertoSinEscucha& operator=(const TPuertoSinEscucha&) = delete;
  int Puerto() const { return puerto_; }

private:
  int fd_;
  int puerto_ = 0;
};

// Uses a new client for each call. When the request is answered it returns "sin fallo", which
// matches no expected text, and leaves *tipo as it was. Only an Excepcion is caught; anything else
// goes on to the test.
QString TextoDeFallo(const TPeticionHttp& p, TTipoFallo* tipo = nullptr) {
  try {
    THttpCliente().Enviar(p);
  } catch (const Excepcion& e) {
    if (tipo) *tipo = e.Tipo();
    return e.Mensaje();
  }
  return "sin fallo";
}

}  // namespace

TEST_F(HttpCliente, EstadoTextoYCabeceras) {
  TPeticionHttp p;
  p.Url = servidor.Url("/ok");
  p.AgenteUsuario = "Mostrova/prueba";
  TRespuestaHttp r = cliente.Get(p);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.TextoEstado, "OK");
  EXPECT_EQ(r.Cuerpo, "hola Mostrova/prueba");
  // Asked in lower case although the server writes Content-Type, so the lookup has to ignore case.
  EXPECT_EQ(r.Cabecera("content-type"), "text/plain");

  p.Url = servidor.Url("/privado");
  // Enviar hands back an answer with an error status, while Get raises for the very same request
  // further down.
  r = cliente.Enviar(p);
  EXPECT_EQ(r.Codigo, 401);
  // The reason phrase is the server's wording, so its letter case is left out of the comparison.
  EXPECT_EQ(r.TextoEstado.toUpper(), "UNAUTHORIZED");
  EXPECT_EQ(r.Cuerpo, "{\"error\":\"no\"}");
  try {
    cliente.Get(p);
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Unexpected response status code: 401");
    EXPECT_EQ(e.Tipo(), TTipoFallo::EstadoHttp);
    EXPECT_EQ(e.CodigoHttp(), 401);
    // A message put before it keeps the kind, for a caller further up.
    const Excepcion envuelta = ExcepcionConCausa("Error al descargar: " + e.Mensaje(), e);
    EXPECT_EQ(envuelta.Tipo(), TTipoFallo::EstadoHttp);
    EXPECT_EQ(envuelta.CodigoHttp(), 401);
  }
}

TEST_F(HttpCliente, PostDevuelveElCuerpoCualquieraSeaElEstado) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = servidor.Url("/eco");
  p.Cabeceras = {{"Content-Type", "application/json"}};
  p.Cuerpo = QByteArray(200000, 'x');  // large enough that libcurl would ask for 100-continue
  const TRespuestaHttp r = cliente.Enviar(p);
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_EQ(r.Cabecera("X-Metodo"), "POST");
  // The size of the echo shows that the upload arrived whole and that the answer came back whole.
  EXPECT_EQ(r.Cuerpo.size(), 200000);
}

TEST_F(HttpCliente, ElCuerpoLlegaSinDescomprimir) {
  TPeticionHttp p;
  p.Url = servidor.Url("/comprimido");
  p.Cabeceras = {{"Accept-Encoding", "gzip"}};
  const TRespuestaHttp r = cliente.Get(p);
  EXPECT_EQ(r.Cabecera("Content-Encoding"), "gzip");
  EXPECT_TRUE(r.Cuerpo.startsWith("\x1f\x8b"));  // the caller inflates it itself
}

TEST_F(HttpCliente, RedireccionesSoloCuandoSePiden) {
  TPeticionHttp p;
  p.Url = servidor.Url("/mover");
  EXPECT_EQ(cliente.Enviar(p).Codigo, 302);
  // The same request got the 302 itself while the flag was off; now it ends at /ok, whose text
  // starts with "hola".
  p.SeguirRedirecciones = true;
  const TRespuestaHttp r = cliente.Enviar(p);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_TRUE(r.Cuerpo.startsWith("hola"));
}

TEST_F(HttpCliente, FallosDeTransporte) {
  TPeticionHttp p;
  const TPuertoSinEscucha sinEscucha;
  const int puerto = sinEscucha.Puerto();
  ASSERT_NE(puerto, 0);
  p.Url = QString("http://127.0.0.1:%1/").arg(puerto);
  // A kind that neither failure below is expected to have, so the comparison proves that it was
  // set.
  TTipoFallo tipo = TTipoFallo::General;
  EXPECT_EQ(TextoDeFallo(p, &tipo), QString("Connect to 127.0.0.1:%1 failed.").arg(puerto));
  EXPECT_EQ(tipo, TTipoFallo::Conexion);

  p.Url = servidor.Url("/lento");
  p.TiempoLecturaMs = 1000;
  EXPECT_EQ(TextoDeFallo(p, &tipo), QString("Read timed out from 127.0.0.1:%1.").arg(servidor.Puerto()));
  EXPECT_EQ(tipo, TTipoFallo::TiempoAgotadoLectura);
}

// Answers of any size are bounded: 64 MiB is taken, one byte more fails with the limit named,
// whether the server announces the length or streams the body in chunks; a request may only
// lower the limit.
TEST(HttpClienteTamano, LaRespuestaMasGrandeQueElMaximoFalla) {
  constexpr qint64 kMiB = 1024 * 1024;
  TServidorHttpPrueba servidor;
  auto& s = servidor.Servidor();
  // /bytes/<n>: n bytes of 'x', announced; /trozos/<n>: the same in chunks of 1 MiB, unannounced.
  const auto tamano = [](const httplib::Request& req) { return std::stoll(req.matches[1].str()); };
  s.Get(R"(/bytes/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    const qint64 n = tamano(req);
    // The server calls this again until n bytes are out, with largo as what is left. For 64 MiB +
    // 1 that makes 64 calls of a full block and one of a single byte.
    res.set_content_provider(size_t(n), "application/octet-stream", [](size_t desde, size_t largo, httplib::DataSink& sink) {
      static const std::string bloque(size_t(1024 * 1024), 'x');
      (void)desde;
      sink.write(bloque.data(), std::min(largo, bloque.size()));
      return true;
    });
  });
  s.Get(R"(/trozos/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    const qint64 n = tamano(req);
    // The provider runs after the handler has returned, so n and the counter are held by value;
    // references to the handler's locals would dangle. Each request gets its own counter, starting
    // at 0.
    res.set_chunked_content_provider("application/octet-stream", [n, enviados = qint64(0)](size_t, httplib::DataSink& sink) mutable {
      static const std::string bloque(size_t(1024 * 1024), 'x');
      // Tested before writing: after the last piece one more call finds nothing left and closes
      // the chunked body.
      if (enviados >= n) {
        sink.done();
        return true;
      }
      const size_t largo = size_t(std::min<qint64>(n - enviados, qint64(bloque.size())));
      enviados += qint64(largo);
      return sink.write(bloque.data(), largo);
    });
  });
  servidor.Iniciar();
  const QString excedido = QStringLiteral("La respuesta de 127.0.0.1 supera el máximo de 67108864 bytes.");
  // A Pedido of 0 leaves the client's own maximum, 1024 MiB asks for more and still fails at 64
  // MiB, and 1000 lowers it. The limit itself is allowed: 1000 bytes pass and 1001 fail. Fallo
  // only selects which of the two expected texts applies.
  const struct {
    const char* Ruta;
    qint64 Tamano;
    qint64 Pedido;  // TamanoMaximo of the request
    const char* Fallo;  // empty: the body arrives whole
  } casos[] = {
      {"/trozos/", 64 * kMiB, 0, ""},
      {"/trozos/", 64 * kMiB + 1, 0, "64"},
      {"/bytes/", 64 * kMiB + 1, 0, "64"},
      {"/trozos/", 64 * kMiB + 1, 1024 * kMiB, "64"},
      {"/bytes/", 1001, 1000, "1000"},
      {"/trozos/", 1000, 1000, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Ruta) + std::to_string(c.Tamano) + " / " + std::to_string(c.Pedido));
    TPeticionHttp p;
    p.Url = servidor.Url(QString::fromLatin1(c.Ruta) + QString::number(c.Tamano));
    p.TamanoMaximo = c.Pedido;
    if (*c.Fallo == 0) {
      const TRespuestaHttp r = THttpCliente().Enviar(p);
      EXPECT_EQ(r.Codigo, 200);
      EXPECT_EQ(r.Cuerpo.size(), c.Tamano);
      continue;
    }
    TTipoFallo tipo = TTipoFallo::General;
    const QString esperado = QString::fromLatin1(c.Fallo) == QLatin1String("64")
                                 ? excedido
                                 : QStringLiteral("La respuesta de 127.0.0.1 supera el máximo de 1000 bytes.");
    EXPECT_EQ(TextoDeFallo(p, &tipo), esperado);
    // An oversized answer has the same kind as a refused connection, so a caller can tell them
    // apart only by the text.
    EXPECT_EQ(tipo, TTipoFallo::Conexion);
  }
}

TEST(HttpClienteConexion, TiempoDeConexionAgotado) {
  // A listener whose accept queue is full and never served: the next handshake hangs.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  socklen_t largo = sizeof dir;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
  const int puerto = ntohs(dir.sin_port);
  std::vector<int> relleno;
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, since a blocking connect would hang the test itself once the queue is full.
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(c, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    relleno.push_back(c);
  }
  // Gives the loopback handshakes time to fill the queue before the client tries to connect.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  TPeticionHttp p;
  p.Url = QString("http://127.0.0.1:%1/").arg(puerto);
  p.TiempoConexionMs = 500;
  TTipoFallo tipo = TTipoFallo::General;
  EXPECT_EQ(TextoDeFallo(p, &tipo), QString("Connection to 127.0.0.1:%1 timed out.").arg(puerto));
  EXPECT_EQ(tipo, TTipoFallo::TiempoAgotadoConexion);
  // The filler sockets stay open until the request has timed out, so the queue is still full
  // during the attempt.
  for (int c : relleno) ::close(c);
  ::close(fd);
}

TEST(HttpClienteTLS, VerificaSiempreConLaCAIndicada) {
  // Declared before the server, so the directory with the certificate files outlives it.
  QTemporaryDir dir;
  const TCertificadosPrueba certificados = TCertificadosPrueba::Generar(dir.path());
  TServidorHttpPrueba servidor(certificados);
  servidor.Servidor().Get("/seguro", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("cifrado", "text/plain");
  });
  servidor.Iniciar();
  TPeticionHttp p;
  p.Url = servidor.Url("/seguro");

  // Without the generated CA nothing vouches for the server's certificate, so the request has to
  // fail. This step comes first, to show that the later success is due to the CA.
  THttpCliente::EstablecerArchivoCA(QString());
  const QString sinCA = TextoDeFallo(p);
  EXPECT_TRUE(sinCA.startsWith("Error de comunicación con 127.0.0.1")) << sinCA.toStdString();

  THttpCliente::EstablecerArchivoCA(certificados.Ca);
  const TRespuestaHttp r = THttpCliente().Get(p);
  EXPECT_EQ(r.Cuerpo, "cifrado");
  THttpCliente::EstablecerArchivoCA(QString());

  // A CA named for one request verifies that request only, and over the client's own.
  TPeticionHttp conCA = p;
  conCA.ArchivoCA = certificados.Ca;
  EXPECT_EQ(THttpCliente().Get(conCA).Cuerpo, "cifrado");
  // The process-wide file was cleared above, so this failure shows that the CA named in conCA
  // didn't stay behind for other requests.
  EXPECT_TRUE(TextoDeFallo(p).startsWith("Error de comunicación con 127.0.0.1"));
  QTemporaryDir otra;
  const TCertificadosPrueba ajenos = TCertificadosPrueba::Generar(otra.path());
  // This unrelated CA can't verify the server, so the success that follows must come from the one
  // named in the request.
  THttpCliente::EstablecerArchivoCA(ajenos.Ca);
  EXPECT_EQ(THttpCliente().Get(conCA).Cuerpo, "cifrado");
  // Clears the shared setting, so that tests run later in this process don't inherit it.
  THttpCliente::EstablecerArchivoCA(QString());
}
