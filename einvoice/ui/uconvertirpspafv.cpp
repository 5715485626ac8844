// The pending-invoicing window: its controls, the list and its detail, the search, the "Registro"
// tab and the drawing of the rows. Informing and converting are in uconvertirpspafv_informar.cpp.
#include "einvoice/ui/uconvertirpspafv.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/ui/globales_ui.h"
#include "einvoice/uconvertirpsp.h"
#include "einvoice/uventanaprincipalfe.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "settings/upermisos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A grid's rows drawn by one of the window's PrepareCanvas handlers.
class TDelegadoPrepareCanvas : public QStyledItemDelegate {
public:
  using TPreparar = std::function<void(const QModelIndex&, QStyleOptionViewItem&)>;
  // Padre becomes the QObject parent and so owns the delegate; the handler is moved in and kept
  // for the delegate's whole life.
  TDelegadoPrepareCanvas(QObject* Padre, TPreparar Preparar) : QStyledItemDelegate(Padre), preparar_(std::move(Preparar)) {}
  // Qt calls this for each cell it draws, so the handler must be quick. The base call comes first
  // because it fills text, font, palette and state from the model; run after the handler, it could
  // overwrite the handler's colours.
  void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override {
    QStyledItemDelegate::initStyleOption(Opcion, Indice);
    preparar_(Indice, *Opcion);
  }

private:
  // Called from the const initStyleOption. The lambdas stored here capture the window's this, so
  // the grid and its delegate must not outlive the window.
  TPreparar preparar_;
};

// Builds one column description for AsignarDatos. Field and mask are read as Latin-1, since they
// are plain ASCII, but the title is read as UTF-8 because titles such as "Razón Social" carry
// accents.
TColumnaGrilla Columna(const char* Campo, const char* Titulo, const char* Mascara = "",
                       TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = QString::fromUtf8(Titulo);
  c.Mascara = QLatin1String(Mascara);
  c.Pie = Pie;
  // Only a summed footer is bold; a count or an empty footer gets false here.
  c.PieNegrita = Pie == TPieColumna::Suma;
  return c;
}

// A column with no mask and no footer, marked to be shown as a check box.
TColumnaGrilla Casilla(const char* Campo, const char* Titulo) {
  TColumnaGrilla c = Columna(Campo, Titulo);
  c.Casilla = true;
  return c;
}

// The selected row in the theme's selection colour with a font that reads on it.
void ColorearSeleccion(QStyleOptionViewItem& Opcion) {
  // Rows that are not selected leave with the palette untouched, so callers can use this on any
  // row without checking first.
  if (!(Opcion.state & QStyle::State_Selected)) return;
  const QColor fondo = ObtenerTema().ColorSeleccion;
  Opcion.palette.setColor(QPalette::Highlight, fondo);
  Opcion.palette.setColor(QPalette::HighlightedText, ColorFuenteContraste(fondo));
}

// Common setup of the three grids: one whole row selected at a time, and a delegate that passes
// each cell to the given handler.
void PrepararGrilla(TGrillaConPie* Grilla, TDelegadoPrepareCanvas::TPreparar Preparar) {
  Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
  // setItemDelegate does not take ownership, so the grid is also passed as the parent; without it
  // nothing would delete the delegate.
  Grilla->setItemDelegate(new TDelegadoPrepareCanvas(Grilla, std::move(Preparar)));
}

}  // namespace

