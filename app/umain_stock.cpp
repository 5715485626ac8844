// The stock tab of the main window: the list of stock move documents, its filters and exports,
// the three creation dialogs, the state changes (apply, cancel, receive), the information dialog
// and a document loaded as a sale. What is stored, and how, is the back office's
// (backoffice/umovstock.h); the handlers here only ask and show. The lines' entry is in
// app/umain_stock_items.cpp.

#include "app/umain.h"

#include "app/ucomandos.h"
#include "app/umain_imprimir.h"
#include "app/umain_paneles.h"
#include "app/umain_pestanas.h"
#include "app/umain_venta.h"
#include "backoffice/uanulacion_comun.h"
#include "backoffice/ui/upestanacompras.h"
#include "backoffice/ui/upestanastock.h"
#include "backoffice/ui/upestanaventas.h"
#include "backoffice/umovstock.h"
#include "backoffice/umovstock_items.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/uaviso.h"
#include "kit/ucombos.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "sale/ucodigosupervisor.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"
#include "sync/usubida.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

void MostrarError(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
}

// Any answer other than Yes counts as a refusal, so the callers can simply return on false.
bool Confirmar(const QString& Pregunta) {
  return MostrarMensaje(QStringLiteral("Confirmación"), Pregunta, TTipoDialogo::Confirmacion,
                        TBotonDialogo::Si | TBotonDialogo::No) == mrYes;
}

// The commands a listed document shows or hides, hidden together whenever the row changes.
const char* const kComandosDeMovStockElegido[] = {"actAnularMovStock",
                                                  "actExportarMovStock",
                                                  "actExportarMovStockItems",
                                                  "actAplicarMovStock",
                                                  "actRecibirMovStock",
                                                  "actMovStockInfo",
                                                  "actMovStockCargarSugeridoDias",
                                                  "actMovStockCargarSugeridoStockMinimo"};

// A hidden value of a creation dialog.
TDynFormItem* Oculto(const QString& Campo, const QString& Valor) {
  // For a constant item the value goes in the first argument, where the visible items carry their
  // title, and the field name in the second. Swapping them would store the field's name as its
  // value.
  return new TDynFormItem(Valor, Campo, kDynConstante, false, false);
}

// A dialog's key-storing combo filled from a statement; a failed read leaves it empty (logged).
void LlenarCombo(TfrmDynForm2& d, const QString& Campo, const QString& Sentencia, const QString& Clave,
                 const QString& Texto) {
  // The control is looked up by its field name, so both callers fill the combo after Preparar. A
  // name that finds no combo of this type is skipped without a log entry.
  auto* combo = qobject_cast<TMostrovaLiteComboBox*>(d.BuscarControl(Campo));
  if (!combo) return;
  TMemTable filas;
  QString error;
  if (!CargarQueryDesdeFS(Sentencia, filas, &error)) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": Stock: no se pueden leer las opciones de ") + Campo +
                     QStringLiteral(": ") + error);
    return;
  }
  LlenarComboDesdeDataSet(combo, filas, Clave, Texto);
}

}  // namespace

// Both tables live in Impresion, which is not checked here. CrearStock relies on that: without
// Impresion it returns before making the tab or installing its handlers.
TMemTable& TfrmMain::ListaMovStock() { return Impresion->sqlqyMovStock; }
TMemTable& TfrmMain::ItemsMovStock() { return Impresion->sqlqyMovStockItems; }

