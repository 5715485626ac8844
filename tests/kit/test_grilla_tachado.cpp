// The footer grid's row style on a real offscreen grid: a row struck out paints struck out (the
// font its delegate paints with, and a line drawn across the gaps between the letters), bold
// alone as before, and a column that shows no text paints only its colour and is not searched.
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

namespace {

// The grid's own delegate, noting what each cell is painted with.
class TDelegadoTestigo : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    QStyleOptionViewItem o = opcion;
    initStyleOption(&o, i);
    fuentes[{i.row(), i.column()}] = o.font;
    textos[{i.row(), i.column()}] = o.text;
    QStyledItemDelegate::paint(p, opcion, i);
  }
  QFont Fuente(int Fila, int Columna) const { return fuentes.value({Fila, Columna}); }
  QString Texto(int Fila, int Columna) const { return textos.value({Fila, Columna}); }
  mutable QMap<std::pair<int, int>, QFont> fuentes;
  mutable QMap<std::pair<int, int>, QString> textos;
};

const QColor kFondoTipo(253, 217, 215);

TColumnaGrilla Col(const char* Campo) {
  TColumnaGrilla c;
  c.Campo = c.Titulo = QLatin1String(Campo);
  return c;
}

class GrillaTachado : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    t.AddFieldDef(QStringLiteral("Tipo"), TTipoCampo::Texto, 3);
    t.AddFieldDef(QStringLiteral("Cliente"), TTipoCampo::Memo);
    t.CreateTable();
    t.Open();
    // The same text on both rows, with gaps a strike-out line crosses.
    t.AgregarFila({QStringLiteral("FCB"), QStringLiteral("i i i i i i i i")});
    t.AgregarFila({QStringLiteral("NCB"), QStringLiteral("i i i i i i i i")});
    TColumnaGrilla tipo = Col("Tipo");
    tipo.SinTexto = true;
    g.AsignarDatos(&t, {tipo, Col("Cliente")});
    g.setItemDelegate(&testigo);
    g.AsignarEstiloCelda([](int, const QString& Campo, QColor& Fondo, QColor&) {
      if (Campo == QLatin1String("Tipo")) Fondo = kFondoTipo;
    });
    g.resize(500, 200);
    g.setColumnWidth(0, 60);
    g.setColumnWidth(1, 300);
    g.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos())
        EXPECT_FALSE(linea.contains(QLatin1String("clave"), Qt::CaseInsensitive)) << linea.toStdString();
    EntornoDatos::TearDown();
  }

  // The viewport as painted now, with no row selected (a selected row takes the highlight).
  QImage Pintar() {
    g.selectionModel()->clearSelection();
    g.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    testigo.fuentes.clear();
    testigo.textos.clear();
    return g.viewport()->grab().toImage();
  }
  // The longest run of dark pixels along any line of a cell (inside its borders).
  int TiradaOscuraMasLarga(const QImage& Imagen, int Fila, int Columna) const {
    const QRect r = g.visualRect(g.model()->index(Fila, Columna)).adjusted(2, 2, -2, -2);
    const qreal dpr = Imagen.devicePixelRatio();
    int mejor = 0;
    for (int y = int(r.top() * dpr); y <= int(r.bottom() * dpr); ++y) {
      int tirada = 0;
      for (int x = int(r.left() * dpr); x <= int(r.right() * dpr); ++x) {
        tirada = Imagen.pixelColor(x, y).lightness() < 128 ? tirada + 1 : 0;
        mejor = std::max(mejor, tirada);
      }
    }
    return mejor;
  }

  // The delegate outlives the grid that paints with it.
  TMemTable t;
  TDelegadoTestigo testigo;
  TGrillaConPie g;
};

TEST_F(GrillaTachado, LaFilaTachadaSePintaTachadaYLaNegritaSigueComoAntes) {
  g.AsignarEstiloFilaTexto([](int Fila, TEstiloTextoFila& e) {
    e.Color = QColor(Qt::black);
    e.Tachado = Fila == 1;
  });
  QImage imagen = Pintar();
  ASSERT_TRUE(testigo.fuentes.contains(std::make_pair(1, 1)));
  EXPECT_TRUE(testigo.Fuente(1, 1).strikeOut());
  EXPECT_FALSE(testigo.Fuente(1, 1).bold());
  EXPECT_FALSE(testigo.Fuente(0, 1).strikeOut());
  // The line runs across the gaps: far longer than any letter's own stroke.
  const int plana = TiradaOscuraMasLarga(imagen, 0, 1);
  const int tachada = TiradaOscuraMasLarga(imagen, 1, 1);
  EXPECT_GT(tachada, 3 * std::max(plana, 1)) << plana << " " << tachada;

  // The colour-and-bold style of existing callers: bold, never struck out; cleared, neither.
  g.AsignarEstiloFila([](int Fila, QColor& Color, bool& Negrita) {
    Color = QColor(Qt::black);
    Negrita = Fila == 1;
  });
  imagen = Pintar();
  EXPECT_TRUE(testigo.Fuente(1, 1).bold());
  EXPECT_FALSE(testigo.Fuente(1, 1).strikeOut());
  EXPECT_LT(TiradaOscuraMasLarga(imagen, 1, 1), tachada);
  g.AsignarEstiloFila({});
  Pintar();
  EXPECT_FALSE(testigo.Fuente(1, 1).bold());
  EXPECT_FALSE(testigo.Fuente(1, 1).strikeOut());
}

TEST_F(GrillaTachado, LaColumnaSinTextoPintaSoloSuColor) {
  const QImage imagen = Pintar();
  for (int fila : {0, 1}) {
    SCOPED_TRACE(fila);
    EXPECT_TRUE(g.model()->index(fila, 0).data().toString().isEmpty());
    EXPECT_TRUE(testigo.Texto(fila, 0).isEmpty());
    EXPECT_EQ(g.model()->index(fila, 0).data(Qt::BackgroundRole).value<QColor>(), kFondoTipo);
    EXPECT_EQ(TiradaOscuraMasLarga(imagen, fila, 0), 0);
    const QPoint centro = g.visualRect(g.model()->index(fila, 0)).center() * imagen.devicePixelRatio();
    EXPECT_EQ(imagen.pixelColor(centro), kFondoTipo);
  }
  // The value is still there for the code; the user's search does not find what is not shown.
  EXPECT_EQ(g.ValorEnFila(1, QStringLiteral("Tipo")).toString(), QStringLiteral("NCB"));
  EXPECT_EQ(g.Buscar(QStringLiteral("NCB"), false), -1);
  EXPECT_EQ(g.Buscar(QStringLiteral("i i"), false), 0);
}

}  // namespace
