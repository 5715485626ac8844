#pragma once
// TfrmNuevaPromocion ("Nueva Promoción"): creates, changes or deletes one promotion row. The
// type decides which condition and bonus fields show; a plain-language summary follows every
// change; saving writes the row (catalog/upromociones_filas.h) and stores it through the one
// write of synchronised rows, so a promotion reaches the cloud first and the local file after.
//
// The caller owns the window: a stack object, or a heap one it frees after AbrirPromocion.

#include "catalog/upromociones_filas.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>
#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TThemeButton;

class TfrmNuevaPromocion : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevaPromocion(QWidget* parent = nullptr);
  ~TfrmNuevaPromocion() override;

  bool bNuevo = true;  // set by the caller before AbrirPromocion
  // An empty id opens a new promotion. Runs the window modally; true when it was saved.
  bool AbrirPromocion(const QString& id);

  // What the payment-media list holds, as stored (empty when the limit box is not ticked).
  QString GuardarMediosDePago() const;
  // Ticks the entries of a stored comma text, unticking the others.
  void CargarMediosDePago(const QString& Texto);
  // Whether description and legend are given; when not, says which are missing.
  bool DatosCompletos();
  // Hides every field panel and gives it back to the window.
  void LimpiarPanel();
  // The summary as shown.
  QString Resumen() const;

  // The choices and the row being edited.
  TMemTable Clientes, Productos, Familias, TipoClientes, TiposCondPago, Promociones;

  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton* btnPopup = nullptr;
  QGroupBox *gbPromocion = nullptr, *gbCondicion = nullptr, *gbBonificacion = nullptr;
  QComboBox* cbTipo = nullptr;
  QLineEdit *edtDescripcion = nullptr, *edtLeyendaTicket = nullptr;
  QDateEdit *dtpPromocionDesde = nullptr, *dtpPromocionHasta = nullptr;
  QSpinBox *edtHoraDesde = nullptr, *edtMinutosDesde = nullptr, *edtHoraHasta = nullptr, *edtMinutosHasta = nullptr;
  QCheckBox* chkActivo = nullptr;
  std::array<QCheckBox*, 7> chkDias{};  // chkLunes .. chkDomingo
  QComboBox *cbSucursales = nullptr, *ComboBoxListaDePrecios = nullptr;
  QCheckBox *chkAplicaSobreElPrecio = nullptr, *chkMediosPagoActivo = nullptr;
  QListWidget* ccbMediosPago = nullptr;

  // The four host panels and the field panels the type places in them.
  QWidget *pnlCondicion1 = nullptr, *pnlCondicion2 = nullptr, *pnlBonificacion1 = nullptr, *pnlBonificacion2 = nullptr;
  QWidget *pnlClienteTipo = nullptr, *pnlClientes = nullptr, *pnlTiposDeClientes = nullptr,
          *pnlMedioPagoCondVenta = nullptr, *pnlTipoMedioPago = nullptr, *pnlCondicionesDePago = nullptr,
          *pnlMayorIgual = nullptr, *pnlProductoFamilia = nullptr, *pnlProductos = nullptr, *pnlProductos2 = nullptr,
          *pnlFamilias = nullptr, *pnlTextoPromocion = nullptr, *pnlCantidadCondicion = nullptr,
          *pnlCantidadCondicion2 = nullptr, *pnlCantidadCondicionBonif = nullptr, *pnlUnidadesBultos = nullptr,
          *pnlDescuentoPorcentual = nullptr;
  QComboBox *cbCliente = nullptr, *cbTipoClientes = nullptr, *cbMedioPagoCondPago = nullptr,
            *cbTipoMedioDePago = nullptr, *cbTiposCondPago = nullptr, *cbProductoFamilia = nullptr,
            *cbFamilias = nullptr, *cbUnidadesBultos = nullptr, *cbDescuento = nullptr, *cbPorcentajeOMonto = nullptr;
  QLineEdit *edtCliente = nullptr, *edtProducto = nullptr, *edtProducto2 = nullptr, *edtTextoPromocion = nullptr;
  QLabel *lblCliente = nullptr, *lblProducto = nullptr, *lblProducto2 = nullptr;
  QDoubleSpinBox *edtMayorOIgual = nullptr, *edtCantidad = nullptr, *edtCantidad2 = nullptr,
                 *edtCantidadBonif = nullptr, *edtPorcentaje = nullptr;
  // The search drop-downs, floating over the window under their edits.
  QFrame *pnlListClientes = nullptr, *pnlListProductos = nullptr;
  QListWidget *ClienteGrid = nullptr, *ProductosGrid = nullptr;
  QWidget* pnlDescripcionBonificacion = nullptr;
  QLabel* lblDescripcionBonificacion = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actGrabar = nullptr, *actCancelar = nullptr, *actCambiarTipoPromocion = nullptr;

public slots:
  void FormCreate();
  void FormShow();
  void actGrabarExecute();
  void actCancelarExecute();
  void btnEliminarClick();
  void btnPopupClick();
  void actCambiarTipoPromocionExecute();
  void actCambiarClienteTipoExecute();
  void acCambiarMedioPagoExecute();
  void actCambiarProductoFamiliaExecute();
  void actCambiarUnidadesBultoExecute();
  void actActualizarDescripcionBonificacionExecute();
  void chkMediosPagoActivoChange();
  void dsClientesDataChange();
  void dsProductosDataChange();
  void edtClienteChange();
  void edtProductoChange();
  void edtTextoPromocionChange();
  // The drop-downs show while their edit has the focus.
  void edtClienteEnter();
  void edtClienteExit();
  void edtProductoEnter();
  void edtProducto2Enter();
  void edtProductoExit();
  // Keys in the searches and the general fields; true when the key was taken (Up and Down move
  // through a visible drop-down, Enter moves to the next control).
  bool edtClienteKeyDown(int Tecla);
  bool edtProductoKeyDown(int Tecla);
  bool chkActivoKeyDown(int Tecla);
  // Closing: the drop-downs hidden and the choices' filters lifted.
  void FormClose();
  void done(int Resultado) override;

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void ConstruirPaneles();
  void Colocar(QWidget* Host, QWidget* Panel);
  void CargarOpciones();
  void CargarFila();
  void LlenarLista(QListWidget* Lista, TMemTable& Datos, const char* Campo);
  void MostrarLista(QFrame* Lista, QWidget* Edit);
  bool MoverEnLista(QListWidget* Lista, TMemTable& Datos, int Paso);
  TPromocionEditada LeerControles() const;
  int TipoActual() const;

  QString m_id;
  bool m_editando = false;
  bool m_borrado = false;
  bool m_mostrado = false;
  bool m_cargando = false;
  bool m_enProducto2 = false;  // the product search being typed is product B's
  QString m_operadorCreacion, m_operadorModificacion, m_fechaCreacion, m_fechaModificacion;
  TResumenPromocion m_referencias;
  QString m_clienteId, m_clienteNombre;
  QString m_productoAId, m_productoANombre, m_productoBId, m_productoBNombre;
  std::optional<QString> m_sPromocion;
};
