#pragma once
// TfrmPedidoXProveedor ("Pedido de Reposición"): a replenishment order for one supplier, built
// from that supplier's product list and stored as a pending order (header, lines and the order's
// tax rows). Nothing is printed or sent; the window stays open for the next order. The rules are
// catalog/upedidoxproveedor_logica.h's.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TGrillaConPie;

// One id text, attached to each entry of the family list.
class TUUID {
public:
  explicit TUUID(QString Id = {}) : ID(std::move(Id)) {}
  QString ID;
};

class TfrmPedidoXProveedor : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPedidoXProveedor(QWidget* parent = nullptr);
  ~TfrmPedidoXProveedor() override;

  // Set by the opener before showing: the company is "Responsable Inscripto".
  bool bEmpresaResponsableInscripto = false;

  // The working tables.
  TMemTable Proveedores, Familias, Productos, Impuestos;
  TMemTable PedidosXProveedor, DetallePedidosXProveedor, ImpuestosXCompra;

  QString IdPedido;         // the order being entered
  QString IdUltimoProducto;  // the product whose cost was last proposed
  QString IdProveedorCargado;  // the supplier whose product list is loaded
  bool bDiscriminaImpuestos = false;

  QLabel *lblProveedor, *lblCUIT, *lblRazonSocial, *lblTotImpuestos;
  QLineEdit *edtProveedor, *edtProducto, *edtCantidad, *edtPrecio, *edtSubTotal;
  QLineEdit *edtTotSubTotal, *edtTotDescuentos, *edtTotImpuestos, *edtTotTotal;
  QComboBox* cbFamilias = nullptr;
  QCheckBox *chkFamilia, *chkSoloActivos, *chkSoloMisProductos;
  QWidget *pnlListProveedores, *pnlListProductos, *pnlImpuestos;
  TGrillaConPie *ProveedoresGrid, *ProductosGrid, *dbgComprasItems, *dbgImpuestos;
  QToolButton *sbAgregar, *sbEliminar, *btnDetalleImpuestos;
  QPushButton *btnGrabar, *btnCancelar, *btnNuevoProducto, *btnNuevoProveedor;
  QAction *actAgregarItem, *actEliminarItem, *actNuevoProducto, *actNuevoProveedor, *actGrabar, *actCancelar;

  // The family entry's id holder, nullptr for none.
  TUUID* UUIDFamilia(int Indice) const;

  void FormShow();
  void LimpiarTodo();
  void LimpiarLinea();
  void AcomodarInterfazAlOperador();
  void AplicarReglaImpuestos();
  // Loads the current supplier's product list unless it is the one loaded.
  void CargarProductosProveedor();
  void CargarProveedores();
  double PrecioDeCosto();
  void CalcularImpuestos();
  void CalcularTotales();
  void CalcularTotal();
  void edtPrecioExit();
  void edtSubTotalExit();
  void edtProductoExit();

public slots:
  void actAgregarItemExecute();
  void actEliminarItemExecute();
  void actGrabarExecute();
  void actCancelarExecute();
  void actNuevoProductoExecute();
  void actNuevoProveedorExecute();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void MostrarTotales(const struct TTotalesCompra& T, bool Todos);
  void FiltrarProveedores();
  void FiltrarProductos();
  void MostrarGrilla(QWidget* Panel, QWidget* Debajo);
  void MoverEnGrilla(TMemTable& Tabla, bool Abajo);
  bool TeclaNumerica(QLineEdit* Edit, class QKeyEvent* Tecla);
  std::vector<std::unique_ptr<TUUID>> m_familias;
};
