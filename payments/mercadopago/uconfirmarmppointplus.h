#pragma once
// The Mercado Pago Point Plus/Smart payment as the shared wait (payments/core/uconfirmarpago.h)
// runs it: before the payment the order the previous one left on the terminal is cancelled; the
// payment is one order sent to the configured terminal under the transaction's reference; the
// order's state is followed until the terminal has charged it or the order has ended, and the
// charged amount must match the amount asked. The cancel command cancels the created order.
//
// The company's token, the configured terminal, the order left by the previous payment and the
// window's visibility come from the main thread: the worker takes them (Iniciar) before it starts,
// so nothing here reads a setting on the worker. One object per wait window; its worker and its
// main thread both call it.

#include "payments/core/uconfirmarpago.h"

#include <QMutex>
#include <QString>
#include <functional>

// One read of the order's state while it is followed.
struct TEstadoOrdenPointPlus {
  QString Estado;     // the service's state in upper case; empty when the order was not read
  QString IdLeido;    // the order read (empty when not read)
  Currency Recibido;  // the order's payment amount
};

class TConfirmacionMPPointPlus : public IConfirmacionProveedor {
public:
  QString Nombre() const override { return QStringLiteral("MPPointPlus"); }
  // The company's mpAccess_token and the terminal mpPointPlusDevice both set, and the orders API's
  // address installed (nothing is sent while it is blank).
  bool Configurado() const override;

  // Main thread, before each worker starts: the token handed to the client, the terminal and the
  // order left by the previous payment (paymentIntentId) noted, and the test the order query asks
  // before it reads the payment's details (empty: always read).
  void Iniciar(std::function<bool()> VentanaVisible);

  // The connection ring restarted for this payment, and the previous payment's order cancelled
  // (an order already finished answers an error that is only logged).
  bool Preparar(IContextoConfirmacion& Contexto) override;
  // One order for the amount on the terminal, its reference the transaction's and its ticket
  // number the reference's first 19 characters. Not created: "-1" with the service's message or
  // the failure's text, and no connection when the host was not resolved. Never sent twice: an
  // order whose answer was lost is cancelled by the next attempt's preparation once the client
  // has it, and otherwise keeps the terminal busy, which the next order is told.
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  // The order's state while it is followed (a rate-limit answer leaves the ring as it was).
  TEstadoOrdenPointPlus ConsultarEstado(const QString& IdOrden);
  // The order read once more for its outcome: "APPROVED" (Ok) for an order charged, "RECHAZADO"
  // for any other state read, empty when not read; the card's details into Resultado while the
  // window is shown; the payment's amount as the amount received.
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  // The order carries its amount: the final verification compares it with the amount asked.
  bool CompruebaImporte() const override { return true; }
  // Main thread. Nothing to cancel (no order created, or no token): true at once. Otherwise the
  // order's cancellation (three attempts within 10 s); an order the service no longer has counts
  // as cancelled.
  bool CancelarPago(const QString& IdPago) override;
  TCalidadConexion& Calidad() override;

  QString TituloEspera() const override;
  QString TextoSinConfigurar() const override;
  QString TextoInicializando() const override;

  // What Iniciar noted.
  QString Terminal() const;
  QString OrdenPendiente() const;

private:
  mutable QMutex m_mutex;
  QString m_terminal;
  QString m_pendiente;
  std::function<bool()> m_ventanaVisible;
};