// Builds the controls first, then connects the signals, and calls FormCreate last because that one
// uses nearly all of them. Each control gets its member's name as object name, so it can be found
// by name.
TfrmConvertirPSPaFV::TfrmConvertirPSPaFV(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmConvertirPSPaFV"));
  setWindowTitle(QStringLiteral("Facturacion de pendientes"));
  resize(1200, 760);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("FACTURACIÓN DE PENDIENTES"));
  raiz->addWidget(Header);

  pcPestanias = new QTabWidget(this);
  pcPestanias->setObjectName(QStringLiteral("pcPestanias"));
  tsInformar = new QWidget(pcPestanias);
  tsInformar->setObjectName(QStringLiteral("tsInformar"));
  tsRegistro = new QWidget(pcPestanias);
  tsRegistro->setObjectName(QStringLiteral("tsRegistro"));
  pcPestanias->addTab(tsInformar, QStringLiteral("Informar"));
  pcPestanias->addTab(tsRegistro, QStringLiteral("Registro"));
  raiz->addWidget(pcPestanias, 1);

  // --- "Informar": the filter, the list, the counters and the detail ---
  auto* informar = new QVBoxLayout(tsInformar);
  gbFiltroVentas = new QGroupBox(tsInformar);
  gbFiltroVentas->setObjectName(QStringLiteral("gbFiltroVentas"));
  auto* filtro = new QHBoxLayout(gbFiltroVentas);
  cbVentasPendientes = new QComboBox(gbFiltroVentas);
  cbVentasPendientes->setObjectName(QStringLiteral("cbVentasPendientes"));
  // The order of the items matters: Pendientes() takes index 1 as PSPPorFacturar and any other
  // index as CAEAPorInformar. Inserting or reordering entries means changing that method too.
  cbVentasPendientes->addItems({QStringLiteral("CAEA por Informar"), QStringLiteral("PSP por facturar")});
  chkFiltroDeFecha = new QCheckBox(QStringLiteral("Filtro de Fecha"), gbFiltroVentas);
  chkFiltroDeFecha->setObjectName(QStringLiteral("chkFiltroDeFecha"));
  deVentasDesde = new QDateEdit(gbFiltroVentas);
  deVentasDesde->setObjectName(QStringLiteral("deVentasDesde"));
  lblGuion = new QLabel(QStringLiteral("-"), gbFiltroVentas);
  lblGuion->setObjectName(QStringLiteral("lblGuion"));
  deVentasHasta = new QDateEdit(gbFiltroVentas);
  deVentasHasta->setObjectName(QStringLiteral("deVentasHasta"));
  for (QDateEdit* d : {deVentasDesde, deVentasHasta}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  chkSoloEstePV = new QCheckBox(QStringLiteral("Solo este PV"), gbFiltroVentas);
  chkSoloEstePV->setObjectName(QStringLiteral("chkSoloEstePV"));
  chkPreguntarCliente = new QCheckBox(QStringLiteral("Preguntar Cliente"), gbFiltroVentas);
  chkPreguntarCliente->setObjectName(QStringLiteral("chkPreguntarCliente"));
  edtBuscarVenta = new TMostrovaLiteMaterialEdit(gbFiltroVentas);
  edtBuscarVenta->setObjectName(QStringLiteral("edtBuscarVenta"));
  // This caption has to agree with the search column that FormCreate sets at the start,
  // sRazonSocial; dbgVentasTitleClick later changes both together.
  edtBuscarVenta->Titulo->setText(QStringLiteral("Razón Social"));
  edtBuscarVenta->setMinimumWidth(200);
  btnMostrarVentas = new QPushButton(QStringLiteral("Mostrar"), gbFiltroVentas);
  btnMostrarVentas->setObjectName(QStringLiteral("btnMostrarVentas"));
  btnConvertirPSPaFV = new QPushButton(QStringLiteral("Informar uno"), gbFiltroVentas);
  btnConvertirPSPaFV->setObjectName(QStringLiteral("btnConvertirPSPaFV"));
  btnConvertirTodoPSPaFV = new QPushButton(QStringLiteral("Informar Todo"), gbFiltroVentas);
  btnConvertirTodoPSPaFV->setObjectName(QStringLiteral("btnConvertirTodoPSPaFV"));
  for (QWidget* w : std::initializer_list<QWidget*>{cbVentasPendientes, chkFiltroDeFecha, deVentasDesde, lblGuion, deVentasHasta,
                                                    chkSoloEstePV, chkPreguntarCliente})
    filtro->addWidget(w);
  filtro->addWidget(edtBuscarVenta, 1);
  for (QPushButton* b : {btnMostrarVentas, btnConvertirPSPaFV, btnConvertirTodoPSPaFV}) filtro->addWidget(b);
  informar->addWidget(gbFiltroVentas);

  dbgVentas = new TGrillaConPie(tsInformar);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  PrepararGrilla(dbgVentas, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgVentasPrepareCanvas(i, o); });
  informar->addWidget(dbgVentas, 3);

  auto* contadores = new QHBoxLayout;
  lblPorcentajeCAE = new QLabel(tsInformar);
  lblPorcentajeCAE->setObjectName(QStringLiteral("lblPorcentajeCAE"));
  lblPorcentajeCAEA = new QLabel(tsInformar);
  lblPorcentajeCAEA->setObjectName(QStringLiteral("lblPorcentajeCAEA"));
  lblPorcentajeCAEASinInformar = new QLabel(tsInformar);
  lblPorcentajeCAEASinInformar->setObjectName(QStringLiteral("lblPorcentajeCAEASinInformar"));
  lblTotalVentas = new QLabel(tsInformar);
  lblTotalVentas->setObjectName(QStringLiteral("lblTotalVentas"));
  for (QLabel* l : {lblPorcentajeCAE, lblPorcentajeCAEA, lblPorcentajeCAEASinInformar}) contadores->addWidget(l);
  contadores->addStretch(1);
  contadores->addWidget(lblTotalVentas);
  informar->addLayout(contadores);

  PageControl1 = new QTabWidget(tsInformar);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  tsDetalleVenta = new QWidget(PageControl1);
  tsDetalleVenta->setObjectName(QStringLiteral("tsDetalleVenta"));
  tsDetallePagos = new QWidget(PageControl1);
  tsDetallePagos->setObjectName(QStringLiteral("tsDetallePagos"));
  dbgVentasItems = new TGrillaConPie(tsDetalleVenta);
  dbgVentasItems->setObjectName(QStringLiteral("dbgVentasItems"));
  PrepararGrilla(dbgVentasItems, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgVentasItemsPrepareCanvas(i, o); });
  (new QVBoxLayout(tsDetalleVenta))->addWidget(dbgVentasItems);
  dbgDetallePagos = new TGrillaConPie(tsDetallePagos);
  dbgDetallePagos->setObjectName(QStringLiteral("dbgDetallePagos"));
  PrepararGrilla(dbgDetallePagos, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgDetallePagosPrepareCanvas(i, o); });
  (new QVBoxLayout(tsDetallePagos))->addWidget(dbgDetallePagos);
  PageControl1->addTab(tsDetalleVenta, QStringLiteral("Detalle"));
  PageControl1->addTab(tsDetallePagos, QStringLiteral("Pagos"));
  informar->addWidget(PageControl1, 2);

  // --- "Registro": today's report log ---
  auto* registro = new QVBoxLayout(tsRegistro);
  mRegistro = new QPlainTextEdit(tsRegistro);
  mRegistro->setObjectName(QStringLiteral("mRegistro"));
  mRegistro->setReadOnly(true);
  btnRecargarRegistro = new QPushButton(QStringLiteral("Recargar"), tsRegistro);
  btnRecargarRegistro->setObjectName(QStringLiteral("btnRecargarRegistro"));
  registro->addWidget(mRegistro, 1);
  registro->addWidget(btnRecargarRegistro, 0, Qt::AlignRight);

  // --- The footer: the progress of "Informar Todo" and the one button that closes ---
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  pgInformar = new QProgressBar(Footer);
  pgInformar->setObjectName(QStringLiteral("pgInformar"));
  // The bar goes in at position 1 of the footer's row with stretch 3. The cast guards against a
  // footer whose layout is not a QHBoxLayout; the bar is then still a child of the footer but is
  // not placed by its layout.
  if (auto* capa = qobject_cast<QHBoxLayout*>(Footer->layout())) capa->insertWidget(1, pgInformar, 3);
  raiz->addWidget(Footer);

  // Escape and F10 work as shortcuts for the two ways of ending the dialog: Action1 ends with
  // mrCancel, Action2 with mrOk.
  Action1 = CrearAccion(this, QStringLiteral("Action1"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  Action2 = CrearAccion(this, QStringLiteral("Action2"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  connect(Action1, &QAction::triggered, this, &TfrmConvertirPSPaFV::Action1Execute);
  connect(Action2, &QAction::triggered, this, &TfrmConvertirPSPaFV::Action2Execute);
  connect(Footer->Cancelar, &QAbstractButton::clicked, this, &TfrmConvertirPSPaFV::btnCancelarClick);
  connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmConvertirPSPaFV::btnAnularClick);
  connect(btnMostrarVentas, &QPushButton::clicked, this, &TfrmConvertirPSPaFV::btnMostrarVentasClick);
  connect(btnConvertirPSPaFV, &QPushButton::clicked, this, &TfrmConvertirPSPaFV::btnConvertirPSPaFVClick);
  connect(btnConvertirTodoPSPaFV, &QPushButton::clicked, this, &TfrmConvertirPSPaFV::btnConvertirTodoPSPaFVClick);
  // Connected after addItems, so the jump from index -1 to 0 while filling the combo calls no
  // handler. FormCreate calls cbVentasPendientesChange itself for the first state.
  connect(cbVentasPendientes, &QComboBox::currentIndexChanged, this, &TfrmConvertirPSPaFV::cbVentasPendientesChange);
  connect(chkPreguntarCliente, &QCheckBox::toggled, this, &TfrmConvertirPSPaFV::chkPreguntarClienteChange);
  connect(dbgVentas, &TGrillaConPie::TituloClic, this, &TfrmConvertirPSPaFV::dbgVentasTitleClick);
  connect(btnRecargarRegistro, &QPushButton::clicked, this, &TfrmConvertirPSPaFV::btnRecargarRegistroClick);
  // The page is compared by widget rather than by index, so the log is still read on showing the
  // right tab if the tabs are reordered.
  connect(pcPestanias, &QTabWidget::currentChanged, this, [this](int i) {
    if (pcPestanias->widget(i) == tsRegistro) tsRegistroShow();
  });
  // The handler changes only the palette and the format, not the value, so it does not trigger
  // this signal again.
  connect(pgInformar, &QProgressBar::valueChanged, this, &TfrmConvertirPSPaFV::pgInformarRedraw);
  // Must stay last: it reads and changes controls created above, among them the footer's buttons
  // and the progress bar.
  FormCreate();
}

TfrmConvertirPSPaFV::~TfrmConvertirPSPaFV() = default;

// Sets the starting state: search column, dates, column lists, visible buttons and theme. No sales
// are read here; that waits until the window is first shown.
void TfrmConvertirPSPaFV::FormCreate() {
  PreguntarCliente = chkPreguntarCliente->isChecked();
  // The column that the search text applies to until the operator clicks another column title.
  ColumnaBusqueda = QStringLiteral("sRazonSocial");
  // Both ends of the date range start at today, which makes it a range of one day.
  const QDate hoy = Ahora().date();
  deVentasDesde->setDate(hoy);
  deVentasHasta->setDate(hoy);
  // The three queries open on the calling thread's connection (the shared one on the main thread).
  if (!CreaEstructuraEnStringList(QStringLiteral("Ventas"), ColumnasVentas))
    EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden leer las columnas de Ventas"));
  // As with Ventas above, a failed read is only logged and the window still opens. The Ventas list
  // is what ConCAEA() looks at, so it has to be filled before the first Filtro().
  if (!CreaEstructuraEnStringList(QStringLiteral("VentasItems"), ColumnasVentasItems))
    EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden leer las columnas de VentasItems"));
  // From here on each change of the search text reloads the list.
  connect(edtBuscarVenta->Edit, &QLineEdit::textChanged, this, &TfrmConvertirPSPaFV::edtBuscarVentaChange);
  // Only the Cancelar button stays visible in the footer, and it is relabelled "OK". Its click
  // still goes to btnCancelarClick and so ends the dialog with mrCancel.
  Footer->Guardar->hide();
  Footer->Eliminar->hide();
  Footer->Cancelar->setText(QStringLiteral("OK"));
  pgInformar->hide();
  // Both buttons stay off until btnMostrarVentasClick has loaded a list with at least one row.
  btnConvertirPSPaFV->setEnabled(false);
  btnConvertirTodoPSPaFV->setEnabled(false);
  // Called by hand because the combo has sent no change signal yet; it hides the controls that the
  // first kind does not use.
  cbVentasPendientesChange();
  AplicarTemaFormulario(this);
  // Comes after the form's theme so that the bar's own colours are the last ones set.
  pgInformarRedraw();
}

// Qt sends this event every time the window is shown, for example after being hidden. m_mostrado
// lets FormShow run on the first one only, so showing the window again does not reload the list.
void TfrmConvertirPSPaFV::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

void TfrmConvertirPSPaFV::FormShow() {
  // The zero timer puts the first load off until control returns to the event loop, so the show
  // event is not held up by the queries. With this as context, the call is dropped if the window
  // is destroyed before then.
  QTimer::singleShot(0, this, &TfrmConvertirPSPaFV::btnMostrarVentasClick);
  cbVentasPendientesChange();
}

// Index -1 (nothing selected) also counts as CAEAPorInformar.
TPendientesFE TfrmConvertirPSPaFV::Pendientes() const {
  return cbVentasPendientes->currentIndex() == 1 ? TPendientesFE::PSPPorFacturar : TPendientesFE::CAEAPorInformar;
}

// Worked out on each call from the columns FormCreate read from Ventas, so the queries can be
// fitted to a table with or without the CAEA columns.
bool TfrmConvertirPSPaFV::ConCAEA() const { return TieneColumnasCAEA(ColumnasVentas); }

// Keeps the member equal to the check box; FormCreate copies the first value.
void TfrmConvertirPSPaFV::chkPreguntarClienteChange() { PreguntarCliente = chkPreguntarCliente->isChecked(); }

// Only visibility changes here. The hidden controls keep their values, and Filtro() copies them
// for both kinds together with Tipo.
void TfrmConvertirPSPaFV::cbVentasPendientesChange() {
  const bool psp = Pendientes() == TPendientesFE::PSPPorFacturar;
  for (QWidget* w : std::initializer_list<QWidget*>{chkFiltroDeFecha, deVentasDesde, deVentasHasta, lblGuion, edtBuscarVenta})
    w->setVisible(psp);
}

// Takes a copy of the controls' state at the moment of the call. VerVentas is not filled here:
// btnMostrarVentasClick sets it after asking for the permission, and code that needs it must do
// the same.
TFiltroPendientesFE TfrmConvertirPSPaFV::Filtro() const {
  TFiltroPendientesFE f;
  f.Tipo = Pendientes();
  f.ConCAEA = ConCAEA();
  f.FiltroDeFecha = chkFiltroDeFecha->isChecked();
  f.Desde = deVentasDesde->date();
  f.Hasta = deVentasHasta->date();
  f.SoloEstePV = chkSoloEstePV->isChecked();
  f.IdPV = idPV;
  f.Busqueda = edtBuscarVenta->Edit->text();
  f.ColumnaBusqueda = ColumnaBusqueda;
  return f;
}

// Disabling the group box disables everything inside it, including the search box, which loses the
// keyboard focus; edtBuscarVentaChange gives it back.
void TfrmConvertirPSPaFV::HabilitarFiltro(bool Habilitado) { gbFiltroVentas->setEnabled(Habilitado); }

// The log entry is written before the dialog opens, so the error is recorded even while the
// message waits for an answer.
void TfrmConvertirPSPaFV::MostrarError(const QString& Texto) {
  EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV ERROR: ") + Texto);
  MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
}

// Gives the field of the query's current row as text. A closed query, an empty one and a missing
// column all give an empty string, so callers cannot tell these cases apart.
QString TfrmConvertirPSPaFV::CampoActual(const char* Campo) {
  if (!sqlqyVentas.Active() || sqlqyVentas.IsEmpty()) return {};
  const std::optional<TCampo> c = sqlqyVentas.FindField(QLatin1String(Campo));
  return c ? c->AsString() : QString();
}

// Reads the counts for the filter, keeps them in the window's members and writes the four labels.
// A failed read is logged and the labels are still written, from whatever c then holds.
void TfrmConvertirPSPaFV::MostrarContadores(const TFiltroPendientesFE& Filtro) {
  TContadoresPendientesFE c;
  if (!LeerContadoresPendientesFE(Filtro, c))
    EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden contar las ventas"));
  CantidadCAE = c.CantidadCAE;
  CantidadCAEAInformado = c.CantidadCAEAInformado;
  CantidadCAEASinInformar = c.CantidadCAEASinInformar;
  CantidadTotal = c.CantidadTotal;
  const TEtiquetasPendientesFE e = EtiquetasPendientesFE(c);
  lblPorcentajeCAE->setText(e.PorcentajeCAE);
  lblPorcentajeCAEA->setText(e.PorcentajeCAEA);
  lblPorcentajeCAEASinInformar->setText(e.PorcentajeCAEASinInformar);
  lblTotalVentas->setText(e.TotalVentas);
}

// Reloads the list from the current filter. The filter is disabled and the wait cursor set while
// it works, and both are undone near the end. It is also called by the first show and by each
// change of the search text.
void TfrmConvertirPSPaFV::btnMostrarVentasClick() {
  // The main window may not exist, hence the check. Its CAEA informing is told to stop before the
  // list is read again.
  if (const auto v = VentanaPrincipalFE()) v->DetenerInformarCAEA();
  // Closed before the try, so an exception ahead of the load leaves no rows of the previous list
  // behind.
  sqlqyVentas.Close();
  pgInformar->hide();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  HabilitarFiltro(false);
  try {
    TFiltroPendientesFE f = Filtro();
    QString error;
    // A refused permission does not stop the load: the answer travels in the filter to the
    // counters and the list. The text returned in error is not shown.
    f.VerVentas = VerificarPermiso(QString(), QString(), QStringLiteral("actVerVentas"), error);
    // Takes the same filter object as the list below, with the permission already set.
    MostrarContadores(f);
    if (!CargarQueryDesdeFS(SentenciaPendientesFE(f), sqlqyVentas))
      EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden leer las ventas pendientes"));
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": btnMostrarVentasClick ERROR: ") + MensajeDe(e));
  }
  // Outside the try, so it also follows a logged failure; the grid and the detail then reflect the
  // query as it was left instead of the old list.
  AsignarGrillaVentas();
  HabilitarFiltro(true);
  QGuiApplication::restoreOverrideCursor();
  const bool hayFilas = sqlqyVentas.Active() && !sqlqyVentas.IsEmpty();
  // What the operator was shown, for support: the kind and how many sales it listed.
  EscribirLog(QStringLiteral("Facturacion pendientes: ") + cbVentasPendientes->currentText() + QStringLiteral(", ") +
              QString::number(sqlqyVentas.Active() ? sqlqyVentas.RecordCount() : 0) + QStringLiteral(" ventas"));
  // Informing needs at least one listed sale, so an empty or failed load turns both buttons off.
  btnConvertirPSPaFV->setEnabled(hayFilas);
  btnConvertirTodoPSPaFV->setEnabled(hayFilas);
}

