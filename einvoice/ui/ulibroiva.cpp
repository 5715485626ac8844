/*
 * Builds the window common to both VAT books and runs its cycle of loading, showing and exporting.
 * The constructor lays out the controls from the definition and connects them; FormCreate, called
 * by the derived constructor, then sets the days, loads the first book and applies the theme. The
 * table Libro is the shared state: the load fills it, the grid shows it and the export writes it.
 * Selecting a grid row moves the table's current record.
 */
#include "einvoice/ui/ulibroiva.h"

#include "data/ganchos.h"
#include "data/ui/globales_ui.h"
#include "dialogs/ucontrolesdialogo.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uelegirarchivo.h"
#include "platform/excepcion.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QDateEdit* CrearDia(QWidget* Padre, const char* Nombre) {
  auto* dia = new QDateEdit(Padre);
  dia->setObjectName(QLatin1String(Nombre));
  dia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dia->setCalendarPopup(true);
  return dia;
}

TThemeButton* CrearBoton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* boton = new TThemeButton(Padre);
  boton->setObjectName(QLatin1String(Nombre));
  boton->setText(Texto);
  boton->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  boton->setCursor(Qt::PointingHandCursor);
  return boton;
}

}  // namespace

TColumnaGrilla ColumnaLibroIVA(const char* Campo, const char* Titulo) {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = QString::fromUtf8(Titulo);
  return c;
}

// Starts from the plain column and adds two decimals with grouped thousands and the footer sum, so
// 1234.5 is shown with its thousands separated and a final zero.
TColumnaGrilla ImporteLibroIVA(const char* Campo, const char* Titulo) {
  TColumnaGrilla c = ColumnaLibroIVA(Campo, Titulo);
  c.Mascara = QStringLiteral("#,##0.00");
  c.Pie = TPieColumna::Suma;
  c.PieNegrita = true;
  return c;
}

TColumnaGrilla FechaLibroIVA() {
  TColumnaGrilla c = ColumnaLibroIVA("Fecha", "Fecha");
  // In this mask mm is the month and nn the minutes, whereas the day editors use Qt's format,
  // where the month is MM.
  c.Mascara = QStringLiteral("dd/mm/yyyy hh:nn:ss");
  c.Pie = TPieColumna::Cantidad;
  return c;
}

TColumnaGrilla AnuladoLibroIVA() {
  TColumnaGrilla c = ColumnaLibroIVA("Anulado", "Anulado");
  c.Casilla = true;
  return c;
}

TfrmLibroIVA::TfrmLibroIVA(TDefinicionLibroIVA Definicion, QWidget* parent)
    : TfrmBase(parent), definicion_(std::move(Definicion)) {
  // Read from definicion_ from here on: the Definicion parameter has been moved from and no longer
  // holds the texts.
  setObjectName(definicion_.Nombre);
  setWindowTitle(definicion_.Titulo);
  resize(1100, 650);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(definicion_.Encabezado);
  bbtnExportar1 = CrearBoton(Header, "bbtnExportar1", QStringLiteral("Exportar"));
  bbtnExportar1->setToolTip(QStringLiteral("Exportar a Excel"));
  FilaEncabezado(Header)->addWidget(bbtnExportar1);
  capa->addWidget(Header);

  gbFiltroVentas = new QGroupBox(this);
  gbFiltroVentas->setObjectName(QStringLiteral("gbFiltroVentas"));
  auto* filtro = new QHBoxLayout(gbFiltroVentas);
  filtro->setContentsMargins(8, 8, 8, 8);
  filtro->addWidget(new QLabel(QStringLiteral("Desde"), gbFiltroVentas));
  deVentasDesde = CrearDia(gbFiltroVentas, "deVentasDesde");
  filtro->addWidget(deVentasDesde);
  filtro->addWidget(new QLabel(QStringLiteral("Hasta"), gbFiltroVentas));
  deVentasHasta = CrearDia(gbFiltroVentas, "deVentasHasta");
  filtro->addWidget(deVentasHasta);
  btnMostrarVentas = CrearBoton(gbFiltroVentas, "btnMostrarVentas", QStringLiteral("Mostrar"));
  filtro->addWidget(btnMostrarVentas);
  filtro->addStretch(1);
  capa->addWidget(gbFiltroVentas);

  dbgVentas = new TGrillaConPie(this);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  dbgVentas->HabilitarHerramientas(true);
  // A narrowed name is cut on its one line, not wrapped out of the row.
  dbgVentas->setWordWrap(false);
  capa->addWidget(dbgVentas, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  capa->addWidget(Footer);

  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmLibroIVA::actCancelarExecute);
  connect(btnMostrarVentas, &QAbstractButton::clicked, this, &TfrmLibroIVA::btnMostrarVentasClick);
  connect(bbtnExportar1, &QAbstractButton::clicked, this, &TfrmLibroIVA::bbtnExportarClick);
  // The grid's current row is the book's current record.
  connect(dbgVentas, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    // A negative row means the grid has no current row, and the table then stays on its record.
    if (Fila >= 0) Libro.MoverA(Fila);
  });
}

