// The item lines of invoices and credit notes.
#include "fiscal/LazCF.h"

bool TLazCFComponente::TF_ItemFactura(const QString&, const QString&, Currency, Currency, Currency, Currency,
                                      Currency, Currency, Currency, const QString&, const QString&, const QString&,
                                      bool) {
  return FError;
}
bool TLazCFComponente::NC_Item(const QString&, const QString&, double, double, double, double, double, double, double,
                               const QString&, const QString&, const QString&, bool) {
  return FError;
}
