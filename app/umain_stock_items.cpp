// The stock tab's line entry: the product search with its quantity prefix (the sale screen's
// product list lent to the tab while it runs), its keys, adding a product to the chosen document,
// a quantity changed in the lines grid, and the two suggested orders. The rules are the back
// office's (backoffice/umovstock_items.h); the lookup is the sale screen's own.

#include "app/umain.h"

#include "app/umain_imprimir.h"
#include "app/umain_pestanas.h"
#include "app/umain_venta.h"
#include "backoffice/uanulacion_comun.h"
#include "backoffice/ui/upestanastock.h"
#include "backoffice/umovstock.h"
#include "backoffice/umovstock_importar.h"
#include "backoffice/umovstock_items.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/uimportar.h"

#include <QLineEdit>
#include <QWidget>

namespace {

// Turns what the operator types, scans, imports or accepts as a suggestion into lines of the
// chosen stock document. A text change starts a timer whose search leaves a product id and a
// quantity in two members; Enter runs that search at once and hands the result to
// CreaMovStockItem, which the spreadsheet import calls too. The suggested orders store their lines
// directly and reload the grid once at the end. Searching moves the current row of
// Venta->Productos, so the order of search, bookmark and read matters. Each path that stores lines
// first checks that the document is Editable.
void MostrarErrorGuardando(const QString& Error) {
  MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error guardando el Movimiento: \r\n") + Error,
                 TTipoDialogo::Error, TBotonDialogo::Ok);
}

}  // namespace

// Starting a timer that is already running restarts its interval, so the search waits for a pause
// in the typing instead of running on each letter.
void TfrmMain::edtProductoMovStockChange() { tmrBuscarMovStockItem.start(); }

void TfrmMain::MostrarCandidatosMovStock(bool Visible) {
  // Only the list lent to this tab: the sale screen's own is the sale's business.
  if (PantallaVenta && PantallaVenta->ListaEnMovimientoStock()) PantallaVenta->ListaProductosVisible(Visible);
}

void TfrmMain::tmrBuscarMovStockItemTimer() {
  // Enter calls this method directly, so a pending shot is cancelled here or the same text would
  // be searched a second time.
  tmrBuscarMovStockItem.stop();
  if (!PestanaStock || !Venta || !Mostrador) return;
  const QString texto = PestanaStock->edtProductoMovStock->text();
  TMemTable& P = Venta->Productos;
  if (!EsperarDataSetListo(P) || !DocMovStockActual(ListaMovStock(), idDeposito).Editable) return;
  if (PantallaVenta) PantallaVenta->ListaAMovimientoStock(PestanaStock->pnlAccesoRapidoStock);

  const TPrefijoCantidad prefijo = LeerPrefijoCantidad(texto);
  CantidadMovStock = prefijo.Cantidad.ADouble();
  // With nothing left after the quantity there is no product to look for: the list is hidden, the
  // filter lifted and the earlier match forgotten, so Enter adds nothing.
  if (prefijo.Texto.isEmpty()) {
    MostrarCandidatosMovStock(false);
    P.SetFiltered(false);
    idProductoMovStock.clear();
    return;
  }
  TMostradorVenta::TBusquedaStock busqueda;
  // The catch below keeps a failed search from skipping EnableControls, which has to pair with
  // this call or the views bound to the table would stay frozen.
  P.DisableControls();
  try {
    Mostrador->BuscarProductoEnIndices(prefijo.Texto, texto, &busqueda);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Búsqueda de producto del movimiento de stock: ") + MensajeDe(e));
  }
  P.EnableControls();
  const QString id = TextoCampo(P, "id");
  // A non-empty id on the current row counts as a match. A label quantity above zero then replaces
  // the one typed as a prefix; otherwise the prefix's quantity stands.
  if (!id.isEmpty()) {
    // A scale label carries the quantity: grams unless the product is sold by fraction.
    if (busqueda.CantidadEtiqueta > Currency())
      CantidadMovStock =
          CantidadDeEtiqueta(busqueda.CantidadEtiqueta, TextoCampo(P, "bEsFraccionado").toUpper() == QLatin1String("T"))
              .ADouble();
    idProductoMovStock = id;
  } else {
    idProductoMovStock.clear();
  }
  MostrarCandidatosMovStock(true);
  // An exact code wins over whichever candidate the search left current. No match is fine, and the
  // result is ignored.
  if (P.Active() && !P.IsEmpty()) (void)P.Locate(QStringLiteral("sCodProducto"), prefijo.Texto);
  if (PantallaVenta) PantallaVenta->SincronizarGrillaProductos();
}

