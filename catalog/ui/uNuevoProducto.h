#pragma once
// TfrmNuevoProducto ("Productos"): one product created or changed, over a row of a products
// dataset the caller hands in. Its rules are catalog/unuevoproducto_logica.h's: the window shows
// a TProductoEditado, reads it back from its controls and runs the saving checks; the entry
// routines below write the row and store it through the one write of synchronised rows.

#include "catalog/unuevoproducto_logica.h"
#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QPointer>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class QWidget;
class TCheckBoxTema;
class TComposicionProducto;
class TInterruptorFavorito;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TMostrovaLiteMaterialFloatSpinEdit;
class TMostrovaLiteMaterialSpinEdit;
class TThemeButton;
class TfrmOnboarding;

// Edits the current row of Productos; true when the product was saved. The dataset's current
// row, filter and controls are as they were when it returns.
bool EditarProducto(TMemTable& Productos, QWidget* Padre = nullptr);
// Creates a product as a new row of Productos; true when it was saved.
bool NuevoProducto(TMemTable& Productos, QWidget* Padre = nullptr);

class TfrmNuevoProducto : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevoProducto(QWidget* parent = nullptr);
  ~TfrmNuevoProducto() override;

  // The product shown, from the current row of Datos (its columns decide which controls show);
  // Busqueda is what the composition tabs search (the caller's dataset).
  void PrepararEdicion(TMemTable& Datos);
  // A new product over the columns of Datos.
  void PrepararNuevo(TMemTable& Datos);

  // What the controls hold now, over the values read (id, audit texts, flags).
  TProductoEditado LeerControles() const;
  // The product as it is saved, once the checks have passed.
  const TProductoEditado& Producto() const { return m_producto; }
  bool Modificado() const { return m_producto.Modificado; }
  // The settings the checks and the writes read, taken when the window is made.
  TAjustesProducto Ajustes;

  TMostrovaLiteFormHeader* Header = nullptr;
  TThemeButton *btnColor = nullptr, *btnPopup = nullptr, *btnHelp = nullptr;
  TInterruptorFavorito* swFavorito = nullptr;
  QTabWidget* pgProducto = nullptr;
  QWidget *tsProducto = nullptr, *tsReceta = nullptr, *tsOpcionales = nullptr, *tsAdicionales = nullptr;
  QScrollArea* sbPrecios = nullptr;
  QLabel *lblTipo = nullptr, *lblFamilias = nullptr, *lblProveedores = nullptr, *lblCondicionDeIVA = nullptr;
  QLabel *lblNumeroDeImpresora = nullptr, *lblNumeroDeImpresora2 = nullptr, *lblUnidadUMX = nullptr;
  QComboBox* cbTipo = nullptr;
  TMostrovaLiteComboBox *cbFamilias = nullptr, *cbProveedores = nullptr, *cbCondicionDeIVA = nullptr;
  QComboBox *cbNumeroDeImpresora = nullptr, *cbNumeroDeImpresora2 = nullptr, *cbUnidadUMX = nullptr;
  TMostrovaLiteMaterialEdit *edtNombre = nullptr, *edtPromocion = nullptr, *edtCodigo = nullptr,
                            *edtCodigoProveedor = nullptr, *edtTextoPanel = nullptr, *edtAgruparPor = nullptr;
  std::array<TMostrovaLiteMaterialEdit*, 5> edtEAN{};  // edtCodigoDeBarras .. edtCodigoDeBarras5
  TMostrovaLiteMaterialFloatSpinEdit *edtCosto = nullptr, *edtMargenDeGanancia = nullptr, *edtTopeDeDescuento = nullptr,
                                     *edtImpuestoInterno = nullptr, *edtPorcDGR = nullptr,
                                     *edtUnidadesPorBulto = nullptr;
  std::array<TMostrovaLiteMaterialFloatSpinEdit*, 9> edtPrecios{};  // edtPrecio .. edtPrecio9
  TMostrovaLiteMaterialSpinEdit *edtStockMinimo = nullptr, *edtDiasStock = nullptr, *edtDiasVencimiento = nullptr,
                                *edtConsumoPreferente = nullptr, *edtPuntosFidelizacion = nullptr,
                                *edtCantidadUMX = nullptr;
  TMostrovaLiteMaterialSpinEdit *edtCantidadOpcionales = nullptr, *edtCantidadMinimaOpcionales = nullptr,
                                *edtCantidadMaximaOpcionales = nullptr;
  TCheckBoxTema *chkCantidadOpcionales = nullptr, *chkCantidadMinimaOpcionales = nullptr,
                *chkCantidadMaximaOpcionales = nullptr;
  TCheckBoxTema *chkActivo = nullptr, *chkFraccionado = nullptr, *chkMostrarEnKiosco = nullptr,
                *chkImprimirFechaDeEnvasado = nullptr, *chkPublicarWeb = nullptr, *chkOferta = nullptr,
                *chkRG532923 = nullptr, *chkIVAExento = nullptr;
  TComposicionProducto *Receta = nullptr, *Opcionales = nullptr, *Adicionales = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *actOK = nullptr, *actCancelar = nullptr;
  QPointer<TfrmOnboarding> VentanaGuia;

public slots:
  void actOKExecute();
  void actCancelarExecute();
  void btnEliminarClick();
  void btnColorClick();
  void btnPopupClick();
  void btnHelpClick();
  void cbTipoSelect();
  void swFavoritoClick();
  void edtCostoChange();
  void edtPrecioChange();
  // Every close asks while there are unsaved changes; NO keeps the window.
  void done(int Resultado) override;

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void FormShow();
  void MostrarProducto(const TProductoEditado& p);
  void OcultarColumnasAusentes(TMemTable& Datos);
  void PintarBotonColor();
  void CambioHecho();
  bool m_preciosEnlazados = false;  // the price handlers run only while set
  bool m_mostrado = false;
  bool m_hayUnidadesPorBulto = true;
  bool m_hayPuntos = true;
  bool m_hayImpresora2 = true;
  bool m_hayColor = true;
  TMemTable* m_busqueda = nullptr;
  QStringList m_ocultos;
  TProductoEditado m_producto;
};
