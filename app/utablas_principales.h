#pragma once
// The in-memory tables of the sale screen: the shared copies other subsystems read by name
// (products, customers, sellers...) and the working tables of the sale on screen. They are made
// before the main window and outlive it, so that the synchronisation or a test can find and
// refresh a table with no window; the window and its pieces hold a reference. Main thread only.

#include "platform/memtable.h"

#include <QString>
#include <QStringList>

struct TTablasPrincipales {
  TTablasPrincipales() = default;
  // The companions point into this object: a copy would point into the original.
  TTablasPrincipales(const TTablasPrincipales&) = delete;
  TTablasPrincipales& operator=(const TTablasPrincipales&) = delete;

  TMemTable Impuestos, TiposMovStock, PuntosVenta, Empresas, Depositos, Operadores, Productos, ProductosExtendido,
      tblVentasstock, Clientes, Vendedores, Delivery, WebApps, tblRenglones, tblMovCaja, tblMovStock, tblMovStockItems,
      tblVentas, tblVentasItems, tblPedidos, FPErrores, Promociones, Proveedores;
  // The companions share the rows of their table (one storage, as an attached copy does): the
  // synchronisation's partial refresh of a companion is a refresh of the table itself.
  TMemTable* const ProductosAtach = &Productos;
  TMemTable* const ProductosExtendidoAtach = &ProductosExtendido;

  // A table by its component name or its table name (letter case ignored); nullptr when none.
  TMemTable* TablaEnMemoria(const QString& Nombre);
  // The names TablaEnMemoria answers, in the order of the start-up.
  QStringList NombresTablasEnMemoria() const;

  // The table given the structure of the local table Estructura and, when Cargar, its rows;
  // otherwise it is opened empty. False (the table closed and empty, the fact logged) when there
  // is no structure to give it: the start goes on without that table. A failing load raises.
  static bool CrearTabla(TMemTable& Tabla, const QString& Estructura, bool Cargar);
};
