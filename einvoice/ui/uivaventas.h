#pragma once
// TfrmIVAVentas ("IVA Ventas"): the sales VAT book of a range of days, every sale of the range
// with its amounts split by tax (sales positive, returns negative), exported to a spreadsheet with
// the book's seventeen columns, the file chooser starting on a removable drive when there is one.

#include "einvoice/ui/ulibroiva.h"

class TfrmIVAVentas : public TfrmLibroIVA {
  Q_OBJECT
public:
  explicit TfrmIVAVentas(QWidget* parent = nullptr);

  TMemTable& sqlqyVentas = Libro;
};

// The grid's columns of the sales book, in order.
std::vector<TColumnaGrilla> ColumnasIVAVentas();
