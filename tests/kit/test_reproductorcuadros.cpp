// The kit's frame player: the frames a strip gives, the order they play in, the timer's pace.
#include "kit/ureproductorcuadros.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// A strip of n frames of 10x10, frame i filled with a grey of 20*i.
QPixmap Tira(int n) {
  QImage imagen(10 * n, 10, QImage::Format_RGB32);
  QPainter p(&imagen);
  for (int i = 0; i < n; ++i) p.fillRect(10 * i, 0, 10, 10, QColor(20 * i, 20 * i, 20 * i));
  p.end();
  return QPixmap::fromImage(imagen);
}

int GrisDe(const QLabel& l) { return qRed(l.pixmap().toImage().pixel(0, 0)); }

}  // namespace

TEST(ReproductorCuadros, UnaTiraSeCortaEnCuadrosQueSeSucedenYVuelvenAlPrimero) {
  TReproductorCuadros r;
  r.CargarTira(Tira(4), 4);
  ASSERT_EQ(r.CantidadCuadros(), 4);
  EXPECT_EQ(r.CuadroActual(), 0);
  EXPECT_EQ(GrisDe(r), 0);
  std::vector<int> grises;
  for (int i = 0; i < 5; ++i) {
    r.Avanzar();
    grises.push_back(GrisDe(r));
  }
  EXPECT_EQ(grises, (std::vector<int>{20, 40, 60, 0, 20}));
  r.CargarCuadros({});
  EXPECT_EQ(r.CantidadCuadros(), 0);
  r.Avanzar();  // nothing to show, nothing breaks
  EXPECT_TRUE(r.pixmap().isNull());
}

TEST(ReproductorCuadros, ElTemporizadorRecorreElCicloYSeDetiene) {
  TReproductorCuadros r;
  r.CargarTira(Tira(4), 4);
  r.EstablecerDuracionCiclo(80);  // 20 ms per frame
  r.Iniciar();
  EXPECT_TRUE(r.Reproduciendo());
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.CuadroActual() == 2; }, 2000));
  r.Detener();
  EXPECT_FALSE(r.Reproduciendo());
  const int quieto = r.CuadroActual();
  QTest::qWait(60);
  EXPECT_EQ(r.CuadroActual(), quieto);

  // One frame: nothing to animate, the timer does not run.
  TReproductorCuadros uno;
  uno.CargarTira(Tira(1), 1);
  uno.Iniciar();
  EXPECT_FALSE(uno.Reproduciendo());
}
