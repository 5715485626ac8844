#include "backoffice/uventas.h"

// Placeholder bodies until the list, the cancellation and the payment land.

QString SentenciaListaVentas(const TFiltroVentas&) { return QString(); }
TFilaVenta FilaVentaActual(const TMemTable&) { return TFilaVenta(); }
TComandosFilaVenta ComandosFilaVenta(const TFilaVenta&, const QString&, int) { return TComandosFilaVenta(); }
const QStringList& CamposExportarVentas() {
  static const QStringList c;
  return c;
}
const QStringList& CamposExportarVentasItems() {
  static const QStringList c;
  return c;
}
QString RechazoAnularVenta(const QString&, int) { return QString(); }
TResultadoAnulacion AnularVentaGuardada(const TFilaVenta&, const TMemTable&, const QString&, TMemTable*) {
  return TResultadoAnulacion();
}
TResultadoPagoCuenta PagarVentaACredito(const TFilaVenta&, const TPagoVentaCredito&, TMemTable*) {
  return TResultadoPagoCuenta();
}