void TfrmMain::CrearStock() {
  if (!Impresion) return;
  QTabWidget* paginas = Paneles ? Paneles->pcDerecha : nullptr;
  PestanaStock = new TPestanaStock(paginas);
  if (paginas) {
    // Right after the purchases tab, whatever the panels put around it.
    const int compras = PestanaCompras ? paginas->indexOf(PestanaCompras) : -1;
    // With the purchases tab at index 2 this one goes in at 3. Without a purchases tab, or with
    // one that is not among these pages, the index is -1 and the tab goes last.
    paginas->insertTab(compras >= 0 ? compras + 1 : paginas->count(), PestanaStock, QStringLiteral("Stock"));
  }
  TPestanaStock* p = PestanaStock;
  const QDate hoy = Ahora().date();
  p->deMovStockDesde->setDate(hoy);
  p->deMovStockHasta->setDate(hoy);

  // The structure comes before AsignarDatos so that the grids have fields to build their columns
  // on. A table that is already open or has fields is left as it is.
  PrepararEstructura(ListaMovStock(), TPestanaStock::ColumnasMovStock());
  PrepararEstructura(ItemsMovStock(), TPestanaStock::ColumnasMovStockItems());
  p->dbgMovStock->AsignarDatos(&ListaMovStock(), TPestanaStock::ColumnasMovStock());
  p->dbgMovStock->HabilitarHerramientas(true);
  p->dbgMovStockItems->AsignarDatos(&ItemsMovStock(), TPestanaStock::ColumnasMovStockItems());

  // Cancelled documents struck out, pending ones bold, transfers green coming here and red going
  // away: the rows' text as the grid keeps it; the selected row is the delegate's.
  p->dbgMovStock->AsignarEstiloFilaTexto([this](int Fila, TEstiloTextoFila& e) {
    if (!TablaConFilas(ListaMovStock())) return;
    TGrillaConPie& g = *PestanaStock->dbgMovStock;
    TFilaMovStock f;
    f.bAplicado = g.ValorEnFila(Fila, QStringLiteral("bAplicado")).toString();
    f.bAnulado = g.ValorEnFila(Fila, QStringLiteral("bAnulado")).toString();
    f.idDepOrigen = g.ValorEnFila(Fila, QStringLiteral("idDepOrigen")).toInt();
    f.idDepDestino = g.ValorEnFila(Fila, QStringLiteral("idDepDestino")).toInt();
    // Direction depends on where the program runs: with idDeposito 3, a transfer from 1 to 3 is
    // coming here and one from 3 to 1 is going away. The same document therefore looks different
    // at its two ends.
    const TEstiloFilaMovStock s = EstiloFilaMovStock(f, idDeposito);
    e.Color = s.Fuente;
    e.Negrita = s.Negrita;
    e.Tachado = s.Tachado;
  });
  p->dbgMovStock->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgMovStock, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgMovStockPrepareCanvas(i, o); }));
  p->dbgMovStockItems->setItemDelegate(new TDelegadoPrepareCanvas(
      p->dbgMovStockItems, [](const QModelIndex&, QStyleOptionViewItem& o) { ColorearSeleccion(o); }));

  connect(p->btnMostrarMovStock, &QToolButton::clicked, this, [this] { btnMostrarMovStockClick(); });
  connect(p->btnMostrarVentasMore1, &QPushButton::clicked, this, [this] { btnMostrarVentasMore1Click(); });
  connect(p->edtBuscarStock, &QLineEdit::textChanged, this, [this] { edtBuscarStockChange(); });
  connect(p->dbgMovStock, &TGrillaConPie::TituloClic, this, [this](int Columna) { dbgMovStockTitleClick(Columna); });
  // The table moves only when the grid's row is not already its current record. The refresh runs
  // in either case, because the commands and the lines below follow the chosen document; with a
  // row of -1 it still runs and nothing moves.
  connect(p->dbgMovStock, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && ListaMovStock().Active() && Fila != ListaMovStock().RecNo()) ListaMovStock().MoverA(Fila);
    dssqlqyMovStockDataChange();
  });
  // Here moving the record is enough: no command is shown or hidden by the chosen line.
  connect(p->dbgMovStockItems, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && ItemsMovStock().Active() && Fila != ItemsMovStock().RecNo()) ItemsMovStock().MoverA(Fila);
  });
  connect(p->dbgMovStockItems, &TGrillaConPie::ValorEditado, this,
          [this](int Fila, const QString& Campo, const QVariant& Valor) {
            dbgMovStockItemsValorEditado(Fila, Campo, Valor);
          });
  // The window's own menu, on both grids and on the button's arrow, so that the role's
  // permissions and the row's state hold there too.
  if (QMenu* m = Comandos ? Comandos->Menu(QStringLiteral("PopupMenuMovStock")) : nullptr)
    p->btnMostrarMovStock->setMenu(m);
  for (TGrillaConPie* g : {p->dbgMovStock, p->dbgMovStockItems})
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& Punto) {
      // For a scroll area Qt gives the point in viewport coordinates, so it is mapped from the
      // viewport and not from the grid, whose header would shift the menu. The menu is looked up
      // again at each request.
      if (QMenu* m = Comandos ? Comandos->Menu(QStringLiteral("PopupMenuMovStock")) : nullptr)
        m->popup(g->viewport()->mapToGlobal(Punto));
    });
  // The kinds are read at login, after the window is made: the filter's combo is filled when the
  // tab comes into view. Leaving the tab gives the sale screen its product list back.
  if (paginas)
    connect(paginas, &QTabWidget::currentChanged, this, [this] {
      // ListaEnMovimientoStock limits the return to the case where this tab has borrowed the
      // product list, so moving between other tabs leaves the sale screen alone.
      if (!PestanaStock) return;
      if (Paneles->pcDerecha->currentWidget() == PestanaStock) LlenarTiposMovStock();
      else if (PantallaVenta && PantallaVenta->ListaEnMovimientoStock()) PantallaVenta->ListaAPantallaVenta();
    });

  // The lines' entry: the search after a short pause, its keys, the sale screen's list lent.
  tmrBuscarMovStockItem.setSingleShot(true);
  // Milliseconds. As the timer is single shot, one start gives at most one search.
  tmrBuscarMovStockItem.setInterval(50);
  tmrBuscarMovStockItem.stop();
  connect(&tmrBuscarMovStockItem, &QTimer::timeout, this, [this] { tmrBuscarMovStockItemTimer(); });
  connect(p->edtProductoMovStock, &QLineEdit::textChanged, this, [this] { edtProductoMovStockChange(); });
  // The answer goes back through the Consumida reference, so the slot has to run while the signal
  // is being emitted. A queued connection would answer too late, when the key has already been
  // handled.
  connect(p, &TPestanaStock::TeclaEnProducto, this,
          [this](int Tecla, bool& Consumida) { Consumida = edtProductoMovStockKeyDown(Tecla); });
  connect(p->bbtnImportarMovStockItems, &QPushButton::clicked, this, [this] { bbtnImportarMovStockItemsClick(); });
  if (Mostrador)
    // The sale list's Enter or double click while it sits on this tab: the product it shows, with
    // this tab's pending quantity (the sale's own belongs to the sale).
    Mostrador->Ganchos.CreaMovStockItem = [this](Currency) {
      // The product is the catalogue's current record. It is read first, because clearing the
      // search box further down sets off the change handler of that box.
      const QString id = TextoCampo(Venta->Productos, "id");
      if (!id.isEmpty()) CreaMovStockItem(id, CantidadMovStock);
      // Back to 1 whether or not a line was made, so a quantity entered for one product does not
      // carry over to the next.
      CantidadMovStock = 1;
      if (!PestanaStock) return;
      PestanaStock->edtProductoMovStock->clear();
      // The box is disabled while the chosen document cannot be edited, and a disabled widget
      // cannot take the focus.
      if (PestanaStock->edtProductoMovStock->isEnabled()) PestanaStock->edtProductoMovStock->setFocus();
    };

  // Commands are matched by text: these names have to agree with the ones
  // kComandosDeMovStockElegido and dssqlqyMovStockDataChange pass to Accion, or a command would be
  // shown without its handler.
  Comandos->InstalarManejadores<TfrmMain>(
      this, {
                {"actNuevoMovStock", &TfrmMain::actNuevoMovStockExecute},
                {"actNuevaTransferenciaStock", &TfrmMain::actNuevaTransferenciaStockExecute},
                {"actMovStockPedidoReposicion", &TfrmMain::actMovStockPedidoReposicionExecute},
                {"actAplicarMovStock", &TfrmMain::actAplicarMovStockExecute},
                {"actAnularMovStock", &TfrmMain::actAnularMovStockExecute},
                {"actRecibirMovStock", &TfrmMain::actRecibirMovStockExecute},
                {"actMovStockInfo", &TfrmMain::actMovStockInfoExecute},
                {"actMovStockCargarSugeridoDias", &TfrmMain::actMovStockCargarSugeridoDiasExecute},
                {"actMovStockCargarSugeridoStockMinimo", &TfrmMain::actMovStockCargarSugeridoStockMinimoExecute},
                {"actExportarMovStock", &TfrmMain::actExportarMovStockExecute},
                {"actExportarMovStockItems", &TfrmMain::actExportarMovStockItemsExecute},
                {"actCargarComoVenta", &TfrmMain::actCargarComoVentaExecute},
            });
  // Nothing is chosen yet: the row's commands start hidden.
  dssqlqyMovStockDataChange();
}

