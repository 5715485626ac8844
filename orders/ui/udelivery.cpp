// The delivery board's window: its controls, the three lists, the selection and the keys. The
// commands are in udelivery_comandos.cpp.
#include "orders/ui/udelivery.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "orders/ui/utableros.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The columns a list shows: the state only in the preparation list.
std::vector<TColumnaGrilla> Columnas(TListaDelivery Lista) {
  // CargarLista asks for these columns while a grid has none, so the amount format is the one in
  // force at that grid's first good load.
  const QString importe = FormatoImporte();
  std::vector<TColumnaGrilla> c = {Columna("Fecha", "Fecha Inicio"), Columna("Cliente", "Cliente"),
                                   Columna("Direccion", "Direccion"), Columna("Telefono", "Teléfono"),
                                   Columna("Total", "Total", importe)};
  if (Lista == TListaDelivery::Preparacion) c.push_back(Columna("Estado", "Estado"));
  for (TColumnaGrilla x : {Columna("sObservacion", "Observacion"), Columna("Distancia (KM)", "KM"),
                           Columna("Monto Pago", "Monto P."), Columna("Tipo Pago", "Medio P."), Columna("Origen", "Origen")})
    c.push_back(x);
  return c;
}

// An icon button: the theme's arrow of the move it makes, no caption.
QToolButton* BotonIcono(QWidget* Padre, const char* Nombre, Qt::ArrowType Flecha, const QString& Ayuda) {
  auto* b = new QToolButton(Padre);
  b->setObjectName(QLatin1String(Nombre));
  b->setArrowType(Flecha);
  b->setToolTip(Ayuda);
  return b;
}

QString TituloLista(TListaDelivery Lista) {
  switch (Lista) {
    case TListaDelivery::Preparacion: return QStringLiteral("EN PREPARACIÓN");
    case TListaDelivery::Enviados: return QStringLiteral("ENVIADOS");
    case TListaDelivery::Entregados: return QStringLiteral("ENTREGADOS");
  }
  return {};
}

}  // namespace

