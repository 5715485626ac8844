/*
 * Provides three gift card windows over one common base: customers with their points, the
 * redemption of points, and the cards of one customer. The base builds the search box, the grid
 * and the table behind it; each derived window gives that table its fields, binds the columns,
 * supplies its own filter expression and fills the table from the API. The points window opens the
 * other two for its current record, copying the customer's data into them between construction and
 * showing.
 */
#include "accounts/ui/ugiftcards.h"

#include "accounts/ugiftcards.h"
#include "accounts/ui/ucolumnas.h"
#include "kit/uventanas.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "sync/unube.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Leaves the table without fields and the grid unbound: both are up to the derived constructors,
// which run after this one.
TfrmGiftCardsBase::TfrmGiftCardsBase(const QString& Caption, const QString& Encabezado, QWidget* parent) : TfrmBase(parent) {
  setWindowTitle(Caption);
  resize(850, 520);
  auto* raiz = new QVBoxLayout(this);
  auto* cabecera = new QHBoxLayout;
  Header = new QLabel(Encabezado, this);
  Header->setObjectName(QStringLiteral("Header"));
  cabecera->addWidget(Header, 1);
  // A separate holder in the header row, so that derived windows can add buttons later through
  // AgregarBoton without touching the main layout.
  m_botones = new QWidget(this);
  // The layout installs itself on its parent, which then owns it, so no pointer is kept and
  // layout() finds it below.
  new QHBoxLayout(m_botones);
  m_botones->layout()->setContentsMargins(0, 0, 0, 0);
  cabecera->addWidget(m_botones);
  raiz->addLayout(cabecera);
  edtBuscar = new QLineEdit(this);
  edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
  edtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
  raiz->addWidget(edtBuscar);
  dbgSaldos = new TGrillaConPie(this);
  dbgSaldos->setObjectName(QStringLiteral("dbgSaldos"));
  dbgSaldos->setSelectionBehavior(QAbstractItemView::SelectRows);
  raiz->addWidget(dbgSaldos, 1);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  // Escape has its own action because the footer is given no cancel action and its Cancelar button
  // is hidden.
  auto* escape = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, nullptr);
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  connect(actGrabar, &QAction::triggered, this, [this] { done(mrOk); });
  connect(escape, &QAction::triggered, this, [this] { done(mrCancel); });
  // The row number serves as the record position, so grid and table must keep the same order. The
  // buttons act on the record set here.
  connect(dbgSaldos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { sqlqySaldos.MoverA(i.row()); });
}

// The button belongs to m_botones through Qt's parent ownership, so callers keep the pointer but
// must not delete it. Buttons appear in the order they are added.
QPushButton* TfrmGiftCardsBase::AgregarBoton(const char* Nombre, const QString& Texto) {
  auto* b = new QPushButton(Texto, m_botones);
  b->setObjectName(QLatin1String(Nombre));
  m_botones->layout()->addWidget(b);
  return b;
}

// Takes a finished filter expression, not the typed text; each window builds it for its own
// fields. An empty one switches filtering off.
void TfrmGiftCardsBase::Filtrar(const QString& Filtro) {
  sqlqySaldos.SetFilterCaseInsensitive(true);
  if (Filtro.isEmpty()) {
    sqlqySaldos.SetFiltered(false);
  } else {
    sqlqySaldos.SetFilter(Filtro);
    sqlqySaldos.SetFiltered(true);
  }
  // The current record may have been filtered out, so the table returns to the first before the
  // grid is redrawn.
  sqlqySaldos.First();
  dbgSaldos->Refrescar();
}

// --- The points ------------------------------------------------------------------------------

