/*
 * Shows customer balances in a searchable grid and opens the statement of the current one. One
 * memory table, sqlqySaldos, serves the whole window: the constructor gives it its structure, the
 * first show queues the load that fills it from the API or the local database, the search box
 * filters it, and printing, exporting and the statement read it. Mouse clicks move the table's
 * current record, because the statement handler works on that record and not on the grid's
 * selection.
 */
#include "accounts/ui/uestadodecuenta.h"
#include "kit/uelegirarchivo.h"

#include "accounts/uestadodecuenta.h"
#include "accounts/ui/uExtractoDeCuenta.h"
#include "accounts/ui/uListClientes.h"
#include "accounts/ui/ucolumnas.h"
#include "kit/uventanas.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "platform/ureporte.h"
#include "settings/uservicios.h"
#include "sync/unube.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmEstadoDeCuenta::TfrmEstadoDeCuenta(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEstadoDeCuenta"));
  setWindowTitle(QStringLiteral("Estado de Cuenta"));
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* cabecera = new QHBoxLayout;
  Header = new QLabel(QStringLiteral("ESTADO DE CUENTA"), this);
  Header->setObjectName(QStringLiteral("Header"));
  btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  bbtnExportar1 = new QPushButton(QStringLiteral("Exportar"), this);
  bbtnExportar1->setObjectName(QStringLiteral("bbtnExportar1"));
  bbtnExportar1->setToolTip(QStringLiteral("Exportar a Excel"));
  btnExtractoDeCuenta = new QPushButton(QStringLiteral("Extracto"), this);
  btnExtractoDeCuenta->setObjectName(QStringLiteral("btnExtractoDeCuenta"));
  cabecera->addWidget(Header, 1);
  for (QPushButton* b : {btnImprimir, bbtnExportar1, btnExtractoDeCuenta}) cabecera->addWidget(b);
  raiz->addLayout(cabecera);
  edtBuscar = new QLineEdit(this);
  edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
  edtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
  raiz->addWidget(edtBuscar);
  dbgVentas = new TGrillaConPie(this);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  dbgVentas->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgVentas->installEventFilter(this);
  raiz->addWidget(dbgVentas, 1);
  lblAviso = new QLabel(
      QStringLiteral("La información de los saldos puede estar incompleta ya que no se puede consultar el saldo Online."), this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lblAviso->hide();
  raiz->addWidget(lblAviso);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  // Escape needs an action of its own: the footer gets no cancel action and its Cancelar button is
  // hidden below.
  auto* escape = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, nullptr);
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  // The fields are created before the signals are connected, since typing in the search box can
  // filter the table before a load has filled it.
  CrearTablaEstadoDeCuenta(sqlqySaldos);
  m_aviso = new TfrmAviso(this);
  connect(actGrabar, &QAction::triggered, this, [this] { done(mrOk); });
  connect(escape, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(edtBuscar, &QLineEdit::textChanged, this, &TfrmEstadoDeCuenta::FiltrarEstadoDeCuenta);
  connect(btnImprimir, &QPushButton::clicked, this, &TfrmEstadoDeCuenta::btnImprimirClick);
  connect(bbtnExportar1, &QPushButton::clicked, this, &TfrmEstadoDeCuenta::bbtnExportar1Click);
  connect(btnExtractoDeCuenta, &QPushButton::clicked, this, &TfrmEstadoDeCuenta::btnExtractoDeCuentaClick);
  // The grid row is used directly as the record position, so a click on row 4 calls MoverA(4).
  // This holds only while the grid shows the table's records in the table's own order and under
  // the same filter.
  connect(dbgVentas, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { sqlqySaldos.MoverA(i.row()); });
  // Positions the record itself before opening, so the statement does not depend on the clicked
  // handler having run first.
  connect(dbgVentas, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    sqlqySaldos.MoverA(i.row());
    btnExtractoDeCuentaClick();
  });
  auto* enter = new QAction(dbgVentas);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Limits the shortcut to the grid having the focus; Return or Enter pressed in the search box
  // must not open a statement. Qt tells the main key (Return) from the keypad one (Enter), hence
  // both.
  enter->setShortcutContext(Qt::WidgetShortcut);
  dbgVentas->addAction(enter);
  connect(enter, &QAction::triggered, this, &TfrmEstadoDeCuenta::btnExtractoDeCuentaClick);
}

void TfrmEstadoDeCuenta::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  RegistrarVistaPantalla(QStringLiteral("estadocuenta"), QStringLiteral("Estado de Cuenta"));
  // A window can be shown more than once, but the balances load only the first time. The flag is
  // set before queuing, so another show before the timer fires does not queue a second load.
  if (!m_cargado) {
    m_cargado = true;
    // A zero timer runs from the event loop, after this handler has returned, so the blocking load
    // does not hold up the show event itself.
    QTimer::singleShot(0, this, &TfrmEstadoDeCuenta::CargarEstadoDeCuenta);
  }
}

