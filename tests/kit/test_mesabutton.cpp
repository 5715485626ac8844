// The table button painted into an image: shape, colours by state, the texts it leaves out, the
// timer and diners pictograms; and the routine that sets it free or occupied.
#include "kit/MesaButton.h"
#include "tests/support/entorno.h"

#include <QImage>

namespace {

QImage Pintar(TMesaButton& boton) {
  QImage imagen(boton.size(), QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::transparent);
  boton.render(&imagen, QPoint(), QRegion(), QWidget::RenderFlags());
  return imagen;
}

QColor Pixel(const QImage& imagen, int x, int y) { return QColor::fromRgba(imagen.pixel(x, y)); }

bool Transparente(const QImage& imagen, int x, int y) { return qAlpha(imagen.pixel(x, y)) == 0; }

// Opaque pixels of the rectangle that are dark: text or pictogram strokes on the light fills.
int Oscuros(const QImage& imagen, const QRect& zona) {
  int n = 0;
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    for (int x = zona.left(); x <= zona.right(); ++x)
      if (qAlpha(imagen.pixel(x, y)) == 255 && qGray(imagen.pixel(x, y)) < 90) ++n;
  return n;
}

struct Mesa96x60 : ::testing::Test {
  Mesa96x60() {
    boton.resize(96, 60);
    boton.NumeroMesa = 5;
    boton.setText(QStringLiteral("5"));
  }
  TMesaButton boton;
};

}  // namespace

TEST(MesaButtonForma, RectanguloRedondeaLaMitadAlPar) {
  // 94 x 0.95 = 89.3 and 58 x 0.95 = 55.1; a large table uses the whole button.
  EXPECT_EQ(RectanguloMesa(96, 60, false), QRect(QPoint(7, 5), QPoint(89, 55)));
  EXPECT_EQ(RectanguloMesa(96, 60, true), QRect(QPoint(2, 2), QPoint(94, 58)));
  // 12 x 0.95 = 11.4 -> 11 and 32 x 0.95 = 30.4 -> 30; halves go to the even neighbour:
  // 10 x 0.95 = 9.5 -> 10 and 50 x 0.95 = 47.5 -> 48.
  EXPECT_EQ(RectanguloMesa(14, 34, false), QRect(QPoint(3, 4), QPoint(11, 30)));
  EXPECT_EQ(RectanguloMesa(12, 52, false), QRect(QPoint(2, 4), QPoint(10, 48)));
}

TEST_F(Mesa96x60, MesaLibreCuadradaVerdeDentroDeSuRectangulo) {
  const QImage imagen = Pintar(boton);
  EXPECT_EQ(Pixel(imagen, 12, 30), QColor(0x8A, 0xDD, 0x7F));
  EXPECT_EQ(Pixel(imagen, 85, 30), QColor(0x8A, 0xDD, 0x7F));
  // The 2-pixel border on the left edge at x = 7, and nothing outside the shape.
  EXPECT_EQ(Pixel(imagen, 7, 30), QColor(0xDF, 0xDF, 0xDF));
  for (const QPoint fuera : {QPoint(3, 30), QPoint(93, 30), QPoint(48, 2), QPoint(48, 58), QPoint(5, 3)})
    EXPECT_TRUE(Transparente(imagen, fuera.x(), fuera.y())) << fuera.x() << "," << fuera.y();
  // The number is written in the middle.
  EXPECT_GT(Oscuros(imagen, QRect(38, 15, 20, 30)), 20);
}

TEST_F(Mesa96x60, ColorPorEstadoElPrimeroQueValeGana) {
  const struct {
    bool seleccionado, ocupado, habilitado;
    QColor relleno, borde;
  } casos[] = {
      {false, false, true, QColor(0x8A, 0xDD, 0x7F), QColor(0xDF, 0xDF, 0xDF)},
      {false, true, true, QColor(0xED, 0x56, 0x58), QColor(0xDF, 0xDF, 0xDF)},
      {true, false, true, QColor(0xFD, 0xDA, 0x5F), QColor(0xDF, 0xDF, 0xDF)},
      {true, true, true, QColor(0xFD, 0xDA, 0x5F), QColor(0xDF, 0xDF, 0xDF)},
      {true, true, false, QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)},
      {false, false, false, QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)},
  };
  for (const auto& c : casos) {
    boton.SetSeleccionado(c.seleccionado);
    boton.SetOcupado(c.ocupado);
    boton.setEnabled(c.habilitado);
    const QImage imagen = Pintar(boton);
    EXPECT_EQ(Pixel(imagen, 12, 30), c.relleno) << c.seleccionado << c.ocupado << c.habilitado;
    EXPECT_EQ(Pixel(imagen, 7, 30), c.borde) << c.seleccionado << c.ocupado << c.habilitado;
    EXPECT_EQ(boton.Estado(), c.habilitado ? 0 : 3);
  }
}

