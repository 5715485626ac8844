#pragma once
// The replenishment order to a supplier apart from its window: the window's queries, the
// supplier filter, the supplier's product list, the proposed cost, a line's values, the tax rows
// and totals, the saving checks, the definition lines of the two record dialogs and the save of
// header, lines and tax rows as one batch.
//
// The window (TfrmPedidoXProveedor) keeps the three working tables (PedidosXProveedor,
// DetallePedidosXProveedor and ImpuestosXCompra, each with its display columns) and calls these
// on them. Nothing here touches a widget.

#include "catalog/uimpuestoscompra.h"
#include "catalog/ulistproveedores_consulta.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataSet;
class TMemTable;

// --- Queries -------------------------------------------------------------------------------------

QString ConsultaFamiliasPedido();     // active families by name
QString ConsultaImpuestosPedido();    // active taxes by kind and name

// The product search on the loaded supplier list: every typed word in the listed name, or the
// code or a barcode equal to the text. Empty text: no filter.
QString FiltroProductosProveedor(const QString& Texto);

// What the supplier's product list is loaded with.
struct TFiltrosProductosProveedor {
  QString IdProveedor;
  bool SoloActivos = false;       // only the supplier's active products
  bool SoloMisProductos = false;  // only those that are also our products, by barcode
  // The family chosen (empty: none). Only our products have a family, so it applies only with
  // SoloMisProductos; the list of all the supplier's products ignores it.
  QString IdFamilia;
  QDateTime Ahora;  // the clock's now: rows inserted in the seven days before it are new
};
// The statement: every ProductosXProveedor column plus sNombreSimple, sCodProducto, rCostoU and
// sNombreProducto (the name with " - PRODUCTO NUEVO" for a row inserted less than seven days
// before Ahora, both in UTC), ordered by sNombreProducto.
QString SentenciaProductosProveedor(const TFiltrosProductosProveedor& F);

// --- Taxes and line values -----------------------------------------------------------------------

// Whether the order shows its taxes apart: the company must be Responsable Inscripto and, once
// there are suppliers, so must the current one.
bool ImpuestosDiscriminados(bool EmpresaResponsableInscripto, bool HayProveedores, const QString& CondicionProveedor);

// The net cost proposed for the current row of the supplier's product list: with taxes apart the
// final price without the internal tax, VAT and DGR; otherwise the final price as it is.
double PrecioDeCosto(TDataSet& Productos, bool Discriminados);

struct TValoresLineaPedido {
  double PrecioU = 0, Neto = 0, Impuestos = 0, PorcIVA = 0, PorcDGR = 0, ImpInterno = 0, Total = 0;
};
// A line's values for a quantity and net unit price of the product list's current row (Producto
// null: a free line without product, VAT 21 for the unit price and no rate stored).
TValoresLineaPedido ValoresLinea(double Cantidad, double PrecioNeto, TDataSet* Producto, bool Discriminados);

// The subtotal text for quantity × price, in the company's decimal format.
QString SubtotalDeLinea(double Cantidad, double Precio);
// The price text from a subtotal: subtotal / quantity, "0" for a quantity of 0; empty when the
// subtotal is not above 0 (the price stays as typed).
QString PrecioDesdeSubtotal(double Cantidad, double Subtotal);

// Gives the three working tables their stored columns plus the display ones, open and empty.
// Raises with the window's text for the one that cannot be built.
void PrepararTablaPedidos(TMemTable& Pedidos);
void PrepararTablaDetalle(TMemTable& Detalle);
void PrepararTablaImpuestos(TMemTable& ImpuestosXCompra);

// Total = taxes + subtotal − discounts, from the three fields as typed.
double CalcularTotal(const QString& SubTotal, const QString& Descuentos, const QString& Impuestos);

// Appends a line for the product list's current row (Producto null when the list is empty).
// Raises "La cantidad no puede ser 0." for a quantity of 0, and nothing is added.
void AgregarLineaPedido(TMemTable& Detalle, const QString& IdPedido, const QString& IdProveedor, double Cantidad,
                        double PrecioNeto, TDataSet* Producto, bool Discriminados);

// The missing data before saving, each item followed by a line break; empty when complete.
QString DatosCompletos(bool HayProveedores, int Lineas);
// The information text for the missing data.
QString TextoDatosIncompletos(const QString& Faltantes);

// --- Save ----------------------------------------------------------------------------------------

struct TPedidoAGuardar {
  QString IdPedido, IdProveedor;
  double TotNeto = 0, TotDescuento = 0, TotImpuestos = 0, TotBruto = 0;  // the totals fields as read back
};
// Appends the header row, keys lines and tax rows by the order id, and stores header, lines and
// (when any tax amount is above 0) every tax row in one transaction. On failure nothing is stored,
// the header row appended is removed again and Error is "Error guardando Pedido: " + line break +
// the failing row's text and reason.
[[nodiscard]] bool GuardarPedidoProveedor(TMemTable& Pedidos, TMemTable& Detalle, TMemTable& ImpuestosXCompra,
                                          const TPedidoAGuardar& Pedido, QString& Error);

// --- Record dialogs ------------------------------------------------------------------------------

struct TDatosNuevoProducto {
  QString Id, IdEmpresa, SiguienteCodigo;
  int VersionDatos = 0;
  QString Familias;          // version 2 on: the lookup query; before: the names joined by "|"
  QString PorcentajesIVA;    // joined by "|"
  int ListasDePrecios = 1;
  QString CondicionIVAEmpresa;
};
QStringList DefinicionNuevoProductoPedido(const TDatosNuevoProducto& D);

struct TDatosNuevoProveedor {
  QString Id, IdEmpresa, SiguienteCodigo, Localidades;
  bool TieneDocumento = false;  // the suppliers table has sDocumento
};
QStringList DefinicionNuevoProveedorPedido(const TDatosNuevoProveedor& D);

// max(Cast(column as integer)) + 1 over the rows, as SQLite casts (leading digits, else 0); empty
// when the table has no rows.
QString SiguienteCodigoEntero(TDataSet& Datos, const QString& Columna);
// The distinct non-null localities of the suppliers, joined by "|".
QString LocalidadesProveedores(TDataSet& Proveedores);
