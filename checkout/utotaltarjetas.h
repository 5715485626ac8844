#pragma once
// The list behind one payment-medium total of the open cash box: the kinds 0 to 17 (cards,
// Mercado Pago, on credit, gift cards, cheques, transfers, Posnet, Clover, QR Bind, Super Pos, cash
// out, Unicobros, Payway and the five user-defined media), their titles and the statement that
// lists one row per sale and matching cash movement. No widgets; TfrmTotalTarjetas shows it.

#include <QString>

inline constexpr int kTiposTotalTarjetas = 18;

// The kind's title ("Total Tarjetas" … "Personalizado"); empty outside 0 to 17.
QString TituloTotalTarjetas(int Tipo);

// What the statement depends on besides the kind.
struct TFiltroTotalTarjetas {
  int Tipo = 0;
  QString IdCaja;         // the open box of this point of sale (its movements)
  int IdPV = 0;           // this terminal's point of sale
  QString Manana;         // the start of tomorrow (local midnight) as UTC ISO text
  QString ColumnaBusqueda = QStringLiteral("sRazonSocial");  // one of the grid's field names
  QString TextoBusqueda;  // empty: no search
  bool VerVentas = true;  // the operator holds actVerVentas; without it ten rows (not kind 2)
};

// The grid's field names a search may use; any other name (or an empty one) searches the
// customer's name, so the statement never names a column the list lacks.
bool EsColumnaBusquedaTotalTarjetas(const QString& Campo);

// The SELECT of the list. The search text is written as an SQL string (an apostrophe matches
// literally) inside "%…%"; the search column is mapped to the expression the grid shows.
// A kind outside 0 to 17 lists nothing. Never raises.
QString SentenciaTotalTarjetas(const TFiltroTotalTarjetas& Filtro);