TEST_F(Mesa96x60, MesaRedondaGrandeLlenaElBotonYLaNormalDejaCincoPixeles) {
  boton.SetRedondo(true);
  QImage imagen = Pintar(boton);
  EXPECT_TRUE(Transparente(imagen, 3, 30));
  EXPECT_TRUE(Transparente(imagen, 92, 30));
  EXPECT_TRUE(Transparente(imagen, 12, 8));  // outside the curve, inside the square it would be
  EXPECT_EQ(Pixel(imagen, 12, 30), QColor(0x8A, 0xDD, 0x7F));

  boton.SetGrande(true);
  imagen = Pintar(boton);
  EXPECT_FALSE(Transparente(imagen, 3, 30));
  EXPECT_FALSE(Transparente(imagen, 48, 2));
  EXPECT_TRUE(Transparente(imagen, 2, 2));
  EXPECT_EQ(Pixel(imagen, 8, 30), QColor(0x8A, 0xDD, 0x7F));
}

TEST(MesaButtonTextos, CaptionBajoElNumero) {
  const struct {
    const char* caption;
    int numero;
    bool mostrar;
  } casos[] = {
      {"5", 5, false},          {"Eventual", 5, false},   {"CONSUMIDOR FINAL", 5, false},
      {"consumidor final", 7, false}, {"eVeNtUaL", 7, false}, {"Juan Pérez", 5, true},
      {"05", 5, true},          {"Eventual ", 5, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MostrarCaptionMesa(QString::fromUtf8(c.caption), c.numero), c.mostrar) << c.caption;
}

TEST_F(Mesa96x60, CaptionSeEscribeAbajoSalvoLosOmitidos) {
  const QRect franjaInferior(10, 46, 76, 8);
  boton.setText(QStringLiteral("Eventual"));
  EXPECT_EQ(Oscuros(Pintar(boton), franjaInferior), 0);
  boton.setText(QStringLiteral("Juan"));
  EXPECT_GT(Oscuros(Pintar(boton), franjaInferior), 5);
}

TEST(MesaButtonTextos, MinutosEnterosDesdeLaApertura) {
  const TFechaHora apertura = TFechaHora::Desde(2024, 3, 1, 21, 0, 0);
  EXPECT_EQ(TextoMinutosMesa(apertura, apertura.SumarSegundos(61 * 60 + 59)), QStringLiteral("61'"));
  EXPECT_EQ(TextoMinutosMesa(apertura, apertura.SumarMs(59999)), QStringLiteral("0'"));
  EXPECT_EQ(TextoMinutosMesa(apertura, apertura.SumarMinutos(-3)), QStringLiteral("3'"));
  EXPECT_EQ(TextoMinutosMesa(apertura, apertura.SumarDias(int64_t(2))), QStringLiteral("2880'"));
}

TEST_F(Mesa96x60, RelojYComensalesSoloCuandoHayValor) {
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 1), QTime(22, 1, 59)));
  boton.resize(120, 80);
  const QRect zonaReloj(5, 5, 16, 16);
  // The person pictogram sits left of the diners number, in the top right corner.
  const QRect zonaComensales(120 - 16 - 7 - 12, 5, 16, 16);
  QImage imagen = Pintar(boton);
  EXPECT_EQ(Oscuros(imagen, zonaReloj), 0);
  EXPECT_EQ(Oscuros(imagen, zonaComensales), 0);

  boton.HoraApertura = TFechaHora::Desde(2024, 3, 1, 21, 0, 0);
  boton.Comensales = 4;
  imagen = Pintar(boton);
  EXPECT_GT(Oscuros(imagen, zonaReloj), 5);
  EXPECT_GT(Oscuros(imagen, zonaComensales), 5);
  // "61'" to the right of the clock.
  EXPECT_GT(Oscuros(imagen, QRect(21, 6, 20, 14)), 5);
}

TEST(ConfigurarBotonMesa, OcupadoEsNoLibreYSeleccionadoSeCopia) {
  TMesaButton boton;
  const struct {
    bool libre, seleccionado;
  } casos[] = {{true, false}, {false, false}, {false, true}, {true, true}};
  for (const auto& c : casos) {
    ConfigurarBotonMesa(c.libre, &boton, c.seleccionado);
    EXPECT_EQ(boton.Ocupado(), !c.libre);
    EXPECT_EQ(boton.Seleccionado(), c.seleccionado);
  }
  ConfigurarBotonMesa(false, nullptr, true);
}
