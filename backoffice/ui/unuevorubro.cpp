/*
 * Runs a modal window where a department product is chosen from a grid while the amount is typed
 * in a box that keeps the focus. FormCreate builds it once; each real show reloads Productos and
 * selects the starting row. Typed and keypad keys both reach the amount box through eventFilter,
 * which moves the product on arrows and letters, confirms on Enter and lets through only what the
 * amount rule accepts. The grid's selection and the current row of Productos are one shared state,
 * kept in step by IrAFila and the grid's row signal. OK checks the amount and closes with mrOk;
 * every other way out gives mrCancel.
 */
#include "backoffice/ui/unuevorubro.h"

#include "backoffice/ui/upestanaventas.h"
#include "backoffice/urubro.h"
#include "checkout/ufiltroimporte.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uinputquery.h"
#include "kit/uventanas.h"
#include "sale/uinputnumber_estado.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace {

// Sets the background under three roles because widgets paint from different ones: a plain widget
// from Window, a line edit from Base, a button from Button. Without autofill a plain widget such
// as pnlNumerico would not paint its background at all.
void ColorearFondo(QWidget* w, const QColor& Fondo, const QColor& Texto) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Fondo);
  p.setColor(QPalette::Base, Fondo);
  p.setColor(QPalette::Button, Fondo);
  p.setColor(QPalette::WindowText, Texto);
  p.setColor(QPalette::Text, Texto);
  p.setColor(QPalette::ButtonText, Texto);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

TfrmNuevoRubro::TfrmNuevoRubro(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

void TfrmNuevoRubro::FormCreate() {
  setObjectName(QStringLiteral("frmNuevoRubro"));
  setWindowTitle(QStringLiteral("Rubros"));
  resize(760, 480);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  auto* cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(12, 12, 12, 12);
  cuerpo->setSpacing(12);

  ProductosGrid = Nombrado(new TGrillaConPie(this), "ProductosGrid");
  ProductosGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProductosGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProductosGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProductosGrid->setItemDelegate(new TDelegadoPrepareCanvas(
      ProductosGrid, [this](const QModelIndex& i, QStyleOptionViewItem& o) { ProductosGridPrepareCanvas(i, o); }));
  ProductosGrid->installEventFilter(this);
  // A row chosen in the grid becomes the current row of Productos. The comparison ends the circle
  // with IrAFila, which moves the table first and then selects the same row here.
  connect(ProductosGrid, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Fila != Productos.RecNo()) Productos.MoverA(Fila);
  });
  connect(ProductosGrid, &QAbstractItemView::clicked, this, [this] { ProductosGridCellClick(); });
  cuerpo->addWidget(ProductosGrid, 1);

  auto* derecha = new QVBoxLayout;
  derecha->setSpacing(8);
  edtNumber = Nombrado(new QLineEdit(this), "edtNumber");
  edtNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtNumber->setMaxLength(16);
  QFont grande = edtNumber->font();
  grande.setPixelSize(32);
  edtNumber->setFont(grande);
  edtNumber->installEventFilter(this);
  derecha->addWidget(edtNumber);

  pnlNumerico = Nombrado(new QWidget(this), "pnlNumerico");
  auto* teclas = new QGridLayout(pnlNumerico);
  teclas->setContentsMargins(0, 0, 0, 0);
  teclas->setSpacing(6);
  // Laid out as a phone keypad: 1 to 9, then ".", "0" and the delete key.
  for (int i = 0; i < 12; ++i) {
    QString caption;
    if (i < 9) caption = QString::number(i + 1);
    else if (i == 9) caption = QStringLiteral(".");
    else if (i == 10) caption = QStringLiteral("0");
    else caption = QStringLiteral("<-");
    auto* b = new QPushButton(caption, pnlNumerico);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    // The keys never take the focus, so the amount box keeps it, and its selection, while the
    // keypad is used; EnviarTecla relies on that.
    b->setFocusPolicy(Qt::NoFocus);
    // Otherwise Enter in the dialog could press a keypad button instead of confirming.
    b->setAutoDefault(false);
    b->setMinimumSize(64, 52);
    QFont f = b->font();
    f.setPixelSize(22);
    b->setFont(f);
    SpeedButtons[i] = b;
    // Three keys to a row: i = 10, the "0", lands in row 3, column 1. Column 3 stays free for the
    // quick amounts.
    teclas->addWidget(b, i / 3, i % 3);
    // Only "." and the delete key have handlers of their own; "0" shares the one for digits, which
    // reads the caption.
    if (i == 9) connect(b, &QPushButton::clicked, this, [this] { SpeedButton10Click(); });
    else if (i == 11) connect(b, &QPushButton::clicked, this, [this] { SpeedButton12Click(); });
    else connect(b, &QPushButton::clicked, this, [this, b] { SpeedButton1Click(b); });
  }
  // These captions are the fallback; CaptionsMontosRapidos may replace them from the banknote
  // list. The caption is also the amount that btnMonto1Click adds, so it must stay readable as a
  // number.
  QString montos[4] = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
  CaptionsMontosRapidos(::Billetes, montos);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(montos[i], pnlNumerico);
    b->setObjectName(QStringLiteral("btnMonto%1").arg(i + 1));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(80, 52);
    QFont f = b->font();
    f.setPixelSize(18);
    b->setFont(f);
    btnMonto[i] = b;
    teclas->addWidget(b, i, 3);
    connect(b, &QPushButton::clicked, this, [this, b] { btnMonto1Click(b); });
  }
  derecha->addWidget(pnlNumerico);
  derecha->addStretch(1);
  cuerpo->addLayout(derecha);
  raiz->addLayout(cuerpo, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmNuevoRubro::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevoRubro::actCancelarExecute);
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  raiz->addWidget(Footer);

  m_permitirDecimal = true;
  edtNumber->setText(FormatearMonto(0));

  // The general theme goes first; the colours set below are this window's own and would be
  // overwritten if it came after them.
  AplicarTemaFormulario(this);
  const TMostrovaTheme& tema = ObtenerTema();
  QPalette p = ProductosGrid->palette();
  p.setColor(QPalette::Base, tema.ColorFondoLista);
  p.setColor(QPalette::AlternateBase, tema.ColorFondoListaAlterno);
  p.setColor(QPalette::Text, tema.ColorTexto);
  p.setColor(QPalette::Highlight, tema.ColorSeleccion);
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(tema.ColorSeleccion));
  ProductosGrid->setPalette(p);
  ColorearFondo(edtNumber, tema.ColorFondoLista, tema.ColorTexto);
  ColorearFondo(pnlNumerico, tema.ColorFondo, tema.ColorTexto);
  for (QPushButton* b : SpeedButtons) ColorearFondo(b, tema.ColorFondoSecundario, tema.ColorTexto);
  for (QPushButton* b : btnMonto) ColorearFondo(b, tema.ColorBotonPrimario, tema.ColorTextoBotonPrimario);
}

