/*
 * Shows the promotions in a grid that is read anew from the database whenever a filter changes or
 * the editor saves. The filter widgets signal a change, MostrarPromociones turns their state into
 * a statement through Filtros, loads sqlqyPromociones and hands it to the grid. The grid in turn
 * moves the table's current row, which is the one the edit action opens. Nothing is read until the
 * window is first shown. The grid points at a table owned by the window, so it is detached before
 * each reading and before the window is destroyed.
 */
#include "catalog/ui/uListPromociones.h"

#include "catalog/ui/uNuevaPromocion.h"
#include "catalog/upromociones_filas.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/upermisos_ui.h"
#include "platform/excepcion.h"
#include "settings/upermisos.h"
#include "settings/uservicios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTabla = QStringLiteral("Promociones");
const QString kId = QStringLiteral("id");
const QString kTitulo = QStringLiteral("Listado de Promociones");
const QString kVista = QStringLiteral("listpromociones");

// The button takes its text, tip and enabled state from the action, so a permission set on the
// action reaches the button too.
QToolButton* BotonDeAccion(QWidget* Padre, QAction* Accion, const char* Nombre) {
  auto* b = Nombrado(new QToolButton(Padre), Nombre);
  b->setDefaultAction(Accion);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

}  // namespace

// Builds the widgets, then the footer, and connects the signals last, so that filling the type box
// does not trigger a reading. The list itself waits for showEvent.
TfrmListPromociones::TfrmListPromociones(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListPromociones"));
  setWindowTitle(kTitulo);
  resize(1100, 600);
  auto* raiz = new QVBoxLayout(this);

  actNuevaPromocion =
      CrearAccion(this, QStringLiteral("actNuevaPromocion"), QString::fromUtf8("Nueva Promoción"), {});
  actNuevaPromocion->setToolTip(QStringLiteral("Nueva Promocion"));
  actEditarPromocion =
      CrearAccion(this, QStringLiteral("actEditarPromocion"), QString::fromUtf8("Editar Promoción"), {});
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Grabar"), {QKeySequence(Qt::Key_F10)});
  // Without a shortcut: Escape is caught in keyPressEvent.
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("OK"), {});

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("PROMOCIONES"), this), "Header");
  cabecera->addWidget(Header, 1);
  sbAgregarPromocion = BotonDeAccion(this, actNuevaPromocion, "sbAgregarPromocion");
  sbEditarPromocion = BotonDeAccion(this, actEditarPromocion, "sbEditarPromocion");
  bbtnExportar = Nombrado(new QToolButton(this), "bbtnExportar");
  bbtnExportar->setText(QStringLiteral("Exportar"));
  bbtnExportar->setToolTip(QStringLiteral("Exportar"));
  cabecera->addWidget(sbAgregarPromocion);
  cabecera->addWidget(sbEditarPromocion);
  cabecera->addWidget(bbtnExportar);
  raiz->addLayout(cabecera);

  // The filters; a click on a caption toggles its box.
  auto* filtros = new QHBoxLayout;
  // Makes a box and its caption side by side, returns the box and hands the caption back through
  // Rotulo, since eventFilter has to recognise it later.
  auto casilla = [&](const char* Nombre, const char* Etiqueta, const QString& Texto, QLabel** Rotulo) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = Nombrado(new QLabel(Texto, this), Etiqueta);
    // A QLabel has no click signal, so the window watches the caption's mouse events itself.
    l->installEventFilter(this);
    filtros->addWidget(c);
    filtros->addWidget(l);
    *Rotulo = l;
    return c;
  };
  chkTipo = casilla("chkTipo", "lblTotal6", QStringLiteral("Tipo"), &lblTotal6);
  cbTipo = Nombrado(new TMostrovaLiteComboBox(this), "cbTipo");
  cbTipo->addItems(TiposPromocion());
  cbTipo->setCurrentIndex(0);
  filtros->addWidget(cbTipo);
  chkSoloActivas = casilla("chkSoloActivas", "lblTotal7", QStringLiteral("Mostrar solamente activas"), &lblTotal7);
  chkSoloVigentes = casilla("chkSoloVigentes", "lblTotal8", QStringLiteral("Mostrar solamente vigentes"), &lblTotal8);
  filtros->addStretch();
  edtBuscar = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtBuscar");
  // Names the column searched at the start; dbgPromocionesTitleClick changes this text together
  // with ColumnaBusqueda.
  edtBuscar->AsignarTexto(QStringLiteral("Filtrar por Descripcion"));
  filtros->addWidget(edtBuscar, 1);
  raiz->addLayout(filtros);

  dbgPromociones = Nombrado(new TGrillaConPie(this), "dbgPromociones");
  dbgPromociones->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgPromociones->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgPromociones->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ContrasteSeleccion(dbgPromociones);
  // The grid's menu offers the history of a promotion, which nothing records yet.
  dbgPromociones->setContextMenuPolicy(Qt::ActionsContextMenu);
  miVerHistorial = new QAction(QStringLiteral("Ver Historial"), dbgPromociones);
  miVerHistorial->setObjectName(QStringLiteral("miVerHistorial"));
  miVerHistorial->setEnabled(false);
  dbgPromociones->addAction(miVerHistorial);
  raiz->addWidget(dbgPromociones, 1);

  // The footer's one button, "OK", closes the window as a cancel: nothing here is pending.
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // Each footer button is tested because the footer may come without it.
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Cancelar) Footer->Cancelar->setText(QStringLiteral("OK"));
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  connect(actNuevaPromocion, &QAction::triggered, this, &TfrmListPromociones::actNuevaPromocionExecute);
  connect(actEditarPromocion, &QAction::triggered, this, &TfrmListPromociones::actEditarPromocionExecute);
  connect(actGrabar, &QAction::triggered, this, &TfrmListPromociones::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmListPromociones::actCancelarExecute);
  connect(bbtnExportar, &QToolButton::clicked, this, &TfrmListPromociones::bbtnExportarClick);
  // The three boxes and the type list share one slot, as each of them simply reads the list again.
  for (QCheckBox* c : {chkTipo, chkSoloActivas, chkSoloVigentes})
    connect(c, &QCheckBox::toggled, this, &TfrmListPromociones::chkTipoChange);
  connect(cbTipo, &QComboBox::currentIndexChanged, this, &TfrmListPromociones::chkTipoChange);
  connect(edtBuscar->Edit, &QLineEdit::textChanged, this, &TfrmListPromociones::edtBuscarChange);
  connect(dbgPromociones, &TGrillaConPie::TituloClic, this, &TfrmListPromociones::dbgPromocionesTitleClick);
  connect(dbgPromociones, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // Keeps the table on the row selected in the grid, which is where the edit action takes its id
    // from. The checks drop a -1, sent when no row is current, and a row number beyond the rows
    // loaded.
    if (Fila >= 0 && sqlqyPromociones.Active() && Fila < sqlqyPromociones.RecordCount()) sqlqyPromociones.MoverA(Fila);
  });
  // Goes through the action so that a double click obeys the same permission as the button.
  connect(dbgPromociones, &QAbstractItemView::doubleClicked, actEditarPromocion, &QAction::trigger);
  AplicarTemaFormulario(this);
}

