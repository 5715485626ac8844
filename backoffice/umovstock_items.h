#pragma once
// Entering the lines of a pending stock move without the widgets: the quantity prefix of the
// search text, a scale label's quantity, adding a product to the document (one line per product),
// a quantity changed in the grid, and the two suggested orders.

#include "backoffice/umovstock.h"
#include "data/currency.h"
#include "data/fechahora.h"

#include <QString>

class TMemTable;

// The listed document the lines go to.
struct TDocMovStock {
  QString Id, idEmpresa;
  int idPV = 0;
  qint64 idNumDoc = 0;
  int idDepOrigen = 0, idDepDestino = 0;
  int iSumaResta = 1;     // the kind's sign (1 when the kind has none)
  bool Editable = false;  // pending and created at this deposit
};
// The list's current row; a default document (not editable) when the list is closed or empty.
TDocMovStock DocMovStockActual(const TMemTable& Lista, int Deposito);
// The sign of the document's lines: the kind's, or -1 for a transfer (they leave this deposit).
int SignoLineasMovStock(const TDocMovStock& Doc);

// The search text's quantity prefix: "3*1001" is 3 of what "1001" finds; without '*', or with a
// prefix that is 0 or not a number, the quantity is 1 and the whole text is searched. The text
// after the '*' is cut at 99 characters.
struct TPrefijoCantidad {
  Currency Cantidad = Currency(1);
  QString Texto;
};
TPrefijoCantidad LeerPrefijoCantidad(const QString& Texto);
// A scale label's quantity (kilograms) as the line's: grams unless the product is sold by fraction.
Currency CantidadDeEtiqueta(Currency Cantidad, bool Fraccionado);

// Adds the product to the editable document: its line at this deposit gets the quantity added, or
// a new line is stored. LineasCargadas: the document's stored lines at this deposit as the tab
// holds them (where the product's line is looked up, so a reload or a restart still finds it);
// tblMovStockItems: the working table the row is written from. A document that is not editable is
// ignored (Hecho false, no error). Errors carry the database's reason. Never raises.
TResultadoMovStock CrearLineaMovStock(const TDocMovStock& Doc, int Deposito, const QString& IdProducto,
                                      Currency Cantidad, const TMemTable& LineasCargadas, TMemTable& tblMovStockItems);
// Writes back the quantity of LineasCargadas' current row (a null quantity as 0), keeping what
// else the stored line holds. Never raises.
TResultadoMovStock GuardarCantidadLineaMovStock(const TMemTable& LineasCargadas, TMemTable& tblMovStockItems);

// The suggested order by days of stock: products whose stock is below their days of stock times
// the average sold a day over the 30 days before Ahora (UTC on both sides).
QString SentenciaSugeridoDiasDeStock(const TFechaHora& Ahora);
// trunc(days × average − stock) + 1: at least one of every listed product.
Currency CantidadSugeridaDiasDeStock(int Dias, double Promedio, double Stock);
// The suggested order by minimum stock, and its quantity (minimum − stock, unrounded).
QString SentenciaSugeridoStockMinimo();
Currency CantidadSugeridaStockMinimo(double Minimo, double Stock);
