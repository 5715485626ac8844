// The payment entry dialog's controls, its loading, showing and keys.
#include "payments/ui/ufrmpagar.h"

#include "checkout/ufiltroimporte.h"
#include "data/globales.h"  // EscribirLog, QuotedStr
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/MostrovaHeader.h"
#include "kit/uinputquery.h"
#include "kit/uventanas.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The dialog keeps this width on every show; CrearControles also uses it as the limit below which
// a screen counts as narrow.
constexpr int kAncho = 732;
// The least height FormShow gives the dialog, whatever rows are showing.
constexpr int kAltoMinimo = 96;
// The panels' heights, which the dialog's height is the sum of.
constexpr int kAltoTitulo = 44;
constexpr int kAltoTotal = 56;
constexpr int kAltoMedio = 48;
constexpr int kAltoVuelto = 40;
constexpr int kAltoPie = 52;
// Spare height in FormShow's sum, beyond the fixed rows, for the description text under the
// change.
constexpr int kMargen = 20;

// An Alto of 0 leaves the height to the layout, as the two keypad panels need; a positive one
// fixes it, so that FormShow can add up the constants and get the real height.
QFrame* Panel(QWidget* Padre, const char* Nombre, int Alto = 0) {
  auto* p = new QFrame(Padre);
  p->setObjectName(QString::fromLatin1(Nombre));
  if (Alto > 0) p->setFixedHeight(Alto);
  return p;
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto = {}) {
  auto* e = new QLabel(Texto, Padre);
  e->setObjectName(QString::fromLatin1(Nombre));
  return e;
}

// The fixed width lines the amount boxes up from row to row. The starting text lasts only until
// FormShow writes the real amounts.
QLineEdit* Importe(QWidget* Padre, const char* Nombre) {
  auto* e = new QLineEdit(QStringLiteral("0,00"), Padre);
  e->setObjectName(QString::fromLatin1(Nombre));
  e->setAlignment(Qt::AlignRight);
  QFont grande = e->font();
  grande.setPointSize(grande.pointSize() + 4);
  e->setFont(grande);
  e->setFixedWidth(124);
  return e;
}

// A keypad or medium button must not take the focus: TeclaNumerica sends its key to the widget
// that has it, so a focusable key would become its own target. Without auto-default, Enter is left
// to the OK button.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = new QPushButton(Texto, Padre);
  b->setObjectName(QString::fromLatin1(Nombre));
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  return b;
}

// The captions of one keypad, in the order of its buttons.
const char* const kCaptionsTeclado[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"};

}  // namespace

