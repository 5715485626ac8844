// The small controls and the combo routines: state colours of the rounded button, the label
// that tells its changes, filling the Lite combo from a dataset, the status button colours.
#include "kit/MostrovaLite.h"
#include "kit/SmallControls.h"
#include "kit/ucombos.h"
#include "data/ui/globales_ui.h"
#include "platform/memtable.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor kNormal(200, 0, 0);
const QColor kEncima(0, 200, 0);
const QColor kActivo(0, 0, 200);
const QColor kBorde(250, 250, 0);

void Configurar(TColorSpeedButton& b, int anchoBorde) {
  b.StateNormal = {kNormal, kBorde, anchoBorde};
  b.StateHover = {kEncima, kBorde, anchoBorde};
  b.StateActive = {kActivo, kBorde, anchoBorde};
  b.StateDisabled = {Qt::gray, kBorde, anchoBorde};
  b.resize(60, 40);
}

void Entrar(QWidget& w) {
  QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&w, &e);
}

// The button alone over a transparent image: its corners stay see-through.
QImage Pintar(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

void LlenarMedios(TMemTable& t) {
  t.AddFieldDef("id", TTipoCampo::Entero);
  t.AddFieldDef("sDescripcion", TTipoCampo::Texto, 50);
  t.CreateTable();
  t.Open();
  t.AgregarFila({1, QString("Efectivo")});
  t.AgregarFila({7, QString("Tarjeta")});
  t.AgregarFila({9, QString("Cuenta corriente")});
}

}  // namespace

TEST(RoundedColorSpeedButton, EligeElEstadoDeColorSegunElBoton) {
  const struct {
    bool toggle, pressed, encima, habilitado;
    QColor esperado;
  } casos[] = {
      {false, false, false, true, kNormal}, {false, false, true, true, kEncima},
      {true, true, true, true, kActivo},    {true, false, true, true, kEncima},
      {true, true, false, false, kActivo},  {false, false, false, false, Qt::gray},
  };
  for (const auto& c : casos) {
    TRoundedColorSpeedButton b;
    Configurar(b, 0);
    b.Toggle = c.toggle;
    b.Pressed = c.pressed;
    b.setEnabled(c.habilitado);
    if (c.encima) Entrar(b);
    const QImage img = Pintar(b);
    EXPECT_EQ(img.pixelColor(30, 20), c.esperado)
        << c.toggle << c.pressed << c.encima << c.habilitado;
  }
}

TEST(RoundedColorSpeedButton, BordeCeroTomaElRellenoYLasEsquinasQuedanTransparentes) {
  TRoundedColorSpeedButton sinBorde;
  Configurar(sinBorde, 0);
  QImage img = Pintar(sinBorde);
  EXPECT_EQ(img.pixelColor(30, 0), kNormal);
  EXPECT_EQ(img.pixelColor(0, 20), kNormal);
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);

  TRoundedColorSpeedButton conBorde;
  Configurar(conBorde, 2);
  img = Pintar(conBorde);
  EXPECT_EQ(img.pixelColor(30, 0), kBorde);
  EXPECT_EQ(img.pixelColor(30, 1), kBorde);
  EXPECT_EQ(img.pixelColor(30, 2), kNormal);
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
}

TEST(ColorSpeedButton, ToggleAlternaPressedYDisparaLaAccion) {
  QAction accion("Mesas");
  int disparos = 0;
  QObject::connect(&accion, &QAction::triggered, [&disparos] { ++disparos; });
  TRoundedColorSpeedButton b;
  b.AsignarAccion(&accion);
  EXPECT_EQ(b.text(), "Mesas");
  b.Toggle = true;
  b.click();
  EXPECT_TRUE(b.Pressed);
  b.click();
  EXPECT_FALSE(b.Pressed);
  EXPECT_EQ(disparos, 2);
  accion.setEnabled(false);
  EXPECT_FALSE(b.isEnabled());
}

TEST(ChangeLabel, AvisaUnaVezDespuesDeTomarElTexto) {
  TChangeLabel etiqueta("inicial");
  QStringList vistos;
  QObject::connect(&etiqueta, &TChangeLabel::OnTextChanged,
                   [&vistos](TChangeLabel* l) { vistos << l->text(); });
  etiqueta.setText("Peso: 1,250 kg");
  EXPECT_EQ(vistos, QStringList({"Peso: 1,250 kg"}));
  etiqueta.setText("Peso: 1,250 kg");
  EXPECT_EQ(vistos.size(), 1);
  etiqueta.setProperty("text", "otro");
  EXPECT_EQ(vistos, QStringList({"Peso: 1,250 kg", "otro"}));
}

TEST(Combos, LlenarComboDesdeDataSetReemplazaLosItemsYSeleccionaElPrimero) {
  TMemTable medios;
  LlenarMedios(medios);
  medios.Next();  // not at the first record: the routine starts there
  TMostrovaLiteComboBox combo;
  combo.AgregarItem("99", "viejo");
  LlenarComboDesdeDataSet(&combo, medios, "id", "sDescripcion");
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.itemText(1), "Tarjeta");
  combo.setCurrentIndex(1);
  EXPECT_EQ(combo.DataSeleccionado(), "7");

  TMemTable vacia;
  vacia.AddFieldDef("id", TTipoCampo::Entero);
  vacia.AddFieldDef("sDescripcion", TTipoCampo::Texto, 50);
  vacia.CreateTable();  // closed: the routine opens it
  LlenarComboDesdeDataSet(&combo, vacia, "id", "sDescripcion");
  EXPECT_TRUE(vacia.Active());
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(Combos, CargarComboDesdeDataSetLlenaElComboLite) {
  InstalarComboLite();
  TMemTable medios;
  LlenarMedios(medios);
  TMostrovaLiteComboBox combo;
  CargarComboDesdeDataSet(&combo, medios, "id", "sDescripcion");
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(2), "Cuenta corriente");
  EXPECT_EQ(combo.DataSeleccionado(), "1");
  combo.setCurrentIndex(2);
  EXPECT_EQ(combo.DataSeleccionado(), "9");
  InstalarGanchosComboLite({});
}

TEST(Combos, PintarBotonEstadoUsaElAmarilloElVerdeOElRojo) {
  const struct {
    bool ok, advertencia;
    QColor normal, activo, encima;
  } casos[] = {
      {true, true, QColor(0xFD, 0xDA, 0x4B), QColor(0xE8, 0xBA, 0x02), QColor(0xFE, 0xE4, 0x7E)},
      {true, false, QColor(0x7B, 0xC4, 0x7B), QColor(0x95, 0xFD, 0xC1), QColor(0x00, 0xE6, 0x00)},
      {false, false, QColor(0xEE, 0x55, 0x55), QColor(0xFF, 0x00, 0x00), QColor(0xEA, 0x2B, 0x2B)},
  };
  for (const auto& c : casos) {
    TColorSpeedButton b;
    PintarBotonEstado(c.ok, &b, c.advertencia);
    EXPECT_EQ(b.StateNormal.Color, c.normal) << c.ok << c.advertencia;
    EXPECT_EQ(b.StateActive.Color, c.activo) << c.ok << c.advertencia;
    EXPECT_EQ(b.StateHover.Color, c.encima) << c.ok << c.advertencia;
  }
}
