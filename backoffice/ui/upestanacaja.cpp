/*
 * Builds the cash-box tab and places its floating banknote panel. From top to bottom the
 * constructor lays out the shared filter frame with two operator filters, then a splitter with the
 * boxes above and the chosen box's movements and balance below. The banknote panel is a child of
 * the tab but belongs to no layout, so UbicarPanelBilletes sets its size and corner, again on each
 * resize while it is visible. The code loads no data and connects no commands: it offers the
 * widgets as members and the column lists as functions for whoever fills the grids.
 */
#include "backoffice/ui/upestanacaja.h"

#include "backoffice/ui/umarcofiltro.h"
#include "backoffice/ui/upestana_comun.h"
#include "kit/ugrillaconpie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Field names must match those of the data given to the grid. Only the first column asks for a
// footer, which ColumnaPestana then sets in bold.
std::vector<TColumnaGrilla> TPestanaCaja::ColumnasCajas() {
  // The dates come formatted from the statement, in local time.
  return {ColumnaPestana("fInicio", "F.Inicio", "", TPieColumna::Cantidad),
          ColumnaPestana("fCierre", "F.Cierre"),
          ColumnaPestana("rSaldoInicial", "Saldo Inicial", "#,##0.00"),
          ColumnaPestana("rSaldoFinal", "Saldo Final", "#,##0.00"),
          ColumnaPestana("sOperadorApertura", "Apertura"),
          ColumnaPestana("sOperadorCierre", "Cierre")};
}

std::vector<TColumnaGrilla> TPestanaCaja::ColumnasMovCaja() {
  return {ColumnaPestana("fMovimiento", "Fecha", "", TPieColumna::Cantidad),
          ColumnaPestana("rImporte", "Importe", "#,##0.00"),
          ColumnaPestana("sCondPago", "Cond.Pago"),
          ColumnaPestana("sTipoMovCaja", "Tipo"),
          ColumnaPestana("sObservacion", "Observacion"),
          ColumnaPestana("sRefPago", "Referencia")};
}

// Only the quantity can be typed; the banknote's value stays read-only.
std::vector<TColumnaGrilla> TPestanaCaja::ColumnasBilletes() {
  // A mask makes the grid read what is typed as a number.
  TColumnaGrilla cantidad = ColumnaPestana("iCantidad", "Cantidad", "0");
  cantidad.Editable = true;
  return {ColumnaPestana("rValor", "Valor", "0.00"), cantidad};
}

