// The weather's screen rules and icons without a window, and its thread against the cloud's
// stand-in and against servers on 127.0.0.1 that fail the fetch.
#include "app/uclima.h"

#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_crudo.h"
#include "tests/support/servidor_http.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/semillas.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

QByteArray Respuesta(const QByteArray& lineaDeEstado, const QByteArray& cuerpo) {
  return "HTTP/1.1 " + lineaDeEstado + "\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

// The picture at 64 x 64 as the window's images draw it.
QImage Pintar(const QString& Svg) { return DibujarSVG(Svg, QSize(64, 64)).toImage(); }

}  // namespace

TEST(IconosClima, CuarentaYNueveDibujosValidosConSuFondo) {
  const QStringList iconos = SVGIconosClima();
  ASSERT_EQ(iconos.size(), 49);
  for (int i = 0; i < iconos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(QSvgRenderer(iconos.at(i).toUtf8()).isValid());
    EXPECT_TRUE(iconos.at(i).contains(QLatin1String(kColorFondoIconoClima)));
    EXPECT_EQ(iconos.at(i), iconos.at(DibujoIconoClima(i)));
  }
}

// Ten conditions are drawn; every other index repeats one of them, and the ten are distinct.
TEST(IconosClima, DiezCondicionesDibujadas) {
  const QSet<int> dibujadas = {0, 5, 6, 18, 19, 29, 31, 32, 43, 48};
  const QStringList iconos = SVGIconosClima();
  QSet<QString> distintos;
  for (int i = 0; i < 49; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(dibujadas.contains(DibujoIconoClima(i)));
    if (dibujadas.contains(i)) {
      EXPECT_EQ(DibujoIconoClima(i), i);
    }
    distintos.insert(iconos.at(i));
  }
  EXPECT_EQ(distintos.size(), 10);
  EXPECT_EQ(DibujoIconoClima(-1), 48);
  EXPECT_EQ(DibujoIconoClima(49), 48);
}

// What the screen shows: the drawing in the font colour, the background shape gone (also when
// painted), an index outside the list as the last icon.
TEST(IconosClima, ElFondoDesapareceYElDibujoTomaElColorDeLaFuente) {
  const QStringList iconos = SVGIconosClima();
  for (int i = 0; i < 49; ++i) {
    SCOPED_TRACE(i);
    const QString svg = SVGClima(iconos, i, QColor(Qt::white));
    EXPECT_FALSE(svg.contains(QLatin1String(kColorFondoIconoClima)));
    // The right of the round background, clear of every drawing.
    EXPECT_GT(qAlpha(Pintar(iconos.at(i)).pixel(59, 32)), 0);
    EXPECT_EQ(qAlpha(Pintar(svg).pixel(59, 32)), 0);
  }
  const QString nube = SVGClima(iconos, 19, QColor(Qt::white));
  EXPECT_FALSE(nube.contains(QLatin1String("#000000")));
  EXPECT_TRUE(nube.contains(QLatin1String("white")));
  for (int fuera : {-1, 49, 1000}) {
    SCOPED_TRACE(fuera);
    EXPECT_EQ(SVGClima(iconos, fuera, QColor(Qt::black)), SVGClima(iconos, 48, QColor(Qt::black)));
  }
  EXPECT_TRUE(SVGClima({}, 3, QColor(Qt::black)).isEmpty());
}

TEST(IconosClima, IndiceDentroDeLaLista) {
  struct Caso {
    int icono, cantidad, indice;
  } casos[] = {{0, 49, 0}, {48, 49, 48}, {-1, 49, 48}, {49, 49, 48}, {7, 5, 4}, {0, 0, -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.icono << "/" << c.cantidad);
    EXPECT_EQ(IndiceImagenClima(c.icono, c.cantidad), c.indice);
  }
}

// The halves of an odd width go to the even pixel.
TEST(Panel8, PosicionesDeLaTemperaturaYElIcono) {
  struct Caso {
    int ancho, temperatura, imagen;
  } casos[] = {{301, 170, 90}, {300, 170, 90}, {303, 172, 92}, {0, 20, -60}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ancho);
    const TPosicionesPanel8 p = PosicionesPanel8(c.ancho);
    EXPECT_EQ(p.TemperaturaIzquierda, c.temperatura);
    EXPECT_EQ(p.ImagenIzquierda, c.imagen);
  }
}

