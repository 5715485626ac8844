#pragma once
// The layout of the sale screen's lines list: the line panels stacked top-down at the full width,
// each at its own height, and the room left over below the last one. Adding a line at the bottom
// (or showing, hiding or growing one) moves only the panels from that line down; the others keep
// their geometry and are not touched, so an add costs the same with 10 lines as with 300.

#include <QLayout>
#include <QList>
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
  void Medir() const;

  QList<QLayoutItem*> m_items;
  std::vector<QRect> m_puestas;  // the geometry each item was last given (empty: none yet)
  mutable bool m_medido = false;
  mutable QSize m_hint, m_minimo;
};
