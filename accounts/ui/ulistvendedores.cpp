/*
 * Keeps two datasets side by side: sqlqyVendedores holds the rows the grid shows, filtered by the
 * search controls, and Vendedores2 holds the Vendedores table loaded for editing. Showing the
 * window reloads Vendedores2 and then runs the list query; Editar finds the listed row in
 * Vendedores2 by id, lets the record dialog work on it, saves it and runs the query again. Each
 * record is saved as its own dialog closes, so the window's OK and Cancel only end it with a
 * different result. The seller or waiter wording is picked once, at construction, from the number
 * of tables.
 */
#include "accounts/ui/ulistvendedores.h"
#include "kit/uelegirarchivo.h"

#include "accounts/ui/uListClientes.h"
#include "kit/uventanas.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/ulistaspersonas.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "kit/upermisos_ui.h"
#include "settings/uservicios.h"
#include "sync/usubida.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Textos is filled in the initializer list because the title, the header and the visibility of the
// table button all read it below. The number of tables is read only here, so a window already
// built keeps its wording.
TfrmListVendedores::TfrmListVendedores(QWidget* parent) : TfrmBase(parent), Textos(TextosVendedores(iCantidadDeMesas)) {
  setObjectName(QStringLiteral("frmListVendedores"));
  setWindowTitle(Textos.Caption);
  resize(850, 550);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(Textos.Caption.toUpper(), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);
  auto* busqueda = new QHBoxLayout;
  // The callback rereads the list with whatever the search controls hold at that moment. The
  // controls made by the helper are copied to the members because MostrarVendedores reads the text
  // and the check box from there.
  const TBusquedaLista b = CrearBusquedaLista(this, false, [this] { MostrarVendedores(); });
  lblBuscar = b.lblBuscar;
  edtBuscar = b.edtBuscar;
  chkSoloActivas = b.chkSoloActivas;
  busqueda->addWidget(lblBuscar);
  busqueda->addWidget(edtBuscar, 1);
  busqueda->addWidget(chkSoloActivas);
  raiz->addLayout(busqueda);
  dbgVendedores = new TGrillaConPie(this);
  dbgVendedores->setObjectName(QStringLiteral("dbgVendedores"));
  raiz->addWidget(dbgVendedores, 1);

  // The actions carry the shortcuts and the buttons only trigger them, so a key and a click run
  // the same handler. The button texts are copied from the actions when the buttons are made, so a
  // later change of an action's text would not reach them.
  actAgregarVendedor = CrearAccion(this, QStringLiteral("actAgregarVendedor"), QStringLiteral("Agregar"), {QKeySequence(Qt::Key_F2)});
  actEditarVendedor = CrearAccion(this, QStringLiteral("actEditarVendedor"), QStringLiteral("Editar"), {QKeySequence(Qt::Key_F3)});
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  auto* botones = new QHBoxLayout;
  auto* agregar = new QPushButton(actAgregarVendedor->text(), this);
  agregar->setObjectName(QStringLiteral("btnAgregar"));
  auto* editar = new QPushButton(actEditarVendedor->text(), this);
  editar->setObjectName(QStringLiteral("btnEditar"));
  bbtnAsignarMesas = new QPushButton(QStringLiteral("Asignar Mesas"), this);
  bbtnAsignarMesas->setObjectName(QStringLiteral("bbtnAsignarMesas"));
  // Table assignment makes sense only for waiters; the button still exists for sellers, just
  // hidden, so the pointer stays valid in both modes.
  bbtnAsignarMesas->setVisible(Textos.Camareros);
  bbtnExportar = new QPushButton(QStringLiteral("Exportar"), this);
  bbtnExportar->setObjectName(QStringLiteral("bbtnExportar"));
  for (QPushButton* b : {agregar, editar, bbtnAsignarMesas, bbtnExportar}) botones->addWidget(b);
  botones->addStretch();
  raiz->addLayout(botones);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // The list offers no deletion, so the footer's delete button is hidden when the footer has one.
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  connect(agregar, &QPushButton::clicked, actAgregarVendedor, &QAction::trigger);
  connect(editar, &QPushButton::clicked, actEditarVendedor, &QAction::trigger);
  connect(actAgregarVendedor, &QAction::triggered, this, &TfrmListVendedores::actAgregarVendedorExecute);
  connect(actEditarVendedor, &QAction::triggered, this, &TfrmListVendedores::actEditarVendedorExecute);
  connect(actGrabar, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(bbtnAsignarMesas, &QPushButton::clicked, this, &TfrmListVendedores::bbtnAsignarMesasClick);
  connect(bbtnExportar, &QPushButton::clicked, this, &TfrmListVendedores::bbtnExportarClick);
  connect(dbgVendedores, &TGrillaConPie::TituloClic, this, &TfrmListVendedores::dbgVendedoresTitleClick);
  // The grid's rows get the same edit handler as the F3 action, so both paths pass through the
  // checks in Editar.
  EnlazarFilasLista(dbgVendedores, sqlqyVendedores, [this] { actEditarVendedorExecute(); });
}

// Every showing rebuilds Vendedores2 from nothing: close, create the structure, then load the rows
// into it. This comes before the list is shown because Editar looks up in Vendedores2 the ids that
// the list query returns.
void TfrmListVendedores::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  Vendedores2.Close();
  CreaEstructuraEnDataSet(QStringLiteral("Vendedores"), Vendedores2);
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), Vendedores2);
  AcomodarSeguridad(this);
  MostrarVendedores();
  dbgVendedores->setFocus();
  RegistrarVistaPantalla(QStringLiteral("listvendedores"), QStringLiteral("Listado de Vendedores"));
}

