#pragma once
// What the table picker shows of each table, worked out without a window: the painting values of
// a table from the local orders (Pedidos) or from the LAN master's order list, the window height
// for the number of tables, the number field's reading and the find-by-product query.

#include "data/fechahora.h"

#include <QList>
#include <QString>

class TDataSet;

// The statements the picker reloads its orders with.
inline constexpr char kSQLPedidosMesas[] = "Select * From Pedidos where iMesa <> 0";
// Followed by the table number.
inline constexpr char kSQLPedidoDeMesa[] = "Select * From Pedidos where iMesa = ";

// One table's button as the picker paints it.
struct TPinturaMesa {
  int Mesa = 0;
  QString Caption;           // the table number's text while free or without gross total
  bool Ocupado = false;
  bool CuentaPedida = false;  // state 7: the button's selected look
  TFechaHora HoraApertura;   // null: no time shown
  int Comensales = 0;
  bool operator==(const TPinturaMesa&) const = default;
};

// Free: caption = the number, not occupied, no bill request, no time, 0 diners.
TPinturaMesa PinturaMesaLibre(int Mesa);
// The start time is shown only when the caption differs from the table number's text.
TPinturaMesa AjustarHoraApertura(TPinturaMesa Pintura);

// Table N from rows of Pedidos (the first row with imesa = N): bill requested = iestado 7,
// diners = icomensales when the column exists, start time = fcreacion (UTC ISO-8601, as a local
// moment; an unreadable one shows no time); with rtotbruto null or not above 0 the caption is
// the number and the table not occupied, else the caption is snombre and it is occupied. Free
// when the dataset is closed, empty or has no row for N. The dataset's position is kept.
TPinturaMesa PinturaMesaDesdePedidos(TDataSet& PedidosMesas, int Mesa);

// The tables of the LAN master's list (the JSON text with the array "pedidos"): each element's
// "imesa" truncated, kept only inside Desde..Hasta; bill requested = "iestado" 7; caption =
// "rtotbruto" as FormatearImporte with the currency symbol; occupied; start time = "fecha"
// (UTC ISO-8601); 0 diners. An element that is no object, or an unreadable date, is skipped
// or shows no time. Raises the JSON error ("JSON inválido ...") for a text that does not parse.
QList<TPinturaMesa> PinturasMesasLAN(const QString& PedidosLAN, int Desde, int Hasta);

// The picker's height for that many tables: rows (tables / 6 rounded up) x 102 + the footer's
// height + 5; the window is shrunk to it when taller (the number field's height is added after).
int AlturaObjetivoSelectorMesas(int CantidadMesas, int AlturaPie);

// The number field's text as a table number: an integer (blanks around it allowed), else -1.
int NumeroDeMesaDelTexto(const QString& Texto);

// The find-by-product query: the tables whose order has an item named like the text, with the
// text between "%" signs as a quoted SQL string literal (inner quotes doubled).
QString SQLBuscarMesasPorProducto(const QString& Texto);
