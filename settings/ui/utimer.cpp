/*
 * Runs a countdown window that ends a modal dialog with one of four button results. The
 * constructor builds the widgets and loads 30 seconds. Showing the window starts the one-second
 * timer and hiding it stops the timer. A tick lowers the remaining count, redraws the bar and
 * label and, at zero, clicks the same button the user could press, so both ways end in done().
 */
#include "settings/ui/utimer.h"

#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmTimer::TfrmTimer(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmTimer"));
  setWindowTitle(QStringLiteral("Salir"));
  auto* columna = new QVBoxLayout(this);
  lblPregunta = new QLabel(QStringLiteral("¿Quiere apagar el sistema ahora?"), this);
  lblPregunta->setObjectName(QStringLiteral("lblPregunta"));
  QFont f = lblPregunta->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  lblPregunta->setFont(f);
  lblCuenta = new QLabel(this);
  lblCuenta->setObjectName(QStringLiteral("lblCuenta"));
  pbTiempo = new QProgressBar(this);
  pbTiempo->setObjectName(QStringLiteral("pbTiempo"));
  pbTiempo->setTextVisible(false);
  columna->addWidget(lblPregunta);
  columna->addWidget(lblCuenta);
  columna->addWidget(pbTiempo);

  auto* botones = new QHBoxLayout();
  // The button is handed back through b, a reference to the member. The click handler outlives
  // this call, so it holds resultado by value.
  auto boton = [&](TThemeButton*& b, const char* nombre, const QString& texto, int resultado) {
    b = new TThemeButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setMinimumSize(110, 40);
    connect(b, &QAbstractButton::clicked, this, [this, resultado] { done(resultado); });
    botones->addWidget(b);
  };
  boton(btnSuspender, "btnSuspender", QStringLiteral("Suspender"), mrTimerSuspender);
  boton(btnReiniciar, "btnReiniciar", QStringLiteral("Reiniciar"), mrTimerReiniciar);
  boton(btnCancelar, "btnCancelar", QStringLiteral("Cancelar"), mrCancel);
  boton(btnApagar, "btnApagar", QStringLiteral("Apagar"), mrTimerApagar);
  columna->addLayout(botones);

  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &TfrmTimer::Timer1Timer);
  // Must come after the bar and the label exist, because it writes to both. The timer is set up
  // here but not started.
  EstablecerTiempo(30);
  AplicarTemaFormulario(this);
}

void TfrmTimer::EstablecerTiempo(int Segundos) {
  m_total = Segundos;
  m_restantes = Segundos;
  pbTiempo->setRange(0, qMax(0, m_total));
  MostrarRestantes();
}

void TfrmTimer::MostrarRestantes() {
  pbTiempo->setValue(qBound(0, m_restantes, qMax(0, m_total)));
  lblCuenta->setText(QStringLiteral("El sistema se apagará automaticamente en ") + QString::number(m_restantes) +
                     QStringLiteral(" segundos."));
}

void TfrmTimer::Timer1Timer() {
  --m_restantes;
  MostrarRestantes();
  if (m_restantes <= 0) {
    // Stopped before the click, so no further tick can press the button again. From 30, the first
    // tick leaves 29 and the thirtieth gets here.
    Timer1.stop();
    btnApagar->click();
  }
}

void TfrmTimer::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  btnApagar->setFocus();
  Timer1.start();
}

void TfrmTimer::hideEvent(QHideEvent* evento) {
  // The remaining seconds are kept, so a window shown again goes on from where it stopped unless
  // EstablecerTiempo is called first.
  Timer1.stop();
  TfrmBase::hideEvent(evento);
}
