/*
 * Keeps named product lists as two areas of buttons, stored in a file, and hands back the id of
 * the product pressed. The two button vectors are the model: their order is the order on screen
 * and in the file, and a product belongs to the list whose name equals its Category. Guardar
 * rewrites the file from the vectors, and Cargar builds the buttons anew from the file. New
 * products come from a search grid whose row is kept in step with the table's cursor. The delete
 * and move modes change what a press on a button does.
 */
#include "backoffice/ui/ulistas.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/ueditarpanel_logica.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixels. One button and its gap take 96 across and 64 down.
constexpr int kAnchoBoton = 92;
constexpr int kAltoBoton = 60;
constexpr int kSeparacion = 4;
// The chosen list and the buttons picked for a move: a deeper blue than the buttons' sky blue.
constexpr TColorPanel kColorMarcado = 0xE1A040;

const QString rsSinLista = QStringLiteral("Seleccione la lista o creela antes de agregar un producto.");

// The buttons of one area in rows as wide as the area allows, in the order of the window's list.
class TAreaBotones : public QWidget {
public:
  // Keeps a reference to the window's vector, not a copy: a change of order there shows after the
  // next Reubicar, and the vector must outlive any layout.
  TAreaBotones(const std::vector<TBotonLista*>& Orden, QWidget* Padre) : QWidget(Padre), m_orden(Orden) {}
  void Reubicar() {
    const int paso = kAnchoBoton + kSeparacion;
    // At least one column, since a width under 100 would give 0 and the remainder below would
    // divide by zero. A width of 300 gives (300 - 4) / 96 = 3 columns.
    const int columnas = std::max(1, (width() - kSeparacion) / paso);
    int n = 0;
    for (TBotonLista* b : m_orden) {
      // isHidden tells whether the button itself was hidden, not whether it is on screen, so the
      // layout also works before the window is shown. Hidden buttons take no place.
      if (b->isHidden()) continue;
      b->move(kSeparacion + (n % columnas) * paso, kSeparacion + (n / columnas) * (kAltoBoton + kSeparacion));
      ++n;
    }
    // Rounded up: 7 buttons in 3 columns need (7 + 2) / 3 = 3 rows, a height of 4 + 3 * 64 = 196.
    // The minimum height is what makes the scroll area scroll, as no Qt layout manages these
    // buttons.
    const int filas = (n + columnas - 1) / columnas;
    setMinimumHeight(kSeparacion + filas * (kAltoBoton + kSeparacion));
  }

protected:
  void resizeEvent(QResizeEvent* Evento) override {
    QWidget::resizeEvent(Evento);
    Reubicar();
  }

private:
  const std::vector<TBotonLista*>& m_orden;
};

TBCButton* Comando(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = new TBCButton(Padre);
  b->setObjectName(QLatin1String(Nombre));
  b->setText(Texto);
  // A one-character caption such as "+" gets a square button; longer ones get at least 80 pixels.
  b->setMinimumSize(Texto.size() > 1 ? 80 : 36, 36);
  AplicarTemaBCButton(b);
  return b;
}

QLineEdit* Caja(QWidget* Padre, const char* Nombre, const QString& Indicacion) {
  auto* e = new QLineEdit(Padre);
  e->setObjectName(QLatin1String(Nombre));
  e->setPlaceholderText(Indicacion);
  e->setMinimumHeight(36);
  return e;
}

}  // namespace

TBotonLista::TBotonLista(QWidget* parent) : TBCMDButtonPanel(parent) {
  Color = ColorNormal = ColorHover = clSkyBlue;
  setFixedSize(kAnchoBoton, kAltoBoton);
}

// Color itself is left alone, as it is the colour an unmarked button goes back to.
void TBotonLista::Marcar(bool Marcado) {
  m_marcado = Marcado;
  ColorNormal = ColorHover = Marcado ? kColorMarcado : Color;
  update();
}

TfrmListas::TfrmListas(QWidget* parent, const QString& ArchivoListas_) : TfrmBase(parent) {
  // Set before FormCreate, which already reads the file through Cargar.
  Archivo = ArchivoListas_.isEmpty() ? ArchivoListas() : ArchivoListas_;
  FormCreate();
}

