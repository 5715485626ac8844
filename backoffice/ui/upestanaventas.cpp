/*
 * Builds the widgets of a sales screen, describes its grids' columns and holds helpers that work
 * on any filter panel or grid. The constructor lays a filter frame over a splitter with the list
 * above and the items and payments pages below, leaving data and signal handling to the owner.
 * Separately, one helper switches a panel between two heights, another reloads a grid while
 * keeping its hidden columns, and a delegate lets a callback adjust each cell's style before it is
 * drawn. The items columns are also used by the purchases tab.
 */
#include "backoffice/ui/upestanaventas.h"

#include "backoffice/ui/umarcofiltro.h"
#include "backoffice/ui/upestana_comun.h"

#include "kit/ugrillaconpie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// The field idTipoDoc appears twice, at position 0 as the colour mark and at position 2 as "Tipo",
// so a field name alone does not identify a column of this grid. Code that addresses columns by
// number depends on this order.
std::vector<TColumnaGrilla> TPestanaVentas::ColumnasVentas() {
  // The colour column carries the document type only to be painted by it.
  TColumnaGrilla color = ColumnaPestana("idTipoDoc", "");
  color.SinTexto = true;
  const char* importe = "#,##0.00";
  return {color,
          ColumnaPestana("fCarga", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          ColumnaPestana("idTipoDoc", "Tipo"),
          ColumnaPestana("idPV", "PV"),
          ColumnaPestana("idNumDoc", "Numero"),
          ColumnaPestana("rTotBruto", "Total", importe, TPieColumna::Suma),
          ColumnaPestana("rTotSaldo", "Saldo", importe, TPieColumna::Suma),
          ColumnaPestana("rTotNeto", "Neto", importe, TPieColumna::Suma),
          ColumnaPestana("rTotPromDesc", "Prom./Desc.", importe, TPieColumna::Suma),
          ColumnaPestana("rTotImpuestos", "Impuestos", importe, TPieColumna::Suma),
          ColumnaPestana("sRazonSocial", "Cliente"),
          ColumnaPestana("sCondicionIVA", "Condición IVA"),
          ColumnaPestana("sNotaDeCredito", "Venta Asociada"),
          ColumnaPestana("sConcepto", "Mesa")};
}

// The purchases tab returns this same list, so a change here shows on both screens. The unit price
// has no footer because a sum of prices would mean nothing, while quantity and total are summed.
std::vector<TColumnaGrilla> TPestanaVentas::ColumnasVentasItems() {
  return {ColumnaPestana("sCodProducto", "Codigo", "", TPieColumna::Cantidad), ColumnaPestana("sProducto", "Producto"),
          ColumnaPestana("rCantidad", "Cantidad", "0.00", TPieColumna::Suma),
          ColumnaPestana("rPrecioU", "Precio", "#,##0.00"),
          ColumnaPestana("rTotal", "Total", "#,##0.00", TPieColumna::Suma)};
}

std::vector<TColumnaGrilla> TPestanaVentas::ColumnasDetallePagos() {
  return {ColumnaPestana("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          ColumnaPestana("sCondPago", "Condicion"),
          ColumnaPestana("rImporte", "Importe", "#,##0.00", TPieColumna::Suma),
          ColumnaPestana("sOperadorCreacion", "Operador"), ColumnaPestana("sRefPago", "Referencia")};
}

TPestanaVentas::TPestanaVentas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsPanelVentas"));
  // The right-hand tabs share one width, which the quick-access panel sets: the list must not
  // widen the window for its filter row; on a narrow panel the row scrolls sideways (the
  // splitter gives it room).
  setMinimumWidth(1);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // --- The filter: the dates and the buttons on the first row; the rest below; the search ---
  auto* marco = new TMarcoFiltro(
      this, raiz,
      {"sbFiltroVentas", "gbFiltroVentas", "deVentasDesde", "deVentasHasta", "lblGuionVentas", "btnMostrarVentas",
       "btnMostrarVentasMore", "pnlFiltroMas", "lblBuscarVenta", "edtBuscarVenta", QStringLiteral("Cliente")});
  sbFiltroVentas = marco->Desplazable;
  gbFiltroVentas = marco->Panel;
  deVentasDesde = marco->Desde;
  deVentasHasta = marco->Hasta;
  // Gives null unless the frame made a QPushButton, which holds as long as MostrarConMenu is not
  // set in the names above.
  btnMostrarVentas = qobject_cast<QPushButton*>(marco->Mostrar);
  btnMostrarVentasMore = marco->Mas;
  pnlFiltroMas = marco->FilaMas;
  lblBuscarVenta = marco->EtiquetaBuscar;
  edtBuscarVenta = marco->Buscar;
  chkVentasEstado = Nombrado(new QCheckBox(QStringLiteral("Estado"), pnlFiltroMas), "chkVentasEstado");
  cbVentasEstado = Nombrado(new QComboBox(pnlFiltroMas), "cbVentasEstado");
  cbVentasEstado->addItems({QStringLiteral("Anuladas"), QStringLiteral("No Anuladas")});
  chkVentasCondicion = Nombrado(new QCheckBox(QStringLiteral("Condición"), pnlFiltroMas), "chkVentasCondicion");
  cbVentasCondicion = Nombrado(new QComboBox(pnlFiltroMas), "cbVentasCondicion");
  cbVentasCondicion->addItems({QStringLiteral("Contado"), QStringLiteral("Credito")});
  chkSoloEstePV = Nombrado(new QCheckBox(QStringLiteral("Solo este PV"), pnlFiltroMas), "chkSoloEstePV");
  // Checked inside the constructor, before an owner can connect to the box, so no outside handler
  // is triggered by this initial state.
  chkSoloEstePV->setChecked(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkVentasEstado, cbVentasEstado, chkVentasCondicion, cbVentasCondicion})
    marco->CapaFilaMas->addWidget(w);
  // The 8-pixel gap sets the point of sale box apart from the two check-and-combo pairs; the
  // stretch after it takes the spare width and keeps the controls together.
  marco->CapaFilaMas->addSpacing(8);
  marco->CapaFilaMas->addWidget(chkSoloEstePV);
  marco->CapaFilaMas->addStretch(1);

  // --- The list above, its items and payments below, split so the operator can give either room ---
  auto* division = Nombrado(new QSplitter(Qt::Vertical, this), "splVentas");
  dbgVentas = Nombrado(new TGrillaConPie(division), "dbgVentas");
  dbgVentas->setContextMenuPolicy(Qt::CustomContextMenu);
  // The colour column is a 10-pixel mark, narrower than a header section's usual least width.
  dbgVentas->horizontalHeader()->setMinimumSectionSize(10);
  pcDetalleVenta = Nombrado(new QTabWidget(division), "pcDetalleVenta");
  tsDetalleVenta = Nombrado(new QWidget(pcDetalleVenta), "tsDetalleVenta");
  tsDetallePagos = Nombrado(new QWidget(pcDetalleVenta), "tsDetallePagos");
  dbgVentasItems = Nombrado(new TGrillaConPie(tsDetalleVenta), "dbgVentasItems");
  dbgDetallePagos = Nombrado(new TGrillaConPie(tsDetallePagos), "dbgDetallePagos");
  // The payments grid asks for its menu through customContextMenuRequested, as the list does. The
  // items grid keeps its default policy.
  dbgDetallePagos->setContextMenuPolicy(Qt::CustomContextMenu);
  for (auto [pagina, grilla] :
       {std::pair{tsDetalleVenta, dbgVentasItems}, std::pair{tsDetallePagos, dbgDetallePagos}}) {
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(grilla);
  }
  pcDetalleVenta->addTab(tsDetalleVenta, QStringLiteral("Detalle"));
  pcDetalleVenta->addTab(tsDetallePagos, QStringLiteral("Pagos"));
  // The explicit order, list first, is what gives the stretch factors below their meaning: index 0
  // is the list and index 1 the detail pages.
  division->addWidget(dbgVentas);
  division->addWidget(pcDetalleVenta);
  division->setStretchFactor(0, 3);
  division->setStretchFactor(1, 2);
  raiz->addWidget(division, 1);
}

// Compares the panel's current height with the collapsed one, so no separate open flag has to be
// kept in step. A panel at 40 goes to 95, one at 95 goes to 40, and one at 70 also goes to 40,
// opening only on the next call. A null panel is ignored.
void AlternarAlturaFiltro(QWidget* Panel) {
  if (!Panel) return;
  // Qt's pixels are already independent of the screen's density: the heights need no scaling.
  Panel->setFixedHeight(Panel->height() != kAltoFiltroCerrado ? kAltoFiltroCerrado : kAltoFiltroAbierto);
}

// The new columns must come in the same order as the old ones, or a different field ends up
// hidden. Grilla must not be null, as it is used unchecked.
void AsignarDatosConservandoOcultas(TGrillaConPie* Grilla, TDataSet* Datos, std::vector<TColumnaGrilla> Columnas) {
  // By position, not by field: the colour column and "Tipo" show the same field.
  std::vector<int> ocultas;
  // The hidden positions have to be read before AsignarDatos, which replaces the grid's columns.
  for (int i = 0; i < Grilla->CantidadColumnas(); ++i)
    if (Grilla->isColumnHidden(i)) ocultas.push_back(i);
  Grilla->AsignarDatos(Datos, std::move(Columnas));
  // With columns 0 and 9 hidden before and only 5 columns now, 0 is hidden again and 9 is skipped
  // by the range check. Columns that were visible are not touched here.
  for (int i : ocultas)
    if (i < Grilla->CantidadColumnas()) Grilla->setColumnHidden(i, true);
}

// The base class first fills the option from the model, and the handler then changes it, so the
// handler's colours, font and state win; in the reverse order the model's values could overwrite
// them. Qt calls this when painting a cell and also when computing its size hint, so the handler
// should be quick and give the same result when repeated.
void TDelegadoPrepareCanvas::initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const {
  QStyledItemDelegate::initStyleOption(Opcion, Indice);
  // An empty handler is allowed and leaves the standard look; calling an empty std::function would
  // throw.
  if (preparar_) preparar_(Indice, *Opcion);
}
