// The table picker's creation, its pages and footer, showing and resizing, the keys and actions,
// full screen, the find-by-product page, the layout page's editors and the QR window.
#include "orders/ui/uSeleccionaMesa.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/SmallControls.h"
#include "kit/ueditarbotondemesa.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "orders/ui/ubarramesas.h"
#include "platform/ui/modelodataset.h"
#include "printing/ui/uqrmesas_ui.h"
#include "settings/ui/ueditartabspanelinteligente.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Columns of the button grid; CreoBotonAccesoRapido derives each button's row and column from it.
constexpr int kBotonesPorLinea = 6;
// The buttons share the page's height (homogeneous resize), down to this height; below it the
// page scrolls.
constexpr int kAltoMinimoBotonMesa = 64;
}  // namespace

// Widgets and connections come first and FormCreate last, because FormCreate reads the footer's
// size hint, fills the grid and selects a page, and so needs them all in place.
TfrmSeleccionaMesa::TfrmSeleccionaMesa(QWidget* Padre, TEnlacesSeleccionaMesa EnlacesVentana)
    : TfrmBase(Padre), Enlaces(std::move(EnlacesVentana)) {
  setObjectName(QStringLiteral("frmSeleccionaMesa"));
  setWindowTitle(QStringLiteral("Mesas"));
  // This replaces the whole set of window flags, so each wanted title-bar button is listed. The
  // maximise button is the way into the full screen mode of FormWindowStateChange.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setMinimumWidth(635);
  resize(635, 542);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  vsBarraMesas = new TBarraMesas(this);
  vsBarraMesas->setFixedHeight(10);
  raiz->addWidget(vsBarraMesas);

  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(6, 4, 6, 4);
  editNumeroDeMesa = new TMostrovaLiteMaterialEdit(pnlTop);
  editNumeroDeMesa->setObjectName(QStringLiteral("editNumeroDeMesa"));
  editNumeroDeMesa->Titulo->setText(QStringLiteral("Buscar por mesa o nombre"));
  top->addWidget(editNumeroDeMesa, 1);
  sbQR = new TRoundedColorSpeedButton(pnlTop);
  sbQR->setObjectName(QStringLiteral("sbQR"));
  sbQR->setText(QStringLiteral("QR"));
  sbQR->setToolTip(QStringLiteral("QR de mesas"));
  // Without NoFocus a click here would take the focus from editNumeroDeMesa, and eventFilter could
  // treat a half-typed number as a finished choice.
  sbQR->setFocusPolicy(Qt::NoFocus);
  sbQR->setMinimumSize(48, 40);
  top->addWidget(sbQR);
  raiz->addWidget(pnlTop);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  Mesas = new QWidget(PageControl1);
  Mesas->setObjectName(QStringLiteral("Mesas"));
  auto* lMesas = new QVBoxLayout(Mesas);
  lMesas->setContentsMargins(0, 0, 0, 0);
  sbMesas = new QScrollArea(Mesas);
  sbMesas->setObjectName(QStringLiteral("sbMesas"));
  // Lets the grid stretch with the page, so the buttons share its height; the scroll bar appears
  // once their minimum heights no longer fit.
  sbMesas->setWidgetResizable(true);
  sbMesas->setFrameShape(QFrame::NoFrame);
  pnlBotonesMesas = new QWidget(sbMesas);
  auto* grilla = new QGridLayout(pnlBotonesMesas);
  grilla->setContentsMargins(0, 0, 0, 0);
  grilla->setSpacing(1);
  sbMesas->setWidget(pnlBotonesMesas);
  lMesas->addWidget(sbMesas);
  PageControl1->addTab(Mesas, QStringLiteral("Mesas"));

  MesasPersonalizable = new QWidget(PageControl1);
  MesasPersonalizable->setObjectName(QStringLiteral("MesasPersonalizable"));
  auto* lPers = new QVBoxLayout(MesasPersonalizable);
  lPers->setContentsMargins(0, 0, 0, 0);
  PanelPersonalizable1 = new TPanelPersonalizable(MesasPersonalizable);
  PanelPersonalizable1->setObjectName(QStringLiteral("PanelPersonalizable1"));
  lPers->addWidget(PanelPersonalizable1);
  PageControl1->addTab(MesasPersonalizable, QStringLiteral("Mesas Personalizable"));

  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* lBuscar = new QVBoxLayout(TabSheet1);
  MostrovaLiteSearchBox1 = new TMostrovaLiteSearchBox(TabSheet1);
  MostrovaLiteSearchBox1->setObjectName(QStringLiteral("MostrovaLiteSearchBox1"));
  lBuscar->addWidget(MostrovaLiteSearchBox1);
  dbgVentas = new QTableView(TabSheet1);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  dbgVentas->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgVentas->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgVentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgVentas->verticalHeader()->hide();
  dbgVentas->horizontalHeader()->setStretchLastSection(true);
  {
    // Selected rows write in the contrast colour of the theme's selection colour.
    QPalette p = dbgVentas->palette();
    // A theme without a valid selection colour falls back to the palette's own highlight, so the
    // contrast colour below is computed from the colour really painted.
    const QColor seleccion = ObtenerTema().ColorSeleccion.isValid() ? ObtenerTema().ColorSeleccion
                                                                    : p.color(QPalette::Highlight);
    p.setColor(QPalette::Highlight, seleccion);
    p.setColor(QPalette::HighlightedText, ColorFuenteContraste(seleccion));
    dbgVentas->setPalette(p);
  }
  // The model shows the rows of the sqlqyVentas member and has to be told when they are reloaded,
  // which BuscarPorProducto does through Refrescar.
  dssqlqyVentas = new TModeloDataSet(&sqlqyVentas, this);
  dbgVentas->setModel(dssqlqyVentas);
  lBuscar->addWidget(dbgVentas, 1);
  PageControl1->addTab(TabSheet1, QStringLiteral("Buscar por producto"));
  raiz->addWidget(PageControl1, 1);

  Pie = new QWidget(this);
  Pie->setObjectName(QStringLiteral("Pie"));
  auto* pie = new QHBoxLayout(Pie);
  pie->setContentsMargins(6, 6, 6, 6);
  Button2 = new QPushButton(QStringLiteral("Salir de Pantalla Completa"), Pie);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->hide();
  // Push buttons in a Qt dialog are auto default unless told otherwise, and Enter would then click
  // one of them. The same holds for btnMostrador.
  Button2->setAutoDefault(false);
  pie->addWidget(Button2);
  pie->addStretch(1);
  btnMostrador = new QPushButton(QStringLiteral("Mostrador (F9)"), Pie);
  btnMostrador->setObjectName(QStringLiteral("btnMostrador"));
  btnMostrador->setMinimumHeight(40);
  btnMostrador->setAutoDefault(false);
  pie->addWidget(btnMostrador);
  raiz->addWidget(Pie);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  actMostrador = CrearAccion(this, QStringLiteral("actMostrador"), QStringLiteral("Mostrador (F9)"), {QKeySequence(Qt::Key_F9)});
  actMostrador->setEnabled(false);  // until the window is first shown
  connect(actGrabar, &QAction::triggered, this, [this] { actGrabarExecute(); });
  connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
  connect(actMostrador, &QAction::triggered, this, [this] { actMostradorExecute(); });
  connect(btnMostrador, &QPushButton::clicked, this, [this] {
    // Qt blocks the F9 shortcut while the action is disabled, but this button is not tied to the
    // action, so it tests the flag itself.
    if (actMostrador->isEnabled()) actMostradorExecute();
  });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(sbQR, &QAbstractButton::clicked, this, [this] { sbQRClick(); });

  Timer1.setObjectName(QStringLiteral("Timer1"));
  // 60000 ms is one minute. The timer starts with the window's creation and keeps running while
  // the window is hidden.
  Timer1.setInterval(60000);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1.start();

  // These callbacks hold a bare this, which is valid because both widgets are descendants of the
  // window and are destroyed with it.
  vsBarraMesas->AlElegirMesa = [this](int Mesa) { ElegirMesa(Mesa); };
  PanelPersonalizable1->OnClickButtonMesa = [this](TMesaButton* b) { ClickBtnMesa(b); };
  PanelPersonalizable1->OnClickDataButton = [this](QWidget* b) { PanelPersonalizable1ClickDataButton(b); };
  PanelPersonalizable1->OnEditTabs = [this](QTabBar*) { PanelPersonalizable1EditTabs(); };
  // Connected after the tabs were added, because addTab makes the first page current and would
  // already run PageControl1Change on a half-built window.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(dbgVentas, &QTableView::doubleClicked, this, [this] { dbgVentasDblClick(); });

  FormCreate();
}