// The order matters: the actions connect to buttons CrearControles made, CargarCondiciones fills
// its cbTarjetas, and the theme is applied last, once the controls exist. The height of 404 is
// provisional, since FormShow computes the real one at each show.
TfrmPagar::TfrmPagar(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmPagar"));
  setWindowTitle(QStringLiteral("Medios de pago"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(kAncho, 404);
  CrearControles();
  CrearAcciones();
  CargarCondiciones();
  AplicarTemaFormulario(this);
}

TfrmPagar::~TfrmPagar() = default;

// Builds the rows from top to bottom and connects the boxes' signals at the very end: a
// recalculation writes to labels, combos and boxes from all over the dialog, so none may run
// before they exist.
void TfrmPagar::CrearControles() {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  TituloPanel = Panel(this, "TituloPanel", kAltoTitulo);
  auto* titulo = new QHBoxLayout(TituloPanel);
  CaptionTitulo =
      Etiqueta(TituloPanel, "CaptionTitulo", QStringLiteral("¿Confirma emitir el comprobante a Consumidor Final?"));
  QFont negrita = CaptionTitulo->font();
  negrita.setBold(true);
  CaptionTitulo->setFont(negrita);
  titulo->addWidget(CaptionTitulo, 1);
  raiz->addWidget(TituloPanel);

  auto* cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(8, 0, 8, 0);
  raiz->addLayout(cuerpo, 1);
  auto* izquierda = new QVBoxLayout;
  izquierda->setSpacing(0);
  cuerpo->addLayout(izquierda, 1);

  pnlTotal = Panel(this, "pnlTotal", kAltoTotal);
  auto* total = new QHBoxLayout(pnlTotal);
  lblTotal4 = Etiqueta(pnlTotal, "lblTotal4", QStringLiteral("Total"));
  lblTotal = Etiqueta(pnlTotal, "lblTotal");
  lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont grande = lblTotal->font();
  grande.setPointSize(grande.pointSize() * 2);
  grande.setBold(true);
  lblTotal->setFont(grande);
  total->addWidget(lblTotal4);
  total->addWidget(lblTotal, 1);
  izquierda->addWidget(pnlTotal);

  // One row per medium: the box, what it is, and the button that gives it the whole amount.
  auto Fila = [&](QFrame*& Fila, const char* Nombre, QLineEdit*& Edit, const char* NombreEdit,
                  std::initializer_list<QWidget*> Medio, QPushButton*& Btn, const char* NombreBoton,
                  const char* Tecla) {
    // The member pointers come in by reference, so one call creates the row and fills in the
    // panel, box and button members. The medium's widgets come in by value and must be created
    // before the call.
    Fila = Panel(this, Nombre, kAltoMedio);
    auto* l = new QHBoxLayout(Fila);
    l->setContentsMargins(0, 2, 0, 2);
    Edit = Importe(Fila, NombreEdit);
    l->addWidget(Edit);
    for (QWidget* w : Medio) {
      // These widgets were created as children of the dialog; the row takes them over, so hiding
      // its panel hides them too.
      w->setParent(Fila);
      l->addWidget(w, 1);
    }
    Btn = Boton(Fila, NombreBoton, QString::fromLatin1(Tecla));
    Btn->setFixedWidth(40);
    l->addWidget(Btn);
    izquierda->addWidget(Fila);
  };
  lblTotalEfectivo = Etiqueta(this, "lblTotalEfectivo", QStringLiteral("Efectivo"));
  Fila(pnlEfectivo, "pnlEfectivo", edtEfectivo, "edtEfectivo", {lblTotalEfectivo}, btnEfectivo, "btnEfectivo", "F5");
  // Both combos share the card row. Their entries follow the order of ListaCondPago and
  // ListaCuotas, because the select handlers use the combo's index to find the record.
  cbTarjetas = new QComboBox(this);
  cbTarjetas->setObjectName(QStringLiteral("cbTarjetas"));
  cbCuotas = new QComboBox(this);
  cbCuotas->setObjectName(QStringLiteral("cbCuotas"));
  cbCuotas->setMinimumWidth(104);
  Fila(pnlTarjeta, "pnlTarjeta", edtTarjeta, "edtTarjeta", {cbTarjetas, cbCuotas}, btnTarjeta, "btnTarjeta", "F6");
  lblMPQR = Etiqueta(this, "lblMPQR", QStringLiteral("Mercado Pago (QR)"));
  Fila(pnlMPQR, "pnlMPQR", edtMPQR, "edtMPQR", {lblMPQR}, btnMPQR, "btnMPQR", "F7");
  lblMPPoint = Etiqueta(this, "lblMPPoint", QStringLiteral("Mercado Pago (Point)"));
  Fila(pnlMPPoint, "pnlMPPoint", edtMPPoint, "edtMPPoint", {lblMPPoint}, btnMPPoint, "btnMPPoint", "F8");
  lblClover = Etiqueta(this, "lblClover", QStringLiteral("Clover - First Data"));
  Fila(pnlClover, "pnlClover", edtClover, "edtClover", {lblClover}, btnClover, "btnClover", "F9");

  pnlVuelto = Panel(this, "pnlVuelto", kAltoVuelto);
  auto* vuelto = new QHBoxLayout(pnlVuelto);
  lblVueltoText = Etiqueta(pnlVuelto, "lblVueltoText", QStringLiteral("Vuelto"));
  lblVuelto = Etiqueta(pnlVuelto, "lblVuelto");
  lblVuelto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont mediana = lblVuelto->font();
  mediana.setPointSize(mediana.pointSize() + 4);
  mediana.setBold(true);
  lblVuelto->setFont(mediana);
  vuelto->addWidget(lblVueltoText);
  vuelto->addWidget(lblVuelto, 1);
  izquierda->addWidget(pnlVuelto);
  // Filled by edtEfectivoChange when a card plan applies, and empty otherwise. The stretch after
  // it keeps the rows together at the top when the dialog is taller than they are.
  lblDescripcionPago = Etiqueta(this, "lblDescripcionPago");
  lblDescripcionPago->setWordWrap(true);
  izquierda->addWidget(lblDescripcionPago);
  izquierda->addStretch(1);

  // Two keypads of twelve keys: SpeedButton1 to 12 beside the amounts, 13 to 24 in two rows under
  // them for a screen too narrow for the first; the quick amounts go with the first.
  pnlNumerico = Panel(this, "pnlNumerico");
  auto* teclas = new QGridLayout(pnlNumerico);
  teclas->setContentsMargins(0, 0, 0, 0);
  pnlNumerico1 = Panel(this, "pnlNumerico1");
  auto* teclas1 = new QGridLayout(pnlNumerico1);
  teclas1->setContentsMargins(0, 0, 0, 0);
  // One loop fills both keypads, with i % 12 choosing the caption. Key 11 is "<-" at row 3, column
  // 2 of the first; key 13 is "2" at row 0, column 1 of the second, and key 23 is "<-" at row 1,
  // column 5. Object names count from 1, the array from 0.
  for (int i = 0; i < 24; ++i) {
    const QString caption = QString::fromLatin1(kCaptionsTeclado[i % 12]);
    QWidget* padre = i < 12 ? pnlNumerico : pnlNumerico1;
    SpeedButtons[i] = Boton(padre, "", caption);
    SpeedButtons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    SpeedButtons[i]->setMinimumSize(52, 40);
    if (i < 12) teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    else teclas1->addWidget(SpeedButtons[i], (i - 12) / 6, (i - 12) % 6);
    // The caption is captured by value because the local one ends with each turn of the loop.
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, caption] { TeclaNumerica(caption); });
  }
  // The quick amounts take the fourth column, beside the three of the keys. Their captions stay
  // empty until FormShow picks them for the amount due.
  for (int i = 0; i < 4; ++i) {
    btnMonto[i] = Boton(pnlNumerico, "", QString());
    btnMonto[i]->setObjectName(QStringLiteral("btnMonto%1").arg(i + 1));
    btnMonto[i]->setMinimumSize(64, 40);
    teclas->addWidget(btnMonto[i], i, 3);
    connect(btnMonto[i], &QPushButton::clicked, this, [this, i] { btnMontoClick(i); });
  }
  cuerpo->addWidget(pnlNumerico, 0, Qt::AlignTop);
  raiz->addWidget(pnlNumerico1);
  // Decided once, at creation: later shows keep the same keypad even if the screen changes. With
  // no screen to ask, the keypad beside the amounts is used.
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  const bool angosta = pantalla && pantalla->availableGeometry().width() < kAncho;
  pnlNumerico->setVisible(!angosta);
  pnlNumerico1->setVisible(angosta);

  Pie = Panel(this, "Pie", kAltoPie);
  auto* pie = new QHBoxLayout(Pie);
  lblInfo = Etiqueta(Pie, "lblInfo");
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), Pie);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnCancelar->setAutoDefault(false);
  btnAceptar = new QPushButton(QStringLiteral("OK"), Pie);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  btnAceptar->setDefault(true);
  pie->addWidget(lblInfo, 1);
  pie->addWidget(btnCancelar);
  pie->addWidget(btnAceptar);
  raiz->addWidget(Pie);

  // The filter sees a key before the box does, and textChanged reports what was accepted as well
  // as what the code writes. The card box has its own handler, because typing there also switches
  // the customer display.
  for (QLineEdit* e : {edtEfectivo, edtTarjeta, edtMPQR, edtMPPoint, edtClover}) {
    e->installEventFilter(this);
    if (e == edtTarjeta) connect(e, &QLineEdit::textChanged, this, [this] { edtTarjetaChange(); });
    else connect(e, &QLineEdit::textChanged, this, [this] { edtEfectivoChange(); });
  }
  // A label has no click signal, so eventFilter watches for the mouse release on these four and
  // treats it as their medium's button.
  for (QLabel* l : {lblTotalEfectivo, lblMPQR, lblMPPoint, lblClover}) l->installEventFilter(this);
  // QComboBox emits activated for the user's choice alone, not for setCurrentIndex, so code that
  // changes the entry must call the select handler itself.
  connect(cbTarjetas, &QComboBox::activated, this, [this] { cbTarjetasSelect(); });
  connect(cbCuotas, &QComboBox::activated, this, [this] { cbCuotasSelect(); });
}

