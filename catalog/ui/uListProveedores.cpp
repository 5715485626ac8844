/*
 * Lists the suppliers and adds or edits them through a dialog built field by field. Two tables
 * take part: sqlqyProveedores holds the rows of the list's query, and Proveedores points at the
 * full table that the dialog writes to, either the opener's or the window's own copy. Editing
 * takes the id from the first and locates it in the second. After a successful save the list is
 * queried again, as is done when a filter changes. NuevoProveedor and EditarProveedor are free
 * functions that need no list window, just the table and a parent.
 */
#include "catalog/ui/uListProveedores.h"

#include "catalog/ui/umodalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "dialogs/udynform2.h"
#include "kit/unombrado.h"
#include "kit/uetiquetacasilla.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/upermisos_ui.h"
#include "platform/excepcion.h"
#include "settings/upermisos.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTabla = QStringLiteral("Proveedores");
const QString kId = QStringLiteral("id");
const QString kCondicion = QStringLiteral("sCondicionIVA");

// The button follows its action's text and enabled state.
QToolButton* BotonDeAccion(QWidget* Padre, QAction* Accion, const char* Nombre) {
  auto* b = Nombrado(new QToolButton(Padre), Nombre);
  b->setDefaultAction(Accion);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A QToolButton does not hide with its default action, so the visibility is copied on each
  // change. The button is the connection's context, which ends the connection when the button is
  // destroyed.
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] { b->setVisible(Accion->isVisible()); });
  return b;
}

// The one message for a failure while adding, saving or numbering a supplier.
void MostrarErrorProveedor(const QString& Error) {
  Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el proveedor: \r\n") + Error, TTipoDialogo::Error);
}

