// The SVG image's click: a left press and release inside it, nothing else.
#include "kit/iconos.h"
#include "tests/support/entorno.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ImagenSVG : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
};

TEST_F(ImagenSVG, ClickSoloConElBotonIzquierdoDentroDeLaImagen) {
  TImagenSVG imagen;
  imagen.resize(40, 40);
  imagen.show();
  QSignalSpy clics(&imagen, &TImagenSVG::Click);

  QTest::mouseClick(&imagen, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clics.count(), 1);
  QTest::mouseClick(&imagen, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(clics.count(), 1);
  // Pressed inside, released after the pointer left the image: no click.
  QTest::mousePress(&imagen, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(&imagen, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(clics.count(), 1);
  // A release without its press (the press went to another widget) is no click either.
  QTest::mouseRelease(&imagen, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clics.count(), 1);
}

}  // namespace
