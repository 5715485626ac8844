#pragma once
// The sale fixture: a real encrypted database whose tables are built from the cloud's model
// documents with the statement the synchronisation runs, a few rows in each, the main window's
// in-memory tables loaded as the window loads them, and a sale in progress over them. The modal
// hook is answered by the test, the clock is fixed (Buenos Aires), and the log is read from
// memory.

#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "tests/support/entorno.h"

#include <functional>
#include <memory>
#include <vector>

// The products of the fixture (codes), all with RG 5329/23 unless said: "100" goods at 21 %
// with stock 10, "200" goods at 10.5 % with stock 5, "300" a service ("S", no RG), "400" a
// department ("U", no RG), "500" a weighed product (fractional, no RG) at 21 % with stock 3,
// "600" goods with two options (no RG), "700" goods at 27 %; every product's sEan is "779" and its code, but "100" has the five
// barcodes 7790000000805, ...812, ...829, ...836 and ...843; "800" "MANI D'ORO" goods at 30 (no
// barcode), "900" "INSUMO ORO" a supply ("I") at 30. Customers: "1" a final consumer
// (current), "2" "No Categorizado", "3" a registered taxpayer.
// The main window's in-memory tables of a sale, built from the local database's structures and
// loaded from it as the window loads them (Renglones only opened empty), with the products'
// lookup indexes. Fails with the table whose structure is missing.
::testing::AssertionResult CargarTablasVentaComoLaVentana(TMemTable& Operadores, TMemTable& Productos,
                                                         TMemTable& ProductosExtendido, TMemTable& Clientes,
                                                         TMemTable& Vendedores, TMemTable& Promociones,
                                                         TMemTable& tblRenglones);

class EntornoVenta : public EntornoDatos {
protected:
  void SetUp() override;
  void TearDown() override;

  // Positions Clientes on the customer of that code.
  void ElegirCliente(const QString& Codigo);
  // A small stand-in of the adding routine: a new row of tblRenglones for the product of that
  // code and a line over it named after its number, filled as the adding routine fills it, then
  // recomputed. Quantity and price as given (price 0: the list price).
  TRengVentas* AgregarRenglon(const QString& Codigo, Currency Cantidad = Currency(1), Currency Precio = Currency());
  // The current row of tblRenglones after locating the line's row.
  void IrAFila(const TRengVentas& Renglon);
  // A money column of the line's row.
  Currency Columna(const TRengVentas& Renglon, const QString& Nombre);
  QString Texto(const TRengVentas& Renglon, const QString& Nombre);
  // Lets queued calls (the deferred release, the focus) run.
  void Procesar();

  // The main window's tables, as TTablasPrincipales declares them.
  TMemTable Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones;
  std::unique_ptr<TVentaEnCurso> venta;
  std::unique_ptr<TRelojFijo> reloj;
  // Every message and question shown, and the answer the test gives (the default button when
  // empty).
  std::vector<TSolicitudMensaje> mensajes;
  std::function<TBoton(const TSolicitudMensaje&)> respuesta;
  // The log lines written since the last Limpiar.
  TCanalMemoria& Log() { return *m_canal[0]; }

  static QString IdProducto(const QString& Codigo);
  static QString IdCliente(const QString& Codigo);
};
