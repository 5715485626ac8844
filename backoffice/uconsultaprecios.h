#pragma once
// The price check without its window: the product a typed or scanned text names, looked up on the
// main window's own in-memory Productos (the row found and the filter stay on that table), and the
// text that shows its price in the default list and then in every price list. The named product
// lists reuse the same search.

#include <QString>

class TMemTable;

// The code a text asks for. A text with a "*" carries a quantity or an amount before it (the
// currency symbol dropped, "." or "," as the decimal separator): when that part is a number other
// than zero, or a lone "-", the code is what follows the first "*" (at most 99 characters,
// trimmed); otherwise, and without a "*", the whole text is the code. The quantity itself is not
// used by a price check.
QString CodigoConsultaDePrecio(const QString& Texto);

class TConsultaDePrecios {
public:
  explicit TConsultaDePrecios(TMemTable* Productos = nullptr) : Productos(Productos) {}

  TMemTable* Productos = nullptr;  // not owned; nothing is looked up while it is null or closed

  // The named lists' variant: a '#' in the text orders Productos by sCodProducto and searches the
  // whole text with every '#' taken as the wildcard '*'; any other text orders it by sNombre.
  // The order stays on the table afterwards. Off for the price check, which keeps the table's order.
  bool OrdenPorNumeral = false;

  // Leaves Productos on the product the text names: a valid EAN-8/13 by sEan then sEan2, then by
  // sCodigo, a scale label by the product code it carries; otherwise the table is filtered (without
  // regard to case) with the product search for the code, never supplies (type 'I'), and the
  // first row that remains is current (the one whose sCodProducto is the code, when there is one).
  // A lookup on a column the table lacks counts as not found. An empty (or blank) code only
  // removes the filter. The table's bound controls are held back during the search and released however it
  // ends. Never raises: a failure is logged and leaves what was found so far.
  void Buscar(const QString& Texto);

  // What the label shows for that text after Buscar: "No se encontró el producto." for an empty
  // table or a blank text; else the current product's name and its price in the default list,
  // then one line ("\r\n") per price list, "Lista 1" with rPrecioU and "Lista n" with rPrecioUn.
  // A list whose column the table lacks is left out.
  QString Resultado(const QString& Texto) const;

  // Buscar, then Resultado.
  QString Consultar(const QString& Texto);

private:
  // The order this object last gave the table: sorting again on the same column is skipped.
  QString m_orden;
};

inline const QString rsProductoNoEncontrado = QStringLiteral("No se encontró el producto.");
