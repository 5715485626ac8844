/*
 * Shows a filtered customer list and starts from it the work on one customer or customer type. A
 * change to a filter in use leads to MostrarClientes, which turns the widgets into a
 * TFiltroClientes, runs the query into sqlqyClientes and hands that dataset to the grid. Its
 * current record is the shared selection: clicks move it, and editing and the statement look up
 * its id in Clientes, the table showEvent loads privately when the opener gave none. TipoClientes
 * feeds the type combo and is also the dataset the type dialog edits.
 */
#include "accounts/ui/uListClientes.h"
#include "kit/uelegirarchivo.h"

#include "accounts/ui/uExtractoDeCuenta.h"
#include "kit/uventanas.h"
#include "kit/uetiquetacasilla.h"
#include "dialogs/udynform2.h"
#include "dialogs/unuevocliente.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "accounts/ui/ucolumnas.h"
#include "data/ganchos_declarados.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "sync/usubida.h"
#include "settings/upermisos.h"
#include "kit/upermisos_ui.h"
#include "settings/uservicios.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The button takes its text, enabled state and click from the action, so disabling an action in
// AcomodarInterfazAlOperador greys out its button with no further code.
QToolButton* BotonDeAccion(QWidget* Padre, QAction* A) {
  auto* b = new QToolButton(Padre);
  b->setDefaultAction(A);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}
}  // namespace

// Widgets get their starting values before their signals are connected, so building the window
// runs no query; the first read waits for showEvent. Keep the connect calls last.
TfrmListClientes::TfrmListClientes(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListClientes"));
  setWindowTitle(QStringLiteral("Listado de Clientes"));
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("CLIENTES"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);

  auto* filtros = new QHBoxLayout;
  Tipo = new QCheckBox(this);
  Tipo->setObjectName(QStringLiteral("Tipo"));
  auto* lblTipo = new QLabel(QStringLiteral("Tipo"), this);
  lblTipo->setObjectName(QStringLiteral("lblTotal6"));
  cbTipoClientes = new QComboBox(this);
  cbTipoClientes->setObjectName(QStringLiteral("cbTipoClientes"));
  chkConCredito = new QCheckBox(this);
  chkConCredito->setObjectName(QStringLiteral("chkConCredito"));
  auto* lblCredito = new QLabel(QStringLiteral("Mostrar solamente con crédito"), this);
  lblCredito->setObjectName(QStringLiteral("lblTotal7"));
  chkConVentas = new QCheckBox(this);
  chkConVentas->setObjectName(QStringLiteral("chkConVentas"));
  auto* lblVentas = new QLabel(QStringLiteral("Con ventas en los ultimos"), this);
  lblVentas->setObjectName(QStringLiteral("lblTotal8"));
  edtDias = new QSpinBox(this);
  edtDias->setObjectName(QStringLiteral("edtDias"));
  edtDias->setRange(0, 36500);
  edtDias->setValue(30);
  for (QWidget* w : std::initializer_list<QWidget*>{Tipo, lblTipo, cbTipoClientes, chkConCredito, lblCredito, chkConVentas,
                                                    lblVentas, edtDias})
    filtros->addWidget(w);
  filtros->addWidget(new QLabel(QStringLiteral("días"), this));
  filtros->addStretch();
  raiz->addLayout(filtros);
  EnlazarEtiquetaACasilla(lblTipo, Tipo);
  EnlazarEtiquetaACasilla(lblCredito, chkConCredito);
  EnlazarEtiquetaACasilla(lblVentas, chkConVentas);

  auto* busqueda = new QHBoxLayout;
  lblBuscar = new QLabel(QStringLiteral("Filtar por Razon Social"), this);
  lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
  edtBuscar = new QLineEdit(this);
  edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
  busqueda->addWidget(lblBuscar);
  busqueda->addWidget(edtBuscar, 1);
  raiz->addLayout(busqueda);

  dbgClientes = new TGrillaConPie(this);
  dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
  raiz->addWidget(dbgClientes, 1);

  actNuevoTipoDeCliente = CrearAccion(this, QStringLiteral("actNuevoTipoDeCliente"), QStringLiteral("Nuevo Tipo de Cliente"), {});
  actEditarTipoDeCliente = CrearAccion(this, QStringLiteral("actEditarTipoDeCliente"), QStringLiteral("Editar Tipo de Cliente"), {});
  actEditarCliente = CrearAccion(this, QStringLiteral("actEditarCliente"), QStringLiteral("Editar Cliente"), {});
  actExtractoCliente = CrearAccion(this, QStringLiteral("actExtractoCliente"), QStringLiteral("Extracto"), {});
  actExportarClientes = CrearAccion(this, QStringLiteral("actExportarClientes"), QStringLiteral("Exportar"), {});
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  auto* botones = new QHBoxLayout;
  for (QAction* a : {actNuevoTipoDeCliente, actEditarTipoDeCliente, actEditarCliente, actExtractoCliente, actExportarClientes})
    botones->addWidget(BotonDeAccion(this, a));
  botones->addStretch();
  raiz->addLayout(botones);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, nullptr);
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  connect(actNuevoTipoDeCliente, &QAction::triggered, this, &TfrmListClientes::actNuevoTipoDeClienteExecute);
  connect(actEditarTipoDeCliente, &QAction::triggered, this, &TfrmListClientes::actEditarTipoDeClienteExecute);
  connect(actEditarCliente, &QAction::triggered, this, &TfrmListClientes::actEditarClienteExecute);
  connect(actExtractoCliente, &QAction::triggered, this, &TfrmListClientes::actExtractoClienteExecute);
  connect(actExportarClientes, &QAction::triggered, this, &TfrmListClientes::actExportarClientesExecute);
  connect(actGrabar, &QAction::triggered, this, &TfrmListClientes::actGrabarExecute);
  auto* escape = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  connect(escape, &QAction::triggered, this, [this] { done(mrCancel); });
  for (QCheckBox* c : {Tipo, chkConCredito, chkConVentas}) connect(c, &QCheckBox::toggled, this, [this] { MostrarClientes(); });
  // The type counts only while Tipo is checked, so a new choice with the box clear needs no query.
  // The days on the next line follow chkConVentas in the same way.
  connect(cbTipoClientes, &QComboBox::currentIndexChanged, this, [this] { if (Tipo->isChecked()) MostrarClientes(); });
  connect(edtDias, &QSpinBox::valueChanged, this, [this] { if (chkConVentas->isChecked()) MostrarClientes(); });
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { MostrarClientes(); });
  connect(dbgClientes, &TGrillaConPie::TituloClic, this, &TfrmListClientes::dbgClientesTitleClick);
  // Editing and the statement work on the current record of sqlqyClientes, not on the grid's own
  // selection, so a click has to carry the row over to the dataset.
  connect(dbgClientes, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { sqlqyClientes.MoverA(i.row()); });
  connect(dbgClientes, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    sqlqyClientes.MoverA(i.row());
    actEditarClienteExecute();
  });
}

