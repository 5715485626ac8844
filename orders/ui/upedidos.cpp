// The orders board's window: its controls, the list, the items and the product tree. The commands
// are in upedidos_comandos.cpp.
#include "orders/ui/upedidos.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucombos.h"
#include "kit/ugrillaconpie.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "platform/excepcion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order lists draw their footers bold.
TColumnaGrilla ColumnaPedido(const QString& Campo, const QString& Titulo, const QString& Mascara = {},
                             TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c = Columna(Campo, Titulo, Mascara, Pie);
  c.PieNegrita = Pie != TPieColumna::Ninguno;
  return c;
}

// A label that ticks or unticks a check box when clicked.
class TEtiquetaCasilla : public QLabel {
public:
  // The box is borrowed, not owned, so it must outlive the label; on the board both are children
  // of the same window.
  TEtiquetaCasilla(const QString& Texto, QCheckBox* Casilla, QWidget* Padre) : QLabel(Texto, Padre), casilla_(Casilla) {}

protected:
  // toggle emits toggled, so a click on the label reloads the list exactly as a click on the box
  // does.
  void mousePressEvent(QMouseEvent*) override { casilla_->toggle(); }

private:
  QCheckBox* casilla_;
};

}  // namespace

// Hands the base delegate a test that only state 0 meets, so rows in other states fail it.
TDelegadoPedidoEsperando::TDelegadoPedidoEsperando(TGrillaConPie* Grilla)
    : TDelegadoResaltado(Grilla, [](int Estado) { return Estado == 0; }) {}