TPestanaCaja::TPestanaCaja(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsPanelCaja"));
  // The right-hand tabs share the width the quick-access panel sets: nothing here may widen the
  // window.
  setMinimumWidth(1);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  raiz->setSpacing(4);

  // The names are matched by position, so they must keep the order of the fields in
  // TNombresMarcoFiltro, ending with the search's caption. MostrarConMenu is set apart because it
  // has a default.
  TNombresMarcoFiltro nombres{"sbFiltroCajas",         "gbFiltroCajas",           "deCajasDesde",
                              "deCajasHasta",          "lblGuionCajas",           "btnMostrarCajas",
                              "btnMostrarVentasMore2", "pnlFiltroMasCajas",       "lblBuscarCaja",
                              "edtBuscarCaja",         QStringLiteral("Apertura")};
  nombres.MostrarConMenu = true;
  // The frame object is not kept: as a child of the tab it lives on, watching its panel, until the
  // tab is destroyed.
  auto* marco = new TMarcoFiltro(this, raiz, nombres);
  sbFiltroCajas = marco->Desplazable;
  gbFiltroCajas = marco->Panel;
  deCajasDesde = marco->Desde;
  deCajasHasta = marco->Hasta;
  // Gives a tool button only because MostrarConMenu was set above; with a plain button the cast
  // would yield null.
  btnMostrarCajas = qobject_cast<QToolButton*>(marco->Mostrar);
  btnMostrarVentasMore2 = marco->Mas;
  pnlFiltroMasCajas = marco->FilaMas;
  lblBuscarCaja = marco->EtiquetaBuscar;
  edtBuscarCaja = marco->Buscar;
  // The members are taken by reference, so each call fills in its own check box and combo. Both go
  // into the frame's second row and are therefore hidden while the filter is closed.
  auto operador = [&](QCheckBox*& Casilla, QComboBox*& Combo, const char* NombreCasilla, const char* NombreCombo,
                      const char* Pista) {
    Casilla = Nombrado(new QCheckBox(pnlFiltroMasCajas), NombreCasilla);
    Casilla->setToolTip(QString::fromUtf8(Pista));
    Combo = Nombrado(new QComboBox(pnlFiltroMasCajas), NombreCombo);
    Combo->setToolTip(QString::fromUtf8(Pista));
    // Sizes the combo for about 8 characters instead of its longest entry, so a long operator name
    // cannot widen the row.
    Combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo->setMinimumContentsLength(8);
    marco->CapaFilaMas->addWidget(Casilla);
    marco->CapaFilaMas->addWidget(Combo);
  };
  operador(chkCajasOperadorApertura, cbCajasOperadorApertura, "chkCajasOperadorApertura", "cbCajasOperadorApertura",
           "Operador Apertura");
  operador(chkCajasOperadorCierre, cbCajasOperadorCierre, "chkCajasOperadorCierre", "cbCajasOperadorCierre",
           "Operador Cierre");
  marco->CapaFilaMas->addStretch(1);

  // --- The boxes above, the chosen box's movements and its balance below ---
  auto* division = Nombrado(new QSplitter(Qt::Vertical, this), "splCajas");
  dbgCajas = Nombrado(new TGrillaConPie(division), "dbgCajas");
  dbgCajas->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgCajas->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* detalle = Nombrado(new QWidget(division), "pnlDetalleCaja");
  auto* capaDetalle = new QVBoxLayout(detalle);
  capaDetalle->setContentsMargins(0, 0, 0, 0);
  capaDetalle->setSpacing(4);
  dbgMovCaja = Nombrado(new TGrillaConPie(detalle), "dbgMovCaja");
  dbgMovCaja->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgMovCaja->setContextMenuPolicy(Qt::CustomContextMenu);
  capaDetalle->addWidget(dbgMovCaja, 1);
  lblSaldoCaja = Nombrado(new QLabel(QStringLiteral("Saldo de Caja:"), detalle), "lblSaldoCaja");
  QFont negrita = lblSaldoCaja->font();
  negrita.setBold(true);
  lblSaldoCaja->setFont(negrita);
  capaDetalle->addWidget(lblSaldoCaja);
  // The widgets already entered the splitter through their parent; adding them again fixes the
  // order that the stretch indices below count on, 0 for the boxes and 1 for the detail.
  division->addWidget(dbgCajas);
  division->addWidget(detalle);
  // Extra height is shared 2 to 3: of 50 more pixels about 20 go to the boxes and 30 to the
  // detail.
  division->setStretchFactor(0, 2);
  division->setStretchFactor(1, 3);
  raiz->addWidget(division, 1);

  // --- The banknote panel: outside the layout, over the grids ---
  auto* panel = Nombrado(new QFrame(this), "pnlBilletesXMovimiento");
  panel->setFrameShape(QFrame::StyledPanel);
  // Without its own background the grids underneath would show through the panel.
  panel->setAutoFillBackground(true);
  pnlBilletesXMovimiento = panel;
  auto* capaPanel = new QVBoxLayout(panel);
  capaPanel->setContentsMargins(4, 4, 4, 4);
  capaPanel->setSpacing(4);
  auto* titulo = new QHBoxLayout;
  auto* lblTitulo = Nombrado(new QLabel(QStringLiteral("Billetes"), panel), "lblTituloBilletes");
  lblTitulo->setFont(negrita);
  bBtnCerrarBilletes = Nombrado(new QPushButton(QStringLiteral("X"), panel), "bBtnCerrarBilletes");
  bBtnCerrarBilletes->setFixedSize(24, 24);
  titulo->addWidget(lblTitulo, 1);
  titulo->addWidget(bBtnCerrarBilletes);
  capaPanel->addLayout(titulo);
  dbgBilletesXMovCaja = Nombrado(new TGrillaConPie(panel), "dbgBilletesXMovCaja");
  capaPanel->addWidget(dbgBilletesXMovCaja, 1);
  lblTotalBilletes = Nombrado(new QLabel(QStringLiteral("Total: $0.00"), panel), "lblTotalBilletes");
  // Needed for the background that MostrarTotalBilletes sets to be painted, as a label is
  // transparent by default.
  lblTotalBilletes->setAutoFillBackground(true);
  lblTotalBilletes->setFont(negrita);
  lblTotalBilletes->setContentsMargins(4, 2, 4, 2);
  capaPanel->addWidget(lblTotalBilletes);
  panel->resize(200, 240);
  panel->setVisible(false);
}

// Puts the panel in the bottom right corner, 6 pixels from the side and 4 from the bottom. In a
// tab of 340 by 600 it takes its full 200 by 240 at (134, 356); in one of 150 by 100 it shrinks to
// 138 by 92 at (6, 4). The lower bound of 1 keeps the size positive in a tab narrower or shorter
// than the margins.
void TPestanaCaja::UbicarPanelBilletes() {
  if (!pnlBilletesXMovimiento) return;
  QWidget* padre = pnlBilletesXMovimiento->parentWidget();
  if (!padre) return;
  // Never wider or taller than the tab leaves room for.
  const int ancho = std::max(1, std::min(200, padre->width() - 12));
  const int alto = std::max(1, std::min(240, padre->height() - 8));
  pnlBilletesXMovimiento->resize(ancho, alto);
  pnlBilletesXMovimiento->move(padre->width() - ancho - 6, padre->height() - alto - 4);
  // Siblings are painted in stacking order, so the panel must be on top of the splitter to be
  // seen.
  pnlBilletesXMovimiento->raise();
}

void TPestanaCaja::MostrarTotalBilletes(const QString& Texto, const QColor& Fondo) {
  lblTotalBilletes->setText(Texto);
  QPalette p = lblTotalBilletes->palette();
  p.setColor(QPalette::Window, Fondo);
  // The light backgrounds need dark text whatever the theme.
  p.setColor(QPalette::WindowText, Qt::black);
  lblTotalBilletes->setPalette(p);
}

void TPestanaCaja::resizeEvent(QResizeEvent* Evento) {
  QWidget::resizeEvent(Evento);
  // A hidden panel is not moved, so code that shows it has to call UbicarPanelBilletes itself to
  // fit the tab's present size.
  if (pnlBilletesXMovimiento && pnlBilletesXMovimiento->isVisible()) UbicarPanelBilletes();
}
