// The main window's weather after a demo login: the command and the hourly rule starting a fetch
// from the cloud's stand-in, the result on both clock panels and in the display document, the
// results it refuses, the failures that leave the screen as it was, and a close during a fetch.
#include "app/uclima.h"
#include "app/umain_paneles.h"
#include "app/ureloj_principal.h"

#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/servidor_crudo.h"
#include "tests/support/servidor_http.h"

#include "data/fechahora.h"
#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "sync/unube.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

#include <condition_variable>
#include <mutex>

namespace {

class ClimaMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    // A fetch the first show started (when an earlier test installed the program's hooks) ends
    // before this test counts its own.
    ASSERT_TRUE(EsperarFin());
    localidad = sLocalidad;
    pais = sPais;
    latitud = rLatitud;
    longitud = rLongitud;
    UltimaActualizacionClima = TFechaHora();
    // The fetch as the program starts it, counted.
    ventana->Enlaces.IniciarClima = [this](TfrmMain& v) {
      ++iniciados;
      v.IniciarHiloClima();
    };
    // No synchronisation run beside the clock's minute.
    ventana->Accion(QStringLiteral("actSincronizacionManual"))->setChecked(true);
  }
  void TearDown() override {
    sLocalidad = localidad;
    sPais = pais;
    rLatitud = latitud;
    rLongitud = longitud;
    UltimaActualizacionClima = TFechaHora();
    RestablecerReloj();
    EntornoMainDemo::TearDown();
  }

  // The fetch under way has ended and its completion event has run.
  bool EsperarFin() {
    return QTest::qWaitFor([&] { return ventana->HiloClima.isNull(); }, 30000);
  }
  void Actualizar() {
    ventana->Accion(QStringLiteral("actConfigActualizarClima"))->trigger();
    ASSERT_TRUE(EsperarFin());
  }

  struct TPantalla {
    QString localidad, actual, actual1, minima, maxima, clima, svg, svg1, hintImagen, hintActual1;
    TFechaHora ultima;
    bool operator==(const TPantalla&) const = default;
  };
  TPantalla Pantalla() const {
    TfrmMain& v = *ventana;
    return {v.lblLocalidad->text(), v.lbltempactual->text(), v.lbltempactual1->text(), v.lbltempmin->text(),
            v.lbltempmax->text(),   v.lblClima->text(),      v.imgClima->SVG(),        v.imgClima1->SVG(),
            v.imgClima->toolTip(),  v.lbltempactual1->toolTip(), UltimaActualizacionClima};
  }

  int iniciados = 0;
  QString localidad, pais;
  double latitud = 0, longitud = 0;
};

}  // namespace

// The demo branch ("La Plata", "ARGENTINA") asks by city; both panels, the hints, the display
// document and the last-fetch time follow.
TEST_F(ClimaMain, ElComandoMuestraElClimaDeLaSucursalDemo) {
  const QDateTime ahora = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
  EstablecerReloj([ahora] { return ahora; });
  EXPECT_EQ(sLocalidad, QStringLiteral("La Plata"));
  EXPECT_EQ(sPais, QStringLiteral("ARGENTINA"));
  ASSERT_NO_FATAL_FAILURE(Actualizar());
  EXPECT_EQ(iniciados, 1);
  EXPECT_TRUE(nube->Peticiones().contains(QStringLiteral("GET /api/WeatherCaches/getWeatherData 200")));

  const TPantalla p = Pantalla();
  EXPECT_EQ(p.localidad, QStringLiteral("La Plata"));
  EXPECT_EQ(p.actual, QStringLiteral("23 c"));
  EXPECT_EQ(p.actual1, QStringLiteral("23 c"));
  EXPECT_EQ(p.minima, QStringLiteral("Min: 18 c"));
  EXPECT_EQ(p.maxima, QStringLiteral("Max: 26 c"));
  EXPECT_EQ(p.clima, QStringLiteral("nubes dispersas"));
  EXPECT_EQ(p.hintImagen, QStringLiteral("nubes dispersas"));
  EXPECT_EQ(ventana->imgClima1->toolTip(), QStringLiteral("nubes dispersas"));
  EXPECT_EQ(p.hintActual1, QStringLiteral("La Plata"));
  EXPECT_EQ(p.ultima, TFechaHora::DesdeQDateTime(ahora));
  // The cloud's icon "03d" is index 19, in the mode's font colour, its background gone.
  EXPECT_EQ(p.svg, SVGClima(ventana->BGRASVGImageListClima->Imagenes, 19, ColorFuenteModo));
  EXPECT_EQ(p.svg1, p.svg);
  EXPECT_FALSE(p.svg.contains(QLatin1String("#A9CCDB")));

  const TClimaCD cd = ventana->FuenteCustomerDisplay().Clima();
  EXPECT_EQ(cd.Ciudad, QStringLiteral("La Plata"));
  EXPECT_EQ(cd.Minima, QStringLiteral("Min: 18 c"));
  EXPECT_EQ(cd.Maxima, QStringLiteral("Max: 26 c"));
  EXPECT_EQ(cd.Temperatura, QStringLiteral("23 c"));
  EXPECT_EQ(cd.Estado, QStringLiteral("nubes dispersas"));
}

