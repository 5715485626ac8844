#pragma once
// TfrmVerVenta ("Ver Venta"): one stored sale, read-only: its date, seller, customer and address,
// document number, totals and items. The opener sets IdVenta before showing it.

#include "kit/uformbase.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"

#include <QString>
#include <vector>

class QAction;
class QLabel;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmVerVenta : public TfrmBase {
  Q_OBJECT
  // The factory's callers set the sale through the property.
  Q_PROPERTY(QString IdVenta MEMBER IdVenta)
public:
  explicit TfrmVerVenta(QWidget* parent = nullptr);
  ~TfrmVerVenta() override;

  QString IdVenta;
  TMemTable sqlqyVentas, sqlqyVentasItems;

  TMostrovaLiteFormHeader* Header = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  QLabel *lbFecha, *lbVendedor, *lbCliente, *lbDireccion, *lbNumero;
  QLabel *lbTotNeto, *lbTotDescuentos, *lbTotImpuestos, *lbTotBruto;
  QAction* actOK = nullptr;
  QAction* actCancel = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  void FormCreate();
  void FormShow();

public slots:
  void actOKExecute();
  void actCancelExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  bool m_mostrada = false;
  std::vector<TColumnaGrilla> m_columnas;  // the grid's, bound again to every load
};
