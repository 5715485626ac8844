/*
 * Lists the electronic invoices found by the review query and, once the operator confirms, passes
 * them to the review and lists again. Showing the window runs CargarRevision, which calls the
 * installed index hook and fills sqlqyConsulta. That table is the state shared by the grid, the
 * export and the review, and whether it has rows decides what the main action does. With rows it
 * asks and reviews; without rows it says so and closes.
 */
#include "einvoice/ui/urevisarfe.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "einvoice/urevisionfe.h"
#include "kit/MostrovaHeader.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "settings/uservicios.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Installed at start-up and read by the window, both on the main thread.
TCreaIndicesRevisarFE& CreaIndicesInstalado() {
  // A static inside the function is built on first use, so the installer may run before anything
  // else here. It stays empty until a hook is installed.
  static TCreaIndicesRevisarFE c;
  return c;
}

// A footer button that runs an action and follows its caption and state.
QPushButton* BotonDeAccion(QWidget* Padre, const QString& Nombre, QAction* Accion) {
  auto* b = new QPushButton(Accion->text(), Padre);
  b->setObjectName(Nombre);
  QObject::connect(b, &QPushButton::clicked, Accion, &QAction::trigger);
  // This carries the caption set by CargarRevision and the state set by HabilitarControles over to
  // the button. Naming the button as context ends the connection when the button is destroyed.
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] {
    b->setText(Accion->text());
    b->setEnabled(Accion->isEnabled());
  });
  return b;
}

// The field name doubles as the column title, and a column given no mask gets an empty one.
TColumnaGrilla Columna(const char* Campo, const char* Mascara = "") {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = c.Campo;
  c.Mascara = QLatin1String(Mascara);
  return c;
}

}  // namespace

// A later installation replaces the earlier hook.
void InstalarCreaIndicesRevisarFE(TCreaIndicesRevisarFE CreaIndices) { CreaIndicesInstalado() = std::move(CreaIndices); }

void InstalarVentanaRevisarFE() {
  // The lambda looks at the hook when it is called, not now, so the hook may be installed before
  // or after this declaration.
  DeclararGancho(QStringLiteral("CreaIndicesRevisarFE"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(CreaIndicesInstalado()); });
  InstalarFabricaVentana(QStringLiteral("TfrmRevisarFE"), [](QWidget* Padre) -> QWidget* { return new TfrmRevisarFE(Padre); });
}

TfrmRevisarFE::TfrmRevisarFE(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmRevisarFE"));
  setWindowTitle(QStringLiteral("Revisar Factura Electrónica"));
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);

  dbgConsulta = new TGrillaConPie(this);
  dbgConsulta->setObjectName(QStringLiteral("dbgConsulta"));
  dbgConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(dbgConsulta, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Revisar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});

  auto* pie = new QHBoxLayout;
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  // Shows the current value and the maximum, for example "7 / 40" at the seventh of forty.
  pbProgress->setFormat(QStringLiteral("%v / %m"));
  pbProgress->hide();
  pie->addWidget(pbProgress, 1);
  pie->addStretch();
  btnExcel = new QPushButton(QStringLiteral("Excel"), this);
  btnExcel->setObjectName(QStringLiteral("btnExcel"));
  pie->addWidget(btnExcel);
  btnCancelar = BotonDeAccion(this, QStringLiteral("btnCancelar"), actCancelar);
  pie->addWidget(btnCancelar);
  btnAceptar = BotonDeAccion(this, QStringLiteral("btnAceptar"), actGrabar);
  btnAceptar->setDefault(true);
  pie->addWidget(btnAceptar);
  raiz->addLayout(pie);

  connect(actGrabar, &QAction::triggered, this, &TfrmRevisarFE::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmRevisarFE::actCancelarExecute);
  connect(btnExcel, &QPushButton::clicked, this, &TfrmRevisarFE::btnExcelClick);
  AplicarTemaFormulario(this);
}

void TfrmRevisarFE::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Spontaneous show events come from the window system, such as when a minimised window is
  // restored. They are skipped, so the query runs again only when the program itself shows the
  // window.
  if (!Evento->spontaneous()) FormShow();
}

void TfrmRevisarFE::FormShow() { CargarRevision(); }