TfrmGiftCards::TfrmGiftCards(QWidget* parent) : TfrmGiftCardsBase(QStringLiteral("GiftCards"), QStringLiteral("GIFTCARDS"), parent) {
  setObjectName(QStringLiteral("frmGiftCards"));
  btnCanjear = AgregarBoton("btnCanjear", QStringLiteral("Canjear"));
  btnVerGiftCards = AgregarBoton("btnVerGiftCards", QStringLiteral("Ver GiftCards"));
  // Fields first, then the columns that name them, then the load at the end of the constructor.
  // The grid keeps working on this same table, so later loads only refresh it.
  CrearTablaPuntosClientes(sqlqySaldos);
  dbgSaldos->AsignarDatos(&sqlqySaldos, {Columna(QStringLiteral("sCodCliente"), QStringLiteral("Cod. Cliente"), QString(), TPieColumna::Cantidad),
                                         Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Razón Social")),
                                         Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio")),
                                         Columna(QStringLiteral("sCUIT"), QStringLiteral("CUIT")),
                                         Columna(QStringLiteral("iPuntos"), QStringLiteral("Puntos")),
                                         Columna(QStringLiteral("bActivo"), QStringLiteral("Activo"))});
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { Filtrar(FiltroPuntosClientes(edtBuscar->text())); });
  connect(btnCanjear, &QPushButton::clicked, this, &TfrmGiftCards::btnCanjearClick);
  connect(btnVerGiftCards, &QPushButton::clicked, this, &TfrmGiftCards::btnVerGiftCardsClick);
  // This window can load while being built because its request needs no customer. The other two
  // wait for showEvent, as their opener fills in their data after construction.
  CargarPuntosClientes();
}

// Runs from the constructor and again after each redemption window closes. A failure is only
// written to the log.
void TfrmGiftCards::CargarPuntosClientes() {
  // Blocks input while the table is being refilled. The matching call stands after the try, so a
  // caught error does not leave the window disabled.
  setEnabled(false);
  try {
    QString datos;
    // The leading :: on the next call is required: inside the class the plain name finds this
    // method, which takes no arguments, and hides the free function.
    ObtenerDatosDesdeApi(QStringLiteral("MovPuntos/PuntosClientes"), datos);
    ::CargarPuntosClientes(datos, sqlqySaldos);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarPuntosClientes ERROR ") + MensajeDe(e));
  }
  dbgSaldos->Refrescar();
  setEnabled(true);
}

void TfrmGiftCards::btnCanjearClick() {
  // An empty table or a missing current record leaves no customer to redeem for.
  if (sqlqySaldos.IsEmpty() || sqlqySaldos.RecNo() < 0) return;
  TfrmGiftCardsCanje v(this);
  v.Productos = Productos;
  v.IdCliente = sqlqySaldos.FieldByName(QStringLiteral("id")).AsString();
  // Builds the label shown in the other window: a sRazonSocial of Ana and a sCUIT of 123 give "Ana
  // (123)".
  v.Cliente = sqlqySaldos.FieldByName(QStringLiteral("sRazonSocial")).AsString() + QStringLiteral(" (") +
              sqlqySaldos.FieldByName(QStringLiteral("sCUIT")).AsString() + QLatin1Char(')');
  v.Puntos = sqlqySaldos.FieldByName(QStringLiteral("iPuntos")).AsString();
  EjecutarModal(v);
  // Reloads whatever the dialog returned: a redemption does not close that window, so its result
  // does not tell whether points were spent.
  CargarPuntosClientes();
}

// Same hand-over as btnCanjearClick, but without the points and without a reload afterwards, since
// the list window offers no redemption.
void TfrmGiftCards::btnVerGiftCardsClick() {
  if (sqlqySaldos.IsEmpty() || sqlqySaldos.RecNo() < 0) return;
  TfrmGiftCardsLista v(this);
  v.Productos = Productos;
  v.IdCliente = sqlqySaldos.FieldByName(QStringLiteral("id")).AsString();
  v.Cliente = sqlqySaldos.FieldByName(QStringLiteral("sRazonSocial")).AsString() + QStringLiteral(" (") +
              sqlqySaldos.FieldByName(QStringLiteral("sCUIT")).AsString() + QLatin1Char(')');
  EjecutarModal(v);
}

// --- The redemption --------------------------------------------------------------------------