// The supplier dialog's fields in their order; a new supplier also carries its id and company.
void ArmarDialogoProveedor(TfrmDynForm2& d, TMemTable& Proveedores, bool Nuevo) {
  // An existing row already has both values, and must keep its id to be found again.
  if (Nuevo) {
    d.AgregarItem(new TDynFormItem(CrearGUID(), kId, kDynConstante, false, false));
    d.AgregarItem(new TDynFormItem(idEmpresa, QStringLiteral("idEmpresa"), kDynConstante, false, false));
  }
  // Adds one text field. The helper keeps the calls below in the order in which the dialog shows
  // them.
  auto texto = [&](const char* Caption, const char* Campo) {
    d.AgregarItem(new TDynFormItem(QString::fromUtf8(Caption), QLatin1String(Campo), kDynTexto, false, true));
  };
  texto("Codigo", "sCodProveedor");
  texto("Razon Social", "sRazonSocial");
  texto("Domicilio", "sDomicilio");
  texto("Localidad", "sLocalidad");
  texto("Telefono", "sTelefono");
  texto("eMail", "sEmail");
  d.AgregarItem(
      new TDynFormItem(QStringLiteral("Condicion de IVA"), QStringLiteral("sCondicionIVATitle"), kDynEtiqueta, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Condicion de IVA"), kCondicion, kDynCombo, false, true, kDynComboTexto));
  texto("CUIT", "sCuit");
  // Some tables come without this field, and an item for a field that is not there would have
  // nothing to bind to.
  if (Proveedores.IndiceCampo(QStringLiteral("sDocumento")) >= 0) texto("Documento", "sDocumento");
  for (const auto& [caption, campo] : {std::pair{"Provee Productos", "bDeProductos"},
                                       std::pair{"Provee Servicios", "bDeServicios"}, std::pair{"Activo", "bActivo"}})
    d.AgregarItem(new TDynFormItem(QLatin1String(caption), QLatin1String(campo), kDynCheckBox, false, true));
  // Comes after the items and before BuscarControl: the controls looked up below are made from the
  // items.
  d.Preparar(QStringLiteral("Proveedores"), &Proveedores, Nuevo ? 1 : 0);
  // Only the three conditions a supplier is entered with: any other stored text shows none.
  if (auto* c = qobject_cast<TMostrovaLiteComboBox*>(d.BuscarControl(kCondicion))) {
    for (const char* t : {"Responsable Inscripto", "Monotributista", "Eventual"})
      c->AgregarItem(QLatin1String(t), QLatin1String(t));
    // A new supplier starts as "Monotributista"; an existing one shows its stored condition.
    const QString actual = Nuevo ? QStringLiteral("Monotributista") : Proveedores.FieldByName(kCondicion).AsString();
    // The match is exact, capitals included. A stored "monotributista" is not found, findText
    // returns -1 and the box is left without a choice.
    c->setCurrentIndex(c->findText(actual, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

}  // namespace

// Proposes a code, runs the dialog and stores the row. Returns true only when the row was stored,
// which tells the caller to refresh.
bool NuevoProveedor(TMemTable& Proveedores, QWidget* Padre) {
  QString codigo;
  try {
    // Asked for before the dialog opens: if no code can be worked out, the operator is told before
    // he has typed anything.
    codigo = SiguienteCodigoProveedor();
  } catch (const std::exception& e) {
    MostrarErrorProveedor(MensajeDe(e));
    return false;
  }
  // The opener's filter is lifted while the row is added: a new row its filter hides would leave
  // another row current, and that one would be the row stored.
  TFiltroLevantado sinFiltro(Proveedores);
  // Declared after sinFiltro and so destroyed before it: the dialog is gone when the opener's
  // filter comes back.
  TfrmDynForm2 d(Padre);
  ArmarDialogoProveedor(d, Proveedores, true);
  // The code is placed in an ordinary text field, so the operator can type another.
  if (auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(d.BuscarControl(QStringLiteral("sCodProveedor"))))
    e->Edit->setText(codigo);
  // A new supplier starts active and as a provider of both products and services.
  for (const char* c : {"bDeProductos", "bDeServicios", "bActivo"})
    if (auto* b = qobject_cast<QAbstractButton*>(d.BuscarControl(QLatin1String(c)))) b->setChecked(true);
  // Closing the dialog any other way stores nothing.
  if (EjecutarModalCatalogo(d) != mrOk) return false;
  QString error;
  bool guardado = false;
  try {
    // A refusal returns false and fills error, while a failure may throw; both end in the same
    // message below.
    guardado = GuardarRegistroSincronizadoPorGancho(kTabla, kId, Proveedores, true, error);
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  if (!guardado) MostrarErrorProveedor(error);
  return guardado;
}

// Returns true only when the change was stored. An empty id, a closed table or an id not found
// returns false without opening anything.
bool EditarProveedor(TMemTable& Proveedores, const QString& Id, QWidget* Padre) {
  if (Id.isEmpty() || !Proveedores.Active()) return false;
  // A filter the opener left on its table must not hide the supplier being edited.
  TFiltroLevantado sinFiltro(Proveedores);
  // The table's current row has nothing to do with the list's selection, so the row is looked up
  // by its id before the dialog is built on it.
  if (!Proveedores.Locate(kId, Id) || Proveedores.IsEmpty()) return false;
  // The row as it was: a refusal puts it back, so the table never shows what nothing stored.
  std::vector<QVariant> antes;
  // Kept by field position; the restoring below relies on the same order.
  for (int i = 0; i < Proveedores.FieldCount(); ++i) antes.push_back(Proveedores.Valor(i));
  TfrmDynForm2 d(Padre);
  ArmarDialogoProveedor(d, Proveedores, false);
  // Views bound to the table stay still while the dialog and a possible restoring change the row.
  // A return added before EnableControls would leave them so.
  Proveedores.DisableControls();
  bool guardado = false;
  if (EjecutarModalCatalogo(d) == mrOk) {
    QString error;
    try {
      guardado = GuardarRegistroSincronizadoPorGancho(kTabla, kId, Proveedores, false, error);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    // The dialog has already written into the row in memory, so a refused save has to undo that by
    // hand.
    if (!guardado) {
      try {
        // Located again because the attempt to save may have left another row current, and the old
        // values would then overwrite that one.
        if (Proveedores.Locate(kId, Id)) {
          Proveedores.Edit();
          for (int i = 0; i < Proveedores.FieldCount(); ++i) Proveedores.EstablecerValor(i, antes[size_t(i)]);
          Proveedores.Post();
        }
      } catch (const std::exception& e) {
        // A failure while restoring is only logged; the operator still gets the reason why the
        // save was refused.
        EscribirLogError(QStringLiteral("Editar Proveedor: ") + MensajeDe(e));
      }
      MostrarErrorProveedor(error);
    }
  }
  Proveedores.EnableControls();
  return guardado;
}

// The boxes receive their starting ticks before any signal is connected, and reading is held back
// until showEvent, so building the window does not query the database.
TfrmListProveedores::TfrmListProveedores(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListProveedores"));
  setWindowTitle(QStringLiteral("Listado de Proveedores"));
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);

  actAgregarProveedor =
      CrearAccion(this, QStringLiteral("actAgregarProveedor"), QStringLiteral("Agregar Proveedor"), {});
  actAgregarProveedor->setToolTip(QStringLiteral("Agregar Proveedor"));
  actEditarProveedor = CrearAccion(this, QStringLiteral("actEditarProveedor"), QStringLiteral("Editar Proveedor"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_E)});
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("PROVEEDORES"), this), "Header");
  cabecera->addWidget(Header, 1);
  btnAgregarProveedor = BotonDeAccion(this, actAgregarProveedor, "btnAgregarProveedor");
  btnEditarProveedor = BotonDeAccion(this, actEditarProveedor, "btnEditarProveedor");
  cabecera->addWidget(btnAgregarProveedor);
  cabecera->addWidget(btnEditarProveedor);
  raiz->addLayout(cabecera);

  // The filters; a click on a caption toggles its box.
  auto* filtros = new QHBoxLayout;
  // Makes a box with its caption and links the two, so the window needs no event filter of its
  // own. The caption is also handed back through Rotulo.
  auto casilla = [&](const char* Nombre, const char* Etiqueta, const QString& Texto, QLabel** Rotulo) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = Nombrado(new QLabel(Texto, this), Etiqueta);
    EnlazarEtiquetaACasilla(l, c);
    filtros->addWidget(c);
    filtros->addWidget(l);
    *Rotulo = l;
    return c;
  };
  chkMercaderias = casilla("chkMercaderias", "lblTotal6", QStringLiteral("Provee Productos"), &lblTotal6);
  chkServicios = casilla("chkServicios", "lblTotal10", QStringLiteral("Provee Servicios"), &lblTotal10);
  chkConCompras = casilla("chkConCompras", "lblTotal8", QStringLiteral("Con compras en los ultimos"), &lblTotal8);
  // Both kinds start ticked, so the first list includes providers of products and of services.
  chkMercaderias->setChecked(true);
  chkServicios->setChecked(true);
  edtDias = Nombrado(new QSpinBox(this), "edtDias");
  // At least one day: with 0 the purchases box would ask for a period of no length.
  edtDias->setRange(1, 99999);
  edtDias->setValue(1);
  filtros->addWidget(edtDias);
  filtros->addWidget(new QLabel(QString::fromUtf8("días"), this));
  filtros->addStretch();
  edtBuscar = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtBuscar");
  edtBuscar->AsignarTexto(QStringLiteral("Buscar"));
  filtros->addWidget(edtBuscar, 1);
  raiz->addLayout(filtros);

  dbgProveedores = Nombrado(new TGrillaConPie(this), "dbgProveedores");
  dbgProveedores->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgProveedores->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgProveedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ContrasteSeleccion(dbgProveedores);
  raiz->addWidget(dbgProveedores, 1);

  // The footer's one button, "OK", closes the window.
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  // The footer is bound to both actions, and then just the accepting button is left in view.
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  connect(actAgregarProveedor, &QAction::triggered, this, &TfrmListProveedores::actAgregarProveedorExecute);
  connect(actEditarProveedor, &QAction::triggered, this, &TfrmListProveedores::actEditarProveedorExecute);
  connect(actGrabar, &QAction::triggered, this, &TfrmListProveedores::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmListProveedores::actCancelarExecute);
  // Each box reads the whole list again, and so does each change in the search text.
  for (QCheckBox* c : {chkMercaderias, chkServicios, chkConCompras})
    connect(c, &QCheckBox::toggled, this, [this] { MostrarProveedores(); });
  connect(edtDias, &QSpinBox::valueChanged, this, &TfrmListProveedores::edtDiasChange);
  connect(edtBuscar->Edit, &QLineEdit::textChanged, this, [this] { MostrarProveedores(); });
  connect(dbgProveedores, &TGrillaConPie::TituloClic, this, &TfrmListProveedores::dbgProveedoresTitleClick);
  connect(dbgProveedores, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // Brings the table to the grid's selected row, from which the edit action takes the id. A -1
    // or a row beyond those loaded is ignored.
    if (Fila >= 0 && sqlqyProveedores.Active() && Fila < sqlqyProveedores.RecordCount()) sqlqyProveedores.MoverA(Fila);
  });
  // Passing through the action keeps the double click under the UPDATE permission.
  connect(dbgProveedores, &QAbstractItemView::doubleClicked, actEditarProveedor, &QAction::trigger);
  AplicarTemaFormulario(this);
}

// sqlqyProveedores is destroyed before the base class deletes the grid, which must not be left
// pointing at it.
TfrmListProveedores::~TfrmListProveedores() { dbgProveedores->AsignarDatos(nullptr, {}); }

void TfrmListProveedores::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // The setting up below is for the first showing only; showing the window again keeps the list as
  // it is.
  if (m_mostrado) return;
  // Must come before MostrarProveedores, which does nothing while this is false.
  m_mostrado = true;
  // An opener that set its own table has it used, and edits land there. Otherwise the window loads
  // a copy for itself.
  if (!Proveedores) {
    try {
      // The structure comes first, as the loading fills the fields it creates.
      CreaEstructuraEnDataSet(kTabla, m_propios);
      CargarTablaEnMemoria(kTabla, m_propios);
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Listado de Proveedores: ") + MensajeDe(e));
    }
    // Set after a failed load too, so the list still opens. Editing then finds no row to locate
    // and does nothing.
    Proveedores = &m_propios;
  }
  AcomodarInterfazAlOperador();
  MostrarProveedores();
  dbgProveedores->setFocus();
}