namespace {

// The stand-in with the demo account; the client logs in on its first call.
class HiloClima : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ASSERT_NO_FATAL_FAILURE(IniciarNube("demo"));
  }
  // One thread run to its completion event: what the event got, and whether the thread object was
  // freed after it.
  struct TFin {
    bool completo = false;
    bool remitenteEsElHilo = false;
    TDatosClima datos;
    bool liberado = false;
  };
  TFin Ejecutar(const TLugarClima& Lugar) {
    TFin fin;
    QObject propietario;
    auto* h = new tOpenClima(Lugar, &propietario);
    QPointer<tOpenClima> vigia(h);
    h->OnComplete = [&fin, h](QObject* Sender) {
      fin.completo = true;
      fin.remitenteEsElHilo = Sender == h;
      fin.datos = static_cast<tOpenClima*>(Sender)->Datos;
    };
    h->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fin.completo; }, 30000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fin.liberado = vigia.isNull();
    return fin;
  }
};

}  // namespace

TEST_F(HiloClima, TraeElClimaDeLaDemoYSeLibera) {
  const TFin fin = Ejecutar({QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0});
  EXPECT_TRUE(fin.remitenteEsElHilo);
  EXPECT_EQ(fin.datos.Temperatura, QStringLiteral("23"));
  EXPECT_EQ(fin.datos.Icono, 19);
  EXPECT_EQ(fin.datos.Ubicacion, QStringLiteral("La Plata"));
  EXPECT_TRUE(fin.liberado);
}

// A failed fetch still raises the completion event, with the start values, and frees the thread.
TEST_F(HiloClima, UnaFallaTerminaConLosValoresIniciales) {
  QString error;
  AsegurarToken(error);
  ASSERT_FALSE(TokenApiVacio()) << error.toStdString();
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
  } casos[] = {
      {"nombre no resuelto", Respuesta("200 HOST NAME RESOLUTION FAILED", R"({"data":{"main":{"temp":5}}})")},
      {"cierra sin responder", QByteArray()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TServidorCrudoPrueba servidor(c.respuesta);
    servidor.Iniciar();
    UrlApiNube = servidor.Url(QStringLiteral("/api/"));
    const TFin fin = Ejecutar({QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0});
    EXPECT_TRUE(fin.completo);
    EXPECT_EQ(fin.datos.Temperatura, QStringLiteral("--"));
    EXPECT_EQ(fin.datos.Maxima, QStringLiteral("Max: --"));
    EXPECT_EQ(fin.datos.Icono, 0);
    EXPECT_TRUE(fin.liberado);
  }
}

// An owner gone while the cloud keeps the fetch waiting: the thread ends on its own, calls
// nothing, and frees itself.
TEST_F(HiloClima, SinPropietarioSeLiberaAlTerminarSinLlamarANadie) {
  std::mutex m;
  std::condition_variable cv;
  bool llego = false, soltar = false;
  TServidorHttpPrueba servidor;
  servidor.Servidor().Get(R"(/api/.*)", [&](const httplib::Request&, httplib::Response& r) {
    std::unique_lock<std::mutex> l(m);
    llego = true;
    cv.notify_all();
    cv.wait_for(l, std::chrono::seconds(60), [&] { return soltar; });
    r.set_content(R"({"data":{"main":{"temp":5}}})", "application/json");
  });
  servidor.Iniciar();
  EstablecerIntentarLoginOnline(false);
  EstablecerTokenApi(QStringLiteral("tok-1"));
  UrlApiNube = servidor.Url(QStringLiteral("/api/"));
  auto* propietario = new QObject;
  bool llamado = false;
  auto* h = new tOpenClima({QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0}, propietario);
  QPointer<tOpenClima> vigia(h);
  h->OnComplete = [&llamado](QObject*) { llamado = true; };
  h->start();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    std::lock_guard<std::mutex> l(m);
    return llego;
  }, 30000));
  delete propietario;
  {
    std::lock_guard<std::mutex> l(m);
    soltar = true;
  }
  cv.notify_all();
  EXPECT_TRUE(QTest::qWaitFor([&] { return vigia.isNull(); }, 30000));
  EXPECT_FALSE(llamado);
  servidor.Detener();
}
