// The sale screen's lines list with many lines, under the offscreen platform: an added line moves
// no other line, a hidden one gives its room to the lines below, every line is reached with the
// keyboard and a line's typed quantity is written back when the focus leaves it for a line further
// down; and the list's layout on plain widgets, where a panel that grows moves only the panels
// under it.
#include "tests/support/pantalla_venta_prueba.h"

#include "sale/ui/upanelrenglonventa.h"
#include "sale/ui/upilarenglones.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>
#include <vector>

namespace {

// Counts the moves and resizes each watched widget receives.
class TContadorGeometria : public QObject {
public:
  void Vigilar(QWidget* w) { w->installEventFilter(this); }
  int Cambios(QObject* w) const {
    auto it = m_cambios.find(w);
    return it == m_cambios.end() ? 0 : it->second;
  }
  int Total() const {
    int n = 0;
    for (const auto& [w, c] : m_cambios) n += c;
    return n;
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) ++m_cambios[o];
    return false;
  }

private:
  std::map<QObject*, int> m_cambios;
};

class ListaRenglonesUI : public EntornoPantallaVenta {
protected:
  // Lines of one product, each its own line (no grouping in the fixture).
  std::vector<TRengVentas*> AgregarVarios(int Cantidad) {
    std::vector<TRengVentas*> r;
    for (int i = 0; i < Cantidad; ++i) r.push_back(Agregar("100"));
    Procesar();
    return r;
  }
  QScrollArea* Lista() const { return pantalla->sbProductos; }
  // The widget lies whole inside the list's visible part.
  bool EnVista(QWidget* w) const {
    const QRect visible(QPoint(0, 0), Lista()->viewport()->size());
    return visible.contains(QRect(w->mapTo(Lista()->viewport(), QPoint(0, 0)), w->size()));
  }
};

TEST_F(ListaRenglonesUI, UnRenglonNuevoNoMueveLosDemasYSeMuestraAlPie) {
  const std::vector<TRengVentas*> antes = AgregarVarios(25);
  // The list holds more than it shows: it scrolls.
  ASSERT_GT(Lista()->verticalScrollBar()->maximum(), 0);
  std::vector<QRect> lugares;
  TContadorGeometria contador;
  for (TRengVentas* r : antes) {
    lugares.push_back(PanelDe(r)->geometry());
    contador.Vigilar(PanelDe(r));
  }
  TRengVentas* nuevo = Agregar("100");
  Procesar();
  EXPECT_EQ(contador.Total(), 0) << "an add moved or resized lines already on the list";
  for (size_t i = 0; i < antes.size(); ++i) EXPECT_EQ(PanelDe(antes[i])->geometry(), lugares[i]) << i;
  // The new line sits under the last one, as wide and as high, and the list scrolled to it.
  TPanelRenglonVenta* p = PanelDe(nuevo);
  ASSERT_NE(p, nullptr);
  const QRect ultimo = lugares.back();
  EXPECT_EQ(p->x(), ultimo.x());
  EXPECT_EQ(p->width(), ultimo.width());
  EXPECT_EQ(p->height(), ultimo.height());
  EXPECT_GT(p->y(), ultimo.bottom());
  EXPECT_LE(p->y() - ultimo.bottom(), 10);
  EXPECT_TRUE(EnVista(p));
  EXPECT_GE(p->height(), static_cast<QWidget*>(p)->minimumSizeHint().height());
}

TEST_F(ListaRenglonesUI, UnRenglonOcultoDejaSuLugarALosDeAbajo) {
  const std::vector<TRengVentas*> r = AgregarVarios(6);
  TPanelRenglonVenta* segundo = PanelDe(r[1]);
  const int paso = PanelDe(r[2])->y() - segundo->y();
  std::vector<int> alturas;
  for (TRengVentas* l : r) alturas.push_back(PanelDe(l)->y());
  TContadorGeometria contador;
  contador.Vigilar(PanelDe(r[0]));
  pantalla->RenglonOcultado(r[1]->Name());
  Procesar();
  EXPECT_EQ(contador.Cambios(PanelDe(r[0])), 0);
  EXPECT_EQ(PanelDe(r[0])->y(), alturas[0]);
  for (size_t i = 2; i < r.size(); ++i) EXPECT_EQ(PanelDe(r[i])->y(), alturas[i] - paso) << i;
  // Shown again, every line is back where it was.
  segundo->show();
  Procesar();
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(PanelDe(r[i])->y(), alturas[i]) << i;
}

