/*
 * Shows one stored sale without letting it be changed. The constructor builds the labels, the grid
 * and the actions but reads no data; the first show centres the window and loads the sale named by
 * IdVenta into the form's two tables. Header and totals texts are then derived from the sale's
 * table, while the grid is handed the address of the items table and reads its rows from there. So
 * IdVenta has to be set before the window is shown, and the grid has to be destroyed before that
 * table. The two actions only end the dialog, with different results.
 */
#include "backoffice/ui/uverventa.h"

#include "backoffice/uverventa.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The product's name and the line's total stand out in the grid.
class TDelegadoNegrita : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  // Bold is applied after the base call, which takes over the model's font when the model gives
  // one; the other way round, that font could undo it.
  void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override {
    QStyledItemDelegate::initStyleOption(Opcion, Indice);
    Opcion->font.setBold(true);
  }
};

// The caption is decoded as UTF-8, so it may carry accents, while the field name is plain ASCII.
// The mask is left at its default here and set by FormCreate on the numeric columns.
TColumnaGrilla ColumnaProducto(const char* Campo, const char* Titulo) {
  TColumnaGrilla c;
  c.Campo = QLatin1String(Campo);
  c.Titulo = QString::fromUtf8(Titulo);
  return c;
}

// The text can be selected with the mouse, so a number or an address can be copied out of the
// window although nothing in it is editable.
QLabel* Valor(QWidget* Padre, const char* Nombre) {
  auto* l = new QLabel(Padre);
  l->setObjectName(QLatin1String(Nombre));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

TfrmVerVenta::TfrmVerVenta(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmVerVenta"));
  setWindowTitle(QStringLiteral("Ver Venta"));
  resize(820, 560);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("VER VENTA"));
  capa->addWidget(Header);

  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("pnlDatos"));
  auto* rejilla = new QGridLayout(datos);
  rejilla->setContentsMargins(12, 8, 12, 8);
  lbFecha = Valor(datos, "lbFecha");
  lbVendedor = Valor(datos, "lbVendedor");
  lbCliente = Valor(datos, "lbCliente");
  lbDireccion = Valor(datos, "lbDireccion");
  lbNumero = Valor(datos, "lbNumero");
  // Fila and Columna place the caption; the value goes one column to its right, so captions sit in
  // columns 0 and 2. "Número:" at row 0, column 2 puts lbNumero at row 0, column 3.
  const struct {
    const char* Titulo;
    QLabel* Etiqueta;
    int Fila, Columna;
  } campos[] = {{"Fecha:", lbFecha, 0, 0},
                {"Número:", lbNumero, 0, 2},
                {"Cliente:", lbCliente, 1, 0},
                {"Vendedor:", lbVendedor, 1, 2},
                {"Dirección:", lbDireccion, 2, 0}};
  for (const auto& c : campos) {
    rejilla->addWidget(new QLabel(QString::fromUtf8(c.Titulo), datos), c.Fila, c.Columna);
    rejilla->addWidget(c.Etiqueta, c.Fila, c.Columna + 1);
  }
  // Only the value columns stretch, so the captions keep their width when the window grows.
  rejilla->setColumnStretch(1, 1);
  rejilla->setColumnStretch(3, 1);
  capa->addWidget(datos);

  dbgProductos = new TGrillaConPie(this);
  dbgProductos->setObjectName(QStringLiteral("dbgProductos"));
  dbgProductos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgProductos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgProductos->setWordWrap(false);
  capa->addWidget(dbgProductos, 1);

  auto* totales = new QWidget(this);
  totales->setObjectName(QStringLiteral("pnlTotales"));
  auto* filaTotales = new QHBoxLayout(totales);
  filaTotales->setContentsMargins(12, 8, 12, 8);
  filaTotales->addStretch(1);
  auto* montos = new QFormLayout;
  montos->setLabelAlignment(Qt::AlignRight);
  lbTotNeto = Valor(totales, "lbTotNeto");
  lbTotDescuentos = Valor(totales, "lbTotDescuentos");
  lbTotImpuestos = Valor(totales, "lbTotImpuestos");
  lbTotBruto = Valor(totales, "lbTotBruto");
  QFont negrita = lbTotBruto->font();
  negrita.setBold(true);
  lbTotBruto->setFont(negrita);
  for (QLabel* l : {lbTotNeto, lbTotDescuentos, lbTotImpuestos, lbTotBruto})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  montos->addRow(QStringLiteral("Subtotal:"), lbTotNeto);
  montos->addRow(QStringLiteral("Desc./Promo:"), lbTotDescuentos);
  montos->addRow(QStringLiteral("Impuestos:"), lbTotImpuestos);
  montos->addRow(QStringLiteral("Total:"), lbTotBruto);
  filaTotales->addLayout(montos);
  capa->addWidget(totales);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  capa->addWidget(Footer);

  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancel =
      CrearAccion(this, QStringLiteral("actCancel"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmVerVenta::actOKExecute);
  connect(actCancel, &QAction::triggered, this, &TfrmVerVenta::actCancelExecute);
  EnlazarFooter(Footer, actOK, actCancel);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));

  // Comes last because it sets delegates on dbgProductos, which must exist by then.
  FormCreate();
}

