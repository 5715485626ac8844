// The image proxy against a stranger: what it refuses to fetch, how many fetches it runs at once,
// and its cache's bounds and names. Callers come from other loopback addresses through the real
// server over a real encrypted database; the one picture host admitted as public is a listener
// of the test, every other loopback listener must see no request at all.
#include "data/globales.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpimagenes.h"
#include "settings/uservicios.h"
#include "tests/support/servidor_api_prueba.h"
#include "tests/support/servidor_http.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

class ImagenesDestinos : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    RealmLogin = QStringLiteral("demo");
    auto& s = Publico.Servidor();
    s.Get(R"(/lenta(\d+)\.png)", [this](const httplib::Request& q, httplib::Response& r) {
      {
        std::unique_lock<std::mutex> l(Mutex);
        ++Lentas;
        Cambio.notify_all();
        Cambio.wait(l, [this] { return Soltar; });
      }
      r.set_content("LENTA:" + q.path, "image/png");
    });
    s.Get("/salto.png", [this](const httplib::Request&, httplib::Response& r) {
      ++PedidosPublico;
      r.set_redirect(Privado.Url(QStringLiteral("/secreto.png")).toStdString());
    });
    s.Get(R"(/(.*))", [this](const httplib::Request& q, httplib::Response& r) {
      ++PedidosPublico;
      r.set_content("IMG:" + q.path + (q.has_param("v") ? "?v=" + q.get_param_value("v") : std::string()), "image/png");
    });
    // A service of this computer that only loopback may reach: it must never be asked.
    Privado.Servidor().Get(R"(/(.*))", [this](const httplib::Request&, httplib::Response& r) {
      ++PedidosPrivado;
      r.set_content("SECRETO", "image/png");
    });
    ASSERT_GT(Publico.Iniciar(), 0);
    ASSERT_GT(Privado.Iniciar(), 0);
    AdmitirOrigenImagenesDePrueba(QStringLiteral("127.0.0.1"), Publico.Puerto());
  }
  void TearDown() override {
    LiberarLentas();
    AdmitirOrigenImagenesDePrueba(QString(), 0);
    EstablecerLimitesCacheProxy(0, 0);
    Publico.Detener();
    Privado.Detener();
    EntornoApi::TearDown();
  }
  void LiberarLentas() {
    std::lock_guard<std::mutex> l(Mutex);
    Soltar = true;
    Cambio.notify_all();
  }
  bool EsperarLentas(int n) {
    std::unique_lock<std::mutex> l(Mutex);
    return Cambio.wait_for(l, std::chrono::seconds(20), [&] { return Lentas >= n; });
  }
  // A picture request from the loopback address Origen, sent and not yet read.
  std::unique_ptr<TClienteCrudo> Pedir(const QString& Origen, const QString& Direccion) {
    auto c = std::make_unique<TClienteCrudo>(QStringLiteral("127.0.0.1"), Servidor->Puerto(), Origen);
    EXPECT_TRUE(c->Conectado());
    EXPECT_TRUE(c->Enviar("GET /imagenes?url=" + Direccion.toUtf8() + " HTTP/1.1\r\n\r\n"));
    return c;
  }
  TRespuestaCruda PedirYLeer(const QString& Origen, const QString& Direccion) {
    return TRespuestaCruda::Leer(Pedir(Origen, Direccion)->LeerRespuesta(30000));
  }
  bool Bloqueado(const QString& Origen) {
    const TOrigenSolicitud o(Origen);
    return OrigenBloqueado();
  }
  // Everything stored: the database file and the picture cache among it (the log left out).
  QMap<QString, QByteArray> Guardado() const { return FotoCarpeta(CarpetaDatos(), {QStringLiteral("log")}); }
  QStringList ArchivosProxy() const {
    return QDir(CarpetaCacheImagenes()).entryList({QStringLiteral("proxy_*")}, QDir::Files, QDir::Name);
  }

  TServidorHttpPrueba Publico;
  TServidorHttpPrueba Privado;
  std::atomic<int> PedidosPublico{0};
  std::atomic<int> PedidosPrivado{0};
  std::mutex Mutex;
  std::condition_variable Cambio;
  int Lentas = 0;
  bool Soltar = false;
};

