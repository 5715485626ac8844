#pragma once
// Small controls of the program's own: the colour speed button (one fill and outline per
// state), its rounded form used by the main window's small round command buttons, and the
// label that tells when its text changes.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

class QAction;

// The colours of one state of a colour speed button.
struct TColorState {
  QColor Color{0xEC, 0xE9, 0xD8};  // fill
  QColor BorderColor{0x80, 0x80, 0x80};
  int BorderWidth = 1;             // pixels; 0: no outline
};

class TColorSpeedButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TColorSpeedButton(QWidget* parent = nullptr);

  TColorState StateNormal;
  TColorState StateHover;
  TColorState StateActive;
  TColorState StateDisabled;
  // A toggle button flips Pressed on each click and stays pressed until clicked again.
  bool Toggle = false;
  bool Pressed = false;
  // Drawn left of the caption, centred together with it.
  QPixmap Glyph;
  QColor ColorTexto{Qt::black};

  // Binds the button to an action: a click triggers it; caption, enabled and visible follow it.
  void AsignarAccion(QAction* Accion);
  QAction* Accion() const { return Accion_; }

  // The pointer is over the button (kept from enter and leave events).
  bool PunteroEncima() const { return Encima_; }
  // The colour state painted now: up normal; disabled; down or exclusive active; hot hover;
  // a pressed toggle button is active whatever its state.
  const TColorState& EstadoColorActual() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  // The background of the button over the given rectangle; glyph and caption go over it.
  virtual void PintarFondo(QPainter& Pintor, const QRect& Rect);
  void PintarGlifoYTexto(QPainter& Pintor);

private:
  void ActualizarDesdeAccion();
  QPointer<QAction> Accion_;
  bool Encima_ = false;
};

// A colour speed button whose background is an anti-aliased rounded rectangle (radius 8) with
// the outline inside it, blended so the parent shows through the corners.
class TRoundedColorSpeedButton : public TColorSpeedButton {
  Q_OBJECT
public:
  explicit TRoundedColorSpeedButton(QWidget* parent = nullptr);

protected:
  void PintarFondo(QPainter& Pintor, const QRect& Rect) override;
};

// A label that raises OnTextChanged after it took a new text (only through this class: a call
// through a plain QLabel pointer is not seen).
// The favourite switch of the editors' headers: an on/off slider painted in the theme's colours.
class TInterruptorFavorito : public QAbstractButton {
  Q_OBJECT
public:
  explicit TInterruptorFavorito(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
};

class TChangeLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
public:
  explicit TChangeLabel(QWidget* parent = nullptr);
  explicit TChangeLabel(const QString& Texto, QWidget* parent = nullptr);

public slots:
  void setText(const QString& Texto);

signals:
  void OnTextChanged(TChangeLabel* Sender);
};
