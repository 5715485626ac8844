/*
 * Lets the user tick which kinds of local data to erase, and erases them after a typed
 * confirmation. Each toggle sends the state of the boxes through RevisarCasillasBorrarDatos, whose
 * answer sets the four master-data boxes and decides whether the delete action is available. On
 * deletion the same snapshot of the boxes, with the date limit, becomes a list of steps that is
 * then carried out. The widgets hold the only copy of the selection, so the code reads them afresh
 * each time. The dialog stays open after a wipe.
 */
#include "settings/ui/uborrardatos.h"
#include "settings/ui/udialogos_mantenimiento.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "kit/uformbase.h"
#include "kit/umessagedlg.h"
#include "settings/uconfig_logica.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

// The order matters: all the boxes and both actions must exist before the signals are connected,
// and FormCreate comes last because it reads every box and sets the date picker.
TfrmBorrarDatos::TfrmBorrarDatos(QWidget* Padre) : QDialog(Padre) {
  setObjectName(QStringLiteral("frmBorrarDatos"));
  setWindowTitle(QStringLiteral("Borrar Datos"));
  auto* v = new QVBoxLayout(this);
  lblTitulo = TituloMantenimiento(this, QStringLiteral("Borrar Datos"));
  v->addWidget(lblTitulo);
  lblAdvertencia =
      TextoMantenimiento(this, "lblAdvertencia",
                         QStringLiteral("Realice esta acción solamente si sabe lo que esta haciendo. Los datos "
                                        "eliminados no pueden ser recuperados."));
  v->addWidget(lblAdvertencia);

  const QString ventas = QStringLiteral("Todos los comprobantes de ventas");
  const QString anteriores = QStringLiteral("Anteriores a la fecha");
  chkTodasLasVentas = CasillaMantenimiento(this, "chkTodasLasVentas", ventas);
  v->addWidget(chkTodasLasVentas);
  // The pending CAEA sales up to a day: the box and its picker on one line.
  auto* pendientes = new QHBoxLayout;
  // Carries the same caption as the box above; the tooltip and the date picker on its line are
  // what tell them apart. This is the only box with the picker beside it.
  chkTodasLasVentasPendientes = CasillaMantenimiento(this, "chkTodasLasVentasPendientes", ventas);
  chkTodasLasVentasPendientes->setToolTip(anteriores);
  dtpHasta = FechaMantenimiento(this, "dtpHasta");
  dtpHasta->setToolTip(anteriores);
  pendientes->addWidget(chkTodasLasVentasPendientes);
  pendientes->addWidget(dtpHasta);
  pendientes->addStretch(1);
  v->addLayout(pendientes);
  chkTodasLasVentasManuales = CasillaMantenimiento(this, "chkTodasLasVentasManuales",
                                                   QStringLiteral("Todos los comprobantes de ventas manuales"));
  chkTodasLasCompras =
      CasillaMantenimiento(this, "chkTodasLasCompras", QStringLiteral("Todos los comprobantes de compras"));
  chkTodasLasComprasManuales = CasillaMantenimiento(this, "chkTodasLasComprasManuales",
                                                    QStringLiteral("Todos los comprobantes de compras manuales"));
  chkTodosLosComprobantesDeStock = CasillaMantenimiento(this, "chkTodosLosComprobantesDeStock",
                                                        QStringLiteral("Todos los comprobantes de ajustes de stock"));
  chkStockEnFecha = CasillaMantenimiento(this, "chkStockEnFecha", QStringLiteral("Stock en Fecha"));
  chkTodasLasFamilias = CasillaMantenimiento(this, "chkTodasLasFamilias", QStringLiteral("Todos las familias"));
  chkTodosLosProductos = CasillaMantenimiento(this, "chkTodosLosProductos", QStringLiteral("Todos los productos"));
  chkTodosLosClientes = CasillaMantenimiento(this, "chkTodosLosClientes", QStringLiteral("Todos los clientes"));
  chkTodosLosProveedores =
      CasillaMantenimiento(this, "chkTodosLosProveedores", QStringLiteral("Todos los proveedores"));
  chkRegistro = CasillaMantenimiento(this, "chkRegistro", QStringLiteral("Registro"));
  chkConfiguracion = CasillaMantenimiento(this, "chkConfiguracion", QStringLiteral("Configuración"));
  // This list sets the order on screen. The first two sales boxes are missing from it because they
  // are already in the layout, and adding them again would move them to the bottom.
  for (QCheckBox* c : {chkTodasLasVentasManuales, chkTodasLasCompras, chkTodasLasComprasManuales,
                       chkTodosLosComprobantesDeStock, chkStockEnFecha, chkTodasLasFamilias, chkTodosLosProductos,
                       chkTodosLosClientes, chkTodosLosProveedores, chkRegistro, chkConfiguracion})
    v->addWidget(c);

  actBorrar = CrearAccion(this, QStringLiteral("actBorrar"), QStringLiteral("Borrar"), {});
  actBorrar->setEnabled(false);
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  btnBorrar = BotonDeAccion(this, "btnBorrar", actBorrar->text(), actBorrar);
  btnBorrar->setDefault(true);
  btnCerrar = BotonDeAccion(this, "btnCerrar", actCancelar->text(), actCancelar);
  // An auto-default button takes over Enter when it has the focus. Turning that off here leaves
  // btnBorrar as the dialog's default.
  btnCerrar->setAutoDefault(false);
  botones->addWidget(btnBorrar);
  botones->addWidget(btnCerrar);
  v->addLayout(botones);

  connect(actBorrar, &QAction::triggered, this, &TfrmBorrarDatos::actBorrarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmBorrarDatos::actCancelarExecute);
  for (QCheckBox* c : TodasLasCasillas())
    connect(c, &QCheckBox::toggled, this, &TfrmBorrarDatos::chkTodasLasVentasChange);
  FormCreate();
}

