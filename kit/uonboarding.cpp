#include "kit/uonboarding.h"

#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// --- Steps -------------------------------------------------------------------------------------

TOnboardingStep::TOnboardingStep(const QString& Texto, QWidget* Control, bool AlinearDerecha, bool MostrarArriba,
                                 QObject* Dato, const QString& Texto2)
    : Texto(Texto), Control(Control), AlinearDerecha(AlinearDerecha), MostrarArriba(MostrarArriba), Dato(Dato),
      Texto2(Texto2) {}

void TOnboardingList::AgregarPaso(const QString& Texto, QWidget* Control, bool AlinearDerecha, bool MostrarArriba,
                                  QObject* Dato) {
  if (!Control || Control->isHidden()) return;
  Agregar(std::make_unique<TOnboardingStep>(Texto, Control, AlinearDerecha, MostrarArriba, Dato));
}

void TOnboardingList::Agregar(std::unique_ptr<TOnboardingStep> Paso) {
  if (Paso) Pasos_.push_back(std::move(Paso));
}

TOnboardingStep* TOnboardingList::Paso(int Indice) const {
  return Indice >= 0 && Indice < Count() ? Pasos_[size_t(Indice)].get() : nullptr;
}

// --- TfrmOnboarding ----------------------------------------------------------------------------

TfrmOnboarding::TfrmOnboarding(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmOnboarding"));
  setWindowTitle(QStringLiteral("Onboarding"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(362, 159);
  QPalette blanco = palette();
  blanco.setColor(QPalette::Window, Qt::white);
  setPalette(blanco);
  setAutoFillBackground(true);

  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  lblTop = new QLabel(QStringLiteral("↑"), this);
  lblTop->setObjectName(QStringLiteral("lblTop"));
  columna->addWidget(lblTop);
  lblTexto = new QLabel(QStringLiteral("Bienvenido a Mostrova"), this);
  lblTexto->setObjectName(QStringLiteral("lblTexto"));
  lblTexto->setWordWrap(true);
  lblTexto->setContentsMargins(10, 10, 10, 10);
  columna->addWidget(lblTexto, 1);
  lblBottom = new QLabel(QStringLiteral("↓"), this);
  lblBottom->setObjectName(QStringLiteral("lblBottom"));
  columna->addWidget(lblBottom);

  auto* tira = new QHBoxLayout();
  tira->setContentsMargins(8, 4, 8, 8);
  auto crear = [this, tira](const QString& nombre, const QString& texto) {
    auto* boton = new TBCButton(this);
    boton->setObjectName(nombre);
    boton->setText(texto);
    boton->setCursor(Qt::PointingHandCursor);
    AplicarTemaBCButton(boton);
    tira->addWidget(boton);
    return boton;
  };
  btnSaltar = crear(QStringLiteral("btnSaltar"), QStringLiteral("Saltar"));
  tira->addStretch(1);
  btnAnterior = crear(QStringLiteral("btnAnterior"), QStringLiteral("← Anterior"));
  btnSiguiente = crear(QStringLiteral("btnSiguiente"), QStringLiteral("Siguiente →"));
  columna->addLayout(tira);

  connect(btnSaltar, &QAbstractButton::clicked, this, &TfrmOnboarding::btnSaltarClick);
  connect(btnAnterior, &QAbstractButton::clicked, this, &TfrmOnboarding::btnAnteriorClick);
  connect(btnSiguiente, &QAbstractButton::clicked, this, &TfrmOnboarding::btnSiguienteClick);
  AplicarTemaFormulario(this);
}

TfrmOnboarding::~TfrmOnboarding() {
  if (PropietarioDeLista) delete Pasos;
}

TfrmOnboarding::TUbicacion TfrmOnboarding::Ubicar(const QRect& ControlEnPantalla, const QSize& Burbuja,
                                                  const QRect& Pantalla, bool AlinearDerecha, bool MostrarArriba) {
  TUbicacion u;
  const int x = ControlEnPantalla.x();
  const int y = ControlEnPantalla.y();
  u.Posicion = QPoint(x, y + ControlEnPantalla.height());
  if (u.Posicion.y() + Burbuja.height() > Pantalla.y() + Pantalla.height() || MostrarArriba) {
    u.Posicion.setY(y - Burbuja.height());
    u.Arriba = true;
  }
  if (u.Posicion.x() + Burbuja.width() > Pantalla.x() + Pantalla.width() || AlinearDerecha) {
    u.Posicion.setX(x + ControlEnPantalla.width() - Burbuja.width());
    u.AlineadaDerecha = true;
  }
  return u;
}

void TfrmOnboarding::MostrarPaso() {
  const int total = Pasos ? Pasos->Count() : 0;
  while (PasoActual >= 0 && PasoActual < total) {
    TOnboardingStep* paso = Pasos->Paso(PasoActual);
    if (paso->Control && !paso->Control->isHidden()) {
      if (OnMostrarPaso) OnMostrarPaso(this);
      QWidget* control = paso->Control;
      if (!control) break;  // the handler may have destroyed it
      const QRect enPantalla(control->mapToGlobal(QPoint(0, 0)), control->size());
      lblTexto->setText(paso->Texto + QLatin1Char('\n') + QString::number(PasoActual + 1) + QStringLiteral(" de ") +
                        QString::number(total));
      const QScreen* pantalla = control->screen();
      const QRect areaPantalla = pantalla ? pantalla->geometry() : QRect(0, 0, 1920, 1080);
      const TUbicacion u = Ubicar(enPantalla, size(), areaPantalla, paso->AlinearDerecha, paso->MostrarArriba);
      lblTop->setVisible(!u.Arriba);
      lblBottom->setVisible(u.Arriba);
      const Qt::Alignment lado = u.AlineadaDerecha ? Qt::AlignRight : Qt::AlignLeft;
      lblTop->setAlignment(lado | Qt::AlignVCenter);
      lblBottom->setAlignment(lado | Qt::AlignVCenter);
      move(u.Posicion);

      const bool haySiguiente = PasoActual < total - 1;
      btnAnterior->setEnabled(PasoActual > 0);
      btnSiguiente->setEnabled(haySiguiente);
      btnSaltar->setText(haySiguiente ? QStringLiteral("Saltar") : QStringLiteral("Listo"));

      show();
      raise();
      if (control->focusPolicy() != Qt::NoFocus && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (PasoActual + 1 >= total) break;
    ++PasoActual;
  }
  close();
}

void TfrmOnboarding::btnSiguienteClick() {
  if (Pasos && PasoActual < Pasos->Count() - 1) ++PasoActual;
  MostrarPaso();
}

void TfrmOnboarding::btnAnteriorClick() {
  if (PasoActual > 0) --PasoActual;
  MostrarPaso();
}

void TfrmOnboarding::btnSaltarClick() { close(); }
