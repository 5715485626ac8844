// The purchases list and its commands (being built).
#include "backoffice/ucompras.h"

#include "platform/memtable.h"

QString SentenciaListaCompras(const TFiltroCompras&) { return {}; }
QString SentenciaItemsCompra(const QString&, const QString&) { return {}; }
QString SentenciaPagosCompra(const QString&) { return {}; }
TFilaCompra FilaCompraActual(const TMemTable&) { return {}; }
TComandosFilaCompra ComandosFilaCompra(const TFilaCompra&) { return {}; }
const QStringList& CamposExportarCompras() {
  static const QStringList c;
  return c;
}
const QStringList& CamposExportarComprasItems() {
  static const QStringList c;
  return c;
}
TResultadoCompra AnularCompraGuardada(const QString&, const QString&, TMemTable*) { return {}; }
QString TipoNotaCreditoCompra(const QString& TipoDoc) { return TipoDoc; }
TResultadoCompra GenerarNotaCreditoCompra(const QString&, const QString&, TMemTable*) { return {}; }