// A snapshot of the filter widgets for the statement.
TFiltrosListaProveedores TfrmListProveedores::Filtros() const {
  TFiltrosListaProveedores f;
  f.Productos = chkMercaderias->isChecked();
  f.Servicios = chkServicios->isChecked();
  f.ConCompras = chkConCompras->isChecked();
  f.Dias = edtDias->value();
  f.ColumnaBusqueda = ColumnaBusqueda;
  f.Busqueda = edtBuscar->Edit->text();
  // The present time travels with the filters, so the statement can count the days back from it
  // without reading a clock itself.
  f.Ahora = Ahora();
  return f;
}

// Detaches the grid, closes the table, loads it and attaches it again.
void TfrmListProveedores::MostrarProveedores() {
  if (!m_mostrado) return;
  TCursorOcupado cursor;
  // The grid must release the table before its rows are closed.
  dbgProveedores->AsignarDatos(nullptr, {});
  sqlqyProveedores.Close();
  QString error;
  if (!CargarQueryDesdeFS(SentenciaListaProveedores(Filtros()), sqlqyProveedores, &error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pueden leer los proveedores.\r\n") + error,
             TTipoDialogo::Error);
    // The grid stays empty after a failure, so it does not show suppliers of an earlier filter.
    return;
  }
  // The tax number's title is asked from NombreIdentificacionTributaria, while the field keeps the
  // name CUIT.
  dbgProveedores->AsignarDatos(
      &sqlqyProveedores,
      {Columna(QStringLiteral("Codigo"), QStringLiteral("Codigo")), Columna(QStringLiteral("RazonSocial"), QStringLiteral("Razon Social")),
       Columna(QStringLiteral("Tipo"), QStringLiteral("Tipo")), Columna(QStringLiteral("Condicion"), QStringLiteral("Condicion")),
       Columna(QStringLiteral("CUIT"), NombreIdentificacionTributaria()),
       Columna(QStringLiteral("Localidad"), QStringLiteral("Localidad")), Columna(QStringLiteral("Telefono"), QStringLiteral("Telefono")),
       Columna(QStringLiteral("eMail"), QStringLiteral("eMail"))});
  dbgProveedores->AjustarColumnas();
  // Grid and table both start on the first row, so the edit action opens the one shown as
  // selected.
  if (!sqlqyProveedores.IsEmpty()) {
    sqlqyProveedores.First();
    dbgProveedores->selectRow(0);
  }
}