// The observer's lambda holds this window, so it has to be taken off a table that lives on.
TfrmListas::~TfrmListas() {
  // The table may be gone first when the main window closes with this window open.
  if (m_productos && !m_vidaProductos.expired()) m_productos->QuitarObservadorCursor(m_observadorCursor);
}

void TfrmListas::FormCreate() {
  setObjectName(QStringLiteral("frmListas"));
  setWindowTitle(QStringLiteral("Listas"));
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(6, 6, 6, 6);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* fila = new QHBoxLayout(Panel1);
  fila->setContentsMargins(0, 0, 0, 0);
  edtListas = Caja(Panel1, "edtListas", QStringLiteral("Agregar Lista"));
  btnAddLista = Comando(Panel1, "btnAddLista", QStringLiteral("+"));
  btnMoverLista = Comando(Panel1, "btnMoverLista", QStringLiteral("Mover"));
  btnEliminarLista = Comando(Panel1, "btnEliminarLista", QStringLiteral("Eliminar"));
  edtProducto = Caja(Panel1, "edtProducto", QStringLiteral("Agregar Producto"));
  btnAddProducto = Comando(Panel1, "btnAddProducto", QStringLiteral("+"));
  btnMover = Comando(Panel1, "btnMover", QStringLiteral("Mover"));
  btnEliminar = Comando(Panel1, "btnEliminar", QStringLiteral("Eliminar"));
  for (QWidget* w : std::initializer_list<QWidget*>{edtListas, btnAddLista, btnMoverLista, btnEliminarLista})
    fila->addWidget(w);
  fila->addSpacing(16);
  for (QWidget* w : std::initializer_list<QWidget*>{edtProducto, btnAddProducto, btnMover, btnEliminar})
    fila->addWidget(w);
  fila->setStretchFactor(edtProducto, 1);
  raiz->addWidget(Panel1);

  auto* cuerpo = new QHBoxLayout;
  ScrollBoxListas = new QScrollArea(this);
  ScrollBoxListas->setObjectName(QStringLiteral("ScrollBoxListas"));
  ScrollBoxListas->setWidgetResizable(true);
  ScrollBoxListas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // 92 + 12 + 20 = 124 pixels: room for one column of lists, with some left for the vertical
  // scroll bar.
  ScrollBoxListas->setFixedWidth(kAnchoBoton + 3 * kSeparacion + 20);
  m_contenedorListas = new TAreaBotones(m_listas, ScrollBoxListas);
  ScrollBoxListas->setWidget(m_contenedorListas);
  cuerpo->addWidget(ScrollBoxListas);

  auto* derecha = new QVBoxLayout;
  ProductosGrid = new TGrillaConPie(this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->hide();
  ProductosGrid->installEventFilter(this);
  connect(ProductosGrid, &QAbstractItemView::doubleClicked, this, [this] { ProductosGridDblClick(); });
  // A row chosen in the grid moves the table's cursor. m_sincronizando stops the echo: the
  // cursor's observer calls SincronizarGrilla, which returns at once while the flag is set. A
  // negative row means no selection and moves nothing.
  connect(ProductosGrid, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (m_sincronizando || !m_productos || Fila < 0) return;
    m_sincronizando = true;
    (void)m_productos->MoverA(Fila);
    m_sincronizando = false;
  });
  derecha->addWidget(ProductosGrid, 2);
  ScrollBoxProductos = new QScrollArea(this);
  ScrollBoxProductos->setObjectName(QStringLiteral("ScrollBoxProductos"));
  ScrollBoxProductos->setWidgetResizable(true);
  m_contenedorProductos = new TAreaBotones(m_botonesProductos, ScrollBoxProductos);
  ScrollBoxProductos->setWidget(m_contenedorProductos);
  derecha->addWidget(ScrollBoxProductos, 3);
  cuerpo->addLayout(derecha, 1);
  raiz->addLayout(cuerpo, 1);

  tmrBuscarProducto.setInterval(50);
  tmrBuscarProducto.setSingleShot(true);
  connect(&tmrBuscarProducto, &QTimer::timeout, this, &TfrmListas::tmrBuscarProductoTimer);
  connect(btnAddLista, &QAbstractButton::clicked, this, &TfrmListas::btnAddListaClick);
  connect(btnAddProducto, &QAbstractButton::clicked, this, &TfrmListas::btnAddProductoClick);
  connect(btnEliminar, &QAbstractButton::clicked, this, &TfrmListas::btnEliminarClick);
  connect(btnEliminarLista, &QAbstractButton::clicked, this, &TfrmListas::btnEliminarListaClick);
  connect(btnMover, &QAbstractButton::clicked, this, &TfrmListas::btnMoverClick);
  connect(btnMoverLista, &QAbstractButton::clicked, this, &TfrmListas::btnMoverListaClick);
  connect(edtProducto, &QLineEdit::textChanged, this, &TfrmListas::edtProductoChange);
  edtListas->installEventFilter(this);
  edtProducto->installEventFilter(this);

  // Set before any search can run; the price check leaves it off.
  m_consulta.OrdenPorNumeral = true;
  ModoEliminar = ModoMover = false;
  m_primero = m_segundo = nullptr;
  // Needs both containers, because it creates the buttons inside them.
  Cargar();
  AplicarTemaFormulario(this);
}

