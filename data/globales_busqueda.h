#pragma once
// The product search of every product search box: the typed text becomes one filter expression
// of the in-memory Productos dataset (the in-memory filter syntax, '*' as the LIKE wildcard).

#include <QString>

// The main window's current price list for the sale in progress (1 or lower: "rPrecioU").
extern int iListaDePreciosActual;

// The price column of the current price list: "rPrecioU", or "rPrecioU" followed by the number.
QString ColumnaPrecioListaActual();

// The filter for the typed text, also left in filtro; empty when the text is empty or blanks.
// Every typed word must be in the name, or the text matches the code or a barcode; inactive and
// deleted products are left out (a code pattern that begins or ends with '*' also finds inactive
// ones), and, when the branch hides zero prices, goods without a price in the current list.
QString ArmarFiltroBusquedaProductos(const QString& texto, QString& filtro);
QString ArmarFiltroBusquedaProductos(const QString& texto);

// True when the text has 8 or 13 characters and its last one is the EAN check digit of the rest.
bool EsCodigoEANValido(const QString& codigo);