// sqlqyPromociones is a member and dies before the base class deletes the child widgets. Without
// this the grid would for a moment point at a destroyed table.
TfrmListPromociones::~TfrmListPromociones() { dbgPromociones->AsignarDatos(nullptr, {}); }

// Turns the release of a mouse button over a caption into a toggle of its box. Returning true ends
// the event there; everything else goes on to the base class.
bool TfrmListPromociones::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonRelease) {
    if (Objeto == lblTotal6) return lblTotal6Click(), true;
    if (Objeto == lblTotal7) return lblTotal7Click(), true;
    if (Objeto == lblTotal8) return lblTotal8Click(), true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmListPromociones::keyPressEvent(QKeyEvent* Evento) {
  if (Evento->key() == Qt::Key_Escape) {
    Evento->accept();
    // Escape closes through the same path as the footer's button, with mrCancel as the result.
    actCancelarExecute();
    return;
  }
  TfrmBase::keyPressEvent(Evento);
}

void TfrmListPromociones::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A window hidden and shown again, or restored, must not reload the list and lose the operator's
  // place.
  if (m_mostrado) return;
  // Set before the first reading, because MostrarPromociones returns at once while it is false.
  m_mostrado = true;
  AcomodarInterfazAlOperador();
  MostrarPromociones();
  dbgPromociones->setFocus();
}

