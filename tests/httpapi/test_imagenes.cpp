// The image proxy: a loopback image server that counts its requests plays the picture hosts.
#include "data/globales.h"
#include "httpapi/uhttpimagenes.h"
#include "settings/uservicios.h"
#include "tests/support/servidor_api_prueba.h"
#include "tests/support/servidor_http.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Each test asks the program's /imagenes route for an address on the fixture's own HTTP server and
// compares the reply with two traces: Pedidos, the requests that reached that server, and the
// files left in the cache folder. A picture served from the cache leaves Pedidos unchanged, which
// is how a hit is told from a new fetch. SetUp admits the server's port only after Iniciar has
// opened it, and TearDown withdraws that.
class Imagenes : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    RealmLogin = QStringLiteral("demo");
    auto& s = Imagenes_.Servidor();
    s.Get("/prohibida.png", [this](const httplib::Request&, httplib::Response& r) {
      ++Pedidos;
      r.status = 403;
    });
    s.Get("/proxy/ver", [this](const httplib::Request&, httplib::Response& r) {
      ++Pedidos;
      r.status = 403;
    });
    // Announces 1000 bytes but delivers 3, so the download starts with a good status and fails
    // midway.
    s.Get("/cortada.png", [this](const httplib::Request&, httplib::Response& r) {
      ++Pedidos;
      r.set_header("Content-Length", "1000");
      r.set_content_provider(1000, "image/png", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        return false;  // the connection drops after three bytes
      });
    });
    // A complete, well-formed answer of 11,534,336 bytes: only its size can make the download
    // fail.
    s.Get("/grande.png", [this](const httplib::Request&, httplib::Response& r) {
      ++Pedidos;
      r.set_content(std::string(11 * 1024 * 1024, 'x'), "image/png");
    });
    // Any other picture (registered last: the first matching handler answers).
    s.Get(R"(/(.*\.(png|jpg|PNG)))", [this](const httplib::Request& q, httplib::Response& r) {
      ++Pedidos;
      r.set_content("IMG:" + q.path, "image/png");
    });
    ASSERT_GT(Imagenes_.Iniciar(), 0);
    // The picture host stands in for a public one; every other loopback listener stays refused.
    AdmitirOrigenImagenesDePrueba(QStringLiteral("127.0.0.1"), Imagenes_.Puerto());
  }
  void TearDown() override {
    AdmitirOrigenImagenesDePrueba(QString(), 0);
    // The prefix is a global, so a value left by one test would reach the next.
    PrefijoProxyImagenes.clear();
    Imagenes_.Detener();
    EntornoApi::TearDown();
  }
  TRespuestaHttp Pedir(const QString& direccion) { return Get(QStringLiteral("/imagenes?url=") + direccion); }
  int ArchivosEnCache() const {
    // The address "x" serves only to find the folder; every file in it counts, whatever its name.
    return int(QDir(QFileInfo(ArchivoCacheProxy(QStringLiteral("x"))).absolutePath()).entryList(QDir::Files).size());
  }
  TServidorHttpPrueba Imagenes_;
  // Atomic because the server's handlers increment it on their own threads while the test reads
  // it.
  std::atomic<int> Pedidos{0};
};

TEST_F(Imagenes, LaSegundaVezDesdeLaCacheYUnSoloTipo) {
  const QString direccion = Imagenes_.Url(QStringLiteral("/foto.jpg"));
  const TRespuestaHttp r = Pedir(direccion);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo, "IMG:/foto.jpg");
  // The host declares image/png and the cache file ends in .png, yet the reply must say
  // image/jpeg.
  EXPECT_EQ(r.Cabecera("Content-type"), "image/jpeg");
  int tipos = 0;
  // Counted without regard to case, so a second header spelled "Content-Type" would be caught too.
  for (const auto& [n, v] : r.Cabeceras) tipos += n.compare("Content-type", Qt::CaseInsensitive) == 0;
  EXPECT_EQ(tipos, 1);
  EXPECT_TRUE(QFileInfo::exists(ArchivoCacheProxy(direccion)));
  EXPECT_TRUE(ArchivoCacheProxy(direccion).endsWith(QLatin1String(".png")));
  EXPECT_EQ(Pedir(direccion).Cuerpo, "IMG:/foto.jpg");
  EXPECT_EQ(Pedidos.load(), 1);
  // Letter case makes another address, and another file.
  EXPECT_EQ(Pedir(Imagenes_.Url(QStringLiteral("/FOTO.PNG"))).Cuerpo, "IMG:/FOTO.PNG");
  EXPECT_EQ(ArchivosEnCache(), 2);
}

TEST_F(Imagenes, DireccionDelProxyRechazadaSeReintentaConLaDireccionInterna) {
  PrefijoProxyImagenes = QStringLiteral("/proxy/ver");
  const QString interna = Imagenes_.Url(QStringLiteral("/real.png"));
  const TRespuestaHttp r = Pedir(Imagenes_.Url(QStringLiteral("/proxy/ver?w=64&url=")) + interna);
  EXPECT_EQ(r.Cuerpo, "IMG:/real.png");
  // One request refused at /proxy/ver, then one for /real.png.
  EXPECT_EQ(Pedidos.load(), 2);
  // Without the prefix set, a refused address is not unwrapped.
  PrefijoProxyImagenes.clear();
  // w=65 makes this a different address, so the picture cached for w=64 cannot answer it.
  EXPECT_EQ(Pedir(Imagenes_.Url(QStringLiteral("/proxy/ver?w=65&url=")) + interna).Cuerpo, "");
}

TEST_F(Imagenes, DescargasFallidasNoDejanArchivo) {
  struct Caso {
    QString Direccion;
    // A fetch that was tried and failed still answers 200, with an empty body.
    int Codigo;  // 403: not fetched at all
  };
  const Caso casos[] = {
      {Imagenes_.Url(QStringLiteral("/cortada.png")), 200}, {Imagenes_.Url(QStringLiteral("/grande.png")), 200},
      {Imagenes_.Url(QStringLiteral("/prohibida.png")), 200}, {QStringLiteral("file:///etc/passwd"), 403},
      {QStringLiteral("http://127.0.0.1:1/nada.png"), 403},
  };
  for (const auto& [d, codigo] : casos) {
    SCOPED_TRACE(d.toStdString());
    const TRespuestaHttp r = Pedir(d);
    EXPECT_EQ(r.Codigo, codigo);
    EXPECT_TRUE(r.Cuerpo.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ArchivoCacheProxy(d)));
  }
  // Also catches a partial download left under another name, which the check by address would
  // miss.
  EXPECT_EQ(ArchivosEnCache(), 0);
}

}  // namespace
