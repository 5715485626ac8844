/*
 * Edits the received quantities of one purchase in memory and saves them together with the
 * supplier's document. Cargar fills the tables and Items from idCompra; choosing a line gives the
 * quantity edit that line's limits and value, and the button or Enter writes the value back to the
 * line. The changes stay in Items until actGrabarExecute hands them to GuardarRecepcion with the
 * tables and the document. A failed save leaves the dialog open with its contents, and cancelling
 * asks first.
 */
#include "catalog/ui/urecepciondestockitems.h"

#include "catalog/ui/urecepciondestock.h"
#include "data/fechahora.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uformbase.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

TfrmRecepcionDeStockItems::TfrmRecepcionDeStockItems(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRecepcionDeStockItems"));
  setWindowTitle(QString::fromUtf8(kTituloRecepcion));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QString::fromUtf8(kTituloRecepcion));
  raiz->addWidget(Header);

  auto edit = [this](const char* Nombre, const QString& Titulo) {
    auto* e = new TMostrovaLiteMaterialEdit(this);
    e->setObjectName(QLatin1String(Nombre));
    e->AsignarTexto(Titulo);
    return e;
  };
  auto* documento = new QHBoxLayout;
  documento->setContentsMargins(12, 8, 12, 4);
  edtPV = edit("edtPV", QStringLiteral("PV"));
  edtLetra = edit("edtLetra", QStringLiteral("Letra"));
  edtNumero = edit("edtNumero", QString::fromUtf8("Número"));
  documento->addWidget(edtPV);
  documento->addWidget(edtLetra);
  documento->addWidget(edtNumero, 1);
  auto* fecha = new QVBoxLayout;
  fecha->addWidget(new QLabel(QStringLiteral("Fecha"), this));
  deFecha = new QDateEdit(this);
  deFecha->setObjectName(QStringLiteral("deFecha"));
  deFecha->setCalendarPopup(true);
  deFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  fecha->addWidget(deFecha);
  documento->addLayout(fecha);
  raiz->addLayout(documento);

  auto* cantidad = new QHBoxLayout;
  cantidad->setContentsMargins(12, 4, 12, 4);
  edtCantidad = new TMostrovaLiteMaterialFloatSpinEdit(this);
  edtCantidad->setObjectName(QStringLiteral("edtCantidad"));
  edtCantidad->AsignarTexto(QStringLiteral("Cantidad"));
  cantidad->addWidget(edtCantidad);
  sbEditarProducto = new TThemeButton(this);
  sbEditarProducto->setObjectName(QStringLiteral("sbEditarProducto"));
  sbEditarProducto->setText(QStringLiteral("Editar"));
  sbEditarProducto->setToolTip(QStringLiteral("Editar Producto"));
  sbEditarProducto->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  sbEditarProducto->AsignarColorTexto(ObtenerTema().ColorTextoBotonPrimario);
  sbEditarProducto->setMinimumSize(96, 40);
  cantidad->addWidget(sbEditarProducto);
  cantidad->addStretch(1);
  raiz->addLayout(cantidad);

  // Items is still empty here. The delegate reads it through this address at each painting, so a
  // changed line needs only a repaint and no new list item.
  lbItems = CrearListaRecepcion(this, raiz, "lbItems", TextosRecepcion(&Items), &Anchos);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  // No shortcut is given because QDialog already turns Escape into reject, which asks the same
  // question.
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {});
  connect(actGrabar, &QAction::triggered, this, &TfrmRecepcionDeStockItems::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmRecepcionDeStockItems::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  raiz->addWidget(Footer);
  FormCreate();
  resize(860, 560);
}

TfrmRecepcionDeStockItems::~TfrmRecepcionDeStockItems() = default;

void TfrmRecepcionDeStockItems::FormCreate() {
  if (Footer->Eliminar) Footer->Eliminar->hide();
  EnlazarFooter(Footer, actGrabar, actCancelar);

  QLineEdit* pv = edtPV->Edit;
  pv->setMaxLength(4);
  // The pattern also accepts an empty or short text: "12" stays "12" and is not padded with zeros
  // here.
  pv->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), pv));
  QLineEdit* numero = edtNumero->Edit;
  numero->setMaxLength(8);
  numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), numero));
  // The letter goes into the document code ("CCB"), so only a letter is taken.
  QLineEdit* letra = edtLetra->Edit;
  letra->setMaxLength(1);
  letra->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), letra));
  // textEdited is sent for the user's edits and not for setText, so putting the capital in does
  // not call this again. setText moves the cursor to the end, hence the saved position.
  connect(letra, &QLineEdit::textEdited, this, [letra](const QString& Texto) {
    const QString mayusculas = Texto.toUpper();
    if (mayusculas == Texto) return;
    const int cursor = letra->cursorPosition();
    letra->setText(mayusculas);
    letra->setCursorPosition(cursor);
  });
  deFecha->setDate(HoyFH().Fecha());

  edtCantidad->Edit->Decimales = 3;
  // Until a line is chosen the range is just 1 to 1; lbItemsSelectionChange puts in the real
  // limits.
  edtCantidad->Edit->Minimo = 1;
  edtCantidad->Edit->Maximo = 1;
  edtCantidad->Edit->AsignarValor(1);
  // Ahead of the edit's own key filter, which drops Enter.
  edtCantidad->Edit->installEventFilter(this);
  connect(sbEditarProducto, &QAbstractButton::clicked, this, &TfrmRecepcionDeStockItems::sbEditarProductoClick);
  connect(lbItems, &QListWidget::itemSelectionChanged, this, &TfrmRecepcionDeStockItems::lbItemsSelectionChange);
}

