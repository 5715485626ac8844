// The printer's status request, its model and registration number, and the taxpayer it serves.
#include "fiscal/LazCF.h"

void TLazCFComponente::TomarEstado() {}

void TLazCFComponente::TomarDatosControlador() {}

void TLazCFComponente::TomarDatosContribuyente() {}