// Builds the window without reading any orders: showEvent does the first load. Actions come before
// the buttons bound to them, and buttons before the list whose title bar holds them.
TfrmDelivery::TfrmDelivery(QWidget* parent, TEnlacesDelivery Enlaces_) : TfrmBase(parent), Enlaces(std::move(Enlaces_)) {
  setObjectName(QStringLiteral("frmDelivery"));
  setWindowTitle(QStringLiteral("Delivery"));
  resize(1150, 760);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("DELIVERY"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);

  auto* filtros = new QHBoxLayout;
  cbPedidoDesde = CrearPeriodoTablero(this, TextosPeriodoDelivery(), kPeriodoDeliveryPredeterminado, lblPedidoDesde);
  edtBuscar = CrearBusquedaTablero(this, lblBuscar);
  filtros->addWidget(lblPedidoDesde);
  filtros->addWidget(cbPedidoDesde);
  filtros->addWidget(lblBuscar);
  filtros->addWidget(edtBuscar, 1);
  raiz->addLayout(filtros);

  actAceptarPedido = CrearAccion(this, QStringLiteral("actAceptarPedido"), QStringLiteral("Aceptar Pedido"), {});
  actRechazarPedido = CrearAccion(this, QStringLiteral("actRechazarPedido"), QStringLiteral("Rechazar Pedido"), {});
  actBorrar = CrearAccion(this, QStringLiteral("actBorrar"), QStringLiteral("Borrar Pedido (F4)"), {QKeySequence(Qt::Key_F4)});
  actFacturar = CrearAccion(this, QStringLiteral("actFacturar"), QStringLiteral("Editar/Facturar (F10)"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});

  // Adds one title bar and its grid to the window, so the order of the calls is the order on
  // screen. Titulo and Grilla are references to the member pointers, which are set here. The
  // captures by reference tie the lambda to the constructor's scope.
  auto lista = [&](TListaDelivery Cual, QLabel*& Titulo, TGrillaConPie*& Grilla, const char* Nombre,
                   std::initializer_list<QToolButton*> Botones) {
    auto* barra = new QHBoxLayout;
    Titulo = new QLabel(TituloLista(Cual), this);
    QFont f = Titulo->font();
    f.setBold(true);
    Titulo->setFont(f);
    barra->addWidget(Titulo);
    barra->addStretch();
    for (QToolButton* b : Botones) barra->addWidget(b);
    raiz->addLayout(barra);
    Grilla = new TGrillaConPie(this);
    Grilla->setObjectName(QLatin1String(Nombre));
    PrepararGrillaTablero(Grilla, true);
    // The stretch shares spare height 3:2:2: of 700 pixels the preparation grid gets 300 and the
    // other two 200 each.
    raiz->addWidget(Grilla, Cual == TListaDelivery::Preparacion ? 3 : 2);
  };
  btnAceptarPedido = BotonTablero(this, "btnAceptarPedido", actAceptarPedido);
  btnRechazarPedido = BotonTablero(this, "btnRechazarPedido", actRechazarPedido);
  btnBorrarPedido = BotonTablero(this, "btnBorrarPedido", actBorrar);
  btnFacturar = BotonTablero(this, "btnFacturar", actFacturar);
  // Buttons given no action get their caption here and are connected by their clicked signal
  // below.
  btnImprirmir = BotonTablero(this, "btnImprirmir", nullptr, QStringLiteral("Imprimir"));
  btnObservacion = BotonTablero(this, "btnObservacion", nullptr, QStringLiteral("Observación / Moto"));
  btnVerDetalle = BotonTablero(this, "btnVerDetalle", nullptr, QStringLiteral("Ver Detalles"));
  btnEnviarPedido = BotonIcono(this, "btnEnviarPedido", Qt::DownArrow, QStringLiteral("Enviar"));
  lista(TListaDelivery::Preparacion, lblPreparacion, dbgPedidosPreparacion, "dbgPedidosPreparacion",
        {btnAceptarPedido, btnRechazarPedido, btnBorrarPedido, btnFacturar, btnImprirmir, btnObservacion, btnVerDetalle,
         btnEnviarPedido});
  btnImprimir2 = BotonTablero(this, "btnImprimir2", nullptr, QStringLiteral("Imprimir"));
  btnVerDetalle2 = BotonTablero(this, "btnVerDetalle2", nullptr, QStringLiteral("Ver Detalles"));
  ToolButton10 = BotonIcono(this, "ToolButton10", Qt::UpArrow, QStringLiteral("Volver a En Preparación"));
  ToolButton12 = BotonIcono(this, "ToolButton12", Qt::DownArrow, QStringLiteral("Entregado"));
  lista(TListaDelivery::Enviados, lblEnviados, dbgPedidosEnviados, "dbgPedidosEnviados",
        {btnImprimir2, btnVerDetalle2, ToolButton10, ToolButton12});
  ToolButton11 = BotonIcono(this, "ToolButton11", Qt::UpArrow, QStringLiteral("Volver a Enviado"));
  ToolButton15 = BotonTablero(this, "ToolButton15", nullptr, QStringLiteral("Imprimir"));
  ToolButton4 = BotonTablero(this, "ToolButton4", nullptr, QStringLiteral("Ver Detalles"));
  ToolButton7 = BotonTablero(this, "ToolButton7", nullptr, QStringLiteral("Finalizar Pedido"));
  lista(TListaDelivery::Entregados, lblEntregados, dbgPedidosEntregados, "dbgPedidosEntregados",
        {ToolButton15, ToolButton4, ToolButton7, ToolButton11});

  Footer = CrearPieTablero(this);
  raiz->addWidget(Footer);

  // The timer reloads the preparation list alone; the other two are not refreshed by it. showEvent
  // starts it and hideEvent stops it.
  Timer1 = CrearTimerTablero(this, [this] { CargarPedidosEnPreparacion(); });

  // Colours: black text, the distance red beyond the reach, waiting orders bold and underlined.
  for (TListaDelivery l : {TListaDelivery::Preparacion, TListaDelivery::Enviados, TListaDelivery::Entregados}) {
    TGrillaConPie* g = Grilla(l);
    g->AsignarEstiloFila([](int, QColor& Color, bool&) { Color = QColor(Qt::black); });
    if (l == TListaDelivery::Preparacion) {
      // g is copied into the style functions because the loop variable is gone when the grid
      // paints.
      g->AsignarEstiloFila([g](int Fila, QColor& Color, bool& Negrita) {
        Color = QColor(Qt::black);
        // iEstado is not a displayed column, so it is read from the grid's data. The null check
        // matters because toInt would turn a null into state 0.
        const QVariant estado = g->ValorEnFila(Fila, QStringLiteral("iEstado"));
        if (!estado.isNull() && DeliveryResaltado(estado.toInt())) Negrita = true;
      });
      // The reach is read through this at each call, so a value refreshed by showEvent applies
      // without setting the style again.
      g->AsignarEstiloCelda([this, g](int Fila, const QString& Campo, QColor&, QColor& Texto) {
        if (Campo == QLatin1String("Distancia (KM)") &&
            DistanciaFueraDeAlcance(g->ValorEnFila(Fila, Campo), AlcanceDeliveryKm))
          Texto = QColor(Qt::red);
      });
      // Waiting orders are underlined as well as bold.
      g->setItemDelegate(new TDelegadoResaltado(g, DeliveryResaltado));
    }
    ContrastarSeleccion(g);
  }

  connect(actAceptarPedido, &QAction::triggered, this, &TfrmDelivery::actAceptarPedidoExecute);
  connect(actRechazarPedido, &QAction::triggered, this, &TfrmDelivery::actRechazarPedidoExecute);
  connect(actBorrar, &QAction::triggered, this, &TfrmDelivery::actBorrarExecute);
  connect(actFacturar, &QAction::triggered, this, &TfrmDelivery::actFacturarExecute);
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(btnEnviarPedido, &QToolButton::clicked, this, &TfrmDelivery::btnEnviarPedidoClick);
  connect(ToolButton10, &QToolButton::clicked, this, &TfrmDelivery::ToolButton10Click);
  connect(ToolButton12, &QToolButton::clicked, this, &TfrmDelivery::ToolButton12Click);
  connect(ToolButton11, &QToolButton::clicked, this, &TfrmDelivery::ToolButton11Click);
  connect(ToolButton7, &QToolButton::clicked, this, &TfrmDelivery::ToolButton7Click);
  connect(btnObservacion, &QToolButton::clicked, this, &TfrmDelivery::btnObservacionClick);
  connect(btnImprirmir, &QToolButton::clicked, this, [this] { Imprimir(TListaDelivery::Preparacion); });
  connect(btnImprimir2, &QToolButton::clicked, this, [this] { Imprimir(TListaDelivery::Enviados); });
  connect(ToolButton15, &QToolButton::clicked, this, [this] { Imprimir(TListaDelivery::Entregados); });
  connect(btnVerDetalle, &QToolButton::clicked, this, [this] { VerDetalle(TListaDelivery::Preparacion, true); });
  connect(btnVerDetalle2, &QToolButton::clicked, this, [this] { VerDetalle(TListaDelivery::Enviados, true); });
  connect(ToolButton4, &QToolButton::clicked, this, [this] { VerDetalle(TListaDelivery::Entregados, true); });
  connect(dbgPedidosPreparacion, &QAbstractItemView::doubleClicked, this, [this] { VerDetalle(TListaDelivery::Preparacion, false); });
  connect(dbgPedidosEnviados, &QAbstractItemView::doubleClicked, this, [this] { VerDetalle(TListaDelivery::Enviados, false); });
  connect(dbgPedidosEntregados, &QAbstractItemView::doubleClicked, this, [this] { VerDetalle(TListaDelivery::Entregados, false); });
  // Connected after the period and search controls have their starting values, so building them
  // loads nothing. From here a new period or a change of the search text reloads the three lists.
  connect(cbPedidoDesde, &QComboBox::currentIndexChanged, this, [this] { CargarListas(); });
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { CargarListas(); });

  // The member hides the function of the same name, hence the :: prefix.
  AlcanceDeliveryKm = ::AlcanceDeliveryKm();
  ActualizarAcciones();
}

