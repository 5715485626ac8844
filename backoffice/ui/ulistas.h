#pragma once
// The named product lists (TfrmListas, "Listas"): a column of list buttons on the left, the
// product buttons of the chosen list on the right and, in the top panel Panel1, the boxes and
// commands that add lists and products, move them and delete them. Every change is written to
// the account's lists file at once (backoffice/ulistas.h) and the buttons are built again from it.
// The product search works on the opener's own in-memory Productos (the main window's), whose
// order and filter stay as the last search left them.
//
// Opened from a list button of the sale screen's panel it is a picker: Panel1 is hidden, the list
// is chosen (SeleccionarLista) and a product press closes the window with result 1 and the
// product's id in ProductoElegido. Opened from the panel's "Listas" entry it is the editor, where a
// product press outside the delete and move modes picks the product the same way.

#include "backoffice/uconsultaprecios.h"
#include "backoffice/ulistas.h"
#include "kit/PanelPersonalizable.h"
#include "kit/uformbase.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QScrollArea;
class TBCButton;
class TGrillaConPie;
class TMemTable;

// A list or product button: the kit's touch button with the list it belongs to.
class TBotonLista : public TBCMDButtonPanel {
  Q_OBJECT
public:
  explicit TBotonLista(QWidget* parent = nullptr);
  QString Category;  // products: the list's name; lists: empty
  // The chosen list, or a button picked in move mode, is drawn in the marked colour.
  void Marcar(bool Marcado);
  bool Marcado() const { return m_marcado; }

private:
  bool m_marcado = false;
};

class TfrmListas : public TfrmBase {
  Q_OBJECT
public:
  // The lists file of the account logged in (ArchivoListas) unless the caller names another.
  explicit TfrmListas(QWidget* parent = nullptr, const QString& Archivo = {});
  ~TfrmListas() override;

  // The product table searched and shown in ProductosGrid; not owned, set before use (by the
  // factory: the main window's). Nothing is searched or added while it is null.
  void AsignarProductos(TMemTable* Tabla);
  TMemTable* Productos() const { return m_productos; }

  // --- Controls ---
  QWidget* Panel1 = nullptr;
  QLineEdit* edtListas = nullptr;    // "Agregar Lista"
  TBCButton* btnAddLista = nullptr;  // "+"
  QLineEdit* edtProducto = nullptr;  // "Agregar Producto"
  TBCButton* btnAddProducto = nullptr;
  TBCButton* btnMoverLista = nullptr;  // "Mover" / "Guardar"
  TBCButton* btnMover = nullptr;
  TBCButton* btnEliminarLista = nullptr;  // "Eliminar" / "Guardar"
  TBCButton* btnEliminar = nullptr;
  QScrollArea* ScrollBoxListas = nullptr;
  QScrollArea* ScrollBoxProductos = nullptr;
  TGrillaConPie* ProductosGrid = nullptr;  // hidden until something is typed
  QTimer tmrBuscarProducto;                // 50 ms, single run, off at start

  // --- State ---
  QString Archivo;
  QString ListaActual;      // empty: none
  QString ProductoElegido;  // the id picked; empty: none
  bool ModoEliminar = false;
  bool ModoMover = false;
  const std::vector<TBotonLista*>& BotonesListas() const { return m_listas; }
  const std::vector<TBotonLista*>& BotonesProductos() const { return m_botonesProductos; }
  // The product buttons of the current list, in order.
  std::vector<TBotonLista*> ProductosVisibles() const;

  // --- Handlers ---
  void FormCreate();
  // The buttons again from the file (only when it exists); a file that does not read is told
  // once and then never written over by this window.
  void Cargar();
  // The file from the buttons; a failure is told and the buttons are rebuilt from the file.
  // False when nothing was written.
  bool Guardar();
  void btnAddListaClick();
  void btnAddProductoClick();
  void btnEliminarClick();
  void btnEliminarListaClick();
  void btnMoverClick();
  void btnMoverListaClick();
  void ProductosGridDblClick();
  bool ProductosGridKeyDown(QKeyEvent* Tecla);
  bool edtListasKeyDown(QKeyEvent* Tecla);
  bool edtProductoKeyDown(QKeyEvent* Tecla);
  void edtProductoChange();
  void tmrBuscarProductoTimer();
  void ListaClick(TBotonLista* Boton);
  void ProductoClick(TBotonLista* Boton);
  // Makes the list of that exact caption current and shows its products; nothing for none.
  void SeleccionarLista(const QString& Nombre);

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void showEvent(QShowEvent* Evento) override;

private:
  TBotonLista* CrearBoton(QWidget* Contenedor, const QString& Caption, const QString& Hint, const QString& Category,
                          bool EsLista);
  void LiberarBotones();
  void MostrarProductosDeLista();
  void Reubicar();
  // The editing controls on or off, all but the mode's own button and the area it works on.
  void HabilitarEdicion(bool Habilitar, TBCButton* Propio, QWidget* AreaDeshabilitada);
  void CursorBotones();
  void AlternarModo(bool& Modo, TBCButton* Boton, const QString& Nombre, QWidget* AreaDeshabilitada);
  // Delete and move mode for one set of buttons.
  void ClickEnModo(std::vector<TBotonLista*>& Botones, TBotonLista* Boton);
  void AgregarProductoActual();
  void SincronizarGrilla();

  TMemTable* m_productos = nullptr;
  int m_observadorCursor = 0;
  std::weak_ptr<void> m_vidaProductos;
  bool m_sincronizando = false;
  bool m_archivoIlegible = false;
  TConsultaDePrecios m_consulta;
  std::vector<TBotonLista*> m_listas;
  std::vector<TBotonLista*> m_botonesProductos;
  QWidget* m_contenedorListas = nullptr;
  QWidget* m_contenedorProductos = nullptr;
  QPointer<TBotonLista> m_primero, m_segundo, m_paraEliminar;
};