// Builds the whole window without loading any orders. The signals are connected at the end, once
// the controls exist and hold their initial values, so setting those values cannot start a load;
// the first load comes from showEvent.
TfrmPedidos::TfrmPedidos(QWidget* parent, TEnlacesPedidos Enlaces_) : TfrmBase(parent), Enlaces(std::move(Enlaces_)) {
  setObjectName(QStringLiteral("frmPedidos"));
  setWindowTitle(QStringLiteral("Listado de Pedidos"));
  resize(1100, 650);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("PEDIDOS"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);

  // Filters.
  auto* filtros = new QHBoxLayout;
  // The rows of this combo have to follow the values of TPeriodoPedidos, because Filtro casts the
  // current index straight back to that enum.
  cbPedidoDesde = CrearPeriodoTablero(this, TextosPeriodoPedidos(), int(TPeriodoPedidos::CajaAbierta), lblPedidoDesde);
  chkVendedor = new QCheckBox(this);
  chkVendedor->setObjectName(QStringLiteral("chkVendedor"));
  lblVendedor = new TEtiquetaCasilla(QStringLiteral("Vendedor"), chkVendedor, this);
  lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
  cbVendedores = new TMostrovaLiteComboBox(this);
  cbVendedores->setObjectName(QStringLiteral("cbVendedores"));
  edtBuscar = CrearBusquedaTablero(this, lblBuscar);
  chkArbol = new QCheckBox(QStringLiteral("Arbol"), this);
  chkArbol->setObjectName(QStringLiteral("chkArbol"));
  chkArbol->setChecked(false);
  for (QWidget* w : std::initializer_list<QWidget*>{lblPedidoDesde, cbPedidoDesde, chkVendedor, lblVendedor, cbVendedores, lblBuscar})
    filtros->addWidget(w);
  filtros->addWidget(edtBuscar, 1);
  filtros->addWidget(chkArbol);
  raiz->addLayout(filtros);

  // Commands.
  actRetirarPedido = CrearAccion(this, QStringLiteral("actRetirarPedido"), QStringLiteral("Aviso de Retiro"), {});
  actAceptarPedido = CrearAccion(this, QStringLiteral("actAceptarPedido"), QStringLiteral("Aceptar Pedido"), {});
  actRechazarPedido = CrearAccion(this, QStringLiteral("actRechazarPedido"), QStringLiteral("Rechazar Pedido"), {});
  actBorrar = CrearAccion(this, QStringLiteral("actBorrar"), QStringLiteral("Borrar (F4)"), {QKeySequence(Qt::Key_F4)});
  actFacturar = CrearAccion(this, QStringLiteral("actFacturar"), QStringLiteral("Facturar (F10)"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});
  auto* barra = new QHBoxLayout;
  ToolButton7 = BotonTablero(this, "ToolButton7", actRetirarPedido);
  ToolButton6 = BotonTablero(this, "ToolButton6", actAceptarPedido);
  ToolButton8 = BotonTablero(this, "ToolButton8", actRechazarPedido);
  ToolButton1 = BotonTablero(this, "ToolButton1", actBorrar);
  ToolButton3 = BotonTablero(this, "ToolButton3", actFacturar);
  // Imprimir and Ver Detalles have no action behind them, so ActualizarAcciones never disables
  // them. Their click handlers check for an empty list themselves.
  ToolButton4 = BotonTablero(this, "ToolButton4", nullptr, QStringLiteral("Imprimir"));
  ToolButton2 = BotonTablero(this, "ToolButton2", nullptr, QStringLiteral("Ver Detalles"));
  // The button bar takes the theme's accent as its background.
  const QColor acento = ObtenerTema().ColorAcento;
  // The text colour is derived from the accent so the captions stay readable whatever theme is
  // active. The automatic fill makes Qt paint the Button colour behind each button instead of
  // leaving it to the style.
  for (QToolButton* b : {ToolButton7, ToolButton6, ToolButton8, ToolButton1, ToolButton3, ToolButton4, ToolButton2}) {
    QPalette paleta = b->palette();
    paleta.setColor(QPalette::Button, acento);
    paleta.setColor(QPalette::ButtonText, ColorFuenteContraste(acento));
    b->setPalette(paleta);
    b->setAutoFillBackground(true);
    barra->addWidget(b);
  }
  barra->addStretch();
  raiz->addLayout(barra);

  // The lists.
  auto* divisor = new QSplitter(Qt::Horizontal, this);
  tvProductos = new QTreeWidget(divisor);
  tvProductos->setObjectName(QStringLiteral("tvProductos"));
  tvProductos->setHeaderHidden(true);
  // Starts hidden to match the unticked chkArbol; the toggled handler below keeps the two in step.
  tvProductos->hide();
  auto* listas = new QSplitter(Qt::Vertical, divisor);
  dbgPedidos = new TGrillaConPie(listas);
  dbgPedidos->setObjectName(QStringLiteral("dbgPedidos"));
  PrepararGrillaTablero(dbgPedidos, false);
  dbgItems = new TGrillaConPie(listas);
  dbgItems->setObjectName(QStringLiteral("dbgItems"));
  dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
  listas->setStretchFactor(0, 3);
  listas->setStretchFactor(1, 2);
  divisor->setStretchFactor(1, 1);
  raiz->addWidget(divisor, 1);

  Footer = CrearPieTablero(this);
  raiz->addWidget(Footer);

  Timer1 = CrearTimerTablero(this, [this] { CargarPedidos(); });

  dbgPedidos->AsignarEstiloFila([this](int Fila, QColor& Color, bool& Negrita) {
    const QVariant estado = dbgPedidos->ValorEnFila(Fila, QStringLiteral("iEstado"));
    // A null state has to leave before the comparisons: toInt gives 0 for a null QVariant, and the
    // row would be drawn bold as if it were waiting.
    if (estado.isNull()) return;
    if (estado.toInt() == 0) Negrita = true;
    else if (estado.toInt() == 5) Color = QColor(Qt::red);
  });
  dbgPedidos->setItemDelegate(new TDelegadoPedidoEsperando(dbgPedidos));
  // The selected row's text contrasts with the theme's selection colour, in both grids.
  for (TGrillaConPie* g : {dbgPedidos, dbgItems}) ContrastarSeleccion(g);

  connect(actRetirarPedido, &QAction::triggered, this, &TfrmPedidos::actRetirarPedidoExecute);
  connect(actAceptarPedido, &QAction::triggered, this, &TfrmPedidos::actAceptarPedidoExecute);
  connect(actRechazarPedido, &QAction::triggered, this, &TfrmPedidos::actRechazarPedidoExecute);
  connect(actBorrar, &QAction::triggered, this, &TfrmPedidos::actBorrarExecute);
  connect(actFacturar, &QAction::triggered, this, &TfrmPedidos::actFacturarExecute);
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(ToolButton4, &QToolButton::clicked, this, &TfrmPedidos::ToolButton4Click);
  connect(ToolButton2, &QToolButton::clicked, this, &TfrmPedidos::ToolButton2Click);
  connect(cbPedidoDesde, &QComboBox::currentIndexChanged, this, [this] { CargarPedidos(); });
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { CargarPedidos(); });
  connect(chkVendedor, &QCheckBox::toggled, this, [this] { CargarPedidos(); });
  // Filtro ignores the chosen seller while the box is unticked, so a change in the combo would
  // only repeat the same query then.
  connect(cbVendedores, &QComboBox::currentIndexChanged, this, [this] {
    if (chkVendedor->isChecked()) CargarPedidos();
  });
  // The tree is built when it is shown and then again with each load of the list. Unticking just
  // hides it, and later loads skip it, so a hidden tree costs no query.
  connect(chkArbol, &QCheckBox::toggled, this, [this](bool Marcado) {
    tvProductos->setVisible(Marcado);
    if (Marcado) ArmarArbolProductos();
  });
}

