// The product list's catalogue export, Rotulex selection and scale files.
#include "catalog/ui/uListProductos.h"

#include "catalog/ulistproductos_exportar.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttppedidos.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "settings/uexportar.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"


namespace {

void MostrarError(const QString& Texto) { Informar(QStringLiteral("Error"), Texto, TTipoDialogo::Error); }

// The scale file's save form: its proposed name, its one filter and its extension.
TPedidoArchivo PedidoArchivoBalanza(const QString& Nombre, const QString& Filtro, const QString& Extension) {
  // Save mode, with a single filter. The name is a proposal the operator may change.
  TPedidoArchivo p;
  p.Modo = TModoElegirArchivo::Guardar;
  p.Filtros = {Filtro};
  p.ExtensionPorDefecto = Extension;
  p.NombrePropuesto = Nombre;
  return p;
}

// Written whole or not at all: a failed write leaves an existing file as it was.
void GuardarArchivo(const QString& Archivo, const QByteArray& Bytes) {
  try {
    GuardarBytes(Bytes, Archivo);
  } catch (const Excepcion& e) {
    MostrarError(e.Mensaje());
  }
}

}  // namespace

// The rows come from a query of their own, run with the screen's filters into sqlqyProductos1, so
// the list on screen keeps its rows and its position.
void TfrmListProductos::actExportarProductosExecute() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  {
    // The block ends the busy cursor before the file dialog opens.
    TCursorOcupado cursor;
    sqlqyProductos1.Close();
    QString error;
    if (!CargarQueryDesdeFS(SentenciaExportarProductos(Filtros()), sqlqyProductos1, &error)) {
      MostrarError(QStringLiteral("No se pueden leer los productos a exportar.\r\n") + error);
      return;
    }
  }
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  // An empty name means the dialog was cancelled.
  if (archivo.isEmpty()) return;
  try {
    TCursorOcupado cursor;
    ExportarListadoAPlanilla(sqlqyProductos1, archivo, NombreHojaProductos);
  } catch (const Excepcion& e) {
    MostrarError(e.Mensaje());
  }
}

// Replaces the ticks with the ids of the label file. Ids that the list does not find are passed
// over.
void TfrmListProductos::actSeleccionarDesdeRotulexExecute() {
  if (!sqlqyProductos.Active()) return;
  dbgProductos->setUpdatesEnabled(false);
  // Old ticks go first, or the file's products would be added to them.
  MarcarFilas(false);
  QStringList ids;
  QString error;
  // The outcome is kept and told at the end, once the grid paints again. A failed reading has by
  // then already cleared the earlier ticks.
  const bool leido = LeerIdsEtiquetas(ArchivoEtiquetasJson(), ids, error);
  for (const QString& id : ids)
    if (sqlqyProductos.Locate(QStringLiteral("id"), id)) MarcarSeleccion(sqlqyProductos, true);
  // Locate left the table on the last product found; the operator is taken back to the top.
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
  dbgProductos->setUpdatesEnabled(true);
  dbgProductos->Refrescar();
  if (!leido) MostrarError(error);
}

// Writes the ticked products as comma separated text. They are gathered after a file is chosen, so
// cancelling costs nothing.
void TfrmListProductos::sbExportarBalanzaCSVClick() {
  const QString archivo = ElegirArchivo(
      this, PedidoArchivoBalanza(QStringLiteral("balanza.csv"), QStringLiteral("Archivo separados por comas (*.csv)"),
                                 QStringLiteral("csv")));
  if (archivo.isEmpty()) return;
  GuardarArchivo(archivo, TextoBalanzaCSV(ProductosMarcadosBalanza(sqlqyProductos)));
}

// Same path as the CSV button, with the plain text layout.
void TfrmListProductos::sbExportarBalanzaTXTClick() {
  const QString archivo = ElegirArchivo(
      this,
      PedidoArchivoBalanza(QStringLiteral("balanza.txt"), QStringLiteral("Texto (*.txt)"), QStringLiteral("txt")));
  if (archivo.isEmpty()) return;
  GuardarArchivo(archivo, TextoBalanzaTXT(ProductosMarcadosBalanza(sqlqyProductos)));
}