// Returns true when the key has been used up. Any key other than Enter, Escape or Down is handled
// as Up, so callers must pass only those four.
bool TfrmMain::edtProductoMovStockKeyDown(int Tecla) {
  if (!PestanaStock || !Venta) return false;
  TMemTable& P = Venta->Productos;
  QLineEdit* edit = PestanaStock->edtProductoMovStock;
  const bool listaVisible = PantallaVenta && PantallaVenta->ListaEnMovimientoStock() &&
                            PantallaVenta->pnlListProductos->isVisibleTo(PestanaStock);
  if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) {
    // The candidate the operator moved to stays chosen, but only when the list is the one of the
    // text as typed: a text changed since its last search is searched afresh.
    const bool buscado = !tmrBuscarMovStockItem.isActive();
    // This must follow the reading of isActive, since a stopped timer would make every text look
    // already searched.
    tmrBuscarMovStockItem.stop();
    // The bookmark is taken before the search because the search moves the current row; -1 means
    // there is no row to return to.
    const TMarcador recordado = buscado && P.Active() && !P.IsEmpty() ? P.GetBookmark() : -1;
    tmrBuscarMovStockItemTimer();
    if (!idProductoMovStock.isEmpty()) {
      MostrarCandidatosMovStock(false);
      // Example: the operator moves down to the third candidate and presses Enter. The search
      // leaves another row current, this call goes back to the third, and the id read next is the
      // third's. For that reason the id comes from the row and not from idProductoMovStock.
      if (recordado >= 0) (void)P.GotoBookmark(recordado);
      const QString id = TextoCampo(P, "id");
      if (!id.isEmpty()) CreaMovStockItem(id, CantidadMovStock);
      CantidadMovStock = 1;
      edit->clear();
      if (edit->isEnabled()) edit->setFocus();
    }
    return true;
  }
  if (Tecla == Qt::Key_Escape) {
    MostrarCandidatosMovStock(false);
    edit->setFocus();
    return true;
  }
  const int paso = Tecla == Qt::Key_Down ? 1 : -1;
  if (listaVisible) {
    if (!P.Active() || P.IsEmpty()) return true;
    // RecNo counts from 0: with three rows, Down stops at 2 and Up at 0, so the cursor never runs
    // past either end.
    if (paso > 0 && P.RecNo() < P.RecordCount() - 1) P.Next();
    else if (paso < 0 && P.RecNo() > 0) P.Prior();
    if (PantallaVenta) PantallaVenta->SincronizarGrillaProductos();
    return true;
  }
  // With the list hidden the arrows walk the document's lines instead; when there are none the key
  // is handed back to the caller.
  TMemTable& lineas = ItemsMovStock();
  if (!TablaConFilas(lineas)) return false;
  if (paso > 0 && lineas.RecNo() < lineas.RecordCount() - 1) lineas.Next();
  else if (paso < 0 && lineas.RecNo() > 0) lineas.Prior();
  PestanaStock->dbgMovStockItems->selectRow(PestanaStock->dbgMovStockItems->FilaGrilla(lineas.RecNo()));
  return true;
}

