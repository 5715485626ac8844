#pragma once
// The layout of the sale screen's lines list: the line panels stacked top-down at the full width,
// each at its own height, and the room left over below the last one. Adding a line at the bottom
// (or showing, hiding or growing one) moves only the panels from that line down; the others keep
// their geometry and are not touched, so an add costs the same with 10 lines as with 300.

#include <QLayout>
#include <QList>
#include <QRect>
#include <algorithm>
#include <vector>

class TPilaRenglones : public QLayout {
public:
  explicit TPilaRenglones(QWidget* Padre = nullptr);
  ~TPilaRenglones() override;

  void addItem(QLayoutItem* Item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem* itemAt(int Indice) const override;
  QLayoutItem* takeAt(int Indice) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Vertical; }
  void setGeometry(const QRect& Rect) override;
  void invalidate() override;

  // The height a panel takes: what it asks for, never below its minimum nor above its maximum.
  static int AltoDe(const QLayoutItem& Item);

private:
  // What the last measurement found of an item: hidden, or the height it takes.
  struct TMedida {
    bool Oculto = true;
    int Alto = 0;
    bool operator==(const TMedida&) const = default;
  };
  void Medir() const;
  void Cambio(qsizetype Desde) const { m_primeroCambiado = std::min(m_primeroCambiado, Desde); }

  QList<QLayoutItem*> m_items;
  std::vector<QRect> m_puestas;  // the geometry each item was last given (empty: none yet)
  mutable std::vector<TMedida> m_medidas;  // each item at the last measurement (one per item)
  mutable bool m_medido = false;
  mutable QSize m_hint, m_minimo;
  // The first item whose measurement changed since the items were last placed (the items before
  // it keep their places when the area is the same), and the area they were placed in.
  mutable qsizetype m_primeroCambiado = 0;
  QRect m_areaPuesta;
  int m_espacioPuesto = -1;
};