// The timer's callback uses the tables and grids, so it is silenced before they are destroyed.
TfrmDelivery::~TfrmDelivery() { Timer1->stop(); }

void TfrmDelivery::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // The board the main window keeps was created before the login opened the account's database.
  AlcanceDeliveryKm = ::AlcanceDeliveryKm();
  // Spontaneous shows are not filtered out, so restoring the minimised window also reloads the
  // lists.
  CargarListas();
  // With the focus here, the Up and Down keys handled in eventFilter move through the preparation
  // list.
  if (edtBuscar->isEnabled()) edtBuscar->setFocus();
  Timer1->start();
}

void TfrmDelivery::hideEvent(QHideEvent* Evento) {
  // A hidden board runs no periodic queries; the next showEvent loads the lists and starts the
  // timer again.
  Timer1->stop();
  TfrmBase::hideEvent(Evento);
}

TMemTable& TfrmDelivery::Tabla(TListaDelivery Lista) {
  // Forwards to the const overload so that the mapping exists once. Casting const away is valid
  // because this object is not const here.
  return const_cast<TMemTable&>(static_cast<const TfrmDelivery*>(this)->Tabla(Lista));
}

const TMemTable& TfrmDelivery::Tabla(TListaDelivery Lista) const {
  switch (Lista) {
    case TListaDelivery::Enviados: return sqlqyPedidosEnviados;
    case TListaDelivery::Entregados: return sqlqyPedidosEntregados;
    case TListaDelivery::Preparacion: break;
  }
  return sqlqyPedidosPreparacion;
}

