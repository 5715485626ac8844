// The printer's document counters, the running number of the printers without fiscal memory and
// the fiscal day query.
#include "fiscal/LazCF.h"

int TLazCFComponente::Acumulador(int nCual) {
  (void)nCual;
  return 0;
}

int TLazCFComponente::UltimoNumeroFactura() { return 0; }

int TLazCFComponente::UltimoNumeroTique() { return 0; }

int TLazCFComponente::UltimoNumeroNotaCredito() { return 0; }

bool TLazCFComponente::SetDocumentoNoFiscal(int Numero) {
  (void)Numero;
  return false;
}

int TLazCFComponente::ConsultarJornadaFiscal() { return 0; }
