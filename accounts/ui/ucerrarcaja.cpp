// The closing window's life cycle and commands: creation, showing and the refresh after it, the
// tabs, the totals shown, the bill count's grid and keypad, the closing, and the guided tour.
#include "accounts/ui/ucerrarcaja.h"

#include "accounts/uventanaprincipalcuentas.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uonboarding.h"
#include "kit/uventanas.h"
#include "checkout/ufiltroimporte.h"
#include "checkout/ui/utotaltarjetas.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Importe(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }

}  // namespace

TfrmCerrarCaja::TfrmCerrarCaja(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmCerrarCaja"));
  setWindowTitle(QStringLiteral("Cerrar Caja"));
  resize(1100, 720);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* cabecera = new QHBoxLayout;
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("CERRAR CAJA"));
  btnHelp = new QToolButton(this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setText(QStringLiteral("?"));
  sbAgregarFamilia = new QToolButton(this);
  sbAgregarFamilia->setObjectName(QStringLiteral("sbAgregarFamilia"));
  sbAgregarFamilia->setText(QStringLiteral("+"));
  sbAgregarFamilia->setToolTip(QStringLiteral("Nuevo Movimiento de Caja"));
  cabecera->addWidget(Header, 1);
  cabecera->addWidget(sbAgregarFamilia);
  cabecera->addWidget(btnHelp);
  raiz->addLayout(cabecera);

  auto* tabs = new QHBoxLayout;
  btnCaja = new QPushButton(QStringLiteral("Caja"), this);
  btnStock = new QPushButton(QStringLiteral("Control de Stock"), this);
  btnInformes = new QPushButton(QStringLiteral("Informes del Cierre"), this);
  btnDelivery = new QPushButton(QStringLiteral("Delivery"), this);
  const char* nombres[] = {"btnCaja", "btnStock", "btnInformes", "btnDelivery"};
  QPushButton* botones[] = {btnCaja, btnStock, btnInformes, btnDelivery};
  // The tab buttons take no keyboard focus from a click. Clicking the tab already shown unchecks
  // it for a moment, but the click also triggers its action and MostrarTab checks it again.
  for (int i = 0; i < 4; ++i) {
    botones[i]->setObjectName(QLatin1String(nombres[i]));
    botones[i]->setCheckable(true);
    botones[i]->setFocusPolicy(Qt::NoFocus);
    botones[i]->setMinimumHeight(34);
    tabs->addWidget(botones[i]);
  }
  tabs->addStretch(1);
  raiz->addLayout(tabs);
  // The builders create the panels and the controls inside them; the layout loop and the
  // connections further down use those pointers, so these calls have to stay ahead of both.
  ConstruirCaja();
  ConstruirStock();
  ConstruirInformes();
  ConstruirDelivery();
  for (QWidget* p : {pnlCaja, pnlStock, pnlInformes, pnlDelivery}) raiz->addWidget(p, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  raiz->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  actMostrarCaja = CrearAccion(this, QStringLiteral("actMostrarCaja"), QStringLiteral("Caja"), {});
  actMostrarStock = CrearAccion(this, QStringLiteral("actMostrarStock"), QStringLiteral("Control de Stock"), {});
  actMostrarInforme = CrearAccion(this, QStringLiteral("actMostrarInforme"), QStringLiteral("Informes del Cierre"), {});
  actMostrarDelivery = CrearAccion(this, QStringLiteral("actMostrarDelivery"), QStringLiteral("Delivery"), {});
  actNuevoMovCaja = CrearAccion(this, QStringLiteral("actNuevoMovCaja"), QStringLiteral("Nuevo Movimiento de Caja"), {});
  actImprimir = CrearAccion(this, QStringLiteral("actImprimir"), QStringLiteral("Imprimir"), {});
  ActVerHistorial = CrearAccion(this, QStringLiteral("ActVerHistorial"), QStringLiteral("Ver Historial"), {});
  connect(actGrabar, &QAction::triggered, this, &TfrmCerrarCaja::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmCerrarCaja::actCancelarExecute);
  connect(actMostrarCaja, &QAction::triggered, this, &TfrmCerrarCaja::actMostrarCajaExecute);
  connect(actMostrarStock, &QAction::triggered, this, &TfrmCerrarCaja::actMostrarStockExecute);
  connect(actMostrarInforme, &QAction::triggered, this, &TfrmCerrarCaja::actMostrarInformeExecute);
  connect(actMostrarDelivery, &QAction::triggered, this, &TfrmCerrarCaja::actMostrarDeliveryExecute);
  connect(actNuevoMovCaja, &QAction::triggered, this, &TfrmCerrarCaja::actNuevoMovCajaExecute);
  connect(actImprimir, &QAction::triggered, this, [this] { Cierre.ImprimirStock(); });
  connect(ActVerHistorial, &QAction::triggered, this, &TfrmCerrarCaja::ActVerHistorialExecute);
  // Buttons go through the actions instead of calling the slots. QAction::trigger does nothing
  // while the action is disabled, so its enabled state governs clicks and shortcuts alike.
  connect(btnCaja, &QPushButton::clicked, actMostrarCaja, &QAction::trigger);
  connect(btnStock, &QPushButton::clicked, actMostrarStock, &QAction::trigger);
  connect(btnInformes, &QPushButton::clicked, actMostrarInforme, &QAction::trigger);
  connect(btnDelivery, &QPushButton::clicked, actMostrarDelivery, &QAction::trigger);
  connect(sbAgregarFamilia, &QToolButton::clicked, actNuevoMovCaja, &QAction::trigger);
  connect(btnHelp, &QToolButton::clicked, this, &TfrmCerrarCaja::btnHelpClick);
  connect(btnImprimir, &QPushButton::clicked, actImprimir, &QAction::trigger);
  connect(bbtnActualizar, &QPushButton::clicked, this, &TfrmCerrarCaja::bbtnActualizarClick);
  connect(edtBuscar, &QLineEdit::textChanged, this, &TfrmCerrarCaja::edtBuscarChange);
  connect(bbtnMostrarInforme, &QPushButton::clicked, this, &TfrmCerrarCaja::bbtnMostrarInformeClick);
  connect(btnImprimirInforme, &QPushButton::clicked, this, &TfrmCerrarCaja::btnImprimirInformeClick);
  connect(bbtnMostrarDelivery, &QPushButton::clicked, this, &TfrmCerrarCaja::bbtnMostrarDeliveryClick);
  connect(btnImprimirDelivery, &QPushButton::clicked, this, [this] { Cierre.ImprimirDeliveryElegido(); });
  dbgProductos->addAction(ActVerHistorial);
  // Every change of the rider row re-reads that rider's sales.
  connect(dbgDelivery, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (Cierre.sqlqyDelivery.MoverA(i.row())) MostrarDetalleDelivery();
  });
  // The stock history belongs to the catalogue: the command is there while the main window offers it.
  ActVerHistorial->setEnabled(VentanaPrincipalCuentas()->HistorialStockDisponible());
  // A total typed by hand goes to Cierre first, because MostrarFaltante takes its text and colour
  // from there. A total computed from the bills is written with this signal blocked, so it is not
  // taken for typing.
  connect(edtTotalBilletes, &QLineEdit::textChanged, this, [this](const QString& Texto) {
    Cierre.TotalTipeado(Texto);
    MostrarFaltante();
  });
  connect(dbgBilletesXMovCaja, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (m_cargandoGrilla || !Item || Item->column() != 1) return;
    // An empty cell is passed on as a null count, which keeps it apart from a typed 0; text that
    // is no number becomes 0 through toInt. So "12" gives 12 and blanks give null.
    Cierre.AsignarCantidad(Item->row(), Item->text().trimmed().isEmpty() ? QVariant() : QVariant(Item->text().toInt()));
    // Reloading puts new items in the table, and setItem deletes the old ones, so Item must not be
    // used after this call.
    CargarGrillaBilletes();
    MostrarFaltante();
  });

  // FormCreate.
  Cierre.PuedeVerSobrante = [] {
    QString error;
    return VerificarPermiso(QString(), QString(), QStringLiteral("actVerSobranteDeCaja"), error) && error.isEmpty();
  }();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    connect(Footer->Guardar, &QAbstractButton::clicked, actGrabar, &QAction::trigger);
    Footer->Guardar->setEnabled(false);
  }
  if (Footer->Cancelar) connect(Footer->Cancelar, &QAbstractButton::clicked, actCancelar, &QAction::trigger);
  // OK stays off, on both the action and the footer button, until AfterShow has read the totals.
  actGrabar->setEnabled(false);
  Cierre.idCaja.clear();
  edtTotalBilletes->setText(FormatearImporte(0));
  btnImprimir->setEnabled(UsarImpresoraPOS &&
                          (ProtocoloImpresoraPOS == QLatin1String("ESC/POS") || ProtocoloImpresoraPOS == QLatin1String("RASTER")) &&
                          iTipo > 0);
  // These hooks let Cierre reach this window and the main one without knowing either. They have to
  // be set before the first ActualizarTotales, so that movement rows have somewhere to go.
  Cierre.CreoTipoMovCaja = [this](const QString& Tipo, double Saldo) { CreoTipoMovCaja(Tipo, Saldo); };
  // User input is held back while events are processed, so the screen can repaint during long work
  // but a key press or click cannot start another command in the middle of it.
  Cierre.ProcesarEventos = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  Cierre.CierreZ = [] { VentanaPrincipalCuentas()->CierreZ(); };
  // If the main window has a cash movement table in memory, Cierre works on that one; otherwise it
  // keeps the pointer it already has.
  if (TMemTable* mov = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("tblMovCaja"))) Cierre.tblMovCaja = mov;
  for (QWidget* g : {static_cast<QWidget*>(dbgBilletesXMovCaja), static_cast<QWidget*>(dbgProductos),
                     static_cast<QWidget*>(dbgProductos1), static_cast<QWidget*>(dbgDelivery),
                     static_cast<QWidget*>(dbgDelivery1)})
    ColorearSeleccion(g);
  AplicarTemaFormulario(this);
  MostrarTab(btnCaja, pnlCaja);
}

