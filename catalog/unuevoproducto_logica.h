#pragma once
// The product editor's rules apart from its window: the product types, the columns the editor
// reads and writes (and which of them a products dataset may lack), the window's values as one
// plain record, the price, cost and margin arithmetic, the saving checks with their texts, the
// next free code, the soft delete and what is written back into the dataset's row.
//
// The window (TfrmNuevoProducto) holds a TProductoEditado: it fills it from a row with
// LeerProducto (or ProductoNuevo for a new product), shows it in its controls, reads the
// controls back into it, runs ControlarGuardado until every check passes, and writes it into
// the dataset's row with EscribirProducto before the row is posted and stored.
//
// Nothing here raises unless said: a failing lookup is logged and answers as its header says.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class TDataSet;

// --- Product types -------------------------------------------------------------------------------

// The type list in its fixed order: the position in the list maps to the stored letter.
struct TTipoProducto {
  QString Nombre;  // as the list shows it ("Producto")
  QString Letra;   // sTipoProducto ("P")
};
const QList<TTipoProducto>& TiposProducto();
QStringList NombresTiposProducto();
constexpr int kTipoProducto = 0, kTipoServicio = 1, kTipoInsumo = 2, kTipoReceta = 3, kTipoRubro = 4;
// The position of a stored letter: P, S, I, R and U their own, any other letter (or none) 0.
int PosicionTipoProducto(const QString& Letra);
// The letter of a position; empty when no entry is selected (-1) or the position is not in the
// list, so that nothing is written.
QString LetraTipoProducto(int Posicion);

// What the type shows and enables (cbTipoSelect). Every control the type may disable starts
// enabled: the supplier title and list, internal tax, IIBB, "Es Fraccionado", the first two
// barcodes, cost, margin, the nine prices, days of stock, minimum stock, loyalty points and units
// per package. A "Rubro" disables all of them but the internal tax, which it keeps as a
// percentage.
struct TVistaTipoProducto {
  bool Receta = false, Opcionales = false, Adicionales = false;  // composition tabs shown
  bool Deshabilitar = false;                                     // the "Rubro" disabling above
  int DecimalesImpuestoInterno = 2;
  QString TituloImpuestoInterno;  // "Impuesto Interno $" or "Impuesto Interno %"
  QStringList ControlesDeshabilitados;
};
// Nuevo: a product not yet stored shows no composition tab whatever its type.
TVistaTipoProducto VistaTipoProducto(int Posicion, bool Nuevo, int DecimalesEmpresa);

// --- Columns -------------------------------------------------------------------------------------

// One column of Productos that the editor reads and writes, with the control(s) that show it.
// An optional column is looked up by name in the passed dataset (its letter case aside); when the
// dataset lacks it (or lacks its key column) the editor neither reads nor writes it and hides its
// controls.
struct TColumnaProducto {
  QString Columna;
  QStringList Controles;  // the controls that show it (first the edit), empty for none
  QString Titulo;         // the control's title, empty for none
  QString Regla;          // how the value is stored, in a few words
  bool Opcional = false;
  QString Clave;  // for an optional column: the column whose presence decides it
};
const QList<TColumnaProducto>& ColumnasProducto();
// Whether the dataset has the column (ignoring letter case); false for a closed dataset.
bool TieneColumnaProducto(TDataSet& Datos, const QString& Columna);
// The optional columns the dataset has (their Clave present), by name.
QStringList ColumnasOpcionalesPresentes(TDataSet& Datos);
// The controls to hide because their optional column is absent from the dataset.
QStringList ControlesOcultosPorColumnas(TDataSet& Datos);
// The price column of list n (1 to 9): "rPrecioU", "rPrecioU2" .. "rPrecioU9".
QString ColumnaPrecio(int Lista);

// --- The window's values -------------------------------------------------------------------------

// An optional count: its box and its edit (an empty edit is nullopt).
struct TCantidadOpcional {
  bool Marcada = false;
  std::optional<qint64> Valor;
  // The stored value: null when unticked, the edit's number (0 when empty) when ticked.
  QVariant AGuardar() const;
  // A stored value read back: null unticks the box.
  static TCantidadOpcional Desde(const QVariant& v);
};

