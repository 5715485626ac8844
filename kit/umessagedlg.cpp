#include "kit/umessagedlg.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uformbase.h"
#include "kit/iconos.h"
#include "kit/udialogos.h"
#include "data/globales.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoVentana = 421;
constexpr int kAltoVentana = 271;
constexpr int kAltoIconos = 72;
constexpr int kAltoBotonera = 100;
const QColor kVerdeSi(0x1E, 0xAC, 0x53);
const QColor kRojoNo(0xEF, 0x56, 0x58);

TThemeButton* CrearBoton(QWidget* parent, const QString& nombre, const QString& texto) {
  auto* boton = new TThemeButton(parent);
  boton->setObjectName(nombre);
  boton->setText(texto);
  boton->setFixedSize(125, 45);
  boton->setCursor(Qt::PointingHandCursor);
  boton->setFocusPolicy(Qt::NoFocus);
  return boton;
}

}  // namespace

bool MensajeLargo(const QString& Mensaje) { return Mensaje.toUtf8().size() > 250; }

QString IconoMensajeSVG(TTipoDialogo Tipo) {
  const QString figura =
      Tipo == TTipoDialogo::Error
          ? QStringLiteral("<polygon points=\"8,2 16,2 22,8 22,16 16,22 8,22 2,16 2,8\"/>")
          : QStringLiteral("<polygon points=\"12,2.5 22.5,21 1.5,21\"/>");
  const QString signo = Tipo == TTipoDialogo::Error
                            ? QStringLiteral("<line x1=\"12\" y1=\"7\" x2=\"12\" y2=\"13\"/>"
                                             "<line x1=\"12\" y1=\"16.5\" x2=\"12\" y2=\"17\"/>")
                            : QStringLiteral("<line x1=\"12\" y1=\"9\" x2=\"12\" y2=\"14\"/>"
                                             "<line x1=\"12\" y1=\"17.5\" x2=\"12\" y2=\"18\"/>");
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
                        "fill=\"none\" stroke=\"#EB5952\" stroke-width=\"2\" stroke-linecap=\"round\" "
                        "stroke-linejoin=\"round\">") +
         figura + signo + QStringLiteral("</svg>");
}

// --- Tfrmmessagedlg ----------------------------------------------------------------------------

