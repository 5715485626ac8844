#pragma once
// The stand-in's HTTP server: cpp-httplib's routing and parsing, with each connection served
// under the deadlines of TLimitesConexion. The library only bounds the silence of each single
// read, so a client sending a byte a second would hold a worker thread for ever; here the whole
// request and the whole answer have deadlines, the wait between kept-alive requests is bounded,
// and a stop of the server ends every connection within a tenth of a second. The same holds over
// TLS (UsarTls), whose handshake has the deadlines of a request.

#include "tools/nube-local/limites.h"

#include <httplib.h>
#include <memory>
#include <string>

class TServidorNube : public httplib::Server {
public:
  TServidorNube();
  ~TServidorNube() override;
  // Before listening only.
  void EstablecerLimites(const TLimitesConexion& limites);
  const TLimitesConexion& Limites() const { return m_limites; }
  // Serves HTTPS with the certificate (PEM, what the clients verify) and its private key (PEM);
  // before listening only. False, and plain HTTP kept, when either cannot be read or they do not
  // belong together. A route's handler finds the connection's SSL in Request::ssl.
  bool UsarTls(const std::string& certificado, const std::string& clave);
  bool Tls() const { return m_tls != nullptr; }

  // From a route's handler only: once it returns, the connection is closed without one byte of
  // the answer written, so the client finds its request taken and no answer (a lost answer).
  static void CerrarSinResponder();

private:
  bool process_and_close_socket(socket_t sock) override;

  struct TLiberarContexto {
    void operator()(SSL_CTX* c) const;
  };
  TLimitesConexion m_limites;
  std::unique_ptr<SSL_CTX, TLiberarContexto> m_tls;
};
