#pragma once
// What the Mercado Pago wait windows (QR, Point, transfer) share on the provider's side: they are
// configured by the same stored credentials, move the client's one ring and show the same texts
// while unconfigured or waiting for the authorisation. Their workers run their own steps, so the
// shared worker's creation and status query are never reached through them.

#include "payments/core/uconfirmarpago.h"
#include "settings/udatosempresa.h"

class tMercadoPago;

class TConfirmacionMercadoPago : public IConfirmacionProveedor {
public:
  // A client id and secret, or a stored token.
  bool Configurado() const override;
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  TCalidadConexion& Calidad() override;
  QString TextoSinConfigurar() const override;
  QString TextoInicializando() const override;
};

// Whether a token is stored (without one nothing was ever created at Mercado Pago to cancel).
bool HayTokenMercadoPago();

// The stored credentials, one copy under the company lock, put into the client; returned too.
TCredencialesMercadoPago CargarCredencialesMercadoPago(tMercadoPago& Cliente);
