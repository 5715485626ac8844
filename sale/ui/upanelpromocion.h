#pragma once
// One promotion in force on the sale screen's promotions panel: its legend and its amount, on a
// rounded card in the theme's colours. The promotion editor reuses it for its preview. The
// window names each instance ("pnlPromo" + the promotion id without "-") and finds it by name.

#include <QWidget>

class QLabel;

class TPanelPromocion : public QWidget {
  Q_OBJECT
public:
  TPanelPromocion(const QString& Importe, const QString& Leyenda, QWidget* parent = nullptr);

  void AsignarLeyenda(const QString& Leyenda);
  void AsignarImporte(const QString& Importe);
  QString Leyenda() const;
  QString Importe() const;

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  QLabel* m_leyenda = nullptr;
  QLabel* m_importe = nullptr;
};
