#pragma once
// TfrmTotalTarjetas: the documents behind one payment-medium total of the open cash box. The
// closing window sets the kind (SetTipo), shows it modally and frees it. The list is loaded on
// show and on every change of the search box; a title click picks the column searched, which is
// the customer's name until one is clicked.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QLineEdit;
class QAction;
class TGrillaConPie;
class TMostrovaLiteFormHeader;
class TMostrovaLiteFormFooter;

class TfrmTotalTarjetas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmTotalTarjetas(QWidget* parent = nullptr);
  ~TfrmTotalTarjetas() override;

  // A different kind sets the caption and the header's title; the list is not reloaded.
  void SetTipo(int Tipo);
  int Tipo() const { return tipo_; }
  // The field name searched (sRazonSocial before any title is clicked).
  QString ColumnaBusqueda() const { return columnaBusqueda_; }
  // Loads the list; a failed load is shown and leaves the previous rows.
  void CargarVentas();

  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  TGrillaConPie* dbgVentas = nullptr;
  QLineEdit* edtBuscarVenta = nullptr;
  QAction* actOK = nullptr;
  QAction* actCancelar = nullptr;
  TMemTable sqlqyVentas;

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void dbgVentasTitleClick(int Posicion);
  void EstiloFila(int Fila, QColor& Color, bool& Negrita) const;

  int tipo_ = 0;
  QString columnaBusqueda_ = QStringLiteral("sRazonSocial");
};