// Everything the window shows and writes back, besides the composition rows. Numbers are nullopt
// while their edit is empty; the saving checks fill the defaults.
struct TProductoEditado {
  QString id;
  int Tipo = kTipoProducto;  // position in TiposProducto(); -1: nothing selected
  QString Nombre, Promocion, Codigo, CodigoProveedor;
  std::array<QString, 5> EAN;      // sEAN .. sEAN5
  QString idFamilia, idProveedor;  // empty: nothing selected
  std::optional<double> Costo, Margen;
  std::array<std::optional<double>, 9> Precios;
  std::optional<double> TopeDescuento = 100.0;
  QString TextoPanel;
  QString TextoIVA;  // the VAT list's text ("21", "10.5"); empty: none
  std::optional<double> ImpuestoInterno, PorcDGR;
  std::optional<qint64> StockMinimo;
  TCantidadOpcional CantidadOpcionales, CantidadMinima, CantidadMaxima;
  std::optional<qint64> DiasStock = 1;
  bool Activo = true, Fraccionado = true, MostrarEnKiosco = false, ImprimirFechaEnvasado = false;
  std::optional<qint64> DiasVencimiento, ConsumoPreferente;
  bool PublicarWeb = true, Favorito = false;
  std::optional<qint64> PuntosFidelizacion;
  std::optional<double> UnidadesPorBulto;
  int Impresora = 0, Impresora2 = 0;  // kitchen printer numbers 0 to 9
  QString UnidadUMX;
  std::optional<qint64> CantidadUMX;
  QString AgruparPor;
  bool Oferta = false, RG532923 = false, IVAExento = false;
  QString Color = QStringLiteral("#FFFFFF");
  QString UrlImage1;
  // Shown by the information button, never written.
  QString OperadorCreacion, OperadorModificacion, FechaCreacion, FechaModificacion;

  bool Nuevo = false;       // set by NuevoProducto, cleared by EditarProducto
  bool Eliminado = false;   // set by the delete button
  bool Modificado = false;  // set by every change, cleared when shown and when the checks pass
};

// The settings the rules read, taken from the program's settings by AjustesProductoActuales.
struct TAjustesProducto {
  bool NoRepetirCodigos = true;  // bNoRepetirCodigos
  bool CodigoDeBarrasObligatorio = false;
  bool UsarPrecioNeto = false;        // bUsarPrecioNeto
  bool ResponsableInscripto = false;  // EsResponsableInscripto(the company's VAT condition)
  bool Argentina = false;             // the branch's country, trimmed and lower-cased, is "argentina"
  int Decimales = 2;                  // iCantidadDecimales
  QString idEmpresa;
};
TAjustesProducto AjustesProductoActuales();

// The VAT list's text of a rate, as the list shows the rates: the number with a point and no
// trailing zeros ("21", "10.5", "0").
QString TextoTasaIVA(double Tasa);
// The rate of a list text (either separator); null for an empty or unreadable text.
QVariant TasaIVADeTexto(const QString& Texto);

// The current row of the dataset as the window shows it (an existing product). Optional columns
// the dataset lacks keep their defaults. The nine prices are read in order and the reading stops
// at the first price column the dataset lacks. Raises when a column that is not optional is
// missing.
TProductoEditado LeerProducto(TDataSet& Datos);

// A new product: a new id, the next free code (SiguienteCodigoProducto), the defaults of the
// column table, and in Argentina the VAT rate "21". The family and supplier stay empty until the
// lists choose (ElegirEnLista).
TProductoEditado ProductoNuevo(const TAjustesProducto& Ajustes);

// Writes the values into the dataset's current row, which the caller has put in edit or insert
// mode; the caller posts and stores it. A new product also gets its id and the company id. The
// type and the supplier are written only when an entry is selected. rPorcIVA: for a new product
// the VAT list's rate; for an existing one only when the company keeps net prices or is a
// registered VAT payer (left as it was otherwise); 0 when that leaves it null, and 0 whenever
// "IVA Exento" is ticked. An existing product gets fModificacion (now, UTC ISO-8601), and a
// deleted one DeletedOn and UpdatedOn as well. __TieneOpcionales, when the dataset has it, is
// recounted (ContarOpcionalesActivos). Optional columns the dataset lacks are not written; the
// prices are written in order up to the first missing price column. Raises when a column that is
// not optional is missing.
void EscribirProducto(TDataSet& Datos, const TProductoEditado& Producto, const TAjustesProducto& Ajustes);

// The stored rPorcIVA of the rules above, given the value the row holds now.
QVariant PorcIVAAGuardar(const TProductoEditado& Producto, const TAjustesProducto& Ajustes, const QVariant& Actual,
                         bool HayColumnaIVAExento);

// --- Lookups -------------------------------------------------------------------------------------

