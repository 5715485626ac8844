#pragma once
// The login service's own module: its fault type and its three addresses. The registration that
// switches between production and homologation, RegistrarServicioLoginCMS, lives with the other
// services' in einvoice/uservicios_afip.h.

#include "einvoice/uservicios_afip.h"
#include "einvoice/usoap.h"

#include <QString>

// The service's fault type. It has no elements and nothing reads it: a refused login arrives as
// a SOAP Fault, raised as ESOAPException with its code and string.
class LoginFault : public TObjetoSoap {
public:
  void Describir(TDescriptorSoap&) override {}
};

// Registers "LoginFault" with the current address as its namespace. Idempotent.
void RegistrarFallaLoginCMS();

// The production and homologation endpoints, as the host settings now read.
QString DireccionProduccionLoginCMS();
QString DireccionHomologacionLoginCMS();
// The address the last RegistrarServicioLoginCMS chose; the production endpoint before any.
QString DireccionLoginCMS();