void TfrmMain::LlenarTiposMovStock() {
  if (!PestanaStock || !Tablas.TiposMovStock.Active()) return;
  QComboBox* cb = PestanaStock->dblcbTiposMovStock;
  // Remembered by id and not by position, since a refill may add, drop or reorder kinds.
  const QString elegido = cb->currentData().toString();
  // Clearing and refilling would otherwise announce several changes of selection that the operator
  // did not make.
  const QSignalBlocker bloqueo(cb);
  cb->clear();
  TMemTable& t = Tablas.TiposMovStock;
  const int id = t.IndiceCampo(QStringLiteral("id")), nombre = t.IndiceCampo(QStringLiteral("sTipoMovStock"));
  // A kinds table without either column leaves the combo empty, as it has been cleared by now.
  if (id < 0 || nombre < 0) return;
  for (int f = 0; f < t.RecordCount(); ++f) cb->addItem(t.ValorEnFila(f, nombre).toString(), t.ValorEnFila(f, id));
  const int i = cb->findData(elegido);
  // The earlier kind is chosen again if it is still there. If it is gone the first entry is taken,
  // index 0, and an empty combo gets -1, which is Qt's value for no selection.
  cb->setCurrentIndex(i >= 0 ? i : (cb->count() > 0 ? 0 : -1));
}

// --- The list -----------------------------------------------------------------------------------

void TfrmMain::btnMostrarMovStockClick() {
  // Lists the documents that match the tab's filters. The button, the search box, a click on a
  // title and the stored changes all come through here, so it has to bear being called again and
  // again. If EsperarDataSetListo answers false the present list stays as it is.
  if (!PestanaStock || !EsperarDataSetListo(ListaMovStock())) return;
  TPestanaStock* p = PestanaStock;
  // The kinds may have been unavailable when the tab came into view, so an empty combo gets
  // another chance before the filter reads it.
  if (p->dblcbTiposMovStock->count() == 0) LlenarTiposMovStock();
  TFiltroMovStock f;
  f.Desde = p->deMovStockDesde->date();
  f.Hasta = p->deMovStockHasta->date();
  // An unticked box sends -1, which cannot be confused with an entry because those start at 0. The
  // kind works the same way, with an empty id in place of -1.
  f.Estado = p->chkMovStockEstado->isChecked() ? p->cbMovStockEstado->currentIndex() : -1;
  f.IdTipo = p->chkMovStockTipo->isChecked() ? p->dblcbTiposMovStock->currentData().toString() : QString();
  // The field comes from the last column title clicked, see dbgMovStockTitleClick.
  f.CampoBuscar = CampoBuscarMovStock;
  f.TextoBuscar = p->edtBuscarStock->text();
  f.Version = VersionParametros;
  const QString sentencia = SentenciaListaMovStock(f);

  QString error;
  bool cargada = false;
  {
    // Closing and loading happen with the data links off. The block ends before the grid is bound
    // again, so the links are back on by then.
    TControlesApagados apagados(ListaMovStock());
    ListaMovStock().Close();
    cargada = CargarQueryDesdeFS(sentencia, ListaMovStock(), &error);
  }
  // Done after a failed read too, since the table has been closed in the meantime and the grid
  // must not keep showing what it held.
  AsignarDatosConservandoOcultas(p->dbgMovStock, &ListaMovStock(), TPestanaStock::ColumnasMovStock());
  // The failure goes to the log and no message box opens: this method also runs at each change of
  // the search text, where a box would interrupt the typing.
  if (!cargada) EscribirLogError(UsuarioLogin + QStringLiteral(": Stock: no se puede leer la lista: ") + error);
  if (TablaConFilas(ListaMovStock())) {
    ListaMovStock().First();
    if (Paneles && Paneles->pcDerecha && Paneles->pcDerecha->currentWidget() == p) p->dbgMovStock->AjustarColumnas();
    // With the selection model's signals blocked, selecting the first row does not announce a row
    // change. The refresh of the commands and lines is left to the single call at the end.
    QSignalBlocker bloqueo(p->dbgMovStock->selectionModel());
    // FilaGrilla turns the table's row 0 into the grid's own row number, since the two can differ.
    p->dbgMovStock->selectRow(p->dbgMovStock->FilaGrilla(0));
  }
  // Needed for an empty list as well: it hides the commands of the document that was chosen before
  // and empties the lines.
  dssqlqyMovStockDataChange();
}