// The callback of Timer1 uses the datasets of this window, which are destroyed right after this
// body, so the timer is stopped first.
TfrmPedidos::~TfrmPedidos() { Timer1->stop(); }

// Each show starts afresh: the sellers are read again, the seller filter is cleared, the orders
// are loaded and only then does the refresh timer start. A failure reading the sellers is logged
// and the board still opens.
void TfrmPedidos::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  QString error;
  if (!CargarQueryDesdeFS(ConsultaVendedoresActivos(), Vendedores, &error)) EscribirLog(QStringLiteral("Vendedores: ") + error);
  {
    // Without the blockers, refilling the combo and unticking a box left ticked from the previous
    // show would each run CargarPedidos. The single call after this block does the load once, with
    // the final filter.
    QSignalBlocker b1(cbVendedores), b2(chkVendedor);
    LlenarComboDesdeDataSet(cbVendedores, Vendedores, QStringLiteral("sCodVendedor"), QStringLiteral("sNombreApellido"));
    chkVendedor->setChecked(false);
  }
  CargarPedidos();
  if (edtBuscar->isEnabled()) edtBuscar->setFocus();
  Timer1->start();
}

// Stops the periodic queries while the board is not visible; showEvent starts them again.
void TfrmPedidos::hideEvent(QHideEvent* Evento) {
  Timer1->stop();
  TfrmBase::hideEvent(Evento);
}

TFiltroPedidosBoard TfrmPedidos::Filtro() const {
  TFiltroPedidosBoard f;
  // A combo without a current row gives index -1, which is no valid period, so it becomes Ninguno
  // before the cast.
  f.Periodo = cbPedidoDesde->currentIndex() < 0 ? TPeriodoPedidos::Ninguno : TPeriodoPedidos(cbPedidoDesde->currentIndex());
  // A ticked box is not enough: there must also be a current seller. With no sellers loaded the
  // list is left unfiltered by seller, not filtered by an empty code.
  f.PorVendedor = chkVendedor->isChecked() && cbVendedores->count() > 0 && cbVendedores->currentIndex() >= 0;
  if (f.PorVendedor) f.CodVendedor = cbVendedores->currentData().toString();
  f.Busqueda = edtBuscar->text();
  return f;
}

QString TfrmPedidos::IdSeleccionado() const {
  // RecNo counts from 0, so a negative value means there is no current record to read.
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty() || sqlqyPedidos.RecNo() < 0) return {};
  // The cast is needed because this method is const and FieldByName is called on a non-const
  // dataset; it only reads the field.
  return const_cast<TMemTable&>(sqlqyPedidos).FieldByName(QStringLiteral("id")).AsString();
}

// Ties the grid's current row to the dataset's current record. It is called after AsignarDatos
// because a Qt view has no selection model until it has been given a model.
void TfrmPedidos::EnlazarSeleccion() {
  if (auto* s = dbgPedidos->selectionModel())
    connect(s, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Actual) {
      // While cargando_ is set, the change comes from CargarPedidos or SeleccionarFila, which
      // place the record and load the items themselves. Only a change made outside them goes on.
      if (cargando_ || !Actual.isValid()) return;
      // The record moves first, since CargarItemsDelPedido takes the order's id from the current
      // record.
      sqlqyPedidos.MoverA(Actual.row());
      CargarItemsDelPedido();
    }, Qt::UniqueConnection);
}

