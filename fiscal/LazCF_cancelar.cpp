// Cancelling whatever document is open on the printer.
#include "fiscal/LazCF.h"

#include "data/globales.h"

int TLazCFComponente::AbortarComprobante() {
  std::lock_guard<std::recursive_mutex> g(FLock);
  const QString texto = QStringLiteral("AbortarComprobante no disponible");
  Loguear(texto);
  EscribirLog(texto);
  return 0;
}

void TLazCFComponente::CancelarDocumento() { AbortarComprobante(); }
