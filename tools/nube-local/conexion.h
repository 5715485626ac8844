#pragma once
// The stand-in's HTTP server: cpp-httplib's routing and parsing, with each connection served
// under the deadlines of TLimitesConexion. The library only bounds the silence of each single
// read, so a client sending a byte a second would hold a worker thread for ever; here the whole
// request and the whole answer have deadlines, the wait between kept-alive requests is bounded,
// and a stop of the server ends every connection within a tenth of a second.

#include "tools/nube-local/limites.h"

#include <httplib.h>

class TServidorNube : public httplib::Server {
public:
  TServidorNube();
  // Before listening only.
  void EstablecerLimites(const TLimitesConexion& limites);
  const TLimitesConexion& Limites() const { return m_limites; }

private:
  bool process_and_close_socket(socket_t sock) override;

  TLimitesConexion m_limites;
};
