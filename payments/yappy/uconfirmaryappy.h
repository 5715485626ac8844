#pragma once
// The Yappy payment as the shared wait sees it (payments/core/uconfirmarpago.h), over TYappy: the
// device session opened before the payment, a dynamic QR code for the amount in place of a
// payment created on a terminal, the code's transaction asked for its state, and the session
// closed to cancel.
//
// Yappy's wait differs from the terminals': the customer pays by scanning a code, so there is no
// approval to verify again and no connection indicator, and its four final states each end the
// window with a text of their own. The Yappy worker (payments/ui/ufrmconfirmaryappy.h) therefore
// drives its own steps through the operations below; the generic ones of the interface are the
// same steps in the interface's shape.
//
// One instance per wait window. AbrirSesion, GenerarCodigo and ConsultarEstado run on the worker;
// Configurado and CancelarPago on the main thread. None raises.

#include "payments/core/uconfirmarpago.h"
#include "payments/yappy/uyappy.h"

#include <atomic>
#include <optional>

// A code the customer can pay: its content and the transaction it stands for. Empty when none was
// made (the request failed, its answer was lost, or it carried no transaction).
struct TCodigoYappy {
  QString Contenido;
  QString IdTransaccion;
  bool Valido() const { return !Contenido.isEmpty() && !IdTransaccion.isEmpty(); }
};

// How a transaction's state ends the wait.
struct TFinalYappy {
  QString Texto;  // lblEstado's text
  bool Pagado = false;
};
// The ending of a final state ("COMPLETED", "EXPIRED", "DECLINED", "FAILED"); nullopt for any
// other, the customer not having paid yet (and for a failed query, whose state is empty).
std::optional<TFinalYappy> FinalYappy(const QString& Status);

class TConfirmacionYappy : public IConfirmacionProveedor {
public:
  QString Nombre() const override { return QStringLiteral("Yappy"); }
  bool Configurado() const override { return TYappy::YappyConfigurado(); }

  // The branch's keys copied into the client and a device session opened for this point of sale
  // (its device, an empty name and user, the branch's group). True when it opened.
  bool AbrirSesion();
  // A dynamic code for the amount as a double, not rounded; tax, tip and discount 0.
  TCodigoYappy GenerarCodigo(double Importe);
  // The transaction's state; a failed query has an empty Status and its Error.
  TPaymentStatus ConsultarEstado(const QString& IdTransaccion);

  // --- The interface's shape of the same steps ---
  // The session.
  bool Preparar(IContextoConfirmacion& Contexto) override;
  // The code: IdPago is its transaction, IdIntencionDePago its content; "-1" with the reason
  // when none was made.
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  // The state as Yappy gives it ("COMPLETED" ...); Ok false for a failed query.
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  // Closes the session, which leaves its unpaid codes unpayable. When no attempt of this window
  // opened a session no code can have been shown, so there is nothing to close and the payment
  // counts as cancelled without a request.
  bool CancelarPago(const QString& IdPago) override;
  // Kept for the interface; the Yappy window shows no connection indicator.
  TCalidadConexion& Calidad() override { return m_calidad; }

private:
  std::atomic<bool> m_sesionAbierta{false};
  TCalidadConexion m_calidad;
};
