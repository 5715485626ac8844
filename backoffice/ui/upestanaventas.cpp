#include "backoffice/ui/upestanaventas.h"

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

std::vector<TColumnaGrilla> TPestanaVentas::ColumnasVentas() {
  // The colour column carries the document type only to be painted by it.
  TColumnaGrilla color = Columna("idTipoDoc", "");
  color.SinTexto = true;
  const char* importe = "#,##0.00";
  return {color,
          Columna("fCarga", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          Columna("idTipoDoc", "Tipo"),
          Columna("idPV", "PV"),
          Columna("idNumDoc", "Numero"),
          Columna("rTotBruto", "Total", importe, TPieColumna::Suma),
          Columna("rTotSaldo", "Saldo", importe, TPieColumna::Suma),
          Columna("rTotNeto", "Neto", importe, TPieColumna::Suma),
          Columna("rTotPromDesc", "Prom./Desc.", importe, TPieColumna::Suma),
          Columna("rTotImpuestos", "Impuestos", importe, TPieColumna::Suma),
          Columna("sRazonSocial", "Cliente"),
          Columna("sCondicionIVA", "Condición IVA"),
          Columna("sNotaDeCredito", "Venta Asociada"),
          Columna("sConcepto", "Mesa")};
}

std::vector<TColumnaGrilla> TPestanaVentas::ColumnasVentasItems() {
  return {Columna("sCodProducto", "Codigo", "", TPieColumna::Cantidad), Columna("sProducto", "Producto"),
          Columna("rCantidad", "Cantidad", "0.00", TPieColumna::Suma), Columna("rPrecioU", "Precio", "#,##0.00"),
          Columna("rTotal", "Total", "#,##0.00", TPieColumna::Suma)};
}

std::vector<TColumnaGrilla> TPestanaVentas::ColumnasDetallePagos() {
  return {Columna("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          Columna("sCondPago", "Condicion"), Columna("rImporte", "Importe", "#,##0.00", TPieColumna::Suma),
          Columna("sOperadorCreacion", "Operador"), Columna("sRefPago", "Referencia")};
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

  // --- The filter: the dates and the buttons on the first row; the rest below ---
  sbFiltroVentas = Nombrado(new QScrollArea(this), "sbFiltroVentas");
  sbFiltroVentas->setFrameShape(QFrame::NoFrame);
  sbFiltroVentas->setWidgetResizable(true);
  sbFiltroVentas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbFiltroVentas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  gbFiltroVentas = Nombrado(new QGroupBox(this), "gbFiltroVentas");
  gbFiltroVentas->setFixedHeight(kAltoFiltroCerrado);
  auto* filtro = new QVBoxLayout(gbFiltroVentas);
  filtro->setContentsMargins(6, 4, 6, 4);
  filtro->setSpacing(4);
  filtro->setAlignment(Qt::AlignTop);
  auto* fila1 = new QHBoxLayout;
  fila1->setSpacing(4);
  deVentasDesde = Nombrado(new QDateEdit(gbFiltroVentas), "deVentasDesde");
  deVentasHasta = Nombrado(new QDateEdit(gbFiltroVentas), "deVentasHasta");
  for (QDateEdit* d : {deVentasDesde, deVentasHasta}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    d->setDate(QDate::currentDate());
  }
  lblBuscarVenta = Nombrado(new QLabel(QStringLiteral("Cliente"), this), "lblBuscarVenta");
  edtBuscarVenta = Nombrado(new QLineEdit(this), "edtBuscarVenta");
  edtBuscarVenta->setClearButtonEnabled(true);
  btnMostrarVentas = Nombrado(new QPushButton(QStringLiteral("Mostrar"), gbFiltroVentas), "btnMostrarVentas");
  btnMostrarVentasMore = Nombrado(new QPushButton(QStringLiteral("…"), gbFiltroVentas), "btnMostrarVentasMore");
  btnMostrarVentasMore->setToolTip(QStringLiteral("Más filtros"));
  btnMostrarVentasMore->setFixedWidth(32);
  fila1->addWidget(deVentasDesde);
  fila1->addWidget(Nombrado(new QLabel(QStringLiteral("-"), gbFiltroVentas), "lblGuionVentas"));
  fila1->addWidget(deVentasHasta);
  fila1->addWidget(btnMostrarVentas);
  fila1->addWidget(btnMostrarVentasMore);
  fila1->addStretch(1);
  filtro->addLayout(fila1);

  pnlFiltroMas = Nombrado(new QWidget(gbFiltroVentas), "pnlFiltroMas");
  auto* fila2 = new QHBoxLayout(pnlFiltroMas);
  fila2->setContentsMargins(0, 0, 0, 0);
  fila2->setSpacing(6);
  chkVentasEstado = Nombrado(new QCheckBox(QStringLiteral("Estado"), pnlFiltroMas), "chkVentasEstado");
  cbVentasEstado = Nombrado(new QComboBox(pnlFiltroMas), "cbVentasEstado");
  cbVentasEstado->addItems({QStringLiteral("Anuladas"), QStringLiteral("No Anuladas")});
  chkVentasCondicion = Nombrado(new QCheckBox(QStringLiteral("Condición"), pnlFiltroMas), "chkVentasCondicion");
  cbVentasCondicion = Nombrado(new QComboBox(pnlFiltroMas), "cbVentasCondicion");
  cbVentasCondicion->addItems({QStringLiteral("Contado"), QStringLiteral("Credito")});
  chkSoloEstePV = Nombrado(new QCheckBox(QStringLiteral("Solo este PV"), pnlFiltroMas), "chkSoloEstePV");
  chkSoloEstePV->setChecked(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkVentasEstado, cbVentasEstado, chkVentasCondicion, cbVentasCondicion})
    fila2->addWidget(w);
  fila2->addSpacing(8);
  fila2->addWidget(chkSoloEstePV);
  fila2->addStretch(1);
  filtro->addWidget(pnlFiltroMas);
  pnlFiltroMas->setVisible(false);
  gbFiltroVentas->installEventFilter(this);
  sbFiltroVentas->setWidget(gbFiltroVentas);
  connect(sbFiltroVentas->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AjustarAltoFiltro(); });
  AjustarAltoFiltro();
  raiz->addWidget(sbFiltroVentas);
  // The search on a line of its own under the filter, always in sight: the right-hand panel of a
  // counter screen is too narrow for the dates, the buttons and a usable search field on one row.
  auto* filaBuscar = new QHBoxLayout;
  filaBuscar->setContentsMargins(6, 0, 6, 0);
  filaBuscar->setSpacing(6);
  filaBuscar->addWidget(lblBuscarVenta);
  filaBuscar->addWidget(edtBuscarVenta, 1);
  raiz->addLayout(filaBuscar);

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
  dbgDetallePagos->setContextMenuPolicy(Qt::CustomContextMenu);
  for (auto [pagina, grilla] :
       {std::pair{tsDetalleVenta, dbgVentasItems}, std::pair{tsDetallePagos, dbgDetallePagos}}) {
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(grilla);
  }
  pcDetalleVenta->addTab(tsDetalleVenta, QStringLiteral("Detalle"));
  pcDetalleVenta->addTab(tsDetallePagos, QStringLiteral("Pagos"));
  division->addWidget(dbgVentas);
  division->addWidget(pcDetalleVenta);
  division->setStretchFactor(0, 3);
  division->setStretchFactor(1, 2);
  raiz->addWidget(division, 1);
}