void TfrmNuevoRubro::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A spontaneous show comes from the window system, such as a restore after minimising. Reloading
  // then would lose the chosen row.
  if (!Evento->spontaneous()) FormShow();
}

void TfrmNuevoRubro::FormShow() {
  QString error;
  if (!CargarQueryDesdeFS(SentenciaRubros(), Productos, &error)) {
    EscribirLog(QStringLiteral("TfrmNuevoRubro: no se pudieron leer los rubros: ") + error);
    MensajeModal(QStringLiteral("Error"), QStringLiteral("Error leyendo los rubros: ") + QLatin1Char('\n') + error,
                 TTipoMensaje::Error);
  }
  // A failed read leaves the table closed: the window shows an empty list and takes no product.
  if (Productos.Active()) {
    TColumnaGrilla codigo, nombre;
    codigo.Campo = QStringLiteral("sCodProducto");
    codigo.Titulo = QStringLiteral("Código");
    nombre.Campo = QStringLiteral("sNombre");
    nombre.Titulo = QStringLiteral("Rubro");
    ProductosGrid->AsignarDatos(&Productos, {codigo, nombre});
    ProductosGrid->horizontalHeader()->setStretchLastSection(true);
    Productos.First();
    // An empty table gives -1, which IrAFila ignores. Otherwise the first row is the fallback,
    // kept when the preset id is empty or Locate does not find it.
    int fila = Productos.IsEmpty() ? -1 : 0;
    if (!IdProductoPreseleccionado.isEmpty() &&
        Productos.Locate(QStringLiteral("id"), QVariantList{QVariant(IdProductoPreseleccionado)}))
      fila = Productos.RecNo();
    IrAFila(fila);
  }
  edtNumber->setFocus();
  // With the whole amount selected, the first key typed replaces it.
  edtNumber->selectAll();
}