// Drives the toggle connections, so each box must be listed. One left out would still be read by
// Casillas, but ticking it would not run the rules, and the delete action could stay in its old
// state.
QList<QCheckBox*> TfrmBorrarDatos::TodasLasCasillas() const {
  return {chkTodasLasVentas,   chkTodasLasVentasPendientes, chkTodasLasVentasManuales,
          chkTodasLasCompras,  chkTodasLasComprasManuales,  chkTodosLosComprobantesDeStock,
          chkStockEnFecha,     chkTodasLasFamilias,         chkTodosLosProductos,
          chkTodosLosClientes, chkTodosLosProveedores,      chkRegistro,
          chkConfiguracion};
}

void TfrmBorrarDatos::FormCreate() {
  RevisarChecks();
  // Proposes one week back from the program's clock: opened on 10 March, the picker shows 3 March.
  dtpHasta->setDate(Ahora().date().addDays(-7));
}

// Copies the ticks into a plain structure, so the rules and the step list work without touching
// widgets. A new box needs a line here as well as in TodasLasCasillas.
TCasillasBorrarDatos TfrmBorrarDatos::Casillas() const {
  TCasillasBorrarDatos c;
  c.TodasLasVentas = chkTodasLasVentas->isChecked();
  c.TodasLasVentasPendientes = chkTodasLasVentasPendientes->isChecked();
  c.TodasLasVentasManuales = chkTodasLasVentasManuales->isChecked();
  c.TodasLasCompras = chkTodasLasCompras->isChecked();
  c.TodasLasComprasManuales = chkTodasLasComprasManuales->isChecked();
  c.TodosLosComprobantesDeStock = chkTodosLosComprobantesDeStock->isChecked();
  c.StockEnFecha = chkStockEnFecha->isChecked();
  c.TodasLasFamilias = chkTodasLasFamilias->isChecked();
  c.TodosLosProductos = chkTodosLosProductos->isChecked();
  c.TodosLosClientes = chkTodosLosClientes->isChecked();
  c.TodosLosProveedores = chkTodosLosProveedores->isChecked();
  c.Registro = chkRegistro->isChecked();
  c.Configuracion = chkConfiguracion->isChecked();
  return c;
}

// Only families, products, customers and suppliers are written back, since the rules may disable
// or untick them. The other nine boxes are read but never changed here.
void TfrmBorrarDatos::RevisarChecks() {
  const TEstadoBorrarDatos e = RevisarCasillasBorrarDatos(Casillas());
  // The rules already ran to the end: the boxes they uncheck must not run them again.
  const auto aplicar = [](QCheckBox* c, bool habilitada, bool marcada) {
    // The blocker lasts for one call of the lambda. Without it, setChecked would emit toggled and
    // enter RevisarChecks again while the remaining boxes still showed their old state.
    const QSignalBlocker b(c);
    c->setEnabled(habilitada);
    c->setChecked(marcada);
  };
  aplicar(chkTodasLasFamilias, e.FamiliasHabilitada, e.Casillas.TodasLasFamilias);
  aplicar(chkTodosLosProductos, e.ProductosHabilitada, e.Casillas.TodosLosProductos);
  aplicar(chkTodosLosClientes, e.ClientesHabilitada, e.Casillas.TodosLosClientes);
  aplicar(chkTodosLosProveedores, e.ProveedoresHabilitada, e.Casillas.TodosLosProveedores);
  actBorrar->setEnabled(e.BorrarHabilitado);
}

void TfrmBorrarDatos::chkTodasLasVentasChange() { RevisarChecks(); }

void TfrmBorrarDatos::actBorrarExecute() {
  TSolicitudTexto s;
  s.Titulo = QStringLiteral("Eliminar Datos");
  s.Texto = PreguntaConfirmoLimpieza();
  // Any other answer leaves before something is changed: the ticks stay and the delete action
  // remains enabled for another try.
  if (!EsRespuestaConfirmo(PedirTextoModal(s))) return;
  // It stays off until a box changes, so one confirmation runs the wipe once.
  actBorrar->setEnabled(false);
  // The step list is built in full from the boxes and the date before the first step runs.
  EjecutarPasosBorrado(PasosBorrarDatos(Casillas(), dtpHasta->date(), CarpetaDatos(), RealmEmpresa), EjecutarPaso);
  Informar(QString(), QStringLiteral("Se Limpiaron los datos correctamente."), TTipoDialogo::Informacion);
}

// Closes with the rejected result whether or not a wipe took place, so the caller cannot learn
// from the result code that data was erased.
void TfrmBorrarDatos::actCancelarExecute() { reject(); }

void TfrmBorrarDatos::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  // Done on showing and not in the constructor, so that Referencia can be set in between; when it
  // is null the parent is used.
  CentrarSobre(this, Referencia ? Referencia : parentWidget());
}