// This also runs when dbgMovStockTitleClick clears the box, which is how that method gets its new
// list.
void TfrmMain::edtBuscarStockChange() { btnMostrarMovStockClick(); }

void TfrmMain::dbgMovStockTitleClick(int Columna) {
  if (!PestanaStock) return;
  const TColumnaGrilla* c = PestanaStock->dbgMovStock->ColumnaVisible(Columna);
  if (!c) return;
  PestanaStock->lblBuscarMovStock->setText(c->Titulo);
  // The field has to be set before the box is cleared or the list is read, because both lead to
  // btnMostrarMovStockClick, which takes the search field from here.
  CampoBuscarMovStock = c->Campo;
  // Clearing the search lists again (an empty search changes nothing when it was empty).
  if (PestanaStock->edtBuscarStock->text().isEmpty()) btnMostrarMovStockClick();
  else PestanaStock->edtBuscarStock->clear();
}

void TfrmMain::btnMostrarVentasMore1Click() {
  if (PestanaStock) AlternarAlturaFiltro(PestanaStock->gbFiltroMovStock);
}

// Brings the tab into line with the current document. ComandosFilaMovStock decides what may be
// done from the row, this depot, the number of depots and the data version; the result is applied
// to the actions and to the entry of lines, and then the lines are read. Row changes and finished
// listings both end up here, so a new rule for a command belongs in this path.
void TfrmMain::dssqlqyMovStockDataChange() {
  if (!PestanaStock) return;
  TPestanaStock* p = PestanaStock;
  // Hiding the whole group first matters for actExportarMovStockItems: this method does not show
  // it again, and CargarItemsMovStock decides on it once the lines are known.
  for (const char* n : kComandosDeMovStockElegido) Accion(QLatin1String(n))->setVisible(false);
  // The depots table may not be open yet, as when CrearStock makes its first call; the count is
  // then 0.
  const int depositos = Tablas.Depositos.Active() ? Tablas.Depositos.RecordCount() : 0;
  const TFilaMovStock fila = FilaMovStockActual(ListaMovStock());
  const TComandosFilaMovStock c = ComandosFilaMovStock(fila, idDeposito, depositos, VersionParametros);
  Accion(QStringLiteral("actMovStockPedidoReposicion"))->setVisible(c.PedidoReposicion);
  Accion(QStringLiteral("actAnularMovStock"))->setVisible(c.Anular);
  Accion(QStringLiteral("actExportarMovStock"))->setVisible(c.Exportar);
  Accion(QStringLiteral("actMovStockInfo"))->setVisible(c.Info);
  QAction* aplicar = Accion(QStringLiteral("actAplicarMovStock"));
  aplicar->setVisible(c.Aplicar);
  // The wording of this command can vary with the document. An empty title leaves the action with
  // the text it had.
  if (!c.TituloAplicar.isEmpty()) aplicar->setText(c.TituloAplicar);
  Accion(QStringLiteral("actMovStockCargarSugeridoDias"))->setVisible(c.SugeridoDias);
  Accion(QStringLiteral("actMovStockCargarSugeridoStockMinimo"))->setVisible(c.SugeridoMinimo);
  QAction* recibir = Accion(QStringLiteral("actRecibirMovStock"));
  // Visible and enabled are separate answers: the command can be shown for a document and still be
  // greyed out.
  recibir->setVisible(c.Recibir);
  recibir->setEnabled(c.RecibirHabilitado);
  // The lines can be typed, changed and imported only while the document is editable here.
  p->dbgMovStockItems->PermitirEdicion(c.Editable);
  p->edtProductoMovStock->setEnabled(c.Editable);
  // Taken from the field and not from c.Editable: Qt also reports a widget as disabled when one of
  // its parents is, and the button then hides with it.
  p->bbtnImportarMovStockItems->setVisible(p->edtProductoMovStock->isEnabled());
  if (!c.Editable) {
    // A search started just before the row changed could still fire within its 50 ms and show
    // candidates for a document that takes no more lines.
    tmrBuscarMovStockItem.stop();
    MostrarCandidatosMovStock(false);
  }
  CargarItemsMovStock();
}