TGrillaConPie* TfrmDelivery::Grilla(TListaDelivery Lista) const {
  switch (Lista) {
    case TListaDelivery::Enviados: return dbgPedidosEnviados;
    case TListaDelivery::Entregados: return dbgPedidosEntregados;
    case TListaDelivery::Preparacion: break;
  }
  return dbgPedidosPreparacion;
}

QString TfrmDelivery::IdSeleccionado(TListaDelivery Lista) const {
  TMemTable& t = const_cast<TMemTable&>(Tabla(Lista));
  // A closed or empty table, or one without a current record, gives an empty id, which CargarLista
  // takes as nothing to restore.
  if (!t.Active() || t.IsEmpty() || t.RecNo() < 0) return {};
  return t.FieldByName(QStringLiteral("id")).AsString();
}

void TfrmDelivery::CargarListas() {
  CargarPedidosEnPreparacion();
  CargarPedidosEnviados();
  CargarPedidosEntregados();
}

void TfrmDelivery::CargarPedidosEnPreparacion() { CargarLista(TListaDelivery::Preparacion, true); }
void TfrmDelivery::CargarPedidosEnviados() { CargarLista(TListaDelivery::Enviados, false); }
void TfrmDelivery::CargarPedidosEntregados() { CargarLista(TListaDelivery::Entregados, false); }

