#include "backoffice/ui/upestanacompras.h"

#include "backoffice/ui/umarcofiltro.h"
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

namespace {

TColumnaGrilla Columna(const char* Campo, const char* Titulo, const char* Mascara = "",
                       TPieColumna Pie = TPieColumna::Ninguno) {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = QString::fromUtf8(Titulo);
  c.Mascara = QLatin1String(Mascara);
  c.Pie = Pie;
  c.PieNegrita = Pie != TPieColumna::Ninguno;
  return c;
}

template <class T>
T* Nombrado(T* w, const char* Nombre) {
  w->setObjectName(QLatin1String(Nombre));
  return w;
}

}  // namespace

std::vector<TColumnaGrilla> TPestanaCompras::ColumnasCompras() {
  const char* importe = "#,##0.00";
  return {Columna("fCarga", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          Columna("idTipoDoc", "Tipo"),
          Columna("idPV", "PV"),
          Columna("idNumDoc", "Numero"),
          Columna("rTotBruto", "Total", importe, TPieColumna::Suma),
          Columna("rTotSaldo", "Saldo", importe, TPieColumna::Suma),
          Columna("rTotNeto", "Neto", importe, TPieColumna::Suma),
          Columna("rTotDescuento", "Desc.", importe, TPieColumna::Suma),
          Columna("rTotImpuestos", "Impuestos", importe, TPieColumna::Suma),
          Columna("sRazonSocial", "Proveedor")};
}

std::vector<TColumnaGrilla> TPestanaCompras::ColumnasComprasItems() {
  return {Columna("sCodProducto", "Codigo", "", TPieColumna::Cantidad), Columna("sProducto", "Producto"),
          Columna("rCantidad", "Cantidad", "0.00", TPieColumna::Suma), Columna("rPrecioU", "Precio", "#,##0.00"),
          Columna("rTotal", "Total", "#,##0.00", TPieColumna::Suma)};
}

std::vector<TColumnaGrilla> TPestanaCompras::ColumnasDetallePagosCompras() {
  return {Columna("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          Columna("sCondPago", "Condicion de Pago"), Columna("rImporte", "Importe", "#,##0.00", TPieColumna::Suma),
          Columna("sOperadorCreacion", "Operador")};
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
  sbFiltroCompras = marco->Desplazable;
  gbFiltroCompras = marco->Panel;
  deComprasDesde = marco->Desde;
  deComprasHasta = marco->Hasta;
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
  for (auto [pagina, grilla] :
       {std::pair{tsDetalleCompra, dbgComprasItems}, std::pair{tsDetallePagosCompra, dbgDetallePagosCompras}}) {
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(grilla);
  }
  pcDetalleCompra->addTab(tsDetalleCompra, QStringLiteral("Detalle"));
  pcDetalleCompra->addTab(tsDetallePagosCompra, QStringLiteral("Pagos"));
  division->addWidget(dbgCompras);
  division->addWidget(pcDetalleCompra);
  division->setStretchFactor(0, 3);
  division->setStretchFactor(1, 2);
  raiz->addWidget(division, 1);
}
