#pragma once
// Rules shared by the sale screens, the HTTP server and the scale code: the scale-label
// barcodes, the net amount and taxes of a sale line, the operation kinds that reverse a sale,
// the table numbers of this point of sale and the size mark of a garment's name.

#include "data/currency.h"
#include "data/globales_utilidades.h"

#include <QString>

// --- Program-wide settings ------------------------------------------------------------------

extern QString CodeBarIncio;         // prefix of a scale label; empty: no label is decoded
extern int CodeBarContiene;          // the label's value field holds 0 an amount, 1 a weight
extern int CodeBarFormato;           // label layout, 1 to 6
extern int CodeBarDecimales;         // decimals of an amount in the value field
extern QString CodeBarCodigoDeSuma;  // product code of the label whose value is a total amount
extern bool bUsarPrecioNeto;         // the company keeps prices without taxes
// Also read here: RangoDeMesas, RangoDeMesasDesde, RangoDeMesasHasta, iCantidadDeMesas
// (data/globales_utilidades.h).

// --- Scale labels -----------------------------------------------------------------------------

// Cuts a scanned code into the product code to look up and the quantity or amount a scale
// label carries. Any code that is not a scale label comes back unchanged with both values 0.
// Never raises: a digit group that is not a number counts as 0.
void DecodificarCodigoPesable(const QString& codigo, QString& codigoProducto, Currency& cantidad, Currency& importe);

// The scale label a counter prints: CodeBarIncio, the product code padded with zeros to the
// layout's product field, the value (an amount when CodeBarContiene is 0, else a weight) in the
// layout's value field as DecodificarCodigoPesable reads it, truncated to the decimals it keeps,
// and the EAN check digit. The code scans back as the product and value it was made from.
// Raises Excepcion with "El codigo del producto es tiene más longitud, del que puede colocarse
// en el EAN13" for a product code longer than its field, "La cantidad/precio del producto tiene
// más longitud, del que puede colocarse en el EAN13" for a value that does not fit (or is
// negative), and its own message for a prefix that does not fill the positions before the
// product field or a layout outside 1 to 6: such a code could not be read back.
QString CodificarCodigoPesable(const QString& codigoProducto, Currency valor);
// The fill character repeated N times followed by the text, cut to its last N characters.
QString CompletarIzquierda(const QString& texto, int n, QChar relleno);

// --- Sale lines -------------------------------------------------------------------------------

// The net amount of a line: quantity x unit price when prices are kept without taxes, else the
// unit price less its fixed tax, without VAT and the second percentage.
double CalcularNetoRenglon(double cantidad, double precioUnitario, double impuestoFijoUnitario, double porcentajeIVA,
                           double porcentajeOtro);
// The taxes of a line on the given base (its net amount) less two deductions, plus the fixed
// tax of every unit.
double CalcularImpuestosRenglon(double cantidad, double base, double resta1, double resta2, double impuestoFijoUnitario,
                                double porcentajeIVA, double porcentajeOtro);
// True for the operation kinds that reverse a sale (1 and 2).
bool EsNotaDeCredito(int tipo);
// True for the purchase document codes that credit a purchase: CNA, CNB, CNC, CND (the credit
// note of a D invoice, which only the purchases list makes) and PSC.
bool EsNotaDeCredito(const QString& TipoDoc);
// The operation kind of the sale in progress: 0 an ordinary sale, 1 a return, 2 an exchange (the
// replacement sale that follows a return). Each new sale line takes its kind from it; clearing
// the sale puts it back to 0.
extern int TipoOperacion;
// The operation kind of a flag: 1 for true, 0 for false.
int BoolATipoOperacion(bool valor);

// --- Tables and products --------------------------------------------------------------------

// The first and last table number of this point of sale: the configured range, or 1 to the
// company's number of tables.
void ObtenerRangoMesas(int& desde, int& hasta);
// The file that assigns tables to waiters: the data folder + the realm + "_asignarmesas.json".
QString ArchivoAsignarMesas();
// The size mark of a product name: the first "T." and the digits that follow it ("T.42");
// empty when there is no such mark or no digit follows it.
QString ExtraerTalle(const QString& nombre);