// Runs the list's query into its table, shows the result in its grid and puts the selection back.
// Besides blocking re-entry, cargando_ mutes the row handlers, so rows moved by the refresh do not
// move the table's record.
void TfrmDelivery::CargarLista(TListaDelivery Lista, bool MantenerSeleccion) {
  // A request that arrives during a load or a selection made by code is dropped, not queued.
  if (cargando_) return;
  TMemTable& t = Tabla(Lista);
  TGrillaConPie* g = Grilla(Lista);
  // Must come before the query, which replaces the records the id is read from.
  const QString recordado = MantenerSeleccion ? IdSeleccionado(Lista) : QString();
  cargando_ = true;
  g->setUpdatesEnabled(false);
  QString error;
  // A failed query is logged and the method goes on, so the grid and the actions are still brought
  // in line with the table's state.
  if (!CargarQueryDesdeFS(ConsultaListaDelivery(Lista, cbPedidoDesde->currentIndex(), edtBuscar->text()), t, &error))
    EscribirLog(QStringLiteral("Delivery, ") + TituloLista(Lista) + QStringLiteral(": ") + error);
  // The columns need an open table, so they are set at the first load that leaves it active, along
  // with the row handler, which is thus connected once. If that load fails, a later one tries
  // again.
  if (g->CantidadColumnas() == 0 && t.Active()) {
    g->AsignarDatos(&t, Columnas(Lista));
    if (Lista == TListaDelivery::Preparacion)
      if (auto* s = g->selectionModel())
        connect(s, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& Actual) {
          if (cargando_ || !Actual.isValid()) return;
          // The actions depend on the current record, so it is moved before they are worked out.
          sqlqyPedidosPreparacion.MoverA(Actual.row());
          ActualizarAcciones();
        });
    if (Lista != TListaDelivery::Preparacion)
      if (auto* s = g->selectionModel())
        connect(s, &QItemSelectionModel::currentRowChanged, this, [this, Lista](const QModelIndex& Actual) {
          if (!cargando_ && Actual.isValid()) Tabla(Lista).MoverA(Actual.row());
        });
  } else {
    g->Refrescar();
  }
  // Rows shift between loads, so the order is found by id: if it was at row 4 and one above it has
  // gone, Locate finds it at row 3. An order no longer listed leaves row 0.
  int fila = 0;
  if (!recordado.isEmpty() && t.Active() && t.Locate(QStringLiteral("id"), recordado)) fila = t.RecNo();
  cargando_ = false;
  SeleccionarFila(Lista, t.Active() && !t.IsEmpty() ? fila : -1);
  // Painting resumes last, so the new rows appear with their selection already set.
  g->setUpdatesEnabled(true);
}

void TfrmDelivery::SeleccionarFila(TListaDelivery Lista, int Fila) {
  TMemTable& t = Tabla(Lista);
  if (Fila >= 0 && t.Active() && Fila < t.RecordCount()) {
    // The record is moved by hand because cargando_ mutes the handler that would follow selectRow.
    t.MoverA(Fila);
    cargando_ = true;
    Grilla(Lista)->selectRow(Fila);
    cargando_ = false;
  }
  // Outside the check above, so the actions are also worked out when the list is empty and Fila is
  // -1.
  if (Lista == TListaDelivery::Preparacion) ActualizarAcciones();
}

void TfrmDelivery::ActualizarAcciones() {
  TMemTable& t = sqlqyPedidosPreparacion;
  const bool vacia = !t.Active() || t.IsEmpty();
  // A result without iOrigen is told apart from an origin of 0: the rules then get conOrigen as
  // false.
  const bool conOrigen = t.Active() && t.FindField(QStringLiteral("iOrigen")).has_value();
  // Both stay 0 with no record; vacia is passed along so that the rules can tell this from real
  // zeros.
  int origen = 0, estado = 0;
  if (!vacia) {
    if (conOrigen) origen = int(t.FieldByName(QStringLiteral("iOrigen")).AsInteger());
    estado = int(t.FieldByName(QStringLiteral("iEstado")).AsInteger());
  }
  const TReglasDelivery r = ReglasDelivery(vacia, conOrigen, origen, estado);
  actAceptarPedido->setEnabled(r.Aceptar);
  actRechazarPedido->setEnabled(r.Rechazar);
  actBorrar->setEnabled(r.Borrar);
  actFacturar->setEnabled(r.Facturar);
}

bool TfrmDelivery::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtBuscar && Evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
      // The target row is kept inside the table: with 5 orders, Down on row 4 stays at 4 and Up on
      // row 0 stays at 0.
      TMemTable& t = sqlqyPedidosPreparacion;
      if (t.Active() && !t.IsEmpty())
        SeleccionarFila(TListaDelivery::Preparacion,
                        qBound(0, t.RecNo() + (tecla == Qt::Key_Down ? 1 : -1), t.RecordCount() - 1));
      // The key is consumed even when the list is empty, so it does not reach the search field.
      return true;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}
