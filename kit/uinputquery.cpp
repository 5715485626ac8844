/*
 * Asks the user for a text, a digit code, or a number with a caption, in three modal windows. The
 * plain Ingresar routines pack a request and hand it to PedirTextoModal or PedirNumeroYTextoModal,
 * while the ones ending in Ventana create the dialog here, call Preparar, run exec and read the
 * fields after mrOk. Both kinds answer through the caller's strings and return false on cancel. In
 * the two numeric windows an event filter sees each key press before the number field does, and
 * the on-screen keypad sends key events to that field, so clicks and typing follow the same path.
 */
#include "kit/uinputquery.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/udialogos.h"
#include "data/ui/globales_ui.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Each is set by its Ventana routine while the window is open and goes back to null when that
// routine returns, so test it before use. There is room for one open window of each kind.
TfrmInputNumberCode* frmInputNumberCode = nullptr;
TfrmInputNumberCode2* frmInputNumberCode2 = nullptr;

namespace {

// A keypad or text dialog deletes nothing.
void EnlazarFooterSinEliminar(TMostrovaLiteFormFooter* Footer, QAction* Guardar, QAction* Cancelar) {
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  EnlazarFooter(Footer, Guardar, Cancelar);
}

bool EsEnter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

// A key press that carries a character to filter (not a navigation or editing key, not a
// shortcut with Ctrl or Alt).
std::optional<QChar> CaracterDe(const QKeyEvent* tecla) {
  // These two may carry a control character as text; giving no character lets the field do its own
  // deleting.
  if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete) return std::nullopt;
  // Shortcuts such as Ctrl+C go on to the field instead of being judged as typed characters.
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const QString texto = tecla->text();
  if (texto.isEmpty() || !texto.at(0).isPrint()) return std::nullopt;
  return texto.at(0);
}

}  // namespace

// Gives back the character to insert, which may differ from the key pressed, or nothing when the
// key must be dropped. TextoActual is the field's content before the key.
std::optional<QChar> FiltrarTeclaNumerica(QChar Tecla, const QString& TextoActual) {
  // A point or comma typed into an empty field turns into "0"; with "12" already there it is
  // dropped.
  if (Tecla == QLatin1Char('.') || Tecla == QLatin1Char(',')) {
    if (!TextoActual.isEmpty()) return std::nullopt;
    Tecla = QLatin1Char('0');
  }
  // Looks for a minus anywhere in the text, so "-5" refuses a second one.
  if (Tecla == QLatin1Char('-') && TextoActual.contains(QLatin1Char('-'))) return std::nullopt;
  const QString decimal = QLocale().decimalPoint();
  const bool separador = !decimal.isEmpty() && Tecla == decimal.at(0);
  if (Tecla.isDigit() || Tecla == QLatin1Char('\b') || Tecla == QLatin1Char('\r') || Tecla == QLatin1Char('-') ||
      separador)
    return Tecla;
  return std::nullopt;
}

// --- TfrmInputQuery ----------------------------------------------------------------------------

TfrmInputQuery::TfrmInputQuery(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmInputQuery"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(413, 111);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  Edit = new TMostrovaLiteMaterialEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  columna->addWidget(Edit, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QString(), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmInputQuery::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmInputQuery::actCancelarExecute);
  // The actions must exist by now, since the footer is linked to these same objects; F10 and
  // Escape reach the same handlers through their shortcuts.
  EnlazarFooterSinEliminar(Footer, actGuardar, actCancelar);
  AplicarTemaFormulario(this);
}

void TfrmInputQuery::Preparar(const QString& Titulo, const QString& Etiqueta, const QString& Texto, bool Oculto) {
  setWindowTitle(Titulo);
  if (Edit->Titulo) Edit->Titulo->setText(Etiqueta);
  Edit->EditInterno()->setText(Texto);
  // Masking is switched on here and not off again, so a window prepared once as hidden stays
  // hidden; the routines below create a new window for each request.
  if (Oculto) EnmascararConAsteriscos(Edit->EditInterno());
}

