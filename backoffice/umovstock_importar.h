#pragma once
// Filling a stock move's lines from a spreadsheet without the widgets: which columns of the first
// row hold the code and the quantity, and the products and quantities of the rows below.

#include "settings/uimportar.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

// The code and quantity columns (from 0) of the header row; -1 for one not found. A column whose
// text, lower-cased, is "codigo", "*codigo" or "* codigo" holds codes; "stock" or "cantidad"
// lower-cased, or exactly "Stock_Físico", holds quantities. The rightmost of each wins; only the
// first 101 columns count.
struct TColumnasImportacionStock {
  int Codigo = -1, Cantidad = -1;
  bool Completas() const { return Codigo >= 0 && Cantidad >= 0; }
};
TColumnasImportacionStock ColumnasImportacionStock(const QStringList& Encabezados);

// The information shown when a column is missing, naming the file.
QString MensajeColumnasImportacionStock(const QString& Archivo);

struct TLineaImportadaStock {
  QString IdProducto;
  double Cantidad = 0;
};
// The rows' products and quantities, in order, until the first empty code: the code trimmed and
// matched to a product's sCodProducto without regard to letter case (an unknown code is skipped),
// the quantity a number, a text read as the operator types numbers, 0 when unreadable.
QList<TLineaImportadaStock> LineasImportacionStock(const TPlanilla& Planilla, const TColumnasImportacionStock& Columnas,
                                                   const TMemTable& Productos);
