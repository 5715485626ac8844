#pragma once
// A server on 127.0.0.1 between the program and another loopback server (the cloud's stand-in):
// it passes every request on unchanged and returns the answer as it came, except the requests a
// test chose to answer itself. A test so makes one table of a real cloud answer a wrong body.

#include "tests/support/servidor_http.h"

#include <QString>
#include <QStringList>
#include <mutex>
#include <string>
#include <vector>

class TIntermediarioHttpPrueba {
public:
  // destino: the port on 127.0.0.1 the requests go on to.
  explicit TIntermediarioHttpPrueba(int destino);

  // From now on requests of that method whose path (without the query) is ruta are answered
  // here with that status and body, as application/json.
  void Responder(const std::string& metodo, const std::string& ruta, int estado, const std::string& cuerpo);

  // Binds a free port on 127.0.0.1; the port.
  int Iniciar();
  QString Url(const QString& ruta = QStringLiteral("/")) const { return m_servidor.Url(ruta); }
  // The request lines answered here instead of passed on ("GET /api/Productos").
  QStringList Interceptadas() const;

private:
  struct TRespuestaFija {
    std::string Metodo, Ruta, Cuerpo;
    int Estado;
  };
  void Atender(const httplib::Request& peticion, httplib::Response& respuesta);

  int m_destino;
  TServidorHttpPrueba m_servidor;
  mutable std::mutex m_mutex;
  std::vector<TRespuestaFija> m_fijas;
  QStringList m_interceptadas;
};
