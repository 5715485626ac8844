// The set-up assistant's background threads under ThreadSanitizer: the network scan's starter and
// its probes over a 127.0.0.x "network" with a scale listening on one address, and the serial
// port watcher relisting when the port list changes.
#include "platform/upuertoserie.h"
#include "scales/udescubrimientobalanzas.h"
#include "scales/utransportebalanza.h"
#include "tests/support/dispositivo_balanza_prueba.h"
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

using namespace balanzas;

namespace {

class DescubrimientoHilos : public EntornoDatos {
protected:
  void TearDown() override {
    InstalarFuenteIPLocal({});
    InstalarFuentePuertosSerie({});
    PuertosBalanza() = TPuertosBalanza{};
    EntornoDatos::TearDown();
  }
};

TEST_F(DescubrimientoHilos, LaBusquedaEnLaRedReparteLasDireccionesEntreSusSondeos) {
  TDispositivoBalanzaPrueba balanza;
  PuertosBalanza().Kretz = balanza.EscucharTCP(QStringLiteral("127.0.0.5"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  InstalarFuenteIPLocal([] { return QStringLiteral("127.0.0.9"); });
  QStringList avances, encontrados;
  TVistaBusquedaLAN v;
  v.MostrarProgreso = [](bool) {};
  v.MostrarAvanceLAN = [&](const QString& t) { avances << t; };
  v.MostrarRedLAN = [](const QString&) {};
  v.AgregarEncontrado = [&](const QString& d) { encontrados << d; };
  QObject contexto;
  QPointer<TPINGStarterThread> s = new TPINGStarterThread(&contexto, v, {});
  QEventLoop bucle;
  QObject::connect(s, &QThread::finished, &bucle, &QEventLoop::quit);
  QTimer::singleShot(120000, &bucle, &QEventLoop::quit);  // bounds a failure only
  s->start();
  bucle.exec();
  ASSERT_TRUE(s.isNull() || s->isFinished());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(encontrados, QStringList{QStringLiteral("127.0.0.5")});
  EXPECT_EQ(avances.size(), 254);
  EXPECT_EQ(avances.value(253), QStringLiteral("254/254"));
}

TEST_F(DescubrimientoHilos, ElVigilanteDePuertosRelistaYSeDetiene) {
  std::mutex m;
  std::vector<TPuertoSerieEquipo> puertos{{QStringLiteral("/dev/ttyS0"), {}, {}}};
  InstalarFuentePuertosSerie([&] {
    std::lock_guard l(m);
    return puertos;
  });
  QObject contexto;
  int relistados = 0;
  QEventLoop bucle;
  TRegMonitorThread monitor(&contexto, [&] {
    ++relistados;
    bucle.quit();
  }, 10);
  monitor.start();
  {
    std::lock_guard l(m);
    puertos.push_back({QStringLiteral("/dev/ttyUSB0"), {}, {}});
  }
  QTimer::singleShot(20000, &bucle, &QEventLoop::quit);  // bounds a failure only
  bucle.exec();
  monitor.Detener();
  EXPECT_TRUE(monitor.wait(20000));
  EXPECT_EQ(relistados, 1);
}

}  // namespace
