// The probe of the display's pictures against HTTP servers on 127.0.0.1: one that has some of the
// pictures, one that accepts connections and never answers, and none at all.
#include "printing/ucustomerdisplay.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tools/nube-local/apuntar.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <set>

namespace {

// Id of the one company in the source. The server names pictures after it, as id, a hyphen, the
// number and .png, so the expected addresses are built from this constant too.
const QString kEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");

// Only what the probe reads: the company table.
class TFuenteEmpresa : public TFuenteCustomerDisplay {
public:
  // Fills a one-row company table in memory. Append and Post must both run before a probe starts,
  // because the row exists only once it is posted.
  explicit TFuenteEmpresa(const QString& Empresa = kEmpresa) {
    m_empresas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
    m_empresas.CreateTable();
    m_empresas.Open();
    m_empresas.Append();
    m_empresas.FieldByName(QStringLiteral("id")).SetAsString(Empresa);
    m_empresas.Post();
  }
  std::vector<TRengVentas*> Renglones() override { return {}; }
  std::vector<TEntradaPanelPromocion> PanelesPromocion() override { return {}; }
  bool MesaEnPantalla() override { return false; }
  TPanelesTotalesCD PanelesTotales() override { return {}; }
  TMemTable& Clientes() override { return m_vacia; }
  TMemTable& Productos() override { return m_vacia; }
  TMemTable& ProductosExtendido() override { return m_vacia; }
  TMemTable& Vendedores() override { return m_vacia; }
  TMemTable& Promociones() override { return m_vacia; }
  TMemTable& Empresas() override { return m_empresas; }
  TMemTable& tblPedidosKVS() override { return m_vacia; }
  TClimaCD Clima() override { return {}; }
  QString URLQRMercadoPago() override { return {}; }
  TEfectivoCD Efectivo() override { return {}; }
  TTarjetaCD Tarjeta() override { return {}; }

private:
  // m_vacia is a single table that stands for each list the probe has no use for, so a row added
  // to it would show up in all of them.
  TMemTable m_empresas, m_vacia;
};

// Runs an HTTP server that notes each request and answers 200 or 404 by whether the name is in
// m_existentes. A test chooses the pictures with Existen, points the global base address at the
// server and runs the probe with Sondear.
class ImagenesPantallaCliente : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The picture lists belong to the process, not to the fixture, so what an earlier test found
    // is dropped before this one starts.
    OlvidarImagenesCD();
    m_base = UrlImagenesPantallaCliente;
    // httplib also sends HEAD requests to a Get handler, so this one route sees the probe's
    // requests. It runs on a thread of the server, which is why the list of requests is filled
    // under the mutex.
    m_servidor.Servidor().Get(R"(/img/(.*))", [this](const httplib::Request& q, httplib::Response& r) {
      const std::string nombre = q.matches[1];
      {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pedidas.push_back({q.method, nombre});
      }
      r.status = m_existentes.count(nombre) ? 200 : 404;
      r.set_content("png", "image/png");
    });
    m_servidor.Iniciar();
  }
  void TearDown() override {
    OlvidarImagenesCD();
    m_servidor.Detener();
    // The base address is a global setting. Without putting it back, later tests would keep an
    // address whose server has stopped.
    UrlImagenesPantallaCliente = m_base;
    EntornoDatos::TearDown();
  }
  // Replaces the whole set instead of adding to it: after Existen({2}) only the name ending in
  // -2.png answers 200.
  void Existen(std::initializer_list<int> Numeros) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_existentes.clear();
    for (int n : Numeros) m_existentes.insert(kEmpresa.toStdString() + "-" + std::to_string(n) + ".png");
  }
  // Runs one probe to its end; whether it said the addresses changed.
  bool Sondear() {
    // Both spies are connected before the probe starts, so no signal can be missed.
    QSignalSpy Terminada(&SondaImagenesCD(), &TSondaImagenesCD::Terminada);
    QSignalSpy Cambiadas(&SondaImagenesCD(), &TSondaImagenesCD::ImagenesCambiadas);
    EXPECT_TRUE(TCustomerDisplay::DescargarImagenes(m_fuente));
    // The wait runs the event loop, which lets signals sent from another thread arrive. It gives
    // up after 30 seconds.
    EXPECT_TRUE(Terminada.wait(30000));
    // Exactly one change signal counts as a change, so a probe that announced it twice would also
    // give false.
    return Cambiadas.count() == 1;
  }
  QString Base() const { return m_servidor.Url(QStringLiteral("/img/")); }
  // Cuts the address at the question mark, since the part after it differs on each probe and can't
  // be compared with a fixed text.
  static QString Sin(const QString& Direccion) { return Direccion.section(u'?', 0, 0); }

  TServidorHttpPrueba m_servidor;
  TFuenteEmpresa m_fuente;
  std::mutex m_mutex;
  std::vector<std::pair<std::string, std::string>> m_pedidas;
  std::set<std::string> m_existentes;