// Return and the keypad's Enter apply the quantity to the chosen line. Answering true ends the key
// there, so it reaches neither the edit nor the dialog, where Enter could press a default button.
bool TfrmRecepcionDeStockItems::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtCantidad->Edit && Evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      sbEditarProductoClick();
      return true;
    }
  }
  return QDialog::eventFilter(Objeto, Evento);
}

// Needs idCompra set beforehand. The list and Items are emptied before the reading, and the lines
// arrive in a local list, so a failure leaves both empty.
void TfrmRecepcionDeStockItems::Cargar() {
  lbItems->clear();
  Items.clear();
  QString error;
  QList<TOrdenDeCompraItem> leidos;
  if (!CargarItemsDeCompra(idCompra, sqlqyCompras, sqlqyComprasItemsVista, sqlqyComprasItems, leidos, error)) {
    Informar(QString::fromUtf8(kTituloErrorRecepcion), error, TTipoDialogo::Error);
    return;
  }
  // Filled before the list gets its items, because the rows are painted from Items and not from
  // the items' own text.
  Items = leidos;
  LlenarListaRecepcion(lbItems, Items, Anchos);
}

// The pointer leads into Items, so writing through it changes what the save will read. It is good
// only until the next Cargar.
TOrdenDeCompraItem* TfrmRecepcionDeStockItems::ItemSeleccionado() {
  const int fila = FilaElegidaRecepcion(lbItems, int(Items.size()));
  return fila >= 0 ? &Items[fila] : nullptr;
}

// A line whose Maximo is 12 gets the range 1 to 12, and one of 0.350 gets 0.350 to 0.350. The
// limits go in before the value, so the new quantity meets this line's range and not the previous
// one's. With nothing selected the edit keeps what it had.
void TfrmRecepcionDeStockItems::lbItemsSelectionChange() {
  const TOrdenDeCompraItem* item = ItemSeleccionado();
  if (!item) return;
  TLiteFloatSpinEdit* e = edtCantidad->Edit;
  // A line of less than one unit (a weighed product) keeps its own quantity as the floor.
  e->Minimo = std::min(1.0, item->Maximo);
  e->Maximo = item->Maximo;
  e->AsignarValor(item->Cantidad);
}

// Changes the line in memory only. Without a selected line it does nothing, whether called by the
// button or by Enter.
void TfrmRecepcionDeStockItems::sbEditarProductoClick() {
  TOrdenDeCompraItem* item = ItemSeleccionado();
  if (!item) return;
  item->Cantidad = edtCantidad->Edit->ObtenerValor();
  // The item's text is the line id and does not change, so the view has to be told to paint the
  // new quantity. The column widths remain those measured by Cargar.
  lbItems->viewport()->update();
}

// Takes the quantities from Items, so a number typed in the edit counts only once the button or
// Enter has applied it to its line. The tables passed are the ones Cargar filled.
void TfrmRecepcionDeStockItems::actGrabarExecute() {
  const TDocumentoRecibido documento{edtLetra->Edit->text(), edtPV->Edit->text(), edtNumero->Edit->text(),
                                     deFecha->date()};
  const TResultadoRecepcion r = GuardarRecepcion(sqlqyCompras, sqlqyComprasItems, Items, documento);
  if (!r.Hecho) {
    Informar(QString::fromUtf8(kTituloErrorRecepcion), r.Error, TTipoDialogo::Error);
    // Returning without done keeps the dialog open, so the operator can correct the document and
    // save again.
    return;
  }
  // done does not pass through reject, so a successful save closes without the cancel question.
  done(mrOk);
}

// An answer other than yes skips done, and the dialog stays open with its quantities.
void TfrmRecepcionDeStockItems::actCancelarExecute() {
  if (MostrarMensaje(QString::fromUtf8(kTituloCancelarRecepcion), QString::fromUtf8(kPreguntaCancelarRecepcion),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) == mrYes)
    done(mrCancel);
}

// QDialog's close event calls this slot and ignores the close if the window is still visible, so
// answering no also holds the window against its title bar button.
void TfrmRecepcionDeStockItems::reject() { actCancelarExecute(); }