// Closes the old result first, then queries with the check box, the search column and the text.
// When the read fails, it shows a message such as "No se pueden leer los vendedores." and leaves
// without handing data to the grid; Editar and the export test Active() before using the query.
void TfrmListVendedores::MostrarVendedores() {
  sqlqyVendedores.Close();
  if (!CargarQueryDesdeFS(ConsultaListaVendedores(chkSoloActivas->isChecked(), ColumnaBusqueda, edtBuscar->text()),
                          sqlqyVendedores)) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pueden leer los ") + Textos.Entidades.toLower() + QLatin1Char('.'),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  sqlqyVendedores.First();
  dbgVendedores->AsignarDatos(&sqlqyVendedores, ColumnasListaPersonas());
  // Caps the first column at 70 pixels: a width of 120 becomes 70, while 50 stays as it is.
  if (dbgVendedores->columnWidth(0) > 70) dbgVendedores->setColumnWidth(0, 70);
}

// Runs no query itself: ColumnaBusqueda is read by MostrarVendedores, so another column counts
// from the next time that method runs.
void TfrmListVendedores::dbgVendedoresTitleClick(int Columna) {
  ElegirColumnaBusqueda(*dbgVendedores, Columna, ColumnaBusqueda, *lblBuscar);
}

// Adds a record (Nuevo) or edits the one current in the list. The dialog works on Vendedores2 in
// both cases, and the grid's dataset is never written to, only read again at the end.
void TfrmListVendedores::Editar(bool Nuevo) {
  if (!Nuevo) {
    // An edit needs a current row in the list and the same id in Vendedores2. Locate also makes
    // that record the current one, which the dialog and the save then use; if any of this is
    // lacking, nothing opens.
    if (Vendedores2.IsEmpty() || !sqlqyVendedores.Active() || sqlqyVendedores.IsEmpty()) return;
    if (!Vendedores2.Locate(QStringLiteral("id"), sqlqyVendedores.FieldByName(QStringLiteral("id")).AsString())) return;
  }
  TfrmDynForm2 d(this);
  if (Nuevo) {
    // The key and the company exist only as constants of a new record; an edit leaves both out and
    // so keeps the stored ones.
    d.AgregarItem(new TDynFormItem(CrearGUID(), QStringLiteral("id"), kDynConstante, false, false));
    d.AgregarItem(new TDynFormItem(idEmpresa, QStringLiteral("idEmpresa"), kDynConstante, false, false));
  }
  d.AgregarItem(new TDynFormItem(QStringLiteral("Código"), QStringLiteral("sCodVendedor"), kDynTexto, true, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Apellido"), QStringLiteral("sApellido"), kDynTexto, true, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Nombre"), QStringLiteral("sNombre"), kDynTexto, true, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Localidad"), QStringLiteral("sLocalidad"), kDynTexto, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Telefono"), QStringLiteral("sTelefono"), kDynTexto, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("eMail"), QStringLiteral("sEmail"), kDynTexto, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Clave"), QStringLiteral("sCodigoEmparejamiento"), kDynTexto, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Activo"), QStringLiteral("bActivo"), kDynCheckBox, false, true));
  d.Preparar(Textos.TituloDatos, &Vendedores2, Nuevo ? 1 : 0);
  // The proposals go in after Preparar, once the dialog has its controls. Each cast gives null if
  // the control is missing or of another class, and that proposal is then skipped. With 41 as the
  // highest code, the operator finds 42 already filled in.
  if (Nuevo) {
    if (auto* c = qobject_cast<TMostrovaLiteMaterialEdit*>(d.BuscarControl(QStringLiteral("sCodVendedor"))); c && c->Edit)
      c->Edit->setText(SiguienteCodigoVendedor());
    if (auto* c = qobject_cast<QAbstractButton*>(d.BuscarControl(QStringLiteral("bActivo")))) c->setChecked(true);
  }
  if (EjecutarModal(d) == mrOk) {
    QString error;
    bool ok = false;
    try {
      // The branch is not a field of the dialog, so it is written here, between the dialog's OK
      // and the save, and only if the table has that column. Editing a seller therefore also moves
      // the record to the current branch.
      if (Vendedores2.FindField(QStringLiteral("idSucursal"))) {
        Vendedores2.Edit();
        Vendedores2.FieldByName(QStringLiteral("idSucursal")).SetValue(idSucursal);
        // A new seller is always stored active.
        if (Nuevo) Vendedores2.FieldByName(QStringLiteral("bActivo")).SetValue(QStringLiteral("T"));
        Vendedores2.Post();
      }
      ok = Nuevo ? AgregarRegistro(QStringLiteral("Vendedores"), QStringLiteral("id"), Vendedores2, error)
                 : ActualizarRegistro(QStringLiteral("Vendedores"), QStringLiteral("id"), Vendedores2, error);
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    if (!ok)
      MostrarMensaje(QStringLiteral("Error"),
                     QStringLiteral("Error guardando el %1: \r\n%2").arg(Textos.Entidad, error), TTipoDialogo::Error,
                     TBotonDialogo::Ok);
  }
  // Runs after a cancel or a failed save too, so the grid shows what the query returns now.
  MostrarVendedores();
  dbgVendedores->setFocus();
}

void TfrmListVendedores::actAgregarVendedorExecute() { Editar(true); }
void TfrmListVendedores::actEditarVendedorExecute() { Editar(false); }

// The test is on the loaded table and not on the filtered list: a search that finds nobody does
// not block the assignment, but a table without waiters does.
void TfrmListVendedores::bbtnAsignarMesasClick() {
  if (Vendedores2.IsEmpty()) return;
  RegistrarVistaPantalla(QStringLiteral("asignarmesas"), QStringLiteral("Asignar Mesas"));
  VentanaPrincipalCuentas()->AsignarMesas();
}

// Exports the rows of the list query, so the active filter and the search also limit the file. A
// preset ArchivoExportacion skips the dialog, and an empty name from the dialog ends the export
// without writing.
void TfrmListVendedores::bbtnExportarClick() {
  if (!sqlqyVendedores.Active() || sqlqyVendedores.IsEmpty()) return;
  const QString archivo = ArchivoExportacion.isEmpty() ? ElegirArchivo(this, PedidoPlanilla()) : ArchivoExportacion;
  if (archivo.isEmpty()) return;
  ExportarDataSetAPlanilla(sqlqyVendedores, archivo, CamposListaPersonas());
}
