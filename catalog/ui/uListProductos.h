#pragma once
// TfrmListProductos ("Listado de Productos"): the back-office catalogue list. The operator filters
// the products, ticks rows and works on the ticked ones: one value set on all of them at once
// ("Cambiar Valores"), the price upload to the label scales, labels and exports; the family
// buttons create and edit families, "Editar Producto" opens the product editor. The statement is
// catalog/ulistproductos_consulta.h's, the changes catalog/ulistproductos_cambios.h's.

#include "catalog/ubalanzaslistado.h"
#include "catalog/uetiquetas.h"
#include "catalog/ulistproductos_consulta.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TGrillaConPie;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteMaterialEdit;

class TfrmListProductos : public TfrmBase, public IVentanaEnvioBalanza {
  Q_OBJECT
public:
  explicit TfrmListProductos(QWidget* parent = nullptr);
  ~TfrmListProductos() override;

  // The main window's products, every row; when none is handed over the window loads its own.
  TMemTable* Productos = nullptr;

  TMemTable sqlqyProductos;   // the rows shown, with their ticks
  TMemTable sqlqyProductos1;  // the rows of the spreadsheet export
  TMemTable Familias, Proveedores;
  QTimer* tmrFiltrar = nullptr;
  // The model of the scale being sent, set by the scale upload.
  int FModeloBalanza = 0;
  // What the scale upload keeps between runs (its database connection), freed with the window.
  std::unique_ptr<TEstadoEnvioBalanza> FEstadoEnvioBalanza;

  QLabel* Header = nullptr;
  QToolButton *sbEditarProducto1, *btnExportar, *btnRotulex, *bbtnHistorial, *sbRecuperarStock;
  QToolButton *btnNuevaFamilia, *btnEditarFamilia;
  QCheckBox *chkFamilia, *chkProveedor, *chkFaltantes, *chkSoloActivos, *chkSoloFraccionables, *chkSoloOferta;
  QCheckBox *chkConMovimientos, *chkSinVentas, *chkModificaciones;
  QLabel *lblSoloOferta, *lblListaDePrecios;
  TMostrovaLiteComboBox *cbFamilias, *cbProveedores;
  QComboBox *cbListaDePrecios, *cbConSinMovimientos, *cbHorasDias;
  QSpinBox *edtHoras, *edtDias, *edtUltDias;
  QLineEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgProductos = nullptr;

  QTabWidget* pgImpresion = nullptr;
  QWidget *tsPrecios, *tsEnviarABalanza, *tsCodigosBarras, *tsCambiarValores;
  QSpinBox* sedCopiarPrecios = nullptr;
  QComboBox *cbImpresorasPrecio, *cbImpresorasBarra;
  QListWidget* CheckListBox1 = nullptr;
  QProgressBar* pgActualizarBalanza = nullptr;
  QCheckBox* chkEnviarConfiguracion = nullptr;
  QPushButton *btnActualizar, *btnHelp, *btnBalanzas, *btnBalanzasRed, *btnBalanzaCSV, *btnBalanzaTXT;
  // The shop's text line every upload sends to the scales (the setting LineaTextoBalanza).
  TMostrovaLiteMaterialEdit* edtTextoBalanza = nullptr;
  QComboBox* BCOpciones = nullptr;
  QCheckBox* chkActivo = nullptr;
  TMostrovaLiteComboBox* cbFamiliasOpciones = nullptr;
  QPushButton* sbCambiarValores = nullptr;
  // "Códigos de barras" and "Precios": the label formats, the code printed, the copies, the foot text.
  QComboBox *cbFormato = nullptr, *cbFormato1 = nullptr, *cbFormatoPrecio = nullptr;
  QSpinBox* sedCopiarBarCode = nullptr;
  QLineEdit* edtPieEtiqueta = nullptr;
  QPushButton *btnImprimirBarCode = nullptr, *btnImprimirPrecio = nullptr;
  QAction *actImprimirBarCode = nullptr, *actImprimirPrecio = nullptr;
  // The label sheets' report, over sqlqyProductos.
  TReporte frProductos;

