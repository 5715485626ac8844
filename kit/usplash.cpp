/*
 * Draws a start-up window whose progress bar and step label are driven from outside. The caller
 * sets the range and then reports each step, which stores the number in the bar and the name in
 * the label. The bar keeps raw numbers and works out its filled width only when asked, so range
 * and value may arrive in either order.
 */
#include "kit/usplash.h"

#include "kit/iconos.h"
#include "kit/uformbase.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TBarraProgresoSplash::TBarraProgresoSplash(QWidget* parent) : QWidget(parent) { setFixedHeight(7); }

void TBarraProgresoSplash::AsignarValor(int Valor) {
  Valor_ = Valor;
  // This only queues a repaint; the bar moves on screen once events are processed.
  update();
}

void TBarraProgresoSplash::AsignarRango(int Min, int Max) {
  Minimo = Min;
  Maximo = Max;
  update();
}

// The value is clamped to the range and scaled to the width, rounding down: step 12 of 0..30 on
// 476 pixels fills 190. An empty or reversed range gives an empty rectangle, which also avoids
// dividing by zero. The product is taken in 64 bits so that a large range cannot overflow it.
QRect TBarraProgresoSplash::Extension() const {
  if (Maximo <= Minimo) return QRect();
  const int valor = qBound(Minimo, Valor_, Maximo);
  const int ancho = static_cast<int>(static_cast<qint64>(width()) * (valor - Minimo) / (Maximo - Minimo));
  return QRect(0, 0, ancho, height());
}

void TBarraProgresoSplash::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.fillRect(rect(), Qt::white);
  const QRect lleno = Extension();
  if (!lleno.isEmpty()) pintor.fillRect(lleno, ColorBarra());
}

TfrmSplash::TfrmSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(476, 199);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  paleta.setColor(QPalette::WindowText, Qt::black);
  setPalette(paleta);
  setAutoFillBackground(true);

  imgLogo = new TImagenSVG(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->AsignarFondo(Qt::white);
  imgLogo->AsignarMargenes(15, 15, 15, 15);
  imgLogo->AsignarOpacidad(128.0 / 255.0);
  imgLogo->Cubre = true;
  imgLogo->AsignarSVG(SVGSplash());

  Label1 = new QLabel(QStringLiteral("Inicializando"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  // A hidden widget takes no room in the layout. Once shown, the label takes its height from the
  // logo, since the window's size is fixed.
  Label1->hide();

  ProgressBar1 = new TBarraProgresoSplash(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));

  auto* capas = new QVBoxLayout(this);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  capas->addWidget(imgLogo, 1);
  capas->addWidget(Label1);
  capas->addWidget(ProgressBar1);

  CentrarEnPantalla(this);
}

void TfrmSplash::AsignarRango(int Minimo, int Maximo) { ProgressBar1->AsignarRango(Minimo, Maximo); }

void TfrmSplash::AsignarPaso(int Numero, const QString& Nombre) {
  Label1->setText(Nombre);
  ProgressBar1->AsignarValor(Numero);
}

void TfrmSplash::keyPressEvent(QKeyEvent* evento) {
  // Alt reveals the step names; every other key, Escape included, is swallowed so the splash
  // never closes or reacts before the start is over.
  if (evento->key() == Qt::Key_Alt) Label1->show();
  evento->accept();
}
