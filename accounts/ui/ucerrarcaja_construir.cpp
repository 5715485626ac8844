// The closing window's controls: the header and footer, the four tabs and their panels.
#include "accounts/ui/ucerrarcaja.h"

#include "kit/unombrado.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "data/ui/globales_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the widget tree of each tab and leaves the pointers in the window's public members,
// through which the rest of the class fills and reads the controls. The cash tab is assembled
// mostly from rows made by PanelTotal, whose labels emit a click that leads to AbrirDetalle with
// the row's detail type. Its on-screen keypad goes another way: each button calls PulsarTecla,
// which queues the key to the focused control, so the keypad must not take the focus itself. The
// stock, reports and delivery builders only create and lay out controls and connect no signals
// here.
void TEtiquetaClic::mousePressEvent(QMouseEvent* Evento) {
  QLabel::mousePressEvent(Evento);
  // Fires on the press, not the release, and for the left button only, so a right click opens
  // nothing.
  if (Evento->button() == Qt::LeftButton) emit clicked();
}

// Makes one caption-and-amount row and hands back its labels: Importe always receives the new
// amount label, Titulo the caption when it is not null. The frame is a child of pnlCaja but is in
// no layout yet; the caller has to add it. Panel is more than a name, since it also decides
// whether the row opens a detail.
QFrame* TfrmCerrarCaja::PanelTotal(const QString& Panel, const QString& Caption, QLabel*& Importe, QLabel** Titulo,
                                   bool ConBoton) {
  auto* p = new QFrame(pnlCaja);
  p->setObjectName(Panel);
  auto* fila = new QHBoxLayout(p);
  fila->setContentsMargins(6, 2, 6, 2);
  auto* caption = new TEtiquetaClic(Caption, p);
  // Drops the three-letter prefix to derive the name: "pnlTarjetas" gives "lblTotalTarjetas", and
  // further down "btnTarjetas" for the button. A panel name with a prefix of another length would
  // be cut wrongly.
  caption->setObjectName(QStringLiteral("lblTotal") + Panel.mid(3));
  auto* importe = new TEtiquetaClic(p);
  importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = importe->font();
  f.setBold(true);
  importe->setFont(f);
  fila->addWidget(caption, 1);
  fila->addWidget(importe);
  Importe = importe;
  if (Titulo) *Titulo = caption;
  // A negative type means the panel has no detail: its labels keep the normal cursor and their
  // clicks reach nobody. Renaming a panel can therefore change or disable what it opens.
  const int tipo = TipoDetallePanel(Panel);
  if (tipo >= 0) {
    caption->setCursor(Qt::PointingHandCursor);
    importe->setCursor(Qt::PointingHandCursor);
    // The type is captured by value, so it is fixed when the row is built.
    connect(caption, &TEtiquetaClic::clicked, this, [this, tipo] { AbrirDetalle(tipo); });
    connect(importe, &TEtiquetaClic::clicked, this, [this, tipo] { AbrirDetalle(tipo); });
    // ConBoton counts only for a row that has a detail; otherwise it is ignored.
    if (ConBoton) {
      auto* b = new QToolButton(p);
      b->setObjectName(QStringLiteral("btn") + Panel.mid(3));
      b->setText(QStringLiteral("…"));
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QToolButton::clicked, this, [this, tipo] { AbrirDetalle(tipo); });
      fila->addWidget(b);
    }
  }
  return p;
}

