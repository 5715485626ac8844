#pragma once
// The seeds of the stand-in: the demo account and the variants the tests need (README.md lists
// them). Each fills a new data file.

#include <QString>
#include <QStringList>

class TBaseNube;

// The password of the demo operators: test data of this tool, never a password of the program.
extern const char* const ClaveDemo;

QStringList SemillasConocidas();

// A variant any seed can take. SinMesasNiDelivery: the company has no tables (0) and does not
// use delivery, and no riders are stored, as a shop without a dining room has it.
struct TOpcionesSemilla {
  bool SinMesasNiDelivery = false;
};

// Fills the stored tables; raises an Excepcion for an unknown seed.
void CargarSemilla(TBaseNube& bd, const QString& semilla, const TOpcionesSemilla& opciones = {});
