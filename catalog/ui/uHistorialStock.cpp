/*
 * Builds and runs the modal window that lists one product's stock movements with their running
 * balance. MostrarHistorialStock sets the product id and captions before the window runs, because
 * the first show reads the id: showEvent calls FormShow, which looks up the last inventory and
 * then loads the rows. The grid reads sqlqyHistorial directly, so a reload detaches it, refills
 * and filters the table, and attaches it again. The grid's selected row is copied to the table's
 * current row, which is the one the upload mark works on.
 */
#include "catalog/ui/uHistorialStock.h"

#include "catalog/ui/umodalcatalogo.h"
#include "data/globales.h"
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
#include "platform/excepcion.h"
#include "settings/uservicios.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

std::vector<TColumnaGrilla> ColumnasHistorial() {
  return {Columna(QStringLiteral("Carga"), QStringLiteral("Carga")),
          Columna(QStringLiteral("Descripcion"), QStringLiteral("Descripcion")),
          Columna(QStringLiteral("Tipo"), QStringLiteral("Tipo")),
          Columna(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), QStringLiteral("0.0000")),
          Columna(QStringLiteral("Acumulado"), QStringLiteral("Stock"), QStringLiteral("0.0000")),
          Columna(QStringLiteral("Operador"), QStringLiteral("Operador"))};
}

}  // namespace

TfrmHistorialStock::TfrmHistorialStock(QWidget* parent) : TfrmBase(parent), ColumnaBusqueda(QStringLiteral("Descripcion")) {
  setObjectName(QStringLiteral("frmHistorialStock"));
  setWindowTitle(QStringLiteral("Historial de Stock"));
  resize(1000, 620);
  auto* raiz = new QVBoxLayout(this);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("HISTORIAL DE STOCK"), this), "Header");
  cabecera->addWidget(Header, 1);
  bbtnExportar = Nombrado(new QToolButton(this), "bbtnExportar");
  bbtnExportar->setText(QStringLiteral("Exportar a Excel"));
  bbtnVerificar = Nombrado(new QToolButton(this), "bbtnVerificar");
  bbtnVerificar->setText(QStringLiteral("Verificar"));
  bbtnVerificar->setToolTip(QString::fromUtf8("Enviar otra vez a la nube el documento de la fila"));
  cabecera->addWidget(bbtnExportar);
  cabecera->addWidget(bbtnVerificar);
  raiz->addLayout(cabecera);

  auto* producto = new QHBoxLayout;
  lblProducto = Nombrado(new QLabel(this), "lblProducto");
  lblDescripcion = Nombrado(new QLabel(this), "lblDescripcion");
  lblStock = Nombrado(new QLabel(this), "lblStock");
  producto->addWidget(lblProducto);
  producto->addWidget(lblDescripcion, 1);
  producto->addWidget(new QLabel(QStringLiteral("Stock:"), this));
  producto->addWidget(lblStock);
  raiz->addLayout(producto);

  auto* filtros = new QHBoxLayout;
  chkUltimoInventario =
      Nombrado(new QCheckBox(QString::fromUtf8("Mostrar desde último Inventario"), this), "chkUltimoInventario");
  filtros->addWidget(chkUltimoInventario);
  filtros->addStretch();
  edtBuscar = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtBuscar");
  edtBuscar->AsignarTexto(QStringLiteral("Buscar"));
  filtros->addWidget(edtBuscar, 1);
  raiz->addLayout(filtros);

  dbgHistorial = Nombrado(new TGrillaConPie(this), "dbgHistorial");
  dbgHistorial->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgHistorial->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgHistorial->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ContrasteSeleccion(dbgHistorial);
  // What takes stock away reads red, what adds it (or leaves it) green.
  dbgHistorial->AsignarEstiloCelda([this](int Fila, const QString&, QColor& Fondo, QColor& Texto) {
    const int c = sqlqyHistorial.IndiceCampo(QStringLiteral("Cantidad"));
    // A missing field gives a negative index, and a row outside the table has no quantity to read;
    // both leave the colours as they came.
    if (c < 0 || Fila < 0 || Fila >= sqlqyHistorial.RecordCount()) return;
    ColoresSaldo(sqlqyHistorial.ValorEnFila(Fila, c).toDouble(), Fondo, Texto);
  });
  raiz->addWidget(dbgHistorial, 1);

  // The footer's one button, "OK", closes the window.
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  connect(actGrabar, &QAction::triggered, this, &TfrmHistorialStock::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmHistorialStock::actCancelarExecute);
  connect(edtBuscar->Edit, &QLineEdit::textChanged, this, &TfrmHistorialStock::FiltrarHistorial);
  connect(chkUltimoInventario, &QCheckBox::toggled, this, &TfrmHistorialStock::chkUltimoInventarioChange);
  connect(dbgHistorial, &TGrillaConPie::TituloClic, this, &TfrmHistorialStock::dbgHistorialTitleClick);
  connect(dbgHistorial, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // Keeps the table's current row on the selected one, since bbtnVerificarClick reads its fields
    // from there. The range check drops -1 and row numbers past the end of the table.
    if (Fila >= 0 && sqlqyHistorial.Active() && Fila < sqlqyHistorial.RecordCount()) sqlqyHistorial.MoverA(Fila);
  });
  connect(bbtnExportar, &QToolButton::clicked, this, &TfrmHistorialStock::bbtnExportarClick);
  connect(bbtnVerificar, &QToolButton::clicked, this, &TfrmHistorialStock::bbtnVerificarClick);
  AplicarTemaFormulario(this);
}

