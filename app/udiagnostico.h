#pragma once
// The diagnostics window: five checks of what a point of sale needs (the Internet, the cloud, the
// tax authority's login, a $1 invoice and its credit note), each shown as "OK" or "Error". Its
// opener creates it, runs it modally and frees it. The checks run on TDiagnosticoThread; the
// invoice and the credit note are made by the main window (TfrmMain::EmitirComprobanteDePrueba)
// on the main thread while the thread waits. The order of the checks is app/udiagnostico_logica.h.
//
// The window may close while its thread runs: the thread reaches it only through calls run on
// the main thread that find it through a guarded pointer, and drops them once it is gone; closing
// it asks the thread to run no further check, so no test sale starts after the window went.

#include "app/udiagnostico_logica.h"
#include "kit/uformbase.h"

#include <QPointer>
#include <QThread>

#include <array>
#include <atomic>

class QAction;
class QLabel;
class QPushButton;
class TfrmDiagnostico;

class TDiagnosticoThread : public QThread {
  Q_OBJECT
public:
  // Made suspended (start() runs it) with a 4 MiB stack; frees itself once it ends.
  TDiagnosticoThread(TfrmDiagnostico* Ventana, TPasosDiagnostico Pasos);
  ~TDiagnosticoThread() override;

  // No further check starts; the one running ends unseen. Any thread.
  void Detener() { m_detener = true; }
  bool Detenido() const { return m_detener; }
  // The five results, as the run left them.
  TResultadosDiagnostico Resultados() const;

  // How many diagnosis threads exist now (tests wait for them to be gone).
  static int EnCurso();

protected:
  void run() override;

private:
  // Runs f on the main thread while this thread waits, only while the window exists.
  void EnLaVentana(const std::function<void(TfrmDiagnostico&)>& f);

  QPointer<TfrmDiagnostico> m_ventana;
  TPasosDiagnostico m_pasos;
  std::atomic<bool> m_detener{false};
  std::array<std::atomic<bool>, kCantidadChequeosDiagnostico> m_resultados{};
};

class TfrmDiagnostico : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDiagnostico(QWidget* Padre = nullptr);
  ~TfrmDiagnostico() override;

  // The checks the next "Probar" runs: the real ones by default (the invoice and the credit note
  // through the main window of the program); tests replace any of them.
  TPasosDiagnostico Pasos;
  // The checks' defaults, as the window starts with them.
  static TPasosDiagnostico PasosPredeterminados();

  // The thread of the run in progress; null when none.
  TDiagnosticoThread* Hilo() const { return m_hilo; }

  QLabel* lblTitulo = nullptr;
  std::array<QLabel*, kCantidadChequeosDiagnostico> lblTitulos{};
  std::array<QLabel*, kCantidadChequeosDiagnostico> lblResultados{};
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  QPushButton* btnProbar = nullptr;
  QPushButton* btnCancelar = nullptr;

public slots:
  // Asks first (the run issues real documents); on Yes the labels back to "Sin Testear", "Probar"
  // disabled and the thread started.
  void actGrabarExecute();
  // Asks a running thread to stop, and closes with Cancel.
  void actCancelarExecute();

  // The thread's calls (main thread).
  void MostrarResultado(int Chequeo, bool Ok);
  void Terminado();

protected:
  void reject() override;
  void showEvent(QShowEvent* Evento) override;

private:
  void DetenerHilo();
  QPointer<TDiagnosticoThread> m_hilo;
};
