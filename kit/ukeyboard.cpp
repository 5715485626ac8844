/*
 * Turns a press on an on-screen key into Qt key events on the edit being served. A press goes from
 * the key's caption to a stroke (ElegirPulsacion), waits in the event queue, becomes a Qt key with
 * its text (EventoDePulsacion) and is delivered by EnviarPulsacion as a shortcut or a key press,
 * then a release. The layout name read at the press is used for both conversions, because the
 * stroke chosen for "@" only yields "@" under the same layout. The window puts the focus back on
 * its target before a stroke is queued. Opening a keyboard replaces the single shared window,
 * while closing only hides it.
 */
#include "kit/ukeyboard.h"

#include "kit/MostrovaHeader.h"
#include "kit/uformbase.h"
#include "data/globales.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

bool BotonTecladoEnEdits = false;

// --- Key strokes --------------------------------------------------------------------------------

namespace {

// Held in a function-local static, so it exists from the first call whatever the initialization
// order of other units. It stays empty until a reader is set.
std::function<QString()>& LectorDistribucion() {
  static std::function<QString()> lector;
  return lector;
}

bool EsLatinoamericana(const QString& Distribucion) {
  return Distribucion.compare(kDistribucionLatinoamericana, Qt::CaseInsensitive) == 0;
}

// "F1" ... "F12": the number of the function key; 0 for any other caption.
int NumeroTeclaFuncion(const QString& Caption) {
  // The size test protects at(0) from an empty caption and keeps the single letter "F", shown
  // while Shift is down, from being taken for a function key.
  if (Caption.size() < 2 || Caption.at(0) != QLatin1Char('F')) return 0;
  bool ok = false;
  const int n = Caption.mid(1).toInt(&ok);
  return ok && n >= 1 && n <= 12 ? n : 0;
}

// The character a digit key gives with Shift: the Latin American layout's, or the US layout's
// for any other layout name.
QChar DigitoConShift(int Tecla, bool Latinoamericana) {
  static const char latam[] = "=!\"#$%&/()";
  static const char us[] = ")!@#$%^&*(";
  // Tecla must be '0' to '9', as it indexes the table: '2' gives index 2, which is a double quote
  // in the Latin American row and "@" in the US row.
  return QLatin1Char((Latinoamericana ? latam : us)[Tecla - '0']);
}

QChar ConShift(QChar c, bool Latinoamericana) {
  if (c == QLatin1Char('.')) return QLatin1Char(Latinoamericana ? ':' : '>');
  if (c == QLatin1Char(',')) return QLatin1Char(Latinoamericana ? ';' : '<');
  return c;
}

// The modifier key of a held stroke and the modifier state it gives.
int TeclaQtModificador(int Modificador) { return Modificador == VK_SHIFT ? Qt::Key_Shift : Qt::Key_AltGr; }
Qt::KeyboardModifiers EstadoModificador(int Modificador) {
  if (Modificador == VK_SHIFT) return Qt::ShiftModifier;
  if (Modificador == VK_RMENU) return Qt::GroupSwitchModifier;
  return Qt::NoModifier;
}

// Window and application contexts fall in the default case: the caller searches only the target's
// own window, so such a shortcut covers the target.
bool CubreAlDestino(Qt::ShortcutContext contexto, QWidget* duenio, QWidget* destino) {
  switch (contexto) {
    case Qt::WidgetShortcut: return duenio == destino;
    case Qt::WidgetWithChildrenShortcut: return duenio == destino || duenio->isAncestorOf(destino);
    default: return true;
  }
}

// What a physical key would do first: the shortcut of the target's window, unless the target
// claims the key for itself. True when a shortcut took the key.
bool DispararAtajo(QWidget* Destino, const TEventoTecla& Evento) {
  QKeyEvent sobrescribir(QEvent::ShortcutOverride, Evento.Tecla, Evento.Modificadores, Evento.Texto);
  // Events are created accepted. Without clearing the flag, a target that ignores the override
  // would seem to claim the key and no shortcut would fire.
  sobrescribir.ignore();
  QCoreApplication::sendEvent(Destino, &sobrescribir);
  if (sobrescribir.isAccepted()) return false;

  // AltGr is dropped from the comparison because it only served to produce the character: AltGr+Q
  // giving "@" is matched as plain "@". Shift stays part of the sequence.
  const QKeySequence secuencia(QKeyCombination(Evento.Modificadores & ~Qt::GroupSwitchModifier, Qt::Key(Evento.Tecla)));
  QWidget* ventana = Destino->window();
  QList<QWidget*> widgets = ventana->findChildren<QWidget*>();
  // findChildren leaves out the window itself, so it is added, in front, for its own actions to be
  // searched first.
  widgets.prepend(ventana);
  for (QWidget* w : widgets) {
    if (!w->isVisible()) continue;
    for (QAction* a : w->actions()) {
      if (a->isEnabled() && a->shortcuts().contains(secuencia) && CubreAlDestino(a->shortcutContext(), w, Destino)) {
        // The search must end with the trigger, since the action may close the window and destroy
        // widgets still in the list.
        a->trigger();
        return true;
      }
    }
  }
  // QShortcut objects are tried only when no action matched. One whose parent is not a visible
  // widget is passed over.
  for (QShortcut* s : ventana->findChildren<QShortcut*>()) {
    auto* duenio = qobject_cast<QWidget*>(s->parent());
    if (s->isEnabled() && duenio && duenio->isVisible() && s->keys().contains(secuencia) &&
        CubreAlDestino(s->context(), duenio, Destino)) {
      emit s->activated();
      return true;
    }
  }
  return false;
}

}  // namespace