// Moves the window to another table, or to none with null. The observer leaves the old table
// before the pointer is replaced, and m_productos and m_consulta.Productos change together, so the
// search and the grid work on the same rows.
void TfrmListas::AsignarProductos(TMemTable* Tabla) {
  if (m_productos && !m_vidaProductos.expired()) m_productos->QuitarObservadorCursor(m_observadorCursor);
  m_productos = Tabla;
  m_consulta.Productos = Tabla;
  m_observadorCursor = 0;
  if (!Tabla) return;
  m_vidaProductos = Tabla->Vida();
  ProductosGrid->AsignarDatos(Tabla,
                              {{QStringLiteral("sCodProducto"), QStringLiteral("Codigo"), {}},
                               {QStringLiteral("sNombre"), QStringLiteral("Producto"), {}},
                               {QStringLiteral("rPrecioU"), QStringLiteral("rPrecioU"), QStringLiteral("$ #,##0.00")},
                               {QStringLiteral("rStock"), QStringLiteral("Stock"), QStringLiteral("#,##0.##")}});
  // The number returned is kept, as it is what removes this observer later.
  m_observadorCursor = Tabla->AgregarObservadorCursor([this] { SincronizarGrilla(); });
}

// The other direction of the link: brings the grid to the table's current row, after a search or
// when the arrow keys move the cursor. The flag keeps selectRow from moving the table in turn. A
// current record without a row in the grid leaves the selection as it was.
void TfrmListas::SincronizarGrilla() {
  if (m_sincronizando || !m_productos || !ProductosGrid->isVisibleTo(this)) return;
  const int fila = ProductosGrid->FilaGrilla(m_productos->RecNo());
  if (fila < 0) return;
  m_sincronizando = true;
  ProductosGrid->selectRow(fila);
  ProductosGrid->scrollTo(ProductosGrid->model()->index(fila, 0));
  m_sincronizando = false;
}

void TfrmListas::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A restore by the window system neither centres the window again nor takes the focus.
  if (Evento->spontaneous()) return;
  CentrarSobre(this, parentWidget() ? parentWidget()->window() : nullptr);
  if (Panel1->isVisibleTo(this)) edtProducto->setFocus();
}

bool TfrmListas::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(Evento);
    if (Objeto == edtListas && edtListasKeyDown(tecla)) return true;
    if (Objeto == edtProducto && edtProductoKeyDown(tecla)) return true;
    if (Objeto == ProductosGrid && ProductosGridKeyDown(tecla)) return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// --- Buttons ------------------------------------------------------------------------------------