// Binds the query to the grid, puts query and grid on the first row and loads that sale's detail.
void TfrmConvertirPSPaFV::AsignarGrillaVentas() {
  // The footer shows the number of rows under "Fecha" and the sum of rTotBruto under "Total".
  dbgVentas->AsignarDatos(&sqlqyVentas,
                          {Columna("fDocumento", "Fecha", "", TPieColumna::Cantidad), Columna("idTipoDoc", "Tipo"),
                           Columna("Comprobante", "Comprobante"), Columna("sRazonSocial", "Razón Social"),
                           Columna("sCuit", "CUIT"), Columna("rTotBruto", "Total", "#,##0.00", TPieColumna::Suma),
                           Columna("CAE", "CAE"), Columna("CAEFchVto", "Vto. CAE"), Columna("sCondVenta", "Condición"),
                           Casilla("bAnulado", "Anulado"), Columna("fCarga", "Carga"), Columna("sCodVendedor", "Vendedor")});
  if (QItemSelectionModel* s = dbgVentas->selectionModel())
    connect(s, &QItemSelectionModel::currentRowChanged, this, &TfrmConvertirPSPaFV::SeguirFilaActual);
  if (sqlqyVentas.Active() && !sqlqyVentas.IsEmpty()) {
    sqlqyVentas.First();
    // Selecting row 0 would otherwise reach SeguirFilaActual and load the detail, which the last
    // line loads anyway. With the signals blocked it is read once.
    QSignalBlocker b(dbgVentas->selectionModel());
    dbgVentas->selectRow(0);
  }
  // Also needed when the list is empty: it closes the two detail queries, so the lower grids do
  // not keep the previous sale.
  dssqlqyVentasDataChange();
}

