#pragma once
// The taxpayer registry A5's interface and its proxy: five operations, in the service's order.
// Each takes the operation's request and returns a new answer, the caller's to keep; one SOAP
// call each (body element the operation, answer read from the operation + "Response", an empty
// SOAP action), no retry. Every method raises ESOAPException when the answer is a Fault and
// ETransportExecption on every other failure of the exchange; an answer that carries only error
// parts raises nothing.

#include "einvoice/personaServiceA5_prod.h"
#include "einvoice/usoap.h"

#include <QString>
#include <memory>

class PersonaServiceA5 {
public:
  virtual ~PersonaServiceA5() = default;
  virtual personaServiceA5_prod::getPersonaResponse getPersona(const personaServiceA5_prod::getPersona& p) = 0;
  virtual personaServiceA5_prod::getPersonaListResponse getPersonaList(
      const personaServiceA5_prod::getPersonaList& p) = 0;
  virtual personaServiceA5_prod::getPersona_v2Response getPersona_v2(const personaServiceA5_prod::getPersona_v2& p) = 0;
  virtual personaServiceA5_prod::dummyResponse dummy(const personaServiceA5_prod::dummy& p) = 0;
  virtual personaServiceA5_prod::getPersonaList_v2Response getPersonaList_v2(
      const personaServiceA5_prod::getPersonaList_v2& p) = 0;
};

class TPersonaServiceA5_Proxy : public PersonaServiceA5, public TProxySoap {
public:
  TPersonaServiceA5_Proxy(TServicioSoap servicio, const QString& direccion, QString formato, QString transporte);
  // The format and transport texts as the factory composed them ("HTTP:address=https://...").
  const QString& Formato() const { return m_formato; }
  const QString& Transporte() const { return m_transporte; }

  personaServiceA5_prod::getPersonaResponse getPersona(const personaServiceA5_prod::getPersona& p) override;
  personaServiceA5_prod::getPersonaListResponse getPersonaList(const personaServiceA5_prod::getPersonaList& p) override;
  personaServiceA5_prod::getPersona_v2Response getPersona_v2(const personaServiceA5_prod::getPersona_v2& p) override;
  personaServiceA5_prod::dummyResponse dummy(const personaServiceA5_prod::dummy& p) override;
  personaServiceA5_prod::getPersonaList_v2Response getPersonaList_v2(
      const personaServiceA5_prod::getPersonaList_v2& p) override;

private:
  QString m_formato;
  QString m_transporte;
};

// Declares the service's description ("PERSONASERVICEA5_PROD": repository personaServiceA5_prod,
// service PersonaServiceA5, the five operations of OperacionesPadronA5), then registers it
// (RegistrarServicioPadronA5: production only). Run once at start-up.
void RegistrarDescripcionPadronA5();

// A proxy for the registry. An empty address takes the registered one (ServidorPadronA5), copied
// now. Raises an Excepcion when the service was never registered. The lookup passes "SOAP:",
// "HTTP:" and an empty address.
std::unique_ptr<PersonaServiceA5> CrearProxyPadronA5(const QString& formato = QStringLiteral("SOAP:"),
                                                     const QString& transporte = QStringLiteral("HTTP:"),
                                                     const QString& direccion = QString());
