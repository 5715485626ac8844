#include "backoffice/uventas.h"

// Placeholder bodies until the list, the cancellation and the payment land.

QString RechazoAnularVenta(const QString&, int) { return QString(); }
TResultadoAnulacion AnularVentaGuardada(const TFilaVenta&, const TMemTable&, const QString&, TMemTable*) {
  return TResultadoAnulacion();
}
TResultadoPagoCuenta PagarVentaACredito(const TFilaVenta&, const TPagoVentaCredito&, TMemTable*) {
  return TResultadoPagoCuenta();
}
