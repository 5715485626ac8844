#pragma once
// The waiting notice that long operations show while they run: a text beside a turning ring.
// Mostrar shows or updates it; an empty text arms its closing a second later. After five
// seconds without news an OK button lets the operator close it.
//
// The waits are measured on the program's clock (Ahora()): the window's timers only poll it,
// so a test that moves the clock and calls a timer's handler sees exactly what the operator
// would see after that time.

#include "kit/uformbase.h"

#include <QDateTime>
#include <QString>

class QAction;
class QLabel;
class QTimer;
class QWidget;
class TThemeButton;

// The busy ring: an arc of the accent colour over a faint full circle, turned by the spinner.
class TAnilloProgreso : public QWidget {
  Q_OBJECT
public:
  explicit TAnilloProgreso(QWidget* parent = nullptr);
  int Valor = 20;        // of 100: the length of the arc
  int AnchoAnillo = 10;
  int Angulo = 0;        // degrees, turned by Girar
  QColor Color{Qt::white};
  void Girar(int Grados);

protected:
  void paintEvent(QPaintEvent* evento) override;
};

class TfrmAviso : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmAviso(QWidget* parent = nullptr);

  // Shows or updates the notice; a blank text arms the closing.
  void Mostrar(const QString& Mensaje);

  static constexpr int kEsperaOkMs = 5000;      // tmrWait
  static constexpr int kTicCierreMs = 1000;     // tmrAutoClose
  static constexpr int kTicGiroMs = 33;         // Timer2

  // The auto-close countdown (one per program).
  static int Contador;

  QWidget* Pie = nullptr;
  QLabel* lblInfo = nullptr;
  TAnilloProgreso* BCRadialProgressBar1 = nullptr;
  QWidget* Pie1 = nullptr;
  TThemeButton* btnCancelar = nullptr;
  QAction* actOk = nullptr;
  QAction* actCancelar = nullptr;
  QTimer* tmrWait = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* tmrAutoClose = nullptr;

public slots:
  // The timers' handlers; each acts only once its time has come on the program's clock.
  void tmrWaitTimer();
  void Timer2Timer();
  void tmrAutoCloseTimer();
  void actOkExecute();
  void done(int resultado) override;

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void ReiniciarEspera();
  QDateTime EsperaDesde_;
  QDateTime ProximoTicCierre_;
};

// The notice window the main window creates at start-up (nullptr before).
extern TfrmAviso* frmAviso;
