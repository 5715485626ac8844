#include "backoffice/ui/upestanacompras.h"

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

  // --- The filter: the dates and the buttons on the first row; state and condition below ---
  sbFiltroCompras = Nombrado(new QScrollArea(this), "sbFiltroCompras");
  sbFiltroCompras->setFrameShape(QFrame::NoFrame);
  sbFiltroCompras->setWidgetResizable(true);
  sbFiltroCompras->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbFiltroCompras->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  gbFiltroCompras = Nombrado(new QGroupBox(this), "gbFiltroCompras");
  gbFiltroCompras->setFixedHeight(kAltoFiltroCerrado);
  auto* filtro = new QVBoxLayout(gbFiltroCompras);
  filtro->setContentsMargins(6, 4, 6, 4);
  filtro->setSpacing(4);
  filtro->setAlignment(Qt::AlignTop);
  auto* fila1 = new QHBoxLayout;
  fila1->setSpacing(4);
  deComprasDesde = Nombrado(new QDateEdit(gbFiltroCompras), "deComprasDesde");
  deComprasHasta = Nombrado(new QDateEdit(gbFiltroCompras), "deComprasHasta");
  for (QDateEdit* d : {deComprasDesde, deComprasHasta}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    d->setDate(QDate::currentDate());
  }
  btnMostrarCompras = Nombrado(new QPushButton(QStringLiteral("Mostrar"), gbFiltroCompras), "btnMostrarCompras");
  btnMostrarVentasMore3 = Nombrado(new QPushButton(QStringLiteral("…"), gbFiltroCompras), "btnMostrarVentasMore3");
  btnMostrarVentasMore3->setToolTip(QStringLiteral("Más filtros"));
  btnMostrarVentasMore3->setFixedWidth(32);
  fila1->addWidget(deComprasDesde);
  fila1->addWidget(Nombrado(new QLabel(QStringLiteral("-"), gbFiltroCompras), "lblGuionCompras"));
  fila1->addWidget(deComprasHasta);
  fila1->addWidget(btnMostrarCompras);
  fila1->addWidget(btnMostrarVentasMore3);
  fila1->addStretch(1);
  filtro->addLayout(fila1);

  pnlFiltroMasCompras = Nombrado(new QWidget(gbFiltroCompras), "pnlFiltroMasCompras");
  auto* fila2 = new QHBoxLayout(pnlFiltroMasCompras);
  fila2->setContentsMargins(0, 0, 0, 0);
  fila2->setSpacing(6);
  chkComprasEstado = Nombrado(new QCheckBox(QStringLiteral("Estado"), pnlFiltroMasCompras), "chkComprasEstado");
  cbComprasEstado = Nombrado(new QComboBox(pnlFiltroMasCompras), "cbComprasEstado");
  cbComprasEstado->addItems({QStringLiteral("Anuladas"), QStringLiteral("No Anuladas")});
  chkComprasCondicion =
      Nombrado(new QCheckBox(QStringLiteral("Condición"), pnlFiltroMasCompras), "chkComprasCondicion");
  cbComprasCondicion = Nombrado(new QComboBox(pnlFiltroMasCompras), "cbComprasCondicion");
  cbComprasCondicion->addItems({QStringLiteral("Contado"), QStringLiteral("Credito")});
  for (QWidget* w : std::initializer_list<QWidget*>{chkComprasEstado, cbComprasEstado, chkComprasCondicion,
                                                    cbComprasCondicion})
    fila2->addWidget(w);
  fila2->addStretch(1);
  filtro->addWidget(pnlFiltroMasCompras);
  pnlFiltroMasCompras->setVisible(false);
  gbFiltroCompras->installEventFilter(this);
  sbFiltroCompras->setWidget(gbFiltroCompras);
  connect(sbFiltroCompras->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AjustarAltoFiltro(); });
  AjustarAltoFiltro();
  raiz->addWidget(sbFiltroCompras);

  // The search on a line of its own, always in sight: the counter screen's right-hand panel is
  // too narrow for the dates, the buttons and a usable search field on one row.
  lblBuscarCompra = Nombrado(new QLabel(QStringLiteral("Proveedor"), this), "lblBuscarCompra");
  edtBuscarCompra = Nombrado(new QLineEdit(this), "edtBuscarCompra");
  edtBuscarCompra->setClearButtonEnabled(true);
  auto* filaBuscar = new QHBoxLayout;
  filaBuscar->setContentsMargins(6, 0, 6, 0);
  filaBuscar->setSpacing(6);
  filaBuscar->addWidget(lblBuscarCompra);
  filaBuscar->addWidget(edtBuscarCompra, 1);
  raiz->addLayout(filaBuscar);

  // --- The list above, its items and payments below, split so the operator can give either room ---
  auto* division = Nombrado(new QSplitter(Qt::Vertical, this), "splCompras");
  dbgCompras = Nombrado(new TGrillaConPie(division), "dbgCompras");
  dbgCompras->setContextMenuPolicy(Qt::CustomContextMenu);
  pcDetalleCompra = Nombrado(new QTabWidget(division), "pcDetalleCompra");
  tsDetalleCompra = Nombrado(new QWidget(pcDetalleCompra), "tsDetalleCompra");
  tsDetallePagosCompra = Nombrado(new QWidget(pcDetalleCompra), "tsDetallePagosCompra");
  dbgComprasItems = Nombrado(new TGrillaConPie(tsDetalleCompra), "dbgComprasItems");
  dbgDetallePagosCompras = Nombrado(new TGrillaConPie(tsDetallePagosCompra), "dbgDetallePagosCompras");
  for (auto [pagina, grilla] : {std::pair{tsDetalleCompra, dbgComprasItems},
                                std::pair{tsDetallePagosCompra, dbgDetallePagosCompras}}) {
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

bool TPestanaCompras::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The second row shows only while the panel is open: a collapsed panel would squeeze it.
  if (Objeto == gbFiltroCompras && Evento->type() == QEvent::Resize) {
    pnlFiltroMasCompras->setVisible(gbFiltroCompras->height() > kAltoFiltroCerrado);
    AjustarAltoFiltro();
  }
  return QWidget::eventFilter(Objeto, Evento);
}

void TPestanaCompras::AjustarAltoFiltro() {
  // The panel's own height, and the sideways bar's below it while the row does not fit.
  const QScrollBar* barra = sbFiltroCompras->horizontalScrollBar();
  const int alto = gbFiltroCompras->maximumHeight() + (barra->maximum() > 0 ? barra->sizeHint().height() : 0);
  if (sbFiltroCompras->height() != alto) sbFiltroCompras->setFixedHeight(alto);
}
