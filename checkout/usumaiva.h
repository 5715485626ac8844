#pragma once
// The VAT and net amounts of one document's lines under each VAT rate, given back rate by rate
// in ascending order of rate. The printing routines build the VAT breakdown from it, the fiscal
// drivers and the e-invoice requests take the per-rate amounts, the mall report uses it too.
// Each user fills its own instance for one document while walking the lines, reads it and drops
// it. The sums are plain double additions; rounding is the caller's.

#include <map>

// The sums of one rate.
struct TItemSumaIVA {
  double Alicuota = 0;  // the rate in percent
  double IVA = 0;       // the VAT sum
  double Neto = 0;      // the net sum
};

class TSumaIVA {
public:
  // Adds IVA and Neto to the sums of that rate; a new rate starts with these amounts. Rates are
  // compared as exact doubles: two rates that differ in any decimal are two entries.
  void Agregar(double Alicuota, double IVA, double Neto);
  // The number of distinct rates.
  int Count() const { return int(m_porAlicuota.size()); }
  // The sums of that rate; a rate not present gives IVA and Neto 0 (Alicuota still the rate).
  TItemSumaIVA ObtenerPorAlicuota(double Alicuota) const;
  // The sums of the rate at that 0-based position in ascending order; raises
  // "Indice fuera de rango" outside 0 .. Count() - 1.
  TItemSumaIVA ObtenerItem(int Indice) const;
  // The net of every rate, the zero rate included.
  double TotalNeto() const;
  // The VAT of the rates above zero.
  double TotalIVA() const;

private:
  struct TSumas {
    double IVA = 0;
    double Neto = 0;
  };
  // One sorted map holds both sums, so the two always share their rates. A rate whose sums
  // return to zero stays and is still walked.
  std::map<double, TSumas> m_porAlicuota;
};