// Members are destroyed before the QWidget base deletes its children. Left to the base, the grid
// would outlive sqlqyVentasItems while still holding its address.
TfrmVerVenta::~TfrmVerVenta() {
  // The grid reads the items table: it goes first.
  delete dbgProductos;
  dbgProductos = nullptr;
}

void TfrmVerVenta::FormCreate() {
  // The quantity shares the amount mask with the money columns.
  m_columnas = {ColumnaProducto("Numero", "#"),          ColumnaProducto("Codigo", "Codigo"),
                ColumnaProducto("Producto", "Producto"), ColumnaProducto("Precio", "Precio Un."),
                ColumnaProducto("Cantidad", "Cantidad"), ColumnaProducto("Descuentos", "Descuentos"),
                ColumnaProducto("Total", "Total")};
  // Columns 3 to 6 (price, quantity, discounts, total) get the amount mask and 0 to 2 stay plain.
  // These indexes, and columns 2 and 6 below, follow the order of the list above and must move
  // with it.
  for (size_t i = 3; i < m_columnas.size(); ++i) m_columnas[i].Mascara = FormatoImporte();
  // The view does not take ownership of a column delegate, so the grid is made its parent. One
  // instance serves both columns.
  auto* negrita = new TDelegadoNegrita(dbgProductos);
  dbgProductos->setItemDelegateForColumn(2, negrita);
  dbgProductos->setItemDelegateForColumn(6, negrita);
}

// Qt sends a show event each time the window is shown again, so the flag lets only the first one
// centre and load. Changing IdVenta later and showing the same window again does not reload it.
void TfrmVerVenta::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrada) return;
  m_mostrada = true;
  CentrarSobre(this, parentWidget() ? parentWidget()->window() : nullptr);
  FormShow();
}

// After a failed load the method logs, tells the user and goes on, so the labels and the grid are
// still filled from whatever the tables then hold.
void TfrmVerVenta::FormShow() {
  QString error;
  if (!CargarVerVenta(IdVenta, sqlqyVentas, sqlqyVentasItems, &error)) {
    EscribirLogError(QStringLiteral("Ver Venta ") + IdVenta + QStringLiteral(": ") + error);
    MensajeModal(windowTitle(), QStringLiteral("No se puede leer la venta: ") + error, TTipoMensaje::Error);
  }
  const TTextosVerVenta t = TextosVerVenta(sqlqyVentas);
  lbFecha->setText(t.Fecha);
  lbVendedor->setText(t.Vendedor);
  lbCliente->setText(t.Cliente);
  lbDireccion->setText(t.Direccion);
  lbNumero->setText(t.Numero);
  lbTotNeto->setText(t.TotNeto);
  lbTotDescuentos->setText(t.TotDescuentos);
  lbTotImpuestos->setText(t.TotImpuestos);
  lbTotBruto->setText(t.TotBruto);
  // The loaded table brings its own fields: the grid binds them afresh.
  dbgProductos->AsignarDatos(&sqlqyVentasItems, m_columnas);
  dbgProductos->AjustarColumnas();
}

// Nothing is stored on OK: the result code is the only difference from cancelling.
void TfrmVerVenta::actOKExecute() { done(mrOk); }

void TfrmVerVenta::actCancelExecute() { done(mrCancel); }
