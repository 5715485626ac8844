// The cash drawer on the printer, the VAT rates a printer has programmed and the closing legend of
// a plain serial ticket.
#include "fiscal/LazCF.h"

void TLazCFComponente::AbrirCajon() {}

void TLazCFComponente::CargaAlicuotas() {}

void TLazCFComponente::PieNoFiscalCOM() {}

void TLazCFComponente::PieNoFiscalCOMPOS() {}
