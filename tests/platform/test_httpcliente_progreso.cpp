// The HTTP client's progress report and destination file against a real server on 127.0.0.1:
// the body written to the file as it arrives, with and without an announced length, and a
// transfer aborted by its report.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "tests/support/servidor_http.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Downloads a known body from a local server to a file or into memory, while a callback records
// the announced total and the bytes received so far. Peticion builds the usual request: it follows
// redirects, writes to archivo and adds each report to the caller's vector. Leer then fetches the
// file for comparison with what the server sent. The tests that need a failure change the
// destination or answer false from the callback.
const std::string kCuerpo = [] {
  std::string s;
  // The letters repeat every 26 bytes and 16384 leaves a remainder of 4, so neighbouring chunks
  // start on different letters and a swapped pair would show.
  for (int i = 0; i < 200000; ++i) s.push_back(char('a' + i % 26));
  return s;
}();

class HttpProgreso : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto& s = servidor.Servidor();
    s.Get("/con-largo", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kCuerpo, "application/zip");
    });
    // Chunked: no Content-Length.
    s.Get("/sin-largo", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/zip", [](size_t desde, httplib::DataSink& sink) {
        // 200000 bytes make 12 full pieces and a last one of 3392. The stream is closed in the
        // same call as that last piece, so desde never passes the end and the subtraction can't
        // wrap around.
        const size_t n = std::min<size_t>(16384, kCuerpo.size() - desde);
        sink.write(kCuerpo.data() + desde, n);
        if (desde + n >= kCuerpo.size()) sink.done();
        return true;
      });
    });
    // A trickle that would take minutes: the test stops it.
    s.Get("/lento", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(10000000, "application/zip", [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The result of the write is passed on, so the provider stops once the client has closed
        // the connection.
        return sink.write("0123456789", 10);
      });
    });
    s.Get("/falta", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no existe", "text/plain");
    });
    s.Get("/mover", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/con-largo"); });
    servidor.Iniciar();
  }

  struct TInforme {
    qint64 Total;
    qint64 Recibido;
  };
  // A request to the file, recording every report.
  TPeticionHttp Peticion(const QString& ruta, std::vector<TInforme>& informes) {
    TPeticionHttp p;
    p.Url = servidor.Url(ruta);
    p.SeguirRedirecciones = true;
    p.ArchivoDestino = archivo;
    // Holds the vector by reference, so it must outlive the request. Returning true lets the
    // transfer go on.
    p.Progreso = [&informes](qint64 Total, qint64 Recibido) {
      informes.push_back({Total, Recibido});
      return true;
    };
    return p;
  }
  // The marker text keeps a missing file apart from an empty one.
  QByteArray Leer() {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
  }

  // Must stay above archivo, whose initializer already uses it; members are initialized in the
  // order they are declared.
  QTemporaryDir dir;
  QString archivo = dir.filePath("descarga.bin");
  TServidorHttpPrueba servidor;
  THttpCliente cliente;
};

TEST_F(HttpProgreso, ElCuerpoVaAlArchivoYElInformeSigueLaLlegada) {
  for (const char* ruta : {"/con-largo", "/sin-largo", "/mover"}) {
    SCOPED_TRACE(ruta);
    std::vector<TInforme> informes;
    const TRespuestaHttp r = cliente.Get(Peticion(ruta, informes));
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_TRUE(r.Cuerpo.isEmpty());  // never held in memory
    // The three rounds share one path, so this also shows that a download replaces the old content
    // and doesn't append to it.
    EXPECT_EQ(Leer(), QByteArray::fromStdString(kCuerpo));
    ASSERT_FALSE(informes.empty());
    // Without a Content-Length the total stays at -1 to the end. After the redirect it is the
    // length of the final answer.
    const qint64 esperado = std::string(ruta) == "/sin-largo" ? -1 : qint64(kCuerpo.size());
    EXPECT_EQ(informes.back().Total, esperado);
    EXPECT_EQ(informes.back().Recibido, qint64(kCuerpo.size()));
    // Equal neighbours are allowed, as a report may come without new bytes.
    for (size_t i = 1; i < informes.size(); ++i) EXPECT_GE(informes[i].Recibido, informes[i - 1].Recibido);
  }
}

TEST_F(HttpProgreso, SinArchivoElCuerpoQuedaEnMemoriaComoSiempre) {
  std::vector<TInforme> informes;
  TPeticionHttp p = Peticion("/con-largo", informes);
  // Only the destination is removed; the reports keep coming while the body gathers in memory.
  p.ArchivoDestino.clear();
  EXPECT_EQ(cliente.Get(p).Cuerpo, QByteArray::fromStdString(kCuerpo));
  EXPECT_EQ(informes.back().Recibido, qint64(kCuerpo.size()));
  EXPECT_FALSE(QFileInfo::exists(archivo));
}

TEST_F(HttpProgreso, OtroEstadoLlegaAlArchivoYElLlamadorDecide) {
  std::vector<TInforme> informes;
  // Enviar doesn't raise for the 404, so the file holds the error text and the caller has to look
  // at the status before using it.
  const TRespuestaHttp r = cliente.Enviar(Peticion("/falta", informes));
  EXPECT_EQ(r.Codigo, 404);
  EXPECT_EQ(Leer(), QByteArray("no existe"));
  try {
    cliente.Get(Peticion("/falta", informes));
    FAIL() << "a 404 must raise";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.CodigoHttp(), 404);
  }
}

TEST_F(HttpProgreso, ResponderFalsoCortaLaTransferenciaYNoQuedaArchivo) {
  std::atomic<int> llamadas{0};
  std::atomic<bool> largoVisto{false};
  TPeticionHttp p;
  p.Url = servidor.Url("/lento");
  p.ArchivoDestino = archivo;
  p.Progreso = [&](qint64 Total, qint64 Recibido) {
    // Unknown (-1) until the answer's headers arrived.
    EXPECT_TRUE(Total == -1 || Total == 10000000) << Total;
    if (Total == 10000000) largoVisto = true;
    ++llamadas;
    // Stops at the first report of 200 bytes or more, about 20 writes of the trickle.
    return Recibido < 200;
  };
  try {
    cliente.Get(p);
    FAIL() << "the aborted transfer must raise";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion);
    EXPECT_TRUE(e.Mensaje().contains("fue cancelada")) << e.Mensaje().toStdString();
  }
  EXPECT_GT(llamadas.load(), 0);
  EXPECT_TRUE(largoVisto);
  // What had arrived before the stop must not remain as a partial file.
  EXPECT_FALSE(QFileInfo::exists(archivo));
}

TEST_F(HttpProgreso, UnArchivoQueNoSePuedeEscribirEsUnFallo) {
  std::vector<TInforme> informes;
  TPeticionHttp p = Peticion("/con-largo", informes);
  // The parent folders don't exist, so the file can't be created.
  p.ArchivoDestino = dir.filePath("no/hay/carpeta.bin");
  try {
    cliente.Get(p);
    FAIL() << "an unwritable destination must raise";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains("No se puede escribir")) << e.Mensaje().toStdString();
  }
}

}  // namespace