// Tries the API first and the local database second, then binds the grid to whatever the table
// holds. The two online steps have separate catches: a failed request is only logged, while an
// error in reading the answer is shown to the user.
void TfrmEstadoDeCuenta::CargarEstadoDeCuenta() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  m_aviso->Mostrar(QStringLiteral("Obteniendo Información"));
  // Lets the notice paint now; the request that follows keeps this function from returning to the
  // event loop.
  QApplication::processEvents();
  QString datos;
  try {
    ObtenerDatosDesdeApi(QStringLiteral("Clientes/estadoDeCuenta"), datos);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CargarEstadoDeCuenta ERROR ") + MensajeDe(e));
    // Drops anything received before the failure. The empty text still goes through the online
    // loader, whose answer decides whether the local data is used.
    datos.clear();
  }
  // Stays false if the loader throws, so an unreadable answer also leads to the local database.
  bool online = false;
  try {
    online = CargarEstadoDeCuentaOnline(datos, sqlqySaldos);
  } catch (const std::exception& e) {
    MostrarMensaje(QString(), MensajeDe(e), TTipoDialogo::Informacion, TBotonDialogo::Ok);
  }
  if (!online) {
    if (!CargarEstadoDeCuentaLocal(sqlqySaldos))
      MostrarMensaje(QString(), QStringLiteral("No se puede leer el estado de cuenta local."), TTipoDialogo::Informacion,
                     TBotonDialogo::Ok);
  }
  // The note follows the source and not the success: it also shows when the local read fails.
  lblAviso->setVisible(!online);
  dbgVentas->AsignarDatos(&sqlqySaldos, {Columna(QStringLiteral("sCodCliente"), QStringLiteral("Cod. Cliente"), QString(), TPieColumna::Cantidad),
                                         Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Razón Social")),
                                         Columna(QStringLiteral("sNombreFantasia"), QStringLiteral("Nombre Fantasía")),
                                         Columna(QStringLiteral("sCUIT"), QStringLiteral("CUIT")),
                                         Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio")),
                                         Casilla(QStringLiteral("bActivo"), QStringLiteral("Activo")),
                                         Columna(QStringLiteral("rSaldo"), QStringLiteral("Saldo"), QStringLiteral("#,##0.00"), TPieColumna::Suma)});
  // Only the rSaldo cells are coloured: the style compares the field name, ignoring case, and
  // takes the colours from the value in that row.
  ColorearSaldos(*dbgVentas, QStringLiteral("rSaldo"));
  m_aviso->Mostrar(QString());
  m_aviso->hide();
  // Pairs with the override at the top. An early return added in between would leave the hourglass
  // on for the whole application.
  QGuiApplication::restoreOverrideCursor();
}

void TfrmEstadoDeCuenta::FiltrarEstadoDeCuenta() {
  const QString f = FiltroEstadoDeCuenta(edtBuscar->text());
  sqlqySaldos.SetFilterCaseInsensitive(true);
  // An empty expression means no filter: filtering is switched off and the previous expression is
  // left unused.
  if (f.isEmpty()) {
    sqlqySaldos.SetFiltered(false);
  } else {
    sqlqySaldos.SetFilter(f);
    sqlqySaldos.SetFiltered(true);
  }
  // The record that was current may not pass the new filter, so the table goes to the first one
  // before the grid is redrawn.
  sqlqySaldos.First();
  dbgVentas->Refrescar();
}

// Serves the button, the double click and the Enter key, so it checks for a current record itself.
void TfrmEstadoDeCuenta::btnExtractoDeCuentaClick() {
  if (!sqlqySaldos.Active() || sqlqySaldos.IsEmpty() || sqlqySaldos.RecNo() < 0) return;
  const QString id = sqlqySaldos.FieldByName(QStringLiteral("id")).AsString();
  // Locating moves the main window's table to this customer, and the statement window is then
  // handed that same table. A balance from the cloud may belong to a customer that table lacks;
  // this and an unset Clientes end in the same message.
  if (!Clientes || !Clientes->Locate(QStringLiteral("id"), id)) {
    MostrarMensaje(QString(), QStringLiteral("No se encuentra el cliente en la base de datos"), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
    return;
  }
  TfrmExtractoCuenta v(this);
  v.Clientes = Clientes;
  RegistrarVistaPantalla(QStringLiteral("extractocuenta"), QStringLiteral("Extracto de Cuenta"));
  EjecutarModal(v);
}

void TfrmEstadoDeCuenta::bbtnExportar1Click() {
  // A path set beforehand in ArchivoExportacion skips the file dialog. An empty result, as from a
  // cancelled dialog, exports nothing.
  const QString archivo = ArchivoExportacion.isEmpty() ? ElegirArchivo(this, PedidoPlanilla()) : ArchivoExportacion;
  if (archivo.isEmpty()) return;
  ExportarDataSetAPlanilla(sqlqySaldos, archivo, {});
}

void TfrmEstadoDeCuenta::btnImprimirClick() {
  // Loading the layout, binding the table and previewing share one try, so a failure in any of
  // them ends in a message. The report is a local object and must outlive the preview call.
  try {
    TReporte r;
    r.Cargar(QStringLiteral("estadodecuenta"));
    r.VincularFuente(QStringLiteral("frDEstado"), &sqlqySaldos);
    VistaPreviaReporte(r, this);
  } catch (const std::exception& e) {
    MostrarMensaje(QString(), MensajeDe(e), TTipoDialogo::Informacion, TBotonDialogo::Ok);
  }
}
