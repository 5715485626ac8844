// The lines list's layout keeps the places of the panels above the first one that changed; after
// any sequence of changes every panel must stand where a stacking from scratch puts it.
#include "sale/ui/upilarenglones.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Shared by the layout's setup and the expected positions, so the two cannot drift apart.
constexpr int kIzquierda = 4, kArriba = 2, kDerecha = 4, kAbajo = 2;

// One change to the stack. The function receives the layout, the widgets in stacking order and the
// container, and must keep the vector in step with the layout, because later steps pick widgets by
// index.
struct TPaso {
  const char* nombre;
  std::function<void(TPilaRenglones&, std::vector<QWidget*>&, QWidget&)> hacer;
};

// Where a fresh stacking puts each widget of the layout, in its order.
void ComprobarApilado(TPilaRenglones& pila, QWidget& contenido) {
  const int ancho = contenido.width() - kIzquierda - kDerecha;
  const int espacio = pila.spacing();
  int y = kArriba, visibles = 0, alto = 0;
  for (int n = 0; n < pila.count(); ++n) {
    QWidget* w = pila.itemAt(n)->widget();
    ASSERT_NE(w, nullptr);
    // A hidden widget takes neither height nor spacing: the next visible one stands exactly where
    // it would have been.
    if (w->isHidden()) continue;
    // The height is asked of the layout's own rule, so this verifies places, widths and the total,
    // not how a single height is chosen.
    const int h = TPilaRenglones::AltoDe(*pila.itemAt(n));
    EXPECT_EQ(w->geometry(), QRect(kIzquierda, y, ancho, h)) << "item " << n;
    y += h + espacio;
    alto += h;
    ++visibles;
  }
  // Gaps lie only between visible widgets, and max() avoids a negative count when none is visible.
  // For the first six: heights 30 to 55 add up to 255, five gaps of 3 make 15 and the margins 4,
  // giving 274.
  EXPECT_EQ(contenido.minimumHeight(), kArriba + alto + std::max(visibles - 1, 0) * espacio + kAbajo);
}

}  // namespace

TEST(PilaRenglones, CadaCambioDejaLaPilaComoApiladaDesdeCero) {
  QWidget contenido;
  auto* pila = new TPilaRenglones(&contenido);
  pila->setContentsMargins(kIzquierda, kArriba, kDerecha, kAbajo);
  pila->setSpacing(3);
  pila->setSizeConstraint(QLayout::SetMinimumSize);
  std::vector<QWidget*> w;
  auto agregar = [&](int alto) {
    w.push_back(new QWidget(&contenido));
    w.back()->setMinimumHeight(alto);
    pila->addWidget(w.back());
    // Shown at once because the check skips widgets that are still hidden, and a new child starts
    // out hidden.
    w.back()->show();
  };
  for (int i = 0; i < 6; ++i) agregar(30 + 5 * i);
  contenido.resize(300, 100);
  contenido.show();
  QCoreApplication::sendPostedEvents();

  // The steps build on one another and their order matters. The indexes fit the widgets present at
  // that point: six at first, ten after the additions, eight after the removals.
  const std::vector<TPaso> pasos = {
      {"al principio", [](auto&, auto&, auto&) {}},
      {"uno más al final", [&](auto&, auto&, auto&) { agregar(44); }},
      {"tres más al final",
       [&](auto&, auto&, auto&) {
         agregar(20);
         agregar(21);
         agregar(22);
       }},
      {"el del medio se oculta", [](auto&, auto& v, auto&) { v[3]->hide(); }},
      {"y vuelve a verse", [](auto&, auto& v, auto&) { v[3]->show(); }},
      {"el primero crece", [](auto&, auto& v, auto&) { v[0]->setMinimumHeight(80); }},
      {"el último se achica", [](auto&, auto& v, auto&) { v.back()->setMinimumHeight(10); }},
      {"uno del medio sale de la pila",
       [](TPilaRenglones& p, auto& v, auto&) {
         // takeAt hands over the layout item, which does not own its widget, so the two are
         // deleted separately. The item goes first, leaving the layout with no entry for a widget
         // that no longer exists.
         delete p.takeAt(2);
         delete v[2];
         v.erase(v.begin() + 2);
       }},
      {"el primero sale de la pila",
       [](TPilaRenglones& p, auto& v, auto&) {
         delete p.takeAt(0);
         delete v[0];
         v.erase(v.begin());
       }},
      {"otro espaciado", [](TPilaRenglones& p, auto&, auto&) { p.setSpacing(7); }},
      {"más ancha", [](auto&, auto&, QWidget& c) { c.resize(420, c.height()); }},
      {"el último se oculta y llega uno nuevo",
       [&](auto&, auto& v, auto&) {
         // The hidden widget stays in the layout, so the new one comes after it in order yet has
         // to stand in its place.
         v.back()->hide();
         agregar(33);
       }},
      {"dos cambian a la vez",
       [](auto&, auto& v, auto&) {
         // The lower widget changes first and the upper one second, before any layout pass. The
         // pass that follows has to restack from index 1; starting at the first change reported,
         // index 4, would leave the widgets between them misplaced.
         v[4]->setMinimumHeight(55);
         v[1]->setMinimumHeight(12);
       }},
  };
  for (const TPaso& paso : pasos) {
    SCOPED_TRACE(paso.nombre);
    paso.hacer(*pila, w, contenido);
    // Layout requests are posted, not run at once. Without this the check would read the geometry
    // from before the change.
    QCoreApplication::sendPostedEvents();
    ComprobarApilado(*pila, contenido);
  }
}
