/*
 * Shows suppliers, the orders of the current supplier and the lines of the current order as a
 * chain of three tables. Each table has its own grid, and the current record of one decides the
 * query of the next. CargarPedidos reloads the last two levels, CargarDetalle the last one alone,
 * so whatever changes a current record has to call the matching one afterwards. Text typed in the
 * edit filters the loaded suppliers in memory, while orders and lines are queried again. Before a
 * table is reloaded or filtered its grid is detached.
 */
#include "catalog/ui/ulistpedidosxproveedor.h"

#include "catalog/ulistproveedores_consulta.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The three grids share these settings: whole rows, one at a time, with no editing. The code
// relies on a selected row standing for one record.
TGrillaConPie* Grilla(QWidget* Padre, const char* Nombre) {
  auto* g = Nombrado(new TGrillaConPie(Padre), Nombre);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ContrasteSeleccion(g);
  return g;
}

// A grid follows its table's current row; the row a click or a key chose becomes the table's.
void SeguirFila(TGrillaConPie* Grid, TMemTable& Tabla) {
  // The table is captured by reference and so must outlive the grid's signals. The range test
  // guards against a row number reported while the table is closed or has fewer rows.
  QObject::connect(Grid, &TGrillaConPie::FilaActualCambiada, Grid, [&Tabla](int Fila) {
    if (Fila >= 0 && Tabla.Active() && Fila < Tabla.RecordCount()) Tabla.MoverA(Fila);
  });
}

// The reverse of SeguirFila: it highlights the table's current record after code has moved it.
// FilaGrilla translates the record number to a grid row, and a negative result leaves the
// selection alone.
void SeleccionarActual(TGrillaConPie* Grid, TMemTable& Tabla) {
  if (!Tabla.Active() || Tabla.IsEmpty()) return;
  const int fila = Grid->FilaGrilla(Tabla.RecNo());
  if (fila >= 0) Grid->selectRow(fila);
}

// Replaces a table's rows with a statement's, with the grid let go of them meanwhile. False
// (logged) when the statement fails; the table is then left closed.
bool Recargar(TGrillaConPie* Grid, TMemTable& Tabla, const QString& Sql, std::vector<TColumnaGrilla> Columnas) {
  // The order matters: the grid lets go first, so it does not read rows that are being replaced,
  // and the old filter is switched off so it does not hide the new ones. The grid is bound again
  // only after a successful load, and on failure stays empty.
  Grid->AsignarDatos(nullptr, {});
  Tabla.SetFiltered(false);
  Tabla.Close();
  QString error;
  if (!CargarQueryDesdeFS(Sql, Tabla, &error)) {
    EscribirLogError(QStringLiteral("Listado de Pedidos por Proveedor: ") + error);
    return false;
  }
  Grid->AsignarDatos(&Tabla, std::move(Columnas));
  return true;
}

// Kept in one place because the supplier grid is bound again after each filter change as well as
// after loading, and both must show the same columns.
std::vector<TColumnaGrilla> ColumnasProveedores() {
  return {Columna("sCodProveedor", "Codigo"), Columna("sRazonSocial", "Nombre"), Columna("sDomicilio", "Domicilio")};
}

}  // namespace

TfrmListPedidosPorProveedor::TfrmListPedidosPorProveedor(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListPedidosPorProveedor"));
  setWindowTitle(QStringLiteral("Listado de Pedidos por Proveedor"));
  resize(1000, 640);
  auto* raiz = new QVBoxLayout(this);
  Header = Nombrado(new QLabel(QStringLiteral("Listado de Pedidos por Proveedor"), this), "Header");
  raiz->addWidget(Header);

  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(QStringLiteral("Proveedor:"), this));
  edtProveedor = Nombrado(new QLineEdit(this), "edtProveedor");
  // The filter supplies the edit's keys and its loss of focus; changes of text come by signal.
  edtProveedor->installEventFilter(this);
  fila->addWidget(edtProveedor, 1);
  lblRazonSocial = Nombrado(new QLabel(this), "lblRazonSocial");
  lblCUIT = Nombrado(new QLabel(this), "lblCUIT");
  fila->addWidget(lblRazonSocial, 1);
  fila->addWidget(lblCUIT);
  raiz->addLayout(fila);

  dbgPedidos = Grilla(this, "dbgPedidos");
  dbgDetallePedidos = Grilla(this, "dbgDetallePedidos");
  dbgPedidos->installEventFilter(this);
  raiz->addWidget(dbgPedidos, 3);
  raiz->addWidget(dbgDetallePedidos, 2);

  auto* pie = new QHBoxLayout;
  pie->addStretch();
  btnCancelar = Nombrado(new QPushButton(QStringLiteral("Salir"), this), "btnCancelar");
  pie->addWidget(btnCancelar);
  raiz->addLayout(pie);

  // The drop-down of suppliers floats over the window under the edit; it never takes the focus,
  // so a click in it does not count as leaving the edit.
  pnlListProveedores = Nombrado(new QFrame(this), "pnlListProveedores");
  pnlListProveedores->setFrameShape(QFrame::Box);
  auto* capa = new QVBoxLayout(pnlListProveedores);
  capa->setContentsMargins(1, 1, 1, 1);
  ProveedoresGrid = Grilla(pnlListProveedores, "ProveedoresGrid");
  ProveedoresGrid->setFocusPolicy(Qt::NoFocus);
  capa->addWidget(ProveedoresGrid);
  pnlListProveedores->hide();

  SeguirFila(ProveedoresGrid, Proveedores);
  SeguirFila(dbgPedidos, PedidosXProveedor);
  SeguirFila(dbgDetallePedidos, DetallePedidosXProveedor);
  connect(edtProveedor, &QLineEdit::textChanged, this, &TfrmListPedidosPorProveedor::edtProveedorChange);
  connect(ProveedoresGrid, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { ProveedoresGridCellClick(ProveedoresGrid->FilaDatos(i.row())); });
  // Clicking the row that is already current changes no row, so the click itself moves the table
  // and loads the lines. The move must come first, because CargarDetalle reads the id of the
  // current order.
  connect(dbgPedidos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    const int f = dbgPedidos->FilaDatos(i.row());
    if (f >= 0 && PedidosXProveedor.Active() && f < PedidosXProveedor.RecordCount()) PedidosXProveedor.MoverA(f);
    CargarDetalle();
  });
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmListPedidosPorProveedor::btnCancelarClick);
  AplicarTemaFormulario(this);
}

