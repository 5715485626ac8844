/*
 * Keeps the latest request outcomes in a fixed array and turns them into a percentage, all under
 * one mutex. Recording an outcome does not touch the stored percentage, so a caller records first,
 * recalculates next and reads last. Two free functions then map a percentage to a level and a
 * level to its text.
 */
#include "payments/core/ucalidadconexion.h"

#include <cmath>

TCalidadConexion::TCalidadConexion(int valorInicial) : m_valorInicial(valorInicial) { m_resultados.fill(valorInicial); }

void TCalidadConexion::Reiniciar() {
  QMutexLocker l(&m_mutex);
  m_resultados.fill(m_valorInicial);
  m_indice = 0;
  m_calidad = 0;
}

void TCalidadConexion::Reiniciar(int valorInicial) {
  QMutexLocker l(&m_mutex);
  m_valorInicial = valorInicial;
  m_resultados.fill(valorInicial);
  m_indice = 0;
  m_calidad = 0;
}

void TCalidadConexion::Registrar(int resultado) {
  QMutexLocker l(&m_mutex);
  // The counter never wraps; its remainder picks the slot. With the counter at 7 the outcome lands
  // in slot 2.
  m_resultados[size_t(m_indice % kRanuras)] = resultado;
  ++m_indice;
}

void TCalidadConexion::RegistrarSinConexion() {
  QMutexLocker l(&m_mutex);
  m_resultados.fill(0);
  ++m_indice;
}

double TCalidadConexion::CalcularCalidadConexion() {
  QMutexLocker l(&m_mutex);
  int buenos = 0;
  int contados = 0;
  for (int r : m_resultados) {
    // Slots still at -1 stay out of both counts: 1, 1, 0, -1, -1 gives round(200 / 3) = 67.
    if (r < 0) continue;
    ++contados;
    if (r == 1) ++buenos;
  }
  // With every slot at -1 there is nothing to divide by, so the result is 0.
  m_calidad = contados == 0 ? 0.0 : std::round(100.0 * buenos / contados);
  return m_calidad;
}

std::array<int, TCalidadConexion::kRanuras> TCalidadConexion::ResultadosConexion() const {
  QMutexLocker l(&m_mutex);
  return m_resultados;
}

qint64 TCalidadConexion::IndiceConexion() const {
  QMutexLocker l(&m_mutex);
  return m_indice;
}

double TCalidadConexion::CalidadConexion() const {
  QMutexLocker l(&m_mutex);
  return m_calidad;
}

TNivelConexion NivelConexion(double calidad) {
  if (calidad >= 90) return TNivelConexion::Estable;
  if (calidad >= 30) return TNivelConexion::Inestable;
  return TNivelConexion::SinConexion;
}

QString TextoNivelConexion(TNivelConexion nivel) {
  switch (nivel) {
    case TNivelConexion::Estable: return QStringLiteral("Conexión estable");
    case TNivelConexion::Inestable: return QStringLiteral("Conexión inestable");
    case TNivelConexion::SinConexion: break;
  }
  return QStringLiteral("Sin conexión");
}
