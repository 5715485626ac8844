#pragma once
// The price check (TfrmConsultaDePrecios): one large field for a code, barcode, scale label or
// words, and a big label with the product's name and its price in every price list. The window
// works on the opener's own in-memory product table: the last search's filter and row stay there.

#include "backoffice/uconsultaprecios.h"
#include "kit/uformbase.h"

#include <QTimer>

class QAction;
class QKeyEvent;
class QLabel;
class QWidget;
class TMemTable;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

class TfrmConsultaDePrecios : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmConsultaDePrecios(QWidget* parent = nullptr);

  // The product table, not owned: set by the opener before showing the window.
  TMemTable* Productos = nullptr;

  QWidget* pnlProducto = nullptr;  // the dark header panel that holds the field
  TMostrovaLiteMaterialEdit* edtProducto = nullptr;
  QLabel* lblPrecio = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;  // its one visible button, "OK", cancels
  QTimer tmrBuscarProducto;                   // 100 ms, single run, off at start
  QAction* actGrabar = nullptr;               // "OK", F10
  QAction* actCancelar = nullptr;             // "Cancelar", Esc

  void FormCreate();
  // The first change starts the search timer; a change while it runs does not restart it.
  void edtProductoChange(const QString& Texto);
  // Enter searches at once; Esc and F10 close the window. True when the key was taken.
  bool edtProductoKeyDown(QKeyEvent* Tecla);
  void actGrabarExecute();
  void actCancelarExecute();
  // The search on the field's text and its answer in lblPrecio.
  void tmrBuscarProductoTimer();

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};
