#pragma once
// A walk over an in-memory table that leaves it as it found it: the current record and the
// attached controls come back on every way out, also when the walk raises.

#include "data/globales.h"
#include "platform/memtable.h"

class TPosicionGuardada {
public:
  explicit TPosicionGuardada(TMemTable& Tabla) : m_t(Tabla), m_marca(Tabla.GetBookmark()) { m_t.DisableControls(); }
  ~TPosicionGuardada() {
    try {
      if (m_t.BookmarkValid(m_marca)) (void)m_t.GotoBookmark(m_marca);  // a row deleted meanwhile stays lost
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("No se puede volver al renglón actual: ") + MensajeDe(e));
    }
    m_t.EnableControls();
  }
  TPosicionGuardada(const TPosicionGuardada&) = delete;
  TPosicionGuardada& operator=(const TPosicionGuardada&) = delete;

private:
  TMemTable& m_t;
  TMarcador m_marca;
};
