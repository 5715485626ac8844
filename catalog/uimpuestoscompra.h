#pragma once
// The tax rows and totals a purchase document and a purchase order share. The tax table holds
// one ImpuestosXCompra row per active tax, with the display columns __sImpuesto, __rPorc and
// __idTipoImpuesto; with taxes shown apart each line adds its VAT to the VAT row of its rate,
// its provincial tax to the DGR row of its rate and, from data version 21, its internal tax to
// the internal-tax row whose percentage is the line's VAT rate. No widgets.

#include <QString>

class TDataSet;
class TMemTable;

// Tax kinds of Impuestos.idTipoImpuesto.
constexpr int kImpuestoInterno = 1;
constexpr int kImpuestoIVA = 2;
constexpr int kImpuestoDGR = 3;

struct TTotalesCompra {
  double Neto = 0, Descuentos = 0, Impuestos = 0, Total = 0;
};

// Empties the tax table and puts one row (amount 0) per row of Impuestos, in its order, keyed by
// the document id; idSucursal only from data version 24. Left on its first row.
void CargarImpuestos(TDataSet& Impuestos, TMemTable& ImpuestosXCompra, const QString& IdDocumento, int VersionDatos);
// The sum of the tax rows' amounts (null counts 0).
double SumarImpuestos(TMemTable& ImpuestosXCompra);
// The amounts rebuilt from the lines when taxes are shown apart (hand-typed ones are lost), then
// the totals; the tables' positions are kept.
TTotalesCompra CalcularImpuestos(TMemTable& Lineas, TMemTable& ImpuestosXCompra, bool Discrimina, int VersionDatos);
// The totals from the lines and the tax rows as they stand (a hand-typed amount kept).
TTotalesCompra CalcularTotales(TMemTable& Lineas, TMemTable& ImpuestosXCompra);
// Taxes + net − discounts.
double CalcularTotal(double Neto, double Descuentos, double Impuestos);
