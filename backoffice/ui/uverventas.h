#pragma once
// TfrmVerVentas ("Ver Ventas"): one sale of the main window's sales list with its items and totals,
// and the lookup of any sale by type, point of sale and number (backoffice/ubuscarventa.h). What it
// shows is always a copy of the main window's lists, so a sale found is first listed there
// (MostrarVentas) and then copied here.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyleOptionViewItem;
class QModelIndex;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmVerVentas : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmVerVentas(QWidget* parent = nullptr);

  // The main window's lists the window copies, and its listing of one sale by id.
  TMemTable* VentasPrincipal = nullptr;
  TMemTable* ItemsPrincipal = nullptr;
  std::function<void(const QString& IdVenta)> MostrarVentas;

  // The sale to position on; the opener's property "IdVenta" when this is empty.
  QString IdVenta;
  TMemTable sqlqyVentas, sqlqyVentasItems;

  TMostrovaLiteFormHeader* Header = nullptr;
  QLineEdit* edtTipo = nullptr;
  QLineEdit* edtPV = nullptr;
  QLineEdit* edtNumDoc = nullptr;
  QPushButton* sbListaPrecios = nullptr;
  TGrillaConPie* dbgVentasItems = nullptr;
  QLabel *lbCliente = nullptr, *lbFecha = nullptr, *lbNumero = nullptr;
  QLabel *lbTotNeto = nullptr, *lbTotDescuentos = nullptr, *lbTotImpuestos = nullptr, *lbTotBruto = nullptr;
  QAction* actOK = nullptr;
  QAction* actCancel = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  // Copies the main window's lists and shows the sale (IdVenta, or the current row).
  void MostrarVenta();

public slots:
  void sbListaPreciosClick();
  void actOKExecute();
  void actCancelExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void FormCreate();
  void dbgProductosPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
};