// Members such as Cierre are destroyed after this body but before the base class deletes the child
// widgets. Widgets that use its tables are therefore disconnected or deleted here by hand, while
// the tables still exist.
TfrmCerrarCaja::~TfrmCerrarCaja() {
  // A cell still being edited hands its text over when its editor goes with the children, after
  // the closing's tables are gone: the count grid no longer writes into them from here on.
  QObject::disconnect(dbgBilletesXMovCaja, nullptr, this, nullptr);
  // The grids read the window's tables: they go first.
  delete dbgProductos;
  delete dbgProductos1;
  delete dbgDelivery;
  delete dbgDelivery1;
  if (VentanaGuia) delete VentanaGuia.data();
}

// Qt sends a show event each time the window becomes visible again, for instance after being
// hidden; m_mostrada limits the preparation to the first one.
void TfrmCerrarCaja::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrada) return;
  m_mostrada = true;
  // FormShow.
  chkCierreZ->setChecked(false);
  chkImprimirInformeFinancieroPorFamilias->setChecked(false);
  chkImprimirInformeFinancieroPorFamilias->hide();
  // The Z closing is offered only when iTipo is 2 and the main window has it available.
  // actGrabarExecute looks at the visibility again, so a hidden box does not count as chosen.
  chkCierreZ->setVisible(iTipo == 2 && VentanaPrincipalCuentas()->CierreZDisponible());
  TMemTable* delivery = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("Delivery"));
  btnDelivery->setVisible(delivery && delivery->Active() && !delivery->IsEmpty());
  EscribirLogTiempo(QStringLiteral("Cerrar Caja - Show"));
  const TAvisoPendientes aviso = AvisoDocumentosPendientes();
  lblAvisoCAEA->setText(aviso.Caption);
  lblAvisoCAEA->setVisible(aviso.Visible);
  // The zero timer fires once control is back in the event loop, so the window can appear before
  // the slow reading starts. With the window as receiver, the call is dropped if it is destroyed
  // earlier.
  QTimer::singleShot(0, this, &TfrmCerrarCaja::AfterShow);
}

