/*
 * Shows a frameless notice with a turning ring, driven by calls to Mostrar and by three timers.
 * Each Mostrar restarts the five-second wait and hides the OK action; tmrWaitTimer shows it again
 * when the wait runs out. A blank message starts the countdown in tmrAutoCloseTimer, which closes
 * the window when the shared Contador drops below 1. Both the countdown and the OK action end in
 * done, which stops the timers and resets the texts for the next opening.
 */
#include "kit/uaviso.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "data/reloj.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

TfrmAviso* frmAviso = nullptr;
int TfrmAviso::Contador = 0;

namespace {

// How often the timers look at the clock.
constexpr int kSondeoMs = 100;

const QColor kGrisVentana(0x97, 0x97, 0x97);
const QColor kGrisOscuro(0x4A, 0x4A, 0x4A);

// A panel of one fixed colour, painted by itself so that no window theme changes it.
class TPanelColor : public QWidget {
public:
  TPanelColor(const QColor& color, QWidget* parent) : QWidget(parent), Color_(color) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Color_);
  }

private:
  QColor Color_;
};

}  // namespace

// --- TAnilloProgreso ---------------------------------------------------------------------------

TAnilloProgreso::TAnilloProgreso(QWidget* parent) : QWidget(parent) {}

void TAnilloProgreso::Girar(int Grados) {
  // The remainder keeps the angle within one turn. At 10 degrees per Timer2 tick of 33 ms, a full
  // turn takes 36 ticks, about 1.2 seconds.
  Angulo = (Angulo + Grados) % 360;
  update();
}

void TAnilloProgreso::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The pen is centred on the outline, so the circle is shrunk by half the ring's width; otherwise
  // the widget's edge would cut the outer half of the stroke.
  const qreal medio = AnchoAnillo / 2.0;
  const QRectF aro = QRectF(rect()).adjusted(medio, medio, -medio, -medio);
  QColor tenue = Color;
  tenue.setAlpha(60);
  p.setPen(QPen(tenue, AnchoAnillo));
  p.drawEllipse(aro);
  p.setPen(QPen(Color, AnchoAnillo, Qt::SolidLine, Qt::RoundCap));
  // Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree.
  const int inicio = (90 - Angulo) * 16;
  // A negative span runs clockwise. Valor 20 gives -20 * 360 * 16 / 100 = -1152 sixteenths, an arc
  // of 72 degrees.
  const int largo = -qBound(0, Valor, 100) * 360 * 16 / 100;
  p.drawArc(aro, inicio, largo);
}

// --- TfrmAviso ---------------------------------------------------------------------------------

