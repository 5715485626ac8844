#pragma once
// TfrmInventario ("Inventario de Productos"): the stock count. It lists the stock-kept products
// with their stock beside the counted one, takes the counts typed into the grid or imported from
// a spreadsheet, and saves the differences as one applied inventory move. The count table, its
// filter, the import and the save are catalog/uinventario.h's; the frame hands in its shared
// stock-move tables and products before showing it and recalculates the stock after an OK.

#include "catalog/uinventario.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;
class TfrmAviso;
class TfrmOnboarding;
class TGrillaConPie;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

class TfrmInventario : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmInventario(QWidget* parent = nullptr);
  ~TfrmInventario() override;

  // The frame's shared tables (any may be missing: the save then only stores, and the product
  // editor stays unavailable).
  TMemTable* MovStock = nullptr;
  TMemTable* MovStockItems = nullptr;
  TMemTable* Productos = nullptr;

  TMemTable sqlqyProductos;  // the count table
  bool Modificado = false;
  QString ColumnaBusqueda = QStringLiteral("Nombre");

  QLabel* Header = nullptr;
  QToolButton *btnHelp = nullptr, *bbtnActualizar = nullptr, *bbtnImportar = nullptr, *bbtnExportar = nullptr,
              *sbEditarProducto1 = nullptr;
  QCheckBox *chkFamilia = nullptr, *chkProveedor = nullptr, *chkDiferencias = nullptr, *chkActivos = nullptr;
  QLabel *lblTotal6 = nullptr, *lblTotal7 = nullptr, *lblTotal8 = nullptr, *lblTotal10 = nullptr;
  TMostrovaLiteComboBox *cbFamilias = nullptr, *cbProveedores = nullptr;
  TMostrovaLiteMaterialEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer* tmrFiltrar = nullptr;
  TfrmAviso* frmAviso = nullptr;  // the window's own notice
  QPointer<TfrmOnboarding> VentanaGuia;
  QAction *actGrabar = nullptr, *actCancelar = nullptr;

  TFiltrosInventario Filtros() const;
  void MostrarProductos();
  void FiltrarProductos();
  bool GenerarInventario();
  // Posts a count typed into the grid on a row of the count table (0-based): the text checked
  // as a number first (its message shown when it is not one). Whether it was posted.
  bool IngresarConteo(int Fila, const QString& Texto);
  // The import of one chosen file (what the button runs after the open dialog).
  void ImportarArchivo(const QString& Archivo);

public slots:
  void FormShow();
  // The opening that the first showing queues: indexes, the full recalculation and the load.
  void AbrirInventario();
  void actGrabarExecute();
  void actCancelarExecute();
  void bbtnActualizarClick();
  void bbtnImportarClick();
  void bbtnExportarClick();
  void btnHelpClick();
  void sbEditarProducto1Click();
  void tmrFiltrarTimer();
  void dbgProductosTitleClick(int Posicion);

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  // Closing with counts not yet saved asks first (FormCloseQuery).
  void done(int Resultado) override;

private:
  bool m_mostrado = false;
  bool m_guardando = false;
};
