#pragma once
// Splitting a table's bill into accounts, without a window: the entries of the table's items in
// N account lists, the moves between accounts, the save, and the account count and list that
// the account choice reads.
//
// The save keeps what the items carry. Each entry remembers the item it came from, and per
// account the entries of one item form one part. An item whose entries all sit in one account
// keeps its row (id, line number, printed quantity, options) and takes that account. Of an item
// split over several accounts, the part in the lowest account keeps the row; every other part
// becomes a new item on the next free line number with the source's values, its quantity, the
// money amounts in proportion (the kept row takes the remainder, so the parts add up to the
// source), its share of the printed units (given out in account order), and copies of the line's
// option rows. Products gone from the catalogue are not looked up, so their items stay. All of
// it is one transaction under the orders lock: a failure stores nothing.

#include "platform/memtable.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TPedidosVenta;

// The message of a database without PedidosItems.iCuenta.
inline const char kFaltaColumnaCuenta[] = "Debe tener la última versión de la base de datos para continuar.";

// One entry of an account list: a unit of a whole quantity, or a whole fractional line.
class TProducto {
public:
  TProducto(const QString& Nombre, double Cantidad, double Precio, const QString& IdProducto, const QString& IdItem = {})
      : Nombre(Nombre), Cantidad(Cantidad), Precio(Precio), IdProducto(IdProducto), IdItem(IdItem) {}
  QString Nombre;      // the text shown: "1 X " + name, or the formatted quantity + " X " + name
  double Cantidad;     // the quantity the entry stands for
  double Precio;       // the unit price (rPrecioU)
  QString IdProducto;  // the product (idProducto)
  QString IdItem;      // the PedidosItems row it comes from (id)
};

using TListaCuenta = std::vector<std::unique_ptr<TProducto>>;

class TSeparacionCuenta {
public:
  TSeparacionCuenta(int NumeroDeMesa, int CantidadDeCuentas);

  int NumeroDeMesa;
  int CantidadDeCuentas;  // N, at least 1
  // The table's items as loaded, with the columns of PedidosItems.
  TMemTable ItemsMesa;

  // Loads the items of the table's order and fills the accounts: iCuenta below 1, above N or
  // null goes to account 1; a positive whole rCantidad gives that many entries "1 X " + sNombre
  // of quantity 1, any other quantity one entry FormatearImporte(rCantidad) + " X " + sNombre.
  // False with kFaltaColumnaCuenta when PedidosItems has no iCuenta, or with the load's error.
  // Never raises.
  [[nodiscard]] bool Cargar(QString& Error);

  // Account k (1..N); an empty list outside that range.
  const TListaCuenta& Cuenta(int k) const;
  // The entry at Indice of account Desde moves to the end of account Hacia (both 1..N). False,
  // nothing moved, when either is out of range.
  bool Mover(int Desde, int Indice, int Hacia);
  // Frees every entry.
  void Vaciar();

  // The statements the save runs, built from the items as loaded (for the save and its tests).
  // Raises (Excepcion) when a row cannot be built.
  QStringList SentenciasGuardado();

  // The save: /UsarSonidos off for its duration, CuentaActual 0, the sale screen cleared with
  // the table's order kept (Pedidos.Vista().LimpiarVenta), then under the orders lock the items
  // are read again (a table whose items changed meanwhile is refused: "La mesa cambió mientras
  // se separaba la cuenta. Vuelva a abrir la ventana.") and the statements run in one
  // transaction. False with the message to show when anything failed; nothing is stored then.
  // Never raises.
  [[nodiscard]] bool Guardar(TPedidosVenta& Pedidos, QString& Error);

private:
  std::vector<TListaCuenta> m_cuentas;
  TListaCuenta m_vacia;
};

// Whether PedidosItems has the column iCuenta (its cached column list).
bool PedidosItemsTieneCuenta();
// The items of table Mesa's order that carry an account (iCuenta neither 0 nor null). Raises
// (Excepcion) "Error valor tabla int desde FS: " + the reason.
int ContarItemsConCuenta(int Mesa);
// The distinct accounts of the items of table Mesa's order, ascending (a null account first, as
// nullopt). Raises (Excepcion) "Error al Cargar query desde FS: " + the reason.
QList<std::optional<int>> CuentasDeMesa(int Mesa);
