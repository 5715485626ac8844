#pragma once
// The one exception type of the program: a failure with a Spanish message for the operator.

#include <QString>
#include <stdexcept>

class Excepcion : public std::runtime_error {
public:
  explicit Excepcion(const QString& mensaje)
      : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}
  const QString& Mensaje() const noexcept { return m_mensaje; }

private:
  QString m_mensaje;
};

// The message of any exception caught at a routine's edge.
inline QString MensajeDe(const std::exception& e) {
  if (auto* p = dynamic_cast<const Excepcion*>(&e)) return p->Mensaje();
  return QString::fromUtf8(e.what());
}