TfrmGiftCardsCanje::TfrmGiftCardsCanje(QWidget* parent)
    : TfrmGiftCardsBase(QStringLiteral("Canjear Puntos"), QStringLiteral("CANJEAR PUNTOS"), parent) {
  setObjectName(QStringLiteral("frmGiftCardsCanje"));
  btnCanjear = AgregarBoton("btnCanjear", QStringLiteral("Canjear"));
  // Both labels start with stand-by texts; showEvent replaces them with the opener's values.
  lblCliente = new QLabel(QStringLiteral("CONSUMIDOR FINAL"), this);
  lblCliente->setObjectName(QStringLiteral("lblCliente"));
  lblPuntos = new QLabel(QStringLiteral("0"), this);
  lblPuntos->setObjectName(QStringLiteral("lblPuntos"));
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(QStringLiteral("Canjear puntos del cliente:"), this));
  fila->addWidget(lblCliente, 1);
  fila->addWidget(new QLabel(QStringLiteral("Puntos disponibles:"), this));
  fila->addWidget(lblPuntos);
  // Index 1 puts the row between the header row and the search box. Both the index and the cast
  // rely on the base constructor having made a QVBoxLayout with the header row first.
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, fila);
  CrearTablaTiposGiftCard(sqlqySaldos);
  dbgSaldos->AsignarDatos(&sqlqySaldos, {Columna(QStringLiteral("puntos"), QStringLiteral("Puntos"), QString(), TPieColumna::Cantidad),
                                         Columna(QStringLiteral("tipo"), QStringLiteral("Tipo")),
                                         Columna(QStringLiteral("valor"), QStringLiteral("Valor")),
                                         Columna(QStringLiteral("diasdevigencia"), QStringLiteral("Dias de Vigencia")),
                                         Columna(QStringLiteral("activo"), QStringLiteral("Activo"))});
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { Filtrar(FiltroTiposGiftCard(edtBuscar->text())); });
  connect(btnCanjear, &QPushButton::clicked, this, &TfrmGiftCardsCanje::btnCanjearClick);
}

void TfrmGiftCardsCanje::showEvent(QShowEvent* Evento) {
  TfrmGiftCardsBase::showEvent(Evento);
  // Cliente and Puntos are set after construction, so they can only be copied to the labels here.
  // This happens at each show, while the card types load only once.
  lblCliente->setText(Cliente);
  lblPuntos->setText(Puntos);
  if (!m_cargado) {
    m_cargado = true;
    CargarTiposGiftCard();
  }
}

// Hands Productos to the free loader, so the opener must set it before the window is shown.
void TfrmGiftCardsCanje::CargarTiposGiftCard() {
  try {
    QString datos;
    ObtenerDatosDesdeApi(RutaTiposGiftCard(), datos);
    ::CargarTiposGiftCard(datos, sqlqySaldos, Productos);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarTiposGiftCard ERROR ") + MensajeDe(e));
  }
  dbgSaldos->Refrescar();
}

void TfrmGiftCardsCanje::btnCanjearClick() {
  if (sqlqySaldos.IsEmpty() || sqlqySaldos.RecNo() < 0) return;
  try {
    // Pairs the id of the current card type with the customer's. An exception is shown to the
    // user, unlike a failed load, which is only logged; either way the window stays open.
    CanjearGiftCard(sqlqySaldos.FieldByName(QStringLiteral("id")).AsString(), IdCliente);
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}

// --- One customer's cards --------------------------------------------------------------------

TfrmGiftCardsLista::TfrmGiftCardsLista(QWidget* parent) : TfrmGiftCardsBase(QStringLiteral("GiftCards"), QString(), parent) {
  setObjectName(QStringLiteral("frmGiftCardsLista"));
  CrearTablaGiftCardsCliente(sqlqySaldos);
  dbgSaldos->AsignarDatos(&sqlqySaldos, {Columna(QStringLiteral("codigo"), QStringLiteral("Código"), QString(), TPieColumna::Cantidad),
                                         Columna(QStringLiteral("tipo"), QStringLiteral("Tipo")),
                                         Columna(QStringLiteral("valor"), QStringLiteral("Valor")),
                                         Columna(QStringLiteral("desde"), QStringLiteral("Fecha Desde")),
                                         Columna(QStringLiteral("hasta"), QStringLiteral("Fecha Hasta")),
                                         Columna(QStringLiteral("aplicacion"), QStringLiteral("Fecha Aplicación"))});
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { Filtrar(FiltroGiftCardsCliente(edtBuscar->text())); });
}

void TfrmGiftCardsLista::showEvent(QShowEvent* Evento) {
  TfrmGiftCardsBase::showEvent(Evento);
  Header->setText(Cliente);
  // No flag guards this load, so the cards are requested again each time the window is shown.
  CargarGiftCardsCliente();
}

void TfrmGiftCardsLista::CargarGiftCardsCliente() {
  try {
    QString datos;
    // The route is built from IdCliente at this moment, so the opener must have set it before
    // showing the window.
    ObtenerDatosDesdeApi(RutaGiftCardsCliente(IdCliente), datos);
    ::CargarGiftCardsCliente(datos, sqlqySaldos, Productos);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarGiftCardsCliente ERROR ") + MensajeDe(e));
  }
  // Outside the try, so the grid matches the table after a failed load too.
  dbgSaldos->Refrescar();
}
