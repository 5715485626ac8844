#pragma once
// The wait window of a Unicobros card payment and its worker: the shared wait window
// (payments/ui/uconfirmarpago.h) over TConfirmacionUnicobros, with what Unicobros changes in it.
//   - The ready-to-pay screen writes no status text: the label stays hidden.
//   - IdPago is the approved coupon's id, the reference the sale keeps.
//   - A send that fails forgets the payment intent of an earlier attempt, so its error shows.
//   - Each worker takes the company's key and token, the configured terminal and the window's
//     visibility on the main thread before it starts.
// The window has no instalments and no operation method: the fields stay unused.

#include "payments/ui/uconfirmarpago.h"

#include <atomic>
#include <memory>

class TConfirmacionUnicobros;

class TfrmConfirmarUnicobros : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarUnicobros(QWidget* parent = nullptr);
  ~TfrmConfirmarUnicobros() override;

  TConfirmacionUnicobros& ProveedorUnicobros() const { return *m_unicobros; }
  // Whether the window is shown, readable from the worker (which never touches the widget).
  std::shared_ptr<const std::atomic<bool>> Visible() const { return m_visible; }

  void PagoNoCreado(const TCreacionPago& Creacion) override;
  void MostrarEsperando() override;
  void ActualizarEstado(const TConsultaPago& Consulta) override;
  void VerificarPago(const TConsultaPago& Consulta) override;

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  std::shared_ptr<TConfirmacionUnicobros> m_unicobros;
  std::shared_ptr<std::atomic<bool>> m_visible = std::make_shared<std::atomic<bool>>(false);
};

class TConfirmarUnicobrosThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarUnicobrosThread(TfrmConfirmarUnicobros& Ventana);
};

// Registers the Unicobros wait window among the payment windows (RegistrarVentanaPago).
void InstalarVentanaUnicobros();