void TfrmMain::CreaMovStockItem(const QString& IdProducto, double Cantidad) {
  if (!Impresion) return;
  const TDocMovStock doc = DocMovStockActual(ListaMovStock(), idDeposito);
  if (!doc.Editable) return;
  const TResultadoMovStock r = CrearLineaMovStock(doc, idDeposito, IdProducto, Currency::DesdeDouble(Cantidad),
                                                  ItemsMovStock(), Tablas.tblMovStockItems);
  // There are three outcomes: a stored line reloads the grid, a refusal without a text ends
  // quietly, and one with a text is logged and shown.
  if (r.Hecho) {
    CargarItemsMovStock();
    return;
  }
  if (r.Error.isEmpty()) return;
  EscribirLogError(UsuarioLogin + QStringLiteral(": CreaMovStockItem/") + doc.Id + QStringLiteral(" ERROR ") + r.Error);
  MostrarErrorGuardando(r.Error);
}

void TfrmMain::dbgMovStockItemsValorEditado(int Fila, const QString& Campo, const QVariant& Valor) {
  // Values that change while the lines are being reloaded are not the operator's edits and must
  // not be saved back.
  if (m_recargandoItemsMovStock || Campo.compare(QLatin1String("rCantidad"), Qt::CaseInsensitive) != 0) return;
  TMemTable& lineas = ItemsMovStock();
  if (!TablaConFilas(lineas) || Fila < 0 || Fila >= lineas.RecordCount()) return;
  if (!DocMovStockActual(ListaMovStock(), idDeposito).Editable) return;
  // Edit, FieldByName and Post act on the current record, so the edited row has to become current
  // first.
  lineas.MoverA(Fila);
  if (TextoCampo(lineas, "ID").isEmpty()) return;
  try {
    lineas.Edit();
    // An emptied cell is no quantity at all: 0.
    lineas.FieldByName(QStringLiteral("rCantidad")).SetAsFloat(Valor.isNull() ? 0.0 : Valor.toDouble());
    lineas.Post();
  } catch (const std::exception& e) {
    lineas.Cancel();
    MostrarErrorGuardando(MensajeDe(e));
    return;
  }
  // The save receives the table and not the number, so the new quantity must already be posted to
  // the row.
  const TResultadoMovStock r = GuardarCantidadLineaMovStock(lineas, Tablas.tblMovStockItems);
  if (!r.Hecho && !r.Error.isEmpty()) MostrarErrorGuardando(r.Error);
  PestanaStock->dbgMovStockItems->Refrescar();
}

// --- Suggested orders ---------------------------------------------------------------------------

