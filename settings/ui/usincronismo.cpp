#include "settings/ui/usincronismo.h"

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

namespace {

QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* c = new QCheckBox(Texto, Padre);
  c->setObjectName(QString::fromLatin1(Nombre));
  return c;
}

QDateEdit* Fecha(QWidget* Padre, const char* Nombre) {
  auto* d = new QDateEdit(Padre);
  d->setObjectName(QString::fromLatin1(Nombre));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return d;
}

// A button that runs the command and follows its enabled state.
QPushButton* BotonDeAccion(QWidget* Padre, const char* Nombre, const QString& Texto, QAction* Accion) {
  auto* b = new QPushButton(Texto, Padre);
  b->setObjectName(QString::fromLatin1(Nombre));
  b->setEnabled(Accion->isEnabled());
  QObject::connect(b, &QPushButton::clicked, Accion, &QAction::trigger);
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] { b->setEnabled(Accion->isEnabled()); });
  return b;
}

}  // namespace

TfrmSincronismo::TfrmSincronismo(QWidget* Padre) : QDialog(Padre) {
  setObjectName(QStringLiteral("frmSincronismo"));
  setWindowTitle(QStringLiteral("Sincronizar Datos"));
  auto* v = new QVBoxLayout(this);
  lblTitulo = new QLabel(QStringLiteral("Sincronizar Datos"), this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont grande = lblTitulo->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.4);
  grande.setBold(true);
  lblTitulo->setFont(grande);
  v->addWidget(lblTitulo);
  lblTexto = new QLabel(QStringLiteral("Sincronice las tablas si no tiene la información Online, en el resto de los "
                                       "casos no es necesario."),
                        this);
  lblTexto->setObjectName(QStringLiteral("lblTexto"));
  lblTexto->setWordWrap(true);
  v->addWidget(lblTexto);
  chkTodasLasVentas = Casilla(this, "chkTodasLasVentas", QStringLiteral("Todos los comprobantes de ventas"));
  chkTodasLasVentas->setToolTip(QStringLiteral("Anteriores a la fecha"));
  chkTodasLasCompras = Casilla(this, "chkTodasLasCompras", QStringLiteral("Todos los comprobantes de compras"));
  chkTodosLosComprobantesDeStock =
      Casilla(this, "chkTodosLosComprobantesDeStock", QStringLiteral("Todos los comprobantes de ajustes de stock"));
  chkTodosLosCierresDeCaja = Casilla(this, "chkTodosLosCierresDeCaja", QStringLiteral("Todos los cierres de caja"));
  for (QCheckBox* c : {chkTodasLasVentas, chkTodasLasCompras, chkTodosLosComprobantesDeStock, chkTodosLosCierresDeCaja})
    v->addWidget(c);
  auto* fechas = new QFormLayout;
  dtpDesde = Fecha(this, "dtpDesde");
  dtpHasta = Fecha(this, "dtpHasta");
  fechas->addRow(QStringLiteral("Desde:"), dtpDesde);
  fechas->addRow(QStringLiteral("Hasta:"), dtpHasta);
  v->addLayout(fechas);

  actSincronizar = CrearAccion(this, QStringLiteral("actSincronizar"), QStringLiteral("Sincronizar"), {});
  actSincronizar->setEnabled(false);
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  btnSincronizar = BotonDeAccion(this, "btnSincronizar", QStringLiteral("Sincronizar"), actSincronizar);
  btnSincronizar->setDefault(true);
  btnCerrar = BotonDeAccion(this, "btnCerrar", QStringLiteral("Cerrar"), actCancelar);
  btnCerrar->setAutoDefault(false);
  botones->addWidget(btnSincronizar);
  botones->addWidget(btnCerrar);
  v->addLayout(botones);

  connect(actSincronizar, &QAction::triggered, this, &TfrmSincronismo::actSincronizarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmSincronismo::actCancelarExecute);
  for (QCheckBox* c : {chkTodasLasVentas, chkTodasLasCompras, chkTodosLosComprobantesDeStock, chkTodosLosCierresDeCaja})
    connect(c, &QCheckBox::toggled, this, &TfrmSincronismo::chkTodasLasVentasChange);
  FormCreate();
}

void TfrmSincronismo::FormCreate() {
  RevisarChecks();
  const QDate hoy = Ahora().date();
  dtpDesde->setDate(hoy);
  dtpHasta->setDate(hoy);
}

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
  actSincronizar->setEnabled(false);
  for (const TMarcaResincronizar& m : MarcasResincronizar(Casillas(), dtpDesde->date(), dtpHasta->date())) {
    // A table that fails is logged by the marking and does not stop the next.
    if (Marcar) Marcar(m);
    else (void)MarcarParaResincronizar(m.Tabla, m.Desde, m.Hasta);
  }
  Informar(QString(),
           QStringLiteral("Se marcaron los datos para sincronizar correctamente. A continuación haga una sincronización."),
           TTipoDialogo::Informacion);
}

void TfrmSincronismo::actCancelarExecute() { reject(); }

void TfrmSincronismo::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  CentrarSobre(this, Referencia ? Referencia : parentWidget());
}