// Moves the query to the row selected in the grid. The grid's row number is used directly as the
// query's, so the grid must show the rows in query order: selecting the fourth row calls
// MoverA(3). When the move fails, the detail stays as it was.
void TfrmConvertirPSPaFV::SeguirFilaActual() {
  const QModelIndex i = dbgVentas->currentIndex();
  if (!i.isValid() || !sqlqyVentas.Active() || !sqlqyVentas.MoverA(i.row())) return;
  dssqlqyVentasDataChange();
}

// Loads the lines and the payments of the sale the query stands on. Callers must move sqlqyVentas
// first, since the id comes from its current row.
void TfrmConvertirPSPaFV::dssqlqyVentasDataChange() {
  // Both are closed before looking at the id, so without a current sale the two grids end up
  // empty.
  sqlqyVentasItems.Close();
  sqlqyDetallePagos.Close();
  const QString id = CampoActual("id");
  // The two reads are independent: if the lines cannot be read, that is logged and the payments
  // are still tried.
  if (!id.isEmpty()) {
    if (!CargarQueryDesdeFS(SentenciaItemsPendienteFE(id), sqlqyVentasItems))
      EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden leer los items de ") + id);
    if (!CargarQueryDesdeFS(SentenciaPagosPendienteFE(id), sqlqyDetallePagos))
      EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmConvertirPSPaFV no se pueden leer los pagos de ") + id);
  }
  // Assigned even when nothing was read, so the headings stay in place. The footers count the
  // lines and add up rTotal.
  dbgVentasItems->AsignarDatos(&sqlqyVentasItems,
                               {Columna("sCodProducto", "Código", "", TPieColumna::Cantidad), Columna("sProducto", "Producto"),
                                Columna("rCantidad", "Cantidad", "#,##0.00"), Columna("rPrecioU", "Precio", "#,##0.00"),
                                Columna("rDescuentos", "Descuentos", "#,##0.00"), Columna("rPorcIVA", "% IVA", "0.00"),
                                Columna("rTotal", "Total", "#,##0.00", TPieColumna::Suma)});
  dbgDetallePagos->AsignarDatos(&sqlqyDetallePagos,
                                {Columna("fMovimiento", "Fecha", "", TPieColumna::Cantidad), Columna("sCondPago", "Medio"),
                                 Columna("sRefPago", "Referencia"), Columna("rImporte", "Importe", "#,##0.00", TPieColumna::Suma),
                                 Columna("sOperadorCreacion", "Operador")});
}