  QAction *actEditarProducto, *actExportarProductos, *actSeleccionarDesdeRotulex, *actHistorialProducto;
  QAction *actNuevaFamilia, *actEditarFamilia, *actActualizarBalanza, *actGrabar, *actCancelar;
  QAction *MenuItem1, *MenuItem2;
  TMostrovaLiteFormFooter* Footer = nullptr;

  // The filters as the controls hold them.
  TFiltrosListaProductos Filtros() const;
  void MostrarProductos();
  void CargarFamilias();
  void AcomodarInterfazAlOperador();
  // Ticks or unticks one row of the list (0-based, as the list shows them).
  void MarcarFila(int Fila, bool Marcar);
  // The option the bulk change applies, as BCOpciones shows it.
  int OpcionCambioValores() const;

  // The scale page as the price upload drives it (catalog/ubalanzaslistado.h).
  int LineasBalanza() const override;
  bool LineaBalanzaMarcada(int Linea) const override;
  TMemTable& FilasProductos() override { return sqlqyProductos; }
  void SeleccionarTodos() override;
  void FiltroSeleccionados(bool Activo) override;
  void SuspenderVista() override;
  void ReanudarVista() override;
  int& ModeloBalanza() override { return FModeloBalanza; }
  void IniciarProgreso(int Maximo) override;
  void AvanzarProgreso() override;
  void HabilitarBotonActualizar(bool Habilitado) override;
  void HabilitarAccionActualizar(bool Habilitado) override;
  void CursorEspera(bool Activo) override;
  bool EnviarConfiguracion() const override;
  void ProcesarMensajes() override;
  std::unique_ptr<TEstadoEnvioBalanza>& EstadoEnvio() override { return FEstadoEnvioBalanza; }

  // Barcode labels: the format list, the templates at the current copies, the filled labels of the
  // list from its current row on, one raw text to the open job.
  void CargarEtiquetasPersonalizadas();
  void ArmarPlantillasZPL();
  void PrintBarCode();
  void PrintString(const QByteArray& Texto);
  // The job filled by PrintString sent to the printer as one raw job; a failure is shown.
  void EnviarTrabajoCrudo(const QString& Impresora, const QString& Titulo);
  // The shelf label of the current row to the open job.
  void PrintPrice();
  // Loads a label sheet's template and prepares it over the list's rows; true when loaded.
  bool CargarReporteEtiquetas(const QString& Nombre);

public slots:
  void MenuItem1Click();
  void MenuItem2Click();
  void BCOpcionesChange();
  void sbCambiarValoresClick();
  void actNuevaFamiliaExecute();
  void actEditarFamiliaExecute();
  void actEditarProductoExecute();
  void actHistorialProductoExecute();
  void actCancelarExecute();
  void btnHelpClick();
  void bbtnCargarPuertosBalanzaClick();
  void tmrFiltrarTimer();
  void actImprimirBarCodeExecute();
  void actImprimirPrecioExecute();
  void actExportarProductosExecute();
  void actSeleccionarDesdeRotulexExecute();
  void sbExportarBalanzaCSVClick();
  void sbExportarBalanzaTXTClick();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  // The list's own filter while the scale upload narrows the rows to the ticked ones.
  QString m_filtroAntesDeBalanza;
  bool m_filtradaAntesDeBalanza = false;
  bool m_filtroBalanzaPuesto = false;
  void CargarProveedores();
  void MarcarTodos(bool Marcar);
  // Every row shown ticked or unticked, without moving back to the first or redrawing.
  void MarcarFilas(bool Marcar);
  void AplicarFiltroBusqueda();
  // Enter, Down and Up in the search box; true when the key was taken.
  bool edtBuscarOnKey(int Tecla);
  void EditarFamilia(bool Nueva);
  void HerramientaGrilla(int Atajo);
  QString IdElegido(const TMostrovaLiteComboBox* Combo) const;
  TMemTable m_productosPropios;
  // The raw job being filled by PrintString and PrintPrice (sent whole when the run closes it).
  QList<QByteArray> m_trabajoCrudo;
  TFormatoEtiqueta m_formatoEtiqueta;
  TColumnasProductos m_columnas;
  bool m_mostrado = false;
};