TPulsacion ElegirPulsacion(const QString& Caption, bool ShiftAbajo, const QString& Distribucion) {
  if (Caption == TMostrovaKeyboard::CaptionEsc) return {VK_ESCAPE, 0};
  // "F5" gives 112 + 5 - 1 = 116.
  if (const int f = NumeroTeclaFuncion(Caption)) return {VK_F1 + f - 1, 0};
  if (Caption == TMostrovaKeyboard::CaptionRetroceso) return {VK_BACK, 0};
  if (Caption == QLatin1String(".")) return {VK_OEM_PERIOD, 0};
  if (Caption == QLatin1String(",")) return {VK_OEM_COMMA, 0};
  if (Caption == TMostrovaKeyboard::CaptionTabulador) return {VK_TAB, 0};
  // This key brings its own modifier and ignores the Shift key's state. EventoDePulsacion turns
  // AltGr+Q (Latin American) or Shift+2 (other layouts) back into "@".
  if (Caption == TMostrovaKeyboard::CaptionArroba)
    return EsLatinoamericana(Distribucion) ? TPulsacion{'Q', VK_RMENU} : TPulsacion{'2', VK_SHIFT};
  if (Caption == TMostrovaKeyboard::CaptionEspacio) return {VK_SPACE, 0};
  // Shift sends no stroke of its own. The empty stroke has Tecla 0, which EnviarPulsacion
  // discards.
  if (Caption.isEmpty() || Caption == TMostrovaKeyboard::CaptionShift) return {};
  // The key code is the upper-case character whatever case is shown: "a" and "A" both give 65, and
  // the case typed comes from the modifier alone.
  return {Caption.at(0).toUpper().unicode(), ShiftAbajo ? VK_SHIFT : 0};
}

QString NombreDistribucionTeclado() {
  if (const auto& lector = LectorDistribucion()) {
    // A reader that returns an empty name falls back to the default layout, just as having no
    // reader does.
    const QString nombre = lector();
    if (!nombre.isEmpty()) return nombre;
  }
  return kDistribucionLatinoamericana;
}

void EstablecerLectorDistribucionTeclado(std::function<QString()> Lector) { LectorDistribucion() = std::move(Lector); }

