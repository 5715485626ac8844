#pragma once
// The Unicobros payment as the shared wait (payments/core/uconfirmarpago.h) runs it: before the
// payment the operation left pending on the terminal is cancelled; the payment is one POST to the
// terminal; its coupon is asked by the transaction's reference until it is approved or rejected,
// and the approved total must match the amount charged. The cancel command cancels whatever the
// terminal holds.
//
// The terminal, the credentials and the window's visibility come from the main thread: the
// worker takes them (Iniciar) before it starts, so nothing here reads a setting on the worker.
// One object per wait window; the window's worker and its main thread both call it.

#include "payments/core/uconfirmarpago.h"

#include <QMutex>
#include <QString>
#include <functional>

class TConfirmacionUnicobros : public IConfirmacionProveedor {
public:
  QString Nombre() const override { return QStringLiteral("Unicobros"); }
  // The client's keys, the configured terminal and the API's address (TUnicobrosReal::Configurado).
  bool Configurado() const override;

  // Main thread, before each worker starts: the company's key and token copied into the client,
  // the configured terminal noted, and the test the coupon query asks before it reads a field
  // (empty: always read).
  void Iniciar(std::function<bool()> VentanaVisible);

  // The terminal's pending operation cancelled (its outcome is not used); UltimoError emptied.
  bool Preparar(IContextoConfirmacion& Contexto) override;
  // One POST with the amount rounded to the cent and the transaction's reference. Accepted: the
  // operation's id as IdPago and as the payment intent. Refused or failed: "-1" with the
  // gateway's message or the failure's text, and no connection when the host was not resolved.
  // A POST whose answer was lost may have reached the terminal, so it is never sent again here:
  // the next attempt cancels the terminal's operation first.
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  // The coupon of the transaction's reference (IdPago, the operation's id, is not what the gateway
  // files coupons by): "APPROVED" with the coupon's id as IdPago, "RECHAZADO" or empty; Ok only
  // when approved; the coupon's total as the amount received.
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  // The coupon carries its total: the final verification compares it with the amount charged.
  bool CompruebaImporte() const override { return true; }
  // The configured terminal's operation cancelled (three attempts within 10 s).
  bool CancelarPago(const QString& IdPago) override;
  TCalidadConexion& Calidad() override;

  // The text of the last send that created no payment; empty after a success or before a send.
  QString UltimoError() const;
  // The terminal noted by Iniciar (UnicobrosDeviceCompany followed by UnicobrosDevice).
  QString Terminal() const;

private:
  mutable QMutex m_mutex;
  QString m_terminal;
  QString m_ultimoError;
  std::function<bool()> m_ventanaVisible;
};