Tfrmmessagedlg::Tfrmmessagedlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmmessagedlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(kAnchoVentana, kAltoVentana);

  auto* columna = new QVBoxLayout(this);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);

  // The icon centred over a half-transparent white strip.
  BCSVGViewer1 = new TImagenSVG(this);
  BCSVGViewer1->setObjectName(QStringLiteral("BCSVGViewer1"));
  BCSVGViewer1->AsignarFondo(QColor(255, 255, 255, 128));
  BCSVGViewer1->AsignarMargenes(12, 12, 12, 12);
  BCSVGViewer1->setFixedHeight(kAltoIconos);
  columna->addWidget(BCSVGViewer1);

  QFont fuente = font();
  fuente.setPixelSize(16);

  Label2 = new QLabel(QStringLiteral("Mostrova"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  QFont negrita = fuente;
  negrita.setBold(true);
  Label2->setFont(negrita);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setContentsMargins(10, 10, 10, 10);
  columna->addWidget(Label2);

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(fuente);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setContentsMargins(10, 10, 10, 30);
  Label1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  columna->addWidget(Label1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumSize(kAnchoVentana, kAltoBotonera);
  Panel1->setFixedHeight(kAltoBotonera);
  auto* botonera = new QHBoxLayout(Panel1);
  botonera->setContentsMargins(50, 5, 50, 50);
  btnNO = CrearBoton(Panel1, QStringLiteral("btnNO"), QStringLiteral("NO"));
  btnYES = CrearBoton(Panel1, QStringLiteral("btnYES"), QStringLiteral("SI"));
  botonera->addWidget(btnNO);
  botonera->addSpacing(10);
  botonera->addStretch(1);
  botonera->addWidget(btnYES);
  columna->addWidget(Panel1);

  actYES = new QAction(this);
  actYES->setObjectName(QStringLiteral("actYES"));
  actYES->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  addAction(actYES);
  connect(actYES, &QAction::triggered, this, &Tfrmmessagedlg::actYESExecute);

  actNO = new QAction(this);
  actNO->setObjectName(QStringLiteral("actNO"));
  actNO->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(actNO);
  connect(actNO, &QAction::triggered, this, &Tfrmmessagedlg::actNOExecute);

  connect(btnYES, &QAbstractButton::clicked, this, [this] { done(ResultadoSi_); });
  connect(btnNO, &QAbstractButton::clicked, this, [this] { done(ResultadoNo_); });
}

void Tfrmmessagedlg::Preparar(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo,
                              TBotonesDialogo Botones, bool AceptarConEnter) {
  if (!AceptarConEnter) actYES->setShortcuts({});

  setWindowTitle(Titulo);
  Label1->setText(Mensaje);
  AjustarAlto(MensajeLargo(Mensaje) ? kAltoMensajeLargo : kAltoVentana);

  BCSVGViewer1->AsignarSVG(IconoMensajeSVG(Tipo));

  if (Tipo == TTipoDialogo::Error || Tipo == TTipoDialogo::Informacion) btnNO->setVisible(false);

  // The order matters: Cancel and OK turn the right-hand button into "OK"; the left-hand one
  // keeps No unless Cancel is in the set.
  if (Botones.testFlag(TBotonDialogo::Cancelar)) {
    btnYES->setVisible(true);
    ResultadoSi_ = mrOk;
    btnYES->setText(QStringLiteral("OK"));
    btnNO->setText(QStringLiteral("CANCELAR"));
  }
  if (Botones.testFlag(TBotonDialogo::Ok)) {
    btnYES->setVisible(true);
    ResultadoSi_ = mrOk;
    btnYES->setText(QStringLiteral("OK"));
    btnNO->setText(QStringLiteral("CANCELAR"));
  } else if (Botones.testFlag(TBotonDialogo::Si)) {
    btnYES->setVisible(true);
    ResultadoSi_ = mrYes;
  }
  if (Botones.testFlag(TBotonDialogo::Cancelar)) {
    btnNO->setVisible(true);
    ResultadoNo_ = mrCancel;
  } else if (Botones.testFlag(TBotonDialogo::No)) {
    btnNO->setVisible(true);
    ResultadoNo_ = mrNo;
  }

  AplicarTemaFormulario(this);
  btnYES->AsignarFondoSVG(ColorearSVG(SVGCuadradoRedondeado(), kVerdeSi));
  btnNO->AsignarFondoSVG(ColorearSVG(SVGCuadradoRedondeado(), kRojoNo));
  btnYES->AsignarColorTexto(Qt::white);
  btnNO->AsignarColorTexto(Qt::white);
}

void Tfrmmessagedlg::AjustarAlto(int Alto) {
  // The window sizes itself to its contents: never shorter than the message needs at its width.
  QLayout* columna = layout();
  columna->activate();
  const int necesario = columna->hasHeightForWidth() ? columna->totalHeightForWidth(width()) : 0;
  resize(width(), qMax(Alto, necesario));
}

void Tfrmmessagedlg::actYESExecute() { done(ResultadoSi_); }

void Tfrmmessagedlg::actNOExecute() { done(ResultadoNo_); }

void Tfrmmessagedlg::reject() { done(mrCancel); }

TSolicitudMensaje SolicitudDeMensaje(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo,
                                     TBotonesDialogo Botones, bool AceptarConEnter) {
  TSolicitudMensaje s;
  s.Titulo = Titulo;
  s.Texto = Mensaje;
  switch (Tipo) {
    case TTipoDialogo::Advertencia: s.Tipo = TTipoMensaje::Advertencia; break;
    case TTipoDialogo::Error: s.Tipo = TTipoMensaje::Error; break;
    case TTipoDialogo::Confirmacion: s.Tipo = TTipoMensaje::Confirmacion; break;
    case TTipoDialogo::Informacion:
    case TTipoDialogo::Personalizado: s.Tipo = TTipoMensaje::Informacion; break;
  }
  const bool si = Botones.testFlag(TBotonDialogo::Si), no = Botones.testFlag(TBotonDialogo::No);
  const bool cancelar = Botones.testFlag(TBotonDialogo::Cancelar);
  if (si && no)
    s.Botones = cancelar ? TJuegoBotones::SiNoCancelar : TJuegoBotones::SiNo;
  else if (Botones.testFlag(TBotonDialogo::Abortar) || Botones.testFlag(TBotonDialogo::Ignorar))
    s.Botones = TJuegoBotones::AbortarReintentarIgnorar;
  else if (Botones.testFlag(TBotonDialogo::Reintentar))
    s.Botones = TJuegoBotones::ReintentarCancelar;
  else if (cancelar)
    s.Botones = TJuegoBotones::OkCancelar;
  else
    s.Botones = TJuegoBotones::Ok;
  s.TipoVentana = static_cast<int>(Tipo);
  s.BotonesVentana = static_cast<unsigned>(Botones.toInt());
  s.AceptarConEnter = AceptarConEnter;
  return s;
}

int ResultadoDeBoton(TBoton Boton) {
  switch (Boton) {
    case TBoton::Ninguno: return mrNone;
    case TBoton::Ok: return mrOk;
    case TBoton::Cancelar: return mrCancel;
    case TBoton::Abortar: return 3;
    case TBoton::Reintentar: return 4;
    case TBoton::Ignorar: return 5;
    case TBoton::Si:
    case TBoton::SiATodo: return mrYes;
    case TBoton::No:
    case TBoton::NoATodo: return mrNo;
  }
  return mrNone;
}

TBoton BotonDeResultado(int Resultado) {
  switch (Resultado) {
    case mrOk: return TBoton::Ok;
    case mrCancel: return TBoton::Cancelar;
    case 3: return TBoton::Abortar;
    case 4: return TBoton::Reintentar;
    case 5: return TBoton::Ignorar;
    case mrYes: return TBoton::Si;
    case mrNo: return TBoton::No;
    default: return TBoton::Ninguno;
  }
}

void Informar(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo) {
  MostrarMensaje(Titulo, Mensaje, Tipo, TBotonDialogo::Ok);
}

int MostrarMensaje(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo, TBotonesDialogo Botones,
                   int ContextoAyuda, TBotonDialogo BotonPorDefecto, bool AceptarConEnter) {
  Q_UNUSED(ContextoAyuda);
  Q_UNUSED(BotonPorDefecto);
  return ResultadoDeBoton(MensajeModal(SolicitudDeMensaje(Titulo, Mensaje, Tipo, Botones, AceptarConEnter)));
}

int MostrarMensajeVentana(const QString& Titulo, const QString& Mensaje, TTipoDialogo Tipo, TBotonesDialogo Botones,
                          bool AceptarConEnter) {
  // What the operator was told is in the log, on one line, for whoever reads it afterwards.
  const QString enUnaLinea = QString(Mensaje).replace(QLatin1Char('\n'), QStringLiteral(" / "));
  EscribirLog(QStringLiteral("Mensaje mostrado: %1: %2").arg(Titulo, enUnaLinea));
  QPointer<Tfrmmessagedlg> ventana = new Tfrmmessagedlg(QApplication::activeWindow());
  TLiberarAlSalir liberar(ventana);
  ventana->Preparar(Titulo, Mensaje, Tipo, Botones, AceptarConEnter);
  return ventana->exec();
}