// The code for a new product: the largest live code read as an integer (codes that are not
// numbers count as 0), plus one, in plain digits; empty when there is no live product or the
// lookup fails (logged).
QString SiguienteCodigoProducto();
// Whether another live product (not IdExcluido) has this code. Raises when the lookup fails.
bool CodigoProductoDuplicado(const QString& Codigo, const QString& IdExcluido);
// The active optionals and add-ons of the product (live rows of ProductosExtendido); 0 when the
// lookup fails (logged).
qint64 ContarOpcionalesActivos(const QString& idProducto);

// One entry of the family or supplier list: its text and the row id it carries.
struct TEntradaLista {
  QString id, Texto;
};
// The live families by name; the active live suppliers by legal name. Empty when the lookup fails
// (logged).
QList<TEntradaLista> FamiliasProducto();
QList<TEntradaLista> ProveedoresProducto();
// The VAT list: the active live rates, highest first, as TextoTasaIVA writes them.
QStringList TasasIVAProducto();

// Which entry a list shows for the product's id, and the id the product is then saved with: the
// matching entry; the first entry when the product has none or its id is not in the list (a
// deleted family, a deactivated supplier). Indice -1 and an empty id for an empty list.
struct TEleccionLista {
  int Indice = -1;
  QString id;
};
TEleccionLista ElegirEnLista(const QList<TEntradaLista>& Lista, const QString& id);

// --- Prices --------------------------------------------------------------------------------------

// The first list's price from cost and margin (cost or margin changed): cost × (1 + margin/100)
// rounded to 2 decimals, half away from zero; nullopt (the price is left alone) unless both the
// price and the cost are above 0.
std::optional<double> PrecioDesdeCosto(double Costo, double Margen);
// The margin from the first list's price and the cost (any price changed): a cost of 0 counts as
// the price, and then as 1 when that is 0 too; rounded to 2 decimals.
double MargenDesdePrecio(double Precio, double Costo);

// --- Saving --------------------------------------------------------------------------------------

// The saving checks run in this order, each numbered by its place: 1 a family chosen, 2 a
// supplier chosen, 3 the first barcode when the company requires one, 4 (no message) the code and
// the name trimmed, 5 the code not used by another live product when codes may not repeat, 6 a
// "Rubro"'s internal tax at most 95 %, 7 days to expiry and 8 preferred-consumption days within
// 0 to 99, 9 a product sold by weight without the first two barcodes and 10 a cost not above the
// first price (both confirmations), 11 a code and a name, 12 (no message) the defaults filled.
//
// One failed check: what the window shows. A confirmation is asked with OK and "CANCELAR" and
// lets the save go on when answered OK; any other check keeps the window open.
struct TAvisoGuardado {
  int Control = 0;  // the check's place in the order above
  QString Titulo, Mensaje;
  bool Confirmacion = false;
  QString Foco;  // the control to focus (the code edit on a duplicate), empty for none
};
// The checks' texts in their order; the code and the name each have their own under 11.
const QList<TAvisoGuardado>& AvisosGuardado();

// Runs the checks from Desde on, in order, and answers the first that fails; nullopt when all
// pass. On the way it trims the code and the name and, when every check passes, fills the empty
// edits with their defaults and clears the modified flag. A confirmation answered OK goes on with
// ControlarGuardado(Producto, Ajustes, aviso.Control + 1). When the duplicate lookup fails the
// save is refused with its error (the code could not be checked).
std::optional<TAvisoGuardado> ControlarGuardado(TProductoEditado& Producto, const TAjustesProducto& Ajustes,
                                                int Desde = 1);
// The whole run as the save button does it: every failed check goes to Mostrar, which shows it and
// answers whether a confirmation was accepted (its answer to any other check is not read). True
// when the save may go on.
bool ValidarGuardado(TProductoEditado& Producto, const TAjustesProducto& Ajustes,
                     const std::function<bool(const TAvisoGuardado&)>& Mostrar);
// The defaults of empty edits: internal tax, IIBB, minimum stock, cost, margin and the three
// optional counts 0; days of stock 1; discount cap 100.
void CompletarValoresPorDefecto(TProductoEditado& Producto);

// The delete button's question (the application's title goes above it).
QString PreguntaEliminarProducto();
// The delete confirmed: the deleted flag set, code and name trimmed, an empty code "1", an empty
// name "Producto Eliminado", the defaults of empty edits. The modified flag is left as it is, so
// closing still asks about unsaved changes; a window kept open by that answer clears Eliminado.
void PrepararEliminacion(TProductoEditado& Producto);
// The question of a close while there are unsaved changes (YES closes).
QString PreguntaCambiosSinGuardar();
// The favourite switch pressed: an empty panel text takes the name, then the switch toggles.
void AlternarFavorito(TProductoEditado& Producto);
