/*
 * Accumulates VAT and net per rate in one sorted map, which Agregar fills and the const getters
 * read without changing it.
 */
#include "checkout/usumaiva.h"

#include "platform/excepcion.h"

#include <QString>

void TSumaIVA::Agregar(double Alicuota, double IVA, double Neto) {
  // Indexing inserts a zeroed entry for a new rate, so the first amounts need no special case.
  TSumas& s = m_porAlicuota[Alicuota];
  s.IVA += IVA;
  s.Neto += Neto;
}

TItemSumaIVA TSumaIVA::ObtenerPorAlicuota(double Alicuota) const {
  // Unlike indexing, find adds no entry for a missing rate.
  const auto it = m_porAlicuota.find(Alicuota);
  if (it == m_porAlicuota.end()) return {Alicuota, 0, 0};
  return {Alicuota, it->second.IVA, it->second.Neto};
}

TItemSumaIVA TSumaIVA::ObtenerItem(int Indice) const {
  if (Indice < 0 || Indice >= Count()) throw Excepcion(QStringLiteral("Indice fuera de rango"));
  auto it = m_porAlicuota.begin();
  std::advance(it, Indice);
  return {it->first, it->second.IVA, it->second.Neto};
}

double TSumaIVA::TotalNeto() const {
  double total = 0;
  for (const auto& [alicuota, s] : m_porAlicuota) total += s.Neto;
  return total;
}

double TSumaIVA::TotalIVA() const {
  double total = 0;
  for (const auto& [alicuota, s] : m_porAlicuota)
    if (alicuota > 0) total += s.IVA;
  return total;
}