void TfrmCerrarCaja::ConstruirCaja() {
  // Has to come before any PanelTotal call, because that method uses pnlCaja as the parent of its
  // rows.
  pnlCaja = Nombrado(new QWidget(this), "pnlCaja");
  auto* raiz = new QHBoxLayout(pnlCaja);
  auto* izquierda = new QVBoxLayout;
  auto* derecha = new QVBoxLayout;
  // Stretches of 3 and 2 give the totals about 60% of the width and the bill count about 40%.
  raiz->addLayout(izquierda, 3);
  raiz->addLayout(derecha, 2);

  lblOperador = Nombrado(new QLabel(pnlCaja), "lblOperador");
  lblPuntoDeVenta = Nombrado(new QLabel(pnlCaja), "lblPuntoDeVenta");
  lblFechaApertura = Nombrado(new QLabel(pnlCaja), "lblFechaApertura");
  lblAvisoCAEA = Nombrado(new QLabel(QStringLiteral("Hay CAEA pendientes"), pnlCaja), "lblAvisoCAEA");
  lblAvisoCAEA->setToolTip(QStringLiteral("AVISO: Hay CAEA pendientes de informar"));
  lblAvisoCAEA->setStyleSheet(QString());
  // The text is fixed, so visibility alone carries the warning; it starts hidden.
  lblAvisoCAEA->hide();
  auto* datos = new QHBoxLayout;
  datos->addWidget(lblOperador);
  datos->addWidget(lblPuntoDeVenta);
  datos->addWidget(lblFechaApertura);
  datos->addWidget(lblAvisoCAEA);
  izquierda->addLayout(datos);

  auto* totales = new QVBoxLayout;
  totales->setSpacing(0);
  // Returns the frame it adds, so each line below can build, place and store a row at once. The
  // order of these calls is the order on screen.
  auto agregar = [totales](QFrame* p) {
    totales->addWidget(p);
    return p;
  };
  pnlSaldoInicial = agregar(PanelTotal(QStringLiteral("pnlSaldoInicial"), QStringLiteral("Saldo Inicial:"), lblSaldoInicial));
  pnlTotal = agregar(PanelTotal(QStringLiteral("pnlTotal"), QStringLiteral("Ventas:"), lblVentas));
  pnlEfectivo = agregar(PanelTotal(QStringLiteral("pnlEfectivo"), QStringLiteral("Efectivo"), lblEfectivo));
  pnlCobranza = agregar(PanelTotal(QStringLiteral("pnlCobranza"), QStringLiteral("Cobranzas (Efectivo)"), lblCobranzas));
  pnlCobranza1 = agregar(PanelTotal(QStringLiteral("pnlCobranza1"), QStringLiteral("Cobranzas (Otras)"), lblCobranzas1));
  pnlTarjetas = agregar(PanelTotal(QStringLiteral("pnlTarjetas"), QStringLiteral("Tarjetas"), lblTarjeta, nullptr, true));
  pnlPosnet = agregar(PanelTotal(QStringLiteral("pnlPosnet"), QStringLiteral("Posnet"), lblPosnet, nullptr, true));
  pnlClover = agregar(PanelTotal(QStringLiteral("pnlClover"), QStringLiteral("Clover"), lblClover, nullptr, true));
  pnlMercadoPago = agregar(PanelTotal(QStringLiteral("pnlMercadoPago"), QStringLiteral("Mercado Pago"), lblMercadoPago));
  pnlCashOutMP = agregar(PanelTotal(QStringLiteral("pnlCashOutMP"), QStringLiteral("Cash Out MP"), lblTotalCashOutMP, nullptr, true));
  pnlQRBind = agregar(PanelTotal(QStringLiteral("pnlQRBind"), QStringLiteral("QR Bind"), lblQRBind));
  pnlSuperPos = agregar(PanelTotal(QStringLiteral("pnlSuperPos"), QStringLiteral("Super Pos"), lblSuperPos));
  pnlUnicobros = agregar(PanelTotal(QStringLiteral("pnlUnicobros"), QStringLiteral("Unicobros"), lblUnicobros, nullptr, true));
  pnlPayway = agregar(PanelTotal(QStringLiteral("pnlPayway"), QStringLiteral("Payway"), lblPayway, nullptr, true));
  pnlACredito = agregar(PanelTotal(QStringLiteral("pnlACredito"), QStringLiteral("A Cuenta Corriente"), lblCredito));
  pnlGiftCards = agregar(PanelTotal(QStringLiteral("pnlGiftCards"), QStringLiteral("Gift Cards"), lblGiftCards, nullptr, true));
  pnlCheques = agregar(PanelTotal(QStringLiteral("pnlCheques"), QStringLiteral("Cheques"), lblCheque, nullptr, true));
  pnlTransferencias =
      agregar(PanelTotal(QStringLiteral("pnlTransferencias"), QStringLiteral("Transferencias"), lblTransferencia, nullptr, true));
  // Five spare rows numbered 20 to 24: i = 0 gives "pnlPagar20" with the caption "Pagar20", and i
  // = 4 ends at "pnlPagar24". They are the only rows that keep a pointer to their caption, so its
  // text can be replaced later.
  for (int i = 0; i < 5; ++i) {
    const QString n = QString::number(20 + i);
    pnlPagar[i] = agregar(PanelTotal(QStringLiteral("pnlPagar") + n, QStringLiteral("Pagar") + n, lblPagar[i], &lblTotalPagar[i]));
    // PanelTotal names the caption but not the amount, so the amount gets its name here.
    lblPagar[i]->setObjectName(QStringLiteral("lblPagar") + n);
    // Hidden explicitly, so showing the window does not reveal the row; it needs its own call to
    // show it.
    pnlPagar[i]->hide();
  }
  pnlMovCajaTitulo = agregar(PanelTotal(QStringLiteral("pnlMovCajaTitulo"), QStringLiteral("Movimientos de Caja:"), lblMovCaja));
  izquierda->addLayout(totales);
  sbMovCaja = Nombrado(new QScrollArea(pnlCaja), "sbMovCaja");
  sbMovCaja->setWidgetResizable(true);
  pnlMovCaja = Nombrado(new QFrame(sbMovCaja), "pnlMovCaja");
  MovCajaFilas = new QVBoxLayout(pnlMovCaja);
  MovCajaFilas->setContentsMargins(0, 0, 0, 0);
  MovCajaFilas->setSpacing(0);
  // The stretch at the end keeps the rows packed at the top. New rows must be inserted before it;
  // one appended after it would be pushed to the bottom.
  MovCajaFilas->addStretch(1);
  // The scroll area takes ownership of pnlMovCaja here; its layout is already set, as QScrollArea
  // expects.
  sbMovCaja->setWidget(pnlMovCaja);
  sbMovCaja->setMinimumHeight(70);
  izquierda->addWidget(sbMovCaja, 1);
  // Added to the left column and not through agregar, so the balance stays below the scrolling
  // movements instead of among the totals.
  PnlTotales = PanelTotal(QStringLiteral("PnlTotales"), QStringLiteral("Saldo de Caja:"), lblSaldoCaja);
  izquierda->addWidget(PnlTotales);
  chkCierreZ = Nombrado(new QCheckBox(QStringLiteral("Realizar Cierre Fiscal Z"), pnlCaja), "chkCierreZ");
  chkImprimirInformeFinancieroPorFamilias = Nombrado(
      new QCheckBox(QStringLiteral("Imprimir Informe Financiero Por Familias"), pnlCaja), "chkImprimirInformeFinancieroPorFamilias");
  izquierda->addWidget(chkCierreZ);
  izquierda->addWidget(chkImprimirInformeFinancieroPorFamilias);

  pnlBilletesXMovimiento = Nombrado(new QFrame(pnlCaja), "pnlBilletesXMovimiento");
  auto* billetes = new QVBoxLayout(pnlBilletesXMovimiento);
  auto* titulo = new QLabel(QStringLiteral("Arqueo de Billetes (Saldo Inicial de la siguiente Caja)"), pnlBilletesXMovimiento);
  billetes->addWidget(titulo);
  dbgBilletesXMovCaja = Nombrado(new QTableWidget(0, 2, pnlBilletesXMovimiento), "dbgBilletesXMovCaja");
  dbgBilletesXMovCaja->setHorizontalHeaderLabels({QStringLiteral("Valor"), QStringLiteral("Cantidad")});
  dbgBilletesXMovCaja->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  dbgBilletesXMovCaja->verticalHeader()->hide();
  dbgBilletesXMovCaja->setSelectionMode(QAbstractItemView::SingleSelection);
  // AnyKeyPressed lets a digit start editing the current cell without a double click, which also
  // suits keys arriving from the on-screen keypad.
  dbgBilletesXMovCaja->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed);
  billetes->addWidget(dbgBilletesXMovCaja, 1);
  auto* total = new QHBoxLayout;
  total->addWidget(new QLabel(QStringLiteral("Total:  "), pnlBilletesXMovimiento));
  edtTotalBilletes = Nombrado(new QLineEdit(pnlBilletesXMovimiento), "edtTotalBilletes");
  edtTotalBilletes->setAlignment(Qt::AlignRight);
  // The window's eventFilter sees this field's events before the field does.
  edtTotalBilletes->installEventFilter(this);
  total->addWidget(edtTotalBilletes, 1);
  billetes->addLayout(total);
  lblFaltante = Nombrado(new QLabel(pnlBilletesXMovimiento), "lblFaltante");
  lblFaltante->setAlignment(Qt::AlignCenter);
  // Makes the label paint its palette's background, so a colour set through the palette is
  // visible.
  lblFaltante->setAutoFillBackground(true);
  lblFaltante->setMinimumHeight(28);
  billetes->addWidget(lblFaltante);
  pnlNumerico = Nombrado(new QFrame(pnlBilletesXMovimiento), "pnlNumerico");
  auto* teclas = new QGridLayout(pnlNumerico);
  // Laid out three per row: "7" (i = 0) goes to row 0, column 0; "5" (i = 4) to row 1, column 1;
  // "0" (i = 9) to row 3, column 0.
  const char* const orden[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
  int i = 0;
  for (const char* t : orden) {
    auto* b = new QPushButton(QLatin1String(t), pnlNumerico);
    b->setObjectName(QStringLiteral("SpeedButton") + QLatin1String(t));
    // Without this, clicking would move the focus to the button and PulsarTecla would send the
    // digit there instead of to the cell or field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(44, 36);
    const QString texto = b->text();
    // Qt's digit key codes are consecutive, so "7" yields Qt::Key_0 + 7, which is Qt::Key_7.
    connect(b, &QPushButton::clicked, this, [this, texto] { PulsarTecla(Qt::Key_0 + (texto.at(0).unicode() - '0'), texto); });
    teclas->addWidget(b, i / 3, i % 3);
    ++i;
  }
  auto* borrar = Nombrado(new QPushButton(QStringLiteral("←"), pnlNumerico), "SpeedButton12");
  borrar->setFocusPolicy(Qt::NoFocus);
  connect(borrar, &QPushButton::clicked, this, [this] { PulsarTecla(Qt::Key_Backspace, QStringLiteral("\b")); });
  // Fills the two cells left free beside the "0": row 3, columns 1 and 2.
  teclas->addWidget(borrar, 3, 1, 1, 2);
  billetes->addWidget(pnlNumerico);
  derecha->addWidget(pnlBilletesXMovimiento, 1);
}

