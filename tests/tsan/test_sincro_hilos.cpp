// Two scale sync jobs on their own threads at once, each on its own simulated Kretz scale, their
// log lines handed to panels on the main thread; then a job stopped while it waits for a reply.
#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "scales/uBalanzas.h"
#include "scales/usincrobalanzas.h"
#include "settings/udatosempresa.h"
#include "tests/support/entorno.h"
#include "tests/support/simulador_kretz.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TPanelHilos : public IPanelSincroBalanzas {
public:
  void IniciarProgreso(int m) override {
    Anotar();
    Maximo = m;
  }
  void AvanzarProgreso() override {
    Anotar();
    ++Pasos;
  }
  void AgregarMensaje(const QString& l) override {
    Anotar();
    Lineas << l;
  }
  int Maximo = -1;
  int Pasos = 0;
  QStringList Lineas;
  bool FueraDelPrincipal = false;

private:
  void Anotar() {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) FueraDelPrincipal = true;
  }
};

// Serves the jobs' hand-backs until they have ended (the bound only limits a failure).
bool ServirHastaQueTerminen(const std::vector<TSincroBalanzasThread*>& Hilos) {
  auto terminados = [&] {
    for (auto* h : Hilos)
      if (!h->isFinished()) return false;
    return true;
  };
  QEventLoop bucle;
  QTimer mirar;
  int vueltas = 0;
  QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
    if (terminados() || ++vueltas > 6000) bucle.quit();
  });
  mirar.start(10);
  if (!terminados()) bucle.exec();
  const bool ok = terminados();
  for (auto* h : Hilos) {
    if (!ok) h->SolicitarDetencion();
    h->wait();
  }
  return ok;
}

class SincroHilos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The pauses are the jobs' own business here; none is waited or recorded.
    EstablecerPausa([](int) {});
    sRazonSocial = QStringLiteral("Almacen Don Jose SRL");
    sDomicilio = QStringLiteral("Av. Siempreviva 742");
  }
  void TearDown() override {
    RestablecerPausa();
    PuertosBalanza() = TPuertosBalanza{};
    sRazonSocial.clear();
    sDomicilio.clear();
    EntornoDatos::TearDown();
  }

  static std::unique_ptr<TSincroBalanzasThread> Trabajo(const QString& Id, TPanelHilos& Panel) {
    TVentanaBalanzaPrueba lista;
    for (int i = 1; i <= 20; ++i)
      lista.Agregar(ProductoBalanza(QString::number(100 + i), QStringLiteral("PRODUCTO %1").arg(i), 10 + i));
    auto h = std::make_unique<TSincroBalanzasThread>();
    CopiarDataSet(h->TablaProductos, lista.Filas, true);
    h->ModeloBalanza = 0;
    h->TipoConexion = QStringLiteral("1");
    h->ConexionBalanza = QStringLiteral("127.0.0.1");
    h->LetraModelo = QString(ModeloBalanzaPorNumero(0).Letra);
    h->IdTrabajo = Id;
    h->Tiempos = TTiemposBalanza::Cortos();
    h->AsignarPanel(&Panel);
    return h;
  }
};

TEST_F(SincroHilos, DosTrabajosALaVezCadaUnoEnSuBalanza) {
  // Both jobs connect to the one port the settings name; the simulator serves each connection.
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  TPanelHilos uno, dos;
  auto a = Trabajo(QStringLiteral("0"), uno);
  auto b = Trabajo(QStringLiteral("1"), dos);
  a->start();
  b->start();
  ASSERT_TRUE(ServirHastaQueTerminen({a.get(), b.get()}));
  for (TPanelHilos* p : {&uno, &dos}) {
    EXPECT_FALSE(p->FueraDelPrincipal);
    EXPECT_EQ(p->Pasos, 20);
    ASSERT_FALSE(p->Lineas.isEmpty());
    EXPECT_TRUE(p->Lineas.last().contains(QStringLiteral("Correctos: 20"))) << p->Lineas.last().toStdString();
  }
}

TEST_F(SincroHilos, UnaDetencionTerminaElTrabajoQueEspera) {
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  PuertosBalanza().Kretz = sim.EscucharTCP();
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  sim.PorDefecto(TRespuestaKretz::Silencio);
  TPanelHilos panel;
  auto h = Trabajo(QStringLiteral("0"), panel);
  h->Tiempos = TTiemposBalanza{};  // a silent scale's real waits, which the stop must cut short
  h->start();
  QEventLoop bucle;
  QTimer::singleShot(300, &bucle, [&] {
    h->SolicitarDetencion();
    bucle.quit();
  });
  bucle.exec();
  ASSERT_TRUE(ServirHastaQueTerminen({h.get()}));
  EXPECT_FALSE(panel.FueraDelPrincipal);
}

}  // namespace