TfrmListPedidosPorProveedor::~TfrmListPedidosPorProveedor() {
  // The grids are children that Qt deletes later, so they are detached here while the tables still
  // exist.
  for (TGrillaConPie* g : {ProveedoresGrid, dbgPedidos, dbgDetallePedidos}) g->AsignarDatos(nullptr, {});
}

void TfrmListPedidosPorProveedor::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Only the first show loads data; later ones keep the supplier, filter and orders as they were.
  if (m_mostrado) return;
  m_mostrado = true;
  TCursorOcupado cursor;
  if (!Recargar(ProveedoresGrid, Proveedores, SentenciaProveedoresActivos(), ColumnasProveedores())) return;
  // Makes the text typed in the edit match regardless of upper or lower case.
  Proveedores.SetFilterCaseInsensitive(true);
  if (Proveedores.IsEmpty()) return;
  Proveedores.First();
  CargarPedidos();
}

// Writes name and tax number of the current supplier and highlights it in the drop-down. The label
// of the number comes from NombreIdentificacionTributaria, so it is not fixed here.
void TfrmListPedidosPorProveedor::MostrarProveedorActual() {
  const bool hay = Proveedores.Active() && !Proveedores.IsEmpty();
  lblRazonSocial->setText(hay ? Proveedores.FieldByName(QStringLiteral("sRazonSocial")).AsString() : QString());
  lblCUIT->setText(hay ? NombreIdentificacionTributaria() + QStringLiteral(": ") +
                             Proveedores.FieldByName(QStringLiteral("sCuit")).AsString()
                       : QString());
  SeleccionarActual(ProveedoresGrid, Proveedores);
}

// Loads the orders of the current supplier, then the lines of the first one. Without a current
// supplier there is no id to query, so it returns at once.
void TfrmListPedidosPorProveedor::CargarPedidos() {
  if (!Proveedores.Active() || Proveedores.IsEmpty()) return;
  MostrarProveedorActual();
  const QString id = Proveedores.FieldByName(QStringLiteral("id")).AsString();
  if (!Recargar(dbgPedidos, PedidosXProveedor, SentenciaPedidosDeProveedor(id),
                {Columna("Creacion", "Fecha"), Columna("sEstado", "Estado"), Columna("rTotBruto", "Total", "#0.00"),
                 Columna("rTotImpuestos", "Impuestos", "#0.00"), Columna("rTotDescuento", "Descuentos", "#0.00"),
                 Columna("Entrega", "Fecha de Entrega")})) {
    // The order grid is already empty after the failure. The lines are cleared as well, or they
    // would belong to an order that is no longer listed.
    dbgDetallePedidos->AsignarDatos(nullptr, {});
    DetallePedidosXProveedor.Close();
    return;
  }
  if (PedidosXProveedor.IsEmpty()) {
    // No order: no lines of another supplier's order stay on screen.
    dbgDetallePedidos->AsignarDatos(nullptr, {});
    DetallePedidosXProveedor.Close();
    return;
  }
  // Table and grid are put on the first order together, so the lines loaded next match the
  // highlighted row.
  PedidosXProveedor.First();
  dbgPedidos->selectRow(0);
  CargarDetalle();
}

