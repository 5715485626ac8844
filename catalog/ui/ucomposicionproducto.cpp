/*
 * Edits the component products of one product: a search box feeds a floating list, and the chosen
 * product becomes a row of the grid below. Typing restarts a short timer, whose tick runs Busqueda
 * on the caller's table and opens or closes the list. Enter or a double click passes the table's
 * current product to Logica, which owns the grid's rows. Edits of a quantity or a tick are posted
 * to those rows and then stored through Logica. Preparar must come before a search, since without
 * a product table the search does nothing. Keys reach the handlers through one event filter.
 */
#include "catalog/ui/ucomposicionproducto.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/memtable.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The names differ by kind, so tabs of different kinds in one window can be told apart by object
// name. Any letter other than "O" or "A" gets the recipe name.
QString NombreEdit(const QString& Tipo) {
  if (Tipo == QLatin1String("O")) return QStringLiteral("edtProductoOpcionales");
  if (Tipo == QLatin1String("A")) return QStringLiteral("edtProductoAdicionales");
  return QStringLiteral("edtProductoReceta");
}

QString NombreGrilla(const QString& Tipo) {
  if (Tipo == QLatin1String("O")) return QStringLiteral("dbgMovStockItems1");
  if (Tipo == QLatin1String("A")) return QStringLiteral("dbgMovStockItems2");
  return QStringLiteral("dbgMovStockItems");
}

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter, so both
// have to be tested.
bool EsEnter(int Tecla) { return Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter; }

// The greatest height of the drop-down list, in pixels; UbicarDesplegable lowers it when the tab
// is short.
constexpr int kAltoDesplegable = 220;

}  // namespace

TComposicionProducto::TComposicionProducto(const QString& Tipo, QWidget* parent)
    : QWidget(parent), Logica(Tipo), m_tipo(Tipo) {
  setObjectName(QStringLiteral("Composicion") + Tipo);
  auto* raiz = new QVBoxLayout(this);
  lblBuscar = new QLabel(QStringLiteral("Buscar producto por código, nombre o código de barras:"), this);
  lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
  edtProducto = new QLineEdit(this);
  edtProducto->setObjectName(NombreEdit(Tipo));
  edtProducto->installEventFilter(this);
  raiz->addWidget(lblBuscar);
  raiz->addWidget(edtProducto);

  dbgMovStockItems = new TGrillaConPie(this);
  dbgMovStockItems->setObjectName(NombreGrilla(Tipo));
  TColumnaGrilla cantidad = Columna(QStringLiteral("rCantidad"), QStringLiteral("Cantidad"), QStringLiteral("0.00"));
  cantidad.Editable = true;
  TColumnaGrilla activo = Columna(QStringLiteral("bActivo"), QStringLiteral("Activo"));
  activo.Casilla = true;
  dbgMovStockItems->AsignarDatos(&Logica.Filas,
                                 {Columna(QStringLiteral("sNombre"), QStringLiteral("Producto")), cantidad, activo});
  dbgMovStockItems->PermitirEdicion(true);
  dbgMovStockItems->installEventFilter(this);
  // Cell editors are children of the viewport, not of the grid, so their creation can only be seen
  // by watching it.
  dbgMovStockItems->viewport()->installEventFilter(this);
  raiz->addWidget(dbgMovStockItems, 1);

  // The drop-down list floats over the grid, below the search box.
  ProductosGrid = new TGrillaConPie(this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->hide();
  // This grid is left out of the layout on purpose: UbicarDesplegable gives it its place, and a
  // layout would override that.
  ProductosGrid->installEventFilter(this);

  tmrBuscarMovStockItem.setInterval(50);
  // A single shot that is started again on every change fires once, after the typing pauses.
  tmrBuscarMovStockItem.setSingleShot(true);
  connect(&tmrBuscarMovStockItem, &QTimer::timeout, this, &TComposicionProducto::tmrBuscarMovStockItemTimer);
  connect(edtProducto, &QLineEdit::textChanged, this, &TComposicionProducto::edtProductoRecetaChange);
  connect(ProductosGrid, &QAbstractItemView::doubleClicked, this, &TComposicionProducto::ProductosGridDblClick);
  // Keeps the rows' current record on the grid's current row. The comparison with RecNo skips a
  // move to the record that is already current.
  connect(dbgMovStockItems, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Fila != Logica.Filas.RecNo()) Logica.Filas.MoverA(Fila);
  });
  // Clicks count only in a checkbox column; in the other columns they just select. The row is
  // translated with FilaDatos, since the handler expects the number in the rows and not the
  // position on screen.
  connect(dbgMovStockItems, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    const TColumnaGrilla* c = dbgMovStockItems->ColumnaVisible(i.column());
    if (c && c->Casilla) dbgMovStockItemsUserCheckboxState(dbgMovStockItems->FilaDatos(i.row()));
  });
  connect(dbgMovStockItems, &TGrillaConPie::ValorEditado, this, &TComposicionProducto::CantidadEditada);
}