// Replaces the lines grid with the lines of the current document, then settles what depends on
// them: the export command and the width of the name column.
void TfrmMain::CargarItemsMovStock() {
  if (!PestanaStock) return;
  TPestanaStock* p = PestanaStock;
  const TFilaMovStock fila = FilaMovStockActual(ListaMovStock());
  // Stays up through the reload and the new binding of the grid, so it covers the changes that
  // both of them cause. A return added between here and the line that lowers it would leave it up.
  m_recargandoItemsMovStock = true;
  {
    TControlesApagados apagados(ItemsMovStock());
    // Closed before the document is looked at, so with none chosen the lines of the previous one
    // do not stay on screen.
    ItemsMovStock().Close();
    QString error;
    // An empty Id means no current document: the test stops there, so nothing is read and no error
    // is logged.
    if (!fila.Id.isEmpty() && !CargarQueryDesdeFS(SentenciaItemsMovStock(fila.Id, idDeposito), ItemsMovStock(), &error))
      EscribirLogError(UsuarioLogin + QStringLiteral(": Stock: no se pueden leer los items de ") + fila.Id +
                       QStringLiteral(": ") + error);
  }
  AsignarDatosConservandoOcultas(p->dbgMovStockItems, &ItemsMovStock(), TPestanaStock::ColumnasMovStockItems());
  m_recargandoItemsMovStock = false;
  const bool conLineas = TablaConFilas(ItemsMovStock());
  // The value below is read from the current record, so the table has to stand on its first line.
  if (conLineas) ItemsMovStock().First();
  // The first line's value speaks for the whole document; without lines it is 0.
  // ExportarDetalleMovStock gets both facts and decides whether the lines can be exported.
  const int suma = conLineas ? ItemsMovStock().FieldByName(QStringLiteral("iSumaResta")).AsInteger() : 0;
  Accion(QStringLiteral("actExportarMovStockItems"))->setVisible(ExportarDetalleMovStock(conLineas, suma));
  // The product's name takes the room the code and the quantity leave.
  TGrillaConPie* g = p->dbgMovStockItems;
  // With a viewport of 600 and side columns of 100 and 80, the name gets 600 - 100 - 80 - 30 =
  // 390. In a viewport of 150 the sum would be -60, and the absolute value makes it 60, since a
  // width cannot be negative.
  if (g->CantidadColumnas() >= 3)
    g->setColumnWidth(1, std::abs(g->viewport()->width() - g->columnWidth(0) - g->columnWidth(2) - 30));
}

void TfrmMain::dbgMovStockPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion) {
  ColorearSeleccion(Opcion);
  if (!PestanaStock || !TablaConFilas(ListaMovStock())) return;
  // FilaDatos turns the painted row into a row of the table. A negative answer means there is no
  // document behind it, so the theme's colours set above are all it gets.
  if (PestanaStock->dbgMovStock->FilaDatos(Indice.row()) < 0) return;
  // The selected cell's text reads on the theme's selection colour, whatever the row's colour.
  if (Opcion.state & QStyle::State_Selected) Opcion.palette.setColor(QPalette::HighlightedText, FuenteSobreSeleccion());
}

// --- Creating documents ---------------------------------------------------------------------------

void TfrmMain::actNuevoMovStockExecute() {
  // One reading of the clock serves fMovimiento and fCarga, so a new document has the same value
  // in both. The operator is asked for the kind and the remark; the other fields are constants set
  // here.
  const QString ahora = FechaAISOUTC(AhoraFH());
  TfrmDynForm2 d(this);
  // The key is made here and not by the database, which is how GuardarMovStockPreparado can find
  // the row again after storing it.
  d.AgregarItem(Oculto(QStringLiteral("id"), CrearGUID()));
  d.AgregarItem(Oculto(QStringLiteral("idEmpresa"), idEmpresa));
  d.AgregarItem(Oculto(QStringLiteral("idPV"), QString::number(idPV)));
  // A manual move begins and ends at this depot. A transfer cannot look like that, because its
  // list of destinations leaves this depot out.
  d.AgregarItem(Oculto(QStringLiteral("idDepOrigen"), QString::number(idDeposito)));
  d.AgregarItem(Oculto(QStringLiteral("idDepDestino"), QString::number(idDeposito)));
  d.AgregarItem(Oculto(QStringLiteral("idNumDoc"), QString::number(SiguienteNumeroMovStock())));
  d.AgregarItem(Oculto(QStringLiteral("fMovimiento"), ahora));
  d.AgregarItem(Oculto(QStringLiteral("fCarga"), ahora));
  // A document starts out neither applied nor cancelled. Its lines are entered afterwards, and
  // actAplicarMovStockExecute refuses to apply it while it has none.
  d.AgregarItem(Oculto(QStringLiteral("bAplicado"), QStringLiteral("F")));
  d.AgregarItem(Oculto(QStringLiteral("bAnulado"), QStringLiteral("F")));
  d.AgregarItem(Oculto(QStringLiteral("sOperadorCreacion"), UsuarioLogin));
  // kDynComboClave makes the combo store the key, so the document gets the kind's id while the
  // operator sees its name.
  d.AgregarItem(new TDynFormItem(QStringLiteral("Tipo de Movimiento"), QStringLiteral("idTipoMovStock"), kDynCombo,
                                 false, true, kDynComboClave));
  d.AgregarItem(
      new TDynFormItem(QStringLiteral("Observacion"), QStringLiteral("sObservacion"), kDynTexto, false, true));
  // GuardarMovStockPreparado stores what this work table holds, so the row of an earlier dialog
  // has to be gone before Preparar uses the table.
  Tablas.tblMovStock.EmptyTable();
  d.Preparar(QStringLiteral("Nuevo Movimiento de Stock"), &Tablas.tblMovStock, 1);
  LlenarCombo(d, QStringLiteral("idTipoMovStock"),
              QStringLiteral("SELECT * FROM TiposMovStock where iTipo=0 and DeletedOn is NULL order by sTipoMovStock"),
              QStringLiteral("id"), QStringLiteral("sTipoMovStock"));
  // The last argument asks for the second write that puts back the full login set in
  // sOperadorCreacion above.
  GuardarMovStockPreparado(d, QStringLiteral("Nuevo Movimiento de Stock"), true);
}

