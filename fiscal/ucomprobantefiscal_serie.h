#pragma once
// What the two serial document routines share beyond the common rules: the refusal of the brands
// that print no ticket and the driver's own failures turned into the program's exception.

#include "fiscal/LazCF.h"
#include "platform/excepcion.h"

#include <QString>

inline const QString kSinDriverSerie = QStringLiteral("No hay una impresora fiscal serie configurada.");

// Bixolon, Otros and Lx send nothing to open or close a ticket: a ticket "printed" there would
// be stored as issued while the printer holds nothing. Raises kTiqueNoImprimible for them.
void RechazarSinTique(const TLazCFComponente& Impresora);

// Runs the document; a failure the driver raises (TErrorFiscal) reaches the caller as an
// Excepcion with the same message, as every other failure of the routines does.
template <class F>
void ConFallosDelDriver(F&& Documento) {
  try {
    Documento();
  } catch (const TErrorFiscal& e) {
    throw Excepcion(e.Mensaje());
  }
}