// Without a table from the opener the private one is loaded, on the first show only, because
// Clientes points to it from then on. Types, permissions and list are renewed on each show; the
// types come first because MostrarClientes reads the id selected in the combo.
void TfrmListClientes::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (!Clientes) {
    CreaEstructuraEnDataSet(QStringLiteral("Clientes"), m_clientesPropios);
    CargarTablaEnMemoria(QStringLiteral("Clientes"), m_clientesPropios);
    Clientes = &m_clientesPropios;
  }
  CargarTipos();
  AcomodarInterfazAlOperador();
  MostrarClientes();
  dbgClientes->setFocus();
  RegistrarVistaPantalla(QStringLiteral("listclientes"), QStringLiteral("Listado de Clientes"));
}

// Rebuilds the combo from the active, undeleted types and keeps the user's choice by id rather
// than by position, since an added or renamed type can shift the sorted rows.
void TfrmListClientes::CargarTipos() {
  TipoClientes.Close();
  CreaEstructuraEnDataSet(QStringLiteral("TiposCliente"), TipoClientes);
  CargarTablaEnMemoria(QStringLiteral("TiposCliente"), TipoClientes,
                       QStringLiteral("bActivo='T' AND \"TiposCliente\".DeletedOn IS NULL ORDER BY sTipoCliente"));
  const QString actual = cbTipoClientes->currentData().toString();
  // Clearing and filling the combo moves its current index; with signals on, that would run
  // MostrarClientes on a half-filled list whenever Tipo is checked. Callers renew the rows
  // themselves afterwards.
  QSignalBlocker b(cbTipoClientes);
  cbTipoClientes->clear();
  for (TipoClientes.First(); !TipoClientes.Eof(); TipoClientes.Next())
    cbTipoClientes->addItem(TipoClientes.FieldByName(QStringLiteral("sTipoCliente")).AsString(),
                            TipoClientes.FieldByName(QStringLiteral("id")).AsString());
  // A type that was set inactive is no longer loaded, so findData gives -1 and the first entry,
  // index 0, is chosen; with no types at all the index becomes -1.
  const int i = cbTipoClientes->findData(actual);
  cbTipoClientes->setCurrentIndex(i >= 0 ? i : (cbTipoClientes->count() ? 0 : -1));
}