// The grids let go of the rows before they go.
TComposicionProducto::~TComposicionProducto() {
  // Logica is a member and is destroyed before QWidget deletes the child grids. Without this the
  // grids would hold pointers to rows that no longer exist.
  ProductosGrid->AsignarDatos(nullptr, {});
  dbgMovStockItems->AsignarDatos(nullptr, {});
}

// Closing the list comes first, because an open list is still bound to the previous product table.
// Once it is detached the pointer can be replaced.
void TComposicionProducto::Preparar(const QString& idProductoEditado, TMemTable* ProductosBusqueda) {
  MostrarDesplegable(false);
  Logica.Preparar(idProductoEditado);
  m_busqueda = ProductosBusqueda;
  Busqueda.Reiniciar();
}

void TComposicionProducto::CargarProductosExtendidos() {
  QString error;
  if (!Logica.CargarProductosExtendidos(error))
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pueden leer los insumos del producto.\r\n") + error,
                   TTipoDialogo::Error, TBotonDialogo::Ok);
  dbgMovStockItems->AjustarColumnas();
}

bool TComposicionProducto::DesplegableAbierto() const { return m_desplegable; }

// Opens, refreshes or closes the list according to the search. A request to show it without a
// product table ends in the closing branch. Calling it again in the same state is harmless: an
// open list is refreshed, a closed one is left alone.
void TComposicionProducto::MostrarDesplegable(bool Mostrar) {
  if (Mostrar && m_busqueda) {
    // The list follows the products only while it is open: a closed one costs them nothing.
    if (!m_desplegable) {
      ProductosGrid->AsignarDatos(
          m_busqueda, {Columna(QStringLiteral("sCodProducto"), QStringLiteral("Codigo")),
                       Columna(QStringLiteral("sNombre"), QStringLiteral("Producto")),
                       Columna(QStringLiteral("rPrecioU"), QStringLiteral("Precio Unit."), QStringLiteral("$ #,##0.00")),
                       Columna(QStringLiteral("rStock"), QStringLiteral("Stock"), QStringLiteral("#,##0.##"))});
    } else {
      ProductosGrid->Refrescar();
    }
    // The earlier state is remembered before the flag changes, so the columns are fitted only on
    // opening and do not jump while the operator types. The flag must be set before
    // SeguirProductoActual, which returns at once while it is false.
    const bool abrir = !m_desplegable;
    m_desplegable = true;
    UbicarDesplegable();
    ProductosGrid->show();
    ProductosGrid->raise();
    if (abrir) ProductosGrid->AjustarColumnas();
    SeguirProductoActual();
    return;
  }
  if (!m_desplegable) return;
  m_desplegable = false;
  ProductosGrid->hide();
  ProductosGrid->AsignarDatos(nullptr, {});
}

// Places the list under the search box within the tab's limits. With the box's lower edge at 60, a
// tab 500 high leaves 440, cut to 220; one 250 high gives 190; one 120 high leaves 60, raised to
// the minimum of 80. The width reaches to 4 pixels from the right edge, but is at least 200.
void TComposicionProducto::UbicarDesplegable() {
  const QPoint esquina = edtProducto->mapTo(this, QPoint(0, edtProducto->height()));
  const int ancho = qMax(200, width() - esquina.x() - 4);
  const int alto = qMax(80, qMin(kAltoDesplegable, height() - esquina.y()));
  ProductosGrid->setGeometry(esquina.x(), esquina.y(), ancho, alto);
}

// The list is outside the layout, so an open one has to be placed again when the tab changes size.
void TComposicionProducto::resizeEvent(QResizeEvent* Evento) {
  QWidget::resizeEvent(Evento);
  if (m_desplegable) UbicarDesplegable();
}

// Moves the list's highlight to the table's current record, the opposite direction to
// ProductosGridDblClick. A negative row means there is no record to show, and the highlight is
// left alone.
void TComposicionProducto::SeguirProductoActual() {
  if (!m_desplegable || !m_busqueda || !m_busqueda->Active() || m_busqueda->RecNo() < 0) return;
  const int fila = ProductosGrid->FilaGrilla(m_busqueda->RecNo());
  if (fila < 0 || !ProductosGrid->model()) return;
  const QModelIndex i = ProductosGrid->model()->index(fila, 0);
  ProductosGrid->setCurrentIndex(i);
  ProductosGrid->scrollTo(i);
}