// Each command is a single action that its function key and its button both trigger, so enabling
// or disabling the action governs both ways in.
void TfrmPagar::CrearAcciones() {
  auto Accion = [this](const char* Nombre, const QString& Texto, Qt::Key Tecla, void (TfrmPagar::*Hacer)()) {
    QAction* a = CrearAccion(this, QString::fromLatin1(Nombre), Texto, {QKeySequence(Tecla)});
    a->setToolTip(Texto);
    connect(a, &QAction::triggered, this, Hacer);
    return a;
  };
  actGrabar = Accion("actGrabar", QStringLiteral("OK"), Qt::Key_F10, &TfrmPagar::actGrabarExecute);
  actCancelar = Accion("actCancelar", QStringLiteral("Cancelar"), Qt::Key_Escape, &TfrmPagar::actCancelarExecute);
  actEfectivo = Accion("actEfectivo", QStringLiteral("Efectivo (F5)"), Qt::Key_F5, &TfrmPagar::actEfectivoExecute);
  actTarjeta = Accion("actTarjeta", QStringLiteral("Tarjeta (F6)"), Qt::Key_F6, &TfrmPagar::actTarjetaExecute);
  actMPQR = Accion("actMPQR", QStringLiteral("Mercado Pago (F7)"), Qt::Key_F7, &TfrmPagar::actMPQRExecute);
  actMPPoint =
      Accion("actMPPoint", QStringLiteral("Mercado Pago Point (F8)"), Qt::Key_F8, &TfrmPagar::actMPPointExecute);
  actClover = Accion("actClover", QStringLiteral("Clover (F9)"), Qt::Key_F9, &TfrmPagar::actCloverExecute);
  // Nothing can be confirmed before FormShow has loaded an amount due; it enables the action at
  // the end of its work.
  actGrabar->setEnabled(false);
  connect(btnAceptar, &QPushButton::clicked, actGrabar, &QAction::trigger);
  connect(btnCancelar, &QPushButton::clicked, actCancelar, &QAction::trigger);
  const std::pair<QPushButton*, QAction*> botones[] = {{btnEfectivo, actEfectivo},
                                                       {btnTarjeta, actTarjeta},
                                                       {btnMPQR, actMPQR},
                                                       {btnMPPoint, actMPPoint},
                                                       {btnClover, actClover}};
  for (const auto& [boton, accion] : botones) {
    boton->setToolTip(accion->text());
    connect(boton, &QPushButton::clicked, accion, &QAction::trigger);
  }
}