// sqlqyHistorial is a member, destroyed before the child widgets that QObject deletes later;
// detaching first keeps the grid from reading a table that is gone.
TfrmHistorialStock::~TfrmHistorialStock() { dbgHistorial->AsignarDatos(nullptr, {}); }

void TfrmHistorialStock::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A window gets a show event each time it is shown again, so the flag limits the load to the
  // first one. It is set before FormShow, and chkUltimoInventarioChange ignores toggles until
  // then.
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

void TfrmHistorialStock::FormShow() {
  chkUltimoInventario->hide();
  try {
    UltimoInventario = LeerUltimoInventario(IdProducto);
  } catch (const std::exception& e) {
    // Without its inventory the history still shows from the first stock day.
    EscribirLogError(QStringLiteral("Historial de Stock: ") + MensajeDe(e));
    // A default value has Cantidad equal to kSinInventario, so Hay() is false, the box stays
    // hidden and the load starts from the first stock day. A real inventory that counted 0 still
    // has Hay() true.
    UltimoInventario = {};
  }
  chkUltimoInventario->setVisible(UltimoInventario.Hay());
  TCursorOcupado cursor;
  MostrarHistorial();
}

void TfrmHistorialStock::AsignarGrilla() {
  dbgHistorial->AsignarDatos(sqlqyHistorial.Active() ? &sqlqyHistorial : nullptr, ColumnasHistorial());
  if (sqlqyHistorial.Active() && !sqlqyHistorial.IsEmpty()) dbgHistorial->selectRow(0);
}

void TfrmHistorialStock::MostrarHistorial() {
  dbgHistorial->AsignarDatos(nullptr, {});
  // With the box checked and an inventory of 12, the first row's balance is 12 and a following row
  // of -3 shows 9. Unchecked, or with no inventory, the balance starts from 0 and adds every
  // Cantidad.
  const bool desde = chkUltimoInventario->isChecked() && UltimoInventario.Hay();
  try {
    CargarHistorialStock(sqlqyHistorial, IdProducto, PrimerDiaDeStock(desde, UltimoInventario), desde,
                         UltimoInventario.Cantidad);
  } catch (const std::exception& e) {
    // The method goes on after the message: the load has left the table closed, so AsignarGrilla
    // gives the grid its headings and no data.
    Informar(QStringLiteral("Error"), QStringLiteral("No se puede leer el historial de stock.\r\n") + MensajeDe(e),
             TTipoDialogo::Error);
  }
  ::FiltrarHistorial(sqlqyHistorial, ColumnaBusqueda, edtBuscar->Edit->text());
  AsignarGrilla();
  dbgHistorial->AjustarColumnas();
}