void TfrmMain::actNuevaTransferenciaStockExecute() {
  const QString ahora = FechaAISOUTC(AhoraFH());
  const TTipoMovStock tipo = TipoMovStockTransferencia(VersionParametros);
  TfrmDynForm2 d(this);
  d.AgregarItem(Oculto(QStringLiteral("id"), CrearGUID()));
  d.AgregarItem(Oculto(QStringLiteral("idEmpresa"), idEmpresa));
  // Shown nowhere: the point of sale is this one's.
  d.AgregarItem(Oculto(QStringLiteral("idPV"), QString::number(idPV)));
  d.AgregarItem(Oculto(QStringLiteral("idNumDoc"), QString::number(SiguienteNumeroMovStock())));
  d.AgregarItem(Oculto(QStringLiteral("fCarga"), ahora));
  d.AgregarItem(Oculto(QStringLiteral("fMovimiento"), ahora));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Aplicado"), QStringLiteral("bAplicado"), kDynCheckBox, false, false));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Anulado"), QStringLiteral("bAnulado"), kDynCheckBox, false, false));
  // Without the realm, which is also the form the storing routine writes. This dialog therefore
  // does not ask for the follow-up update that the manual move needs.
  d.AgregarItem(Oculto(QStringLiteral("sOperadorCreacion"), ObtenerUsuarioSinRealm(UsuarioLogin)));
  // The name is stored in the document itself, unlike in the replenishment request, which just
  // shows it. When there is no kind id to store, this is the one field set here that tells the
  // kind.
  d.AgregarItem(Oculto(QStringLiteral("sTipoMovStock"), tipo.Nombre));
  // Below data version 6 the document has no kind row: the column stays empty.
  if (!tipo.Id.isEmpty()) d.AgregarItem(Oculto(QStringLiteral("idTipoMovStock"), tipo.Id));
  d.AgregarItem(Oculto(QStringLiteral("idDepOrigen"), QString::number(idDeposito)));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Depósito de Destino:"), QString(), kDynEtiqueta, false, true));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Depósito de Destino"), QStringLiteral("idDepDestino"), kDynCombo,
                                 false, true, kDynComboClave));
  d.AgregarItem(
      new TDynFormItem(QStringLiteral("Observacion"), QStringLiteral("sObservacion"), kDynTexto, false, true));
  Tablas.tblMovStock.EmptyTable();
  d.Preparar(QStringLiteral("Nueva Transferencia de Stock"), &Tablas.tblMovStock, 1);
  // Leaves out this depot, so a transfer to itself cannot be chosen: with idDeposito 3 the
  // condition reads idDeposito<>3. The combo shows sDescripcion and stores idDeposito.
  LlenarCombo(d, QStringLiteral("idDepDestino"),
              QStringLiteral("SELECT * FROM Depositos where idDeposito<>") + QString::number(idDeposito) +
                  QStringLiteral(" and DeletedOn is NULL  ORDER by sDescripcion"),
              QStringLiteral("idDeposito"), QStringLiteral("sDescripcion"));
  GuardarMovStockPreparado(d, QStringLiteral("Nueva Transferencia de Stock"));
}

void TfrmMain::actMovStockPedidoReposicionExecute() {
  // A replenishment request is built like a transfer but asks for no destination: both depots are
  // this one, and the remark is the one field to fill in.
  const QString ahora = FechaAISOUTC(AhoraFH());
  const TTipoMovStock tipo = TipoMovStockPedidoReposicion(VersionParametros);
  TfrmDynForm2 d(this);
  d.AgregarItem(Oculto(QStringLiteral("id"), CrearGUID()));
  d.AgregarItem(Oculto(QStringLiteral("idEmpresa"), idEmpresa));
  d.AgregarItem(Oculto(QStringLiteral("idPV"), QString::number(idPV)));
  d.AgregarItem(Oculto(QStringLiteral("idNumDoc"), QString::number(SiguienteNumeroMovStock())));
  d.AgregarItem(Oculto(QStringLiteral("fMovimiento"), ahora));
  d.AgregarItem(Oculto(QStringLiteral("fCarga"), ahora));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Aplicado"), QStringLiteral("bAplicado"), kDynCheckBox, false, false));
  d.AgregarItem(new TDynFormItem(QStringLiteral("Anulado"), QStringLiteral("bAnulado"), kDynCheckBox, false, false));
  d.AgregarItem(Oculto(QStringLiteral("sOperadorCreacion"), ObtenerUsuarioSinRealm(UsuarioLogin)));
  // The kind's name is only shown: the document carries its kind by id.
  d.AgregarItem(new TDynFormItem(tipo.Nombre, QString(), kDynEtiqueta, false, true));
  d.AgregarItem(Oculto(QStringLiteral("idDepOrigen"), QString::number(idDeposito)));
  d.AgregarItem(Oculto(QStringLiteral("idDepDestino"), QString::number(idDeposito)));
  // Of the three creation dialogs this is the one that sets iEstado; the other two leave it out of
  // the document.
  d.AgregarItem(Oculto(QStringLiteral("iEstado"), QStringLiteral("0")));
  if (!tipo.Id.isEmpty()) d.AgregarItem(Oculto(QStringLiteral("idTipoMovStock"), tipo.Id));
  d.AgregarItem(
      new TDynFormItem(QStringLiteral("Observacion"), QStringLiteral("sObservacion"), kDynTexto, false, true));
  Tablas.tblMovStock.EmptyTable();
  d.Preparar(QStringLiteral("Pedido de Reposición"), &Tablas.tblMovStock, 1);
  GuardarMovStockPreparado(d, QStringLiteral("Pedido de Reposición"));
}

