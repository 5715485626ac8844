// The sale screen's promotion rows: stacked at the top of their area in creation order (with or
// without a layout of the area's own), the warm-grey band, the two labels' font, size and colours,
// the amount kept at the right edge whatever the description, and a row freed after the event.
#include "sale/ui/upanelpromocion.h"

#include "kit/MostrovaTheme.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

void Mostrar(QWidget& Area) {
  Area.resize(400, 300);
  Area.show();
  QCoreApplication::processEvents();
}

TEST(PanelPromocion, TresFilasApiladasEnElOrdenEnQueSeCrean) {
  // The area as the sale screen builds it (rows above a stretch), and a bare one.
  for (bool conCaja : {true, false}) {
    SCOPED_TRACE(conCaja);
    QWidget area;
    if (conCaja) {
      auto* caja = new QVBoxLayout(&area);
      caja->setContentsMargins(0, 0, 0, 0);
      caja->setSpacing(0);
      caja->addStretch(1);
    }
    std::vector<TPanelPromocion*> filas;
    for (const char* leyenda : {"DOS POR UNO", "CLIENTE", "EFECTIVO"})
      filas.push_back(new TPanelPromocion(QStringLiteral("$ 10,00"), QLatin1String(leyenda), &area));
    Mostrar(area);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(filas[size_t(i)]->geometry(), QRect(0, 35 * i, 400, 35));
      EXPECT_TRUE(filas[size_t(i)]->isVisible());
    }
    EXPECT_EQ(filas[2]->Leyenda(), "EFECTIVO");
    // A later row goes under the others, also after one left.
    filas[1]->Liberar();
    auto* cuarta = new TPanelPromocion(QStringLiteral("$ 1,00"), QStringLiteral("CUARTA"), &area);
    QCoreApplication::processEvents();
    EXPECT_EQ(filas[2]->geometry().top(), 35);
    EXPECT_EQ(cuarta->geometry().top(), 70);
    EXPECT_TRUE(cuarta->isVisible());
  }
}

TEST(PanelPromocion, LaBandaYSusEtiquetas) {
  QWidget area;
  auto* fila = new TPanelPromocion(QStringLiteral("$ 250,00"), QStringLiteral("2X1 GASEOSA COLA"), &area);
  Mostrar(area);
  EXPECT_EQ(fila->grab().toImage().pixelColor(200, 17), QColor(229, 224, 223));
  struct Caso {
    QLabel* etiqueta;
    QString texto;
    QColor color;
    Qt::Alignment lado;
  };
  for (const Caso& c : {Caso{fila->EtiquetaImporte(), "$ 250,00", QColor(Qt::red), Qt::AlignRight},
                        Caso{fila->EtiquetaLeyenda(), "2X1 GASEOSA COLA", QColor(Qt::black), Qt::AlignLeft}}) {
    SCOPED_TRACE(c.texto.toStdString());
    EXPECT_EQ(c.etiqueta->text(), c.texto);
    EXPECT_EQ(c.etiqueta->height(), 23);
    EXPECT_EQ(c.etiqueta->geometry().top(), 1);
    EXPECT_EQ(c.etiqueta->font().pointSize(), 11);
    if (!ObtenerTema().Fuente.isEmpty()) {
      EXPECT_EQ(c.etiqueta->font().family(), ObtenerTema().Fuente);
    }
    EXPECT_EQ(c.etiqueta->palette().color(QPalette::WindowText), c.color);
    EXPECT_TRUE(c.etiqueta->alignment() & c.lado);
  }
  EXPECT_EQ(fila->EtiquetaLeyenda()->geometry().left(), 1);
  EXPECT_EQ(fila->EtiquetaImporte()->geometry().right(), 400 - 2);
}

TEST(PanelPromocion, SinDescripcionElImporteSigueEnElBordeDerecho) {
  for (const char* leyenda : {"", "UNA LEYENDA"}) {
    SCOPED_TRACE(leyenda);
    QWidget area;
    auto* fila = new TPanelPromocion(QStringLiteral("$ 99,99"), QLatin1String(leyenda), &area);
    Mostrar(area);
    QLabel* importe = fila->EtiquetaImporte();
    EXPECT_TRUE(importe->isVisible());
    EXPECT_EQ(importe->geometry().right(), 400 - 2);
    EXPECT_GE(importe->width(), importe->sizeHint().width());
    // The red text is drawn at the right end of the band.
    const QImage imagen = fila->grab().toImage();
    bool rojo = false;
    for (int x = 300; x < 399 && !rojo; ++x)
      for (int y = 2; y < 24 && !rojo; ++y) {
        const QColor c = imagen.pixelColor(x, y);
        rojo = c.red() > 180 && c.green() < 120 && c.blue() < 120;
      }
    EXPECT_TRUE(rojo);
  }
}

TEST(PanelPromocion, UnaFilaLiberadaSaleDeInmediatoYSeLiberaDespuesDelEvento) {
  QWidget area;
  QPointer<TPanelPromocion> fila = new TPanelPromocion(QStringLiteral("$ 1,00"), QStringLiteral("X"), &area);
  fila->setObjectName(QStringLiteral("pnlPromoA1"));
  Mostrar(area);
  fila->Liberar();
  EXPECT_FALSE(fila.isNull());
  EXPECT_TRUE(fila->isHidden());
  EXPECT_EQ(area.findChild<TPanelPromocion*>(QStringLiteral("pnlPromoA1")), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(fila.isNull());
}

}  // namespace
