/*
 * Makes a label act as part of its check box: an event filter on the label toggles the box on a
 * left-button release while the box is enabled.
 */
#include "kit/uetiquetacasilla.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {
// The label owns the filter, so both go together; the QPointer covers a box destroyed before its
// label.
class TAlternar : public QObject {
public:
  TAlternar(QLabel* Etiqueta, QCheckBox* Casilla) : QObject(Etiqueta), m_casilla(Casilla) {}
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(Evento)->button() == Qt::LeftButton &&
        m_casilla && m_casilla->isEnabled())
      m_casilla->toggle();
    return QObject::eventFilter(Objeto, Evento);
  }

private:
  QPointer<QCheckBox> m_casilla;
};
}  // namespace

void EnlazarEtiquetaACasilla(QLabel* Etiqueta, QCheckBox* Casilla) {
  Etiqueta->setCursor(Qt::PointingHandCursor);
  Etiqueta->installEventFilter(new TAlternar(Etiqueta, Casilla));
}