TfrmAviso::TfrmAviso(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmAviso"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(768, 242);

  auto* fondo = new QVBoxLayout(this);
  fondo->setContentsMargins(0, 0, 0, 0);
  fondo->setSpacing(0);
  auto* marco = new TPanelColor(kGrisVentana, this);
  fondo->addWidget(marco);
  auto* columna = new QVBoxLayout(marco);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  Pie = new TPanelColor(kGrisOscuro, marco);
  Pie->setObjectName(QStringLiteral("Pie"));
  Pie->setFocusPolicy(Qt::StrongFocus);
  columna->addWidget(Pie, 1);
  auto* cuerpo = new QHBoxLayout(Pie);
  cuerpo->setContentsMargins(20, 20, 20, 20);
  BCRadialProgressBar1 = new TAnilloProgreso(Pie);
  BCRadialProgressBar1->setObjectName(QStringLiteral("BCRadialProgressBar1"));
  BCRadialProgressBar1->setFixedSize(100, 100);
  cuerpo->addWidget(BCRadialProgressBar1, 0, Qt::AlignVCenter);
  lblInfo = new QLabel(QStringLiteral("Imprimiendo..."), Pie);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setAlignment(Qt::AlignCenter);
  lblInfo->setWordWrap(true);
  // The 80 pixels on the right offset most of the ring's 100 on the left, which brings the text
  // near the middle of the window.
  lblInfo->setContentsMargins(0, 0, 100 - 20, 0);
  cuerpo->addWidget(lblInfo, 1);

  Pie1 = new TPanelColor(kGrisOscuro, marco);
  Pie1->setObjectName(QStringLiteral("Pie1"));
  Pie1->setFixedHeight(38);
  columna->addWidget(Pie1);
  btnCancelar = new TThemeButton(Pie1);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnCancelar->setFixedSize(75, 28);
  btnCancelar->setCursor(Qt::PointingHandCursor);
  auto* barra = new QHBoxLayout(Pie1);
  barra->setContentsMargins(0, 5, 8, 5);
  barra->addStretch(1);
  barra->addWidget(btnCancelar, 0, Qt::AlignTop);

  actOk = new QAction(QStringLiteral("Ok"), this);
  actOk->setObjectName(QStringLiteral("actOk"));
  actOk->setShortcut(QKeySequence(Qt::Key_F10));
  // A hidden action does not answer its shortcut, so F10 does nothing until tmrWaitTimer shows it.
  actOk->setVisible(false);
  addAction(actOk);
  connect(actOk, &QAction::triggered, this, &TfrmAviso::actOkExecute);
  // The click goes through the action, so the button and F10 share one path to actOkExecute.
  connect(btnCancelar, &QAbstractButton::clicked, actOk, &QAction::trigger);
  // The button only mirrors the action: code elsewhere in the class changes actOk's text or
  // visibility and the button follows through the changed signal. The direct call below sets the
  // starting state, before any change has been signalled.
  auto reflejarAccion = [this] {
    btnCancelar->setText(actOk->text());
    btnCancelar->setVisible(actOk->isVisible());
  };
  connect(actOk, &QAction::changed, this, reflejarAccion);
  reflejarAccion();

  // Escape is taken by an action without a handler: the notice stays.
  actCancelar = new QAction(this);
  actCancelar->setObjectName(QStringLiteral("actCancelar"));
  actCancelar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(actCancelar);

  tmrWait = new QTimer(this);
  tmrWait->setObjectName(QStringLiteral("tmrWait"));
  tmrWait->setInterval(kSondeoMs);
  connect(tmrWait, &QTimer::timeout, this, &TfrmAviso::tmrWaitTimer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(kTicGiroMs);
  connect(Timer2, &QTimer::timeout, this, &TfrmAviso::Timer2Timer);
  tmrAutoClose = new QTimer(this);
  tmrAutoClose->setObjectName(QStringLiteral("tmrAutoClose"));
  tmrAutoClose->setInterval(kSondeoMs);
  connect(tmrAutoClose, &QTimer::timeout, this, &TfrmAviso::tmrAutoCloseTimer);

  AplicarTemaFormulario(this);
  ReiniciarEspera();
}

// The five seconds count from EsperaDesde_, not from the timer, which only polls; both are renewed
// so that each message gets a full wait.
void TfrmAviso::ReiniciarEspera() {
  tmrWait->stop();
  EsperaDesde_ = Ahora();
  tmrWait->start();
}

void TfrmAviso::Mostrar(const QString& Mensaje) {
  ReiniciarEspera();
  actOk->setVisible(false);
  Contador = 1;
  const bool vacio = Mensaje.trimmed().isEmpty();
  // A repeated text renews the wait but neither sets the label again nor opens the window.
  if (!vacio && Mensaje != lblInfo->text()) {
    Contador = 3;
    lblInfo->setText(Mensaje);
    if (!isVisible()) show();
  }
  if (vacio) {
    // Further blank messages keep the deadline already set; without this check, a stream of them
    // would keep pushing the closing back.
    if (!tmrAutoClose->isActive()) {
      ProximoTicCierre_ = Ahora().addMSecs(kTicCierreMs);
      tmrAutoClose->start();
    }
    Contador = 1;
  }
  if (isVisible()) {
    // Drawn now: the caller may keep the main thread busy until its next call.
    repaint();
    // Focus rests on the panel and not on the button, so keys typed by the operator do not press
    // it.
    Pie->setFocus(Qt::OtherFocusReason);
  }
}

// The theme is read at each showing, so a theme changed in between takes effect the next time the
// notice opens. Missing theme colours fall back to white.
void TfrmAviso::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  const TMostrovaTheme& tema = ObtenerTema();
  btnCancelar->AsignarFondoSVG(tema.SVGFondoPrimario());
  btnCancelar->AsignarColorTexto(tema.ColorTextoBotonPrimario.isValid() ? tema.ColorTextoBotonPrimario
                                                                         : QColor(Qt::white));
  QFont fuente = lblInfo->font();
  if (!tema.Fuente.isEmpty()) fuente.setFamily(tema.Fuente);
  fuente.setBold(true);
  fuente.setPixelSize(32);
  lblInfo->setFont(fuente);
  QPalette blanco = lblInfo->palette();
  blanco.setColor(QPalette::WindowText, Qt::white);
  lblInfo->setPalette(blanco);
  BCRadialProgressBar1->Color = tema.ColorAcento.isValid() ? tema.ColorAcento : QColor(Qt::white);
  Contador = 3;
  Pie->setFocus(Qt::OtherFocusReason);
  Timer2->start();
}

void TfrmAviso::keyPressEvent(QKeyEvent* evento) {
  // Accepted here so that the base class does not get an Escape that reaches the window as a key
  // press.
  if (evento->key() == Qt::Key_Escape) {
    evento->accept();
    return;
  }
  TfrmBase::keyPressEvent(evento);
}

void TfrmAviso::tmrWaitTimer() {
  if (Ahora() < EsperaDesde_.addMSecs(kEsperaOkMs)) return;
  // Stopped after firing once; the next Mostrar starts it again through ReiniciarEspera.
  tmrWait->stop();
  actOk->setVisible(true);
  Contador = 5;
}

void TfrmAviso::Timer2Timer() { BCRadialProgressBar1->Girar(10); }

void TfrmAviso::tmrAutoCloseTimer() {
  // The slot is public and can be called directly, so a call with no countdown armed is turned
  // away.
  if (!tmrAutoClose->isActive() || Ahora() < ProximoTicCierre_) return;
  // The next deadline follows from the previous one, not from the current time, so polling delay
  // does not add up: due at 10.000 and noticed at 10.080, the next is still 11.000.
  ProximoTicCierre_ = ProximoTicCierre_.addMSecs(kTicCierreMs);
  actOk->setText(QStringLiteral("OK(") + QString::number(Contador) + QStringLiteral(")"));
  --Contador;
  // With Contador at 1, as a blank message leaves it, the first tick shows "OK(1)", lowers it to 0
  // and closes.
  if (Contador < 1) done(mrNone);
}

void TfrmAviso::actOkExecute() { done(mrOk); }

void TfrmAviso::done(int resultado) {
  tmrWait->stop();
  Timer2->stop();
  tmrAutoClose->stop();
  // Mostrar compares new messages with this label; clearing it lets the message just shown open
  // the notice again.
  lblInfo->clear();
  // Removes the countdown number that tmrAutoCloseTimer may have left in the text.
  actOk->setText(QStringLiteral("OK"));
  TfrmBase::done(resultado);
}