// Keys without a printable character set Tecla directly, while printable ones fill c and get their
// Qt key from it at the end. An unknown code leaves Tecla at 0.
TEventoTecla EventoDePulsacion(const TPulsacion& Pulsacion, const QString& Distribucion) {
  const bool latam = EsLatinoamericana(Distribucion);
  const bool shift = Pulsacion.Modificador == VK_SHIFT;
  const bool altGr = Pulsacion.Modificador == VK_RMENU;
  TEventoTecla e;
  e.Modificadores = EstadoModificador(Pulsacion.Modificador);
  const int t = Pulsacion.Tecla;
  QChar c;
  if (t == VK_ESCAPE) {
    e.Tecla = Qt::Key_Escape;
    e.Texto = QStringLiteral("\x1b");
  } else if (t >= VK_F1 && t < VK_F1 + 12) {
    // Function keys carry no text: code 116 gives Key_F1 + 4, that is F5.
    e.Tecla = Qt::Key_F1 + (t - VK_F1);
  } else if (t == VK_BACK) {
    e.Tecla = Qt::Key_Backspace;
    e.Texto = QStringLiteral("\b");
  } else if (t == VK_TAB) {
    e.Tecla = shift ? Qt::Key_Backtab : Qt::Key_Tab;
    e.Texto = QStringLiteral("\t");
  } else if (t == VK_SPACE) {
    c = QLatin1Char(' ');
  } else if (t == VK_OEM_PERIOD || t == VK_OEM_COMMA) {
    c = QLatin1Char(t == VK_OEM_PERIOD ? '.' : ',');
    if (shift) c = ConShift(c, latam);
  } else if (t >= 'A' && t <= 'Z') {
    // AltGr has an effect only on Q under the Latin American layout; other letters held with it
    // come out in lower case.
    if (altGr && latam && t == 'Q') c = QLatin1Char('@');
    else c = shift ? QChar(t) : QChar(t).toLower();
  } else if (t >= '0' && t <= '9') {
    c = shift ? DigitoConShift(t, latam) : QChar(t);
  }
  // Lower-case "a" gives key 65 with text "a". Shift+1 gives "!", so its key is 33 and not the
  // digit's code.
  if (!c.isNull()) {
    // A printable key's Qt code is its character in upper case.
    e.Tecla = c.toUpper().unicode();
    e.Texto = QString(c);
  }
  return e;
}

void EnviarPulsacion(QWidget* Destino, const TPulsacion& Pulsacion, const QString& Distribucion) {
  if (!Destino) return;
  const TEventoTecla evento = EventoDePulsacion(Pulsacion, Distribucion);
  // Tested before the modifier goes down, so a stroke with no key does not send a lone Shift or
  // AltGr.
  if (evento.Tecla == 0) return;
  // Any of these deliveries can run code that destroys the target, so the guarded pointer is
  // tested again before the next event.
  QPointer<QWidget> destino(Destino);
  const int modificador = Pulsacion.Modificador;
  if (modificador) {
    QKeyEvent abajo(QEvent::KeyPress, TeclaQtModificador(modificador), EstadoModificador(modificador));
    QCoreApplication::sendEvent(destino, &abajo);
  }
  if (destino && !DispararAtajo(destino, evento) && destino) {
    QKeyEvent abajo(QEvent::KeyPress, evento.Tecla, evento.Modificadores, evento.Texto);
    QCoreApplication::sendEvent(destino, &abajo);
  }
  // The release is sent even when a shortcut took the key.
  if (destino) {
    QKeyEvent arriba(QEvent::KeyRelease, evento.Tecla, evento.Modificadores, evento.Texto);
    QCoreApplication::sendEvent(destino, &arriba);
  }
  if (modificador && destino) {
    QKeyEvent arriba(QEvent::KeyRelease, TeclaQtModificador(modificador), Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &arriba);
  }
}

// --- The key component ----------------------------------------------------------------------------

TMyBCButton::TMyBCButton(QWidget* parent) : TBCButton(parent) {
  // Pressing a key must not take the focus from the edit being typed into.
  setFocusPolicy(Qt::NoFocus);
  // Size hints are ignored so that the layout's stretch alone sets the key sizes, whatever the
  // caption's length.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Redondeo = 0;
}

TMyBCPanel::TMyBCPanel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TMyBCPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Color);
}