QString TfrmInputQuery::TextoIngresado() const { return Edit->EditInterno()->text(); }

void TfrmInputQuery::actGuardarExecute() { done(mrOk); }
void TfrmInputQuery::actCancelarExecute() { done(mrCancel); }
// QDialog sends the title bar's close button through reject, so closing that way gives the same
// mrCancel as the cancel action.
void TfrmInputQuery::reject() { done(mrCancel); }

// --- TfrmInputNumberCode -----------------------------------------------------------------------

TfrmInputNumberCode::TfrmInputNumberCode(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmInputNumberCode"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(282, 431);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  TituloPanel = new QWidget(this);
  TituloPanel->setObjectName(QStringLiteral("TituloPanel"));
  // The 60-pixel field plus the 10-pixel margins above and below it.
  TituloPanel->setFixedHeight(80);
  TituloPanel->setAutoFillBackground(true);
  auto* titulo = new QHBoxLayout(TituloPanel);
  titulo->setContentsMargins(10, 10, 10, 10);
  edtNumber = new QLineEdit(TituloPanel);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setFixedSize(232, 60);
  edtNumber->setFrame(false);
  edtNumber->setAlignment(Qt::AlignCenter);
  // The limit covers typed, pasted and keypad input alike, since all of it enters through this
  // field.
  edtNumber->setMaxLength(16);
  // Digits only, pasted text included.
  edtNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtNumber));
  QFont grande = edtNumber->font();
  grande.setPixelSize(40);
  edtNumber->setFont(grande);
  // The filter must sit on the field itself to see Enter and the characters before QLineEdit
  // handles them.
  edtNumber->installEventFilter(this);
  titulo->addWidget(edtNumber, 0, Qt::AlignCenter);
  columna->addWidget(TituloPanel);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedHeight(40);
  Label1->setAlignment(Qt::AlignCenter);
  columna->addWidget(Label1);

  pnlNumeros = new QWidget(this);
  pnlNumeros->setObjectName(QStringLiteral("pnlNumeros"));
  // Keys are 55 pixels wide and high, with gaps of 8 across and 9 down: 3 * 55 + 2 * 8 = 181 and 4
  // * 55 + 3 * 9 = 247. The steps of 63 and 64 used below are one key plus its gap.
  pnlNumeros->setFixedSize(3 * 63 - 8, 4 * 64 - 9);
  auto crear = [this](const QString& texto, int x, int y, int ancho) {
    auto* tecla = new TBCButton(pnlNumeros);
    tecla->setText(texto);
    tecla->setGeometry(x, y, ancho, 55);
    // A key that took the focus on a click would pull it away from the number field.
    tecla->setFocusPolicy(Qt::NoFocus);
    tecla->setCursor(Qt::PointingHandCursor);
    AplicarTemaBCButton(tecla);
    return tecla;
  };
  for (int digito = 1; digito <= 9; ++digito) {
    // Rows fill from the top, with 1 2 3 first. Digit 8 gives row 7 / 3 = 2 and column 7 % 3 = 1,
    // so it sits at x 63, y 128.
    const int fila = (digito - 1) / 3;
    const int columnaTecla = (digito - 1) % 3;
    Teclas[digito] = crear(QString::number(digito), columnaTecla * 63, fila * 64, 55);
  }
  // The 0 spans the first two columns and ends at x 119, 7 pixels before the erase key at 126.
  Teclas[0] = crear(QStringLiteral("0"), 0, 3 * 64, 119);
  TeclaBorrar = crear(QStringLiteral("<-"), 2 * 63, 3 * 64, 55);
  for (int digito = 0; digito <= 9; ++digito) {
    const QString texto = QString::number(digito);
    // Qt numbers the digit keys consecutively, so 7 gives Qt::Key_7. The digit and its text are
    // captured by value because both are gone once the loop ends.
    connect(Teclas[digito], &QAbstractButton::clicked, this,
            [this, digito, texto] { TeclaClick(Qt::Key_0 + digito, texto); });
  }
  connect(TeclaBorrar, &QAbstractButton::clicked, this,
          [this] { TeclaClick(Qt::Key_Backspace, QStringLiteral("\b")); });
  columna->addSpacing(4);
  columna->addWidget(pnlNumeros, 0, Qt::AlignHCenter);
  columna->addStretch(1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QString(), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmInputNumberCode::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmInputNumberCode::actCancelarExecute);
  EnlazarFooterSinEliminar(Footer, actGrabar, actCancelar);
}

