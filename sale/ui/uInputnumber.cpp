/*
 * Runs the number keypad: typing in the edit and clicks on the keypad both change Estado, which
 * holds the value and the mode, and the edit shows its text. PedirNumeroConTeclado fills Estado
 * and sets the buttons' visibility before the modal run; showEvent then copies that visibility
 * into Estado and lets it pick the first mode, so this order matters. Typed keys pass the event
 * filter first and reach Estado through edtNumberChange.
 */
#include "sale/ui/uInputnumber.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "data/ganchos.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInputNumber::TfrmInputNumber(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmInputNumber"));
  resize(386, 356);
  auto* raiz = new QVBoxLayout(this);
  edtNumber = new QLineEdit(QStringLiteral("0,00"), this);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setAlignment(Qt::AlignRight);
  QFont f = edtNumber->font();
  f.setPixelSize(40);
  edtNumber->setFont(f);
  edtNumber->installEventFilter(this);
  connect(edtNumber, &QLineEdit::textChanged, this, &TfrmInputNumber::edtNumberChange);
  raiz->addWidget(edtNumber);
  auto* centro = new QHBoxLayout;
  auto* teclas = new QGridLayout;
  const char* captions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"};
  for (int i = 0; i < 12; ++i) {
    const QString caption = QString::fromLatin1(captions[i]);
    SpeedButtons[i] = new QPushButton(caption, this);
    SpeedButtons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    // Without focus on click the edit keeps it, so the physical keyboard goes on working between
    // clicks.
    SpeedButtons[i]->setFocusPolicy(Qt::NoFocus);
    // Three keys to a row: "0" has index 10, so it lands in row 3, column 1, between "." and "<-".
    teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, caption] {
      if (caption == QLatin1String("<-")) Estado.Retroceso();
      else if (caption == QLatin1String(".")) Estado.PuntoDecimal();
      else Estado.Digito(caption.at(0));
      MostrarTexto();
    });
  }
  centro->addLayout(teclas, 3);
  auto* modos = new QVBoxLayout;
  const auto boton = [this, modos](const char* nombre, const char* texto, TModoInputNumber modo) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QLatin1String(nombre));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    modos->addWidget(b);
    // A button given Ninguno gets no handler here, as its click is not a change of mode.
    if (modo != TModoInputNumber::Ninguno) connect(b, &QPushButton::clicked, this, [this, modo] { CambiarModo(modo); });
    return b;
  };
  sbCantidad = boton("sbCantidad", "Cantidad", TModoInputNumber::Cantidad);
  sbPrecio = boton("sbPrecio", "Precio", TModoInputNumber::Precio);
  sbDescuento = boton("sbDescuento", "Descuento %", TModoInputNumber::Descuento);
  sbDescuentoMonto = boton("sbDescuentoMonto", "Descuento $", TModoInputNumber::DescuentoMonto);
  sbSubtotal = boton("sbSubtotal", "SubTotal", TModoInputNumber::Subtotal);
  sbComentario = boton("sbComentario", "Comentario", TModoInputNumber::Ninguno);
  sbOpcionales = boton("sbOpcionales", "Opcionales y Ad.", TModoInputNumber::Ninguno);
  sbSubtotal->setVisible(false);
  sbComentario->setVisible(false);
  sbOpcionales->setVisible(false);
  modos->addStretch(1);
  centro->addLayout(modos, 2);
  raiz->addLayout(centro, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  raiz->addWidget(Footer);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmInputNumber::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmInputNumber::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  AplicarTemaFormulario(this);
}

void TfrmInputNumber::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // The buttons' visibility is the caller's; the state's copy decides the first mode.
  Estado.VisibleCantidad = !sbCantidad->isHidden();
  // isHidden reads the button's own flag; isVisible would depend on its parents being shown as
  // well.
  Estado.VisiblePrecio = !sbPrecio->isHidden();
  Estado.VisibleDescuento = !sbDescuento->isHidden();
  Estado.VisibleDescuentoMonto = !sbDescuentoMonto->isHidden();
  Estado.VisibleSubtotal = !sbSubtotal->isHidden();
  const TModoInputNumber m = Estado.ModoInicial();
  if (m != TModoInputNumber::Ninguno) {
    // Redraws the edit from Estado, so text the caller put there does not survive when there is a
    // first mode.
    CambiarModo(m);
  } else {
    // No mode: what the caller wrote stays, for the state too.
    Estado.EscribirTexto(edtNumber->text());
    edtNumber->setFocus();
    edtNumber->selectAll();
  }
}

