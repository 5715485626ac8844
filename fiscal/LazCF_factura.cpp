// Opening and closing a fiscal invoice with its customer block.
#include "fiscal/LazCF.h"

int TLazCFComponente::TF_Open(char, int, int, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&) {
  return 0;
}
int TLazCFComponente::Tf_Close(const QByteArray&, const QByteArray&, const QByteArray&) { return 0; }
