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
  m_medidas.emplace_back();
  Cambio(m_items.size() - 1);
  invalidate();
}

QLayoutItem* TPilaRenglones::itemAt(int Indice) const {
  return Indice >= 0 && Indice < m_items.size() ? m_items.at(Indice) : nullptr;
}

QLayoutItem* TPilaRenglones::takeAt(int Indice) {
  if (Indice < 0 || Indice >= m_items.size()) return nullptr;
  QLayoutItem* i = m_items.takeAt(Indice);
  m_puestas.erase(m_puestas.begin() + Indice);
  m_medidas.erase(m_medidas.begin() + Indice);
  Cambio(Indice);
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
  // Each item's sizes are asked once here; the placing reads the heights found.
  for (qsizetype n = 0; n < m_items.size(); ++n) {
    const QLayoutItem* i = m_items.at(n);
    TMedida m;
    if (!Vacio(*i)) {
      const QSize hint = i->sizeHint(), minimo = i->minimumSize(), maximo = i->maximumSize();
      m.Oculto = false;
      m.Alto = std::max(minimo.height(), std::min(hint.height(), maximo.height()));
      anchoHint = std::max(anchoHint, hint.width());
      anchoMinimo = std::max(anchoMinimo, minimo.width());
      alto += m.Alto;
      ++visibles;
    }
    TMedida& vista = m_medidas[size_t(n)];
    if (!(vista == m)) {
      vista = m;
      Cambio(n);
    }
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
  // The heights as measured now (Qt measures before it places; a placing without a measurement
  // measures here).
  Medir();
  const QRect area = Rect.marginsRemoved(contentsMargins());
  const int espacio = std::max(spacing(), 0);
  // In the same area, the items before the first one whose measurement changed keep their places:
  // an add at the bottom places the new panel alone.
  qsizetype desde = 0;
  int y = area.top();
  if (area == m_areaPuesta && espacio == m_espacioPuesto) {
    desde = std::min(m_primeroCambiado, m_items.size());
    for (qsizetype n = desde - 1; n >= 0; --n)
      if (!m_puestas[size_t(n)].isNull()) {
        y = m_puestas[size_t(n)].bottom() + 1 + espacio;
        break;
      }
  }
  for (qsizetype n = desde; n < m_items.size(); ++n) {
    QLayoutItem* i = m_items.at(n);
    const TMedida& medida = m_medidas[size_t(n)];
    // A hidden panel takes no room; it is placed again when it shows.
    if (medida.Oculto) {
      m_puestas[size_t(n)] = QRect();
      continue;
    }
    const QRect g(area.left(), y, area.width(), medida.Alto);
    if (g != m_puestas[size_t(n)]) {
      i->setGeometry(g);
      m_puestas[size_t(n)] = g;
    }
    y += g.height() + espacio;
  }
  m_areaPuesta = area;
  m_espacioPuesto = espacio;
  m_primeroCambiado = m_items.size();
}
