#pragma once
// The Cashlogy wait window: the payment window charges (mode 2) or refunds (mode 3) cash through
// the cash machine (payments/cashlogy/ucashlogy.h). Shown, it starts one TCashlogyThread with the
// amount, the reference the payment window drew and this station's point of sale, and waits for
// its end handler:
//   - success: the amounts in and out and the level warning are kept; with the warning, Guardar
//     is enabled and "Algunas monedas o billetes están fuera de límite." is shown before the
//     window closes with OK; without it, "Cobrado." or "Reembolsado." and OK;
//   - failure: "Ocurrió un error al procesar el cobro." and the window stays, for Cancel.
// Cancel closes the window and does not stop the machine, which may hold the customer's notes:
// the operation runs on, and its end finds the window gone and changes nothing. F10 does nothing
// here: a second operation would charge twice.
//
// On OK the answer's Efectivo is the amount in for a charge and the amount out for a refund, and
// IdPago the reference.
// Main thread only.

#include "payments/ui/uconfirmarpago.h"

class TCashlogyThread;

// The provider's side for the shared window: nothing is created or polled through it (the
// window runs the machine's own thread); its cancel always succeeds, leaving the machine as it is.
class TConfirmacionCashlogy : public TConfirmacionPropia {
public:
  QString Nombre() const override { return QStringLiteral("Cashlogy"); }
  TCalidadConexion& Calidad() override;
  QString TituloEspera() const override { return QStringLiteral("Carga los Billetes"); }
};

class TfrmConfirmarCashlogy : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarCashlogy(QWidget* parent = nullptr);
  ~TfrmConfirmarCashlogy() override;

  QAction* actGrabar = nullptr;

  // --- Fields ---
  int Operacion = 2;  // 2 charge, 3 refund
  double ImporteEntrada = 0;
  double ImporteSalida = 0;
  bool AvisoNivel = false;

  // Takes the mode and the reference besides what the shared window takes.
  void AsignarPedido(const TPedidoVentanaProveedor& Pedido) override;
  void CompletarRespuesta(TRespuestaVentanaProveedor& Respuesta) const override;

  void actGrabarExecute();
  void actCancelarExecute() override;
  // The machine's thread ended (main thread; nothing once the window is closed or decided).
  void OperacionTerminada(bool Exito, double Entrada, double Salida, bool Aviso);

protected:
  void showEvent(QShowEvent* evento) override;

private:
  bool m_iniciada = false;
};

// Registers the Cashlogy window among the payment windows the checkout opens.
void InstalarVentanaCashlogy();