// A failure to create the indexes is only logged and the totals are still read. If reading the
// totals fails, the method returns with OK still disabled, so the box cannot be closed on amounts
// that were not read.
void TfrmCerrarCaja::AfterShow() {
  EscribirLogTiempo(QStringLiteral("Cerrar Caja - AfterShow"));
  try {
    Modelo::CreaIndices(QStringLiteral("MovCaja"));
    EscribirLogTiempo(QStringLiteral("Cerrar Caja - CreaIndices MovCaja"));
    Modelo::CreaIndices(QStringLiteral("Ventas"));
    EscribirLogTiempo(QStringLiteral("Cerrar Caja - CreaIndices Ventas"));
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Cerrar Caja - CreaIndices: ") + MensajeDe(e));
  }
  if (!ActualizarTotales()) return;
  actGrabar->setEnabled(true);
  if (Footer->Guardar) Footer->Guardar->setEnabled(true);
  if (Cashlogy) {
    // The answer may come after the window is gone, so the callback holds a guarded pointer and
    // checks it first. An unsuccessful answer changes nothing; a good one updates Cierre, and the
    // grid and difference are redrawn from it.
    QPointer<TfrmCerrarCaja> yo(this);
    IniciarConsultaNivelesCashlogy([yo](bool Exito, const QString& Respuesta) {
      if (!yo || !Exito) return;
      yo->Cierre.NivelesCashlogyRecibidos(Respuesta);
      yo->CargarGrillaBilletes();
      yo->MostrarFaltante();
    });
  }
}