TBotonLista* TfrmListas::CrearBoton(QWidget* Contenedor, const QString& Caption, const QString& Hint,
                                    const QString& Category, bool EsLista) {
  auto* b = new TBotonLista(Contenedor);
  b->setText(Caption);
  // The hint carries the product's id: Guardar writes it to the file and ProductoClick returns it.
  // For a list it is empty.
  AsignarHintBoton(b, Hint);
  b->setToolTip(QString());  // a product's id means nothing to the cashier
  b->Category = Category;
  if (EsLista) {
    b->setObjectName(QStringLiteral("btnLista"));
    connect(b, &QAbstractButton::clicked, this, [this, b] { ListaClick(b); });
    // Appending puts the new button last on screen and in the file.
    m_listas.push_back(b);
  } else {
    b->setObjectName(QStringLiteral("btnProducto"));
    connect(b, &QAbstractButton::clicked, this, [this, b] { ProductoClick(b); });
    m_botonesProductos.push_back(b);
  }
  // A child created while its parent is already visible stays hidden until shown. A product of
  // another list is hidden again by MostrarProductosDeLista.
  b->show();
  return b;
}

void TfrmListas::LiberarBotones() {
  // Later, not now: a reload may run inside the click of one of these buttons.
  for (auto* botones : {&m_listas, &m_botonesProductos})
    for (TBotonLista* b : *botones) {
      // Hidden at once because deleteLater leaves the button alive until control is back in the
      // event loop.
      b->hide();
      b->deleteLater();
    }
  m_listas.clear();
  m_botonesProductos.clear();
  // These point to buttons about to go. Clearing m_paraEliminar also turns a deletion still
  // waiting in ClickEnModo into nothing.
  m_primero = m_segundo = m_paraEliminar = nullptr;
}

// The products of the current list in their order, including those scrolled out of view or in a
// window not shown yet.
std::vector<TBotonLista*> TfrmListas::ProductosVisibles() const {
  std::vector<TBotonLista*> r;
  for (TBotonLista* b : m_botonesProductos)
    if (!b->isHidden()) r.push_back(b);
  return r;
}

void TfrmListas::MostrarProductosDeLista() {
  // The link is the list's name: with ListaActual "Bebidas", the buttons whose Category is exactly
  // "Bebidas" are shown. Without a current list none is.
  for (TBotonLista* b : m_botonesProductos) b->setVisible(!ListaActual.isEmpty() && b->Category == ListaActual);
  Reubicar();
}

// To be called after any change in the vectors or in what is hidden. It also sets the cursors, so
// buttons created during a mode get that mode's shape.
void TfrmListas::Reubicar() {
  static_cast<TAreaBotones*>(m_contenedorListas)->Reubicar();
  static_cast<TAreaBotones*>(m_contenedorProductos)->Reubicar();
  CursorBotones();
}

void TfrmListas::CursorBotones() {
  const Qt::CursorShape forma = ModoEliminar ? Qt::CrossCursor : ModoMover ? Qt::DragMoveCursor : Qt::ArrowCursor;
  for (auto* botones : {&m_listas, &m_botonesProductos})
    for (TBotonLista* b : *botones) {
      if (forma == Qt::ArrowCursor) b->unsetCursor();
      else b->setCursor(forma);
    }
}

// --- The file -----------------------------------------------------------------------------------

void TfrmListas::Cargar() {
  // A missing file is no error: there are no lists yet, and what is on screen stays.
  if (!QFileInfo::exists(Archivo)) return;
  TContenidoListas contenido;
  try {
    contenido = LeerArchivoListas(Archivo);
  } catch (const std::exception& e) {
    // Told once; the window then leaves the file as it is rather than replace what it cannot read.
    if (!m_archivoIlegible) MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    m_archivoIlegible = true;
    return;
  }
  // Reached only after a good read, so a file that can be read again can also be saved again. The
  // old buttons go only now, which keeps them on screen when the read fails.
  m_archivoIlegible = false;
  LiberarBotones();
  for (const QString& l : contenido.Listas) CrearBoton(m_contenedorListas, l, QString(), QString(), true);
  if (contenido.Productos) {
    for (const TProductoDeLista& p : *contenido.Productos)
      CrearBoton(m_contenedorProductos, p.Caption, p.Hint, p.Category, false);
    // Outside the modes the choice goes through ListaClick; inside one, that call would count as a
    // press to delete or move. With no current list the last one is chosen: of A, B and C, it is
    // C. Otherwise the current one is looked up again, since its new button carries no mark.
    if (!ModoEliminar && !ModoMover) {
      if (ListaActual.isEmpty() && !m_listas.empty()) ListaClick(m_listas.back());
      else if (!ListaActual.isEmpty()) SeleccionarLista(ListaActual);
    } else if (!ListaActual.isEmpty()) {
      // A move among the products reloads mid-mode: the list worked on stays marked.
      for (TBotonLista* b : m_listas)
        if (b->text() == ListaActual) {
          b->Marcar(true);
          break;
        }
    }
  }
  MostrarProductosDeLista();
}

