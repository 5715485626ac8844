#pragma once
// The stored sale as the sales list and the reprints read it: the sales-list select list (one
// routine for the list and for one sale to print), the item statement and the payment
// statement, and CargarVentaParaImprimir, which loads one sale and its items into the tables
// the roll document and the reprints read.

#include <QString>

class TMemTable;

// The select list of the sales list up to "from Ventas V, Clientes C " (the list query when
// Lista, else the one-sale query without sEmail, sProvincia and rTotPromociones). The optional
// columns follow the Ventas table and the customers table of the main window
// (ClientesConProvincia).
QString SelectVentas(bool Lista, bool ClientesConProvincia);
// "WHERE C.id=V.idCliente AND V.id = '<id>'".
QString WhereVentaPorId(const QString& IdVenta);
// The items of one sale with their product's code, EAN and names, by line number.
QString SentenciaItemsVenta(const QString& IdVenta);
// The cash movements (payments) of one sale, newest first.
QString SentenciaPagosVenta(const QString& IdVenta);

// Loads the sale into Ventas1 and, when it was found, its items into VentasItems1. False when
// the sale cannot be read (logged); a sale not found leaves Ventas1 empty and answers true.
[[nodiscard]] bool CargarVentaParaImprimir(const QString& IdVenta, TMemTable& Ventas1, TMemTable& VentasItems1);
