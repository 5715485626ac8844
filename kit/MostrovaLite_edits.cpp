// The labelled edits of the Lite set and their number edits.
#include "kit/MostrovaLite.h"
#include "kit/MostrovaLite_iconos.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ukeyboard.h"
#include "data/globales.h"
#include "settings/variables_configuracion.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor kGrisTitulo(0xA8, 0xAF, 0xB8);

// Only the one role changes: the rest of the widget's palette is copied and set back as it was.
void AsignarColor(QWidget* w, QPalette::ColorRole rol, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(rol, c);
  w->setPalette(pal);
}

// Numbers read and written with the locale decimal separator and never a grouping one.
QLocale LocaleNumeros() {
  // The options go on a local copy, so the program's default locale is untouched. With grouping
  // rejected, "1.234" fails to parse where the dot is the grouping mark, instead of quietly
  // reading as 1234.
  QLocale loc;
  loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return loc;
}

// The minimum is tested last, so it wins if the two limits are ever crossed. NaN fails both
// comparisons and would come out unchanged, which is why the callers replace non-finite values
// with 0 themselves.
double Acotar(double v, double minimo, double maximo) {
  if (v > maximo) v = maximo;
  if (v < minimo) v = minimo;
  return v;
}

}  // namespace

// --- Opening the keyboard ----------------------------------------------------------------------

void AbrirTecladoLite(QWidget* componente, QLineEdit* destino) {
  AbrirTecladoPara(componente, destino);
}

void AvisarTecladoEnfocado(QLineEdit* edit) {
  TecladoEnfocado(edit);
}

// --- Key filters -------------------------------------------------------------------------------

int CodigoTeclaWindows(int TeclaQt, Qt::KeyboardModifiers Modificadores) {
  // The digit 7 gives 55 from the main row and 103 from the keypad, so both ranges must be listed
  // in TeclaPasaSpinEdit.
  if (TeclaQt >= Qt::Key_0 && TeclaQt <= Qt::Key_9) {
    const int digito = TeclaQt - Qt::Key_0;
    return (Modificadores & Qt::KeypadModifier) ? 96 + digito : 48 + digito;
  }
  switch (TeclaQt) {
    case Qt::Key_Backspace: return 8;
    // Shift+Tab arrives as its own Qt key. Without sharing code 9 it would map to 0, be dropped by
    // the whole-number edit, and focus could not move backwards out of it.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Minus: return (Modificadores & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Plus: return (Modificadores & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Period: return (Modificadores & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Comma: return 188;
    default: break;
  }
  if (TeclaQt >= Qt::Key_A && TeclaQt <= Qt::Key_Z) return TeclaQt;  // same codes
  return 0;
}

bool TeclaPasaSpinEdit(int CodigoWindows) {
  return CodigoWindows == 8 || CodigoWindows == 9 || (CodigoWindows >= 37 && CodigoWindows <= 40) ||
         CodigoWindows == 46 || (CodigoWindows >= 48 && CodigoWindows <= 57) ||
         (CodigoWindows >= 96 && CodigoWindows <= 105);
}

// The filter compares single characters, so only the first one of the locale's text is kept.
QChar SeparadorDecimalLocal() {
  const QString sep = QLocale().decimalPoint();
  return sep.isEmpty() ? QChar('.') : sep.at(0);
}

// With "," as separator, typing "." after "12" returns ",", while typing it after "12,5" returns
// nothing because the text already holds one.
std::optional<QChar> FiltrarCaracterFloat(const QString& TextoActual, QChar Caracter, QChar Separador) {
  if (Caracter == QChar('.') || Caracter == Separador) {
    if (TextoActual.contains(Separador)) return std::nullopt;
    return Separador;
  }
  // The sign is accepted only as the first character of an empty text: with "0,00" still in the
  // edit it is discarded until that is cleared.
  if (Caracter == QChar('-')) {
    if (!TextoActual.isEmpty()) return std::nullopt;
    return Caracter;
  }
  // Backspace and Enter arrive as characters too, and must be let through or the edit would never
  // receive them.
  if ((Caracter >= QChar('0') && Caracter <= QChar('9')) || Caracter == QChar('\b') || Caracter == QChar('\r'))
    return Caracter;
  return std::nullopt;
}

// --- TLiteSpinEdit -----------------------------------------------------------------------------

TLiteSpinEdit::TLiteSpinEdit(QWidget* parent) : QLineEdit(parent) { setText(QStringLiteral("0")); }