// The shared end of the three creation dialogs: runs the prepared dialog, stores the row it left
// in tblMovStock and lists again. It answers false when the operator leaves without OK or the row
// cannot be stored; the list is not read again in those cases.
bool TfrmMain::GuardarMovStockPreparado(TfrmDynForm2& Dialogo, const QString& Titulo, bool LoginCompleto) {
  if (EjecutarModal(Dialogo) != mrOk) return false;
  QString error;
  if (!AgregarRegistro(QStringLiteral("MovStock"), QStringLiteral("id"), Tablas.tblMovStock, error)) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ") + Titulo + QStringLiteral(" ERROR ") + error);
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error guardando el Movimiento: \r\n") + error,
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    return false;
  }
  if (LoginCompleto) {
    // The storing routine writes every new row's creator without the realm; a manual move keeps
    // the whole login, as the operator logged in.
    const QString id = TextoCampo(Tablas.tblMovStock, "id");
    // The document is already stored at this point, so a failure here is logged and the method
    // still lists it and answers true. The id comes from the work table, which still holds the
    // stored row.
    if (!EjecutarQuery(QStringLiteral("MovStock"),
                       QStringLiteral("UPDATE MovStock SET sOperadorCreacion=") + QuotedStr(UsuarioLogin) +
                           QStringLiteral(" WHERE id=") + QuotedStr(id),
                       error))
      EscribirLogError(UsuarioLogin + QStringLiteral(": ") + Titulo + QStringLiteral("/") + id +
                       QStringLiteral(" ERROR ") + error);
  }
  // The list is read with the tab's present filters, so a new document that falls outside them
  // does not appear, for example when the dates shown are past ones.
  btnMostrarMovStockClick();
  return true;
}

// --- State changes ----------------------------------------------------------------------------

namespace {

// The background recalculation picks the products to recount by the documents stamped by the cloud
// since its last run, and leaves cancelled documents out: a document applied or cancelled here
// (its stamps cleared until the next synchronisation) would not move the stock until much later,
// and a cancel never. Its own products are recounted at once; the background run follows for the
// rest and reloads the products in memory.
void RecalcularProductosDelMovimiento(const QString& Id) {
  (void)RecalcularStock(QStringLiteral(" WHERE id IN (SELECT idProducto FROM MovStockItems WHERE idMovStock=") +
                        QuotedStr(Id) + QStringLiteral(")"));
}

}  // namespace

// The recount blocks the main thread, so events are processed and a short pause is made first to
// let the notice be painted. Other events can run meanwhile and change the chosen row, which is
// why the callers pass an id they copied beforehand.
void TfrmMain::RecalcularStockConAviso(const QString& Id) {
  if (frmAviso) frmAviso->Mostrar(QStringLiteral("Recalculando stock..."));
  QApplication::processEvents();
  Pausar(200);
  QApplication::processEvents();
  RecalcularProductosDelMovimiento(Id);
  IniciarRecalculoStock(&Tablas.Productos);
  if (frmAviso) frmAviso->Mostrar(QString());
}

void TfrmMain::actAplicarMovStockExecute() {
  // Tested before the list: with no document chosen the lines are empty too, so the operator gets
  // this message instead of a button that seems to do nothing.
  if (!TablaConFilas(ItemsMovStock())) {
    MostrarMensaje(QString(),
                   QStringLiteral("Por favor verifique que haya al menos un item en el listado de productos antes de "
                                  "aplicar el movimiento de stock."),
                   TTipoDialogo::Informacion, TBotonDialogo::Ok);
    return;
  }
  if (!TablaConFilas(ListaMovStock())) return;
  if (!Confirmar(QStringLiteral("¿Confirma la aplicación del movimiento de stock?"))) return;
  // Copied before anything is stored, because the reload at the end goes back to the first row and
  // the current document may then be another one.
  const QString id = FilaMovStockActual(ListaMovStock()).Id;
  TResultadoMovStock r;
  {
    // The busy cursor lasts for this block alone, so it is gone before an error message opens.
    TCursorOcupado espera;
    r = AplicarMovStock(id, UsuarioLogin);
  }
  if (!r.Hecho) {
    // A list older than the document (another terminal applied or cancelled it): shown as it is.
    if (r.Error == QString::fromUtf8(kMovStockYaAplicado)) {
      MostrarError(r.Error);
      btnMostrarMovStockClick();
    } else {
      // Any other failure says nothing about the list being out of date, so the list and the
      // chosen row stay as they are.
      MostrarError(QStringLiteral("Error Confirmando recepcion de stock: \r\n") + r.Error);
    }
    return;
  }
  // The same two steps as in RecalcularStockConAviso, here without its notice and pause.
  RecalcularProductosDelMovimiento(id);
  IniciarRecalculoStock(&Tablas.Productos);
  btnMostrarMovStockClick();
}