// Fills the window before exec. Of the starting values just "1" is shown: "25" leaves the field
// empty, and a secret code starts empty whatever Valor holds.
void TfrmInputNumberCode::Preparar(const QString& Titulo, const QString& Mensaje, const QString& Valor, bool EsClave) {
  setWindowTitle(Titulo);
  Label1->setText(Mensaje);
  // TfrmInputQuery applies its theme in the constructor, but this window gets it here, so skipping
  // Preparar would also leave it without the theme.
  AplicarTemaFormulario(this);
  if (EsClave) {
    edtNumber->clear();
    EnmascararConAsteriscos(edtNumber);
  } else if (Valor == QLatin1String("1")) {
    edtNumber->setText(Valor);
  }
}

void TfrmInputNumberCode::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  edtNumber->setFocus(Qt::OtherFocusReason);
  // With the text selected, the first digit typed replaces a prefilled "1" instead of following
  // it.
  edtNumber->selectAll();
}

// Returning true swallows the key, so the field doesn't receive it; whatever isn't handled goes on
// to the base class.
bool TfrmInputNumberCode::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edtNumber && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Enter accepts through the same action as F10. It stops here so that the dialog doesn't also
    // press a default button.
    if (EsEnter(tecla)) {
      actGrabar->trigger();
      return true;
    }
    // The field admits digits only; the shared filter then has nothing left to change.
    if (const auto caracter = CaracterDe(tecla)) {
      // A character such as "-" is swallowed here although the shared filter would admit it.
      // Arrows and Backspace give no character and don't reach this test.
      if (!caracter->isDigit() || !FiltrarTeclaNumerica(*caracter, edtNumber->text())) return true;
    }
  }
  return TfrmBase::eventFilter(objeto, evento);
}

void TfrmInputNumberCode::TeclaClick(int CodigoTecla, const QString& Texto) {
  // The focus goes back to the field first, so the key arrives where the user would be typing.
  EnfocarEditConservandoCursor(edtNumber);
  PublicarTeclaEnCampo(edtNumber, CodigoTecla, Texto);
}

// Queues a key press and its release for Campo. They are delivered from the event loop, after the
// calling click handler has returned, and they pass through the field's event filters like real
// keys.
void PublicarTeclaEnCampo(QWidget* Campo, int Tecla, const QString& Texto) {
  // The call is tied to the application object, so it still runs if the field is destroyed while
  // it waits; the QPointer is what detects that.
  QPointer<QWidget> destino = Campo;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [destino, Tecla, Texto] {
        if (!destino) return;
        QKeyEvent pulsada(QEvent::KeyPress, Tecla, Qt::NoModifier, Texto);
        QCoreApplication::sendEvent(destino, &pulsada);
        // Handling the press can close the window and destroy the field, so the pointer is tested
        // again before the release.
        if (!destino) return;
        QKeyEvent soltada(QEvent::KeyRelease, Tecla, Qt::NoModifier, Texto);
        QCoreApplication::sendEvent(destino, &soltada);
      },
      Qt::QueuedConnection);
}

void TfrmInputNumberCode::actGrabarExecute() { done(mrOk); }
void TfrmInputNumberCode::actCancelarExecute() { done(mrCancel); }
void TfrmInputNumberCode::reject() { done(mrCancel); }