void TfrmCerrarCaja::done(int Resultado) {
  // FormClose: a visible tour closes with the window.
  if (VentanaGuia && VentanaGuia->isVisible()) VentanaGuia->close();
  TfrmBase::done(Resultado);
}

// Reads the amounts again and redraws them, bringing the cash tab to the front. It gives false
// when Cierre throws, and then the totals and the family list are not redrawn; AfterShow relies on
// that result.
bool TfrmCerrarCaja::ActualizarTotales() {
  // The movement panels of the previous refresh go.
  while (MovCajaFilas->count() > 1) {
    // The last item stays as the end of the layout, because CreoTipoMovCaja inserts before it:
    // with three rows the count is 4 and three are taken. takeAt hands over ownership, so both the
    // widget and the layout item are deleted.
    QLayoutItem* item = MovCajaFilas->takeAt(0);
    delete item->widget();
    delete item;
  }
  actMostrarCajaExecute();
  actNuevoMovCaja->setVisible(VentanaPrincipalCuentas()->NuevoMovCajaVisible());
  actNuevoMovCaja->setEnabled(VentanaPrincipalCuentas()->NuevoMovCajaDisponible());
  sbAgregarFamilia->setVisible(actNuevoMovCaja->isVisible());
  sbAgregarFamilia->setEnabled(actNuevoMovCaja->isEnabled());
  lblOperador->setText(UsuarioLogin);
  lblPuntoDeVenta->setText(QStringLiteral("Punto de Venta ") + QString::number(idPV));
  try {
    Cierre.ActualizarTotales();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    CargarGrillaBilletes();
    return false;
  }
  MostrarTotales();
  lblFechaApertura->setText(Cierre.TextoFechaApertura());
  CargarGrillaBilletes();
  // Focus goes to the first count cell so that counting can begin at once. A hidden or empty grid
  // is left alone, as cell (0, 1) would not be there to use.
  if (dbgBilletesXMovCaja->isVisible() && dbgBilletesXMovCaja->rowCount() > 0) {
    dbgBilletesXMovCaja->setFocus();
    dbgBilletesXMovCaja->setCurrentCell(0, 1);
  }
  cbFamilias->clear();
  TMemTable& f = Cierre.Familias;
  if (f.Active())
    for (int i = 0; i < f.RecordCount(); ++i)
      cbFamilias->addItem(f.ValorEnFila(i, f.IndiceCampo(QStringLiteral("sFamilia"))).toString(),
                          f.ValorEnFila(i, f.IndiceCampo(QStringLiteral("id"))));
  if (cbFamilias->count() > 0) cbFamilias->setCurrentIndex(0);
  return true;
}

