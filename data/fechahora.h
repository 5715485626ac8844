#pragma once
// The program's one date-time type: a local wall-clock moment counted in whole milliseconds
// since 1899-12-30 00:00, the epoch of the date-time values the system computes with (days
// since that day, the time as the fraction). 0 means "no date". Adding days, comparing and
// subtracting are exact; Dias() gives the classic day-count value where a rule needs it.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>
#include <cstdint>

class TFechaHora {
public:
  constexpr TFechaHora() = default;

  static constexpr int64_t kMsPorDia = 86400000;

  // A moment from its parts; an impossible date or time raises Excepcion.
  static TFechaHora Desde(int anio, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0,
                          int milisegundo = 0);
  static TFechaHora Desde(const QDate& fecha, const QTime& hora = QTime(0, 0));
  // The wall-clock reading of a QDateTime in local time (a UTC QDateTime is converted first).
  static TFechaHora DesdeQDateTime(const QDateTime& momento);
  // From the day-count value (days since 1899-12-30, the time as fraction), to the nearest ms.
  static TFechaHora DesdeDias(double dias);
  static constexpr TFechaHora DesdeMs(int64_t ms) {
    TFechaHora f;
    f.m_ms = ms;
    return f;
  }

  constexpr bool EsNula() const { return m_ms == 0; }
  constexpr int64_t Ms() const { return m_ms; }
  double Dias() const { return double(m_ms) / double(kMsPorDia); }

  QDate Fecha() const;
  QTime Hora() const;
  // The same wall-clock reading as a QDateTime in local time.
  QDateTime AQDateTime() const;

  int Anio() const { return Fecha().year(); }
  int Mes() const { return Fecha().month(); }
  int Dia() const { return Fecha().day(); }
  // 1 = Sunday ... 7 = Saturday, as the system's day-of-week rules count.
  int DiaDeLaSemana() const { return Fecha().dayOfWeek() % 7 + 1; }

  // The date at 00:00 (the day-count value truncated).
  TFechaHora SoloFecha() const;
  // The time of day alone (the fraction).
  int64_t MsDelDia() const;

  TFechaHora SumarMs(int64_t ms) const { return DesdeMs(m_ms + ms); }
  TFechaHora SumarSegundos(int64_t s) const { return SumarMs(s * 1000); }
  TFechaHora SumarMinutos(int64_t m) const { return SumarMs(m * 60000); }
  TFechaHora SumarHoras(int64_t h) const { return SumarMs(h * 3600000); }
  TFechaHora SumarDias(int64_t d) const { return SumarMs(d * kMsPorDia); }
  TFechaHora SumarDias(int d) const { return SumarDias(int64_t(d)); }
  // Fractions of a day too (1.5 days), to the nearest millisecond.
  TFechaHora SumarDias(double d) const;
  // Calendar months and years, keeping the day where the month has it (Jan 31 + 1 = Feb 28/29).
  TFechaHora SumarMeses(int meses) const;

  // Milliseconds from this moment to another (negative when the other is earlier).
  constexpr int64_t MsHasta(TFechaHora otra) const { return otra.m_ms - m_ms; }
  // The difference in days, with fraction.
  friend double operator-(TFechaHora a, TFechaHora b) { return double(a.m_ms - b.m_ms) / double(kMsPorDia); }

  constexpr auto operator<=>(const TFechaHora&) const = default;
  constexpr bool operator==(const TFechaHora&) const = default;

private:
  int64_t m_ms = 0;
};

// Now, through the program's clock.
TFechaHora AhoraFH();
// Today at 00:00, through the program's clock.
TFechaHora HoyFH();
