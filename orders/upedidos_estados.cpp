/*
 * Turns a stored order state into the label shown to the user; sent, delivered, bill-requested,
 * finished, both negative states and unknown numbers give the dash.
 */
#include "orders/upedidos_estados.h"

QString EtiquetaEstadoPedido(int Estado) {
  switch (Estado) {
    case kPedidoEstadoEsperandoAprobacion: return QStringLiteral("Esperando Aprobación");
    case kPedidoEstadoEnPreparacion: return QStringLiteral("En Preparación");
    case kPedidoEstadoPendiente: return QStringLiteral("Pendiente");
    case kPedidoEstadoRechazado: return QStringLiteral("Rechazado");
    case kPedidoEstadoPreparado: return QStringLiteral("Preparado");
    default: return QStringLiteral("-");
  }
}