// Libro is a member, destroyed before QWidget deletes its child widgets, so a grid left to its
// parent would outlive its table. Deleting a child by hand also takes it off the parent's list, so
// it is not deleted twice.
TfrmLibroIVA::~TfrmLibroIVA() {
  // The grid reads the book: it goes first.
  delete dbgVentas;
  dbgVentas = nullptr;
}

// Call it once: each call would connect the footer button again. The days are set before the load
// because the load reads them from the editors.
void TfrmLibroIVA::FormCreate() {
  deVentasDesde->setDate(HoyFH().Fecha());
  deVentasHasta->setDate(HoyFH().Fecha());
  btnMostrarVentasClick();
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Cancelar) {
    Footer->Cancelar->setText(QStringLiteral("OK"));
    // The button triggers the same action as Escape, so both ways of closing end in
    // actCancelarExecute.
    connect(Footer->Cancelar, &QAbstractButton::clicked, actCancelar, &QAction::trigger);
  }
  AplicarTemaFormulario(this);
  // A selected row takes the readable text colour for the theme's selection colour.
  const QColor seleccion = ObtenerTema().ColorSeleccion;
  if (seleccion.isValid()) {
    // Done after the theme is applied, so that these two colours are the last ones set on the
    // grid.
    QPalette p = dbgVentas->palette();
    p.setColor(QPalette::Highlight, seleccion);
    p.setColor(QPalette::HighlightedText, ColorFuenteContraste(seleccion));
    dbgVentas->setPalette(p);
  }
}

void TfrmLibroIVA::btnMostrarVentasClick() {
  QString error;
  if (!definicion_.Cargar || !definicion_.Cargar(TFechaHora::Desde(deVentasDesde->date()), TFechaHora::Desde(deVentasHasta->date()), Libro, &error)) {
    // Leaves before the grid is bound again, so a failed load changes neither the columns nor the
    // selected row.
    MensajeModal(windowTitle(), error, TTipoMensaje::Error);
    return;
  }
  // The loaded table brings its own columns: the grid binds them afresh (the user's order,
  // filters and columns stay).
  dbgVentas->AsignarDatos(&Libro, definicion_.Columnas);
  // An empty book is already bound by now, so the grid shows no rows; there is nothing to fit and
  // no row 0 to select.
  if (Libro.IsEmpty()) return;
  dbgVentas->AjustarColumnas();
  // Selecting the first row also places the table on its first record, through the connection made
  // in the constructor.
  dbgVentas->setCurrentIndex(dbgVentas->model()->index(0, 0));
}

void TfrmLibroIVA::bbtnExportarClick() {
  if (!Libro.Active() || Libro.IsEmpty()) return;
  // Without the removable drive option the folder is empty and the chooser decides where to start.
  const QString carpeta = definicion_.UnidadExterna ? CarpetaUnidadExterna() : QString();
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(carpeta));
  // An empty name means that no file was chosen, so nothing is written.
  if (archivo.isEmpty()) return;
  try {
    // Writes the book last loaded: days changed in the editors without pressing "Mostrar" have no
    // effect on the export.
    ExportarDataSetAPlanilla(Libro, archivo, definicion_.CamposExportacion);
  } catch (const std::exception& e) {
    MensajeModal(windowTitle(), MensajeDe(e), TTipoMensaje::Error);
  }
}

void TfrmLibroIVA::actCancelarExecute() { done(mrCancel); }