private:
  QString m_base;
};

TEST_F(ImagenesPantallaCliente, LasImagenesQueExistenEnOrdenConUnGuidNuevoCadaVez) {
  UrlImagenesPantallaCliente = Base();
  // Pictures 1, 2 and 5 go to the advertising list, in that order, while 11 becomes the promotions
  // background. That is why four existing pictures give a list of three.
  Existen({1, 2, 5, 11});
  ASSERT_TRUE(Sondear());
  QStringList Primera = ImagenesPublicidad();
  ASSERT_EQ(Primera.size(), 3);
  const QString Prefijo = Base() + kEmpresa + u'-';
  EXPECT_EQ(Sin(Primera[0]), Prefijo + QStringLiteral("1.png"));
  EXPECT_EQ(Sin(Primera[1]), Prefijo + QStringLiteral("2.png"));
  EXPECT_EQ(Sin(Primera[2]), Prefijo + QStringLiteral("5.png"));
  const QRegularExpression Guid(
      QStringLiteral("^[^?]+\\?[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  for (const QString& u : Primera) EXPECT_TRUE(Guid.match(u).hasMatch()) << u.toStdString();
  EXPECT_EQ(Sin(FondoPromociones()), Prefijo + QStringLiteral("11.png"));
  EXPECT_TRUE(ImagenesPublicidadSondeadas());
  {
    // Eleven HEAD requests, one per picture, in number order.
    std::lock_guard<std::mutex> l(m_mutex);
    // m_pedidas is never emptied, so this count holds only here, before the second probe adds its
    // own requests.
    ASSERT_EQ(m_pedidas.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
      EXPECT_EQ(m_pedidas[i].first, "HEAD");
      EXPECT_EQ(m_pedidas[i].second, kEmpresa.toStdString() + "-" + std::to_string(i + 1) + ".png");
    }
  }

  // The next probe gives the same pictures new addresses; without picture 11 the background
  // stays as it was.
  const QString Fondo = FondoPromociones();
  Existen({2});
  ASSERT_TRUE(Sondear());
  ASSERT_EQ(ImagenesPublicidad().size(), 1);
  // Primera[1] was picture 2, now the only one left: the path is equal, but the part after the
  // question mark must differ.
  EXPECT_EQ(Sin(ImagenesPublicidad()[0]), Sin(Primera[1]));
  EXPECT_NE(ImagenesPublicidad()[0], Primera[1]);
  EXPECT_EQ(FondoPromociones(), Fondo);

  // Nothing found twice running: nothing changed, no update asked for.
  Existen({});
  // The first empty probe goes from one picture to none, which is a change. The second goes from
  // none to none, so Sondear gives false.
  EXPECT_TRUE(Sondear());
  EXPECT_FALSE(Sondear());
  EXPECT_TRUE(ImagenesPublicidad().isEmpty());
  EXPECT_EQ(FondoPromociones(), Fondo);
}

TEST_F(ImagenesPantallaCliente, SinDireccionBaseNoSeHaceNingunaPeticion) {
  UrlImagenesPantallaCliente.clear();
  Existen({1});
  EXPECT_FALSE(TCustomerDisplay::DescargarImagenes(m_fuente));
  EXPECT_FALSE(SondaImagenesCD().EnCurso());
  // Gives any queued event a chance to run before checking that no request was made.
  QCoreApplication::processEvents();
  std::lock_guard<std::mutex> l(m_mutex);
  EXPECT_TRUE(m_pedidas.empty());
  EXPECT_TRUE(ImagenesPublicidad().isEmpty());
  EXPECT_FALSE(ImagenesPublicidadSondeadas());
}

TEST_F(ImagenesPantallaCliente, UnServidorQueNoContestaNoDetieneElHiloPrincipal) {
  // The listener's backlog completes the connection; nobody ever reads the request.
  QTcpServer Mudo;
  // Port 0 lets the system pick a free port, which is read back for the address below.
  ASSERT_TRUE(Mudo.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  Mudo.pauseAccepting();
  UrlImagenesPantallaCliente = QStringLiteral("http://127.0.0.1:%1/img/").arg(Mudo.serverPort());
  QSignalSpy Terminada(&SondaImagenesCD(), &TSondaImagenesCD::Terminada);
  ASSERT_TRUE(TCustomerDisplay::DescargarImagenes(m_fuente));
  // A second probe is not started while one runs.
  EXPECT_FALSE(TCustomerDisplay::DescargarImagenes(m_fuente));

  // The main thread goes on handling its events while the request waits.
  int Vueltas = 0;
  QTimer Reloj;
  // A timer of zero interval fires on each turn of the event loop, so 200 ticks show that the main
  // thread was not blocked by the waiting request.
  Reloj.setInterval(0);
  QObject::connect(&Reloj, &QTimer::timeout, [&] { ++Vueltas; });
  Reloj.start();
  while (Vueltas < 200) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Reloj.stop();
  EXPECT_TRUE(SondaImagenesCD().EnCurso());
  EXPECT_EQ(Terminada.count(), 0);

  // Stopped at program end: the probe gives up after its current request and changes nothing.
  SondaImagenesCD().Detener();
  EXPECT_FALSE(SondaImagenesCD().EnCurso());
  // Delivers whatever the stop may have left queued, so that a late Terminada would be counted by
  // the next check.
  QCoreApplication::processEvents();
  EXPECT_EQ(Terminada.count(), 0);
  EXPECT_FALSE(ImagenesPublicidadSondeadas());
}

// The demo account's pictures on the stand-in's web site, where --apuntar-config points the
// installation.
TEST_F(ImagenesPantallaCliente, LaCuentaDemoTieneDosImagenesYElFondo) {
  // Declared before Nube, so it is destroyed after it and the folder outlasts the server that uses
  // it.
  QTemporaryDir Carpeta;
  TNubeLocal Nube(Carpeta.path(), QStringLiteral("demo"));
  ASSERT_GT(Nube.Iniciar(), 0);
  const QString Config = Carpeta.filePath(QStringLiteral("config.json"));
  {
    // The inner block closes the file, which writes the braces to disk before
    // ApuntarConfiguracionANube works on the same path.
    QFile f(Config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}");
  }
  ApuntarConfiguracionANube(Config, Nube);
  QFile f(Config);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(f.readAll(), d));
  const TJsonValor* Local = JsonMiembro(d, "local");
  ASSERT_NE(Local, nullptr);
  UrlImagenesPantallaCliente = JsonTexto(*Local, QStringLiteral("UrlImagenesPantallaCliente"));
  EXPECT_EQ(UrlImagenesPantallaCliente, Nube.UrlImagenesPantallaCliente());

  // The demo account has its own company id, so the fixture's m_fuente would ask for the wrong
  // names.
  TFuenteEmpresa Demo(QString::fromLatin1(IdEmpresaDemo));
  QSignalSpy Terminada(&SondaImagenesCD(), &TSondaImagenesCD::Terminada);
  ASSERT_TRUE(TCustomerDisplay::DescargarImagenes(Demo));
  ASSERT_TRUE(Terminada.wait(30000));
  const QString Prefijo = UrlImagenesPantallaCliente + QString::fromLatin1(IdEmpresaDemo) + u'-';
  ASSERT_EQ(ImagenesPublicidad().size(), 2);
  EXPECT_EQ(Sin(ImagenesPublicidad()[0]), Prefijo + QStringLiteral("1.png"));
  EXPECT_EQ(Sin(ImagenesPublicidad()[1]), Prefijo + QStringLiteral("2.png"));
  EXPECT_EQ(Sin(FondoPromociones()), Prefijo + QStringLiteral("11.png"));
  // What the display's browser then fetches is a picture.
  TPeticionHttp p;
  // The address is used whole, with the part after the question mark, as the display would request
  // it.
  p.Url = ImagenesPublicidad()[0];
  const TRespuestaHttp r = THttpCliente().Get(p);
  EXPECT_EQ(r.Cabecera("Content-Type"), QByteArray("image/png"));
  const QImage Imagen = QImage::fromData(r.Cuerpo, "PNG");
  // Data that can't be decoded gives a null image of size 0x0, so this check also proves that the
  // body is a valid PNG.
  EXPECT_EQ(Imagen.size(), QSize(640, 360));
}

}  // namespace