TEST_F(ImagenesDestinos, DestinosDeLaRedLocalYDeEsteEquipoNoSePiden) {
  const QString privado = QString::number(Privado.Puerto());
  const QString propio = QString::number(Servidor->Puerto());
  const QString anidada = [&] {
    QString u = QStringLiteral("http://127.0.0.1:%1/x.png").arg(propio);
    for (int i = 0; i < 128; ++i) u = QStringLiteral("http://127.0.0.1:%1/imagenes?url=").arg(propio) + u;
    return u;
  }();
  const QString casos[] = {
      Privado.Url(QStringLiteral("/foto.png")),
      QStringLiteral("http://localhost:%1/foto.png").arg(privado),
      QStringLiteral("http://2130706433:%1/foto.png").arg(privado),  // 127.0.0.1 written as one number
      QStringLiteral("http://127.0.0.2:%1/foto.png").arg(privado),
      QStringLiteral("http://[::ffff:127.0.0.1]:%1/foto.png").arg(privado),
      QStringLiteral("http://0.0.0.0:%1/foto.png").arg(privado),
      QStringLiteral("http://127.0.0.1:%1/api/operadores").arg(propio),  // the program's own data
      anidada,
      Publico.Url(QStringLiteral("/salto.png")),  // a public host that redirects to the private one
  };
  const QMap<QString, QByteArray> antes = Guardado();
  int rechazos = 0;
  for (const QString& d : casos) {
    SCOPED_TRACE(d.left(120).toStdString());
    const TRespuestaCruda r = PedirYLeer(QStringLiteral("127.0.0.2"), d);
    EXPECT_EQ(r.Codigo(), 403);
    EXPECT_TRUE(r.Cuerpo.isEmpty()) << r.Cuerpo.constData();
    ++rechazos;
  }
  EXPECT_EQ(PedidosPrivado.load(), 0);
  EXPECT_EQ(PedidosPublico.load(), 1);  // the redirect itself
  EXPECT_EQ(Guardado(), antes);
  // The rechazos count against the caller's address, not against this computer's own.
  ASSERT_GE(rechazos, 9);
  (void)PedirYLeer(QStringLiteral("127.0.0.2"), Privado.Url(QStringLiteral("/otra.png")));
  EXPECT_TRUE(Bloqueado(QStringLiteral("127.0.0.2")));
  EXPECT_FALSE(Bloqueado(QStringLiteral("127.0.0.1")));
  EXPECT_FALSE(Bloqueado(QStringLiteral("127.0.0.3")));
  // A blocked caller fetches nothing more, even from the admitted host; others still do.
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.2"), Publico.Url(QStringLiteral("/a.png"))).Codigo(), 403);
  const TRespuestaCruda otro = PedirYLeer(QStringLiteral("127.0.0.3"), Publico.Url(QStringLiteral("/a.png")));
  EXPECT_EQ(otro.Codigo(), 200);
  EXPECT_EQ(otro.Cuerpo, "IMG:/a.png");
}

TEST_F(ImagenesDestinos, UnaDireccionQueVuelveAEsteServidorNoSeSirve) {
  // This server itself reached as a public host (as through the shop's router): its own loop mark
  // makes it refuse the proxied request, so neither its data nor a nested fetch comes out.
  AdmitirOrigenImagenesDePrueba(QStringLiteral("127.0.0.1"), Servidor->Puerto());
  const QString propio = QString::number(Servidor->Puerto());
  QString anidada = Publico.Url(QStringLiteral("/x.png"));
  for (int i = 0; i < 128; ++i) anidada = QStringLiteral("http://127.0.0.1:%1/imagenes?url=").arg(propio) + anidada;
  const QMap<QString, QByteArray> antes = Guardado();
  for (const QString& d : {QStringLiteral("http://127.0.0.1:%1/api/operadores").arg(propio), anidada, anidada}) {
    SCOPED_TRACE(d.left(80).toStdString());
    const TRespuestaCruda r = PedirYLeer(QStringLiteral("127.0.0.2"), d);
    EXPECT_EQ(r.Codigo(), 200);
    EXPECT_TRUE(r.Cuerpo.isEmpty()) << r.Cuerpo.constData();
  }
  EXPECT_EQ(PedidosPublico.load(), 0);
  EXPECT_EQ(Guardado(), antes);
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 20000));
}