// The card types and their plans, read once. A failure leaves the lists empty: the dialog then
// offers no card.
void TfrmPagar::CargarCondiciones() {
  // ListaCondPago and cbTarjetas are emptied and filled together, since entry n of one must
  // describe entry n of the other.
  ListaCondPago.Clear();
  ListaCuotas.Clear();
  cbTarjetas->clear();
  try {
    (void)CreaEstructura(QStringLiteral("TiposCondPago"), TiposCondPago);
    // A type with no bActivo value counts as active; just "F" excludes it. If the query fails the
    // combo is still empty, and FormShow then hides the card row.
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM TiposCondPago WHERE (bActivo IS NULL OR bActivo<>") +
                                QuotedStr(QStringLiteral("F")) +
                                QStringLiteral(") AND DeletedOn IS NULL ORDER BY sDescripcion"),
                            TiposCondPago))
      return;
    for (TiposCondPago.First(); !TiposCondPago.Eof(); TiposCondPago.Next()) {
      auto registro = std::make_unique<TTiposcondpago>();
      registro->id = TiposCondPago.FieldByName(QStringLiteral("id")).AsString();
      registro->scondpago = TiposCondPago.FieldByName(QStringLiteral("sCondPago")).AsString();
      ListaCondPago.Add(std::move(registro));
      cbTarjetas->addItem(TiposCondPago.FieldByName(QStringLiteral("sDescripcion")).AsString());
    }
    // Below data version 11 the plans are not read, so HayPlanes stays false and a card amount is
    // taken as typed, without a coefficient.
    if (VersionParametros >= 11)
      (void)CargarQueryDesdeFS(QStringLiteral("SELECT *, CAST(iCuota AS TEXT) || ") +
                                   QuotedStr(QStringLiteral(" Cuota(s)")) +
                                   QStringLiteral(" AS sDescripcion FROM CuotasXCondPago WHERE DeletedOn IS NULL "
                                                  "ORDER BY sCondPago, iCuota"),
                               CuotasXCondPago);
  } catch (const std::exception& e) {
    // The try also covers the plans' query, so an error there drops the card types already loaded:
    // better no card than a card without its plan's interest.
    EscribirLog(QStringLiteral("TfrmPagar: no se cargaron las tarjetas: ") + QString::fromUtf8(e.what()));
    ListaCondPago.Clear();
    cbTarjetas->clear();
  }
}