// The operator's right is evaluated anew before it is read, since VisibilidadTotales decides from
// PuedeVerVentas which panels appear. Amounts are written to the hidden labels too.
void TfrmCerrarCaja::MostrarTotales() {
  TCierreCaja::EvaluarPuedeVerVentas();
  const TVisibilidadCierre v = VisibilidadTotales(PuedeVerVentas);
  const struct {
    QWidget* w;
    bool visible;
  } reglas[] = {{PnlTotales, v.PnlTotales},       {pnlTotal, v.pnlTotal},         {pnlEfectivo, v.pnlEfectivo},
                {pnlACredito, v.pnlACredito},     {pnlCobranza, v.pnlCobranza},   {pnlCobranza1, v.pnlCobranza1},
                {pnlTarjetas, v.pnlTarjetas},     {pnlTransferencias, v.pnlTransferencias},
                {pnlCheques, v.pnlCheques},       {btnInformes, v.btnInformes},   {lblFaltante, v.lblFaltante},
                {pnlGiftCards, v.pnlGiftCards},   {chkImprimirInformeFinancieroPorFamilias, v.chkImprimirInformeFinancieroPorFamilias},
                {pnlMercadoPago, v.pnlMercadoPago}, {pnlCashOutMP, v.pnlCashOutMP}, {pnlSuperPos, v.pnlSuperPos},
                {pnlPayway, v.pnlPayway},         {pnlUnicobros, v.pnlUnicobros}, {pnlQRBind, v.pnlQRBind},
                {pnlClover, v.pnlClover},         {pnlPosnet, v.pnlPosnet},       {pnlMovCajaTitulo, true},
                {pnlMovCaja, true}};
  for (const auto& r : reglas) r.w->setVisible(r.visible);
  actMostrarInforme->setVisible(v.btnInformes);
  chkImprimirInformeFinancieroPorFamilias->setChecked(false);
  const TCierreCaja& c = Cierre;
  const struct {
    QLabel* l;
    double valor;
  } etiquetas[] = {{lblSaldoInicial, c.SaldoInicial}, {lblVentas, c.SumaVentas()},   {lblEfectivo, c.TotalEfectivo},
                   {lblTotalCashOutMP, c.TotalCashOutMP}, {lblCobranzas, c.TotalCobranzasEfectivo},
                   {lblCobranzas1, c.TotalCobranzasOtras}, {lblTarjeta, c.TotalTarjetas}, {lblPosnet, c.TotalPosnet},
                   {lblClover, c.TotalClover},         {lblMercadoPago, c.TotalMercadoPago}, {lblQRBind, c.TotalQRBind},
                   {lblSuperPos, c.TotalSuperPos},     {lblCredito, c.TotalACredito}, {lblSaldoCaja, c.SaldoCaja},
                   {lblMovCaja, c.TotalMovCaja},       {lblGiftCards, c.TotalGiftCards},
                   {lblTransferencia, c.TotalTransferencias}, {lblCheque, c.TotalCheques},
                   {lblUnicobros, c.TotalUnicobros},   {lblPayway, c.TotalPayway},
                   {lblPagar[0], c.TotalPagar20},      {lblPagar[1], c.TotalPagar21}, {lblPagar[2], c.TotalPagar22},
                   {lblPagar[3], c.TotalPagar23},      {lblPagar[4], c.TotalPagar24}};
  for (const auto& e : etiquetas) e.l->setText(Importe(e.valor));
  // The five payment slots share one index across the arrays: slot 0 takes its caption from
  // CaptionPagar[0] and its amount from TotalPagar20, slot 4 from CaptionPagar[4] and
  // TotalPagar24.
  for (size_t i = 0; i < 5; ++i) {
    lblTotalPagar[i]->setText(c.CaptionPagar[i]);
    if (c.PanelPagarVisible[i]) pnlPagar[i]->show();
  }
  MostrarFaltante();
}

// Adds one movement line. Position count - 1 is just before the last layout item, so lines appear
// in the order of the calls: with 3 items the new one goes to index 2 and the last moves to 3.
void TfrmCerrarCaja::CreoTipoMovCaja(const QString& Tipo, double Saldo) {
  auto* p = new QFrame(pnlMovCaja);
  p->setFixedHeight(32);
  auto* fila = new QHBoxLayout(p);
  fila->setContentsMargins(10, 0, 6, 0);
  auto* izquierda = new QLabel(Tipo, p);
  izquierda->setFixedWidth(365);
  QFont f = izquierda->font();
  f.setPointSize(10);
  izquierda->setFont(f);
  auto* derecha = new QLabel(Importe(Saldo), p);
  derecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QColor texto = ObtenerTema().ColorTexto;
  for (QLabel* l : {izquierda, derecha}) {
    QPalette pal = l->palette();
    if (texto.isValid()) pal.setColor(QPalette::WindowText, texto);
    l->setPalette(pal);
  }
  fila->addWidget(izquierda);
  fila->addWidget(derecha, 1);
  MovCajaFilas->insertWidget(MovCajaFilas->count() - 1, p);
}

