#pragma once
// The one exception type of the program: a failure with a Spanish message for the operator.
// A failure may also carry its kind, so that a caller asks what went wrong instead of searching
// the message: the texts stay as operators and logs know them, the decisions read the kind.

#include <QString>
#include <stdexcept>

enum class TTipoFallo {
  General,                // any other failure; the message says it all
  NombreNoResuelto,       // the host name could not be resolved
  TiempoAgotadoConexion,  // no connection within the connect time-out
  TiempoAgotadoLectura,   // connected, then silent for longer than the read time-out
  Conexion,               // the connection was refused or broke (reset, TLS, protocol)
  EstadoHttp,             // an answer with a status the caller does not take; CodigoHttp() holds it
};

// What a failure says of its request having reached the peer (see PeticionNoEnviada).
enum class TEnvioFallido {
  SegunTipo,   // what its kind says: NombreNoResuelto and TiempoAgotadoConexion never left
  NoEnviada,   // it certainly never left (a refused connection, a failed TLS handshake ...)
  PudoLlegar,  // it may have reached the peer (an earlier hop of a redirect was answered ...)
};

class Excepcion : public std::runtime_error {
public:
  explicit Excepcion(const QString& mensaje, TTipoFallo tipo = TTipoFallo::General, int codigoHttp = 0,
                     TEnvioFallido envio = TEnvioFallido::SegunTipo)
      : std::runtime_error(mensaje.toStdString()),
        m_mensaje(mensaje),
        m_tipo(tipo),
        m_codigoHttp(codigoHttp),
        m_envio(envio) {}
  const QString& Mensaje() const noexcept { return m_mensaje; }
  TTipoFallo Tipo() const noexcept { return m_tipo; }
  // The HTTP status of an EstadoHttp failure; 0 for every other kind.
  int CodigoHttp() const noexcept { return m_codigoHttp; }
  // As marked by whoever raised it; SegunTipo when it did not say.
  TEnvioFallido Envio() const noexcept { return m_envio; }

private:
  QString m_mensaje;
  TTipoFallo m_tipo;
  int m_codigoHttp;
  TEnvioFallido m_envio;
};

// The message of any exception caught at a routine's edge.
inline QString MensajeDe(const std::exception& e) {
  if (auto* p = dynamic_cast<const Excepcion*>(&e)) return p->Mensaje();
  return QString::fromUtf8(e.what());
}

// The kind of any exception: General for one that is not an Excepcion.
inline TTipoFallo TipoFalloDe(const std::exception& e) {
  if (auto* p = dynamic_cast<const Excepcion*>(&e)) return p->Tipo();
  return TTipoFallo::General;
}

// The HTTP status a failure carries; 0 when it carries none.
inline int CodigoHttpDe(const std::exception& e) {
  if (auto* p = dynamic_cast<const Excepcion*>(&e)) return p->CodigoHttp();
  return 0;
}

inline bool EsNombreNoResuelto(const std::exception& e) { return TipoFalloDe(e) == TTipoFallo::NombreNoResuelto; }

// True when the request certainly never reached the peer: the host name was not resolved
// (NombreNoResuelto), no connection was made within the connect time-out (TiempoAgotadoConexion),
// or the failure is marked so (the HTTP client marks the refused connection "Connect to
// <host>:<port> failed." and the other Conexion failures that end an exchange before its request
// is written). A cut answer, a read time-out, an unexpected status or anything else may have
// reached the peer and is false: a request that acts on the other side (a payment, a refund) is
// sent again only when this holds.
inline bool PeticionNoEnviada(const std::exception& e) {
  auto* p = dynamic_cast<const Excepcion*>(&e);
  if (!p) return false;
  switch (p->Envio()) {
    case TEnvioFallido::NoEnviada: return true;
    case TEnvioFallido::PudoLlegar: return false;
    case TEnvioFallido::SegunTipo: break;
  }
  return p->Tipo() == TTipoFallo::NombreNoResuelto || p->Tipo() == TTipoFallo::TiempoAgotadoConexion;
}

// A failure with a new message that keeps the kind (and status, and what it says of its request
// having left) of the one it reports, so that a caller further up can still ask it: "Error al
// descargar: " + the cause.
inline Excepcion ExcepcionConCausa(const QString& mensaje, const std::exception& causa) {
  auto* p = dynamic_cast<const Excepcion*>(&causa);
  return Excepcion(mensaje, TipoFalloDe(causa), CodigoHttpDe(causa), p ? p->Envio() : TEnvioFallido::SegunTipo);
}