// Tells whether a coefficient can be applied now. The plans table carries the filter
// cbTarjetasSelect set, so the count is of the chosen card type's plans, not of the whole table.
bool TfrmPagar::HayPlanes() {
  return TiposCondPago.Active() && !TiposCondPago.IsEmpty() && VersionParametros >= 11 && CuotasXCondPago.Active() &&
         CuotasXCondPago.RecordCount() > 0;
}

// Runs at each show, since the dialog is kept between sales: the amounts of the previous one have
// to be replaced here.
void TfrmPagar::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // A window restored from the task bar keeps what the cashier typed.
  if (Evento->spontaneous()) return;
  // Without a window manager nothing gives the dialog the keyboard.
  raise();
  // FormShow comes after the activation because it ends by giving the focus to the cash box.
  activateWindow();
  FormShow();
}

// Prepares the dialog for a new amount due. The card type is selected first, as that moves the
// whole amount to the card box; the amounts written further down then replace it with the cash
// proposal.
void TfrmPagar::FormShow() {
  pnlClover->hide();
  const bool hayTarjetas = TiposCondPago.Active() && !TiposCondPago.IsEmpty() && cbTarjetas->count() > 0;
  if (hayTarjetas) {
    try {
      // Changing the entry from code does not emit activated, hence the explicit call, which loads
      // the first type's plans and filter.
      cbTarjetas->setCurrentIndex(0);
      cbTarjetasSelect();
    } catch (const std::exception& e) {
      // A failure while loading the plans is logged and the dialog still opens, with the card row
      // shown.
      EscribirLog(QStringLiteral("TfrmPagar: ") + QString::fromUtf8(e.what()));
    }
  }
  static const char* const kMontos[3][4] = {
      {"10", "20", "50", "100"}, {"50", "100", "200", "500"}, {"100", "200", "500", "1000"}};
  // The notes offered grow with the amount due: below 100 the first row, from 100 the second, from
  // 500 the third. An amount of 350 gives scale 1, so the buttons read 50, 100, 200 and 500.
  const int escala = TotalAdeudado >= Currency(500) ? 2 : TotalAdeudado >= Currency(100) ? 1 : 0;
  for (int i = 0; i < 4; ++i) btnMonto[i]->setText(QString::fromLatin1(kMontos[escala][i]));

  QString info = QStringLiteral("Efectivo (F5) - Tarjeta (F6)");
  pnlTarjeta->setVisible(hayTarjetas);
  // While the flag is set, the boxes' change handlers return at once. Without it each setText
  // would recalculate with some amounts of this sale and some of the last.
  m_recalculando = true;
  lblTotal->setText(AgregarSimboloMoneda(CurrencyATextoConMiles(2, TotalAdeudado)));
  // Cash for the whole amount is the proposal. btnMontoClick compares the box with this same text
  // to know that the proposal is still there, so both must format it alike.
  edtEfectivo->setText(CurrencyATexto(2, TotalAdeudado));
  for (QLineEdit* e : {edtTarjeta, edtMPQR, edtMPPoint, edtClover}) e->setText(CurrencyATexto(2, Currency()));
  m_recalculando = false;

  // The QR row needs both credentials, and Point needs a device name besides; a value of blanks
  // counts as missing.
  const bool mp = !mpClient_id.trimmed().isEmpty() && !mpClient_secret.trimmed().isEmpty();
  pnlMPQR->setVisible(mp);
  if (mp) info += QStringLiteral(" - Mercado Pago QR (F7)");
  const bool point = mp && !mpDevice_Name.trimmed().isEmpty();
  pnlMPPoint->setVisible(point);
  if (point) info += QStringLiteral(" - Mercado Pago Point (F8)");
  // The local shared_ptr keeps the connector alive through the checks. It may be empty, and a
  // connector that is connected but not ready does not show the row either.
  const std::shared_ptr<TCloverConnector> clover = ConectorClover();
  const bool hayClover = clover && clover->Conectado() && clover->Listo();
  pnlClover->setVisible(hayClover);
  if (hayClover) info += QStringLiteral(" - Clover (F9)");
  lblInfo->setText(info);

  // The rows always present add up to 44 + 56 + 48 + 40 + 20 + 52 = 260. The card row makes it
  // 308, and each electronic medium shown adds another 48. A new row must be added here as well as
  // in CrearControles.
  int alto = kAltoTitulo + kAltoTotal + kAltoMedio + (hayTarjetas ? kAltoMedio : 0) + kAltoVuelto + kMargen + kAltoPie;
  for (bool mostrado : {mp, point, hayClover})
    if (mostrado) alto += kAltoMedio;
  // isVisibleTo asks whether the panel would show with the dialog, whatever the dialog's own state
  // on screen. The keypad under the rows adds its height; the one beside them just sets a minimum,
  // together with the title and the foot.
  if (pnlNumerico1->isVisibleTo(this)) alto += pnlNumerico1->sizeHint().height();
  alto = std::max(
      kAltoMinimo,
      std::max(alto, pnlNumerico->isVisibleTo(this) ? pnlNumerico->sizeHint().height() + kAltoTitulo + kAltoPie : 0));
  // The hidden rows leave the layout's minimum first, so the height can shrink to theirs.
  layout()->activate();
  resize(kAncho, alto);

  actGrabar->setEnabled(true);
  m_mostrada = true;
  // The boxes were written with the handlers off, so this one call computes the change, total and
  // colours for the new amounts.
  edtEfectivoChange();
  edtEfectivo->setFocus();
  edtEfectivo->selectAll();
}