// A branch without locality, country or coordinates never starts a fetch; a short locality
// without country asks by the coordinates, which the stand-in knows as the demo's.
TEST_F(ClimaMain, ElLugarDecideSiHayPedidoYDeQueForma) {
  sLocalidad.clear();
  sPais.clear();
  rLatitud = 0;
  rLongitud = 0;
  ventana->Accion(QStringLiteral("actConfigActualizarClima"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(iniciados, 0);
  EXPECT_TRUE(ventana->HiloClima.isNull());

  sLocalidad = QStringLiteral("LP");
  rLatitud = -34.9214;
  rLongitud = -57.9544;
  ASSERT_NO_FATAL_FAILURE(Actualizar());
  EXPECT_EQ(iniciados, 1);
  EXPECT_EQ(ventana->lbltempactual->text(), QStringLiteral("23 c"));
}

// A Sender that is no weather thread, and a thread whose temperature is still "--", change
// nothing on screen.
TEST_F(ClimaMain, ResultadosQueNoSeMuestran) {
  ASSERT_NO_FATAL_FAILURE(Actualizar());
  const TPantalla antes = Pantalla();
  ASSERT_EQ(antes.actual, QStringLiteral("23 c"));

  QObject otro;
  ventana->ClimaOnComplete(&otro);
  ventana->ClimaOnComplete(nullptr);
  EXPECT_EQ(Pantalla(), antes);

  tOpenClima sinTemperatura(TLugarClima{}, nullptr);
  sinTemperatura.Datos.Ubicacion = QStringLiteral("Otra");
  sinTemperatura.Datos.Descripcion = QStringLiteral("lluvia");
  sinTemperatura.Datos.Icono = 5;
  ventana->ClimaOnComplete(&sinTemperatura);
  EXPECT_EQ(Pantalla(), antes);

  // An index the list lacks shows the last icon.
  tOpenClima fuera(TLugarClima{}, nullptr);
  fuera.Datos.Temperatura = QStringLiteral("-2");
  fuera.Datos.Icono = 77;
  ventana->ClimaOnComplete(&fuera);
  EXPECT_EQ(ventana->lbltempactual->text(), QStringLiteral("-2 c"));
  EXPECT_EQ(ventana->imgClima->SVG(), SVGClima(ventana->BGRASVGImageListClima->Imagenes, 48, ColorFuenteModo));
}

// A cloud that says the name did not resolve, and one that closes unanswered: the labels, icons
// and the last-fetch time stay as the last good fetch left them.
TEST_F(ClimaMain, UnaFallaDejaLaPantallaComoEstaba) {
  ASSERT_NO_FATAL_FAILURE(Actualizar());
  const TPantalla antes = Pantalla();
  ASSERT_EQ(antes.actual, QStringLiteral("23 c"));
  const QByteArray cuerpo = R"({"data":{"name":"X","main":{"temp":5}}})";
  const QByteArray casos[] = {
      "HTTP/1.1 200 HOST NAME RESOLUTION FAILED\r\nContent-Type: application/json\r\nContent-Length: " +
          QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo,
      QByteArray(),
  };
  const QString url = UrlApiNube;
  for (const QByteArray& respuesta : casos) {
    SCOPED_TRACE(respuesta.left(40).toStdString());
    TServidorCrudoPrueba servidor(respuesta);
    servidor.Iniciar();
    UrlApiNube = servidor.Url(QStringLiteral("/api/"));
    ASSERT_NO_FATAL_FAILURE(Actualizar());
    EXPECT_EQ(servidor.Peticiones(), 1);
    EXPECT_EQ(Pantalla(), antes);
  }
  UrlApiNube = url;
}

// More than 60 minutes since the last good fetch: the clock's minute starts one fetch; at 60, none.
TEST_F(ClimaMain, ElRelojPideElClimaPasadosSesentaMinutos) {
  const QDateTime ahora = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
  EstablecerReloj([ahora] { return ahora; });
  struct Caso {
    int minutos;
    int pedidos;
  } casos[] = {{60, 0}, {61, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.minutos);
    iniciados = 0;
    UltimaActualizacionClima = TFechaHora::DesdeQDateTime(ahora.addSecs(-60 * c.minutos));
    ventana->Reloj->tmrSincronizarTimer();
    EXPECT_EQ(iniciados, c.pedidos);
    ASSERT_TRUE(EsperarFin());
  }
  // The fetch it started succeeded: the next minute asks nothing.
  EXPECT_EQ(UltimaActualizacionClima, TFechaHora::DesdeQDateTime(ahora));
  iniciados = 0;
  ventana->Reloj->tmrSincronizarTimer();
  EXPECT_EQ(iniciados, 0);
}

// The close joins a fetch the cloud leaves unanswered: the thread gives up the exchange when asked
// to stop, and its completion changes nothing.
TEST_F(ClimaMain, CerrarDuranteUnPedidoLoEspera) {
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
  const QString url = UrlApiNube;
  UrlApiNube = servidor.Url(QStringLiteral("/api/"));
  const TPantalla antes = Pantalla();
  ventana->Accion(QStringLiteral("actConfigActualizarClima"))->trigger();
  QPointer<tOpenClima> hilo = ventana->HiloClima;
  ASSERT_TRUE(hilo);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    std::lock_guard<std::mutex> l(m);
    return llego;
  }, 30000));
  ventana->FormClose();
  EXPECT_TRUE(!hilo || hilo->isFinished());
  QCoreApplication::processEvents();
  EXPECT_EQ(Pantalla(), antes);
  {
    std::lock_guard<std::mutex> l(m);
    soltar = true;
  }
  cv.notify_all();
  servidor.Detener();
  UrlApiNube = url;
}

