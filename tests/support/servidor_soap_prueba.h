#pragma once
// A SOAP service on 127.0.0.1 that answers canned envelopes and keeps every request as it came,
// for the bindings' tests: the call goes through the real HTTP client and the real server.

#include "tests/support/servidor_http.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct TPeticionSoapRecibida {
  std::string Ruta;
  std::string TipoContenido;
  std::string Accion;  // the SOAPAction header as sent, quotes included
  QByteArray Cuerpo;
};

class TServidorSoapPrueba {
public:
  // The envelope answered to a request (status 200, text/xml).
  using TRespuesta = std::function<QByteArray(const TPeticionSoapRecibida&)>;

  TServidorSoapPrueba() {
    m_servidor.Servidor().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      TPeticionSoapRecibida p{req.path, req.get_header_value("Content-Type"), req.get_header_value("SOAPAction"),
                              QByteArray::fromStdString(req.body)};
      TRespuesta respuesta;
      {
        std::lock_guard<std::mutex> candado(m_candado);
        m_peticiones.push_back(p);
        respuesta = m_respuesta;
      }
      res.set_content((respuesta ? respuesta(p) : QByteArray()).toStdString(), "text/xml; charset=utf-8");
    });
    m_servidor.Iniciar();
  }
  // Stopped before the members its handler reads go.
  ~TServidorSoapPrueba() { m_servidor.Detener(); }
  TServidorSoapPrueba(const TServidorSoapPrueba&) = delete;
  TServidorSoapPrueba& operator=(const TServidorSoapPrueba&) = delete;

  void Responder(TRespuesta respuesta) {
    std::lock_guard<std::mutex> candado(m_candado);
    m_respuesta = std::move(respuesta);
  }
  // The same envelope to every request.
  void Responder(const QByteArray& sobre) {
    Responder([sobre](const TPeticionSoapRecibida&) { return sobre; });
  }

  // Scheme, host and port, as a host setting holds them.
  QString Url() const { return m_servidor.Url(QString()); }

  std::vector<TPeticionSoapRecibida> Peticiones() const {
    std::lock_guard<std::mutex> candado(m_candado);
    return m_peticiones;
  }
  // The last request; an empty one when none arrived.
  TPeticionSoapRecibida Ultima() const {
    std::lock_guard<std::mutex> candado(m_candado);
    return m_peticiones.empty() ? TPeticionSoapRecibida{} : m_peticiones.back();
  }

private:
  TServidorHttpPrueba m_servidor;
  mutable std::mutex m_candado;
  std::vector<TPeticionSoapRecibida> m_peticiones;
  TRespuesta m_respuesta;
};

// A SOAP 1.1 answer around a body, as the services write it (prefix "soapenv").
inline QByteArray SobreRespuestaSoap(const QByteArray& cuerpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soapenv:Body>" +
         cuerpo + "</soapenv:Body></soapenv:Envelope>";
}

// xmllint's verdict on a text: empty when it is well formed, else what xmllint said.
inline QString FallaXmllintPrueba(const QByteArray& xml) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("sobre.xml")));
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("no se pudo escribir el archivo");
  f.write(xml);
  f.close();
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), f.fileName()});
  if (!p.waitForFinished(30000)) return QStringLiteral("xmllint no terminó: ") + p.errorString();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (código %1)").arg(p.exitCode());
  return {};
}
