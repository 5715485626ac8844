// The lines list's layout: one pass over cached sizes, and a new geometry only where it changed.
#include "sale/ui/upilarenglones.h"

#include <QWidget>
#include <algorithm>

namespace {

// A hidden panel takes no room. Asked of the widget itself: the item's general test also reads
// the size policy and the window flags of every line on every pass.
bool Vacio(const QLayoutItem& Item) {
  const QWidget* w = const_cast<QLayoutItem&>(Item).widget();
  return w ? w->isHidden() : Item.isEmpty();
}

}  // namespace

TPilaRenglones::TPilaRenglones(QWidget* Padre) : QLayout(Padre) {}

TPilaRenglones::~TPilaRenglones() {
  while (QLayoutItem* i = takeAt(0)) delete i;
}

void TPilaRenglones::addItem(QLayoutItem* Item) {
  m_items.append(Item);
  m_puestas.emplace_back();
  invalidate();
}

QLayoutItem* TPilaRenglones::itemAt(int Indice) const {
  return Indice >= 0 && Indice < m_items.size() ? m_items.at(Indice) : nullptr;
}

QLayoutItem* TPilaRenglones::takeAt(int Indice) {
  if (Indice < 0 || Indice >= m_items.size()) return nullptr;
  QLayoutItem* i = m_items.takeAt(Indice);
  m_puestas.erase(m_puestas.begin() + Indice);
  invalidate();
  return i;
}

int TPilaRenglones::AltoDe(const QLayoutItem& Item) {
  return std::max(Item.minimumSize().height(), std::min(Item.sizeHint().height(), Item.maximumSize().height()));
}

void TPilaRenglones::invalidate() {
  m_medido = false;
  QLayout::invalidate();
}

void TPilaRenglones::Medir() const {
  if (m_medido) return;
  const int espacio = std::max(spacing(), 0);
  int anchoHint = 0, anchoMinimo = 0, alto = 0, visibles = 0;
  for (const QLayoutItem* i : m_items) {
    if (Vacio(*i)) continue;
    anchoHint = std::max(anchoHint, i->sizeHint().width());
    anchoMinimo = std::max(anchoMinimo, i->minimumSize().width());
    alto += AltoDe(*i);
    ++visibles;
  }
  if (visibles > 1) alto += espacio * (visibles - 1);
  const QMargins m = contentsMargins();
  const int margenes = m.top() + m.bottom();
  m_hint = QSize(anchoHint + m.left() + m.right(), alto + margenes);
  m_minimo = QSize(anchoMinimo + m.left() + m.right(), alto + margenes);
  m_medido = true;
}

QSize TPilaRenglones::sizeHint() const {
  Medir();
  return m_hint;
}

QSize TPilaRenglones::minimumSize() const {
  Medir();
  return m_minimo;
}

void TPilaRenglones::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  const QRect area = Rect.marginsRemoved(contentsMargins());
  const int espacio = std::max(spacing(), 0);
  int y = area.top();
  for (qsizetype n = 0; n < m_items.size(); ++n) {
    QLayoutItem* i = m_items.at(n);
    // A hidden panel takes no room; it is placed again when it shows.
    if (Vacio(*i)) {
      m_puestas[size_t(n)] = QRect();
      continue;
    }
    const QRect g(area.left(), y, area.width(), AltoDe(*i));
    if (g != m_puestas[size_t(n)]) {
      i->setGeometry(g);
      m_puestas[size_t(n)] = g;
    }
    y += g.height() + espacio;
  }
}
