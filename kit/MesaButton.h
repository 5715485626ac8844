#pragma once
// The button of one restaurant table on the table panels: a green, red or yellow square or
// circle (free, occupied, selected; grey when disabled) with the table number in large type, the
// customer's name under it, the minutes since the order was opened and the number of diners.

#include "data/fechahora.h"

#include <QAbstractButton>
#include <QImage>
#include <QRect>
#include <QString>

class TMesaButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TMesaButton(QWidget* parent = nullptr);

  // The pointer state, as the table panels see it: 0 normal, 1 hover, 2 pressed, 3 disabled.
  int Estado() const { return Estado_; }

  bool Grande() const { return Grande_; }
  void SetGrande(bool Valor);
  bool Ocupado() const { return Ocupado_; }
  void SetOcupado(bool Valor);
  bool Redondo() const { return Redondo_; }
  void SetRedondo(bool Valor);
  bool Seleccionado() const { return Seleccionado_; }
  void SetSeleccionado(bool Valor);
  // Stored only; callers repaint after changing it, or Tab and the values below.
  bool SeleccionarOnClick = true;
  int Tab = 1;

  int NumeroMesa = 0;
  int Comensales = 0;           // 0: not shown
  TFechaHora HoraApertura;      // null: no timer shown

  QSize sizeHint() const override { return {96, 60}; }

  // The two pictograms shared by every table button (16 x 16).
  static const QImage& IconoReloj();
  static const QImage& IconoComensales();

protected:
  void paintEvent(QPaintEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void changeEvent(QEvent* evento) override;

private:
  void CambiarEstado(int Valor);
  bool Grande_ = false;
  bool Ocupado_ = false;
  bool Redondo_ = false;
  bool Seleccionado_ = false;
  int Estado_ = 0;
};

// --- What the painting is made of ---------------------------------------------------------------

// The square shape of a W x H button, also the rectangle every text is written in.
QRect RectanguloMesa(int Ancho, int Alto, bool Grande);
// Fill and border colours: selected yellow, occupied red, free green; grey when disabled.
QColor ColorRellenoMesa(bool Seleccionado, bool Ocupado, bool Habilitado);
QColor ColorBordeMesa(bool Habilitado);
// Whether the caption goes under the number: not when it is the number itself, "consumidor
// final" or "eventual" (in any case of A to Z).
bool MostrarCaptionMesa(const QString& Caption, int NumeroMesa);
// The whole minutes between the opening and now with an apostrophe ("61'").
QString TextoMinutosMesa(TFechaHora Apertura, TFechaHora Ahora);

// Paints the table free or occupied and selected or not.
void ConfigurarBotonMesa(bool Libre, TMesaButton* Boton, bool Seleccionado);
