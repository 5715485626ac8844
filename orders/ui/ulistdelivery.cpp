/*
 * Shows riders from a query and edits them in a second table, the two being matched by id. The
 * constructor wires the controls; showEvent settles which rider table is edited and then calls
 * MostrarDelivery, which fills sqlqyDelivery from the filter. Editar moves the rider table to the
 * selected id, runs the record dialog on it, saves, and queries again so that the list shows the
 * change. The export writes the queried rows, not the whole rider table.
 */
#include "orders/ui/ulistdelivery.h"
#include "kit/uelegirarchivo.h"

#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/ulistaspersonas.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/uventanas.h"
#include "orders/urepartidores.h"
#include "platform/excepcion.h"
#include "settings/uservicios.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Default for PedirArchivo; the export takes an empty result as a cancelled choice.
QString PedirArchivoPlanilla(QWidget* Padre) { return ElegirArchivo(Padre, PedidoPlanilla()); }

}  // namespace

// Delivery_ may be null: the pointer then stays null until showEvent aims it at DeliveryPropio. A
// table passed in is not owned and must outlive the window.
TfrmListDelivery::TfrmListDelivery(QWidget* parent, TMemTable* Delivery_) : TfrmBase(parent), Delivery(Delivery_) {
  setObjectName(QStringLiteral("frmListDelivery"));
  setWindowTitle(QStringLiteral("Listado de Delivery"));
  resize(850, 550);
  PedirArchivo = PedirArchivoPlanilla;
  auto* raiz = new QVBoxLayout(this);
  auto* cabecera = new QHBoxLayout;
  Header = new QLabel(QStringLiteral("LISTADO DE DELIVERY"), this);
  Header->setObjectName(QStringLiteral("Header"));
  bbtnExportar1 = new QPushButton(QStringLiteral("Exportar"), this);
  bbtnExportar1->setObjectName(QStringLiteral("bbtnExportar1"));
  cabecera->addWidget(Header, 1);
  cabecera->addWidget(bbtnExportar1);
  raiz->addLayout(cabecera);

  auto* busqueda = new QHBoxLayout;
  actAgregarVendedor = CrearAccion(this, QStringLiteral("actAgregarVendedor"), QStringLiteral("Agregar"), {});
  actAgregarVendedor->setToolTip(QStringLiteral("Agregar Vendedor"));
  actEditarVendedor = CrearAccion(this, QStringLiteral("actEditarVendedor"), QStringLiteral("Editar"), {});
  actEditarVendedor->setToolTip(QStringLiteral("Editar Vendedor"));
  sbAgregarProveedor = new QToolButton(this);
  sbAgregarProveedor->setObjectName(QStringLiteral("sbAgregarProveedor"));
  sbAgregarProveedor->setText(QStringLiteral("Agregar"));
  sbAgregarProveedor->setToolTip(QStringLiteral("Agregar"));
  sbEditarProveedor = new QToolButton(this);
  sbEditarProveedor->setObjectName(QStringLiteral("sbEditarProveedor"));
  sbEditarProveedor->setText(QStringLiteral("Editar"));
  sbEditarProveedor->setToolTip(QStringLiteral("Editar"));
  // The callback reads chkSoloActivas, edtBuscar and dbgDelivery, which are assigned only after
  // this call, so it must not run before they are set.
  const TBusquedaLista b = CrearBusquedaLista(this, true, [this] { MostrarDelivery(); });
  lblBuscar = b.lblBuscar;
  edtBuscar = b.edtBuscar;
  chkSoloActivas = b.chkSoloActivas;
  busqueda->addWidget(sbAgregarProveedor);
  busqueda->addWidget(sbEditarProveedor);
  busqueda->addWidget(lblBuscar);
  busqueda->addWidget(edtBuscar, 1);
  busqueda->addWidget(chkSoloActivas);
  raiz->addLayout(busqueda);

  dbgDelivery = new TGrillaConPie(this);
  dbgDelivery->setObjectName(QStringLiteral("dbgDelivery"));
  raiz->addWidget(dbgDelivery, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // This window offers no deletion, so the footer's button for it is hidden.
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));
  raiz->addWidget(Footer);

  // The buttons only trigger their actions, so the work hangs from one place, the action.
  connect(sbAgregarProveedor, &QToolButton::clicked, actAgregarVendedor, &QAction::trigger);
  connect(sbEditarProveedor, &QToolButton::clicked, actEditarVendedor, &QAction::trigger);
  connect(actAgregarVendedor, &QAction::triggered, this, &TfrmListDelivery::actAgregarVendedorExecute);
  connect(actEditarVendedor, &QAction::triggered, this, &TfrmListDelivery::actEditarVendedorExecute);
  // Neither OK nor Cancel saves or undoes anything: Editar has already stored each record. They
  // differ only in the modal result.
  connect(actGrabar, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(bbtnExportar1, &QPushButton::clicked, this, &TfrmListDelivery::bbtnExportar1Click);
  connect(dbgDelivery, &TGrillaConPie::TituloClic, this, &TfrmListDelivery::dbgDeliveryTitleClick);
  EnlazarFilasLista(dbgDelivery, sqlqyDelivery, [this] { actEditarVendedorExecute(); });
}