// --- TfrmInputNumberCode2 ----------------------------------------------------------------------

TfrmInputNumberCode2::TfrmInputNumberCode2(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmInputNumberCode2"));
  // Unlike the other two windows, this one doesn't ask for a close button; Escape still cancels.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  resize(425, 178);
  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedHeight(40);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  QPalette negro = Label1->palette();
  negro.setColor(QPalette::WindowText, Qt::black);
  Label1->setPalette(negro);
  columna->addWidget(Label1);

  auto* campos = new QHBoxLayout();
  campos->setContentsMargins(8, 0, 8, 0);
  edtNumber = new TMostrovaLiteMaterialEdit(this);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setFixedWidth(79);
  if (edtNumber->Titulo) edtNumber->Titulo->setText(QStringLiteral("Cantidad"));
  edtNumber->EditInterno()->setAlignment(Qt::AlignRight);
  // The filter is installed on the number alone, so the caption next to it takes any character.
  edtNumber->EditInterno()->installEventFilter(this);
  edtText = new TMostrovaLiteMaterialEdit(this);
  edtText->setObjectName(QStringLiteral("edtText"));
  edtText->setFixedWidth(319);
  if (edtText->Titulo) edtText->Titulo->setText(QStringLiteral("Leyenda"));
  edtText->EditInterno()->setAlignment(Qt::AlignRight);
  campos->addWidget(edtNumber);
  // Margins and fields take 8 + 79 + 319 + 8 = 414 of the initial 425 pixels; the stretch absorbs
  // the rest and keeps the caption at the right edge.
  campos->addStretch(1);
  campos->addWidget(edtText);
  columna->addLayout(campos, 1);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  columna->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QString(), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmInputNumberCode2::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmInputNumberCode2::actCancelarExecute);
  EnlazarFooterSinEliminar(Footer, actGrabar, actCancelar);
}

// Both fields start empty, and EsClave masks the number while the caption stays readable.
void TfrmInputNumberCode2::Preparar(const QString& Titulo, const QString& Mensaje, bool EsClave) {
  setWindowTitle(Titulo);
  Label1->setText(Mensaje);
  AplicarTemaFormulario(this);
  if (EsClave) EnmascararConAsteriscos(edtNumber->EditInterno());
}

// The number comes back as text exactly as the field holds it, with no conversion; an empty field
// gives an empty string.
QString TfrmInputNumberCode2::Numero() const { return edtNumber->EditInterno()->text(); }
QString TfrmInputNumberCode2::Texto() const { return edtText->EditInterno()->text(); }

void TfrmInputNumberCode2::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  edtNumber->EditInterno()->setFocus(Qt::OtherFocusReason);
  edtNumber->EditInterno()->selectAll();
}

bool TfrmInputNumberCode2::eventFilter(QObject* objeto, QEvent* evento) {
  QLineEdit* numero = edtNumber ? edtNumber->EditInterno() : nullptr;
  if (numero && objeto == numero && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (EsEnter(tecla)) {
      actGrabar->trigger();
      return true;
    }
    if (const auto caracter = CaracterDe(tecla)) {
      const std::optional<QChar> queda = FiltrarTeclaNumerica(*caracter, numero->text());
      if (!queda) return true;
      // The filter changed the character, so the replacement is inserted by hand and the original
      // key swallowed. With an empty field, "." inserts "0"; letting the key through would add the
      // point as well.
      if (*queda != *caracter) {
        numero->insert(QString(*queda));
        return true;
      }
    }
  }
  return TfrmBase::eventFilter(objeto, evento);
}

void TfrmInputNumberCode2::actGrabarExecute() { done(mrOk); }
void TfrmInputNumberCode2::actCancelarExecute() { done(mrCancel); }
void TfrmInputNumberCode2::reject() { done(mrCancel); }

// --- The routines ------------------------------------------------------------------------------