// Writes both vectors whole, in their order. True means the file now holds what is on screen; on
// false the screen has already been reset, which is why ClickEnModo calls Cargar only after true.
bool TfrmListas::Guardar() {
  if (m_archivoIlegible) {
    MensajeModal(QStringLiteral("Error"),
                 QStringLiteral("El archivo de listas %1 no se pudo leer: los cambios no se guardan para no perderlo.")
                     .arg(Archivo),
                 TTipoMensaje::Error);
    // What cannot be kept is not left on screen either.
    LiberarBotones();
    Reubicar();
    return false;
  }
  QStringList listas;
  for (TBotonLista* b : m_listas) listas << b->text();
  std::vector<TProductoDeLista> productos;
  // Each product is stored as id, name and list name, taken from the button's hint, text and
  // Category.
  for (TBotonLista* b : m_botonesProductos) productos.push_back({HintBoton(b), b->text(), b->Category});
  try {
    GuardarArchivoListas(Archivo, listas, productos);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Listas: ") + MensajeDe(e));
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    // What is on screen goes back to what the file holds (nothing when there is none yet).
    LiberarBotones();
    Cargar();
    Reubicar();
    return false;
  }
}

// --- Adding -------------------------------------------------------------------------------------

void TfrmListas::btnAddListaClick() {
  const QString nombre = edtListas->text().trimmed();
  if (nombre.isEmpty()) return;
  // The new list is not selected: ListaActual and the products shown stay the same.
  CrearBoton(m_contenedorListas, nombre, QString(), QString(), true);
  edtListas->clear();
  // Before saving, because a successful Guardar does not lay the buttons out.
  Reubicar();
  (void)Guardar();
}

bool TfrmListas::edtListasKeyDown(QKeyEvent* Tecla) {
  if (Tecla->key() != Qt::Key_Return && Tecla->key() != Qt::Key_Enter) return false;
  btnAddListaClick();
  return true;
}

void TfrmListas::btnAddProductoClick() {
  // The grid shows only while a search text is in use, so without one there is no product to take.
  if (ProductosGrid->isVisibleTo(this)) AgregarProductoActual();
}

void TfrmListas::ProductosGridDblClick() { AgregarProductoActual(); }

// The common end of the "+" button, the double click and Enter in the grid or the field: it adds
// the table's current product to the current list. Nothing checks for repeats, so a product added
// twice gets two buttons.
void TfrmListas::AgregarProductoActual() {
  if (ListaActual.isEmpty() || m_listas.empty()) {
    MensajeModal(QString(), rsSinLista, TTipoMensaje::Informacion);
    return;
  }
  if (!m_productos || !m_productos->Active() || m_productos->IsEmpty()) return;
  try {
    // Both fields are read before the button is made, so a failed read is logged and adds nothing.
    const QString nombre = m_productos->FieldByName(QStringLiteral("sNombre")).AsString();
    const QString id = m_productos->FieldByName(QStringLiteral("id")).AsString();
    CrearBoton(m_contenedorProductos, nombre, id, ListaActual, false);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Listas: ") + MensajeDe(e));
    return;
  }
  // Clearing the text starts the search timer, and its run on the empty text hides the grid.
  edtProducto->clear();
  MostrarProductosDeLista();
  (void)Guardar();
}

