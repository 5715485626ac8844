#pragma once
// The Yappy wait window and its worker: the shared wait window (payments/ui/uconfirmarpago.h) with
// the payment's QR code, BarcodeQR1, where the others show their animation, and a worker that
// opens the device session, makes the code, shows it and asks for its transaction's state until
// the customer has paid it or Yappy ends it (expired, declined, failed).
//
// On OK, IdPago is the paid code's transaction (the payment line's reference); Resultado stays
// empty.

#include "payments/ui/uconfirmarpago.h"
#include "payments/yappy/uconfirmaryappy.h"

class QLabel;

class TfrmConfirmarYappy : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarYappy(QWidget* parent = nullptr);

  QLabel* BarcodeQR1 = nullptr;  // 192 x 192, hidden until a code exists
  QString CodigoQR;              // the content BarcodeQR1 shows; empty while none

  TConfirmacionYappy& Yappy() const { return static_cast<TConfirmacionYappy&>(Proveedor()); }

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  // A message of the worker into lblEstado; a failure ends the attempt, so its progress stops.
  void MostrarMensaje(const QString& Mensaje, bool Fallo);
  // The code of that transaction drawn and shown; false, with nothing shown, for a content no QR
  // symbol holds.
  bool MostrarCodigo(const QString& Codigo, const QString& IdTransaccion);
  // A final state: the code and the progress hidden, the ending's text, the modal result.
  void FinalizarYappy(const QString& Status, const QString& IdTransaccion);

protected:
  TConfirmarPagoThread* CrearHilo() override;
};

// The worker of one Yappy attempt. It frees itself when it ends.
class TConfirmarYappyThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarYappyThread(TfrmConfirmarYappy& Ventana);

  // The last state asked, the text for lblEstado, the content of the code.
  QString EstadoTransaccion;
  QString Mensaje;
  QString CodigoQR;

protected:
  void Procesar() override;

private:
  void GenerarYEsperar(TConfirmacionYappy& Yappy);
  void EsperarPago(TConfirmacionYappy& Yappy, const QString& IdTransaccion);
  // Mensaje into lblEstado.
  void MostrarMensaje(bool Fallo);
  bool SincronizarYappy(const char* Nombre, const std::function<void(TfrmConfirmarYappy&)>& f);
};

// Registers the Yappy window among the payment windows the checkout opens.
void InstalarVentanaYappy();
