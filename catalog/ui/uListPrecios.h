#pragma once
// TfrmListPrecios ("Cambio de Precios"): the sale prices of many products changed at once. The
// operator filters the products, picks the price list, a base, a margin rule and an optional
// rounding step, previews the new prices, ticks the rows (and may type a price of his own into
// "Precio Nuevo") and presses "Cambiar": each ticked product is stored through the one write of
// synchronised rows. The statement and the row change are catalog/ulistprecios_logica.h's.

#include "catalog/ulistprecios_logica.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

// The product editor run on the current row of a products table; installed by the editor's
// side of the program. While none is installed the window's "Editar" is disabled.
using TEditarProductoListPrecios = std::function<void(TMemTable& Productos, QWidget* Padre)>;
void InstalarEditarProductoListPrecios(TEditarProductoListPrecios Editar);

class TfrmListPrecios : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmListPrecios(QWidget* parent = nullptr);
  ~TfrmListPrecios() override;

  // The main window's in-memory products; when none is handed over the window loads its own.
  TMemTable* Productos = nullptr;

  TMemTable sqlqyProductos;   // the rows shown
  TMemTable Familias, Proveedores;

  QLabel* Header = nullptr;
  QComboBox *cbListaDePrecios, *cbUsarPrecio, *cbMargen, *cbRedondeo;
  QDoubleSpinBox* edtMargen = nullptr;
  QCheckBox *chkUsarRedondeo, *chkModificarCosto;
  QCheckBox *chkFamilia, *chkProveedor, *chkSoloActivos, *chkConCompras, *chkModificaciones;
  QComboBox *cbFamilias, *cbProveedores, *cbConSin, *cbHorasDias;
  QSpinBox *edtDias, *edtUltDias;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  QPushButton *btnPrevisualizar, *btnCambiar, *btnEditar;
  QAction *actCambiarPrecios, *actEditarProducto, *actExportarProductos, *actOk, *actCancelar;
  TMostrovaLiteFormFooter* Footer = nullptr;

  // The search column, reset to the name whenever the window is made.
  static QString CampoFiltroPrecios;
  // The file the export writes to (tests set it; empty asks with the save dialog).
  QString ArchivoExportacion;

  // The filters and the change rule as the controls hold them.
  TFiltrosListaPrecios Filtros() const;
  void MostrarProductos();
  void AcomodarInterfazAlOperador();
  // Ticks or unticks every row, then goes back to the first.
  void MarcarTodos(bool Marcar);
  // Ticks or unticks one row of the list (0-based).
  void MarcarFila(int Fila, bool Marcar);

public slots:
  void actCambiarPreciosExecute();
  void actEditarProductoExecute();
  void actExportarProductosExecute();
  void dbgProductosTitleClick(int Columna);

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void CargarCombos();
  void LlenarRedondeo();
  void PrecioEditado(int Fila, const QString& Campo, const QVariant& Valor);
  TMemTable m_productosPropios;
  bool m_mostrado = false;
};