void TfrmListClientes::AcomodarInterfazAlOperador() {
  QString error;
  actNuevoTipoDeCliente->setEnabled(VerificarPermiso(QStringLiteral("TiposCliente"), QStringLiteral("INSERT"), QString(), error));
  actEditarTipoDeCliente->setEnabled(VerificarPermiso(QStringLiteral("TiposCliente"), QStringLiteral("UPDATE"), QString(), error));
  actEditarCliente->setEnabled(VerificarPermiso(QStringLiteral("Clientes"), QStringLiteral("UPDATE"), QString(), error));
  AcomodarSeguridad(this);
}

void TfrmListClientes::MostrarClientes() {
  TFiltroClientes f;
  f.ConColor = Clientes && Clientes->FindField(QStringLiteral("sColor")).has_value();
  // The type and the days are filled in only when their box is checked; otherwise TFiltroClientes
  // keeps its defaults. With chkConVentas on and 30 in edtDias, DiasConVentas becomes 30.
  if (Tipo->isChecked() && cbTipoClientes->count() > 0) f.IdTipoCliente = cbTipoClientes->currentData().toString();
  f.SoloConCredito = chkConCredito->isChecked();
  if (chkConVentas->isChecked()) f.DiasConVentas = edtDias->value();
  f.ColumnaBusqueda = ColumnaBusqueda;
  f.Busqueda = edtBuscar->text();
  sqlqyClientes.Close();
  // A failed read stops here, before the dataset is positioned or given to the grid. After a good
  // one, First puts the current record on the first row, so a refresh drops the former position.
  if (!CargarQueryDesdeFS(ConsultaListaClientes(f), sqlqyClientes)) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pueden leer los clientes."), TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  sqlqyClientes.First();
  dbgClientes->AsignarDatos(&sqlqyClientes,
                            {Columna(QStringLiteral("Codigo"), QStringLiteral("Codigo"), QString(), TPieColumna::Cantidad),
                             Columna(QStringLiteral("RazonSocial"), QStringLiteral("Razon Social")),
                             Columna(QStringLiteral("Tipo"), QStringLiteral("Tipo")),
                             Columna(QStringLiteral("Condicion"), QStringLiteral("Condicion")),
                             Columna(QStringLiteral("CUIT"), NombreIdentificacionTributaria()),
                             Casilla(QStringLiteral("Credito"), QStringLiteral("Credito")),
                             Columna(QStringLiteral("Localidad"), QStringLiteral("Localidad"))});
  // The code column is narrowed to a colour mark of the row: the customer's own colour.
  dbgClientes->setColumnWidth(0, qMax(1, 10 * logicalDpiX() / 96));
  // The grid calls this later, while drawing, so the pointer is captured by value. Fields other
  // than Codigo keep their look; an empty or unreadable sColor gives an invalid QColor, which
  // becomes white.
  dbgClientes->AsignarEstiloCelda([g = dbgClientes](int Fila, const QString& Campo, QColor& Fondo, QColor&) {
    if (Campo != QLatin1String("Codigo")) return;
    const QColor c(g->ValorEnFila(Fila, QStringLiteral("sColor")).toString().trimmed());
    Fondo = c.isValid() ? c : QColor(Qt::white);
  });
}

// Only the field name and the label change here; the new column enters the query with the next
// MostrarClientes. A null from ColumnaVisible leaves both as they were.
void TfrmListClientes::dbgClientesTitleClick(int Columna) {
  const TColumnaGrilla* c = dbgClientes->ColumnaVisible(Columna);
  if (!c) return;
  ColumnaBusqueda = c->Campo;
  lblBuscar->setText(QStringLiteral("Filtar por ") + c->Titulo);
}

