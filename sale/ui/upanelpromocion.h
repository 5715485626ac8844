#pragma once
// One promotion in force as one row of the sale screen's promotions area: its description on the
// left and its amount (already formatted as money) on the right, on a rounded warm-grey band 35
// pixels high. A new row goes under the rows made before it at the top of its area; a parent
// without a layout is given a top-aligned one. The window names each instance ("pnlPromo" + the
// promotion id without "-") and finds it by name; the promotion editor reuses it for its preview.

#include <QColor>
#include <QWidget>

class QLabel;

class TPanelPromocion : public QWidget {
  Q_OBJECT
public:
  TPanelPromocion(const QString& Importe, const QString& Leyenda, QWidget* parent = nullptr);

  static constexpr int kAlto = 35;
  static constexpr int kAltoEtiqueta = 23;
  static constexpr int kTamanoFuente = 11;
  static QColor ColorFondo() { return QColor(229, 224, 223); }

  void AsignarLeyenda(const QString& Leyenda);
  void AsignarImporte(const QString& Importe);
  QString Leyenda() const;
  QString Importe() const;
  QLabel* EtiquetaLeyenda() const { return m_leyenda; }
  QLabel* EtiquetaImporte() const { return m_importe; }

  // Takes the row out of its area now and frees it once the current event has been handled, so
  // a handler running on one of its labels is never left on a freed object.
  void Liberar();

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  QLabel* m_leyenda = nullptr;
  QLabel* m_importe = nullptr;
};