// A click on a column title makes that column the one to search. After a click on "CUIT" the
// caption reads "CUIT" and the next text typed is looked up in sCuit. Inside this method the
// parameter Columna hides the helper function of the same name.
void TfrmConvertirPSPaFV::dbgVentasTitleClick(int Columna) {
  const TColumnaGrilla* c = dbgVentas->ColumnaVisible(Columna);
  // ColumnaVisible gives null when the number matches no column; the search column then stays as
  // it was.
  if (!c) return;
  ColumnaBusqueda = c->Campo;
  edtBuscarVenta->Titulo->setText(c->Titulo);
  edtBuscarVenta->Edit->setFocus();
}

// Reloads the list for each change of the text, then repairs the search box: the reload disables
// the filter group, which takes the focus away. The cursor goes to the end, so typing "ab" flows
// on, but an edit in the middle also leaves it at the end.
void TfrmConvertirPSPaFV::edtBuscarVentaChange() {
  btnMostrarVentasClick();
  QLineEdit* e = edtBuscarVenta->Edit;
  e->setCursorPosition(int(e->text().size()));
  // The box is hidden for "CAEA por Informar", and a hidden box is not given the focus.
  if (e->isVisible()) e->setFocus();
}

// The file name is worked out from today's date on each call, so after midnight a reload turns to
// the new day's file. If that file is missing or cannot be opened, the text already shown stays.
void TfrmConvertirPSPaFV::tsRegistroShow() {
  QFile f(ArchivoRegistroInformes(Ahora().date()));
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
  // Replaces the whole text, read as UTF-8; the QFile closes itself when the method ends.
  mRegistro->setPlainText(QString::fromUtf8(f.readAll()));
}

