#include "backoffice/ui/upestanastock.h"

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

std::vector<TColumnaGrilla> TPestanaStock::ColumnasMovStock() {
  return {Columna("fMovimiento", "Fecha", "dd/mm/yyyy hh:nn:ss", TPieColumna::Cantidad),
          Columna("idNumDoc", "Numero"),
          Columna("sTipoMovStock", "Tipo"),
          Columna("sObservacion", "Observacion"),
          Columna("DepOrigen", "Dep. Origen"),
          Columna("DepDestino", "Dep. Destino")};
}

std::vector<TColumnaGrilla> TPestanaStock::ColumnasMovStockItems() {
  TColumnaGrilla cantidad = Columna("rCantidad", "Cantidad", "0.00", TPieColumna::Suma);
  cantidad.Editable = true;
  return {Columna("sCodProducto", "Codigo", "", TPieColumna::Cantidad), Columna("sNombre", "Producto"), cantidad};
}

TPestanaStock::TPestanaStock(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsPanelStock"));
  // The right-hand tabs share the width the quick-access panel sets: nothing here may widen the
  // window; on a narrow panel the filter row scrolls sideways.
  setMinimumWidth(1);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // --- The filter: the dates and the buttons on the first row; state and kind below ---
  sbFiltroMovStock = Nombrado(new QScrollArea(this), "sbFiltroMovStock");
  sbFiltroMovStock->setFrameShape(QFrame::NoFrame);
  sbFiltroMovStock->setWidgetResizable(true);
  sbFiltroMovStock->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbFiltroMovStock->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  gbFiltroMovStock = Nombrado(new QGroupBox(this), "gbFiltroMovStock");
  gbFiltroMovStock->setFixedHeight(kAltoFiltroCerrado);
  auto* filtro = new QVBoxLayout(gbFiltroMovStock);
  filtro->setContentsMargins(6, 4, 6, 4);
  filtro->setSpacing(4);
  filtro->setAlignment(Qt::AlignTop);
  auto* fila1 = new QHBoxLayout;
  fila1->setSpacing(4);
  deMovStockDesde = Nombrado(new QDateEdit(gbFiltroMovStock), "deMovStockDesde");
  deMovStockHasta = Nombrado(new QDateEdit(gbFiltroMovStock), "deMovStockHasta");
  deMovStockDesde->setToolTip(QStringLiteral("Desde"));
  deMovStockHasta->setToolTip(QStringLiteral("Hasta"));
  for (QDateEdit* d : {deMovStockDesde, deMovStockHasta}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    d->setDate(QDate::currentDate());
  }
  btnMostrarMovStock = Nombrado(new QToolButton(gbFiltroMovStock), "btnMostrarMovStock");
  btnMostrarMovStock->setText(QStringLiteral("Mostrar"));
  btnMostrarMovStock->setPopupMode(QToolButton::MenuButtonPopup);
  btnMostrarMovStock->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnMostrarVentasMore1 = Nombrado(new QPushButton(QStringLiteral("…"), gbFiltroMovStock), "btnMostrarVentasMore1");
  btnMostrarVentasMore1->setToolTip(QStringLiteral("Más filtros"));
  btnMostrarVentasMore1->setFixedWidth(32);
  fila1->addWidget(deMovStockDesde);
  fila1->addWidget(Nombrado(new QLabel(QStringLiteral("-"), gbFiltroMovStock), "lblGuionMovStock"));
  fila1->addWidget(deMovStockHasta);
  fila1->addWidget(btnMostrarMovStock);
  fila1->addWidget(btnMostrarVentasMore1);
  fila1->addStretch(1);
  filtro->addLayout(fila1);

  pnlFiltroMasMovStock = Nombrado(new QWidget(gbFiltroMovStock), "pnlFiltroMasMovStock");
  auto* fila2 = new QHBoxLayout(pnlFiltroMasMovStock);
  fila2->setContentsMargins(0, 0, 0, 0);
  fila2->setSpacing(6);
  chkMovStockEstado = Nombrado(new QCheckBox(pnlFiltroMasMovStock), "chkMovStockEstado");
  chkMovStockEstado->setToolTip(QStringLiteral("Estado"));
  cbMovStockEstado = Nombrado(new QComboBox(pnlFiltroMasMovStock), "cbMovStockEstado");
  cbMovStockEstado->addItems({QStringLiteral("Pendientes"), QStringLiteral("Aplicados")});
  chkMovStockTipo = Nombrado(new QCheckBox(pnlFiltroMasMovStock), "chkMovStockTipo");
  chkMovStockTipo->setToolTip(QStringLiteral("Tipo de Movimiento"));
  dblcbTiposMovStock = Nombrado(new QComboBox(pnlFiltroMasMovStock), "dblcbTiposMovStock");
  dblcbTiposMovStock->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  dblcbTiposMovStock->setMinimumContentsLength(12);
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkMovStockEstado, cbMovStockEstado, chkMovStockTipo, dblcbTiposMovStock})
    fila2->addWidget(w);
  fila2->addStretch(1);
  filtro->addWidget(pnlFiltroMasMovStock);
  pnlFiltroMasMovStock->setVisible(false);
  gbFiltroMovStock->installEventFilter(this);
  sbFiltroMovStock->setWidget(gbFiltroMovStock);
  connect(sbFiltroMovStock->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AjustarAltoFiltro(); });
  AjustarAltoFiltro();
  raiz->addWidget(sbFiltroMovStock);

  // The list's search on a line of its own, always in sight, as on the other tabs.
  lblBuscarMovStock = Nombrado(new QLabel(QStringLiteral("Tipo"), this), "lblBuscarMovStock");
  edtBuscarStock = Nombrado(new QLineEdit(this), "edtBuscarStock");
  edtBuscarStock->setClearButtonEnabled(true);
  auto* filaBuscar = new QHBoxLayout;
  filaBuscar->setContentsMargins(6, 0, 6, 0);
  filaBuscar->setSpacing(6);
  filaBuscar->addWidget(lblBuscarMovStock);
  filaBuscar->addWidget(edtBuscarStock, 1);
  raiz->addLayout(filaBuscar);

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
  pnlAccesoRapidoStock->setVisible(false);
  capaDetalle->addWidget(pnlAccesoRapidoStock, 2);
  dbgMovStockItems = Nombrado(new TGrillaConPie(detalle), "dbgMovStockItems");
  dbgMovStockItems->setContextMenuPolicy(Qt::CustomContextMenu);
  capaDetalle->addWidget(dbgMovStockItems, 1);
  division->addWidget(dbgMovStock);
  division->addWidget(detalle);
  division->setStretchFactor(0, 2);
  division->setStretchFactor(1, 3);
  raiz->addWidget(division, 1);
}

bool TPestanaStock::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The second row shows only while the panel is open: a collapsed panel would squeeze it.
  if (Objeto == gbFiltroMovStock && Evento->type() == QEvent::Resize) {
    pnlFiltroMasMovStock->setVisible(gbFiltroMovStock->height() > kAltoFiltroCerrado);
    AjustarAltoFiltro();
  }
  if (Objeto == edtProductoMovStock && Evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape || tecla == Qt::Key_Up ||
        tecla == Qt::Key_Down) {
      bool consumida = false;
      emit TeclaEnProducto(tecla, consumida);
      if (consumida) return true;
    }
  }
  return QWidget::eventFilter(Objeto, Evento);
}

void TPestanaStock::AjustarAltoFiltro() {
  // The panel's own height, and the sideways bar's below it while the row does not fit.
  const QScrollBar* barra = sbFiltroMovStock->horizontalScrollBar();
  const int alto = gbFiltroMovStock->maximumHeight() + (barra->maximum() > 0 ? barra->sizeHint().height() : 0);
  if (sbFiltroMovStock->height() != alto) sbFiltroMovStock->setFixedHeight(alto);
}