void TfrmPagar::TeclaNumerica(const QString& Caption) {
  // The key goes to the box that has the focus, as if typed, after the click: so it meets the
  // same filter a typed key does.
  QWidget* campo = QApplication::focusWidget();
  // With the focus outside this dialog, or nowhere, the key goes to the cash box.
  if (!campo || campo->window() != this) campo = edtEfectivo;
  // "<-" and "." are dealt with first because they have no digit value. For the rest, Qt's digit
  // keys are consecutive: "7" gives Qt::Key_0 + 7, which is Qt::Key_7.
  if (Caption == QLatin1String("<-")) PublicarTeclaEnCampo(campo, Qt::Key_Backspace, QStringLiteral("\b"));
  else if (Caption == QLatin1String(".")) PublicarTeclaEnCampo(campo, Qt::Key_Period, QStringLiteral("."));
  else PublicarTeclaEnCampo(campo, Qt::Key_0 + Caption.at(0).digitValue(), Caption.left(1));
}

void TfrmPagar::btnMontoClick(int Indice) {
  if (Indice < 0 || Indice > 3) return;
  // The proposed amount is replaced by the first note, then the notes add up.
  if (edtEfectivo->text() == CurrencyATexto(2, TotalAdeudado)) edtEfectivo->clear();
  // With 80 due, the first press of 50 clears the proposed 80 and leaves 50; a press of 20 then
  // makes 70. Writing the box triggers the recalculation, and the selection left on it lets a
  // typed digit start a new amount.
  edtEfectivo->setText(SumarMontoRapido(edtEfectivo->text(), btnMonto[Indice]->text()));
  edtEfectivo->setFocus();
  edtEfectivo->selectAll();
}

