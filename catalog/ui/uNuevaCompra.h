#pragma once
// TfrmNuevaCompra ("Nueva Compra"): one purchase document received from a supplier, its lines,
// taxes and totals, and its save. The rules are catalog/unuevacompra_logica.h's; the window shows
// them and reads the operator's entries. It is made once and reused: each showing starts a new
// document.

#include "catalog/unuevacompra_logica.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class QWidget;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmNuevaCompra : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevaCompra(QWidget* parent = nullptr);
  ~TfrmNuevaCompra() override;

  // The main window's cash movements, handed in before showing; the window's own until then.
  TMemTable* tblMovCaja = nullptr;

  TMemTable Proveedores, TiposMovCaja, Impuestos, Compras, ComprasItems, ImpuestosXCompra;
  // The products the lines are searched in, made anew at each showing.
  std::unique_ptr<TMemTable> sqlqyProductos;
  // The purchase id the next save stores under.
  QString IdCompra;

  QLabel* Header = nullptr;
  QLabel *lblProveedor = nullptr, *lblRazonSocial = nullptr, *lblCUIT = nullptr, *lblTipoComprobante = nullptr;
  QLineEdit* edtProveedor = nullptr;
  QComboBox* cbTipoComprobante = nullptr;
  QLineEdit *edtSucursal = nullptr, *edtNumero = nullptr, *edtCae = nullptr;
  QDateEdit *dtpCompra = nullptr, *dtpContable = nullptr, *dtpVtoCae = nullptr;
  QCheckBox *chkAfectarStock = nullptr, *chkActualizarCosto = nullptr;
  QLabel *lblAfectarStock = nullptr, *lblActualizarCosto = nullptr;
  QComboBox* cbTipoFactura = nullptr;
  QRadioButton *rbContado = nullptr, *rbCredito = nullptr;
  QComboBox* cbTiposMovCaja = nullptr;
  QToolButton *btnNuevoProveedor = nullptr, *btnNuevoProducto = nullptr;
  QWidget* pnlProveedores = nullptr;
  TGrillaConPie* dbgProveedores = nullptr;

  QLabel *lblCantidad = nullptr, *lblProducto = nullptr, *lblPrecio = nullptr, *lblSubTotal = nullptr,
         *lblNombreProducto = nullptr;
  QLineEdit *edtCantidad = nullptr, *edtProducto = nullptr, *edtPrecio = nullptr, *edtSubTotal = nullptr;
  QComboBox* cbUnidadesBultos = nullptr;
  QWidget* pnlProductos = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  TGrillaConPie* dbgComprasItems = nullptr;

  QLineEdit *edtTotNeto = nullptr, *edtTotDescuentos = nullptr, *edtTotImpuestos = nullptr, *edtTotal = nullptr;
  QLabel* lblTotImpuestos = nullptr;
  QToolButton* btnDetalleImpuestos = nullptr;
  QWidget* pnlImpuestos = nullptr;
  TGrillaConPie* dbgImpuestos = nullptr;

  QAction *actGrabar = nullptr, *actCancelar = nullptr, *actNuevoProveedor = nullptr, *actNuevoProducto = nullptr,
          *actAgregarItem = nullptr, *actEliminarItem = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;

  // What the window computed last, against which typed totals are coloured.
  const TTotalesCompra& Calculados() const { return m_totales; }
  // Whether the current kind itemises taxes.
  bool Discrimina() const;
  bool ModoConceptos() const;
  double CantidadBusqueda() const { return m_cantidadBusqueda; }

public slots:
  void actGrabarExecute();
  void actCancelarExecute();
  void actNuevoProveedorExecute();
  void actNuevoProductoExecute();
  void actAgregarItemExecute();
  void actEliminarItemExecute();
  void cbTipoComprobanteChange();
  void cbTipoFacturaChange();
  void edtProveedorChange();
  void edtProductoChange();
  void cbUnidadesBultosChange();
  void edtPrecioExit();
  void edtSubTotalExit();
  void rbContadoChange();
  void chkAfectarStockChange();
  void btnDetalleImpuestosClick();
  void Timer1Timer();
  void Timer2Timer();

protected:
  void showEvent(QShowEvent* Evento) override;
  void closeEvent(QCloseEvent* Evento) override;
  // Escape and the cancel button ask while lines exist; closing the window does not.
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void FormShow();
  void LimpiarTodo();
  void LimpiarLinea();
  void AcomodarInterfazAlOperador();
  void dsProveedoresDataChange();
  void CargarTiposComprobantes(const QString& CondicionIVA, bool ProveeProductos);
  void MostrarProveedor();
  void MostrarListadoProveedores();
  void MostrarListadoDeProductos();
  void ReglaBulto();
  void AplicarTotales(const TTotalesCompra& t);
  void RecalcularImpuestos();
  void RecalcularTotales();
  void ReglaBloqueo();
  void ColorearTotal(QLineEdit* Campo, double Calculado);
  void EscribirTotalTipeado();
  void ImpuestoEditado(int Fila, const QString& Campo, const QVariant& Valor);
  void CerrarLimpiando();
  TMemTable& MovCaja();
  TProductoCompra ProductoActual();
  double Numero(QLineEdit* Campo) const;

  TTotalesCompra m_totales;
  TMemTable m_movCajaPropia;
  double m_cantidadBusqueda = 1;
  QString m_ultimoProductoPreciado;
  QString m_proveedorMostrado = QStringLiteral("\x01");
  int m_observadorProveedores = -1;
  bool m_enReglaProveedor = false;
  bool m_cerrando = false;
};
