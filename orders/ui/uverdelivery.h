#pragma once
// TfrmVerDelivery: one order shown read-only ("Ver Pedido", header "PEDIDO"): date, seller,
// customer, address, phone, comment, the distance against the branch's reach, the items and the
// totals, and a button that opens a chat with the customer's phone in the web browser. The
// delivery board and the orders board set idPedido (or the "idPedido" property), apply the form
// header, show it modally and free it. What it reads lives in orders/uverdelivery_datos.h.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QUrl>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmVerDelivery : public TfrmBase {
  Q_OBJECT
  Q_PROPERTY(QString idPedido MEMBER idPedido)
public:
  explicit TfrmVerDelivery(QWidget* parent = nullptr);

  QString idPedido;

  TMemTable sqlqyPedidos;
  TMemTable sqlqyPedidosItems;

  QLabel* Header = nullptr;
  QLabel *lbFecha = nullptr, *lbVendedor = nullptr, *lbCliente = nullptr, *lbDireccion = nullptr, *lbDistancia = nullptr;
  QLabel* lblTelefono = nullptr;
  QLineEdit* edtTelefono = nullptr;
  QPlainTextEdit* memoObservacion = nullptr;
  QLabel *lbTotNeto = nullptr, *lbTotDescuentos = nullptr, *lbTotImpuestos = nullptr, *lbTotBruto = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  QToolButton* sbEnviarWA = nullptr;
  QAction *actOK = nullptr, *actCancel = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  // The header: labels, totals, comment and distance; a missing order shows its message and the
  // labels keep their design texts.
  void CargarPedido();
  // The items of the order, on their first row.
  void CargarItems();

public slots:
  void sbEnviarWAClick();

protected:
  void showEvent(QShowEvent* Evento) override;
};
