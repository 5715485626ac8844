#pragma once
// What the purchase window computes and stores, apart from its widgets: the document kinds a
// supplier offers, the product search's prefixes, a line's values, the tax rows and totals, the
// validation and the save.
//
// A purchase is stored whole: its header, lines, cash movement, tax rows and the stock of its
// products run as one batch, so a failure stores nothing and moves no stock. The new cost and
// price of the products bought belong to the cloud (the products come down from it), so they go
// through the one write of synchronised rows after the commit; a refusal there keeps the
// product's old cost and price and never undoes the stored document.

#include "catalog/uimpuestoscompra.h"
#include "data/globales_balanza.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;
class TMemTable;

// --- Document kinds ---------------------------------------------------------------------------

// The code stored in Compras.idTipoDoc for a kind's text; "CCC" for any text not a kind.
QString TipoComprobanteDeCompra(const QString& Texto);
// -1 for a credit note's code (EsNotaDeCredito), 1 otherwise: the stock and cash sign.
int SignoComprobanteCompra(const QString& TipoDoc);
// Whether the kind's lines are entered net and its taxes itemised (the A invoice and credit note).
bool DiscriminaImpuestosCompra(const QString& Texto);
// The kinds offered for the company's and the supplier's VAT conditions (compared exactly),
// then the budget kinds, then the delivery note for a supplier of products.
QStringList TiposComprobantesCompra(const QString& CondicionEmpresa, const QString& CondicionProveedor,
                                    bool ProveeProductos);

inline const char kRemitoDeCompra[] = "Remito de Compra";

// --- Product search -----------------------------------------------------------------------------

// The mark a "-" prefix gives the search quantity (the sale screen's removal): it never becomes
// a purchase quantity.
inline constexpr double kCantidadQuitar = -99999999.0;

// The product current before a new search, which an amount prefix is divided by.
struct TProductoActualBusqueda {
  bool Hay = false;
  QString sTipoProducto;
  QVariant rPrecioU;
  bool Fraccionado = false;
};

struct TBusquedaProducto {
  QString Texto;        // what is searched
  double Cantidad = 1;  // the search quantity (kCantidadQuitar for the "-" prefix)
};

// The search text's prefix before "*": a quantity, an amount carrying the currency symbol (or any
// number when the subtotal setting is on) divided by the current product's price, or "-".
TBusquedaProducto InterpretarBusquedaProducto(const QString& Texto, const QString& SimboloMoneda, bool UsarSubtotal,
                                              const TProductoActualBusqueda& Actual);
// Whether Enter in the search field puts the search quantity into the quantity field: a quantity
// above 1, or an empty field; the removal mark never.
bool PonerCantidadDeBusqueda(double CantidadBusqueda, const QString& CampoCantidad);

// --- Prices and lines ---------------------------------------------------------------------------

// The product columns a purchase line reads, as their texts (empty for null).
struct TProductoCompra {
  bool Hay = false;
  QString id, sCodProducto, sNombre;
  QString rCostoU, rPorcIVA, rPorcDGR, rValorImpInterno;
  QVariant rCantUnidadesPorBulto;
};
// The current row of a products table (Hay false when it has none).
TProductoCompra LeerProductoCompra(TDataSet& Productos);

// The cost the price field starts at: the cost without its taxes when they are itemised.
double PrecioDeCosto(const TProductoCompra& Producto, bool Discrimina);
// Whether the unit/pack selector is offered: more than one unit per pack.
bool OfrecerBulto(const TProductoCompra& Producto);
double UnidadesPorBulto(const TProductoCompra& Producto);

struct TValoresLinea {
  double rCantidad = 0, rPrecioNeto = 0, rPrecioU = 0, rNeto = 0, rDescuentos = 0, rImpuestos = 0, rPorcIVA = 0,
         rPorcDGR = 0, rTotal = 0;
};
// A line's values from the typed quantity and price. Bulto: the quantity counts packs and the
// price is the pack's. Productos: product mode (the product's VAT rate is stored). Raises
// "La cantidad no puede ser 0." for a zero quantity.
TValoresLinea CalcularLinea(double Cantidad, double Precio, bool Bulto, const TProductoCompra& Producto,
                            bool Discrimina, bool Productos);