void TfrmListDelivery::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Runs once at most: afterwards Delivery is set, so showing the window again reuses the copy
  // already loaded. A failed load is logged and the window still opens, with Delivery pointing at
  // a table that may be closed.
  if (!Delivery) {
    Delivery = &DeliveryPropio;
    try {
      DeliveryPropio.Close();
      CreaEstructuraEnDataSet(QStringLiteral("Delivery"), DeliveryPropio);
      CargarTablaEnMemoria(QStringLiteral("Delivery"), DeliveryPropio);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Listado de Delivery: ") + MensajeDe(e));
    }
  }
  AcomodarInterfazAlOperador();
  MostrarDelivery();
  dbgDelivery->setFocus();
}

void TfrmListDelivery::MostrarDelivery() {
  QString error;
  // Combines the active switch, the chosen filter field and the typed text. On failure the error
  // is shown and the grid is not given its data again.
  if (!CargarQueryDesdeFS(ConsultaListaDelivery(chkSoloActivas->isChecked(), CampoFiltroDelivery, edtBuscar->text()), sqlqyDelivery,
                          &error)) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pueden leer los delivery.\r\n") + error, TTipoDialogo::Error,
                   TBotonDialogo::Ok);
    return;
  }
  sqlqyDelivery.First();
  dbgDelivery->AsignarDatos(&sqlqyDelivery, ColumnasListaPersonas());
}

void TfrmListDelivery::dbgDeliveryTitleClick(int Posicion) {
  // CampoFiltroDelivery is the field MostrarDelivery reads on its next run, so the clicked column
  // decides what the search text is compared with.
  ElegirColumnaBusqueda(*dbgDelivery, Posicion, CampoFiltroDelivery, *lblBuscar);
}

