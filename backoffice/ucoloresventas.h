#pragma once
// How the sales list paints its rows, without the grid: the document's colour in the first
// column, credit sales coloured by what is still owed and in bold, cancelled sales struck out,
// and the selected row in a font that reads on the theme's selection colour. The grid's style
// callbacks turn the row's values into these and apply what comes back.

#include "data/currency.h"

#include <QColor>
#include <QString>
#include <optional>

// The values of a listed sale that decide its painting (as the list shows them: a credit note's
// amounts are negative there).
struct TFilaColoresVenta {
  QString idTipoDoc;                  // "FCB", "NCB", "PSP" ...
  QString bAnulado;                   // 'T' when cancelled (any letter case)
  QString sCondVenta;                 // "CDO" for a cash sale; anything else is on credit
  Currency rTotBruto;                 // the document's gross total
  std::optional<Currency> rTotSaldo;  // what is still owed; none: nothing was ever paid
};

// What a cell gets: an invalid colour keeps the grid's own.
struct TEstiloCeldaVenta {
  QColor Fondo;
  QColor Fuente;
  bool Negrita = false;
  bool Tachado = false;
};

// The colours the sales list uses, as RGB.
inline const QColor kFondoVentaNotaCredito{0xFD, 0xD9, 0xD7};  // light red
inline const QColor kFondoVentaOtra{0xDB, 0xEF, 0xDC};         // light green
inline const QColor kFuenteCreditoImpago{0xFF, 0x00, 0x00};    // red: nothing paid
inline const QColor kFuenteCreditoParcial{0xF2, 0xF2, 0x00};   // yellow: part paid
inline const QColor kFuenteCreditoPagado{0x00, 0x80, 0x00};    // green: fully paid

// The style of one cell of the sales list. ColumnaColor: the cell is in the first (colour)
// column. Seleccionada: the row is the grid's selected one. FuenteSeleccion: the readable font
// colour on the theme's selection colour (the caller's ColorFuenteContraste of it).
TEstiloCeldaVenta EstiloCeldaVenta(const TFilaColoresVenta& Fila, bool ColumnaColor, bool Seleccionada,
                                   const QColor& FuenteSeleccion);

// The one rule the detail grids (items, payments, and their purchase counterparts) apply: on the
// selected row the font takes FuenteSeleccion; elsewhere nothing changes.
void EstiloFilaSeleccionada(bool Seleccionada, const QColor& FuenteSeleccion, TEstiloCeldaVenta& Estilo);
