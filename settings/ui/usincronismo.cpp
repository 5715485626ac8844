/*
 * Marks documents to be sent again, by type and range of days. The boxes are read into a
 * TCasillasSincronismo, which decides whether actSincronizar is enabled and, with the two dates,
 * which markings MarcasResincronizar returns. actSincronizarExecute runs those one by one, through
 * Marcar when it is set. The window itself uploads nothing: its closing message asks the user to
 * synchronise next.
 */
#include "settings/ui/usincronismo.h"
#include "settings/ui/udialogos_mantenimiento.h"

#include "data/globales_retencion.h"
#include "data/reloj.h"
#include "kit/uformbase.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TfrmSincronismo::TfrmSincronismo(QWidget* Padre) : QDialog(Padre) {
  setObjectName(QStringLiteral("frmSincronismo"));
  setWindowTitle(QStringLiteral("Sincronizar Datos"));
  auto* v = new QVBoxLayout(this);
  lblTitulo = TituloMantenimiento(this, QStringLiteral("Sincronizar Datos"));
  v->addWidget(lblTitulo);
  lblTexto =
      TextoMantenimiento(this, "lblTexto",
                         QStringLiteral("Sincronice las tablas si no tiene la información Online, en el resto de los "
                                        "casos no es necesario."));
  v->addWidget(lblTexto);
  chkTodasLasVentas =
      CasillaMantenimiento(this, "chkTodasLasVentas", QStringLiteral("Todos los comprobantes de ventas"));
  chkTodasLasVentas->setToolTip(QStringLiteral("Anteriores a la fecha"));
  chkTodasLasCompras =
      CasillaMantenimiento(this, "chkTodasLasCompras", QStringLiteral("Todos los comprobantes de compras"));
  chkTodosLosComprobantesDeStock = CasillaMantenimiento(this, "chkTodosLosComprobantesDeStock",
                                                        QStringLiteral("Todos los comprobantes de ajustes de stock"));
  chkTodosLosCierresDeCaja =
      CasillaMantenimiento(this, "chkTodosLosCierresDeCaja", QStringLiteral("Todos los cierres de caja"));
  for (QCheckBox* c : {chkTodasLasVentas, chkTodasLasCompras, chkTodosLosComprobantesDeStock, chkTodosLosCierresDeCaja})
    v->addWidget(c);
  auto* fechas = new QFormLayout;
  dtpDesde = FechaMantenimiento(this, "dtpDesde");
  dtpHasta = FechaMantenimiento(this, "dtpHasta");
  fechas->addRow(QStringLiteral("Desde:"), dtpDesde);
  fechas->addRow(QStringLiteral("Hasta:"), dtpHasta);
  v->addLayout(fechas);

  actSincronizar = CrearAccion(this, QStringLiteral("actSincronizar"), QStringLiteral("Sincronizar"), {});
  actSincronizar->setEnabled(false);
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  btnSincronizar = BotonDeAccion(this, "btnSincronizar", QStringLiteral("Sincronizar"), actSincronizar);
  // Enter starts the marking; Cerrar gives up autoDefault so that it does not become the default
  // button when it takes the focus.
  btnSincronizar->setDefault(true);
  btnCerrar = BotonDeAccion(this, "btnCerrar", QStringLiteral("Cerrar"), actCancelar);
  btnCerrar->setAutoDefault(false);
  botones->addWidget(btnSincronizar);
  botones->addWidget(btnCerrar);
  v->addLayout(botones);

  connect(actSincronizar, &QAction::triggered, this, &TfrmSincronismo::actSincronizarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmSincronismo::actCancelarExecute);
  // The four boxes share one slot, because the rule looks at all of them together.
  for (QCheckBox* c : {chkTodasLasVentas, chkTodasLasCompras, chkTodosLosComprobantesDeStock, chkTodosLosCierresDeCaja})
    connect(c, &QCheckBox::toggled, this, &TfrmSincronismo::chkTodasLasVentasChange);
  // Runs last: it reads the boxes and sets the action and both pickers, which must exist by then.
  FormCreate();
}

void TfrmSincronismo::FormCreate() {
  RevisarChecks();
  // The clock is read once, so both pickers get the same day even around midnight, and the
  // starting range is today alone.
  const QDate hoy = Ahora().date();
  dtpDesde->setDate(hoy);
  dtpHasta->setDate(hoy);
}

// Copies the boxes into a plain structure, so the rules that take it need no widgets.
TCasillasSincronismo TfrmSincronismo::Casillas() const {
  TCasillasSincronismo c;
  c.TodasLasVentas = chkTodasLasVentas->isChecked();
  c.TodasLasCompras = chkTodasLasCompras->isChecked();
  c.TodosLosComprobantesDeStock = chkTodosLosComprobantesDeStock->isChecked();
  c.TodosLosCierresDeCaja = chkTodosLosCierresDeCaja->isChecked();
  return c;
}

void TfrmSincronismo::RevisarChecks() { actSincronizar->setEnabled(SincronizarHabilitado(Casillas())); }

void TfrmSincronismo::chkTodasLasVentasChange() { RevisarChecks(); }

void TfrmSincronismo::actSincronizarExecute() {
  // Stays disabled after the run, so a second press does not repeat the same markings. Toggling a
  // box runs RevisarChecks, which applies the rule again.
  actSincronizar->setEnabled(false);
  // Boxes and dates are read once, before the first marking; the list does not change during the
  // loop.
  for (const TMarcaResincronizar& m : MarcasResincronizar(Casillas(), dtpDesde->date(), dtpHasta->date())) {
    // A table that fails is logged by the marking and does not stop the next.
    if (Marcar) Marcar(m);
    else (void)MarcarParaResincronizar(m.Tabla, m.Desde, m.Hasta);
  }
  Informar(
      QString(),
      QStringLiteral("Se marcaron los datos para sincronizar correctamente. A continuación haga una sincronización."),
      TTipoDialogo::Informacion);
}

void TfrmSincronismo::actCancelarExecute() { reject(); }

// Centring waits for the show because the opener can set Referencia after the constructor. It is
// repeated on later shows, and without a Referencia the parent is used.
void TfrmSincronismo::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  CentrarSobre(this, Referencia ? Referencia : parentWidget());
}
