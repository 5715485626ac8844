#pragma once
// Work that must run when a scope ends, on every path (a handler's "finally" steps: a refresh, a
// setting put back, a file removed). What the work raises then is logged with the owner's prefix
// and goes no further, so the first failure is the one the caller sees.

#include "data/globales.h"
#include "platform/excepcion.h"

#include <QString>
#include <functional>
#include <utility>

class TAlSalir {
public:
  TAlSalir(QString Prefijo, std::function<void()> Trabajo) : m_prefijo(std::move(Prefijo)), m_trabajo(std::move(Trabajo)) {}
  ~TAlSalir() {
    try {
      if (m_trabajo) m_trabajo();
    } catch (const std::exception& e) {
      EscribirLogError(m_prefijo + QStringLiteral(": ") + MensajeDe(e));
    } catch (...) {
      EscribirLogError(m_prefijo + QStringLiteral(": error desconocido"));
    }
  }
  TAlSalir(const TAlSalir&) = delete;
  TAlSalir& operator=(const TAlSalir&) = delete;

private:
  QString m_prefijo;
  std::function<void()> m_trabajo;
};