bool TPestanaVentas::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The second row shows only while the panel is open: a collapsed panel would squeeze it.
  if (Objeto == gbFiltroVentas && Evento->type() == QEvent::Resize) {
    pnlFiltroMas->setVisible(gbFiltroVentas->height() > kAltoFiltroCerrado);
    AjustarAltoFiltro();
  }
  return QWidget::eventFilter(Objeto, Evento);
}

void TPestanaVentas::AjustarAltoFiltro() {
  // The panel's own height, and the sideways bar's below it while the row does not fit.
  const QScrollBar* barra = sbFiltroVentas->horizontalScrollBar();
  const int alto = gbFiltroVentas->maximumHeight() + (barra->maximum() > 0 ? barra->sizeHint().height() : 0);
  if (sbFiltroVentas->height() != alto) sbFiltroVentas->setFixedHeight(alto);
}

void AlternarAlturaFiltro(QWidget* Panel) {
  if (!Panel) return;
  // Qt's pixels are already independent of the screen's density: the heights need no scaling.
  Panel->setFixedHeight(Panel->height() != kAltoFiltroCerrado ? kAltoFiltroCerrado : kAltoFiltroAbierto);
}

void AsignarDatosConservandoOcultas(TGrillaConPie* Grilla, TDataSet* Datos, std::vector<TColumnaGrilla> Columnas) {
  // By position, not by field: the colour column and "Tipo" show the same field.
  std::vector<int> ocultas;
  for (int i = 0; i < Grilla->CantidadColumnas(); ++i)
    if (Grilla->isColumnHidden(i)) ocultas.push_back(i);
  Grilla->AsignarDatos(Datos, std::move(Columnas));
  for (int i : ocultas)
    if (i < Grilla->CantidadColumnas()) Grilla->setColumnHidden(i, true);
}

void TDelegadoPrepareCanvas::initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const {
  QStyledItemDelegate::initStyleOption(Opcion, Indice);
  if (preparar_) preparar_(Indice, *Opcion);
}
