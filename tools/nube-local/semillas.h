#pragma once
// The seeds of the stand-in: the demo account and the variants the tests need (README.md lists
// them). Each fills a new data file.

#include <QString>
#include <QStringList>

class TBaseNube;

// The password of the demo operators: test data of this tool, never a password of the program.
extern const char* const ClaveDemo;

QStringList SemillasConocidas();

// The variants any seed can take, applied after it.
// SinMesasNiDelivery: the company has no tables (0) and does not use delivery, and no riders are
// stored, as a shop without a dining room has it.
// TipoPuntoDeVenta: when not 0, the kind (itipo) of point of sale 1: 1 ticket, 2 fiscal printer,
// 3 electronic invoice. Its A invoices go to the demo's customer 3, registered for VAT.
struct TOpcionesSemilla {
  bool SinMesasNiDelivery = false;
  int TipoPuntoDeVenta = 0;
};

// The kind of point of sale a --tipo-pv text names (1, 2 or 3); raises an Excepcion for any other.
int TipoPuntoDeVentaDeTexto(const QString& Texto);

// Fills the stored tables; raises an Excepcion for an unknown seed.
void CargarSemilla(TBaseNube& bd, const QString& semilla, const TOpcionesSemilla& opciones = {});
