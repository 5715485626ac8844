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

class Excepcion : public std::runtime_error {
public:
  explicit Excepcion(const QString& mensaje, TTipoFallo tipo = TTipoFallo::General, int codigoHttp = 0)
      : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje), m_tipo(tipo), m_codigoHttp(codigoHttp) {}
  const QString& Mensaje() const noexcept { return m_mensaje; }
  TTipoFallo Tipo() const noexcept { return m_tipo; }
  // The HTTP status of an EstadoHttp failure; 0 for every other kind.
  int CodigoHttp() const noexcept { return m_codigoHttp; }

private:
  QString m_mensaje;
  TTipoFallo m_tipo;
  int m_codigoHttp;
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

// A failure with a new message that keeps the kind (and status) of the one it reports, so that a
// caller further up can still ask it: "Error al descargar: " + the cause.
inline Excepcion ExcepcionConCausa(const QString& mensaje, const std::exception& causa) {
  return Excepcion(mensaje, TipoFalloDe(causa), CodigoHttpDe(causa));
}