// Empty, non-numeric or overflowing text counts as 0 and is then limited: "3000000000" does not
// fit 32 bits and gives 0, not Maximo, and an empty edit with Minimo 5 gives 5. The text on screen
// is not corrected.
qint32 TLiteSpinEdit::ObtenerValor() const {
  bool ok = false;
  qint32 v = text().toInt(&ok, 10);
  if (!ok) v = 0;
  if (v > Maximo) v = Maximo;
  if (v < Minimo) v = Minimo;
  return v;
}

void TLiteSpinEdit::AsignarValor(qint32 Valor) {
  if (Valor > Maximo) Valor = Maximo;
  if (Valor < Minimo) Valor = Minimo;
  setText(QString::number(Valor));
}

// --- TLiteFloatSpinEdit ------------------------------------------------------------------------

TLiteFloatSpinEdit::TLiteFloatSpinEdit(QWidget* parent) : QLineEdit(parent) {
  // Built with the locale separator so that ObtenerValor can parse it back. AsignarValor(0) writes
  // a plain "0" instead.
  setText(QStringLiteral("0") + SeparadorDecimalLocal() + QStringLiteral("00"));
}

// Unreadable text, an infinity or NaN becomes 0 before the limits apply, so the result can still
// be Minimo. Rounding to Decimales is the last step.
double TLiteFloatSpinEdit::ObtenerValor() const {
  bool ok = false;
  double v = LocaleNumeros().toDouble(text().trimmed(), &ok);
  if (!ok || !std::isfinite(v)) v = 0.0;
  v = Acotar(v, Minimo, Maximo);
  return double(RedondearNDecimales(Decimales, v));
}

void TLiteFloatSpinEdit::AsignarValor(double Valor) {
  if (!std::isfinite(Valor)) Valor = 0.0;
  double v = double(RedondearNDecimales(Decimales, Acotar(Valor, Minimo, Maximo)));
  // Negative zero compares equal to 0.0, so this assignment replaces it with the positive one.
  if (v == 0.0) v = 0.0;  // no "-0"
  // The 'g' format drops trailing zeros: 12.5 is shown as "12,5" in a comma locale, not "12,50".
  // Fifteen digits hold the default Maximo with two decimals, 12 digits in all, without turning to
  // exponent notation.
  setText(LocaleNumeros().toString(v, 'g', 15));
}

// --- Labelled edits ----------------------------------------------------------------------------

TMostrovaLiteMaterialEditBase::TMostrovaLiteMaterialEditBase(QWidget* owner, QLineEdit* edit)
    : TMostrovaLiteBase(owner), EditInterno_(edit) {
  const TMostrovaTheme& tema = ObtenerTema();
  setFrameShape(QFrame::NoFrame);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);

  Titulo = new QLabel(QStringLiteral("Buscar"), this);
  Titulo->setContentsMargins(4, 4, 4, 4);
  QFont negrita = Titulo->font();
  negrita.setBold(true);
  Titulo->setFont(negrita);
  AsignarColor(Titulo, QPalette::WindowText, kGrisTitulo);
  capa->addWidget(Titulo);

  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(4, 4, 4, 4);
  fila->setSpacing(4);
  // The derived constructors pass the edit without a parent; from here on this control owns it and
  // deletes it.
  EditInterno_->setParent(this);
  EditInterno_->setFrame(false);
  fila->addWidget(EditInterno_, 1);
  BotonTeclado = CrearBotonTeclado(this, 12);
  fila->addWidget(BotonTeclado, 0, Qt::AlignRight | Qt::AlignVCenter);
  capa->addLayout(fila, 1);
  Q_UNUSED(tema);
  // During construction a virtual call runs this class's version, so an override in a derived
  // control would not be reached from here. EditInterno_ is already set by the initialiser list.
  AplicarTema();

  // From now on the edit's events pass through eventFilter first, which uses Titulo, so the label
  // has to exist by this point.
  EditInterno_->installEventFilter(this);
  connect(BotonTeclado, &QAbstractButton::clicked, this, &TMostrovaLiteMaterialEditBase::MostrarTeclado);
}

void TMostrovaLiteMaterialEditBase::AsignarTexto(const QString& Texto) {
  if (Texto == Texto_) return;
  Texto_ = Texto;
  Titulo->setText(Texto);
}

// The title's colour is not set here; the constructor and the focus events handle it. The
// background and underline need only a repaint, since paintEvent reads the theme each time.
void TMostrovaLiteMaterialEditBase::AplicarTema() {
  const TMostrovaTheme& tema = ObtenerTema();
  QPalette pal = EditInterno_->palette();
  pal.setColor(QPalette::Base, tema.ColorFondo);
  pal.setColor(QPalette::Text, tema.ColorTexto);
  EditInterno_->setPalette(pal);
  update();
}