TEST_F(ImagenesDestinos, PocasDescargasALaVezPorLlamadorYEnTotal) {
  // A picture cached beforehand is served whatever else runs.
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.9"), Publico.Url(QStringLiteral("/guardada.png"))).Cuerpo,
            "IMG:/guardada.png");
  std::vector<std::unique_ptr<TClienteCrudo>> colgadas;
  int n = 0;
  auto lenta = [&] { return Publico.Url(QStringLiteral("/lenta%1.png").arg(++n)); };
  for (int i = 0; i < kDescargasImagenPorLlamador; ++i) colgadas.push_back(Pedir(QStringLiteral("127.0.0.2"), lenta()));
  ASSERT_TRUE(EsperarLentas(kDescargasImagenPorLlamador));
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.2"), lenta()).Codigo(), 503);
  // Other callers fill the rest of the places, then nobody gets one.
  for (int i = kDescargasImagenPorLlamador; i < kDescargasImagenTotales; ++i)
    colgadas.push_back(Pedir(QStringLiteral("127.0.0.%1").arg(3 + i / kDescargasImagenPorLlamador), lenta()));
  ASSERT_TRUE(EsperarLentas(kDescargasImagenTotales));
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.20"), lenta()).Codigo(), 503);
  const TRespuestaCruda guardada = PedirYLeer(QStringLiteral("127.0.0.20"), Publico.Url(QStringLiteral("/guardada.png")));
  EXPECT_EQ(guardada.Codigo(), 200);
  EXPECT_EQ(guardada.Cuerpo, "IMG:/guardada.png");
  {
    std::lock_guard<std::mutex> l(Mutex);
    EXPECT_EQ(Lentas, kDescargasImagenTotales);
  }
  LiberarLentas();
  for (auto& c : colgadas) {
    const TRespuestaCruda r = TRespuestaCruda::Leer(c->LeerRespuesta(30000));
    EXPECT_EQ(r.Codigo(), 200);
    EXPECT_TRUE(r.Cuerpo.startsWith("LENTA:/lenta")) << r.Cuerpo.constData();
  }
  // The places are given back: the caller refused before fetches again.
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.2"), Publico.Url(QStringLiteral("/despues.png"))).Cuerpo, "IMG:/despues.png");
}

TEST_F(ImagenesDestinos, LaCacheTieneTopeYQuitaLoMasViejo) {
  EstablecerLimitesCacheProxy(1024 * 1024, 2);
  auto pedir = [&](const char* ruta) {
    return PedirYLeer(QStringLiteral("127.0.0.2"), Publico.Url(QString::fromLatin1(ruta))).Cuerpo;
  };
  EXPECT_EQ(pedir("/a.png"), "IMG:/a.png");
  EXPECT_EQ(pedir("/b.png"), "IMG:/b.png");
  // Which is older is set here, so the order never hangs on the clock's resolution.
  auto envejecer = [](const QString& direccion, int minutos) {
    QFile f(ArchivoCacheProxy(direccion));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime));
  };
  envejecer(Publico.Url(QStringLiteral("/a.png")), 20);
  envejecer(Publico.Url(QStringLiteral("/b.png")), 10);
  EXPECT_EQ(pedir("/c.png"), "IMG:/c.png");
  EXPECT_FALSE(QFileInfo::exists(ArchivoCacheProxy(Publico.Url(QStringLiteral("/a.png")))));
  EXPECT_TRUE(QFileInfo::exists(ArchivoCacheProxy(Publico.Url(QStringLiteral("/b.png")))));
  EXPECT_EQ(ArchivosProxy().size(), 2);
  EXPECT_EQ(PedidosPublico.load(), 3);
  EXPECT_EQ(pedir("/b.png"), "IMG:/b.png");  // still cached
  EXPECT_EQ(PedidosPublico.load(), 3);
  // A bound in bytes: pictures of 10 bytes under a bound of 15 leave only the newest.
  EstablecerLimitesCacheProxy(15, 100);
  EXPECT_EQ(pedir("/d.png"), "IMG:/d.png");
  EXPECT_EQ(ArchivosProxy().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(ArchivoCacheProxy(Publico.Url(QStringLiteral("/d.png")))));
  // The other picture files of the account's cache are not the proxy's to remove.
  QFile logo(ArchivoCacheImagen(QStringLiteral("http://logo")));
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.write(QByteArray(100, 'L'));
  logo.close();
  EXPECT_EQ(pedir("/e.png"), "IMG:/e.png");
  EXPECT_TRUE(logo.exists());
}

