#pragma once
// The borderless window that shows the progress of the main window's start: the logo, a thin
// orange bar and, once Alt is pressed, the name of the step under way.

#include <QDialog>
#include <QWidget>

class QLabel;
class TImagenSVG;

// The splash's bar: a white strip filled from the left with flat orange up to the value.
class TBarraProgresoSplash : public QWidget {
  Q_OBJECT
public:
  explicit TBarraProgresoSplash(QWidget* parent = nullptr);
  int Minimo = 0;
  int Maximo = 100;
  int Valor() const { return Valor_; }
  void AsignarValor(int Valor);
  void AsignarRango(int Minimo, int Maximo);
  // The filled part of the strip for the current value.
  QRect Extension() const;
  // 33023 in the platform's blue-green-red order: RGB #FF8000.
  static QColor ColorBarra() { return QColor(0xFF, 0x80, 0x00); }

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  int Valor_ = 30;
};

class TfrmSplash : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSplash(QWidget* parent = nullptr);

  TBarraProgresoSplash* ProgressBar1 = nullptr;
  QLabel* Label1 = nullptr;
  TImagenSVG* imgLogo = nullptr;

  // The range of the steps (the start uses 0..30).
  void AsignarRango(int Minimo, int Maximo);
  // One step of the start: its number on the bar and its name on the label (written even while
  // the label is hidden).
  void AsignarPaso(int Numero, const QString& Nombre);

protected:
  void keyPressEvent(QKeyEvent* evento) override;
};