void TfrmCerrarCaja::ConstruirStock() {
  pnlStock = Nombrado(new QWidget(this), "pnlStock");
  auto* raiz = new QVBoxLayout(pnlStock);
  auto* opciones = new QHBoxLayout;
  rbProductosFavoritos = Nombrado(new QRadioButton(QStringLiteral("Productos Favoritos"), pnlStock), "rbProductosFavoritos");
  rbFavoritas = Nombrado(new QRadioButton(QStringLiteral("Familias Favoritas"), pnlStock), "rbFavoritas");
  rbFamilas = Nombrado(new QRadioButton(QStringLiteral("Familia"), pnlStock), "rbFamilas");
  // The three radio buttons share pnlStock as parent, so Qt makes them exclusive; checking this
  // one ensures there is always a selection.
  rbProductosFavoritos->setChecked(true);
  cbFamilias = Nombrado(new QComboBox(pnlStock), "cbFamilias");
  bbtnActualizar = Nombrado(new QPushButton(QStringLiteral("Mostrar"), pnlStock), "bbtnActualizar");
  opciones->addWidget(rbProductosFavoritos);
  opciones->addWidget(rbFavoritas);
  opciones->addWidget(rbFamilas);
  opciones->addWidget(cbFamilias, 1);
  opciones->addWidget(bbtnActualizar);
  raiz->addLayout(opciones);
  edtBuscar = Nombrado(new QLineEdit(pnlStock), "edtBuscar");
  edtBuscar->setPlaceholderText(QStringLiteral("Filtrar por Nombre"));
  raiz->addWidget(edtBuscar);
  dbgProductos = Nombrado(new TGrillaConPie(pnlStock), "dbgProductos");
  // A right click lists the actions added to the grid itself; none are added here.
  dbgProductos->setContextMenuPolicy(Qt::ActionsContextMenu);
  raiz->addWidget(dbgProductos, 1);
  btnImprimir = Nombrado(new QPushButton(QStringLiteral("Imprimir"), pnlStock), "btnImprimir");
  raiz->addWidget(btnImprimir, 0, Qt::AlignRight);
}