// Needs a current supplier and a current order, and queries by the order's id. If the query fails,
// Recargar has already emptied the line grid.
void TfrmListPedidosPorProveedor::CargarDetalle() {
  if (!Proveedores.Active() || Proveedores.IsEmpty() || !PedidosXProveedor.Active() || PedidosXProveedor.IsEmpty())
    return;
  const QString id = PedidosXProveedor.FieldByName(QStringLiteral("id")).AsString();
  if (!Recargar(dbgDetallePedidos, DetallePedidosXProveedor, SentenciaDetallePedido(id),
                {Columna("idNumLinea", "Numero"), Columna("Producto", "Producto"), Columna("rCantidad", "Cantidad"),
                 Columna("rTotal", "Total", "#0.00"), Columna("rImpuestos", "Impuestos", "#0.00"),
                 Columna("rDescuentos", "Descuentos", "#0.00")}))
    return;
  if (!DetallePedidosXProveedor.IsEmpty()) DetallePedidosXProveedor.First();
}

void TfrmListPedidosPorProveedor::edtProveedorChange(const QString& Texto) {
  if (!Proveedores.Active()) return;
  // The grid is detached while the filter changes and bound again afterwards, so it reads the rows
  // just once, in their final state.
  ProveedoresGrid->AsignarDatos(nullptr, {});
  const QString filtro = FiltroProveedores(Texto);
  // The old filter is off while the new expression is set. It is switched on again only for a
  // non-empty expression; an empty one leaves all the loaded suppliers visible.
  Proveedores.SetFiltered(false);
  Proveedores.SetFilter(filtro);
  Proveedores.SetFiltered(!filtro.isEmpty());
  ProveedoresGrid->AsignarDatos(&Proveedores, ColumnasProveedores());
  // The first match becomes the current supplier, so its orders are shown as soon as the text
  // changes.
  if (!Proveedores.IsEmpty()) Proveedores.First();
  CargarPedidos();
}

void TfrmListPedidosPorProveedor::MostrarListadoProveedores() {
  // The edit and the panel are both children of this window, so the edit's geometry can be used
  // without conversion. QRect::bottom is the last row inside: with top 40 and height 24 it is 63,
  // and the panel starts at 64. A narrow edit still gets a list 420 wide.
  const QRect r = edtProveedor->geometry();
  pnlListProveedores->setGeometry(r.left(), r.bottom() + 1, qMax(r.width(), 420), 200);
  pnlListProveedores->show();
  pnlListProveedores->raise();
}

bool TfrmListPedidosPorProveedor::edtProveedorKeyDown(int Tecla) {
  // Any key pressed in the edit opens the list, before the key itself is looked at.
  MostrarListadoProveedores();
  switch (Tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Moving the focus makes the edit send FocusOut, which reaches edtProveedorExit and hides
      // the list that was opened above.
      focusNextChild();
      CargarPedidos();
      return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
      if (!Proveedores.Active() || Proveedores.IsEmpty()) return true;
      // One step up or down within the filtered suppliers, without wrapping: Up on record 0 gives
      // -1 and stays. CargarPedidos then moves the highlight and loads that supplier's orders.
      const int f = Proveedores.RecNo() + (Tecla == Qt::Key_Down ? 1 : -1);
      if (f >= 0 && f < Proveedores.RecordCount()) Proveedores.MoverA(f);
      CargarPedidos();
      return true;
    }
    // Other keys go on to the edit, where a change of text starts the filtering.
    default: return false;
  }
}

void TfrmListPedidosPorProveedor::edtProveedorExit() {
  pnlListProveedores->hide();
  CargarPedidos();
}

// Takes a record number, not a screen row. A number outside the table leaves the current supplier,
// whose orders are loaded again.
void TfrmListPedidosPorProveedor::ProveedoresGridCellClick(int Fila) {
  if (Fila >= 0 && Proveedores.Active() && Fila < Proveedores.RecordCount()) Proveedores.MoverA(Fila);
  CargarPedidos();
}

bool TfrmListPedidosPorProveedor::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtProveedor) {
    if (Evento->type() == QEvent::KeyPress && edtProveedorKeyDown(static_cast<QKeyEvent*>(Evento)->key())) return true;
    // FocusOut is handled but not swallowed, since the line edit needs it for its own cursor and
    // selection.
    if (Evento->type() == QEvent::FocusOut) edtProveedorExit();
  }
  // The release is used because by then the grid has handled the press and SeguirFila has moved
  // the table. On the press the lines of the previous order would be loaded.
  if (Objeto == dbgPedidos && Evento->type() == QEvent::KeyRelease) {
    const int k = static_cast<QKeyEvent*>(Evento)->key();
    if (k == Qt::Key_Up || k == Qt::Key_Down) CargarDetalle();
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmListPedidosPorProveedor::btnCancelarClick() { done(mrCancel); }
