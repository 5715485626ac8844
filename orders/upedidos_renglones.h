#pragma once
// The sale lines every loader builds: the lines table and the products frozen for the load (the
// product filter dropped, not put back), and the line object over a freshly posted row of
// tblRenglones with its name, catalogue values, caps, discount and events. Internal to orders/.

#include "data/currency.h"

#include <QString>

class IVistaPedidos;
class TDataSet;
class TMemTable;
class TPedidosVenta;
class TRengVentas;
class TVentaEnCurso;

// Freezes tblRenglones (and Productos while it was filtered, its filter removed) and hides the
// lines panel when asked; Terminar (or the end of the scope) undoes what was done, once.
class TCongelarCarga {
public:
  TCongelarCarga(TVentaEnCurso& Venta, IVistaPedidos& Vista) : m_venta(Venta), m_vista(Vista) {}
  ~TCongelarCarga() { Terminar(); }
  TCongelarCarga(const TCongelarCarga&) = delete;
  TCongelarCarga& operator=(const TCongelarCarga&) = delete;
  void Congelar(bool OcultarPanel);
  void Terminar();

private:
  TVentaEnCurso& m_venta;
  IVistaPedidos& m_vista;
  bool m_renglones = false, m_productos = false, m_panel = false;
};

// Whether the product is in Productos; positions Productos on it.
bool UbicarProducto(TVentaEnCurso& Venta, const QString& idProducto);

// One item of an order as the loaders read it.
struct TItemCargado {
  int NumLinea = 0;
  QString idProducto;
  QString Nombre;              // the item's name (with the concept for delivery and saved orders)
  bool NombreDelItem = false;  // the item's name always (else the catalogue's, except kinds U and S)
  TDataSet* Fila = nullptr;    // the item's stored row (PedidosItems)
  bool ConAdicional = false;   // bEsAdicional and sIDRenglonPadre are taken (table orders)
};
// The row appended and posted, the line object created and set up.
TRengVentas* CrearRenglonCargado(TPedidosVenta& Pedidos, const TItemCargado& Item);

// What the line object takes besides the catalogue.
struct TObjetoRenglon {
  QString idProducto;
  int NumLinea = 0;
  bool bEsAdicional = false;
  QString idRenglonPadre;
  bool ConTopeOperador = true;  // TopDiscount also under the operator's cap, TopeDescuentoPromociones set
  Currency Discount;
};
// The line object over the current (just posted) row of tblRenglones. Its name follows the
// naming rule; when a line of that name is already in the sale (two items of one grouped
// product), it is named by its line number instead (with a suffix when that name is taken too),
// and that is logged.
TRengVentas* CrearObjetoRenglon(TPedidosVenta& Pedidos, const TObjetoRenglon& Datos);

// The option rows (already limited to the line) as the line's options.
void AgregarOpcionalesCargados(TVentaEnCurso& Venta, TRengVentas& Renglon, TMemTable& Opciones);