// These captions are also the keys' identities: the constructor and ElegirPulsacion compare
// against them, so any change must be made here and not on a button.
const QString TMostrovaKeyboard::CaptionEsc = QStringLiteral("Esc");
const QString TMostrovaKeyboard::CaptionRetroceso = QStringLiteral(" \u21A4 ");
const QString TMostrovaKeyboard::CaptionTabulador = QStringLiteral(" \u21B9 ");
const QString TMostrovaKeyboard::CaptionShift = QStringLiteral(" ^ ");
const QString TMostrovaKeyboard::CaptionArroba = QStringLiteral("@");
const QString TMostrovaKeyboard::CaptionEspacio = QString(20, QLatin1Char('_'));

const std::vector<QStringList>& TMostrovaKeyboard::FilasTeclas() {
  static const std::vector<QStringList> filas = [] {
    QStringList funciones{CaptionEsc};
    for (int i = 1; i <= 12; ++i) funciones << QStringLiteral("F%1").arg(i);
    const auto letras = [](const char* s) {
      QStringList l;
      for (; *s; ++s) l << QString(QLatin1Char(*s));
      return l;
    };
    return std::vector<QStringList>{
        funciones,
        letras("1234567890") << CaptionRetroceso,
        QStringList{CaptionTabulador} << letras("qwertyuiop"),
        letras("asdfghjkl"),
        QStringList{CaptionShift} << letras("zxcvbnm"),
        QStringList{CaptionArroba, CaptionEspacio, QStringLiteral("."), QStringLiteral(",")},
    };
  }();
  return filas;
}

