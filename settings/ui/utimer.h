#pragma once
// The countdown shown when the program is closed in kiosk mode: it asks whether to switch the
// computer off and answers for "Apagar" when the time runs out. The window only reports the
// chosen button as its result; what is done with it is the caller's.

#include "kit/uformbase.h"

#include <QTimer>

class QLabel;
class QProgressBar;
class TThemeButton;

// Modal results of the countdown's buttons.
inline constexpr int mrTimerReiniciar = 6;
inline constexpr int mrTimerApagar = 10;
inline constexpr int mrTimerSuspender = 11;

class TfrmTimer : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmTimer(QWidget* parent = nullptr);

  // Total and remaining seconds both become Segundos (the window starts with 30).
  void EstablecerTiempo(int Segundos);
  void IniciarCuenta(int Segundos) { EstablecerTiempo(Segundos); }
  int Total() const { return m_total; }
  int Restantes() const { return m_restantes; }

  QLabel* lblPregunta = nullptr;
  QLabel* lblCuenta = nullptr;
  QProgressBar* pbTiempo = nullptr;
  TThemeButton* btnApagar = nullptr;
  TThemeButton* btnReiniciar = nullptr;
  TThemeButton* btnSuspender = nullptr;
  TThemeButton* btnCancelar = nullptr;
  QTimer Timer1;

public slots:
  // One second went by: the bar and the text follow; at 0 "Apagar" is pressed.
  void Timer1Timer();

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  void MostrarRestantes();
  int m_total = 30;
  int m_restantes = 30;
};
