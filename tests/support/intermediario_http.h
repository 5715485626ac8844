#pragma once
// A server on 127.0.0.1 between the program and another loopback server (the cloud's stand-in,
// a LAN master): it passes every request on unchanged and returns the answer as it came, except
// the requests a test chose to answer itself, and those whose answer it was told to drop: they
// reach the server, which answers them, and the caller's connection is closed with no answer (a
// reply lost on the way back). A test so makes one table of a real cloud answer a wrong body.

#include "tests/support/servidor_http.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <string>
#include <vector>

class TIntermediarioHttpPrueba {
public:
  // destino: the port on 127.0.0.1 (or on the loopback address host) the requests go on to.
  explicit TIntermediarioHttpPrueba(int destino, const std::string& host = "127.0.0.1");

  // From now on requests of that method whose path (without the query) is ruta are answered
  // here with that status and body, as application/json.
  void Responder(const std::string& metodo, const std::string& ruta, int estado, const std::string& cuerpo);

  // The next Cantidad requests of that method and path are passed on, and the answer is dropped:
  // the caller's connection closes without a reply.
  void PerderRespuestas(const std::string& metodo, const std::string& ruta, int Cantidad = 1);
  // The bodies of the requests passed on, in order.
  QList<QByteArray> Cuerpos() const;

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
  std::string m_host;
  TServidorHttpPrueba m_servidor;
  mutable std::mutex m_mutex;
  std::vector<TRespuestaFija> m_fijas;
  struct TPerdida {
    std::string Metodo, Ruta;
    int Quedan;
  };
  std::vector<TPerdida> m_perdidas;
  QList<QByteArray> m_cuerpos;
  QStringList m_interceptadas;
};
