#pragma once
// TfrmIVACompras ("IVA Compras"): the purchases VAT book of a range of days, every purchase of
// the range with its taxes by name and kind, exported to a spreadsheet with every column.

#include "einvoice/ui/ulibroiva.h"

class TfrmIVACompras : public TfrmLibroIVA {
  Q_OBJECT
public:
  explicit TfrmIVACompras(QWidget* parent = nullptr);

  TMemTable& sqlqyCompras = Libro;
};

// The grid's columns of the purchases book, in order.
std::vector<TColumnaGrilla> ColumnasIVACompras();