// The type has to be set before the window runs, since EjecutarModal returns only after it is
// closed.
void TfrmCerrarCaja::AbrirDetalle(int Tipo) {
  TfrmTotalTarjetas detalle(this);
  AplicarEncabezado(&detalle);
  detalle.SetTipo(Tipo);
  (void)EjecutarModal(detalle);
}

// Compares pointers, so the given button and panel stay on and the other three of each go off; the
// two must belong to the same tab.
void TfrmCerrarCaja::MostrarTab(QPushButton* Boton, QWidget* Panel) {
  for (QPushButton* b : {btnCaja, btnStock, btnInformes, btnDelivery}) b->setChecked(b == Boton);
  for (QWidget* p : {pnlCaja, pnlStock, pnlInformes, pnlDelivery}) p->setVisible(p == Panel);
  // OK stays on every tab: the cashier closes the box after the stock check without looking for
  // the button again (pressed elsewhere, it brings the cash tab back first).
}

void TfrmCerrarCaja::actMostrarCajaExecute() { MostrarTab(btnCaja, pnlCaja); }
void TfrmCerrarCaja::actMostrarStockExecute() { MostrarTab(btnStock, pnlStock); }
void TfrmCerrarCaja::actMostrarInformeExecute() { MostrarTab(btnInformes, pnlInformes); }
void TfrmCerrarCaja::actMostrarDeliveryExecute() { MostrarTab(btnDelivery, pnlDelivery); }

void TfrmCerrarCaja::actCancelarExecute() { done(mrCancel); }

// The main window is asked again because availability may have changed since the last refresh. The
// refresh afterwards brings a new movement into the totals and runs whatever came of the command.
void TfrmCerrarCaja::actNuevoMovCajaExecute() {
  auto principal = VentanaPrincipalCuentas();
  if (!principal->NuevoMovCajaDisponible()) return;
  principal->EjecutarNuevoMovCaja();
  ActualizarTotales();
}

// Runs the closing and leaves the window open unless Cierre answers Cerrado. The enabled check
// covers direct calls of the slot, which QAction does not guard.
void TfrmCerrarCaja::actGrabarExecute() {
  if (!actGrabar->isEnabled()) return;
  // The questions and the count are on the cash tab: the cashier answers them seeing it.
  if (!pnlCaja->isVisible()) actMostrarCajaExecute();
  TOpcionesCierre o;
  // isVisible is also false when a parent is hidden, so the options are read after the cash tab
  // has been brought back; read earlier, a checked box on that tab would be ignored.
  o.ImprimirFamilias = chkImprimirInformeFinancieroPorFamilias->isVisible() && chkImprimirInformeFinancieroPorFamilias->isChecked();
  o.CierreZ = chkCierreZ->isVisible() && chkCierreZ->isChecked();
  const TResultadoCierre r = Cierre.Cerrar(o);
  // Desactualizado keeps the window open with amounts and count drawn again from Cierre, so the
  // cashier sees the current figures before pressing OK again.
  if (r == TResultadoCierre::Desactualizado) {
    MostrarTotales();
    CargarGrillaBilletes();
  }
  if (r == TResultadoCierre::Cerrado) {
    // The summary is stored as a property before done, so that whoever opened the window can read
    // it once the modal call returns.
    setProperty("ResumenCierre", ResumenCierre());
    done(mrOk);
  }
}

