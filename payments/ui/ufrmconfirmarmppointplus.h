#pragma once
// The wait window of a Mercado Pago Point Plus/Smart card payment and its worker: the shared wait
// window (payments/ui/uconfirmarpago.h) over TConfirmacionMPPointPlus, with what the Point Plus
// changes in it.
//   - The worker follows the order through the terminal's states (CREATED, AT_TERMINAL,
//     PROCESSING ...) and shows each one; a charged order (PROCESSED) or one the terminal asks to
//     confirm (ACTION_REQUIRED) is read once more and accepted only when approved for the amount
//     asked; any other end (EXPIRED, FAILED, CANCELED ...) closes with Cancel.
//   - The first outcome stands: nothing after the verification can turn a refusal into OK.
//   - An order not created shows the terminal-busy instruction with the service's message.
//   - The ready-to-pay screen writes no status text; at a stable connection the terminal's
//     instructions stay visible.
//   - The cancel cancels the created order; a terminal that refuses it leaves the window open with
//     the instruction to cancel it on the terminal ("CONFLICT").
// The window has no instalments and no operation method; NombreTarjeta is never filled.

#include "payments/ui/uconfirmarpago.h"

#include <atomic>
#include <memory>

class TConfirmacionMPPointPlus;
struct TEstadoOrdenPointPlus;

class TfrmConfirmarMPPointPlus : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarMPPointPlus(QWidget* parent = nullptr);
  ~TfrmConfirmarMPPointPlus() override;

  TConfirmacionMPPointPlus& ProveedorMPPointPlus() const { return *m_pointPlus; }
  // Whether the window is shown, readable from the worker (which never touches the widget).
  std::shared_ptr<const std::atomic<bool>> Visible() const { return m_visible; }

  void actCancelarExecute() override;

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void PagoNoCreado(const TCreacionPago& Creacion) override;
  void MostrarEsperando() override;
  // A read of the order while it is followed: its state, the order read and its amount.
  void SeguirOrden(const TEstadoOrdenPointPlus& Lectura);
  // A read of the order after its end (the state "APPROVED" or "RECHAZADO").
  void ActualizarEstado(const TConsultaPago& Consulta) override;
  void ActualizarConexion(double Calidad) override;
  void FinalizarNoAprobado(const QString& Estado) override;

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  void MostrarEstadoOrden();
  void MostrarTexto(const QString& Texto);

  std::shared_ptr<TConfirmacionMPPointPlus> m_pointPlus;
  std::shared_ptr<std::atomic<bool>> m_visible = std::make_shared<std::atomic<bool>>(false);
};

// The worker of one Point Plus attempt. It frees itself when it ends.
class TConfirmarMPPointPlusThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarMPPointPlusThread(TfrmConfirmarMPPointPlus& Ventana);

protected:
  void EsperarAprobacion(const QString& IdPago) override;
  void Finalizar(const QString& IdPago, const QString& Estado) override;

private:
  // Whether the window can still be acted on; the attempt is stopped when it cannot.
  bool VentanaActiva();
  bool SincronizarPointPlus(const char* Nombre, const std::function<void(TfrmConfirmarMPPointPlus&)>& f);

  TConfirmacionMPPointPlus& m_pointPlus;
  QString m_idLeido;  // the order being followed, as its last read named it
};

// Registers the Point Plus wait window among the payment windows the checkout opens.
void InstalarVentanaMPPointPlus();