// INSERT on Proveedores enables adding, and UPDATE enables editing.
void TfrmListProveedores::AcomodarInterfazAlOperador() {
  QString error;
  actAgregarProveedor->setEnabled(VerificarPermiso(kTabla, QStringLiteral("INSERT"), QString(), error));
  actEditarProveedor->setEnabled(VerificarPermiso(kTabla, QStringLiteral("UPDATE"), QString(), error));
  AcomodarSeguridad(this);
}

void TfrmListProveedores::Refrescar() {
  MostrarProveedores();
  dbgProveedores->setFocus();
}

void TfrmListProveedores::actAgregarProveedorExecute() {
  // Proveedores is null until the window is first shown, unless the opener assigned it.
  if (!Proveedores || !actAgregarProveedor->isEnabled()) return;
  if (NuevoProveedor(*Proveedores, this)) Refrescar();
  // The dialog's visit is over, saved or not, so the list is recorded again as the current screen.
  RegistrarVistaPantalla(QStringLiteral("proveedores"), QStringLiteral("Listado de Proveedores"));
}

void TfrmListProveedores::actEditarProveedorExecute() {
  if (!Proveedores || !actEditarProveedor->isEnabled() || !sqlqyProveedores.Active() || sqlqyProveedores.IsEmpty())
    return;
  // Copied out of the list before the dialog runs; the editing itself takes place in the other
  // table.
  const QString id = sqlqyProveedores.FieldByName(kId).AsString();
  if (EditarProveedor(*Proveedores, id, this)) Refrescar();
  RegistrarVistaPantalla(QStringLiteral("proveedores"), QStringLiteral("Listado de Proveedores"));
}

void TfrmListProveedores::actGrabarExecute() { done(mrOk); }
void TfrmListProveedores::actCancelarExecute() { done(mrCancel); }

void TfrmListProveedores::edtDiasChange() {
  // The days matter only with the purchases box ticked; otherwise a new number would repeat the
  // same query.
  if (chkConCompras->isChecked()) MostrarProveedores();
}

// The clicked column becomes the one searched, and its title goes into the box's caption. The list
// is not read here, so the change counts from the next reading.
void TfrmListProveedores::dbgProveedoresTitleClick(int Posicion) {
  const TColumnaGrilla* c = dbgProveedores->ColumnaVisible(Posicion);
  // Without a visible column at that position, the earlier search column stays.
  if (!c) return;
  ColumnaBusqueda = c->Campo;
  edtBuscar->AsignarTexto(QStringLiteral("Filtar por ") + c->Titulo);
}