TfrmSeleccionaMesa::~TfrmSeleccionaMesa() {
  // The table-button editor asks the picker for its repaint only while one exists.
  InstalarRepintarMesas({});
}

void TfrmSeleccionaMesa::RangoDeMesas(int& Desde, int& Hasta) const { ObtenerRangoMesas(Desde, Hasta); }

bool TfrmSeleccionaMesa::SiempreVisible() const { return ListaDeMesasSiempreVisible; }

// Uses the flag the links point to, or the window's own when there is none.
// EstablecerCambiandoDeMesa makes the same choice, so reads and writes meet in one variable.
bool TfrmSeleccionaMesa::CambiandoDeMesa() const {
  return Enlaces.CambiandoDeMesa ? *Enlaces.CambiandoDeMesa : m_cambiandoPropio;
}
void TfrmSeleccionaMesa::EstablecerCambiandoDeMesa(bool Valor) {
  (Enlaces.CambiandoDeMesa ? *Enlaces.CambiandoDeMesa : m_cambiandoPropio) = Valor;
}
// With no linked setter the value is kept in the window, so the picker also works when opened
// without that link.
void TfrmSeleccionaMesa::EstablecerEnMesa(bool Valor) {
  if (Enlaces.EstablecerEnMesa) Enlaces.EstablecerEnMesa(Valor);
  else m_enMesaPropio = Valor;
}

