// The product list's barcode labels ("Códigos de barras") and shelf price labels ("Precios"): the
// run over the ticked rows, the raw jobs to label and receipt printers, and the label sheets on the
// report engine. The texts themselves are catalog/uetiquetas.h's.
#include "catalog/ui/uListProductos.h"

#include "catalog/ulistproductos_cambios.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "platform/uimpresoracups.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const QString kTituloEtiquetas = QStringLiteral("Mostrova - Etiquetas");
const QString kTituloPrecios = QStringLiteral("Mostrova");


// Anything but an explicit yes counts as a no.
bool Confirmar(const QString& Pregunta) {
  return MostrarMensaje(QStringLiteral("Confirmación"), Pregunta, TTipoDialogo::Confirmacion,
                        TBotonDialogo::Si | TBotonDialogo::No) == mrYes;
}

// A label run works on the ticked rows only. The list may already be narrowed by the search box, so
// the ticks narrow it further, and the run's end gives back the search's own filter rather than
// showing every row under a search text that no longer applies.
class TFiltroSeleccionados {
public:
  // The search's filter is copied here, so the object must be built before anything else narrows
  // the table.
  explicit TFiltroSeleccionados(TMemTable& Tabla)
      : m_tabla(Tabla), m_filtro(Tabla.Filter()), m_filtrada(Tabla.Filtered()) {}
  // Covers the returns and exceptions that skip an explicit Quitar. Running after one is harmless,
  // since Quitar sets the same saved state again.
  ~TFiltroSeleccionados() { Quitar(); }
  TFiltroSeleccionados(const TFiltroSeleccionados&) = delete;
  TFiltroSeleccionados& operator=(const TFiltroSeleccionados&) = delete;

  // Builds from the saved filter and not from the table's present one, so putting it twice does
  // not pile up conditions. A search "A OR B" becomes "(A OR B) AND Seleccionado = 1".
  void Poner() {
    const QString seleccion = QStringLiteral("Seleccionado = 1");
    m_tabla.SetFiltered(false);
    m_tabla.SetFilter(m_filtrada && !m_filtro.isEmpty() ? QLatin1Char('(') + m_filtro + QStringLiteral(") AND ") + seleccion
                                                        : seleccion);
    m_tabla.SetFiltered(true);
  }
  void Quitar() {
    // A row left in edit, as when an exception breaks the Talle loop, is abandoned before the
    // filter changes under it.
    if (m_tabla.State() != TEstadoDataSet::Navegando) m_tabla.Cancel();
    m_tabla.SetFiltered(false);
    m_tabla.SetFilter(m_filtro);
    if (m_filtrada) m_tabla.SetFiltered(true);
  }

private:
  // Held by reference: the table must outlive this object.
  TMemTable& m_tabla;
  QString m_filtro;
  bool m_filtrada;
};

// The ticks narrow the list; with none, the operator may tick every row shown. False ends the run.
bool FiltrarSeleccionados(TFiltroSeleccionados& Filtro, TMemTable& Lista, const std::function<void()>& MarcarTodos) {
  Filtro.Poner();
  if (!Lista.IsEmpty()) return true;
  if (!Confirmar(QString::fromUtf8("No hay registros seleccionados ¿Seleccionar todos?"))) return false;
  // MarcarTodos works on the rows the table shows, which are none while the ticks narrow it. The
  // search's filter is back during the ticking, so rows outside the search stay unticked.
  Filtro.Quitar();
  MarcarTodos();
  Filtro.Poner();
  // Looked at again because the ticking may have left no row ticked.
  return !Lista.IsEmpty();
}

QString PreguntaImprimir(int Cantidad) {
  return QString::fromUtf8("¿Desea imprimir ") + QString::number(Cantidad) + QStringLiteral(" etiqueta(s)? ");
}

}  // namespace

void TfrmListProductos::CargarEtiquetasPersonalizadas() {
  // Emptying and refilling the box would otherwise signal a change of format for each step.
  QSignalBlocker b(cbFormato);
  cbFormato->clear();
  // The leading :: reaches the free function; without it the name would mean this method, which
  // takes no argument.
  cbFormato->addItems(::CargarEtiquetasPersonalizadas(CarpetaDatos()));
  cbFormato->setCurrentIndex(0);
}