TEST_F(ImagenesDestinos, DosDireccionesNoCompartenArchivo) {
  // Two addresses whose short hash collides (the old cache key) keep their own pictures.
  const QString base = Publico.Url(QStringLiteral("/p.png?v="));
  const QString primera = base + QStringLiteral("ab");
  QString segunda;
  const quint32 buscado = HashELF((primera + QStringLiteral("\r\n")).toUtf8());
  for (char x = '0'; x <= 'z' && segunda.isEmpty(); ++x)
    for (char y = '0'; y <= 'z' && segunda.isEmpty(); ++y) {
      const QString candidata = base + QLatin1Char(x) + QLatin1Char(y);
      if (candidata != primera && HashELF((candidata + QStringLiteral("\r\n")).toUtf8()) == buscado)
        segunda = candidata;
    }
  ASSERT_FALSE(segunda.isEmpty());
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.2"), primera).Cuerpo, "IMG:/p.png?v=ab");
  EXPECT_EQ(PedirYLeer(QStringLiteral("127.0.0.2"), segunda).Cuerpo, "IMG:/p.png?v=" + segunda.mid(base.size()).toUtf8());
  EXPECT_NE(ArchivoCacheProxy(primera), ArchivoCacheProxy(segunda));
  EXPECT_TRUE(ArchivoCacheProxy(primera).endsWith(
      QString::fromLatin1(QCryptographicHash::hash(primera.toUtf8(), QCryptographicHash::Sha256).toHex()) +
      QStringLiteral(".png")));
}

TEST(DireccionPublica, SoloLasDeInternet) {
  struct Caso {
    const char* Ip;
    bool Publica;
  };
  const Caso casos[] = {
      {"8.8.8.8", true},          {"200.45.1.9", true},        {"2800:3f0:4002::200e", true},
      {"127.0.0.1", false},       {"127.9.9.9", false},        {"::1", false},
      {"10.1.2.3", false},        {"172.16.0.1", false},       {"172.31.255.255", false},
      {"172.32.0.1", true},       {"192.168.0.10", false},     {"100.64.0.1", false},
      {"169.254.169.254", false}, {"fe80::1", false},          {"fe80::1%eth0", false},
      {"224.0.0.1", false},       {"ff02::1", false},          {"0.0.0.0", false},
      {"::", false},              {"255.255.255.255", false},  {"240.0.0.1", false},
      {"fc00::1", false},         {"fd12:3456::1", false},     {"::ffff:127.0.0.1", false},
      {"::ffff:8.8.8.8", true},   {"64:ff9b::10.0.0.1", false}, {"2002:c0a8:0001::1", false},
      {"2001:db8::1", false},     {"192.0.2.1", false},        {"198.18.0.1", false},
      {"nombre", false},          {"", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(DireccionIPPublica(QString::fromLatin1(c.Ip)), c.Publica) << c.Ip;
}

}  // namespace