void TfrmSeleccionaMesa::FormCreate() {
  // The product search, the orders table, the key preview (eventFilter).
  connect(MostrovaLiteSearchBox1->Edit, &QLineEdit::textChanged, this, [this](const QString& t) { BuscarPorProducto(t); });
  editNumeroDeMesa->Edit->installEventFilter(this);
  // textEdited fires for the operator's typing and not for setText, so numbers written by the
  // program do not count as typed.
  connect(editNumeroDeMesa->Edit, &QLineEdit::textEdited, this, [this] { m_textoEditado = true; });

  // One button per table of the range.
  MesaFijada = false;
  NumeroDeMesaElegida = 0;
  // Written while the change handler is still detached, so this starting value does not act as a
  // search.
  editNumeroDeMesa->Edit->setText(QStringLiteral("1"));
  int desde = 0, hasta = 0;
  RangoDeMesas(desde, hasta);
  vsBarraMesas->EstablecerRango(desde, hasta);
  // Both ends are included, so a range of 1 to 20 makes 20 buttons, and a range whose start is
  // above its end makes none.
  for (int n = desde; n <= hasta; ++n) CreoBotonAccesoRapido(QString::number(n), n);

  // The height: as many lines of buttons as there are tables, the footer and a margin; then
  // the number field's room.
  const int objetivo = AlturaObjetivoSelectorMesas(iCantidadDeMesas, Pie->sizeHint().height());
  // The window shrinks to the target but is not enlarged to it, and the field's height is added
  // afterwards. From a height of 542 with a 60 px field, a target of 500 gives 560, while a target
  // of 700 leaves 542 and gives 602.
  if (height() > objetivo) resize(width(), objetivo);
  resize(width(), height() + editNumeroDeMesa->sizeHint().height());

  // The operator's layout of the tables.
  PanelPersonalizable1->ActionList = Enlaces.ListaAcciones;
  PanelPersonalizable1->CantidadMesas = iCantidadDeMesas;
  PanelPersonalizable1->SalirDeEdicion();
  PanelPersonalizable1->PermiteEditar = false;
  // CargarConfiguracion takes no argument, so the path must be set before it is called. The name
  // starts with RealmLogin, which gives each login value its own layout file.
  PanelPersonalizable1->NombreArchivo = CarpetaDatos() + RealmLogin + QStringLiteral("_mesas.json");
  // Stays false when loading raises, so a layout that cannot be read leads to the plain grid of
  // tables and not to a failed window.
  bool cargado = false;
  try {
    cargado = PanelPersonalizable1->CargarConfiguracion();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa: ") + QString::fromUtf8(e.what()));
  }
  PageControl1->setCurrentWidget(cargado ? MesasPersonalizable : Mesas);

  // The number field's events, and the repaint of every table on the periodic tick.
  ConectarNumero(true);
  // The callback captures this window, which is why the destructor has to replace it with an empty
  // one.
  InstalarRepintarMesas([this] {
    RepintarMesas();
    return true;
  });
}