// Diferencia is counted minus expected cash. With SaldoCaja 1000 and Diferencia -50 the counted
// cash is 950, the shortage line gets -50 and the new box opens with 950.
QString TfrmCerrarCaja::ResumenCierre() const {
  QString t = QStringLiteral("La caja quedó cerrada.");
  // The amounts only for an operator who may see them, as the confirmation does; a surplus the
  // operator may not see shows in none of them.
  if (!PuedeVerVentas) return t;
  const auto importe = [](double v) { return AgregarSimboloMoneda(FormatearImporte(v)); };
  t += QStringLiteral("\nEfectivo esperado: ") + importe(Cierre.SaldoCaja);
  // Without the right to see a surplus the text ends here with a bare notice. The counted amount
  // is left out too, as subtracting the expected cash from it would give the surplus.
  if (Cierre.Diferencia > 0 && !Cierre.PuedeVerSobrante) return t + QStringLiteral("\nHubo sobrante.");
  const double contado = Cierre.SaldoCaja + Cierre.Diferencia;
  t += QStringLiteral("\nEfectivo contado: ") + importe(contado);
  if (Cierre.Diferencia > 0) t += QStringLiteral("\nSobrante: ") + importe(Cierre.Diferencia);
  else if (Cierre.Diferencia < 0) t += QStringLiteral("\nFaltante: ") + importe(Cierre.Diferencia);
  else t += QStringLiteral("\nSin diferencia.");
  return t + QStringLiteral("\nLa nueva caja abre con ") + importe(contado) + QStringLiteral(".");
}

// Redraws the count grid from Cierre's table; a closed table gives no rows. Setting items raises
// itemChanged, whose handler writes the count back and calls this method again, so
// m_cargandoGrilla stays true for the whole fill.
void TfrmCerrarCaja::CargarGrillaBilletes() {
  m_cargandoGrilla = true;
  TMemTable& t = Cierre.sqlqyBilletesXMovCaja;
  const int filas = t.Active() ? t.RecordCount() : 0;
  dbgBilletesXMovCaja->setRowCount(filas);
  for (int f = 0; f < filas; ++f) {
    auto* valor = new QTableWidgetItem(FormatearConMascara(t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("rValor"))).toDouble(),
                                                           QStringLiteral("0.00")));
    valor->setFlags(valor->flags() & ~Qt::ItemIsEditable);
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbgBilletesXMovCaja->setItem(f, 0, valor);
    auto* cantidad = new QTableWidgetItem(t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("iCantidad"))).toString());
    cantidad->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dbgBilletesXMovCaja->setItem(f, 1, cantidad);
  }
  m_cargandoGrilla = false;
}

// A bill count with a sum above 0 overrides the typed total; with a sum of 0, or no open count
// table, the total already in Cierre stands. Callers must update Cierre first, as the difference
// shown is read from it.
void TfrmCerrarCaja::MostrarFaltante() {
  if (Cierre.sqlqyBilletesXMovCaja.Active() && !Cierre.sqlqyBilletesXMovCaja.IsEmpty() && Cierre.SumarTotalBilletes() > 0) {
    Cierre.TotalBilletes = Cierre.SumarTotalBilletes();
    const QString texto = FormatearImporte(Cierre.TotalBilletes);
    // Text that is already right is left alone, which keeps the cursor in place. Otherwise the
    // signal is blocked, or TotalTipeado would take the computed sum as typed input.
    if (edtTotalBilletes->text() != texto) {
      const QSignalBlocker b(edtTotalBilletes);
      edtTotalBilletes->setText(texto);
    }
  }
  edtTotalBilletes->setReadOnly(Cierre.TotalBilletesSoloLectura());
  lblFaltante->setText(Cierre.TextoFaltante());
  QPalette p = lblFaltante->palette();
  // Green means the count matches exactly; pale yellow marks a difference. The text is forced to
  // black so it stays readable on both whatever the theme.
  p.setColor(QPalette::Window, Cierre.FaltanteExacto() ? QColor(128, 255, 0) : QColor(250, 252, 160));
  p.setColor(QPalette::WindowText, Qt::black);
  lblFaltante->setPalette(p);
}

// Sends a key to whichever widget has the focus when the timer fires, after the current event has
// been dealt with. postEvent takes ownership of both events, so they are not deleted here.
void TfrmCerrarCaja::PulsarTecla(int Tecla, const QString& Texto) {
  QTimer::singleShot(0, this, [Tecla, Texto] {
    QWidget* destino = QApplication::focusWidget();
    if (!destino) return;
    QApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Tecla, Qt::NoModifier, Texto));
    QApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, Tecla, Qt::NoModifier, Texto));
  });
}