// The sale screen with the demo branch's weather beside the clock.
TEST_F(ClimaMain, CapturaDeLaPantallaDeVentaConElClima) {
  ASSERT_NO_FATAL_FAILURE(Actualizar());
  ventana->resize(1280, 800);
  ventana->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("main_clima")));
  // The customisable panel's tab: the second clock's weather at its places.
  ventana->Paneles->pcDerecha->setCurrentWidget(ventana->Paneles->tabPanelPersonalizable);
  QCoreApplication::processEvents();
  QWidget* panel8 = ventana->Paneles->Panel8;
  ASSERT_NE(panel8, nullptr);
  const TPosicionesPanel8 p = PosicionesPanel8(panel8->width());
  EXPECT_EQ(ventana->lbltempactual1->parentWidget(), panel8);
  EXPECT_EQ(ventana->lbltempactual1->x(), p.TemperaturaIzquierda);
  EXPECT_EQ(ventana->imgClima1->x(), p.ImagenIzquierda);
  EXPECT_TRUE(ventana->lbltempactual1->isVisible());
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("main_clima_panel")));
  // An odd width: the halves go to the even pixel.
  panel8->resize(301, panel8->height());
  EXPECT_EQ(ventana->lbltempactual1->x(), 170);
  EXPECT_EQ(ventana->imgClima1->x(), 90);
}