void TfrmSeleccionaMesa::ConectarNumero(bool Conectar) {
  // Without this test a second connect would run editNumeroDeMesaChange twice for each change of
  // the text.
  if (Conectar == m_numeroConectado) return;
  m_numeroConectado = Conectar;
  if (Conectar)
    connect(editNumeroDeMesa->Edit, &QLineEdit::textChanged, this,
            [this] { editNumeroDeMesaChange(editNumeroDeMesa->Edit); });
  else
    disconnect(editNumeroDeMesa->Edit, &QLineEdit::textChanged, this, nullptr);
}

TMesaButton* TfrmSeleccionaMesa::CreoBotonAccesoRapido(const QString& Caption, int Mesa) {
  auto* b = new TMesaButton(pnlBotonesMesas);
  b->SetGrande(true);
  // EncontrarBotonMesa looks the button up by this exact name, so the prefix must be the same in
  // both methods.
  b->setObjectName(QStringLiteral("btnMesa") + QString::number(Mesa));
  QFont f(QStringLiteral("Segou UI"));
  // ZoomFuentes is a percentage added to 16 points: 0 gives 16, 25 gives 20 and 50 gives 24.
  // FormResize later replaces the size with one taken from the button height.
  f.setPointSize(int(std::lround(16.0 * (1.0 + ZoomFuentes / 100.0))));
  b->setFont(f);
  // Each space becomes a line break, so a caption of several words is stacked inside the button.
  b->setText(QString(Caption).replace(QLatin1Char(' '), QLatin1Char('\n')));
  AsignarTag(b, Mesa);
  b->NumeroMesa = Mesa;
  b->setMinimumHeight(kAltoMinimoBotonMesa);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  b->setFocusPolicy(Qt::NoFocus);
  connect(b, &QAbstractButton::clicked, this, [this, b] { ClickBtnMesa(b); });
  // The cast is unchecked and relies on the constructor having given pnlBotonesMesas a
  // QGridLayout.
  auto* grilla = static_cast<QGridLayout*>(pnlBotonesMesas->layout());
  // The number of items already in the grid is the new button's index: with 7 present, it goes to
  // row 7 / 6 = 1, column 7 % 6 = 1. This holds as long as buttons are appended and none is taken
  // out.
  const int i = grilla->count();
  grilla->addWidget(b, i / kBotonesPorLinea, i % kBotonesPorLinea);
  return b;
}

// Returns nullptr for a table that has no button, so a caller must test the result.
TMesaButton* TfrmSeleccionaMesa::EncontrarBotonMesa(int Mesa) const {
  return pnlBotonesMesas->findChild<TMesaButton*>(QStringLiteral("btnMesa") + QString::number(Mesa),
                                                  Qt::FindDirectChildrenOnly);
}