// The checks cover a closed table, one without rows, no current row and a missing id column; each
// gives an empty string rather than a read outside the data.
QString TfrmNuevoRubro::IdProductoElegido() const {
  if (!Productos.Active() || Productos.IsEmpty() || Productos.RecNo() < 0) return {};
  const int campo = Productos.IndiceCampo(QStringLiteral("id"));
  return campo < 0 ? QString() : Productos.Valor(campo).toString();
}

// The table moves before the grid, so the row signal raised by selectRow finds both equal and does
// nothing. Rows out of range are ignored, which lets callers pass -1 for "no match". When the grid
// has no row for this record, only the table moves.
void TfrmNuevoRubro::IrAFila(int Fila) {
  if (Fila < 0 || Fila >= Productos.RecordCount()) return;
  Productos.MoverA(Fila);
  const int enGrilla = ProductosGrid->FilaGrilla(Fila);
  if (enGrilla >= 0) {
    ProductosGrid->selectRow(enGrilla);
    if (ProductosGrid->model()) ProductosGrid->scrollTo(ProductosGrid->model()->index(enGrilla, 0));
  }
}

void TfrmNuevoRubro::actGrabarExecute() {
  const float monto = static_cast<float>(TextoSinMilesAFloatDef(edtNumber->text(), 0));
  if (monto == 0.0f) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("El total no puede ser cero."), TTipoMensaje::Error);
    return;
  }
  done(mrOk);
}

void TfrmNuevoRubro::actCancelarExecute() { done(mrCancel); }

// Sends the dialog's own way of closing through the cancel action, so the result is always
// mrCancel.
void TfrmNuevoRubro::reject() { actCancelarExecute(); }

// Both the code and the text of the key count: edtNumberKeyPress knows the delete key by its code,
// but judges digits and the point by the first character of the text.
void TfrmNuevoRubro::EnviarTecla(int Tecla, const QString& Texto) {
  // Posted to the amount box itself, after the click, through its key filter: the keypad types
  // here and into no other window. A selected amount (the fresh "0,00", a quick amount) stays
  // selected, so the key replaces it as a typed key does instead of being appended to it.
  if (edtNumber->hasSelectedText() && edtNumber->hasFocus()) edtNumber->setFocus(Qt::OtherFocusReason);
  else EnfocarEditSinPerderCursor(edtNumber);
  PublicarTeclaEnCampo(edtNumber, Tecla, Texto);
}

void TfrmNuevoRubro::SpeedButton1Click(QPushButton* Boton) {
  const QString digito = Boton->text();
  // Qt numbers the digit keys in sequence, so "7" gives Key_0 + 7, which is Key_7.
  EnviarTecla(Qt::Key_0 + digito.toInt(), digito);
}

void TfrmNuevoRubro::SpeedButton10Click() { EnviarTecla(Qt::Key_Period, QStringLiteral(".")); }

void TfrmNuevoRubro::SpeedButton12Click() { EnviarTecla(Qt::Key_Backspace, QStringLiteral("\b")); }

// setText does not pass through the key filter. The sum is left selected, yet the next quick
// amount still adds to it because the whole text is read: 100 and then 200 make 300, while a typed
// 5 after that replaces the 300.
void TfrmNuevoRubro::btnMonto1Click(QPushButton* Boton) {
  edtNumber->setText(SumarMontoRapido(edtNumber->text(), Boton->text()));
  edtNumber->selectAll();
}

// Runs before edtNumberKeyPress. The arrows change the product without leaving the amount box, and
// are taken even at either end: on row 4 of 5 records, 4 + 1 < 5 fails and Down does nothing.
bool TfrmNuevoRubro::edtNumberKeyDown(QKeyEvent* Tecla) {
  if (Tecla->key() == Qt::Key_Down) {
    if (Productos.RecNo() + 1 < Productos.RecordCount()) IrAFila(Productos.RecNo() + 1);
    return true;
  }
  if (Tecla->key() == Qt::Key_Up) {
    if (Productos.RecNo() > 0) IrAFila(Productos.RecNo() - 1);
    return true;
  }
  return false;
}

bool TfrmNuevoRubro::edtNumberKeyPress(QKeyEvent* Tecla) {
  if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
    actGrabar->trigger();
    return true;
  }
  // The editing commands work as in any field; a paste would pass around the key filter.
  for (const QKeySequence::StandardKey comando :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
    if (Tecla->matches(comando)) return false;
  // Keys that edit or move the cursor, and keys without text, go to the box untouched. The empty
  // check must stay ahead of at(0) below.
  if (Tecla->key() == Qt::Key_Backspace || Tecla->key() == Qt::Key_Delete || Tecla->key() == Qt::Key_Left ||
      Tecla->key() == Qt::Key_Right || Tecla->key() == Qt::Key_Home || Tecla->key() == Qt::Key_End ||
      Tecla->text().isEmpty())
    return false;
  const QChar c = Tecla->text().at(0);
  // A letter never enters the amount: it looks for a product by name, starting from all the names
  // in table order, the current row and the name last reached.
  if (EsLetraRubro(c)) {
    QStringList nombres;
    const int campo = Productos.IndiceCampo(QStringLiteral("sNombre"));
    if (campo >= 0)
      for (int f = 0; f < Productos.RecordCount(); ++f) nombres << Productos.ValorEnFila(f, campo).toString();
    IrAFila(FilaPorLetra(nombres, Productos.RecNo(), c, m_ultimoNombre));
    return true;
  }
  // The key replaces the selection, so the rule sees the text without it: "," over the selected
  // "0,00" of a fresh window starts the amount at "0".
  QString sinSeleccion = edtNumber->text();
  // With "34" selected in "1234,50" the rule is given "12,50".
  if (edtNumber->hasSelectedText()) sinSeleccion.remove(edtNumber->selectionStart(), edtNumber->selectedText().size());
  if (!m_permitirDecimal && (c == QLatin1Char('.') || c == QLatin1Char(',') || c == SeparadorDecimal())) return true;
  // Three outcomes: no value drops the key; a different character is inserted here, over the
  // selection, and the typed one is swallowed; the same character returns false, so the box types
  // it itself.
  const std::optional<QChar> pasa = FiltrarTeclaImporte(sinSeleccion, c, true);
  if (!pasa) return true;
  if (*pasa != c) {
    edtNumber->insert(QString(*pasa));
    return true;
  }
  return false;
}

// Enter confirms from the grid as it does from the amount box; the other keys keep the grid's own
// behaviour.
bool TfrmNuevoRubro::ProductosGridKeyDown(QKeyEvent* Tecla) {
  if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
    actGrabar->trigger();
    return true;
  }
  return false;
}

// A click on a product hands the focus back, so typing goes on in the amount.
void TfrmNuevoRubro::ProductosGridCellClick() {
  if (edtNumber->isEnabled() && edtNumber->isVisible()) EnfocarEditSinPerderCursor(edtNumber);
}

// setColor without a group covers the inactive state too, so the selected row keeps its colour
// while the focus is in the amount box. The theme is read at each painting, not once as in
// FormCreate.
void TfrmNuevoRubro::ProductosGridPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  if (!(Opcion.state & QStyle::State_Selected)) return;
  const QColor seleccion = ObtenerTema().ColorSeleccion;
  Opcion.palette.setColor(QPalette::Highlight, seleccion);
  Opcion.palette.setColor(QPalette::HighlightedText, ColorFuenteContraste(seleccion));
}

bool TfrmNuevoRubro::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(Evento);
    // The order matters: arrows are tried first, and the second filter runs only if the first did
    // not take the key. True stops the key before the box sees it; keys posted by EnviarTecla pass
    // here as well.
    if (Objeto == edtNumber) return edtNumberKeyDown(tecla) || edtNumberKeyPress(tecla);
    if (Objeto == ProductosGrid && ProductosGridKeyDown(tecla)) return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void InstalarVentanaNuevoRubro() {
  InstalarFabricaVentana(QStringLiteral("TfrmNuevoRubro"), [](QWidget* Padre) { return new TfrmNuevoRubro(Padre); });
}
