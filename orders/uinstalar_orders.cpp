/*
 * Runs the folder's two hook declarations when the start-up calls it.
 */
#include "orders/uinstalar_orders.h"

void InstalarOrders() {
  DeclararGanchosDeliveryDatos();
  DeclararGanchosEstadosPedido();
}