// Runs at each showing and again after a finished review. A failed query does not end it: the
// error is shown and the remaining steps go on with no rows, so the caption becomes "Revisar".
void TfrmRevisarFE::CargarRevision() {
  // A missing hook is logged and the load goes on without the index check.
  if (const TCreaIndicesRevisarFE& crear = CreaIndicesInstalado()) crear(QStringLiteral("Ventas"));
  else EscribirLog(QStringLiteral("FE Revisar: CreaIndices no está instalado; no se verifican los índices de Ventas"));

  const QString sql = ConsultaRevisionFE(idPV);
  EscribirLogTiempo(sql);
  QString error;
  if (!CargarQueryDesdeFS(sql, sqlqyConsulta, &error)) {
    // Rows of an earlier load would be reviewed as if they were current.
    if (sqlqyConsulta.Active()) sqlqyConsulta.EmptyTable();
    MostrarMensaje(QStringLiteral("Error"), error, TTipoDialogo::Error, TBotonDialogo::Ok);
  }
  sqlqyConsulta.First();
  // The grid is bound again after each load, with the amount as the one masked column.
  dbgConsulta->AsignarDatos(&sqlqyConsulta,
                            {Columna("fDocumento"), Columna("idTipoDoc"), Columna("idPV"), Columna("idNumDoc"),
                             Columna("rTotBruto", "#,##0.00"), Columna("CAE"), Columna("CAEFchVto"), Columna("idPVCAEA"),
                             Columna("sRazonSocial"), Columna("sCodCliente"), Columna("sCUIT")});
  // Three rows give "Corregir", none or a closed table gives "Revisar". The accept button follows
  // through the action's changed signal.
  actGrabar->setText(sqlqyConsulta.Active() && !sqlqyConsulta.IsEmpty() ? QStringLiteral("Corregir")
                                                                        : QStringLiteral("Revisar"));
}

// Disabling the two actions also disables their footer buttons and their F10 and Escape shortcuts,
// so the window cannot be closed through them while a review runs.
void TfrmRevisarFE::HabilitarControles(bool Habilitados) {
  dbgConsulta->setEnabled(Habilitados);
  btnExcel->setEnabled(Habilitados);
  actGrabar->setEnabled(Habilitados);
  actCancelar->setEnabled(Habilitados);
}

void TfrmRevisarFE::Revisar() {
  // The rows are gathered into a vector first, and the review works from that rather than from the
  // table behind the grid.
  const std::vector<TFilaRevisionFE> filas = FilasRevisionFE(sqlqyConsulta);
  bool iniciado = false;
  // The leading :: is needed because this method has the same name as the function and would hide
  // it.
  const TResultadoRevisionFE r = ::Revisar(filas, [this, &iniciado](int Contador, int Total) {
    // The first progress call sets up the bar and locks the controls, since the total is known
    // only then. A review that ends without reporting progress never shows the bar.
    if (!iniciado) {
      iniciado = true;
      pbProgress->setRange(0, Total);
      pbProgress->show();
      HabilitarControles(false);
    }
    pbProgress->setValue(Contador);
    // Lets the bar repaint while holding back clicks and keys. Qt keeps the held input and
    // delivers it later, when events are processed normally.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Done before any message or reload, and without effect if no progress call had locked the
  // controls.
  HabilitarControles(true);
  if (!r.Conectado) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se puede conectar con AFIP, intente de nuevo."),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    // The list is left as it was, so the operator can start the review again from the same rows.
    return;
  }
  // Queries again, so the grid and the caption show what the review query still finds.
  CargarRevision();
}

void TfrmRevisarFE::actGrabarExecute() {
  // No rows means nothing to correct, so the action informs the operator and closes the window
  // with mrOk without starting a review.
  if (!sqlqyConsulta.Active() || sqlqyConsulta.IsEmpty()) {
    MostrarMensaje(QStringLiteral("Información"), rsnoseencontraronmaserrores, TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
    done(mrOk);
    return;
  }
  if (MostrarMensaje(QStringLiteral("Confirmación"),
                     QStringLiteral("Se modificaran las facturas cambiandolas a CAE/CAEA. ¿Esta seguro?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) == mrOk)
    Revisar();
}

void TfrmRevisarFE::btnExcelClick() {
  // Only an open table is required here, so an empty list still leads to the file chooser.
  if (!sqlqyConsulta.Active()) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla());
  if (archivo.isEmpty()) return;
  try {
    // The sheet gets seven of the grid's eleven fields, in an order of its own with the point of
    // sale first. Columns added to the grid do not reach it unless they are added here too.
    ExportarDataSetAPlanilla(sqlqyConsulta, archivo,
                             {QStringLiteral("idPV"), QStringLiteral("idTipoDoc"), QStringLiteral("idNumDoc"),
                              QStringLiteral("CAE"), QStringLiteral("CAEFchVto"), QStringLiteral("idPVCAEA"),
                              QStringLiteral("sRazonSocial")});
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}

void TfrmRevisarFE::actCancelarExecute() { done(mrCancel); }