// Reloads the list with the current filters and keeps the same order selected. It runs from the
// timer, the filters, showEvent and the commands; cargando_ turns a nested call into a no-op and
// mutes the selection signal while the rows are being replaced.
void TfrmPedidos::CargarPedidos() {
  if (cargando_) return;
  cargando_ = true;
  // Read before the query replaces the rows, because afterwards the current record no longer tells
  // which order was selected.
  const QString recordado = IdSeleccionado();
  // Painting is held until the new rows and the selection are both in place, so the periodic
  // refresh does not flicker.
  dbgPedidos->setUpdatesEnabled(false);
  const TFiltroPedidosBoard filtro = Filtro();
  QDateTime inicio;
  try {
    // If the start of the period cannot be worked out, the error is logged, inicio stays an
    // invalid date and the query is still built with it.
    inicio = InicioPeriodoPedidos(filtro.Periodo);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Pedidos, inicio del período: ") + MensajeDe(e));
  }
  QString error;
  if (!CargarQueryDesdeFS(ConsultaPedidosBoard(filtro, inicio), sqlqyPedidos, &error))
    EscribirLog(QStringLiteral("Pedidos: ") + error);
  // The columns and the selection link are set up once, on the first load that leaves the dataset
  // active. Later loads fill the same dataset and only need Refrescar, and a failed first load
  // leaves the setup for the next one.
  if (!datosAsignados_ && sqlqyPedidos.Active()) {
    dbgPedidos->AsignarDatos(&sqlqyPedidos,
                             {ColumnaPedido(QStringLiteral("Origen"), QStringLiteral("Origen")), ColumnaPedido(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
                              ColumnaPedido(QStringLiteral("sObservacion"), QStringLiteral("Observacion")),
                              ColumnaPedido(QStringLiteral("Vendedor"), QStringLiteral("Vendedor")),
                              ColumnaPedido(QStringLiteral("Cliente"), QStringLiteral("Cliente")),
                              ColumnaPedido(QStringLiteral("Direccion"), QStringLiteral("Direccion")),
                              ColumnaPedido(QStringLiteral("Telefono"), QStringLiteral("Telefono")),
                              ColumnaPedido(QStringLiteral("Cond. Pago"), QStringLiteral("Cond.Pago")),
                              ColumnaPedido(QStringLiteral("Cond. Venta"), QStringLiteral("Cond.Venta")),
                              ColumnaPedido(QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("#,##0.00"), TPieColumna::Suma),
                              ColumnaPedido(QStringLiteral("Tipo Pago"), QStringLiteral("Tipo P.")),
                              ColumnaPedido(QStringLiteral("Monto Pago"), QStringLiteral("Monto P.")),
                              ColumnaPedido(QStringLiteral("Distancia (KM)"), QStringLiteral("Distancia (KM)"))});
    datosAsignados_ = true;
    EnlazarSeleccion();
  } else {
    dbgPedidos->Refrescar();
  }
  // Done before the selection is restored, since building the tree walks through the whole
  // dataset.
  if (chkArbol->isChecked()) ArmarArbolProductos();
  int fila = 0;
  // The order is found by id because its row can change: if it was on row 2 and two newer orders
  // now come before it, Locate stops on row 4 and that row is selected. An order that has left the
  // list falls back to row 0.
  if (!recordado.isEmpty() && sqlqyPedidos.Active() && sqlqyPedidos.Locate(QStringLiteral("id"), recordado)) fila = sqlqyPedidos.RecNo();
  cargando_ = false;
  // An empty or inactive list passes -1, which selects nothing but still runs
  // CargarItemsDelPedido, so the items and the actions are brought up to date too.
  SeleccionarFila(sqlqyPedidos.Active() && !sqlqyPedidos.IsEmpty() ? fila : -1);
  dbgPedidos->setUpdatesEnabled(true);
}

void TfrmPedidos::SeleccionarFila(int Fila) {
  // A row out of range leaves the current record where it is; the items below are reloaded in
  // either case.
  if (Fila >= 0 && sqlqyPedidos.Active() && Fila < sqlqyPedidos.RecordCount()) {
    sqlqyPedidos.MoverA(Fila);
    // selectRow emits currentRowChanged, and without the flag its handler would load the items a
    // second time.
    cargando_ = true;
    dbgPedidos->selectRow(Fila);
    cargando_ = false;
  }
  CargarItemsDelPedido();
}

// Loads the items of the dataset's current order, whatever row the grid shows, so callers move the
// record before calling it. It ends by updating the actions, because they depend on the same
// order.
void TfrmPedidos::CargarItemsDelPedido() {
  const QString id = IdSeleccionado();
  QString error;
  // An empty list empties the items grid: no order has an empty id.
  if (!CargarQueryDesdeFS(ConsultaItemsPedidoBoard(id), sqlqyPedidosItems, &error)) EscribirLog(QStringLiteral("Items: ") + error);
  // A grid without columns has not been bound yet. This test does for the items what
  // datosAsignados_ does for the orders.
  if (dbgItems->CantidadColumnas() == 0 && sqlqyPedidosItems.Active())
    dbgItems->AsignarDatos(&sqlqyPedidosItems, {ColumnaPedido(QStringLiteral("Codigo"), QStringLiteral("Codigo")),
                                                ColumnaPedido(QStringLiteral("Nombre"), QStringLiteral("Nombre")),
                                                ColumnaPedido(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), QStringLiteral("#,##0.00")),
                                                ColumnaPedido(QStringLiteral("Precio U."), QStringLiteral("Precio U."), QStringLiteral("#,##0.00")),
                                                ColumnaPedido(QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("#,##0.00"))});
  else dbgItems->Refrescar();
  ActualizarAcciones();
}

