// Marketplace orders are not taken in yet on this build: the call fails with its reason.
#include "orders/uingreso_pedidos.h"

#include "platform/excepcion.h"

void TIngresoPedidosOnline::ProcesarPedidoPedidosYa(const TJsonValor& Orden) {
  (void)Orden;
  throw Excepcion(QStringLiteral("La recepción de pedidos de la plataforma de delivery no está disponible"));
}
