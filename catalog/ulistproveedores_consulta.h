#pragma once
// The supplier list's statements and the orders-by-supplier browser's, built apart from their
// windows: the list with its filters (what the supplier provides, recent purchases, a search
// column), the next supplier code, and the three reads of the order browser. Text building only,
// but for SiguienteCodigoProveedor, which reads the database.

#include <QDateTime>
#include <QString>

struct TFiltrosListaProveedores {
  bool Productos = true;    // "Provee Productos"
  bool Servicios = true;    // "Provee Servicios"
  bool ConCompras = false;  // "Con compras en los ultimos" Dias days
  int Dias = 1;
  // The list's column searched (RazonSocial, Localidad, Tipo ...) and the text looked for.
  QString ColumnaBusqueda = QStringLiteral("RazonSocial");
  QString Busqueda;
  QDateTime Ahora;  // the clock's now; the recent-purchase window ends there (UTC)
};

// What a supplier provides as the list shows it ("Tipo"): "Productos", "Servicios",
// "Productos y Servicios", or empty when neither flag is set.
QString TipoProveedor(const QString& bDeProductos, const QString& bDeServicios);

// The SQL expression behind one of the list's columns (matched without regard to case); empty for
// a name the list does not have.
QString ExpresionColumnaProveedores(const QString& Columna);

// The whole list statement: id, Codigo, RazonSocial, Tipo, Condicion, CUIT, Localidad, Telefono,
// eMail of the suppliers not deleted, by code. A search column the list lacks searches the name.
QString SentenciaListaProveedores(const TFiltrosListaProveedores& F);

// The code a new supplier is offered: the largest code read as a whole number (a code that is
// not one counts as 0), plus 1; "1" with no supplier.
QString SiguienteCodigoProveedor();
// The same from the maximum's text as the database gives it (empty or not a number: 0).
QString SiguienteCodigoDesdeMaximo(const QString& Maximo);

// --- Orders by supplier --------------------------------------------------------------------------

// The active suppliers by name (the order window's and the orders list's).
QString SentenciaProveedoresActivos();
// A supplier's orders, newest first, with the local creation and delivery times as text.
QString SentenciaPedidosDeProveedor(const QString& IdProveedor);
// An order's lines with the supplier product's name, by line number.
QString SentenciaDetallePedido(const QString& IdPedido);
// The in-memory filter a typed supplier text sets: the name contains it, the code equals it or
// the tax id begins with it. Empty for an empty text (no filter).
QString FiltroProveedores(const QString& Texto);
