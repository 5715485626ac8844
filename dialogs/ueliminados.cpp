/*
 * Builds a window that lists removed order lines and maintains the reasons for removing them,
 * leaving the SQL and the editor definition to the ueliminados_logica functions. Motivos holds the
 * report rows shown in ProductosGrid, while MotivosEliminacion holds the reasons behind
 * cbFamilias, so check which table a call receives. The constructor only creates and connects
 * controls; data is first read in showEvent, and the report again whenever a date or the filter
 * changes. Adding or editing a reason runs TfrmDynForm on MotivosEliminacion, stores the accepted
 * row and then reloads both tables.
 */
#include "dialogs/ueliminados.h"
#include "kit/uelegirarchivo.h"

#include "dialogs/ucontrolesdialogo.h"
#include "dialogs/ueliminados_logica.h"
#include "dialogs/ugrilladataset.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"
#include "dialogs/udynform.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString ElegirArchivoPorDefecto(QWidget* padre, const QString& carpetaInicial) {
  return ElegirArchivo(padre, PedidoPlanilla(carpetaInicial));
}

QDateEdit* CrearFecha(QWidget* padre) {
  auto* fecha = new QDateEdit(padre);
  fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fecha->setCalendarPopup(true);
  // Both dates start at today, so the first report covers the current day alone. The date is set
  // before the constructor connects dateChanged, so no query runs on a half-built window.
  fecha->setDate(HoyFH().Fecha());
  return fecha;
}

TThemeButton* CrearBoton(QWidget* padre, const QString& nombre, const QString& texto) {
  auto* boton = new TThemeButton(padre);
  boton->setObjectName(nombre);
  boton->setText(texto);
  boton->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  boton->setCursor(Qt::PointingHandCursor);
  return boton;
}

}  // namespace

TfrmEliminados::TfrmEliminados(QWidget* parent) : TfrmBase(parent) {
  // Callers may replace this after construction; an empty function counts as a cancelled choice in
  // bbtnExportarClick.
  ElegirArchivoExportacion = ElegirArchivoPorDefecto;
  setWindowTitle(QStringLiteral("Eliminados"));
  resize(1000, 700);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("ELIMINADOS"));
  QBoxLayout* capaHeader = FilaEncabezado(Header);
  bbtnExportar = CrearBoton(Header, QStringLiteral("bbtnExportar"), QStringLiteral("Exportar"));
  bbtnExportar->setToolTip(QStringLiteral("Exportar a Excel"));
  capaHeader->addWidget(bbtnExportar);
  capa->addWidget(Header);

  auto* filtros = new QWidget(this);
  auto* capaFiltros = new QHBoxLayout(filtros);
  capaFiltros->setContentsMargins(8, 8, 8, 8);
  capaFiltros->addWidget(new QLabel(QStringLiteral("Desde"), filtros));
  deVentasDesde = CrearFecha(filtros);
  deVentasDesde->setObjectName(QStringLiteral("deVentasDesde"));
  capaFiltros->addWidget(deVentasDesde);
  capaFiltros->addWidget(new QLabel(QStringLiteral("Hasta"), filtros));
  deVentasHasta = CrearFecha(filtros);
  deVentasHasta->setObjectName(QStringLiteral("deVentasHasta"));
  capaFiltros->addWidget(deVentasHasta);
  edtFiltro = new TMostrovaLiteMaterialEdit(filtros);
  edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
  if (edtFiltro->Titulo) edtFiltro->Titulo->setText(QStringLiteral("Filtrar por vendedor..."));
  edtFiltro->setMinimumWidth(220);
  capaFiltros->addWidget(edtFiltro, 1);
  cbFamilias = new TMostrovaLiteComboBox(filtros);
  cbFamilias->setObjectName(QStringLiteral("cbFamilias"));
  cbFamilias->setMinimumWidth(200);
  capaFiltros->addWidget(cbFamilias);
  sbAgregarProveedor = CrearBoton(filtros, QStringLiteral("sbAgregarProveedor"), QStringLiteral("Agregar"));
  sbEditarProveedor = CrearBoton(filtros, QStringLiteral("sbEditarProveedor"), QStringLiteral("Editar"));
  capaFiltros->addWidget(sbAgregarProveedor);
  capaFiltros->addWidget(sbEditarProveedor);
  capa->addWidget(filtros);

  ProductosGrid = new TGrillaDataSet(this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  // The first name of each pair must match a column alias in SQLReporteEliminados, because the
  // grid looks values up by name and leaves a column blank when the name is not found. The order
  // here is free and differs from the SELECT. Columns must be defined before the first Cargar,
  // which fills only those it knows.
  ProductosGrid->DefinirColumnas({{QStringLiteral("fEliminacion"), QStringLiteral("FECHA")},
                                  {QStringLiteral("iMesa"), QStringLiteral("MESA")},
                                  {QStringLiteral("sLinea"), QStringLiteral("LINEA")},
                                  {QStringLiteral("sMotivo"), QStringLiteral("MOTIVO")},
                                  {QStringLiteral("sOperador"), QStringLiteral("OPERADOR")},
                                  {QStringLiteral("sVendedor"), QStringLiteral("VENDEDOR")}});
  capa->addWidget(ProductosGrid, 1);

  // One button, "OK" without icon, that closes the window.
  Footer = new TMostrovaLiteFormFooter(this);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  if (Footer->Cancelar) Footer->Cancelar->setVisible(false);
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    Footer->Guardar->AsignarIconoSVG(QString());
    // The result is mrCancel although the button reads OK: reasons are stored as soon as their
    // editor is accepted, so nothing is left to save here.
    connect(Footer->Guardar, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
  }
  capa->addWidget(Footer);

  // Connected once ProductosGrid exists, because RefrescarReporte fills it. Every edit of the
  // filter text runs the whole query again.
  connect(deVentasDesde, &QDateEdit::dateChanged, this, [this] { RefrescarReporte(); });
  connect(deVentasHasta, &QDateEdit::dateChanged, this, [this] { RefrescarReporte(); });
  if (edtFiltro->Edit) connect(edtFiltro->Edit, &QLineEdit::textChanged, this, [this] { RefrescarReporte(); });
  connect(bbtnExportar, &QAbstractButton::clicked, this, &TfrmEliminados::bbtnExportarClick);
  connect(sbAgregarProveedor, &QAbstractButton::clicked, this, &TfrmEliminados::sbAgregarProveedorClick);
  connect(sbEditarProveedor, &QAbstractButton::clicked, this, &TfrmEliminados::sbEditarProveedorClick);
  AplicarTemaFormulario(this);
}

