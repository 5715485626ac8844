/*
 * Implements the owning list of payment lines, its sums and the mapping from a caption to a
 * promotion key. The totals go through one helper, Sumar, which walks the list and adds what a
 * small function picks from each line, 0 for a line that doesn't count. Nothing is cached, so a
 * total reflects the lines as they stand at the call. The results are unrounded doubles.
 */
#include "checkout/utarjetas.h"

#include "checkout/umedioscobro.h"

#include <algorithm>

TListaTarjetas Tarjetas;

// Builds the code from any number without a range check: 20 gives "pagar20".
QString MedioPago::Pagar(int Numero) { return QStringLiteral("pagar") + QString::number(Numero); }

int TListaTarjetas::Add(std::unique_ptr<TTarjetas> Linea) {
  m_lineas.push_back(std::move(Linea));
  return Count() - 1;
}

// Compares addresses, not contents, so two lines with equal data remain distinct.
int TListaTarjetas::IndexOf(const TTarjetas* Linea) const {
  for (int i = 0; i < Count(); ++i)
    if (m_lineas[size_t(i)].get() == Linea) return i;
  return -1;
}

// Indice must be within 0 .. Count() - 1, since erase doesn't check it. Later lines move down one
// index, and pointers to the freed line become invalid.
void TListaTarjetas::Delete(int Indice) { m_lineas.erase(m_lineas.begin() + Indice); }

namespace {

template <class FSumando>
double Sumar(const std::vector<std::unique_ptr<TTarjetas>>& Lineas, FSumando Sumando) {
  double total = 0;
  for (const auto& l : Lineas) total += Sumando(*l);
  return total;
}

}  // namespace

double TListaTarjetas::TotalConCoeficienteDe(const QString& Tipo) const {
  return Sumar(m_lineas, [&](const TTarjetas& l) { return l.Tipo == Tipo ? l.TotalConCoeficiente : 0.0; });
}

double TListaTarjetas::TotalPagos() const {
  return Sumar(m_lineas, [](const TTarjetas& l) { return l.Total; });
}

double TListaTarjetas::TotalPagosConCoeficiente() const {
  return Sumar(m_lineas, [](const TTarjetas& l) { return l.TotalConCoeficiente; });
}

// Counts cash as handed over, change included. With a cash line of Total 80 and TotalBilletes 100
// plus a card line of Total 50, this gives 150 while TotalPagos gives 130; the difference of 20 is
// the change.
double TListaTarjetas::TotalEntregado() const {
  return Sumar(m_lineas, [](const TTarjetas& l) { return l.Tipo == MedioPago::Efectivo ? l.TotalBilletes : l.Total; });
}

double TListaTarjetas::TotalEfectivoEntregado() const {
  return Sumar(m_lineas, [](const TTarjetas& l) { return l.Tipo == MedioPago::Efectivo ? l.TotalBilletes : 0.0; });
}

double TListaTarjetas::TotalTarjeta() const { return TotalConCoeficienteDe(MedioPago::Tarjeta); }

double TListaTarjetas::TotalTarjetaSinCoeficiente() const {
  return Sumar(m_lineas, [](const TTarjetas& l) { return l.Tipo == MedioPago::Tarjeta ? l.Total : 0.0; });
}

double TListaTarjetas::TotalTarjetaCuentaCorriente() const {
  return TotalConCoeficienteDe(MedioPago::TarjetaCuentaCorriente);
}

double TListaTarjetas::TotalMercadoPago() const { return TotalConCoeficienteDe(MedioPago::MercadoPago); }

// Adds the three codes in the same order as the table of line kinds.
double TListaTarjetas::TotalFiserv() const {
  return TotalConCoeficienteDe(MedioPago::FiservDebito) + TotalConCoeficienteDe(MedioPago::FiservCredito) +
         TotalConCoeficienteDe(MedioPago::FiservQR);
}

double TListaTarjetas::TotalClover() const { return TotalConCoeficienteDe(MedioPago::Clover); }
double TListaTarjetas::TotalQRBind() const { return TotalConCoeficienteDe(MedioPago::QRBind); }
double TListaTarjetas::TotalSuperPos() const { return TotalConCoeficienteDe(MedioPago::SuperPos); }
double TListaTarjetas::TotalCheque() const { return TotalConCoeficienteDe(MedioPago::Cheque); }
double TListaTarjetas::TotalTransferencia() const { return TotalConCoeficienteDe(MedioPago::Transferencia); }
double TListaTarjetas::TotalUnicobros() const { return TotalConCoeficienteDe(MedioPago::Unicobros); }
double TListaTarjetas::TotalPayway() const { return TotalConCoeficienteDe(MedioPago::Payway); }
double TListaTarjetas::TotalPagar20() const { return TotalConCoeficienteDe(MedioPago::Pagar(20)); }
double TListaTarjetas::TotalPagar21() const { return TotalConCoeficienteDe(MedioPago::Pagar(21)); }
double TListaTarjetas::TotalPagar22() const { return TotalConCoeficienteDe(MedioPago::Pagar(22)); }
double TListaTarjetas::TotalPagar23() const { return TotalConCoeficienteDe(MedioPago::Pagar(23)); }
double TListaTarjetas::TotalPagar24() const { return TotalConCoeficienteDe(MedioPago::Pagar(24)); }

// "Tarjeta" is decided before the table lookup because its key depends on the card type:
// iTipoTarjeta 1 gives "DEBITO", while 2 or the default 0 gives "CREDITO".
QString ClaveMedioDePagoPromocion(const QString& Medio, int iTipoTarjeta) {
  if (Medio == QLatin1String("Tarjeta"))
    return iTipoTarjeta == 1 ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
  const TMedioCobro* Entrada = MedioCobro(Medio);
  // Both a caption without an entry and an entry without a key end in an empty result.
  return Entrada && Entrada->ClavePromocion ? QString::fromLatin1(Entrada->ClavePromocion) : QString();
}
