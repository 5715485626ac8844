/*
 * Builds the widgets of a purchases screen and describes the columns of its three grids, without
 * loading any data. The constructor stacks a filter frame over a splitter, with the list above and
 * a two-page detail below, and publishes every control through public pointers for the owner to
 * connect and fill. The column functions are static, so the descriptions can be had without a tab.
 * The item columns are borrowed from the sales tab, which ties the two screens together.
 */
#include "backoffice/ui/upestanacompras.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// The first argument of each entry is the dataset field and the second the title. The date
// column's footer is of the Cantidad kind and the five money columns have sums, so a new amount
// column needs Suma to be totalled like the others.
std::vector<TColumnaGrilla> TPestanaCompras::ColumnasCompras() {
  const char* importe = "#,##0.00";
  return {ColumnaPestana("fCarga", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          ColumnaPestana("idTipoDoc", "Tipo"),
          ColumnaPestana("idPV", "PV"),
          ColumnaPestana("idNumDoc", "Numero"),
          ColumnaPestana("rTotBruto", "Total", importe, TPieColumna::Suma),
          ColumnaPestana("rTotSaldo", "Saldo", importe, TPieColumna::Suma),
          ColumnaPestana("rTotNeto", "Neto", importe, TPieColumna::Suma),
          ColumnaPestana("rTotDescuento", "Desc.", importe, TPieColumna::Suma),
          ColumnaPestana("rTotImpuestos", "Impuestos", importe, TPieColumna::Suma),
          ColumnaPestana("sRazonSocial", "Proveedor")};
}

// Any column added, dropped or moved in the sales items list changes this grid too, so the
// purchase items' dataset has to offer the same five field names.
std::vector<TColumnaGrilla> TPestanaCompras::ColumnasComprasItems() {
  // The same items grid as the sales tab's: the same fields, titles and sums.
  return TPestanaVentas::ColumnasVentasItems();
}

std::vector<TColumnaGrilla> TPestanaCompras::ColumnasDetallePagosCompras() {
  return {ColumnaPestana("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          ColumnaPestana("sCondPago", "Condicion de Pago"),
          ColumnaPestana("rImporte", "Importe", "#,##0.00", TPieColumna::Suma),
          ColumnaPestana("sOperadorCreacion", "Operador")};
}

TPestanaCompras::TPestanaCompras(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsPanelCompras"));
  // The right-hand tabs share the width the quick-access panel sets: the filter row must not
  // widen the window; on a narrow panel it scrolls sideways.
  setMinimumWidth(1);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // --- The filter: the dates and the buttons on the first row; state and condition below; the
  // search ---
  auto* marco =
      new TMarcoFiltro(this, raiz,
                       {"sbFiltroCompras", "gbFiltroCompras", "deComprasDesde", "deComprasHasta", "lblGuionCompras",
                        "btnMostrarCompras", "btnMostrarVentasMore3", "pnlFiltroMasCompras", "lblBuscarCompra",
                        "edtBuscarCompra", QStringLiteral("Proveedor")});
  // The frame creates the common filter controls, and the tab keeps its own pointers to them so
  // that the owner needs no knowledge of the frame.
  sbFiltroCompras = marco->Desplazable;
  gbFiltroCompras = marco->Panel;
  deComprasDesde = marco->Desde;
  deComprasHasta = marco->Hasta;
  // The cast gives null if the button is of another class. It relies on the names above leaving
  // MostrarConMenu alone, unlike the stock tab, which sets it and casts to QToolButton.
  btnMostrarCompras = qobject_cast<QPushButton*>(marco->Mostrar);
  btnMostrarVentasMore3 = marco->Mas;
  pnlFiltroMasCompras = marco->FilaMas;
  lblBuscarCompra = marco->EtiquetaBuscar;
  edtBuscarCompra = marco->Buscar;
  chkComprasEstado = Nombrado(new QCheckBox(QStringLiteral("Estado"), pnlFiltroMasCompras), "chkComprasEstado");
  cbComprasEstado = Nombrado(new QComboBox(pnlFiltroMasCompras), "cbComprasEstado");
  cbComprasEstado->addItems({QStringLiteral("Anuladas"), QStringLiteral("No Anuladas")});
  chkComprasCondicion =
      Nombrado(new QCheckBox(QStringLiteral("Condición"), pnlFiltroMasCompras), "chkComprasCondicion");
  cbComprasCondicion = Nombrado(new QComboBox(pnlFiltroMasCompras), "cbComprasCondicion");
  cbComprasCondicion->addItems({QStringLiteral("Contado"), QStringLiteral("Credito")});
  // The list's type is spelled out because check boxes and combo boxes are different pointer
  // types, from which a bare braced list could not deduce one. Its order is the order on the row.
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkComprasEstado, cbComprasEstado, chkComprasCondicion, cbComprasCondicion})
    marco->CapaFilaMas->addWidget(w);
  marco->CapaFilaMas->addStretch(1);

  // --- The list above, its items and payments below, split so the operator can give either room ---
  auto* division = Nombrado(new QSplitter(Qt::Vertical, this), "splCompras");
  dbgCompras = Nombrado(new TGrillaConPie(division), "dbgCompras");
  dbgCompras->setContextMenuPolicy(Qt::CustomContextMenu);
  pcDetalleCompra = Nombrado(new QTabWidget(division), "pcDetalleCompra");
  tsDetalleCompra = Nombrado(new QWidget(pcDetalleCompra), "tsDetalleCompra");
  tsDetallePagosCompra = Nombrado(new QWidget(pcDetalleCompra), "tsDetallePagosCompra");
  dbgComprasItems = Nombrado(new TGrillaConPie(tsDetalleCompra), "dbgComprasItems");
  dbgDetallePagosCompras = Nombrado(new TGrillaConPie(tsDetallePagosCompra), "dbgDetallePagosCompras");
  // Each page needs a layout of its own, or its grid would not follow the page's size. Both pairs
  // have the same type, which lets the loop take them from one braced list.
  for (auto [pagina, grilla] :
       {std::pair{tsDetalleCompra, dbgComprasItems}, std::pair{tsDetallePagosCompra, dbgDetallePagosCompras}}) {
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(grilla);
  }
  pcDetalleCompra->addTab(tsDetalleCompra, QStringLiteral("Detalle"));
  pcDetalleCompra->addTab(tsDetallePagosCompra, QStringLiteral("Pagos"));
  // Adding the widgets explicitly fixes their order, list first, and the stretch factors below
  // refer to them by that index.
  division->addWidget(dbgCompras);
  division->addWidget(pcDetalleCompra);
  // The factors weigh how height is shared, 3 for the list against 2 for the detail; the operator
  // can still drag the divider.
  division->setStretchFactor(0, 3);
  division->setStretchFactor(1, 2);
  raiz->addWidget(division, 1);
}