namespace {
bool EsLetra(const QString& Caption) {
  if (Caption.size() != 1) return false;
  // toLatin1 gives 0 for a character outside Latin-1, which then counts as no letter.
  const char c = Caption.at(0).toLatin1();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

TMostrovaKeyboard::TMostrovaKeyboard(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  Panel_ = new TMyBCPanel(this);
  exterior->addWidget(Panel_);
  auto* pila = new QVBoxLayout(Panel_);
  pila->setContentsMargins(0, 0, 0, 0);
  pila->setSpacing(0);
  for (const QStringList& fila : FilasTeclas()) {
    auto* panelFila = new TMyBCPanel(Panel_);
    panelFila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* linea = new QHBoxLayout(panelFila);
    linea->setContentsMargins(0, 0, 0, 0);
    linea->setSpacing(0);
    for (const QString& caption : fila) {
      auto* tecla = new TMyBCButton(panelFila);
      tecla->setText(caption);
      // Keys in a row share its width equally, so the 13 keys of the first row are narrower than
      // the 4 of the last.
      linea->addWidget(tecla, 1);
      Teclas_.push_back(tecla);
      if (caption == CaptionShift) Shift_ = tecla;
      // Keys act when pressed down, not on the click.
      connect(tecla, &QAbstractButton::pressed, this, [this, tecla] { PulsarTecla(tecla); });
    }
    pila->addWidget(panelFila, 1);
    Filas_.push_back(panelFila);
  }
  AplicarEstilo(12);
}

std::vector<TMyBCButton*> TMostrovaKeyboard::Teclas() const { return Teclas_; }

TMyBCButton* TMostrovaKeyboard::BuscarTecla(const QString& Caption) const {
  // Letter captions change case with Shift, so "a" must still find the key while it reads "A".
  // Other captions must match exactly.
  for (TMyBCButton* t : Teclas_)
    if (t->text().compare(Caption, EsLetra(Caption) ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) return t;
  return nullptr;
}

bool TMostrovaKeyboard::ShiftAbajo() const { return ShiftAbajo_; }

void TMostrovaKeyboard::AplicarEstiloTecla(TMyBCButton* Tecla) {
  const QColor borde(0x1A, 0x1A, 0x1A);
  const TEstadoBC normal{QColor(0x33, 0x33, 0x33), Qt::white, borde, AlturaFuente_, {}};
  const TEstadoBC hover{QColor(0xE5, 0xE5, 0xE5), Qt::black, borde, AlturaFuente_, {}};
  const TEstadoBC presionado{QColor(0xD0, 0x00, 0x0B), Qt::white, borde, AlturaFuente_, {}};
  // The Shift key keeps looking pressed while it is down.
  const bool abajo = Tecla == Shift_ && ShiftAbajo_;
  Tecla->Normal = abajo ? presionado : normal;
  Tecla->Hover = abajo ? presionado : hover;
  Tecla->Presionado = presionado;
  Tecla->Redondeo = 0;
  Tecla->update();
}

void TMostrovaKeyboard::AplicarEstilo(int AlturaFuente) {
  // Stored before the loop because AplicarEstiloTecla reads it, also later when Shift alone is
  // restyled.
  AlturaFuente_ = AlturaFuente;
  for (TMyBCButton* t : Teclas_) AplicarEstiloTecla(t);
}

void TMostrovaKeyboard::MostrarLetras(bool Mayusculas) {
  // Digits keep their captions under Shift, although the strokes they send then give symbols.
  for (TMyBCButton* t : Teclas_)
    if (EsLetra(t->text())) t->setText(Mayusculas ? t->text().toUpper() : t->text().toLower());
}

void TMostrovaKeyboard::PulsarTecla(TMyBCButton* Tecla) {
  if (!Tecla) return;
  // Emitted directly, so the window has focused its target before the stroke is queued.
  emit OnBeforeKeyPress();
  const QString distribucion = NombreDistribucionTeclado();
  if (Tecla == Shift_) {
    // Shift latches: it stays down over any number of keys until it is pressed again.
    ShiftAbajo_ = !ShiftAbajo_;
    MostrarLetras(ShiftAbajo_);
    AplicarEstiloTecla(Shift_);
  } else {
    const TPulsacion pulsacion = ElegirPulsacion(Tecla->text(), ShiftAbajo_, distribucion);
    // Sent after the mouse handling ends, like a stroke the system queues.
    QPointer<QWidget> destino = Destino_;
    // Tells "no target assigned" from "target destroyed before delivery". The first falls back to
    // the focused widget; the second drops the stroke instead of typing it elsewhere.
    const bool conDestino = !destino.isNull();
    // The application is the context and all values are copied, so the stroke still arrives if
    // this keyboard is freed meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [destino, conDestino, pulsacion, distribucion] {
          QWidget* receptor = destino;
          if (!conDestino) {
            receptor = QApplication::focusWidget();
            // A focused widget inside a keyboard window never receives the stroke.
            if (receptor && qobject_cast<TfrmKeyboard*>(receptor->window())) receptor = nullptr;
          }
          EnviarPulsacion(receptor, pulsacion, distribucion);
        },
        Qt::QueuedConnection);
  }
  // Queued after the stroke, so listeners hear of the change once the key has been delivered.
  QMetaObject::invokeMethod(this, [this] { emit OnUserChange(); }, Qt::QueuedConnection);
}

// --- The window -------------------------------------------------------------------------------------

TfrmKeyboard::TfrmKeyboard(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QStringLiteral("Teclado"));
  setMinimumSize(650, 250);

  BCKeyboard1 = new TMostrovaKeyboard(this);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(BCKeyboard1);
  connect(BCKeyboard1, &TMostrovaKeyboard::OnBeforeKeyPress, this, &TfrmKeyboard::BCKeyboard1BeforeKeyPress);
  connect(BCKeyboard1, &TMostrovaKeyboard::OnUserChange, this, &TfrmKeyboard::BCKeyboard1UserChange);

  // The theme goes first, as the palette set below has to override its window colour.
  AplicarTemaFormulario(this);
  // The keyboard keeps its own dark look whatever the theme.
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, QColor(0x1A, 0x1A, 0x1A));
  setPalette(paleta);
  setAutoFillBackground(true);

  resize(qMax(KeyboardWidth, 650), qMax(KeyboardHeight, 250));
  // A hidden window gets its resize event only when shown, so the font is set here too: a height
  // of 250 gives 250 / 12 = 20 pixels.
  BCKeyboard1->AplicarEstilo(height() / 12);
  CentrarEnPantalla(this);
}

