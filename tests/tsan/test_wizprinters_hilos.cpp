// The printer assistant's scan under ThreadSanitizer: the window closed and freed while its
// probes still run, one of them held by a device that answers only during the close, and the
// network list changed on the main thread while the probes read their copy of it.
#include "data/globales_utilidades.h"
#include "kit/ThemeButton.h"
#include "printing/ui/uwizprinters.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WizprintersHilos : public EntornoDatos {
protected:
  void TearDown() override {
    Impresoras.clear();
    EntornoDatos::TearDown();
  }
};

TEST_F(WizprintersHilos, CerrarYLiberarLaVentanaDuranteLaBusqueda) {
  TImpresoraRedPrueba encontrado(QStringLiteral("127.0.0.9"), 0);
  TImpresoraRedPrueba retenido(QStringLiteral("127.0.0.3"), encontrado.Puerto());
  retenido.Retener();
  auto v = std::make_unique<TfrmWizprinters>();
  TParametrosBusqueda p;
  p.IPLocal = [] { return QStringLiteral("127.0.0.5"); };
  p.Puerto = encontrado.Puerto();
  p.EsperaSondaMs = 30000;  // the held probe is waited for, not timed out
  p.EsperaPruebaMs = 30000;
  v->ParametrosBusqueda = p;
  v->btnBuscar->click();
  // The settings may change the list meanwhile: the probes read the copy taken at the start.
  for (int i = 0; i < 50; ++i) Impresoras << QStringLiteral("127.0.0.%1").arg(100 + i);
  ASSERT_TRUE(QTest::qWaitFor([&] { return v->lbNuevos->topLevelItemCount() == 1; }, 60000));
  QTimer::singleShot(50, v.get(), [&] { retenido.Soltar(); });
  v->actOK->trigger();
  EXPECT_EQ(v->Busqueda(), nullptr);
  EXPECT_EQ(v->lbNuevos->topLevelItemCount(), 1);
  v.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_GE(retenido.EsperarRecibidos(2).size(), 2);  // the held probe did connect, during the close
}

// The caller frees the window without closing it: the scan is stopped all the same.
TEST_F(WizprintersHilos, LiberarLaVentanaSinCerrarlaDetieneLaBusqueda) {
  TImpresoraRedPrueba retenido(QStringLiteral("127.0.0.3"), 0);
  retenido.Retener();
  auto v = std::make_unique<TfrmWizprinters>();
  TParametrosBusqueda p;
  p.IPLocal = [] { return QStringLiteral("127.0.0.5"); };
  p.Puerto = retenido.Puerto();
  v->ParametrosBusqueda = p;  // the held probe ends by its 900 ms time-out
  v->btnBuscar->click();
  // The first twenty probes are out, the held one among them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return v->lblNuevos->text() == QStringLiteral("20/254"); }, 60000));
  ASSERT_NE(v->Busqueda(), nullptr);
  v.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace
