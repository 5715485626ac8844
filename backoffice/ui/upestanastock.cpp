/*
 * Builds the widgets of a stock movements screen, describes the columns of its two grids and
 * passes certain keys of the product entry to the outside. The constructor puts a filter frame
 * over a splitter: the documents above, and below them the entry row, a hidden host panel and the
 * lines of a document. The entry starts disabled and the import button and host panel start
 * hidden, so the owner has to turn each on when it applies. Keys typed in the entry pass through
 * the event filter, which emits a signal and lets the receiver decide whether the line edit still
 * gets them.
 */
#include "backoffice/ui/upestanastock.h"

#include "backoffice/ui/umarcofiltro.h"
#include "backoffice/ui/upestana_comun.h"
#include "backoffice/ui/upestanaventas.h"
#include "kit/ugrillaconpie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

std::vector<TColumnaGrilla> TPestanaStock::ColumnasMovStock() {
  return {ColumnaPestana("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          ColumnaPestana("idNumDoc", "Numero"),
          ColumnaPestana("sTipoMovStock", "Tipo"),
          ColumnaPestana("sObservacion", "Observacion"),
          ColumnaPestana("DepOrigen", "Dep. Origen"),
          ColumnaPestana("DepDestino", "Dep. Destino")};
}

std::vector<TColumnaGrilla> TPestanaStock::ColumnasMovStockItems() {
  // Editable is set on a separate copy because it is not among the arguments given to
  // ColumnaPestana; the other two columns keep their default.
  TColumnaGrilla cantidad = ColumnaPestana("rCantidad", "Cantidad", "0.00", TPieColumna::Suma);
  cantidad.Editable = true;
  return {ColumnaPestana("sCodProducto", "Codigo", "", TPieColumna::Cantidad), ColumnaPestana("sNombre", "Producto"),
          cantidad};
}

TPestanaStock::TPestanaStock(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsPanelStock"));
  // The right-hand tabs share the width the quick-access panel sets: nothing here may widen the
  // window; on a narrow panel the filter row scrolls sideways.
  setMinimumWidth(1);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // --- The filter: the dates and the buttons on the first row; state and kind below; the
  // search ---
  TNombresMarcoFiltro nombres{"sbFiltroMovStock",      "gbFiltroMovStock",     "deMovStockDesde",
                              "deMovStockHasta",       "lblGuionMovStock",     "btnMostrarMovStock",
                              "btnMostrarVentasMore1", "pnlFiltroMasMovStock", "lblBuscarMovStock",
                              "edtBuscarStock",        QStringLiteral("Tipo")};
  // This has to be set before the frame is constructed from these names. The cast to QToolButton
  // below depends on it and would give null for a plain push button.
  nombres.MostrarConMenu = true;
  auto* marco = new TMarcoFiltro(this, raiz, nombres);
  sbFiltroMovStock = marco->Desplazable;
  gbFiltroMovStock = marco->Panel;
  deMovStockDesde = marco->Desde;
  deMovStockHasta = marco->Hasta;
  btnMostrarMovStock = qobject_cast<QToolButton*>(marco->Mostrar);
  btnMostrarVentasMore1 = marco->Mas;
  pnlFiltroMasMovStock = marco->FilaMas;
  lblBuscarMovStock = marco->EtiquetaBuscar;
  edtBuscarStock = marco->Buscar;
  // The box has no caption, so the tooltip is what tells the operator which filter it switches;
  // the same goes for the kind's box below.
  chkMovStockEstado = Nombrado(new QCheckBox(pnlFiltroMasMovStock), "chkMovStockEstado");
  chkMovStockEstado->setToolTip(QStringLiteral("Estado"));
  cbMovStockEstado = Nombrado(new QComboBox(pnlFiltroMasMovStock), "cbMovStockEstado");
  cbMovStockEstado->addItems({QStringLiteral("Pendientes"), QStringLiteral("Aplicados")});
  chkMovStockTipo = Nombrado(new QCheckBox(pnlFiltroMasMovStock), "chkMovStockTipo");
  chkMovStockTipo->setToolTip(QStringLiteral("Tipo de Movimiento"));
  // Left empty here, unlike the state combo, whose two choices are fixed: the kinds have to be
  // added by the owner.
  dblcbTiposMovStock = Nombrado(new QComboBox(pnlFiltroMasMovStock), "dblcbTiposMovStock");
  // The width hint comes from the 12-character minimum set below rather than from the longest
  // item, so a long kind name loaded later does not stretch the row.
  dblcbTiposMovStock->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  dblcbTiposMovStock->setMinimumContentsLength(12);
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkMovStockEstado, cbMovStockEstado, chkMovStockTipo, dblcbTiposMovStock})
    marco->CapaFilaMas->addWidget(w);
  marco->CapaFilaMas->addStretch(1);

  // --- The documents above; the chosen one's entry and lines below, split so either gets room ---
  auto* division = Nombrado(new QSplitter(Qt::Vertical, this), "splMovStock");
  dbgMovStock = Nombrado(new TGrillaConPie(division), "dbgMovStock");
  dbgMovStock->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgMovStock->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* detalle = Nombrado(new QWidget(division), "pnlDetalleMovStock");
  auto* capaDetalle = new QVBoxLayout(detalle);
  capaDetalle->setContentsMargins(0, 0, 0, 0);
  capaDetalle->setSpacing(4);
  auto* filaEntrada = new QHBoxLayout;
  filaEntrada->setSpacing(4);
  edtProductoMovStock = Nombrado(new QLineEdit(detalle), "edtProductoMovStock");
  edtProductoMovStock->setPlaceholderText(QStringLiteral("Cantidad*Producto"));
  edtProductoMovStock->setEnabled(false);
  // The tab sees the line edit's events before the line edit does, which is what lets eventFilter
  // hold back a key.
  edtProductoMovStock->installEventFilter(this);
  bbtnImportarMovStockItems =
      Nombrado(new QPushButton(QStringLiteral("Importar"), detalle), "bbtnImportarMovStockItems");
  bbtnImportarMovStockItems->setVisible(false);
  filaEntrada->addWidget(edtProductoMovStock, 1);
  filaEntrada->addWidget(bbtnImportarMovStockItems);
  capaDetalle->addLayout(filaEntrada);
  pnlAccesoRapidoStock = Nombrado(new QWidget(detalle), "pnlAccesoRapidoStock");
  CapaAccesoRapidoStock = new QVBoxLayout(pnlAccesoRapidoStock);
  CapaAccesoRapidoStock->setContentsMargins(0, 0, 0, 0);
  // A hidden widget takes no room in the layout, so the lines' grid has all the space until this
  // panel is shown. Then they share it by stretch, 2 to 1: of 300 free pixels, about 200 go to the
  // panel and 100 to the grid, minimum sizes permitting.
  pnlAccesoRapidoStock->setVisible(false);
  capaDetalle->addWidget(pnlAccesoRapidoStock, 2);
  dbgMovStockItems = Nombrado(new TGrillaConPie(detalle), "dbgMovStockItems");
  dbgMovStockItems->setContextMenuPolicy(Qt::CustomContextMenu);
  capaDetalle->addWidget(dbgMovStockItems, 1);
  division->addWidget(dbgMovStock);
  division->addWidget(detalle);
  // The lower half weighs more here, 3 against 2, since it holds the entry and the host panel
  // besides the lines.
  division->setStretchFactor(0, 2);
  division->setStretchFactor(1, 3);
  raiz->addWidget(division, 1);
}

// Only key presses on the product entry are examined, and of those only five keys: both Enter
// keys, Escape, Up and Down. Everything else goes to the base class, so ordinary typing reaches
// the line edit untouched.
bool TPestanaStock::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtProductoMovStock && Evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape || tecla == Qt::Key_Up ||
        tecla == Qt::Key_Down) {
      bool consumida = false;
      // The answer comes back through the reference and is read as soon as emit returns, so the
      // receiver must be connected directly, not queued. With no receiver it stays false and the
      // line edit handles the key as usual.
      emit TeclaEnProducto(tecla, consumida);
      if (consumida) return true;
    }
  }
  return QWidget::eventFilter(Objeto, Evento);
}