// Handles key presses on the total field before the field sees them: true swallows the key, false
// lets it through. Enter triggers OK, which does nothing while that action is disabled.
bool TfrmCerrarCaja::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtTotalBilletes && Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      actGrabar->trigger();
      return true;
    }
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
        k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab)
      return false;
    // Keys without text, such as Shift, go on to the field; the at(0) calls further down need at
    // least one character.
    if (k->text().isEmpty()) return false;
    QString sinSeleccion = edtTotalBilletes->text();
    if (edtTotalBilletes->hasSelectedText())
      sinSeleccion.remove(edtTotalBilletes->selectionStart(), edtTotalBilletes->selectedText().size());
    const std::optional<QChar> c = FiltrarTeclaImporte(edtTotalBilletes->text(), k->text().at(0), false);
    // No character back means the key is not allowed and is dropped. A different one is inserted
    // in place of the typed key, which is swallowed so that only one arrives.
    if (!c) return true;
    if (*c != k->text().at(0)) {
      edtTotalBilletes->insert(QString(*c));
      return true;
    }
    return false;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// Lists the tour texts for the controls that take part now. Entries marked true in siVisible are
// dropped while their control is hidden; the others stay regardless. Order and marks must match
// the two arrays in btnHelpClick, which pairs these texts with controls.
QStringList TfrmCerrarCaja::PasosGuia() const {
  QStringList pasos;
  const struct {
    QWidget* control;
    bool siVisible;
    const char* texto;
  } tabla[] = {
      {lblOperador, false, "Aquí puede ver el operador que ha iniciado sesión y con el que se va a realizar el cierre de caja."},
      {lblPuntoDeVenta, false, "Aquí puede ver el punto de venta actual."},
      {lblFechaApertura, false, "Aquí puede ver la fecha de inicio."},
      {lblSaldoInicial, false, "Este es el saldo inicial."},
      {lblVentas, false, "Este es el total de las ventas."},
      {lblEfectivo, true, "Este es el total de las ventas en Efectivo."},
      {lblCobranzas, true, "Este es el total de las cobranzas de cuenta corriente en Efectivo."},
      {lblTarjeta, true, "Este es el total de las ventas con Tarjetas."},
      {lblMercadoPago, true, "Este es el total de las ventas con Mercado Pago."},
      {lblCredito, true, "Este es el total de las ventas a Crédito."},
      {lblMovCaja, false, "Aquí puede visualizar el total de los movimientos de caja."},
      {lblSaldoCaja, false, "Aquí puede visualizar el total del saldo de caja."},
      {pnlBilletesXMovimiento, true,
       "Aquí puede realizar el arqueo de billetes. Este Arqueo es el SALDO INICIAL del turno siguiente."},
      {btnStock, true, "Aquí puede realizar el control de stock."},
      {Footer ? static_cast<QWidget*>(Footer->Guardar) : nullptr, true,
       "Cuando haya terminado el arqueo y control de stock, pulse el boton \"OK\"."}};
  for (const auto& p : tabla)
    if (p.control && (!p.siVisible || p.control->isVisible())) pasos << QString::fromUtf8(p.texto);
  return pasos;
}

void TfrmCerrarCaja::btnHelpClick() {
  if (VentanaGuia) delete VentanaGuia.data();
  auto* guia = new TfrmOnboarding(this);
  guia->Pasos = new TOnboardingList;
  guia->PropietarioDeLista = true;
  const QStringList textos = PasosGuia();
  QWidget* controles[] = {lblOperador, lblPuntoDeVenta, lblFechaApertura, lblSaldoInicial, lblVentas, lblEfectivo,
                          lblCobranzas, lblTarjeta, lblMercadoPago, lblCredito, lblMovCaja, lblSaldoCaja,
                          pnlBilletesXMovimiento, btnStock, Footer->Guardar};
  const bool siVisible[] = {false, false, false, false, false, true, true, true, true, true, false, false, true, true, true};
  int i = 0;
  // k walks all controls while i advances only for those kept, because textos has no entry for a
  // skipped one. If lblEfectivo, k = 5, is hidden, lblCobranzas at k = 6 takes textos[5], its own
  // text. A condition here that differs from PasosGuia would shift the later texts.
  for (int k = 0; k < 15; ++k) {
    QWidget* c = controles[k];
    if (!c || (siVisible[k] && !c->isVisible())) continue;
    guia->Pasos->Agregar(std::make_unique<TOnboardingStep>(textos.value(i++), c));
  }
  VentanaGuia = guia;
  guia->PasoActual = 0;
  guia->MostrarPaso();
}