QList<TMesaButton*> TfrmSeleccionaMesa::BotonesMesas() const {
  return pnlBotonesMesas->findChildren<TMesaButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Repintado true means the window is already in use and is just being refreshed; false means it is
// being shown.
void TfrmSeleccionaMesa::FormShow(bool Repintado) {
  vsBarraMesas->setVisible(MostrarBarraDeMesas);
  sbQR->setVisible(true);
  // Detached while the tables are painted, so a focus change during that time cannot be taken as
  // the end of typing.
  m_editingDoneConectado = false;
  // The destructor does the closing steps on every way out, including an exception from the
  // painting below. Otherwise actMostrador could stay disabled and the field detached.
  struct TFin {
    TfrmSeleccionaMesa* v;
    ~TFin() {
      // Leaving by Esc or Cancel keeps the field detached until the next show.
      v->m_editingDoneConectado = !v->m_escPresionado;
      v->actMostrador->setEnabled(true);
      if (v->PageControl1->currentWidget() == v->Mesas && v->isVisible()) v->editNumeroDeMesa->Edit->setFocus();
    }
  } fin{this};
  if (Enlaces.tblPedidos) vsBarraMesas->EstablecerPedidos(PedidosBarraDesdeTabla(*Enlaces.tblPedidos));
  if (HacerPedidosEnLAN) PintarLimpiarMesasLAN();
  else PintarLimpiarMesasConPedidos();
  editNumeroDeMesaChange(nullptr);
  // On a repaint the text is not selected, because the operator's next key would then replace what
  // was already typed.
  if (!Repintado) {
    editNumeroDeMesa->Edit->setFocus();
    editNumeroDeMesa->Edit->selectAll();
  }
}

// The smallest button sets one font size for them all: a height of 64 gives int(12.8) = 12 points
// and 100 gives 20. The floor of 1 is there because Qt rejects a point size of zero.
void TfrmSeleccionaMesa::FormResize() {
  const QList<TMesaButton*> botones = BotonesMesas();
  // Needed before first(), which must not be called on an empty list.
  if (botones.isEmpty()) return;
  int menor = botones.first()->height();
  for (TMesaButton* b : botones) menor = std::min(menor, b->height());
  const int puntos = std::max(1, int(menor * 0.2));
  for (TMesaButton* b : botones) {
    QFont f = b->font();
    f.setPointSize(puntos);
    b->setFont(f);
  }
}

// A failed repaint is logged and the window still opens, with the tables as last painted.
void TfrmSeleccionaMesa::MostrarDesdePrincipal(bool Siempre, int MesaActual) {
  try {
    RepintarMesas();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa.RepintarMesas: ") + QString::fromUtf8(e.what()));
  }
  // A picker already on screen is brought to the front and its text is left alone, so a number
  // being typed is not lost.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // The picker opened for one choice runs modally with an empty field; the permanent one is shown
  // without blocking and starts at the current table.
  if (!Siempre) {
    editNumeroDeMesa->Edit->clear();
    EjecutarModal(*this);
    return;
  }
  editNumeroDeMesa->Edit->setText(QString::number(MesaActual));
  show();
}

void TfrmSeleccionaMesa::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Both flags belong to one showing and are cleared before FormShow, whose closing step reads
  // m_escPresionado. Left set after an Esc, it would keep the field detached in the next showing
  // too.
  m_escPresionado = false;
  m_textoEditado = false;
  try {
    // An exception must not travel through Qt's event delivery, so it is caught and logged here.
    FormShow(false);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa.FormShow: ") + QString::fromUtf8(e.what()));
  }
}

void TfrmSeleccionaMesa::resizeEvent(QResizeEvent* Evento) {
  TfrmBase::resizeEvent(Evento);
  FormResize();
}

void TfrmSeleccionaMesa::changeEvent(QEvent* Evento) {
  TfrmBase::changeEvent(Evento);
  if (Evento->type() == QEvent::WindowStateChange) FormWindowStateChange();
}

void TfrmSeleccionaMesa::FormWindowStateChange() {
  // Maximising turns into a frameless full screen just for the permanently visible picker;
  // otherwise it stays an ordinary maximised window.
  if (!(windowState() & Qt::WindowMaximized) || !SiempreVisible()) return;
  // Saved before the flag changes, so Button2Click can bring back the size the window had before
  // it was maximised.
  m_geometriaGuardada = normalGeometry();
  setWindowFlag(Qt::FramelessWindowHint, true);
  Button2->show();
  // Changing a window flag hides the window, so it has to be shown again.
  show();
}

void TfrmSeleccionaMesa::Button2Click() {
  setWindowFlag(Qt::FramelessWindowHint, false);
  // Brings the window back after the flag change and leaves the maximised state. The state change
  // this causes ends at the first test of FormWindowStateChange, so full screen is not entered
  // again.
  showNormal();
  if (m_geometriaGuardada.isValid()) setGeometry(m_geometriaGuardada);
  Button2->hide();
}

void TfrmSeleccionaMesa::keyPressEvent(QKeyEvent* Evento) {
  const bool enter = Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter;
  // Enter accepts the picker when it was opened for one choice; a permanent picker must stay open,
  // so there the key goes to the base class.
  if (enter && isVisible() && !SiempreVisible()) {
    actGrabarExecute();
    return;
  }
  TfrmBase::keyPressEvent(Evento);
}

