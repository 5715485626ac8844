/*
 * Turns dates, times and day counts into one signed count of milliseconds and back. Values are
 * built through DesdeMs, and the readers split the count into whole days and a remainder with
 * FloorDiv, so both halves agree before the epoch too. Impossible parts raise, while an invalid
 * QDateTime gives the null value.
 */
#include "data/fechahora.h"

#include "data/reloj.h"
#include "platform/excepcion.h"

#include <cmath>

namespace {
const QDate kEpoca(1899, 12, 30);

// Rounds down where C++ division rounds towards zero. For -1 ms the plain quotient is 0; here it
// becomes -1, so the moment reads as 1899-12-29 23:59:59.999 and MsDelDia stays within 0 to
// 86399999.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

TFechaHora TFechaHora::Desde(const QDate& fecha, const QTime& hora) {
  if (!fecha.isValid() || !hora.isValid())
    throw Excepcion(QStringLiteral("Fecha u hora inválida"));
  // 1900-01-01 12:00 is 2 days and 43200000 ms, giving 216000000.
  return DesdeMs(kEpoca.daysTo(fecha) * kMsPorDia + hora.msecsSinceStartOfDay());
}

TFechaHora TFechaHora::Desde(int anio, int mes, int dia, int hora, int minuto, int segundo, int milisegundo) {
  const QDate f(anio, mes, dia);
  const QTime h(hora, minuto, segundo, milisegundo);
  // Checked before delegating so that the message can quote the numbers received.
  if (!f.isValid() || !h.isValid())
    throw Excepcion(QStringLiteral("Fecha u hora inválida: %1-%2-%3 %4:%5:%6")
                        .arg(anio).arg(mes).arg(dia).arg(hora).arg(minuto).arg(segundo));
  return Desde(f, h);
}

TFechaHora TFechaHora::DesdeQDateTime(const QDateTime& momento) {
  if (!momento.isValid()) return TFechaHora();
  const QDateTime local = momento.toLocalTime();
  return Desde(local.date(), local.time());
}

TFechaHora TFechaHora::DesdeDias(double dias) {
  // llround has no defined result for NaN or infinity.
  if (!std::isfinite(dias)) throw Excepcion(QStringLiteral("Fecha inválida"));
  return DesdeMs(int64_t(std::llround(dias * double(kMsPorDia))));
}

QDate TFechaHora::Fecha() const { return kEpoca.addDays(FloorDiv(m_ms, kMsPorDia)); }

int64_t TFechaHora::MsDelDia() const { return m_ms - FloorDiv(m_ms, kMsPorDia) * kMsPorDia; }

QTime TFechaHora::Hora() const { return QTime::fromMSecsSinceStartOfDay(int(MsDelDia())); }

QDateTime TFechaHora::AQDateTime() const { return QDateTime(Fecha(), Hora(), Qt::LocalTime); }

TFechaHora TFechaHora::SoloFecha() const { return DesdeMs(FloorDiv(m_ms, kMsPorDia) * kMsPorDia); }

TFechaHora TFechaHora::SumarDias(double d) const {
  return DesdeMs(m_ms + int64_t(std::llround(d * double(kMsPorDia))));
}

// The null value gets no special treatment: one month added to it gives 1900-01-30.
TFechaHora TFechaHora::SumarMeses(int meses) const { return Desde(Fecha().addMonths(meses), Hora()); }

TFechaHora AhoraFH() { return TFechaHora::DesdeQDateTime(Ahora()); }

TFechaHora HoyFH() { return AhoraFH().SoloFecha(); }
