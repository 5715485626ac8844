#pragma once
// The composition rows of a product: its recipe ingredients ("R"), the optionals the sale screen
// offers ("O") and its add-ons ("A"), one row of Productosextendido per component product. A
// row is stored at once, when it is added or changed, not when the product editor closes; rows
// are never deleted here (the operator unticks "Activo"). Without widgets: the product editor's
// composition tabs (catalog/ui/ucomposicionproducto.h) are a view over it.
//
// The store is the main window's in-memory ProductosExtendido (what the sale screen reads); every
// row is appended or changed there first and then written through the one write of cloud-first
// rows (GuardarRegistroSincronizadoPorGancho), so it reaches the cloud and the other points of
// sale. Failures are shown through the message seam (MensajeModal) with the texts below.

#include "platform/memtable.h"

#include <QString>

// The SELECT of one kind's live rows of a product, with the component's name; the id and the
// kind are quoted literals, whatever they hold.
QString SentenciaProductosExtendidos(const QString& idProducto, const QString& Tipo);

// The error text of a failed addition for a kind: "Error guardando el Insumo de la Receta: ",
// "... de Opcionales: ", "... de Adicionales: " (an unknown kind gets the recipe's).
QString MensajeErrorAltaComposicion(const QString& Tipo);

// What a search text asks for: "2,5*harina" is 2.5 of what "harina" finds. Before the first '*'
// a number other than 0 (',' or '.' as its decimal point, under any locale) becomes the quantity
// and the text after it (99 characters at most) is searched; otherwise the quantity is 1 and the
// whole text is searched.
struct TTextoBusquedaComposicion {
  double Cantidad = 1.0;
  QString Texto;
};
TTextoBusquedaComposicion PartirTextoBusquedaComposicion(const QString& Texto);

// The in-memory filter of the products a search text offers: the product search of every search
// box, never a service (a product without a type is offered). Empty for an empty text.
QString FiltroBusquedaComposicion(const QString& Texto);

// The search of one composition tab over the editor's products: the quantity the next addition
// takes and the product the search selected.
class TBusquedaComposicion {
public:
  double Cantidad = 1.0;
  QString idSeleccionado;  // empty: nothing to add

  // Filters the products (letter case ignored) by the text and goes to the first match, or to the
  // product whose code is the text exactly. An empty text switches the filter off and clears the
  // selection. True when the drop-down list has something to show (the text is not empty).
  bool Buscar(TMemTable& Productos, const QString& Texto);
  // After an addition: the next one takes 1 again.
  void Reiniciar();
};

class TComposicionLogica {
public:
  // Tipo: "R", "O" or "A".
  explicit TComposicionLogica(const QString& Tipo);

  QString Tipo() const { return m_tipo; }
  // The edited product (already stored); its rows are the ones loaded and added.
  void Preparar(const QString& idProductoEditado) { m_idProducto = idProductoEditado; }
  QString idProducto() const { return m_idProducto; }

  // The grid's rows: bActivo ('T'/'F'), id (the Productosextendido row), idProducto (the
  // component), sNombre (its name) and rCantidad. Open from construction.
  TMemTable Filas;

  // Fills Filas with the kind's live rows of the edited product, positioned on the first. False,
  // with the reason in Error and Filas empty, when they cannot be read.
  bool CargarProductosExtendidos(QString& Error);

  enum class TAlta { Agregada, Duplicada, NoGuardada };
  // Adds a component of the tab's kind with that quantity, active. A component already in the tab
  // is refused with "El insumo ya fue agregado anteriormente."; a refused write is shown with the
  // kind's message and the grid row is added all the same (NoGuardada), the store keeping no row
  // of it.
  TAlta AgregarProductoExtendido(const QString& idComponente, const QString& Nombre, double Cantidad);

  enum class TCambio { SinFila, SinCambios, Guardado, NoGuardado };
  // Stores what the grid's current row now holds (its quantity, a null read as 0, and "Activo"),
  // when it differs exactly from the store's row of that id. A refused write is shown with "Error
  // guardando el Insumo: " and puts the stored values back in the store and in the grid's row.
  TCambio GuardarCambioFila();

  // The store: the main window's ProductosExtendido (opened when closed), or, while there is no
  // main window, the tab's own copy of the local table. Nullptr when neither can be had.
  TMemTable* Almacen();

private:
  QString m_tipo;
  QString m_idProducto;
  TMemTable m_almacenPropio;
};