bool TfrmListas::ProductosGridKeyDown(QKeyEvent* Tecla) {
  if (Tecla->key() != Qt::Key_Return && Tecla->key() != Qt::Key_Enter) return false;
  AgregarProductoActual();
  return true;
}

bool TfrmListas::edtProductoKeyDown(QKeyEvent* Tecla) {
  switch (Tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (ProductosGrid->isVisibleTo(this)) {
        // What was typed last is searched before the product is taken.
        if (tmrBuscarProducto.isActive()) tmrBuscarProductoTimer();
        AgregarProductoActual();
      }
      // Enter is taken even with the grid hidden, so it does not travel on to the window.
      return true;
    case Qt::Key_Escape:
      // Leaves the search: the key is consumed here, so this Esc does not reach the window.
      ProductosGrid->hide();
      edtProducto->clear();
      edtProducto->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!ProductosGrid->isVisibleTo(this) || !m_productos || !m_productos->Active()) return false;
      // The arrows move the table's cursor while the focus stays in the field; the cursor's
      // observer then moves the grid's row.
      if (Tecla->key() == Qt::Key_Up) m_productos->Prior();
      else m_productos->Next();
      return true;
    default: return false;
  }
}

// start() on a running timer restarts it, so the search waits for a pause: changes at 0, 30 and 60
// ms give one search at about 110 ms.
void TfrmListas::edtProductoChange() { tmrBuscarProducto.start(); }

void TfrmListas::tmrBuscarProductoTimer() {
  const QString texto = edtProducto->text();
  // Shown before the search, because SincronizarGrilla does nothing while the grid is hidden.
  ProductosGrid->setVisible(!texto.isEmpty());
  if (texto.isEmpty()) return;
  // Enter may call this with the timer still running, which would search the same text again.
  tmrBuscarProducto.stop();
  if (!m_productos) return;
  m_consulta.Buscar(texto);
  SincronizarGrilla();
}

// --- Clicks -------------------------------------------------------------------------------------

void TfrmListas::ClickEnModo(std::vector<TBotonLista*>& Botones, TBotonLista* Boton) {
  if (ModoEliminar) {
    // Freed on the next turn of the event loop: the button is still inside its own click.
    m_paraEliminar = Boton;
    // Botones is captured by reference and used after this method returns, so callers must pass a
    // member vector, as both do. With this window as context, the call is dropped if the window
    // goes first.
    QTimer::singleShot(0, this, [this, &Botones] {
      TBotonLista* b = m_paraEliminar;
      m_paraEliminar = nullptr;
      if (!b) return;
      // Taken out of the vector before it is deleted, so neither Guardar nor the layout meets a
      // freed button.
      Botones.erase(std::remove(Botones.begin(), Botones.end(), b), Botones.end());
      delete b;
      if (Guardar()) Cargar();
    });
    return;
  }
  // Move mode: the first and the second press change places.
  if (!m_primero) {
    m_primero = Boton;
    Boton->Marcar(true);
    return;
  }
  m_segundo = Boton;
  Boton->Marcar(true);
  // Swaps the two places in the full vector: pressing B and then D in A, B, C, D gives A, D, C, B.
  // Products of other lists keep their positions. Pressing one button twice swaps it with itself
  // and changes no order.
  const auto a = std::find(Botones.begin(), Botones.end(), m_primero.data());
  const auto b = std::find(Botones.begin(), Botones.end(), m_segundo.data());
  if (a != Botones.end() && b != Botones.end()) std::iter_swap(a, b);
  m_primero = m_segundo = nullptr;
  // The reload replaces the marked buttons with fresh ones. The mode stays on, ready for another
  // pair.
  if (Guardar()) Cargar();
}

// In a mode the press is a pick for deleting or moving; otherwise it makes this the one marked
// list and shows its products.
void TfrmListas::ListaClick(TBotonLista* Boton) {
  if (!Boton) return;
  if (ModoEliminar || ModoMover) {
    ClickEnModo(m_listas, Boton);
    return;
  }
  for (TBotonLista* b : m_listas) b->Marcar(false);
  Boton->Marcar(true);
  ListaActual = Boton->text();
  MostrarProductosDeLista();
}

