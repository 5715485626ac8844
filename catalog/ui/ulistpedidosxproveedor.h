#pragma once
// TfrmListPedidosPorProveedor ("Listado de Pedidos por Proveedor"): a read-only browser of the
// purchase orders stored for a supplier. The operator picks an active supplier (typing filters
// them, a drop-down grid under the edit follows the keys), sees its orders newest first and the
// lines of the order chosen. The statements are catalog/ulistproveedores_consulta.h's.

#include "kit/uformbase.h"
#include "platform/memtable.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrillaConPie;

class TfrmListPedidosPorProveedor : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListPedidosPorProveedor(QWidget* parent = nullptr);
  ~TfrmListPedidosPorProveedor() override;

  TMemTable Proveedores, PedidosXProveedor, DetallePedidosXProveedor;

  QLabel* Header = nullptr;
  QLineEdit* edtProveedor = nullptr;
  QLabel *lblRazonSocial = nullptr, *lblCUIT = nullptr;
  QFrame* pnlListProveedores = nullptr;
  TGrillaConPie* ProveedoresGrid = nullptr;
  TGrillaConPie* dbgPedidos = nullptr;
  TGrillaConPie* dbgDetallePedidos = nullptr;
  QPushButton* btnCancelar = nullptr;

  // The current supplier's orders (and the first one's lines); nothing while no supplier shows.
  void CargarPedidos();
  // The current order's lines; nothing while no supplier or no order shows.
  void CargarDetalle();

public slots:
  void edtProveedorChange(const QString& Texto);
  void edtProveedorExit();
  void ProveedoresGridCellClick(int Fila);
  void btnCancelarClick();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void MostrarListadoProveedores();
  // Enter, Down and Up in the supplier edit; true when the key was taken.
  bool edtProveedorKeyDown(int Tecla);
  void MostrarProveedorActual();
  bool m_mostrado = false;
};