void TfrmMain::CargarSugeridoMovStock(const QString& Pregunta, bool PorDias) {
  if (!PestanaStock || !DocMovStockActual(ListaMovStock(), idDeposito).Editable) return;
  if (MostrarMensaje(QStringLiteral("Pedido sugerido"), Pregunta, TTipoDialogo::Confirmacion,
                     TBotonDialogo::Ok | TBotonDialogo::Cancelar) != mrOk)
    return;
  TMemTable sugeridos;
  {
    // The inner block ends the busy cursor before the next question is shown.
    TCursorOcupado espera;
    (void)ActualizarStock(UltimoCalculoStock());
    QString error;
    const QString sentencia = PorDias ? SentenciaSugeridoDiasDeStock(AhoraFH()) : SentenciaSugeridoStockMinimo();
    if (!CargarQueryDesdeFS(sentencia, sugeridos, &error)) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": Pedido sugerido: ") + error);
      return;
    }
  }
  // Exactly 50 rows load without asking; 51 ask first.
  if (sugeridos.RecordCount() > 50 &&
      MostrarMensaje(QStringLiteral("Pedido sugerido"),
                     QStringLiteral("Hay mas de 50 productos sugeridos ¿Confirma realizar la carga?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) != mrOk)
    return;
  TCursorOcupado espera;
  const TDocMovStock doc = DocMovStockActual(ListaMovStock(), idDeposito);
  const auto campo = [&](const char* Nombre) { return sugeridos.IndiceCampo(QLatin1String(Nombre)); };
  // Column positions are looked up once for the whole loop. The days and average columns are read
  // only when PorDias is true, the minimum only when it is false.
  const int id = campo("id"), stock = campo("rStock"), dias = campo("iDiasDeStock"), promedio = campo("rPromedio"),
            minimo = campo("rStockMinimo");
  bool alguno = false;
  for (int f = 0; f < sugeridos.RecordCount(); ++f) {
    const double enStock = sugeridos.ValorEnFila(f, stock).toDouble();
    const Currency cantidad = PorDias
                                  ? CantidadSugeridaDiasDeStock(sugeridos.ValorEnFila(f, dias).toInt(),
                                                                sugeridos.ValorEnFila(f, promedio).toDouble(), enStock)
                                  : CantidadSugeridaStockMinimo(sugeridos.ValorEnFila(f, minimo).toDouble(), enStock);
    // A row that cannot be stored is left out; the others follow.
    const TResultadoMovStock r = CrearLineaMovStock(doc, idDeposito, sugeridos.ValorEnFila(f, id).toString(), cantidad,
                                                    ItemsMovStock(), Tablas.tblMovStockItems);
    if (!r.Hecho && !r.Error.isEmpty())
      EscribirLogError(UsuarioLogin + QStringLiteral(": Pedido sugerido/") + sugeridos.ValorEnFila(f, id).toString() +
                       QStringLiteral(" ERROR ") + r.Error);
    alguno = alguno || r.Hecho;
  }
  // One reload serves the whole batch: if 57 of 60 rows are stored, the grid is loaded once, not
  // 57 times.
  if (alguno) CargarItemsMovStock();
}

void TfrmMain::actMovStockCargarSugeridoDiasExecute() {
  CargarSugeridoMovStock(QStringLiteral("¿Confirma generar pedido sugerido basado en los días de stock y la venta "
                                        "promedio de los últimos 30 días?"),
                         true);
}

void TfrmMain::actMovStockCargarSugeridoStockMinimoExecute() {
  CargarSugeridoMovStock(QStringLiteral("¿Confirma generar pedido sugerido basado en el stock minimo y stock actual?"),
                         false);
}

// --- Spreadsheet import -------------------------------------------------------------------------

void TfrmMain::bbtnImportarMovStockItemsClick() {
  if (!PestanaStock || !Venta || !DocMovStockActual(ListaMovStock(), idDeposito).Editable) return;
  TPedidoArchivo pedido;
  pedido.Modo = TModoElegirArchivo::Abrir;
  pedido.Filtros = FiltrosPlanilla();
  const QString archivo = ElegirArchivo(this, pedido);
  if (archivo.isEmpty()) return;
  TCursorOcupado espera;
  TMemTable& productos = Venta->Productos;
  // Every product of the catalogue, whatever the last search left filtered.
  const bool filtrada = productos.Filtered();
  try {
    const TPlanilla hoja = LeerPlanillaDeArchivo(archivo);
    const TColumnasImportacionStock columnas = ColumnasImportacionStock(hoja.Encabezados);
    if (!columnas.Completas()) {
      MostrarMensaje(QStringLiteral("Información"), MensajeColumnasImportacionStock(archivo), TTipoDialogo::Informacion,
                     TBotonDialogo::Ok);
      return;
    }
    // The filter is off only while the sheet's rows are matched to products, and is back on before
    // any line is added. The earlier return for missing columns happens before this point, so it
    // has nothing to restore.
    productos.SetFiltered(false);
    const QList<TLineaImportadaStock> lineas = LineasImportacionStock(hoja, columnas, productos);
    if (filtrada) productos.SetFiltered(true);
    // A line that cannot be stored shows its own message and the next ones still follow; nothing
    // here undoes lines already added.
    for (const TLineaImportadaStock& l : lineas) CreaMovStockItem(l.IdProducto, l.Cantidad);
  } catch (const std::exception& e) {
    // Restores the filter only if the exception came while it was lifted.
    if (filtrada && !productos.Filtered()) productos.SetFiltered(true);
    EscribirLogError(UsuarioLogin + QStringLiteral(": Importar movimiento de stock: ") + MensajeDe(e));
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se puede importar desde excel. Error: ") + MensajeDe(e),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}