void TComposicionProducto::edtProductoRecetaChange() { tmrBuscarMovStockItem.start(); }

// Runs from the timer and also directly from Enter; stopping the timer keeps a direct call from
// being followed by a second search. What Buscar returns decides whether the list shows.
void TComposicionProducto::tmrBuscarMovStockItemTimer() {
  tmrBuscarMovStockItem.stop();
  if (!m_busqueda) return;
  MostrarDesplegable(Busqueda.Buscar(*m_busqueda, edtProducto->text()));
}

// Id and name are copied before anything else changes the table or its list. The quantity must be
// used before Busqueda.Reiniciar, which prepares the search for the next product.
void TComposicionProducto::AgregarProductoActual() {
  if (!m_busqueda || !m_busqueda->Active() || m_busqueda->IsEmpty() || m_busqueda->RecNo() < 0) return;
  const QString id = m_busqueda->FieldByName(QStringLiteral("id")).AsString();
  const QString nombre = m_busqueda->FieldByName(QStringLiteral("sNombre")).AsString();
  MostrarDesplegable(false);
  if (!id.isEmpty()) {
    (void)Logica.AgregarProductoExtendido(id, nombre, Busqueda.Cantidad);
    // The current record of the rows after the addition is highlighted in the grid, if the grid
    // shows it.
    const int fila = dbgMovStockItems->FilaGrilla(Logica.Filas.RecNo());
    if (fila >= 0) dbgMovStockItems->setCurrentIndex(dbgMovStockItems->model()->index(fila, 0));
  }
  Busqueda.Reiniciar();
  // The cleared box switches the search's filter off at the next tick.
  edtProducto->clear();
  if (edtProducto->isEnabled()) edtProducto->setFocus();
}

bool TComposicionProducto::edtProductoRecetaKeyDown(int Tecla) {
  if (EsEnter(Tecla)) {
    // The product the operator moved to in the list stays chosen, but only when the list is the
    // one of the text as typed: a text changed since its last search is searched afresh.
    const bool buscado = !tmrBuscarMovStockItem.isActive() && m_desplegable;
    tmrBuscarMovStockItem.stop();
    // Running the search again may leave another record current. The bookmark, -1 when there is
    // none to keep, brings back the one reached with the arrow keys. A text still waiting for its
    // timer gets no bookmark, so its own search result is added.
    const TMarcador recordado =
        buscado && m_busqueda && m_busqueda->Active() && !m_busqueda->IsEmpty() ? m_busqueda->GetBookmark() : -1;
    tmrBuscarMovStockItemTimer();
    if (!Busqueda.idSeleccionado.isEmpty()) {
      if (recordado >= 0) (void)m_busqueda->GotoBookmark(recordado);
      AgregarProductoActual();
    }
    return true;
  }
  if (Tecla == Qt::Key_Escape) {
    // With the list closed the key is left untaken, so the window can use it.
    if (!m_desplegable) return false;
    MostrarDesplegable(false);
    edtProducto->setFocus();
    return true;
  }
  if (Tecla == Qt::Key_Down || Tecla == Qt::Key_Up) {
    if (m_desplegable && m_busqueda && m_busqueda->Active() && !m_busqueda->IsEmpty()) {
      // Moves one record and stops at the ends: with 5 products, Down on record 4 gives 5, which
      // is out of range, so the record stays. Both keys are taken even when the list is closed.
      const int fila = m_busqueda->RecNo() + (Tecla == Qt::Key_Down ? 1 : -1);
      if (fila >= 0 && fila < m_busqueda->RecordCount()) m_busqueda->MoverA(fila);
      SeguirProductoActual();
    }
    return true;
  }
  return false;
}

void TComposicionProducto::ProductosGridDblClick() {
  if (!m_desplegable || !m_busqueda) return;
  // The grid's row becomes a record number before the table moves to it. If no row is current the
  // table stays where it is, and its current product is added.
  const int fila = ProductosGrid->FilaDatos(ProductosGrid->currentIndex().row());
  if (fila >= 0 && fila != m_busqueda->RecNo()) m_busqueda->MoverA(fila);
  AgregarProductoActual();
}

bool TComposicionProducto::ProductosGridKeyDown(int Tecla) {
  if (!EsEnter(Tecla)) return false;
  ProductosGridDblClick();
  return true;
}

QChar TComposicionProducto::dbgMovStockItemsKeyPress(QChar Tecla) const {
  if (Tecla == QLatin1Char('.') || Tecla == QLatin1Char(',')) return SeparadorDecimal();
  return Tecla;
}

