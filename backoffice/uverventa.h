#pragma once
// The stored-sale viewer without its widgets: the header and items statements of one sale, and
// the texts its labels show.

#include <QString>

class TMemTable;

// One row: the sale, its customer and its seller (Mostrador / Principal when it has none), the
// totals unsigned and the document as "0003-00001234" (the CAEA point of sale when it has one).
// The id is an SQL string, so an id holding a quote is still one value.
QString SentenciaCabeceraVerVenta(const QString& IdVenta);
// The sale's lines in line order; a line whose product no longer exists is not listed.
QString SentenciaItemsVerVenta(const QString& IdVenta);

// What the viewer's labels show of the header row; every text empty when there is none.
struct TTextosVerVenta {
  QString Fecha, Vendedor, Cliente, Direccion, Numero;
  // With the company's amount format and currency symbol; the discounts include the promotions.
  QString TotNeto, TotDescuentos, TotImpuestos, TotBruto;
};
TTextosVerVenta TextosVerVenta(TMemTable& Cabecera);

// Loads both statements into the viewer's tables, each on its first row. False with the reason
// when a statement fails (the tables are then as the failure left them).
bool CargarVerVenta(const QString& IdVenta, TMemTable& Cabecera, TMemTable& Items, QString* Error = nullptr);