// Freezes the chosen format, copies and footer text into m_formatoEtiqueta. PrintBarCode and the
// report branch read them from there, so this must run before either of them.
void TfrmListProductos::ArmarPlantillasZPL() {
  m_formatoEtiqueta = FormatoEtiqueta(cbFormato->currentIndex(), cbFormato->currentText(), CarpetaDatos(),
                                      qMax(1, sedCopiarBarCode->value()), TextoPieEtiqueta);
}

// Only gathers: nothing reaches a printer until EnviarTrabajoCrudo, so a run of many labels goes
// out as one job.
void TfrmListProductos::PrintString(const QByteArray& Texto) { m_trabajoCrudo << Texto; }

// Sends what PrintString gathered as one job and empties the buffer, whether the printing worked
// or not.
void TfrmListProductos::EnviarTrabajoCrudo(const QString& Impresora, const QString& Titulo) {
  // The error is carried out of the inner block so that the busy cursor is gone when the message
  // opens.
  QString error;
  {
    TCursorOcupado cursor;
    try {
      ImprimirTrabajoCrudo(Impresora, Titulo, m_trabajoCrudo);
    } catch (const Excepcion& e) {
      error = e.Mensaje();
    }
  }
  // Emptied after a failure too, or the next run would print these labels again along with its
  // own.
  m_trabajoCrudo.clear();
  if (!error.isEmpty()) Informar(QStringLiteral("Error"), error, TTipoDialogo::Error);
}

// Walks from the current row to the end, so the caller must stand on the first row. The rows are
// read into a list first, because LlenarEtiquetas lays out all the products together with their
// copies.
void TfrmListProductos::PrintBarCode() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const int copias = qMax(1, sedCopiarBarCode->value());
  QList<TProductoEtiqueta> productos;
  for (; !sqlqyProductos.Eof(); sqlqyProductos.Next()) productos << ProductoEtiquetaDeFila(sqlqyProductos);
  // Keeps the index inside the three values the cast is given: a box with nothing chosen reports
  // -1 and becomes 0.
  const auto codigo = static_cast<TCodigoEtiqueta>(qBound(0, cbFormato1->currentIndex(), 2));
  for (const QByteArray& e : LlenarEtiquetas(m_formatoEtiqueta, productos, codigo, copias)) PrintString(e);
}

// Adds the current row's label to the raw job; the caller moves through the rows.
void TfrmListProductos::PrintPrice() {
  PrintString(EtiquetaPrecioEscPos(sqlqyProductos.FieldByName(QStringLiteral("Nombre")).AsString(),
                                   sqlqyProductos.FieldByName(QStringLiteral("Precio")).AsFloat()));
  // The operator's window keeps painting through a long run; his clicks wait for its end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Binds the product table under the name "sqlqyProductos" before preparing, so the sheet takes the
// rows the table shows at that moment. A failure goes to the log and returns false, with no
// message to the operator.
bool TfrmListProductos::CargarReporteEtiquetas(const QString& Nombre) {
  try {
    frProductos.Cargar(Nombre);
    frProductos.VincularFuente(QStringLiteral("sqlqyProductos"), &sqlqyProductos);
    frProductos.Preparar();
    return true;
  } catch (const Excepcion& e) {
    EscribirLog(QStringLiteral("Etiquetas: ") + e.Mensaje());
    return false;
  }
}

// The order matters: narrow to the ticks, fill Talle where the format wants it, ask, print, then
// give the search's filter back before the grid is repainted.
void TfrmListProductos::actImprimirBarCodeExecute() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const QString impresora = cbImpresorasBarra->currentText();
  if (impresora.isEmpty()) {
    Informar(QStringLiteral("Etiquetas"), QStringLiteral("Seleccione una impresora de la lista"), TTipoDialogo::Advertencia);
    return;
  }
  TFiltroSeleccionados filtro(sqlqyProductos);
  if (!FiltrarSeleccionados(filtro, sqlqyProductos, [this] { MenuItem1Click(); })) {
    // Lifted by hand before repainting; the destructor would do it after Refrescar, and the grid
    // would have been drawn still narrowed.
    filtro.Quitar();
    dbgProductos->Refrescar();
    return;
  }
  const int posicion = cbFormato->currentIndex();
  // This format prints a Talle field, worked out here from each ticked row's name. It must be
  // filled before the report is prepared.
  if (posicion == kFormatoTalles) {
    for (sqlqyProductos.First(); !sqlqyProductos.Eof(); sqlqyProductos.Next()) {
      sqlqyProductos.Edit();
      sqlqyProductos.FieldByName(QStringLiteral("Talle"))
          .SetAsString(ExtraerTalle(sqlqyProductos.FieldByName(QStringLiteral("Nombre")).AsString()));
      sqlqyProductos.Post();
    }
  }
  dbgProductos->Refrescar();
  if (Confirmar(PreguntaImprimir(sqlqyProductos.RecordCount()))) {
    ArmarPlantillasZPL();
    // PrintBarCode starts at the current row, and the loop above may have left the table at its
    // end.
    sqlqyProductos.First();
    const int copias = qMax(1, sedCopiarBarCode->value());
    if (m_formatoEtiqueta.Lenguaje == TLenguajeEtiqueta::Reporte) {
      // A sheet that cannot be loaded or printed prints nothing; the operator sees no job come out.
      try {
        if (CargarReporteEtiquetas(m_formatoEtiqueta.Reporte)) {
          frProductos.Titulo = kTituloEtiquetas;
          // The Talle sheet goes straight to the printer, once; the other sheets open in a preview
          // that receives the copies.
          if (posicion == kFormatoTalles) frProductos.ImprimirReporte(impresora, 1, kTituloEtiquetas);
          else VistaPreviaReporte(frProductos, this, impresora, copias);
        }
      } catch (const Excepcion& e) {
        EscribirLog(QStringLiteral("Etiquetas: ") + e.Mensaje());
      }
    } else {
      // Leftovers of an earlier run must not come out with this one.
      m_trabajoCrudo.clear();
      PrintBarCode();
      EnviarTrabajoCrudo(impresora, kTituloEtiquetas);
    }
  }
  filtro.Quitar();
  dbgProductos->Refrescar();
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
}

