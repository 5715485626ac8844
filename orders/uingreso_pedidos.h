#pragma once
// The intake of online orders: a marketplace order handed over by its order thread becomes the
// rows of Pedidos and PedidosItems. The intake works over the main window's in-memory tables
// (products, their options, the sellers); it runs on the main thread, one order at a time.

#include "platform/json.h"

#include <QString>

class TMemTable;

class TIngresoPedidosOnline {
public:
  TIngresoPedidosOnline(TMemTable& Productos, TMemTable& ProductosExtendido, TMemTable& Vendedores)
      : Productos(Productos), ProductosExtendido(ProductosExtendido), Vendedores(Vendedores) {}

  // One element of the marketplace's order list. A new order is stored whole (header and items in
  // one transaction); a known one only has its state moved forward. A failure stores nothing,
  // shows "Error procesando orden: " + a line break + the reason (title "Error") and raises the
  // reason again, so the caller stops at it.
  void ProcesarPedidoPedidosYa(const TJsonValor& Orden);

  TMemTable& Productos;
  TMemTable& ProductosExtendido;
  TMemTable& Vendedores;
};

// The generic customer: the Clientes row whose sCodCliente is Parametros.idClienteGenerico, else
// the first active one by sCodCliente; empty when there is none.
QString IdClienteGenerico();