// Runs at each show event, so a window hidden and shown again rereads the database, and the combo
// returns to its first reason.
void TfrmEliminados::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  RefrescarReporte();
  CargarMotivos();
}

// A failed query is logged rather than shown, since a message box here could appear at every
// keystroke. The grid is then rebuilt from whatever Motivos holds; an inactive table gives no
// rows.
void TfrmEliminados::RefrescarReporte() {
  const QString filtro = edtFiltro->Edit ? edtFiltro->Edit->text() : QString();
  QString error;
  if (!CargarReporteEliminados(Motivos, TFechaHora::Desde(deVentasDesde->date()),
                               TFechaHora::Desde(deVentasHasta->date()), filtro, error))
    EscribirLogError(QStringLiteral("TfrmEliminados: ") + error);
  ProductosGrid->Cargar(Motivos);
}

void TfrmEliminados::CargarMotivos() {
  QString error;
  if (!CargarMotivosEliminacionOrdenados(MotivosEliminacion, error))
    EscribirLogError(QStringLiteral("TfrmEliminados: ") + error);
  // Emptied before the Active check, so a failed load that leaves the table closed also leaves the
  // combo empty instead of showing old reasons.
  cbFamilias->LimpiarItems();
  if (!MotivosEliminacion.Active()) return;
  // The id goes in as the item's key and sMotivo as its text; sbEditarProveedorClick gets that key
  // back from DataSeleccionado and uses it to locate the row.
  for (MotivosEliminacion.First(); !MotivosEliminacion.Eof(); MotivosEliminacion.Next())
    cbFamilias->AgregarItem(MotivosEliminacion.FieldByName(QStringLiteral("id")).AsString(),
                            MotivosEliminacion.FieldByName(QStringLiteral("sMotivo")).AsString());
  if (cbFamilias->count() > 0) cbFamilias->setCurrentIndex(0);
  // The loop ends past the last row, so the table is put back on the first reason, the one the
  // combo has just selected.
  MotivosEliminacion.First();
}