// Estado changes first, because the edit's enabled state and its text are then read from it.
void TfrmInputNumber::CambiarModo(TModoInputNumber Modo) {
  Estado.CambiarModo(Modo);
  const std::pair<QPushButton*, TModoInputNumber> botones[] = {{sbCantidad, TModoInputNumber::Cantidad},
                                                               {sbPrecio, TModoInputNumber::Precio},
                                                               {sbDescuento, TModoInputNumber::Descuento},
                                                               {sbDescuentoMonto, TModoInputNumber::DescuentoMonto},
                                                               {sbSubtotal, TModoInputNumber::Subtotal}};
  // The click has already toggled the checkable button, so clicking the current mode again would
  // leave it unchecked; setting them all restores one checked button per mode.
  for (const auto& [b, m] : botones) b->setChecked(m == Modo);
  setWindowTitle(CaptionModoInputNumber(Modo));
  edtNumber->setEnabled(Estado.CampoHabilitado());
  MostrarTexto();
  if (edtNumber->isEnabled()) edtNumber->setFocus();
  // Comes after MostrarTexto, since setText drops the selection; with the text selected, the next
  // typed character replaces it.
  edtNumber->selectAll();
}

void TfrmInputNumber::MostrarTexto() {
  // setText emits textChanged before it returns; without the flag edtNumberChange would take
  // Estado's own text for typing.
  m_actualizandoTexto = true;
  edtNumber->setText(Estado.Texto());
  m_actualizandoTexto = false;
}

void TfrmInputNumber::edtNumberChange(const QString& Texto) {
  // Text written before the window shows is ignored here too, which is why showEvent hands it to
  // Estado itself when there is no mode.
  if (m_actualizandoTexto || !isVisible()) return;
  const TModoInputNumber antes = Estado.Modo();
  const QString aviso = Estado.CampoCambiado(Texto);
  if (aviso.isEmpty()) return;
  MensajeModal(QCoreApplication::applicationName(), aviso, TTipoMensaje::Informacion);
  // CampoCambiado may have switched the mode along with its notice; buttons, title and edit must
  // then follow.
  if (Estado.Modo() != antes) CambiarModo(Estado.Modo());
}

bool TfrmInputNumber::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtNumber && Evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(Evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
      // Both Enter keys accept as the OK action does, and the key is consumed so that nothing else
      // handles it.
      actGrabar->trigger();
      return true;
    }
    return FiltrarTeclaEnCampo(*edtNumber, *tecla,
                               !Estado.CantidadConDecimales && Estado.Modo() == TModoInputNumber::Cantidad);
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// True means the key is consumed and the edit must not see it; false lets the edit handle it
// normally.
bool FiltrarTeclaEnCampo(QLineEdit& Campo, const QKeyEvent& Tecla, bool SinDecimales) {
  // Arrows and the like carry no text, but Backspace and Delete carry a control character, so they
  // are let through by key code.
  if (Tecla.text().isEmpty() || Tecla.key() == Qt::Key_Backspace || Tecla.key() == Qt::Key_Delete) return false;
  const std::optional<QChar> pasa = FiltrarTeclaInputNumber(Campo.text(), Tecla.text().at(0), SinDecimales);
  if (!pasa) return true;
  if (*pasa != Tecla.text().at(0)) {
    // The filter answered with another character: it goes in at the cursor, replacing any
    // selection, and the typed one is swallowed. The insertion still emits textChanged, so Estado
    // learns of it.
    Campo.insert(QString(*pasa));
    return true;
  }
  return false;
}

TRespuestaNumero PedirNumeroConTeclado(TfrmInputNumber& Ventana, const TSolicitudNumero& Solicitud) {
  TEstadoInputNumber& e = Ventana.Estado;
  Ventana.setWindowTitle(Solicitud.Titulo);
  // Valor enters as the discount percentage and the answer is read back from the same field; the
  // amount is zeroed so a reused window carries none over.
  e.PorcentajeDescuento = Currency::DesdeDouble(Solicitud.Valor);
  e.MontoDescuento = Currency();
  e.Cantidad = Solicitud.Cantidad;
  e.Precio = Solicitud.ImporteBase;
  Ventana.sbDescuento->setVisible(Solicitud.BotonDescuento);
  Ventana.sbDescuentoMonto->setVisible(Solicitud.BotonDescuento);
  Ventana.sbCantidad->setVisible(Solicitud.BotonCantidad);
  Ventana.sbPrecio->setVisible(Solicitud.BotonPrecio);
  Ventana.sbComentario->setVisible(Solicitud.BotonComentario);
  Ventana.sbSubtotal->setVisible(false);
  Ventana.edtNumber->setText(Solicitud.TextoEdit);
  const int r = EjecutarModal(Ventana);
  TRespuestaNumero respuesta;
  // Any result but mrOk returns the defaults: Aceptado false and Valor 0.
  if (r != mrOk) return respuesta;
  respuesta.Aceptado = true;
  respuesta.Valor = e.PorcentajeDescuento.ADouble();
  return respuesta;
}