// Runs at each change of the search text. The inner call needs the leading :: because this method
// hides the global function of the same name. Filtering changes which rows the numbers mean, so
// the grid is refreshed before the first one is selected.
void TfrmHistorialStock::FiltrarHistorial() {
  if (!sqlqyHistorial.Active()) return;
  ::FiltrarHistorial(sqlqyHistorial, ColumnaBusqueda, edtBuscar->Edit->text());
  dbgHistorial->Refrescar();
  if (!sqlqyHistorial.IsEmpty()) dbgHistorial->selectRow(0);
}

void TfrmHistorialStock::chkUltimoInventarioChange() {
  if (!m_mostrado) return;
  TCursorOcupado cursor;
  MostrarHistorial();
}

void TfrmHistorialStock::dbgHistorialTitleClick(int Posicion) {
  const TColumnaGrilla* c = dbgHistorial->ColumnaVisible(Posicion);
  if (!c) return;
  // The filter uses the field and the caption the heading: a click on Stock stores Acumulado and
  // shows "Filtrar por Stock". The column takes effect the next time a filter runs.
  ColumnaBusqueda = c->Campo;
  edtBuscar->AsignarTexto(QStringLiteral("Filtrar por ") + c->Titulo);
}

void TfrmHistorialStock::bbtnExportarClick() {
  if (!sqlqyHistorial.Active() || sqlqyHistorial.IsEmpty()) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla());
  if (archivo.isEmpty()) return;
  QStringList campos;
  // The export takes the table's full field list, not just the grid's six columns, so uuid and
  // Tabla go to the spreadsheet as well.
  for (int i = 0; i < sqlqyHistorial.FieldCount(); ++i) campos << sqlqyHistorial.DefCampo(i).Nombre;
  try {
    TCursorOcupado cursor;
    ExportarDataSetAPlanilla(sqlqyHistorial, archivo, campos);
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error);
  }
}

void TfrmHistorialStock::bbtnVerificarClick() {
  if (!sqlqyHistorial.Active() || sqlqyHistorial.IsEmpty() || sqlqyHistorial.RecNo() < 0) return;
  const QList<TSentenciaMarcaSubida> sentencias =
      SentenciasMarcarParaSubir(sqlqyHistorial.FieldByName(QStringLiteral("Tabla")).AsString(),
                                sqlqyHistorial.FieldByName(QStringLiteral("uuid")).AsString());
  // The snapshot and the input consumptions have no document to mark, so the click ends without a
  // message.
  if (sentencias.isEmpty()) return;
  const QStringList errores = MarcarParaSubir(sentencias);
  for (const QString& e : errores) Informar(QStringLiteral("Error"), e, TTipoDialogo::Error);
  // Success is announced only when no statement failed. If one of two fails, the operator sees
  // that error alone, and nothing here undoes the mark made by the other.
  if (errores.isEmpty())
    Informar(QString::fromUtf8("Información"), QStringLiteral("La informacion se enviara en la proxima sincronizacion."),
             TTipoDialogo::Informacion);
}

void TfrmHistorialStock::actGrabarExecute() { done(mrOk); }
void TfrmHistorialStock::actCancelarExecute() { done(mrCancel); }

// Returns false only for an empty product id, before creating anything; the modal result is
// ignored, so OK and Escape both give true. IdProducto must be set before EjecutarModalCatalogo
// shows the window, and the unique_ptr destroys the window with its rows when the function
// returns.
bool MostrarHistorialStock(const QString& IdProducto, const QString& Codigo, const QString& Nombre,
                           const QString& Stock, QWidget* Padre) {
  if (IdProducto.isEmpty()) return false;
  auto v = std::make_unique<TfrmHistorialStock>(Padre);
  AplicarEncabezado(v.get());
  v->lblProducto->setText(Codigo);
  v->lblDescripcion->setText(Nombre);
  v->lblStock->setText(Stock);
  v->IdProducto = IdProducto;
  RegistrarVistaPantalla(QStringLiteral("historialstock"), QStringLiteral("Historial de Stock"));
  (void)EjecutarModalCatalogo(*v);
  return true;
}
