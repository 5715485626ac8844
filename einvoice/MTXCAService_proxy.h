#pragma once
// WSMTXCA's interface and its proxy, with the one operation the program calls through the SOAP
// layer: consultarComprobante (body element "consultarComprobanteRequest", answer read from
// "consultarComprobanteResponse", SOAP action kEspacioMTXCA + "consultarComprobante"), one call,
// no retry. It raises ESOAPException when the answer is a Fault and ETransportExecption on every
// other failure of the exchange; a document the service does not hold arrives as data (no
// `comprobante`, its `arrayErrores`).

#include "einvoice/MTXCAService.h"
#include "einvoice/usoap.h"

#include <QString>
#include <memory>

class MTXCAServicePortType {
public:
  virtual ~MTXCAServicePortType() = default;
  virtual MTXCAService::ConsultarComprobanteResponseType consultarComprobante(
      const MTXCAService::ConsultarComprobanteRequestType& p) = 0;
};

class TMTXCAServicePortType_Proxy : public MTXCAServicePortType, public TProxySoap {
public:
  TMTXCAServicePortType_Proxy(TServicioSoap servicio, const QString& direccion, QString formato, QString transporte);
  // The format and transport texts as the factory composed them ("HTTP:address=https://...").
  const QString& Formato() const { return m_formato; }
  const QString& Transporte() const { return m_transporte; }

  MTXCAService::ConsultarComprobanteResponseType consultarComprobante(
      const MTXCAService::ConsultarComprobanteRequestType& p) override;

private:
  QString m_formato;
  QString m_transporte;
};

// Declares the service's description ("MTXCASERVICE": repository MTXCAService, service
// MTXCAServicePortType, OperacionesWSMTXCA), then registers production (RegistrarServicioMTXCA(true)).
// Run once at start-up.
void RegistrarDescripcionMTXCA();

// A proxy for WSMTXCA. An empty address takes the one registered now (production or homologation,
// as the last RegistrarServicioMTXCA set it), copied: a later switch leaves this proxy alone.
// Raises an Excepcion when the service was never registered. Callers pass "SOAP:", "HTTP:" and an
// empty address, and make one proxy per call.
std::unique_ptr<MTXCAServicePortType> CrearProxyMTXCA(const QString& formato = QStringLiteral("SOAP:"),
                                                      const QString& transporte = QStringLiteral("HTTP:"),
                                                      const QString& direccion = QString());
