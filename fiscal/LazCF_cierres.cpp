// The fiscal day reports, the reprints and the lines of a non-fiscal document.
#include "fiscal/LazCF.h"

void TLazCFComponente::CierreX() {}
void TLazCFComponente::CierreZ(TCierreZ& Cierre) { (void)Cierre; }
bool TLazCFComponente::ReImprimirComprobante(const QString& Tipo, qint64 Numero) {
  (void)Tipo;
  (void)Numero;
  return false;
}
bool TLazCFComponente::ReImprimirCierreZ(int Numero) {
  (void)Numero;
  return false;
}
void TLazCFComponente::ImprimirItemNoFiscal(const QString& Texto) { (void)Texto; }
void TLazCFComponente::CerrarNoFiscal() {}
