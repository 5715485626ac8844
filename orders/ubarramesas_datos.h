#pragma once
// The rules of the table bar: one segment per table of the point of sale's range, coloured by
// the table's order, with a hint naming its state. Shared by the main window's bar and the
// table picker's; they work on a snapshot of the table orders (TPedidosBarra) that the bar's
// reload takes once, so painting never reads the database.

#include <QHash>
#include <QString>
#include <QtGlobal>

class TDataSet;

// The statement of the bar's reload: the orders that belong to a table.
inline constexpr char kSQLPedidosDeMesas[] = "Select * From Pedidos where iMesa <> 0";

// --- Segments ----------------------------------------------------------------------------------

// The segment width S = Ancho / Cantidad rounded to the nearest integer, halves to the even
// neighbour. 0 when Cantidad is not above 0.
int AnchoSegmentoBarra(int Ancho, int Cantidad);

struct TSegmentoBarra {
  int Desde = 0;  // first x
  int Hasta = 0;  // x where it ends (the next one starts there); the last ends at Ancho
};
// Segment i (from 0) spans i·S to i·S + S and the last ends at Ancho. A segment that rounding
// would push past the width is clamped to it (then it is empty and nothing hits it).
TSegmentoBarra SegmentoBarra(int Indice, int Ancho, int Cantidad);
// The first segment whose span contains x, both ends included (an x on a border belongs to the
// left segment); -1 when none does (x outside the bar, no tables).
int SegmentoEnX(int X, int Ancho, int Cantidad);

// --- State of a table ----------------------------------------------------------------------------

struct TPedidoMesaBarra {
  int Estado = 0;
  double TotBruto = 0;
};
// The orders of tables by table number; the first row of a table wins, as a lookup does.
using TPedidosBarra = QHash<int, TPedidoMesaBarra>;

// Takes the snapshot from a dataset with imesa, iestado and rtotbruto (the rows of
// kSQLPedidosDeMesas); a missing column reads as 0, a closed dataset gives an empty snapshot.
// The dataset's position is left where it was.
TPedidosBarra PedidosBarraDesdeTabla(TDataSet& Tabla);

enum class TEstadoMesaBarra {
  CuentaPedida,  // an order in state 7, whatever its total
  Ocupada,       // an order with a gross total above 0
  SinConsumo,    // an order without gross total
  SinPedido,     // no order row
};
TEstadoMesaBarra EstadoMesaBarra(const TPedidosBarra& Pedidos, int Mesa);

// The segment's opaque fill (0xRRGGBB): #FDDA5F, #ED5658, #8ADD7F, #87DC82.
quint32 ColorMesaBarra(TEstadoMesaBarra Estado);
// The segments' outline: opaque white.
inline constexpr quint32 kColorBordeBarra = 0xFFFFFF;

// "Mesa " + number + "\r\n" + "Cuenta pedida", "Ocupada" or "Libre".
QString HintMesaBarra(int Mesa, TEstadoMesaBarra Estado);