void TMostrovaLiteMaterialEditBase::MostrarTeclado() { AbrirTecladoLite(this, EditInterno_); }

void TMostrovaLiteMaterialEditBase::ActualizarBotonTeclado() { BotonTeclado->setVisible(MostrarBotonTeclado); }

// The background covers the whole control before the underline is drawn over it: two pixels in the
// accent colour while focused, one grey pixel otherwise.
void TMostrovaLiteMaterialEditBase::paintEvent(QPaintEvent*) {
  const TMostrovaTheme& tema = ObtenerTema();
  QPainter p(this);
  p.fillRect(rect(), tema.ColorFondo);
  if (Enfocado)
    p.fillRect(QRect(0, height() - 2, width(), 2), tema.ColorAcento);
  else
    p.fillRect(QRect(0, height() - 1, width(), 1), kGrisTitulo);
}

bool TMostrovaLiteMaterialEditBase::FiltrarTecla(QKeyEvent*) { return false; }

// Focus events are only observed and still reach the edit, which needs them for its cursor.
// Returning true for a key is what stops it from being typed.
bool TMostrovaLiteMaterialEditBase::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == EditInterno_) {
    switch (evento->type()) {
      case QEvent::FocusIn:
        Enfocado = true;
        update();
        AsignarColor(Titulo, QPalette::WindowText, ObtenerTema().ColorAcento);
        // Only TMostrovaLiteMaterialEdit sets SigueTeclado; focusing a number edit does not
        // retarget the keyboard.
        if (SigueTeclado) AvisarTecladoEnfocado(EditInterno_);
        break;
      case QEvent::FocusOut:
        Enfocado = false;
        update();
        AsignarColor(Titulo, QPalette::WindowText, kGrisTitulo);
        break;
      case QEvent::KeyPress:
        if (FiltrarTecla(static_cast<QKeyEvent*>(evento))) return true;
        break;
      default:
        break;
    }
  }
  return TMostrovaLiteBase::eventFilter(objeto, evento);
}

TMostrovaLiteMaterialEdit::TMostrovaLiteMaterialEdit(QWidget* owner)
    : TMostrovaLiteMaterialEditBase(owner, new QLineEdit) {
  Edit = EditInterno();
  SigueTeclado = true;
}

TMostrovaLiteMaterialSpinEdit::TMostrovaLiteMaterialSpinEdit(QWidget* owner)
    : TMostrovaLiteMaterialEditBase(owner, new TLiteSpinEdit) {
  // The cast holds because this same constructor created the inner edit as a TLiteSpinEdit. Edit
  // is a second pointer to it, not another owner.
  Edit = static_cast<TLiteSpinEdit*>(EditInterno());
}

// The sense is inverted: a key that passes returns false so the edit handles it. Only key presses
// are screened, so text pasted from the context menu is left for ObtenerValor to deal with.
bool TMostrovaLiteMaterialSpinEdit::FiltrarTecla(QKeyEvent* evento) {
  return !TeclaPasaSpinEdit(CodigoTeclaWindows(evento->key(), evento->modifiers()));
}

TMostrovaLiteMaterialFloatSpinEdit::TMostrovaLiteMaterialFloatSpinEdit(QWidget* owner)
    : TMostrovaLiteMaterialEditBase(owner, new TLiteFloatSpinEdit) {
  Edit = static_cast<TLiteFloatSpinEdit*>(EditInterno());
  // Both reading and writing round to this many decimals.
  Edit->Decimales = 2;
}

bool TMostrovaLiteMaterialFloatSpinEdit::FiltrarTecla(QKeyEvent* evento) {
  const QString texto = evento->text();
  // Keys that type no character (arrows, Delete, Home) and shortcuts are not characters.
  if (texto.size() != 1 || (evento->modifiers() & Qt::ControlModifier)) return false;
  // Tab carries a character that the filter would discard, which would trap the focus in the edit.
  if (texto.at(0) == QChar('\t')) return false;
  const std::optional<QChar> tomado = FiltrarCaracterFloat(Edit->text(), texto.at(0), SeparadorDecimalLocal());
  if (!tomado) return true;
  // An unchanged character is left to the edit's own handling, so digits, Backspace and Enter
  // behave normally.
  if (*tomado == texto.at(0)) return false;
  // Reached when "." was turned into another separator: it goes in at the cursor, replacing any
  // selection, and the original key is swallowed so that "." is not typed as well.
  Edit->insert(QString(*tomado));
  return true;
}