void TfrmEliminados::bbtnExportarClick() {
  QString carpeta;
  carpeta = ObtenerUnidadExterna();
  if (carpeta.isEmpty()) {
    QStringList unidades;
    ListarUnidades(unidades);
    // Without an external drive the first listed unit is used. Entries read as name=folder, and
    // section keeps all that follows the first "=", so "A=/datos" gives "/datos". With no units
    // the folder stays empty.
    if (!unidades.isEmpty()) carpeta = unidades.constFirst().section(QLatin1Char('='), 1);
  }
  const QString archivo = ElegirArchivoExportacion ? ElegirArchivoExportacion(this, carpeta) : QString();
  if (archivo.isEmpty()) return;
  try {
    // Writes the rows already in Motivos, that is, the last refresh with its dates and filter,
    // without querying again.
    ExportarDataSetAPlanilla(Motivos, archivo, CamposExportacionEliminados());
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("Error exportando el listado: ") + MensajeDe(e),
                 TTipoMensaje::Error);
  }
}

// The new id is chosen first because the definition carries it as the default of the id field.
// Mode 0 makes the editor create a row in MotivosEliminacion, and AgregarRegistroLocal stores it
// only when the editor was accepted.
void TfrmEliminados::sbAgregarProveedorClick() {
  const QString id = NuevoIdMotivo(MotivosEliminacion);
  QStringList definicion = DefinicionMotivoEliminacion(id);
  {
    // The inner block destroys the editor, which was given a pointer to MotivosEliminacion, before
    // CargarMotivos refills that table.
    TfrmDynForm editor(this);
    if (editor.Ejecutar(0, &MotivosEliminacion, definicion, QStringLiteral("MotivosEliminacion"), QStringLiteral("id"))) {
      QString error;
      if (!AgregarRegistroLocal(QStringLiteral("MotivosEliminacion"), QStringLiteral("id"), MotivosEliminacion, error))
        MensajeModal(QStringLiteral("Error"), MensajeErrorMotivo(error), TTipoMensaje::Error);
    }
  }
  CargarMotivos();
  RefrescarReporte();
}

void TfrmEliminados::sbEditarProveedorClick() {
  QString clave;
  try {
    clave = cbFamilias->DataSeleccionado();
  } catch (const std::exception&) {
    return;  // no reason selected
  }
  // Locate also makes the chosen reason the current record, which the null check, the editor and
  // ActualizarRegistroLocal all work on. Leaving here skips the reload, as nothing has changed.
  if (clave.isEmpty() || !MotivosEliminacion.Active() || !MotivosEliminacion.Locate(QStringLiteral("id"), clave)) return;
  try {
    // A null name becomes an empty text in memory before the editor opens. The database is written
    // only if the editor is accepted, and the reload below discards the change otherwise.
    if (MotivosEliminacion.FieldByName(QStringLiteral("sMotivo")).IsNull()) {
      MotivosEliminacion.Edit();
      MotivosEliminacion.FieldByName(QStringLiteral("sMotivo")).SetAsString(QString());
      MotivosEliminacion.Post();
    }
    QStringList definicion = DefinicionMotivoEliminacion(clave);
    TfrmDynForm editor(this);
    if (auto* eliminar = editor.BotonEliminar()) eliminar->setVisible(true);
    if (editor.Ejecutar(1, &MotivosEliminacion, definicion, QStringLiteral("MotivosEliminacion"), QStringLiteral("id"))) {
      QString error;
      if (!ActualizarRegistroLocal(QStringLiteral("MotivosEliminacion"), QStringLiteral("id"), MotivosEliminacion, error))
        MensajeModal(QStringLiteral("Error"), MensajeErrorMotivo(error), TTipoMensaje::Error);
    }
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), MensajeErrorMotivo(MensajeDe(e)), TTipoMensaje::Error);
  }
  // Reached after an accepted, cancelled or failed edit alike, so the combo and the in-memory
  // reasons are read again from the database. The report follows because it shows the reason's
  // name.
  CargarMotivos();
  RefrescarReporte();
}