bool TfrmSeleccionaMesa::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == editNumeroDeMesa->Edit) {
    if (Evento->type() == QEvent::KeyPress && m_numeroConectado) {
      // Returning true swallows a key the handler has dealt with; any other key goes on to the
      // field as usual.
      if (editNumeroDeMesaKeyDown(static_cast<QKeyEvent*>(Evento)->key())) return true;
    } else if (Evento->type() == QEvent::FocusOut && m_numeroConectado) {
      // Leaving the field counts as a choice only if the operator typed something, the window is
      // still visible and neither Esc nor Cancel came first. The focus event itself is passed on
      // in every case.
      if (m_editingDoneConectado && m_textoEditado && isVisible()) editNumeroDeMesaEditingDone();
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmSeleccionaMesa::actGrabarExecute() { done(mrOk); }

void TfrmSeleccionaMesa::actCancelarExecute() {
  NumeroDeMesaElegida = 0;
  // Leaving by Esc or Cancel chooses nothing, whatever was typed.
  m_escPresionado = true;
  // Cleared before done(), because closing takes the focus from the field and the FocusOut would
  // otherwise still choose the typed number.
  m_editingDoneConectado = false;
  done(mrCancel);
}

void TfrmSeleccionaMesa::actMostradorExecute() {
  // The 0 is written before the click is passed on, so the field no longer holds an earlier table
  // number when ClickBtnMesa runs.
  editNumeroDeMesa->Edit->setText(QStringLiteral("0"));
  ClickBtnMesa(btnMostrador);
}

void TfrmSeleccionaMesa::Timer1Timer() {
  // A failed repaint is logged and tried again at the next tick, instead of an exception escaping
  // into the event loop.
  try {
    RepintarMesas();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa.Timer1: ") + QString::fromUtf8(e.what()));
  }
}

void TfrmSeleccionaMesa::PageControl1Change() {
  // Only the tables page listens to the number field.
  ConectarNumero(PageControl1->currentWidget() == Mesas);
}

// --- Find by product, layout page, QR --------------------------------------------------------

void TfrmSeleccionaMesa::BuscarPorProducto(const QString& Texto) {
  QString error;
  // Runs on each change of the search text. A failure is just logged, and the model is refreshed
  // in both cases so that the grid matches what the query holds now.
  if (!CargarQueryDesdeFS(SQLBuscarMesasPorProducto(Texto), sqlqyVentas, &error))
    EscribirLog(QStringLiteral("Buscar por producto: ") + error);
  dssqlqyVentas->Refrescar();
}

void TfrmSeleccionaMesa::dbgVentasDblClick() {
  const QModelIndex i = dbgVentas->currentIndex();
  if (!i.isValid() || !sqlqyVentas.Active()) return;
  const int c = sqlqyVentas.IndiceCampo(QStringLiteral("Mesa"));
  // Skips a result without the Mesa column, and a row beyond the records now loaded.
  if (c < 0 || i.row() >= sqlqyVentas.RecordCount()) return;
  editNumeroDeMesa->Edit->setText(sqlqyVentas.ValorEnFila(i.row(), c).toString());
  // Called directly because setText does not mark the field as typed, so leaving the field would
  // not take this number as a choice.
  editNumeroDeMesaEditingDone();
}

void TfrmSeleccionaMesa::PanelPersonalizable1ClickDataButton(QWidget* Boton) {
  auto* mesa = qobject_cast<TMesaButton*>(Boton);
  // The panel reports any kind of widget; those that are not table buttons are ignored.
  if (!mesa) return;
  TfrmEditarBotonDeMesa w(this);
  w.BotonMesa = mesa;
  EjecutarModal(w);
}

void TfrmSeleccionaMesa::PanelPersonalizable1EditTabs() {
  TfrmEditarTabsPanelInteligente w(this);
  w.Tabs = PanelPersonalizable1->Tabs();
  EjecutarModal(w);
  try {
    // The dialog's result is not looked at, so the layout is saved however the dialog was closed.
    // A failure to write is logged and the window goes on.
    PanelPersonalizable1->GuardarConfiguracion();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaMesa: ") + QString::fromUtf8(e.what()));
  }
}

void TfrmSeleccionaMesa::sbQRClick() {
  TfrmQRMesas w(this);
  const int n = NumeroDeMesaDelTexto(editNumeroDeMesa->Edit->text());
  // When the field holds no positive table number, the QR window keeps its own starting value.
  if (n > 0) w.seMesa->setValue(n);
  EjecutarModal(w);
}

// The window belongs to Padre through Qt's parent ownership; with a null Padre the caller has to
// delete it.
TfrmSeleccionaMesa* CrearSeleccionaMesa(QWidget* Padre, TEnlacesSeleccionaMesa Enlaces) {
  return new TfrmSeleccionaMesa(Padre, std::move(Enlaces));
}