// Collects the ids of the orders in the list, so the products shown follow the board's filters.
void TfrmPedidos::ArmarArbolProductos() {
  if (!chkArbol->isChecked()) return;
  QStringList ids;
  if (sqlqyPedidos.Active()) {
    // The walk moves the current record, which IdSeleccionado and the commands rely on, so its
    // position is saved here and restored after the loop.
    const int marca = sqlqyPedidos.RecNo();
    for (sqlqyPedidos.First(); !sqlqyPedidos.Eof(); sqlqyPedidos.Next()) ids << sqlqyPedidos.FieldByName(QStringLiteral("id")).AsString();
    sqlqyPedidos.MoverA(marca);
  }
  // Cleared before the products are read, so an error leaves an empty tree and not the products of
  // an earlier list.
  tvProductos->clear();
  try {
    // The leading :: calls the free function that takes the ids; without it the name would resolve
    // to this method, which takes no arguments.
    for (const TNodoProducto& n : ::ArmarArbolProductos(ids)) tvProductos->addTopLevelItem(new QTreeWidgetItem({n.Texto}));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Arbol de productos: ") + MensajeDe(e));
  }
}

// Gathers what the rules need about the current order and lets ReglasPedidoBoard decide which
// actions are enabled. On an empty list origin and state stay 0, and vacia tells the rules that
// these are not real values; conOrigen does the same for a result without an iOrigen column.
void TfrmPedidos::ActualizarAcciones() {
  const bool vacia = !sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty();
  const bool conOrigen = !vacia && sqlqyPedidos.FindField(QStringLiteral("iOrigen")).has_value();
  int origen = 0, estado = 0;
  if (!vacia) {
    if (conOrigen) origen = int(sqlqyPedidos.FieldByName(QStringLiteral("iOrigen")).AsInteger());
    estado = int(sqlqyPedidos.FieldByName(QStringLiteral("iEstado")).AsInteger());
  }
  const TReglasPedidoBoard r = ReglasPedidoBoard(vacia, conOrigen, origen, estado);
  actAceptarPedido->setEnabled(r.Aceptar);
  actRechazarPedido->setEnabled(r.Rechazar);
  actBorrar->setEnabled(r.Borrar);
  actFacturar->setEnabled(r.Facturar);
  actRetirarPedido->setEnabled(r.Retirar);
}

// The result is what eventFilter returns, so it is true even when there is nothing to move: the
// arrow key counts as handled.
bool TfrmPedidos::MoverSeleccion(int Delta) {
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) return true;
  // Keeps the target inside the list: with 3 orders and the last one current, Down gives 2 + 1 =
  // 3, which is brought back to 2.
  const int fila = qBound(0, sqlqyPedidos.RecNo() + Delta, sqlqyPedidos.RecordCount() - 1);
  SeleccionarFila(fila);
  return true;
}

// Up and Down typed in the search field move the selection in the list, while the cursor stays in
// the field and the user can go on typing.
bool TfrmPedidos::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtBuscar && Evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Down) return MoverSeleccion(1);
    if (tecla == Qt::Key_Up) return MoverSeleccion(-1);
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// Gives the arrows the same effect when the key reaches the window itself, and keeps them from the
// base class.
void TfrmPedidos::keyPressEvent(QKeyEvent* Evento) {
  if (Evento->key() == Qt::Key_Down || Evento->key() == Qt::Key_Up) {
    MoverSeleccion(Evento->key() == Qt::Key_Down ? 1 : -1);
    return;
  }
  TfrmBase::keyPressEvent(Evento);
}