void TfrmCerrarCaja::ConstruirInformes() {
  pnlInformes = Nombrado(new QWidget(this), "pnlInformes");
  auto* raiz = new QVBoxLayout(pnlInformes);
  auto* fila = new QHBoxLayout;
  cbInforme = Nombrado(new QComboBox(pnlInformes), "cbInforme");
  // Combo indexes follow the order of this list, so reordering it changes which index each report
  // has.
  cbInforme->addItems(TCierreCaja::NombresInformes());
  bbtnMostrarInforme = Nombrado(new QPushButton(QStringLiteral("Mostrar"), pnlInformes), "bbtnMostrarInforme");
  btnImprimirInforme = Nombrado(new QPushButton(QStringLiteral("Imprimir"), pnlInformes), "btnImprimirInforme");
  fila->addWidget(new QLabel(QStringLiteral("Informes del Cierre"), pnlInformes));
  fila->addWidget(cbInforme, 1);
  fila->addWidget(bbtnMostrarInforme);
  fila->addWidget(btnImprimirInforme);
  raiz->addLayout(fila);
  dbgProductos1 = Nombrado(new TGrillaConPie(pnlInformes), "dbgProductos1");
  raiz->addWidget(dbgProductos1, 1);
}

void TfrmCerrarCaja::ConstruirDelivery() {
  pnlDelivery = Nombrado(new QWidget(this), "pnlDelivery");
  auto* raiz = new QVBoxLayout(pnlDelivery);
  auto* fila = new QHBoxLayout;
  bbtnMostrarDelivery = Nombrado(new QPushButton(QStringLiteral("Mostrar"), pnlDelivery), "bbtnMostrarDelivery");
  btnImprimirDelivery = Nombrado(new QPushButton(QStringLiteral("Imprimir"), pnlDelivery), "btnImprimirDelivery");
  fila->addWidget(new QLabel(QStringLiteral("Delivery"), pnlDelivery), 1);
  fila->addWidget(bbtnMostrarDelivery);
  fila->addWidget(btnImprimirDelivery);
  raiz->addLayout(fila);
  dbgDelivery = Nombrado(new TGrillaConPie(pnlDelivery), "dbgDelivery");
  dbgDelivery1 = Nombrado(new TGrillaConPie(pnlDelivery), "dbgDelivery1");
  // Equal stretches make the two grids share the remaining height.
  raiz->addWidget(dbgDelivery, 1);
  raiz->addWidget(dbgDelivery1, 1);
}

// Applies the theme's selection colour through the widget's own palette, changing just the two
// highlight roles and keeping the rest.
void TfrmCerrarCaja::ColorearSeleccion(QWidget* Grilla) {
  const QColor seleccion = ObtenerTema().ColorSeleccion;
  // A theme without a valid selection colour leaves the grid's palette as it was.
  if (!seleccion.isValid()) return;
  QPalette p = Grilla->palette();
  p.setColor(QPalette::Highlight, seleccion);
  // The text colour is derived from the highlight, so selected rows stay readable whether the
  // theme's colour is light or dark.
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(seleccion));
  Grilla->setPalette(p);
}