void TfrmListas::ProductoClick(TBotonLista* Boton) {
  if (!Boton) return;
  if (ModoEliminar || ModoMover) {
    ClickEnModo(m_botonesProductos, Boton);
    return;
  }
  // Set before done, so the opener finds the id once the window has ended.
  ProductoElegido = HintBoton(Boton);
  done(mrOk);
}

void TfrmListas::SeleccionarLista(const QString& Nombre) {
  // The first list with that name is taken; an unknown name changes nothing. It goes through
  // ListaClick, so it belongs outside the modes, which is where Cargar calls it.
  for (TBotonLista* b : m_listas)
    if (b->text() == Nombre) {
      ListaActual = Nombre;
      ListaClick(b);
      return;
    }
}

// --- Modes --------------------------------------------------------------------------------------

void TfrmListas::HabilitarEdicion(bool Habilitar, TBCButton* Propio, QWidget* AreaDeshabilitada) {
  // Propio is the button that started the mode. It stays enabled because it is also the way to end
  // it.
  for (QWidget* w : std::initializer_list<QWidget*>{edtListas, btnAddLista, edtProducto, btnAddProducto, btnMoverLista,
                                                    btnMover, btnEliminarLista, btnEliminar})
    if (w != Propio) w->setEnabled(Habilitar);
  // The other area stays live: its buttons are the ones the mode works on.
  ScrollBoxListas->setEnabled(Habilitar || AreaDeshabilitada != ScrollBoxListas);
  // When Habilitar is true both areas are enabled. When deleting products it is false with
  // ScrollBoxListas as the disabled area, so the lists go dead and the products still answer.
  ScrollBoxProductos->setEnabled(Habilitar || AreaDeshabilitada != ScrollBoxProductos);
  // Without the grid no product can be added in the middle of a mode.
  if (!Habilitar) ProductosGrid->hide();
  ProductosGrid->setEnabled(Habilitar);
}

// A mode's button: on, it reads "Guardar" and leaves only its own area editable; off, it reads
// its name again and the file is read back, which ends every pick of the mode.
void TfrmListas::AlternarModo(bool& Modo, TBCButton* Boton, const QString& Nombre, QWidget* AreaDeshabilitada) {
  // Modo refers to the window's own flag and flips first, as CursorBotones and Cargar read it
  // below.
  Modo = !Modo;
  Boton->setText(Modo ? QStringLiteral("Guardar") : Nombre);
  HabilitarEdicion(!Modo, Boton, AreaDeshabilitada);
  CursorBotones();
  if (!Modo) Cargar();
}

// Shares ModoEliminar with the deletion of lists; the area left enabled decides which kind of
// button can be pressed.
void TfrmListas::btnEliminarClick() {
  AlternarModo(ModoEliminar, btnEliminar, QStringLiteral("Eliminar"), ScrollBoxListas);
}

void TfrmListas::btnEliminarListaClick() {
  // On entering, the current list is dropped, so no products are shown while lists are deleted. On
  // leaving, Cargar finds none chosen and selects the last list.
  if (!ModoEliminar) {
    for (TBotonLista* b : m_listas) b->Marcar(false);
    ListaActual.clear();
    MostrarProductosDeLista();
  }
  AlternarModo(ModoEliminar, btnEliminarLista, QStringLiteral("Eliminar"), ScrollBoxProductos);
}

void TfrmListas::btnMoverClick() {
  // Runs on entering and on leaving, so a first pick without its second is forgotten; its mark
  // goes with the reload.
  m_primero = m_segundo = nullptr;
  AlternarModo(ModoMover, btnMover, QStringLiteral("Mover"), ScrollBoxListas);
}

void TfrmListas::btnMoverListaClick() {
  m_primero = m_segundo = nullptr;
  // Unlike the deletion of lists, this keeps ListaActual, and Cargar marks that list again after
  // each swap.
  AlternarModo(ModoMover, btnMoverLista, QStringLiteral("Mover"), ScrollBoxProductos);
}