// A snapshot of the filter widgets for the statement.
TFiltrosListaPromociones TfrmListPromociones::Filtros() const {
  TFiltrosListaPromociones f;
  // -1 stands for every type. With the box ticked, the second entry of the list gives 1; unticked,
  // the same entry gives -1.
  f.Tipo = chkTipo->isChecked() ? cbTipo->currentIndex() : -1;
  f.SoloActivas = chkSoloActivas->isChecked();
  f.ColumnaBusqueda = ColumnaBusqueda;
  f.Busqueda = edtBuscar->Edit->text();
  return f;
}

// Detaches the grid, closes the table, loads it and attaches it again. The search box calls this
// on each change of its text.
void TfrmListPromociones::MostrarPromociones() {
  // Filter signals that arrive before the window is shown are dropped; showEvent does the first
  // reading.
  if (!m_mostrado) return;
  TCursorOcupado cursor;
  // The grid must let go of the table before its rows are closed under it.
  dbgPromociones->AsignarDatos(nullptr, {});
  sqlqyPromociones.Close();
  QString error;
  if (!CargarQueryDesdeFS(SentenciaListaPromociones(Filtros()), sqlqyPromociones, &error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pueden leer las promociones.\r\n") + error,
             TTipoDialogo::Error);
    // After a failure the grid stays detached and empty, so rows of an earlier filter are not
    // taken for the result of this one.
    return;
  }
  std::vector<TColumnaGrilla> columnas = {
      Columna(QStringLiteral("Descripcion"), QStringLiteral("Descripcion")),
      Columna(QStringLiteral("LeyendaTicket"), QStringLiteral("Leyenda Ticket")),
      Columna(QStringLiteral("Tipo"), QStringLiteral("Tipo")),
      Columna(QStringLiteral("VigenciaDesde"), QStringLiteral("Vigencia Desde")),
      Columna(QStringLiteral("VigenciaHasta"), QStringLiteral("Vigencia Hasta")),
      Columna(QStringLiteral("Activo"), QStringLiteral("Activo"))};
  for (const char* dia : {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"})
    columnas.push_back(Columna(QLatin1String(dia), QLatin1String(dia)));
  // What is not named here is drawn as a tick box: Activo and the seven days. A new column holding
  // text has to be added to these exceptions.
  for (TColumnaGrilla& c : columnas)
    if (c.Campo != QLatin1String("Descripcion") && c.Campo != QLatin1String("LeyendaTicket") &&
        c.Campo != QLatin1String("Tipo") && !c.Campo.startsWith(QLatin1String("Vigencia")))
      c.Casilla = true;
  dbgPromociones->AsignarDatos(&sqlqyPromociones, std::move(columnas));
  dbgPromociones->AjustarColumnas();
  // The table and the grid are both put on the first row, so that editing right after a reading
  // opens the row shown as selected.
  if (!sqlqyPromociones.IsEmpty()) {
    sqlqyPromociones.First();
    dbgPromociones->selectRow(0);
  }
}

// New needs the INSERT permission on Promociones and edit needs UPDATE. Only the state of the
// actions is set; their slots look at it again.
void TfrmListPromociones::AcomodarInterfazAlOperador() {
  QString error;
  actNuevaPromocion->setEnabled(VerificarPermiso(kTabla, QStringLiteral("INSERT"), QString(), error));
  actEditarPromocion->setEnabled(VerificarPermiso(kTabla, QStringLiteral("UPDATE"), QString(), error));
  AcomodarSeguridad(this);
}

// Shared by new and edit, which differ in bNuevo and in the id, empty for a new promotion. The
// list is read again only when the editor reports that it saved.
void TfrmListPromociones::AbrirEditorPromocion(bool Nuevo, const QString& Id, const QString& Titulo) {
  auto editor = std::make_unique<TfrmNuevaPromocion>(this);
  AplicarTemaFormulario(editor.get());
  // Set before the editor opens, so that it already knows whether it is adding or changing.
  editor->bNuevo = Nuevo;
  RegistrarVistaPantalla(QStringLiteral("nuevapromocion"), Titulo);
  // AbrirEditor, when assigned, takes the place of the editor's own opening and must return
  // whether it saved.
  const bool guardado = AbrirEditor ? AbrirEditor(*editor, Id) : editor->AbrirPromocion(Id);
  if (guardado) MostrarPromociones();
  // Destroyed here and not at the end of the method, so the editor is gone before the list takes
  // the focus.
  editor.reset();
  // Whether saved or not, the screen on record goes back to being the list.
  RegistrarVistaPantalla(kVista, kTitulo);
  dbgPromociones->setFocus();
}

void TfrmListPromociones::actNuevaPromocionExecute() {
  // The slot is public and can be called without the action, so the permission is checked here as
  // well.
  if (!actNuevaPromocion->isEnabled()) return;
  AbrirEditorPromocion(true, QString(), QString::fromUtf8("Nueva Promoción"));
}

void TfrmListPromociones::actEditarPromocionExecute() {
  if (!actEditarPromocion->isEnabled() || !sqlqyPromociones.Active() || sqlqyPromociones.IsEmpty()) return;
  // The id comes from the table's current row, which follows the grid's selection.
  AbrirEditorPromocion(false, sqlqyPromociones.FieldByName(kId).AsString(), QString::fromUtf8("Editar Promoción"));
}

void TfrmListPromociones::actGrabarExecute() { done(mrOk); }
void TfrmListPromociones::actCancelarExecute() { done(mrCancel); }

void TfrmListPromociones::bbtnExportarClick() {
  if (!sqlqyPromociones.Active() || sqlqyPromociones.IsEmpty()) return;
  // Cancelling returns an empty name and writes nothing.
  const QString archivo = ElegirArchivo(this, PedidoPlanilla());
  if (archivo.isEmpty()) return;
  try {
    // Exports the rows loaded, so the filters in force apply, but with these five columns: the
    // ticket text and the days are left out.
    ExportarDataSetAPlanilla(sqlqyPromociones, archivo,
                             {QStringLiteral("Descripcion"), QStringLiteral("Tipo"), QStringLiteral("VigenciaDesde"),
                              QStringLiteral("VigenciaHasta"), QStringLiteral("Activo")});
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pudo exportar el listado.\r\n") + MensajeDe(e),
             TTipoDialogo::Error);
  }
}

void TfrmListPromociones::chkTipoChange() { MostrarPromociones(); }
void TfrmListPromociones::edtBuscarChange() { MostrarPromociones(); }

// Clicking "Leyenda Ticket" makes LeyendaTicket the searched field and "Filtrar por Leyenda
// Ticket" the box's caption. The list is not read here; the new column counts from the next
// reading.
void TfrmListPromociones::dbgPromocionesTitleClick(int Posicion) {
  const TColumnaGrilla* c = dbgPromociones->ColumnaVisible(Posicion);
  // A position with no visible column changes nothing.
  if (!c) return;
  ColumnaBusqueda = c->Campo;
  edtBuscar->AsignarTexto(QStringLiteral("Filtrar por ") + c->Titulo);
}

// Toggling emits toggled, and that signal reads the list; calling MostrarPromociones here would
// read it twice.
void TfrmListPromociones::lblTotal6Click() { chkTipo->toggle(); }
void TfrmListPromociones::lblTotal7Click() { chkSoloActivas->toggle(); }
void TfrmListPromociones::lblTotal8Click() { chkSoloVigentes->toggle(); }