void TfrmKeyboard::AsignarEditDestino(QLineEdit* Edit) {
  // The window keeps the edit to restore its focus, and the key component keeps it to deliver
  // strokes; both must name the same one.
  EditDestino_ = Edit;
  BCKeyboard1->AsignarDestino(Edit);
}

void TfrmKeyboard::BCKeyboard1BeforeKeyPress() {
  QLineEdit* edit = EditDestino_;
  if (!edit || !edit->window()->isVisible()) return;
  if (!edit->window()->isActiveWindow()) edit->window()->activateWindow();
  if (edit->hasFocus()) return;
  // Read before setFocus, because gaining the focus may change the caret or the selection.
  const int cursor = edit->cursorPosition();
  const int inicio = edit->selectionStart();
  const int largo = edit->selectionLength();
  edit->setFocus(Qt::OtherFocusReason);
  if (inicio >= 0 && largo > 0) {
    // A selection made backwards keeps its caret at the start.
    if (cursor == inicio) edit->setSelection(inicio + largo, -largo);
    else edit->setSelection(inicio, largo);
  } else {
    edit->setCursorPosition(cursor);
  }
}

void TfrmKeyboard::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  // Kept outside the window so that the next keyboard, which is a new object, opens at this size.
  KeyboardWidth = width();
  KeyboardHeight = height();
  BCKeyboard1->AplicarEstilo(height() / 12);
}

void TfrmKeyboard::closeEvent(QCloseEvent* evento) {
  GuardarValorConfigLocal(QStringLiteral("KeyboardWidth"), QString::number(width()));
  GuardarValorConfigLocal(QStringLiteral("KeyboardHeight"), QString::number(height()));
  // Only hidden: a labelled edit that gains the focus still becomes its target.
  evento->accept();
  hide();
}

bool TfrmKeyboard::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) {
    // Never keep the focus: it goes straight back to the window being typed into.
    QWidget* ventana = EditDestino_ ? EditDestino_->window() : nullptr;
    // Leaving out this window and hidden ones avoids activating itself or a window the user cannot
    // see.
    if (ventana && ventana != this && ventana->isVisible()) ventana->activateWindow();
  }
  return QWidget::event(evento);
}

// --- The program-wide keyboard ----------------------------------------------------------------------

namespace {
// The guarded pointer turns null by itself when the window is destroyed.
QPointer<TfrmKeyboard>& Teclado() {
  static QPointer<TfrmKeyboard> teclado;
  return teclado;
}
}  // namespace

TfrmKeyboard* TecladoActual() { return Teclado(); }

QPoint PosicionTeclado(const QPoint& OrigenComponenteEnPantalla, const QSize& TamanoComponente, int AnchoTeclado) {
  // A component at x 500, 200 wide, with a keyboard 650 wide gives 500 + (200 - 650) / 2 = 275. At
  // x 100 the result is -125, raised to 0.
  const int izquierda = OrigenComponenteEnPantalla.x() + (TamanoComponente.width() - AnchoTeclado) / 2;
  return {qMax(izquierda, 0), OrigenComponenteEnPantalla.y() + TamanoComponente.height()};
}

void AbrirTecladoPara(QWidget* Componente, QLineEdit* Destino) {
  delete Teclado().data();
  auto* teclado = new TfrmKeyboard();
  Teclado() = teclado;
  teclado->AsignarEditDestino(Destino);
  teclado->show();
  // Moved after show, when the resize event has brought KeyboardWidth up to date. Without a
  // component the constructor's placement stands.
  if (Componente)
    teclado->move(PosicionTeclado(Componente->mapToGlobal(QPoint(0, 0)), Componente->size(), KeyboardWidth));
}

void TecladoEnfocado(QLineEdit* Edit) {
  if (Edit && Teclado()) Teclado()->AsignarEditDestino(Edit);
}

void InstalarTeclado() {
  // Starts from the hooks already installed and changes one, since the whole set is installed
  // again.
  TGanchosArchivoConfiguracion ganchos = GanchosArchivoConfiguracion();
  ganchos.AsignarBotonTeclado = [](bool Valor) { BotonTecladoEnEdits = Valor; };
  InstalarGanchosArchivoConfiguracion(ganchos);
}
