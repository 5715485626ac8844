#pragma once
// The BAC card terminal's wait window and its worker. The worker runs one sale through the
// terminal's EMV program (payments/bac/uemvinterop.h) and hands the answer to the window:
//   - approved ("00"): the card brand, reference, last four digits and voucher are kept, the
//     window closes with OK and the voucher is printed (unless the cashier unticked chkImprimir);
//   - refused: "Error, no se encontró la transacción." and Cancel;
//   - the program missing: "Error al inicializar EMVInterop" and Cancel;
//   - the program failing (another exit status, an answer that is no JSON object): the error is
//     shown and the window stays until the cashier cancels.
// Cancel closes the window at once; the program is not stopped, since the terminal may be in the
// middle of the customer's transaction. The worker outlives the window then, and an answer that
// comes after it closed is logged whole; an approval among them is shown to the cashier with its
// reference and amount, so it is registered or annulled by hand rather than lost.
//
// On OK, IdPago is the terminal's reference, and the answer carries the last four digits and the
// card brand. Main thread only; the worker reaches the window only through synchronised calls.

#include "payments/ui/uconfirmarpago.h"
#include "settings/uproveedorespago.h"

#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class TConfirmarBACThread;

// The shared window needs a provider; BAC's has nothing to poll or cancel.
class TConfirmacionBAC : public TConfirmacionPropia {
public:
  QString Nombre() const override { return QStringLiteral("BAC"); }
  TCalidadConexion& Calidad() override { return m_calidad; }
  QString TituloEspera() const override { return QStringLiteral("Confirmar BAC"); }

private:
  TCalidadConexion m_calidad;
};

class TfrmConfirmarBAC : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarBAC(QWidget* parent = nullptr);
  ~TfrmConfirmarBAC() override;

  QCheckBox* chkImprimir = nullptr;
  QAction* actGrabar = nullptr;

  // Filled on approval.
  QString MarcaTarjeta;
  QString NumeroReferencia;
  QString UltimosDigitos;
  QString Voucher;
  QPointer<TConfirmarBACThread> HiloBAC;

  void actCancelarExecute() override;
  void CompletarRespuesta(TRespuestaVentanaProveedor& Respuesta) const override;

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void MostrarError();
  void MostrarFallo(const QString& Mensaje);
  void MostrarRespuesta(const TRespuestaEMV& Respuesta);

  // Whether chkImprimir is offered: a receipt printer of a protocol that prints the voucher.
  static bool OfreceImprimir();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  bool m_iniciada = false;
};

// One sale on the terminal. It frees itself when it ends, which may be long after its window.
class TConfirmarBACThread : public QThread {
  Q_OBJECT
public:
  using TFabricaEMV = std::function<std::unique_ptr<TEMVInterop>(const QString& Ruta)>;
  // Takes from the window (main thread) the amount, the program's path, the terminal and the
  // installed bridge.
  explicit TConfirmarBACThread(TfrmConfirmarBAC& Ventana);
  ~TConfirmarBACThread() override;

  // The workers created and not yet ended (their program may still run after their window).
  static int EnCurso();

protected:
  void run() override;

private:
  // Runs f on the main thread with the window while it waits for this answer; false (f not run)
  // once it closed or decided.
  bool Sincronizar(const char* Nombre, const std::function<void(TfrmConfirmarBAC&)>& f);
  // The answer, on the main thread: to the window while it waits, else logged (and an approval
  // shown to the cashier).
  void Entregar(const TRespuestaEMV& Respuesta);

  QPointer<TfrmConfirmarBAC> m_ventana;  // read on the main thread only
  double m_importe = 0;
  QString m_ruta;
  QString m_terminal;
  TFabricaEMV m_fabrica;
  std::atomic<bool> m_contado{true};  // counted in EnCurso until run ends
};

// The cashier's notice of an approval that came after the wait was cancelled.
QString TextoAprobacionTardiaBAC(const QString& Referencia, double Importe);

// Registers the BAC window among the payment windows the checkout opens.
void InstalarVentanaBAC();