void TfrmConvertirPSPaFV::btnRecargarRegistroClick() { tsRegistroShow(); }

// Sets the bar's colours from the current theme, with a text colour that contrasts with the accent
// over the filled part and the theme's text colour over the rest.
void TfrmConvertirPSPaFV::pgInformarRedraw() {
  const TMostrovaTheme& tema = ObtenerTema();
  QPalette p = pgInformar->palette();
  p.setColor(QPalette::Highlight, tema.ColorAcento);
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(tema.ColorAcento));
  p.setColor(QPalette::Text, tema.ColorTexto);
  p.setColor(QPalette::WindowText, tema.ColorTexto);
  pgInformar->setPalette(p);
  // Shows the count instead of a percentage: value 3 with maximum 20 reads "3 / 20".
  pgInformar->setFormat(QStringLiteral("%v / %m"));
}

void TfrmConvertirPSPaFV::btnCancelarClick() { done(mrCancel); }
void TfrmConvertirPSPaFV::Action1Execute() { done(mrCancel); }
// Ends with mrOk, unlike the footer button that is also labelled "OK".
void TfrmConvertirPSPaFV::Action2Execute() { done(mrOk); }
void TfrmConvertirPSPaFV::btnAnularClick() {}

// Chooses colours and font for one cell of the sales list. A selected row gets only the selection
// colours and returns, so red and strike-out are not seen while it is selected.
void TfrmConvertirPSPaFV::dbgVentasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion) {
  if (Opcion.state & QStyle::State_Selected) {
    ColorearSeleccion(Opcion);
    return;
  }
  // Reads by the row being drawn, not the query's current row, because the grid draws many rows
  // while the query stands on one.
  auto valor = [&](const char* Campo) { return dbgVentas->ValorEnFila(Indice.row(), QLatin1String(Campo)); };
  // The decision itself is made in EstiloPendienteFE from the document type, the two CAEA columns
  // and the voided mark; this method only turns the answer into palette and font.
  const TEstiloPendienteFE e = EstiloPendienteFE(valor("idTipoDoc").toString(), valor(kColumnaPVCAEA),
                                                 valor(kColumnaCAEAInformado), valor("bAnulado").toString());
  if (e.Rojo) {
    Opcion.palette.setColor(QPalette::Text, QColor(Qt::red));
    Opcion.palette.setColor(QPalette::WindowText, QColor(Qt::red));
  }
  // Independent of the red text, so a row can be red, struck out, or both.
  if (e.Tachado) Opcion.font.setStrikeOut(true);
}

// The lines of a sale have no style of their own beyond the selection, so the cell's index is not
// needed.
void TfrmConvertirPSPaFV::dbgVentasItemsPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  ColorearSeleccion(Opcion);
}

// Same as for the lines: only the selected payment is coloured.
void TfrmConvertirPSPaFV::dbgDetallePagosPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  ColorearSeleccion(Opcion);
}
