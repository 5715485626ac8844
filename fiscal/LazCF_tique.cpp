// Opening and closing a fiscal ticket, and the plain ticket of the printers without fiscal memory.
#include "fiscal/LazCF.h"

int TLazCFComponente::Tic_Open() { return 0; }
int TLazCFComponente::Tic_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3) {
  (void)Linea1;
  (void)Linea2;
  (void)Linea3;
  return 0;
}
