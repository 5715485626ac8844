// The lines, text lines and payments of a fiscal ticket.
#include "fiscal/LazCF.h"

bool TLazCFComponente::TF_Item(const QString&, bool, Currency, Currency, Currency, Currency, Currency, Currency) {
  return FError;
}
bool TLazCFComponente::Tic_Item(const QString&, const QString&, Currency, Currency, Currency, Currency, Currency,
                                Currency, Currency, Currency, bool) {
  return FError;
}
bool TLazCFComponente::Tic_Texto(const QString&) { return FError; }
bool TLazCFComponente::Tic_Pago(const QString&, bool, double) { return FError; }
