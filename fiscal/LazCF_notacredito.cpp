// Opening and closing a credit note.
#include "fiscal/LazCF.h"

int TLazCFComponente::NC_Open(char, int, int, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&) {
  return 0;
}
int TLazCFComponente::NC_Close(const QByteArray&, const QByteArray&, const QByteArray&) { return 0; }
