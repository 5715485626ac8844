// The detail ticket of one order and its printer path.
#include "printing/uticketpedido.h"

TListaTrabajo ArmarDetallePedido(TTipoDetallePedido, const QString&) { return {}; }
bool ImprimeDetallePedido() { return false; }
bool ImprimePedidoReporte() { return false; }
TRutaImpresion ImprimirDetalleEnvio(const QString&) { return TRutaImpresion::Ninguna; }
TRutaImpresion ImprimirDetallePedido(const QString&) { return TRutaImpresion::Ninguna; }
