#pragma once
// The Payway terminal payment as the shared wait window and its worker run it
// (payments/ui/uconfirmarpago.h): the client's operations behind the provider interface of
// payments/core/uconfirmarpago.h. No widgets: the window that shows it lives in payments/ui.
//
//   Configurado     TPayway::PaywayConfigurado (the company's tax id, a terminal, an API address)
//   Preparar        a new access token for every payment (none: the worker ends and the window
//                   keeps "Inicializando Payway... espere..."), then the terminal's pending
//                   payments cancelled, with "Limpiando pagos pendientes..." on the main
//                   window's status label while LimpiarOperacionesPendientesPayway is set
//   CrearPago       TPayway::CrearPago with the method ("CARD" or "QR_CODE"), the instalments and
//                   the amount rounded to two decimals: the payment id or "-1", nothing else
//                   reported (no connection flag, no error text, no payment intent)
//   ConsultarPago   TPayway::ConsultarPago: Ok is the approval, the state "APPROVED",
//                   "RECHAZADO" or empty; the answer carries no amount, so none is compared
//   CancelarPago    TPayway::CancelarPago of the created payment (an empty id or "-1" before one
//                   exists: the gateway undoes nothing, and the window says so and stays)
//   Calidad         the client's program-wide ring
//
// A payment whose creation answer was lost is not sent again by the client; the retry's
// preparation cancels it among the terminal's pending payments before the new one is made.

#include "payments/core/uconfirmarpago.h"

class TConfirmacionPayway : public IConfirmacionProveedor {
public:
  QString Nombre() const override;
  bool Configurado() const override;
  bool Preparar(IContextoConfirmacion& Contexto) override;
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  bool CancelarPago(const QString& IdPago) override;
  TCalidadConexion& Calidad() override;
};