// One dialog serves both commands. When editing, TipoClientes must first stand on the type chosen
// in the combo, because the dialog and the save both work on this dataset; with no types, or an id
// not found, nothing opens.
void TfrmListClientes::EditarTipo(bool Nuevo) {
  if (!Nuevo) {
    if (TipoClientes.IsEmpty()) return;
    if (!TipoClientes.Locate(QStringLiteral("id"), cbTipoClientes->currentData())) return;
  }
  TfrmDynForm2 d(this);
  // A new record needs its key and company, which the user does not type, so they go in as
  // constants. They are not added for an existing record.
  if (Nuevo) {
    d.AgregarItem(new TDynFormItem(CrearGUID(), QStringLiteral("id"), kDynConstante, false, false));
    d.AgregarItem(new TDynFormItem(idEmpresa, QStringLiteral("idEmpresa"), kDynConstante, false, false));
  }
  d.AgregarItem(new TDynFormItem(QStringLiteral("Tipo"), QStringLiteral("sTipoCliente"), kDynTexto, true, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Activo"), QStringLiteral("bActivo"), kDynCheckBox, false, true));
  d.Preparar(QStringLiteral("Tipo de Clientes"), &TipoClientes, Nuevo ? 1 : 0);
  // Activo starts checked in both modes. For an edited type this agrees with its stored value,
  // since CargarTipos loads only rows with bActivo='T'.
  if (auto* c = qobject_cast<QAbstractButton*>(d.BuscarControl(QStringLiteral("bActivo")))) c->setChecked(true);
  if (EjecutarModal(d) != mrOk) return;
  QString error;
  const bool ok = Nuevo ? AgregarRegistro(QStringLiteral("TiposCliente"), QStringLiteral("id"), TipoClientes, error)
                        : ActualizarRegistro(QStringLiteral("TiposCliente"), QStringLiteral("id"), TipoClientes, error);
  if (!ok)
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error guardando el Tipo de cliente: \r\n") + error,
                   TTipoDialogo::Error, TBotonDialogo::Ok);
  // Runs after a failed save as well: TipoClientes is loaded again from the table, so an edit that
  // was not stored does not stay in the combo.
  CargarTipos();
  MostrarClientes();
}

void TfrmListClientes::actNuevoTipoDeClienteExecute() { EditarTipo(true); }
void TfrmListClientes::actEditarTipoDeClienteExecute() { EditarTipo(false); }

// The query row only identifies the customer; the editor receives Clientes, positioned by id. If
// the id is not found there, no editor opens and the list is just read again.
void TfrmListClientes::actEditarClienteExecute() {
  if (!sqlqyClientes.Active() || sqlqyClientes.IsEmpty() || sqlqyClientes.RecNo() < 0) return;
  if (EsClientePredeterminado(sqlqyClientes.FieldByName(QStringLiteral("soperadorcreacion")).AsString())) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pueden editar los clientes predeterminados."),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  if (Clientes && Clientes->Locate(QStringLiteral("id"), sqlqyClientes.FieldByName(QStringLiteral("id")).AsString()))
    EditarCliente(*Clientes, this);
  MostrarClientes();
}

// Exports what sqlqyClientes holds, so the filters and search in force decide which customers are
// written. A preset ArchivoExportacion skips the file dialog, and an empty name from it ends the
// command.
void TfrmListClientes::actExportarClientesExecute() {
  if (!sqlqyClientes.Active() || sqlqyClientes.IsEmpty()) return;
  const QString archivo = ArchivoExportacion.isEmpty() ? ElegirArchivo(this, PedidoPlanilla()) : ArchivoExportacion;
  if (archivo.isEmpty()) return;
  ExportarDataSetAPlanilla(sqlqyClientes, archivo,
                           {QStringLiteral("Codigo"), QStringLiteral("Razonsocial"), QStringLiteral("Tipo"), QStringLiteral("Condicion"),
                            QStringLiteral("CUIT"), QStringLiteral("Credito"), QStringLiteral("Localidad")});
}

// The statement window is given no id, only the dataset, so Locate must succeed before the pointer
// is handed over. The list registers its view name again afterwards because it is then the screen
// in use.
void TfrmListClientes::actExtractoClienteExecute() {
  if (!Clientes || !sqlqyClientes.Active() || sqlqyClientes.IsEmpty()) return;
  if (!Clientes->Locate(QStringLiteral("id"), sqlqyClientes.FieldByName(QStringLiteral("id")).AsString())) return;
  TfrmExtractoCuenta v(this);
  v.Clientes = Clientes;
  RegistrarVistaPantalla(QStringLiteral("extractocuenta"), QStringLiteral("Extracto de Cuenta"));
  EjecutarModal(v);
  RegistrarVistaPantalla(QStringLiteral("listclientes"), QStringLiteral("Listado de Clientes"));
}

void TfrmListClientes::actGrabarExecute() { done(mrOk); }
