#pragma once
// TfrmHistorialStock ("Historial de Stock"): the stock history of one product in this station's
// deposit, with its running balance. The operator filters the rows by the text of a column (a
// title click chooses it), starts the history at the product's last inventory (the box shows only
// when there is one), exports the rows to a spreadsheet and marks a row's document to be uploaded
// again. The rows, the balance and the statements are catalog/uhistorialstock.h's.

#include "catalog/uhistorialstock.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

class QAction;
class QCheckBox;
class QLabel;
class QToolButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

class TfrmHistorialStock : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmHistorialStock(QWidget* parent = nullptr);
  ~TfrmHistorialStock() override;

  // Set by the opener before showing.
  QString IdProducto;

  TMemTable sqlqyHistorial;
  TUltimoInventario UltimoInventario;
  QString ColumnaBusqueda;

  QLabel *Header = nullptr, *lblProducto = nullptr, *lblDescripcion = nullptr, *lblStock = nullptr;
  QToolButton *bbtnExportar = nullptr, *bbtnVerificar = nullptr;
  QCheckBox* chkUltimoInventario = nullptr;
  TMostrovaLiteMaterialEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgHistorial = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actGrabar = nullptr, *actCancelar = nullptr;

  // The rows and their balance from the starting date; an error is shown and leaves no rows.
  void MostrarHistorial();

public slots:
  void FormShow();
  void FiltrarHistorial();
  void chkUltimoInventarioChange();
  void dbgHistorialTitleClick(int Posicion);
  void bbtnExportarClick();
  void bbtnVerificarClick();
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void AsignarGrilla();
  bool m_mostrado = false;
};

// Opens the history of a product modally over Padre, with its code, name and stock (already
// formatted) in the captions, reporting the screen. True once the window was shown.
bool MostrarHistorialStock(const QString& IdProducto, const QString& Codigo, const QString& Nombre,
                           const QString& Stock, QWidget* Padre);