void TfrmListDelivery::Editar(bool Nuevo) {
  if (!Delivery) return;
  if (!Nuevo) {
    if (!sqlqyDelivery.Active() || sqlqyDelivery.IsEmpty()) return;
    const QString id = sqlqyDelivery.FieldByName(QStringLiteral("id")).AsString();
    // The dialog edits the current row of Delivery, not the list, so that table must first stand
    // on the same id. Without a match the command ends silently rather than open another rider.
    if (id.isEmpty() || !Delivery->Active() || !Delivery->Locate(QStringLiteral("id"), id)) return;
  }
  // Worked out before the dialog opens; when editing it stays empty and is not used.
  const QString codigo = Nuevo ? SiguienteCodigoDelivery() : QString();
  RegistrarVistaPantalla(QStringLiteral("dynform-delivery"), QStringLiteral("Agregar Delivery"));
  try {
    TfrmDynForm2 d(this);
    // Only a new record gets an id and the company, as constants the operator does not edit; an
    // existing row keeps its own.
    if (Nuevo) {
      d.AgregarItem(new TDynFormItem(CrearGUID(), QStringLiteral("id"), kDynConstante, false, false));
      d.AgregarItem(new TDynFormItem(idEmpresa, QStringLiteral("idEmpresa"), kDynConstante, false, false));
    }
    d.AgregarItem(new TDynFormItem(QStringLiteral("Codigo"), QStringLiteral("sCodDelivery"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Apellido"), QStringLiteral("sApellido"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Nombre"), QStringLiteral("sNombre"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Localidad"), QStringLiteral("sLocalidad"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Telefono"), QStringLiteral("sTelefono"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("eMail"), QStringLiteral("sEmail"), kDynTexto, false, true));
    d.AgregarItem(new TDynFormItem(QStringLiteral("Activo"), QStringLiteral("bActivo"), kDynCheckBox, false, true));
    if (!Delivery->Active()) Delivery->Open();
    // The rider table's screen updates wait while the dialog edits its row, on every path.
    struct TSuspendidos {
      TMemTable& t;
      // Declared after the dialog, so the updates are enabled again before the dialog is
      // destroyed, also when an exception leaves the block.
      explicit TSuspendidos(TMemTable& Tabla) : t(Tabla) { t.DisableControls(); }
      ~TSuspendidos() { t.EnableControls(); }
    } suspendidos(*Delivery);
    // Called once the fields are all added and before the defaults below are filled in; 1 stands
    // for a new record and 0 for an existing one.
    d.Preparar(QStringLiteral("Delivery"), Delivery, Nuevo ? 1 : 0);
    if (Nuevo) {
      // Suggests the next code and ticks active for a new rider. A control that is missing or of
      // another type is skipped.
      if (auto* c = qobject_cast<TMostrovaLiteMaterialEdit*>(d.BuscarControl(QStringLiteral("sCodDelivery"))); c && c->Edit)
        c->Edit->setText(codigo);
      if (auto* c = qobject_cast<QAbstractButton*>(d.BuscarControl(QStringLiteral("bActivo")))) c->setChecked(true);
    }
    if (EjecutarModal(d) == mrOk) {
      QString error;
      // On failure the list is left as it was. On success it has to be queried again, because
      // sqlqyDelivery is a separate table that does not follow the rider table.
      if (!GuardarDelivery(*Delivery, Nuevo, error)) {
        MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error guardando el delivery: \r\n") + error, TTipoDialogo::Error,
                       TBotonDialogo::Ok);
      } else {
        MostrarDelivery();
        dbgDelivery->setFocus();
      }
    }
  } catch (...) {
    // Puts the list back as the registered screen before the exception goes on; the normal path
    // does the same below. The early returns come before the dialog's view is registered, so they
    // need no such step.
    RegistrarVistaPantalla(QStringLiteral("listdelivery"), QStringLiteral("Listado de Delivery"));
    throw;
  }
  RegistrarVistaPantalla(QStringLiteral("listdelivery"), QStringLiteral("Listado de Delivery"));
}

void TfrmListDelivery::actAgregarVendedorExecute() { Editar(true); }
void TfrmListDelivery::actEditarVendedorExecute() { Editar(false); }

void TfrmListDelivery::bbtnExportar1Click() {
  if (!sqlqyDelivery.Active() || sqlqyDelivery.IsEmpty()) return;
  // A preset path wins and no dialog is opened. PedirArchivo is tested first because calling an
  // empty std::function throws.
  QString archivo = !ArchivoExportacion.isEmpty() ? ArchivoExportacion : (PedirArchivo ? PedirArchivo(this) : QString());
  if (archivo.isEmpty()) return;
  // The default extension: Excel 97-2003.
  if (QFileInfo(archivo).suffix().isEmpty()) archivo += QStringLiteral(".xls");
  try {
    // Writes the rows the current filter left in the list, with the fields from
    // CamposListaPersonas; a failure is shown and the window stays open.
    ExportarDataSetAPlanilla(sqlqyDelivery, archivo, CamposListaPersonas());
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}