// Other columns and row numbers outside the rows are ignored. An emptied cell is stored as null
// and not as 0, so the two stay distinct. The record must be posted before dssqlqryRecetaAfterEdit
// stores it.
void TComposicionProducto::CantidadEditada(int Fila, const QString& Campo, const QVariant& Valor) {
  if (Campo.compare(QLatin1String("rCantidad"), Qt::CaseInsensitive) != 0 || Fila < 0 ||
      Fila >= Logica.Filas.RecordCount())
    return;
  Logica.Filas.MoverA(Fila);
  Logica.Filas.Edit();
  Logica.Filas.FieldByName(QStringLiteral("rCantidad"))
      .SetValue(Valor.isNull() ? QVariant() : QVariant(Valor.toDouble()));
  Logica.Filas.Post();
  dssqlqryRecetaAfterEdit();
}

void TComposicionProducto::dbgMovStockItemsUserCheckboxState(int Fila) {
  if (Fila < 0 || Fila >= Logica.Filas.RecordCount()) return;
  Logica.Filas.MoverA(Fila);
  // Only "T" counts as ticked, so "F" and an empty value both become "T", and "T" becomes "F".
  const bool activo = Logica.Filas.FieldByName(QStringLiteral("bActivo")).AsString() == QLatin1String("T");
  Logica.Filas.Edit();
  Logica.Filas.FieldByName(QStringLiteral("bActivo")).SetAsString(activo ? QStringLiteral("F") : QStringLiteral("T"));
  Logica.Filas.Post();
  dssqlqryRecetaAfterEdit();
}

// Both callers have moved to the changed row and posted it by now. The refresh then shows the row
// as Logica leaves it.
void TComposicionProducto::dssqlqryRecetaAfterEdit() {
  (void)Logica.GuardarCambioFila();
  dbgMovStockItems->Refrescar();
}

bool TComposicionProducto::eventFilter(QObject* Objeto, QEvent* Evento) {
  const QEvent::Type tipo = Evento->type();
  if (Objeto == edtProducto && (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride)) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    const int tecla = k->key();
    // The box's keys come before the window's shortcuts (Escape closes the editor, Enter is its
    // default button) while they mean something here.
    const bool propia =
        EsEnter(tecla) || tecla == Qt::Key_Down || tecla == Qt::Key_Up || (tecla == Qt::Key_Escape && m_desplegable);
    // Qt asks with a ShortcutOverride before it triggers a shortcut. Accepting it makes the same
    // key arrive again as a normal KeyPress, which is when the handler below acts on it.
    if (tipo == QEvent::ShortcutOverride) {
      if (propia) Evento->accept();
      return propia;
    }
    if (propia) return edtProductoRecetaKeyDown(tecla);
  }
  if (Objeto == ProductosGrid && (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride)) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    if (EsEnter(k->key())) {
      if (tipo == QEvent::ShortcutOverride) {
        Evento->accept();
        return true;
      }
      return ProductosGridKeyDown(k->key());
    }
  }
  // A cell editor opened in the grid takes the decimal key as the locale's separator (watched from
  // its polish: when it is added it is not a line edit yet).
  if (Objeto == dbgMovStockItems->viewport() && tipo == QEvent::ChildPolished) {
    if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(Evento)->child()))
      editor->installEventFilter(this);
  }
  // Covers the cell editors that were given this filter; the search box is excluded because it has
  // its own branch and needs the characters as typed.
  if (tipo == QEvent::KeyPress && qobject_cast<QLineEdit*>(Objeto) && Objeto != edtProducto) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    if (k->text().size() == 1) {
      const QChar c = dbgMovStockItemsKeyPress(k->text().at(0));
      if (c != k->text().at(0)) {
        // Replaces the key with one that carries the locale's separator. With a comma locale, "."
        // is sent again as ","; that event passes through here too, but maps to itself and goes on
        // to the editor, so there is no endless loop.
        QKeyEvent otra(QEvent::KeyPress, k->key(), k->modifiers(), QString(c));
        QApplication::sendEvent(Objeto, &otra);
        return true;
      }
    }
  }
  // Space ticks or unticks "Activo" of the current row (an open cell editor has the keys itself).
  if (Objeto == dbgMovStockItems && tipo == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
    const int fila = dbgMovStockItems->FilaDatos(dbgMovStockItems->currentIndex().row());
    if (fila >= 0) {
      dbgMovStockItemsUserCheckboxState(fila);
      return true;
    }
  }
  return QWidget::eventFilter(Objeto, Evento);
}