// Returns true when the key is used up here and the box must not see it, false when the box
// handles it as usual.
bool TfrmPagar::FiltrarTecla(QLineEdit* Edit, QKeyEvent* Tecla) {
  // The editing commands work as in any field.
  for (const QKeySequence::StandardKey Comando :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
    if (Tecla->matches(Comando)) return false;
  if (Tecla->matches(QKeySequence::Paste)) return true;  // a paste would pass around the filter
  // Enter is used up so that it does not also reach the dialog's default button and confirm a
  // second time.
  if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
    PedirCustomerDisplay(QStringLiteral("Pagar, MPQR Key Press"));
    actGrabar->trigger();
    return true;
  }
  // Keys that move, delete or carry no text pass through. The test for empty text also protects
  // the at(0) calls below, which need at least one character.
  if (Tecla->key() == Qt::Key_Backspace || Tecla->key() == Qt::Key_Delete || Tecla->key() == Qt::Key_Left ||
      Tecla->key() == Qt::Key_Right || Tecla->key() == Qt::Key_Home || Tecla->key() == Qt::Key_End ||
      Tecla->key() == Qt::Key_Tab || Tecla->key() == Qt::Key_Backtab || Tecla->text().isEmpty())
    return false;
  // A typed character replaces the selection, so the filter must judge the text as it will be
  // without it. With the whole box selected, as after choosing a medium, it sees an empty text.
  QString sinSeleccion = Edit->text();
  if (Edit->hasSelectedText()) sinSeleccion.remove(Edit->selectionStart(), Edit->selectedText().size());
  // Three outcomes: no value rejects the key, a different character is inserted in its place, and
  // the same one is left for the box to type.
  const std::optional<QChar> pasa = FiltrarTeclaImporte(sinSeleccion, Tecla->text().at(0), false);
  PedirCustomerDisplay(QStringLiteral("Pagar, MPQR Key Press"));
  if (!pasa) return true;
  if (*pasa != Tecla->text().at(0)) {
    // insert replaces the selection and emits textChanged just as typing does, so the
    // recalculation still follows.
    Edit->insert(QString(*pasa));
    return true;
  }
  return false;
}

bool TfrmPagar::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress)
    for (QLineEdit* e : {edtEfectivo, edtTarjeta, edtMPQR, edtMPPoint, edtClover})
      if (Objeto == e) return FiltrarTecla(e, static_cast<QKeyEvent*>(Evento));
  // The label's own handling is not stopped: after the medium is chosen the event goes on to the
  // base class.
  if (Evento->type() == QEvent::MouseButtonRelease) {
    if (Objeto == lblTotalEfectivo) actEfectivoExecute();
    else if (Objeto == lblMPQR) actMPQRExecute();
    else if (Objeto == lblMPPoint) actMPPointExecute();
    else if (Objeto == lblClover) actCloverExecute();
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmPagar::PedirCustomerDisplay(const QString& Lugar) {
  if (BroadcastCustomerDisplay) BroadcastCustomerDisplay(Lugar);
}

void TfrmPagar::ModoCustomerDisplay(int Modo) {
  if (SetEstadoCustomerDisplay) SetEstadoCustomerDisplay(Modo);
}

// Esc, F10's counterpart for leaving, and the Cancel button both come here, and the display is
// updated before done ends the modal loop.
void TfrmPagar::actCancelarExecute() {
  ModoCustomerDisplay(7);
  PedirCustomerDisplay(QStringLiteral("Pagar, al Cancelar"));
  done(mrCancel);
}

// QDialog turns some ways of leaving into reject, so it is sent through the same path and the
// customer display is told then too.
void TfrmPagar::reject() { actCancelarExecute(); }

// The display gets the same mode as on cancelling, before the base class deals with the closing.
void TfrmPagar::closeEvent(QCloseEvent* Evento) {
  ModoCustomerDisplay(7);
  PedirCustomerDisplay(QStringLiteral("Pagar, al Cerrar la Ventana"));
  TfrmBase::closeEvent(Evento);
}

// The factory creates the dialog by name, with Padre as its Qt parent, which deletes it when it
// goes itself.
void InstalarVentanaPagar() {
  InstalarFabricaVentana(QStringLiteral("TfrmPagar"), [](QWidget* Padre) -> QWidget* { return new TfrmPagar(Padre); });
}