void TfrmListProductos::actImprimirPrecioExecute() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const QString impresora = cbImpresorasPrecio->currentText();
  if (impresora.isEmpty()) {
    Informar(QStringLiteral("Etiquetas"), QStringLiteral("Seleccione una impresora de la lista"), TTipoDialogo::Advertencia);
    return;
  }
  const int copias = qMax(1, sedCopiarPrecios->value());
  // Painting stays off through the narrowing and the printing. It is turned on again near the end,
  // so a return added in between would leave the grid frozen.
  dbgProductos->setUpdatesEnabled(false);
  TFiltroSeleccionados filtro(sqlqyProductos);
  // The question is reached only when there are rows to print. A no at either step skips the
  // printing but still runs the restoring below.
  if (FiltrarSeleccionados(filtro, sqlqyProductos, [this] { MenuItem1Click(); }) &&
      Confirmar(PreguntaImprimir(sqlqyProductos.RecordCount()))) {
    const int posicion = cbFormatoPrecio->currentIndex();
    // The first entry, or no entry at all (-1), prints raw receipt labels; the later ones choose a
    // report by their position.
    if (posicion <= 0) {
      m_trabajoCrudo.clear();
      for (sqlqyProductos.First(); !sqlqyProductos.Eof(); sqlqyProductos.Next()) PrintPrice();
      EnviarTrabajoCrudo(impresora, kTituloPrecios);
    } else {
      try {
        if (CargarReporteEtiquetas(ReporteFormatoPrecio(posicion)))
          frProductos.ImprimirReporte(impresora, copias, kTituloPrecios);
      } catch (const Excepcion& e) {
        EscribirLog(QStringLiteral("Etiquetas de precios: ") + e.Mensaje());
      }
    }
  }
  filtro.Quitar();
  // The operator finds himself on the last label he asked for.
  for (int i = sqlqyProductos.RecordCount() - 1; i >= 0; --i) {
    // Goes from the last row upwards with the search's filter back in place. With five rows and
    // the ticks on 1 and 3, it visits 4, then stops on 3. With no tick it ends on row 0.
    sqlqyProductos.MoverA(i);
    if (sqlqyProductos.FieldByName(QStringLiteral("Seleccionado")).AsInteger() == 1) break;
  }
  dbgProductos->setUpdatesEnabled(true);
  dbgProductos->Refrescar();
}
