#pragma once
// A small order store without the cloud's model documents: the order tables and the lines table
// created by plain statements on the test's encrypted database, the main window's in-memory
// tables opened empty (or nearly), a sale in progress and an order store over them. For the tests
// that also run in the ThreadSanitizer build, which has neither the model nor the cloud's stand-in.

#include "data/currency.h"
#include "orders/upedidos_venta.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "tests/support/entorno.h"

#include <memory>

class EntornoPedidosMinimo : public EntornoDatos {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new row of tblRenglones for a product that is not in Productos, and its line (by number).
  TRengVentas* Linea(const QString& idProducto, const QString& Nombre, double Cantidad, double Precio);
  int Contar(const QString& Tabla, const QString& Donde = {});

  TMemTable Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones;
  std::unique_ptr<TVentaEnCurso> venta;
  std::unique_ptr<TPedidosVenta> pedidos;
  std::vector<TSolicitudMensaje> mensajes;
};