void TfrmMain::actAnularMovStockExecute() {
  if (!TablaConFilas(ListaMovStock())) return;
  if (!Confirmar(QStringLiteral("¿Confirma Anular el movimiento de stock?"))) return;
  // The code is asked after the confirmation, so answering No does not bother the supervisor. A
  // refused code ends here, with nothing stored yet.
  if (!SupervisorAutoriza(QStringLiteral("Para poder anular el movimiento de stock, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  const QString id = FilaMovStockActual(ListaMovStock()).Id;
  const TResultadoMovStock r = AnularMovStock(id, UsuarioLogin);
  if (!r.Hecho) {
    // The reason is recognised by its text. If someone else has already cancelled the document,
    // the list on screen is old and is read again.
    if (r.Error == QString::fromUtf8(kMovStockYaAnulado)) {
      MostrarError(r.Error);
      btnMostrarMovStockClick();
    } else {
      MostrarError(QStringLiteral("Error anulando movimiento de stock: \r\n") + r.Error);
    }
    return;
  }
  // The recount goes before the listing because listing also reads the lines again, and they
  // should be read after the stock has been updated.
  RecalcularStockConAviso(id);
  btnMostrarMovStockClick();
}

void TfrmMain::actRecibirMovStockExecute() {
  if (!TablaConFilas(ListaMovStock())) return;
  if (!Confirmar(QStringLiteral("¿Confirma Recibir el Movimiento de Stock?"))) return;
  const QString id = FilaMovStockActual(ListaMovStock()).Id;
  const TResultadoMovStock r = RecibirMovStock(id, UsuarioLogin);
  if (!r.Hecho) {
    MostrarError(r.Error);
    // The error is shown in either case; the list is read again just for this one, which tells
    // that the document changed after it was listed.
    if (r.Error == QString::fromUtf8(kMovStockYaRecibido)) btnMostrarMovStockClick();
    return;
  }
  RecalcularStockConAviso(id);
  btnMostrarMovStockClick();
}

void TfrmMain::actMovStockInfoExecute() {
  if (!TablaConFilas(ListaMovStock())) return;
  TfrmDynForm2 d(this);
  // One label per line of text. LineasInfoMovStock chooses them from the current document and the
  // data version.
  for (const QString& linea : LineasInfoMovStock(ListaMovStock(), VersionParametros))
    d.AgregarItem(new TDynFormItem(linea, QString(), kDynEtiqueta, false, true));
  // Nothing is written: the labels store nothing, and the dialog offers no saving.
  TMemTable nada;
  d.Preparar(QStringLiteral("Información"), &nada, 2);
  // Disabling the action covers the other ways of triggering it as well; hiding the footer's
  // button alone would not.
  if (d.actGrabar) d.actGrabar->setEnabled(false);
  if (d.Footer && d.Footer->Guardar) d.Footer->Guardar->setVisible(false);
  EjecutarModal(d);
}

// --- Exports ------------------------------------------------------------------------------------

void TfrmMain::actExportarMovStockExecute() {
  if (!TablaConFilas(ListaMovStock())) return;
  // An empty path means that no file was chosen, and the export ends without a message.
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  // The failure is turned into a message here because Qt does not support exceptions that leave a
  // handler called from its event loop.
  try {
    ExportarDataSetAPlanilla(ListaMovStock(), archivo, CamposExportarMovStock());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando los movimientos de stock:\n") + MensajeDe(e));
  }
}

void TfrmMain::actExportarMovStockItemsExecute() {
  if (!TablaConFilas(ItemsMovStock())) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla(CarpetaUnidadExterna()));
  if (archivo.isEmpty()) return;
  try {
    // The columns come from the lines' own field list, not from what the grid shows at the moment.
    ExportarDataSetAPlanilla(ItemsMovStock(), archivo, CamposExportarMovStockItems());
  } catch (const std::exception& e) {
    MostrarError(QStringLiteral("Error exportando el detalle:\n") + MensajeDe(e));
  }
}

// --- A document as a sale -------------------------------------------------------------------------

void TfrmMain::actCargarComoVentaExecute() {
  // Adds the lines on screen to the sale in progress, one by one, as if each product had been
  // entered at the counter: the product becomes the catalogue's current record, its quantity
  // becomes the pending one and AgregarProducto does the rest. The stock document itself is not
  // changed.
  if (!Venta || !Mostrador || !TablaConFilas(ItemsMovStock())) return;
  TMemTable& lineas = ItemsMovStock();
  // This is the sale's own table, not a copy, so its filter has to be put back at the end.
  TMemTable& productos = Venta->Productos;
  const int codigo = lineas.IndiceCampo(QStringLiteral("sCodProducto"));
  const int cantidad = lineas.IndiceCampo(QStringLiteral("rCantidad"));
  if (codigo < 0 || cantidad < 0) return;
  // Every product of the catalogue, whatever the last search left filtered.
  const bool filtrada = productos.Filtered();
  productos.SetFiltered(false);
  // The lines are read by row number, so the current line of the grid does not move. A quantity of
  // 1.23456 reaches the sale as 1.2346.
  for (int f = 0; f < lineas.RecordCount(); ++f) {
    const QString cod = lineas.ValorEnFila(f, codigo).toString();
    // A code that is not in the catalogue is passed over without a message or a log entry, and the
    // remaining lines go on.
    if (!productos.Locate(QStringLiteral("sCodProducto"), cod)) continue;
    // The quantity as the sale's pending one holds it: single precision, four decimals.
    Venta->CantidadAAgregar =
        Currency::DesdeDouble(double(float(lineas.ValorEnFila(f, cantidad).toDouble())), TRedondeo::MitadLejosDeCero);
    // Caught inside the loop, so a product that cannot be added is logged and the next lines are
    // still tried.
    try {
      (void)Mostrador->AgregarProducto(false);
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": Cargar como venta: ") + cod + QStringLiteral(": ") +
                       MensajeDe(e));
    }
  }
  // Otherwise the quantity of the last line would be applied to the next product the operator
  // sells.
  Venta->CantidadAAgregar = Currency(1);
  // Only a filter that was on is put back; turning one on regardless could hide products from a
  // list that was complete.
  if (filtrada) productos.SetFiltered(true);
}
