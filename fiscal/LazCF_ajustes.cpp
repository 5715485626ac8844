// General discounts and surcharges, payments, perceptions and fiscal text lines.
#include "fiscal/LazCF.h"

void TLazCFComponente::TF_Descuento(const QString&, bool, bool, double) {}
void TLazCFComponente::Tic_Descuento(const QString&, bool, bool, double) {}
void TLazCFComponente::NC_Descuento(const QString&, bool, bool, double) {}
void TLazCFComponente::TF_Pago(const QString&, bool, double) {}
void TLazCFComponente::TF_PercepcionIIBB(const QString&, double) {}
void TLazCFComponente::TF_PercepcionMunicipal(const QString&, double) {}
void TLazCFComponente::ImprimirTextoFiscal(const QString&) {}