// A new id none of the table's rows holds.
QString IdNuevoEn(TMemTable& Tabla);

// The working tables' columns: the local tables' plus the display ones.
void EstructuraCompras(TMemTable& Compras);
void EstructuraComprasItems(TMemTable& ComprasItems);
void EstructuraImpuestosXCompra(TMemTable& ImpuestosXCompra);

// Appends the line to ComprasItems and leaves it current; raises as CalcularLinea does.
void AgregarLineaCompra(TMemTable& ComprasItems, const QString& IdCompra, const TValoresLinea& Valores,
                        const TProductoCompra& Producto, bool Productos, const QString& Concepto, bool AfectarStock);

// --- Taxes and totals ---------------------------------------------------------------------------

// Whether a typed total differs from the computed one at two decimals (the field turns red).
bool TotalDifiere(double Escrito, double Calculado);
// A tax amount as it is posted: null is 0, anything else read back from its text.
QVariant NormalizarMontoImpuesto(const QVariant& Monto);

// --- Header fields ------------------------------------------------------------------------------

// The point of sale and number as shown after leaving their fields ("0000", "00000000").
QString RellenarNumero(const QString& Texto, int Digitos);
// A field's integer value, 0 when it is not a number.
qint64 EnteroDeCampo(const QString& Texto);

struct TDatosCompletosCompra {
  bool HayProveedor = false;
  QString Sucursal, Numero;
  bool Contado = true;
  bool HayTiposMovCaja = false;
  int Lineas = 0;
};
// The missing data, each "- ..." followed by a line break; empty when complete.
QString DatosCompletos(const TDatosCompletosCompra& Datos);
inline const char kVerifiqueDatos[] = "Verifique los datos ingresados";

// --- The save -----------------------------------------------------------------------------------

struct TCabeceraCompra {
  QString IdCompra;
  QString idProveedor, RazonSocialProveedor;
  QString TextoTipo;         // the kind's text
  QString Sucursal, Numero;  // as they stand in the fields
  QDate Fecha, Contable, VtoCae;
  QString CAE;
  bool Contado = true;
  bool AfectarStock = false;
  bool ActualizarCosto = false;
  bool Conceptos = false;
  double TotNeto = 0, TotDescuento = 0, TotImpuestos = 0, TotBruto = 0;
  QVariant idTipoMovCaja;
  QString sTipoMovCaja;
};

// A product's new cost and price from the main window's row, by the company's rounding step
// (0 or less: unrounded). Without a positive margin, or when the price is not to follow the
// cost, the price stays.
double PrecioDesdeCosto(double Costo, const QVariant& MargenGanancia, double Paso);

struct TResultadoCompra {
  bool Guardada = false;
  QString Error;                    // the failed save's box text
  QStringList ProductosRechazados;  // products whose cost the cloud refused, with the reason
};

// The purchase stored whole (header, lines, cash movement, taxes and stock in one batch), then
// the cost and price of the products bought through the cloud, and the main window's Productos
// and MovCaja in memory. Compras, ComprasItems and ImpuestosXCompra are the window's tables
// (the header row is appended to Compras and taken out again on a failure); MovCaja takes the
// cash movement after the commit. Productos may be nullptr. Never raises.
TResultadoCompra GuardarCompra(const TCabeceraCompra& Cabecera, TMemTable& Compras, TMemTable& ComprasItems,
                               TMemTable& ImpuestosXCompra, TMemTable& MovCaja, TMemTable* Productos);
// The "Error" box's text after a stored purchase whose products the cloud refused.
QString MensajeProductosRechazados(const QStringList& Rechazados);

inline const char kErrorGuardandoCompra[] = "Error guardando Compra: ";
