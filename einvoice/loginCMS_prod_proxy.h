#pragma once
// The login service's interface and its proxy: one operation, loginCms.

#include "einvoice/usoap.h"
#include "einvoice/wsaa_types.h"

#include <QString>
#include <memory>

class LoginCMS {
public:
  virtual ~LoginCMS() = default;
  // One SOAP call: the request as "loginCms", the answer read from "loginCmsResponse". Raises
  // ESOAPException when the service refuses (a Fault), ETransportExecption on every other failure.
  virtual loginCmsResponse loginCms(const loginCms_Type& loginCmsParam) = 0;
};

class TLoginCMS_Proxy : public LoginCMS, public TProxySoap {
public:
  TLoginCMS_Proxy(TServicioSoap servicio, const QString& direccion, QString formato, QString transporte);
  loginCmsResponse loginCms(const loginCms_Type& loginCmsParam) override;
  // The format and transport texts as the factory composed them ("HTTP:address=https://...").
  const QString& Formato() const { return m_formato; }
  const QString& Transporte() const { return m_transporte; }

private:
  QString m_formato;
  QString m_transporte;
};

// Declares the service's description ("LOGINCMS_PROD": repository loginCMS_prod, service
// LoginCMS, operation loginCms with the part "loginCmsParam" and the result "Result"), then
// registers production (RegistrarServicioLoginCMS(true)). Run once at start-up.
void RegistrarDescripcionLoginCMS();

// A proxy for the login service. An empty address takes the registered one, copied now: a later
// switch leaves this proxy alone. Raises an Excepcion when the service was never registered.
// The login passes "SOAP:", "HTTP:" and an empty address.
std::unique_ptr<LoginCMS> CrearProxyLoginCMS(const QString& formato = QStringLiteral("SOAP:"),
                                             const QString& transporte = QStringLiteral("HTTP:"),
                                             const QString& direccion = QString());
