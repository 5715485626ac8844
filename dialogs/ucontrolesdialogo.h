#pragma once
// A small self-painted control of the common dialogs:
// - TCheckBoxTema: a check box whose box is tinted with the accent (full while checked, at 0.75
//   under the mouse, 0.5 while pressed).

#include <QAbstractButton>

class TCheckBoxTema : public QAbstractButton {
  Q_OBJECT
public:
  explicit TCheckBoxTema(const QString& Texto = QString(), QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;

private:
  bool Encima_ = false;
};

class QBoxLayout;
class QWidget;
// The row of a dialog header where its buttons go, after the title (a new one when the header
// has no row of its own).
QBoxLayout* FilaEncabezado(QWidget* Encabezado);
