#pragma once
// The sales and purchases VAT books: for a range of days, every sale (or purchase) of the local
// database with its amounts split by tax, as the shop hands them to its accountant. No widgets;
// TfrmIVAVentas and TfrmIVACompras (einvoice/ui/) show and export what these statements give.
//
// The range runs from the start of the first day to the last day plus 0.999999 day (23:59:59.914
// local time), both compared as UTC ISO texts with the stored fDocumento. No condition leaves out
// voided, deleted or pending documents: the book lists every row of the range.

#include "data/fechahora.h"

#include <QString>
#include <QStringList>

class TMemTable;

// The bounds the statements compare fDocumento with, as quoted UTC ISO texts (FechaAISOUTCSQL):
// the start of the day of Desde, and the day of Hasta plus 0.999999 day.
QString InicioLibroIVA(TFechaHora Desde);
QString FinLibroIVA(TFechaHora Hasta);

// The sales book, ordered by idTipoDoc and idPV ascending and idNumDoc descending. Its columns,
// in order: Fecha (fDocumento in local time as "dd/mm/yyyy hh:nn:ss"), Tipo, PV (the CAEA point
// of sale when idPVCAEA is not 0, else idPV), Numero, Comprobante ("0003-00000012"), RazonSocial,
// CUIT, ImpresionCAE (the authority's document code, "ERROR" for any other type, then the point
// of sale in 4 digits, CAE and CAEFchVto), Domicilio, Localidad, CondicionIVA, Anulado, CondVenta,
// Neto, Descuentos (discounts plus promotions), Impuestos, Total, FechaAnulacion,
// OperadorAnulacion, Creacion, OperadorCreacion, Modificacion, OperadorModificacion, IVA, IIBB,
// IInterno, Vendedor ("surname, name"), Provincia, IVA21, IVA105, IVA0, idPVCAEA, fCAEAInformado.
//
// Every amount is turned by the sale's iAplicStock and by -1: sales count positive, returns
// negative. From the sale's items: IVA sums (rNeto - rDescuentos - rPromociones) × rPorcIVA / 100,
// so a promotion lowers the VAT as it lowered what was authorised; IVA21, IVA105 and IVA0 the same
// over the items at 21, 10.5 and 0 % (an item at 27 % counts in IVA alone); IIBB sums
// (rNeto - rDescuentos) × rPorcDGR / 100; IInterno sums rCantidad × rValorImpInterno (the tax is
// stored per unit). Missing values count as 0. A database without the CAEA columns of Ventas gives
// 0 and null for idPVCAEA and fCAEAInformado; items without rValorImpInterno give IInterno 0.
QString SentenciaIVAVentas(TFechaHora Desde, TFechaHora Hasta);

// The purchases book, in the database's order. Its columns, in order: Fecha (as in the sales
// book), Tipo, PV, Numero, Comprobante, RazonSocial, CUIT, Domicilio, Localidad, CondicionIVA (the
// supplier's), Anulado, CondVenta, Neto, Descuentos, Impuestos, Total (each turned by iAplicStock,
// without the change of sign), FechaAnulacion, OperadorAnulacion, Creacion, OperadorCreacion,
// Modificacion, OperadorModificacion, Confirmado, FechaConfirmacion, OperadorConfirmacion,
// Sucursal (the smallest description of the purchase's company and branch), IVA, IIBB, IINTERNO,
// OTROS, OTROSMUNICIPAL, OTROSPROVINCIAL, Provincia. The tax columns sum rMonto of the purchase's
// taxes by the tax's upper-case name: IVA 'IVA 21', 'IVA 10,5' and 'IVA EXENTO'; IIBB 'DGR';
// IINTERNO 'IMPUESTO INTERNO'; OTROSMUNICIPAL 'PERCEP. MUNIC.'; and by its kind: OTROS kind 4,
// OTROSPROVINCIAL kind 5.
QString SentenciaIVACompras(TFechaHora Desde, TFechaHora Hasta);

// The columns the exports write, in order: the sales book's seventeen, and for purchases an empty
// list (every column).
QStringList CamposExportacionIVAVentas();
QStringList CamposExportacionIVACompras();

// Loads a book into the table. False with the reason in Error when the statement fails (the table
// is then left as it was). Never raises.
[[nodiscard]] bool CargarIVAVentas(TFechaHora Desde, TFechaHora Hasta, TMemTable& Destino, QString* Error = nullptr);
[[nodiscard]] bool CargarIVACompras(TFechaHora Desde, TFechaHora Hasta, TMemTable& Destino, QString* Error = nullptr);