bool IngresarTexto(const QString& Titulo, const QString& Etiqueta, QString& Texto, bool Oculto) {
  TSolicitudTexto solicitud{Titulo, Etiqueta, Texto, Oculto};
  const std::optional<QString> respuesta = PedirTextoModal(solicitud);
  if (!respuesta) return false;
  Texto = *respuesta;
  return true;
}

bool IngresarCodigoNumerico(const QString& Titulo, const QString& Mensaje, QString& Valor, bool EsClave) {
  // Valor is cleared before asking, so it doesn't survive a cancel: "25" comes back empty with a
  // false result. "1" is kept unless EsClave is set. IngresarCodigoNumericoVentana, by contrast,
  // leaves Valor alone on cancel.
  if (Valor != QLatin1String("1")) Valor.clear();
  if (EsClave) Valor.clear();
  TSolicitudTexto solicitud{Titulo, Mensaje, Valor, EsClave, TTipoEntrada::CodigoNumerico};
  const std::optional<QString> respuesta = PedirTextoModal(solicitud);
  if (!respuesta) return false;
  Valor = *respuesta;
  return true;
}

bool IngresarNumeroYTexto(const QString& Titulo, const QString& Mensaje, QString& Numero, QString& Texto,
                          bool EsClave) {
  // Both are outputs with no starting value; clearing them first means a cancel leaves them empty.
  // The request's text is empty for the same reason.
  Numero.clear();
  Texto.clear();
  TSolicitudTexto solicitud{Titulo, Mensaje, QString(), EsClave, TTipoEntrada::NumeroYTexto};
  const std::optional<TRespuestaNumeroYTexto> respuesta = PedirNumeroYTextoModal(solicitud);
  if (!respuesta) return false;
  Numero = respuesta->Numero;
  Texto = respuesta->Texto;
  return true;
}

bool IngresarTextoVentana(const QString& Titulo, const QString& Etiqueta, QString& Texto, bool Oculto) {
  QPointer<TfrmInputQuery> ventana = new TfrmInputQuery(QApplication::activeWindow());
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(Titulo, Etiqueta, Texto, Oculto);
  // exec runs its own event loop, in which the parent may be destroyed along with this dialog. The
  // pointer is therefore tested before the text is read.
  if (ventana->exec() != mrOk || !ventana) return false;
  Texto = ventana->TextoIngresado();
  return true;
}

bool IngresarCodigoNumericoVentana(const QString& Titulo, const QString& Mensaje, QString& Valor, bool EsClave) {
  QPointer<TfrmInputNumberCode> ventana = new TfrmInputNumberCode(QApplication::activeWindow());
  frmInputNumberCode = ventana;
  // A local destructor resets the global on each way out of the routine. Locals are destroyed in
  // reverse order, so liberar finishes before the global turns null.
  struct TLimpiarVariable {
    ~TLimpiarVariable() { frmInputNumberCode = nullptr; }
  } limpiar;
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(Titulo, Mensaje, Valor, EsClave);
  const int resultado = ventana->exec();
  if (resultado != mrOk || !ventana) return false;
  Valor = ventana->edtNumber->text();
  return true;
}

bool IngresarNumeroYTextoVentana(const QString& Titulo, const QString& Mensaje, QString& Numero, QString& Texto,
                                 bool EsClave) {
  // The outputs are emptied before the window opens, as in IngresarNumeroYTexto, so both routes
  // leave the same result on cancel.
  Numero.clear();
  Texto.clear();
  QPointer<TfrmInputNumberCode2> ventana = new TfrmInputNumberCode2(QApplication::activeWindow());
  frmInputNumberCode2 = ventana;
  struct TLimpiarVariable {
    ~TLimpiarVariable() { frmInputNumberCode2 = nullptr; }
  } limpiar;
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(Titulo, Mensaje, EsClave);
  // Both fields are read while the window still exists; the strings are copies and outlive it.
  if (ventana->exec() != mrOk || !ventana) return false;
  Numero = ventana->Numero();
  Texto = ventana->Texto();
  return true;
}