TEST_F(ListaRenglonesUI, CadaRenglonSeAlcanzaConTabYSuCantidadSeEscribeAlSalir) {
  const std::vector<TRengVentas*> r = AgregarVarios(30);
  ventana->activateWindow();
  Procesar();
  TPanelRenglonVenta* primero = PanelDe(r.front());
  ASSERT_TRUE(primero->EnfocarCantidad());
  Procesar();
  // The cashier types a quantity into the first line and leaves it with Tab, not Enter.
  primero->edtCantidad->selectAll();
  QTest::keyClicks(primero->edtCantidad, "4");
  // Tab walks quantity and price of each line in the order of the lines; the list scrolls so
  // that the edit with the focus shows (the first had it before the walk began).
  size_t siguiente = 0;
  bool primeroFueraDeVista = false;
  for (int pulsaciones = 0; pulsaciones < 200 && siguiente < r.size(); ++pulsaciones) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "nothing has the focus after " << pulsaciones << " presses of Tab";
    if (foco == PanelDe(r[siguiente])->edtCantidad) {
      if (siguiente > 0) EXPECT_TRUE(EnVista(foco)) << "line " << siguiente << " has the focus out of view";
      ++siguiente;
    }
    if (siguiente > 1 && !EnVista(primero)) primeroFueraDeVista = true;
    QTest::keyClick(foco, Qt::Key_Tab);
    Procesar();
  }
  EXPECT_EQ(siguiente, r.size()) << "Tab did not reach every line's quantity";
  EXPECT_TRUE(primeroFueraDeVista);
  // The quantity typed into the first line was written when the focus left it.
  EXPECT_EQ(r.front()->Quantity(), Currency(4));
  EXPECT_EQ(Columna(*r.front(), QStringLiteral("rCantidad")), Currency(4));
}

// The layout alone, on plain widgets: a widget that grows moves the ones under it and no other,
// and the list's minimum height is what its widgets take.
TEST(PilaRenglones, UnPanelQueCreceMueveSoloLosDeAbajo) {
  QWidget contenido;
  auto* pila = new TPilaRenglones(&contenido);
  pila->setContentsMargins(4, 2, 4, 2);
  pila->setSpacing(3);
  pila->setSizeConstraint(QLayout::SetMinimumSize);
  std::vector<QWidget*> w;
  for (int i = 0; i < 5; ++i) {
    w.push_back(new QWidget(&contenido));
    w.back()->setMinimumHeight(40);
    pila->addWidget(w.back());
  }
  contenido.resize(300, 100);
  contenido.show();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(contenido.minimumHeight(), 2 + 5 * 40 + 4 * 3 + 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[size_t(i)]->geometry(), QRect(4, 2 + i * 43, 292, 40)) << i;
  TContadorGeometria contador;
  for (QWidget* x : w) contador.Vigilar(x);
  w[2]->setMinimumHeight(60);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(contador.Cambios(w[0]), 0);
  EXPECT_EQ(contador.Cambios(w[1]), 0);
  EXPECT_EQ(w[2]->height(), 60);
  EXPECT_EQ(w[3]->y(), 2 + 2 * 43 + 63);
  EXPECT_EQ(w[4]->y(), 2 + 2 * 43 + 63 + 43);
  EXPECT_EQ(contenido.minimumHeight(), 2 + 4 * 40 + 60 + 4 * 3 + 2);
  // A wider list widens every widget; a taken widget leaves no gap.
  contenido.resize(400, contenido.height());
  QCoreApplication::sendPostedEvents();
  for (QWidget* x : w) EXPECT_EQ(x->width(), 392);
  delete pila->takeAt(1);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(w[2]->y(), 2 + 43);
}

}  // namespace
