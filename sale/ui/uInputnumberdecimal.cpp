/*
 * Builds a modal window that asks for one decimal number and hands it back as an optional double.
 * Keypad clicks become key events on the number field, so they meet the same filter as physical
 * typing, while the quick amounts rewrite the field's text directly. Accepting validates the text
 * and stores the result in m_valor before closing with mrOk, so the value is read after that
 * result.
 */
#include "sale/ui/uInputnumberdecimal.h"

#include "kit/MostrovaHeader.h"
#include "kit/uinputquery.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "data/ganchos.h"
#include "sale/ui/uInputnumber.h"
#include "sale/uinputnumber_estado.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInputNumberDecimal::TfrmInputNumberDecimal(QWidget* parent, const QString& Billetes) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmInputNumberDecimal"));
  resize(427, 431);
  auto* raiz = new QVBoxLayout(this);
  edtNumber = new QLineEdit(this);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setAlignment(Qt::AlignCenter);
  edtNumber->setMaxLength(16);
  QFont f = edtNumber->font();
  f.setPixelSize(40);
  edtNumber->setFont(f);
  edtNumber->installEventFilter(this);
  raiz->addWidget(edtNumber);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setFixedHeight(40);
  raiz->addWidget(Label1);
  auto* teclas = new QGridLayout;
  const char* captions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "<-", "."};
  // Numbers for the object names, not positions: 10 is skipped, so "0" at index 9 is
  // SpeedButton11, "<-" is SpeedButton12 and "." is SpeedButton13.
  const int numeros[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
  for (int i = 0; i < 12; ++i) {
    const QString caption = QString::fromLatin1(captions[i]);
    SpeedButtons[i] = new QPushButton(caption, this);
    SpeedButtons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(numeros[i]));
    SpeedButtons[i]->setFocusPolicy(Qt::NoFocus);
    teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    // A digit's key code is found by offset: caption "7" gives Qt::Key_0 + 7, which is Qt::Key_7.
    // The caption is captured by value because the loop's variable is gone by the time of the
    // click.
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, caption] {
      if (caption == QLatin1String("<-")) EnviarTecla(Qt::Key_Backspace, QStringLiteral("\b"));
      else if (caption == QLatin1String(".")) EnviarTecla(Qt::Key_Period, QStringLiteral("."));
      else EnviarTecla(Qt::Key_0 + caption.toInt(), caption);
    });
  }
  // These defaults must be in place before the call below, which leaves them as they are when the
  // banknote list is empty.
  QString montos[4] = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
  CaptionsMontosRapidos(Billetes, montos);
  for (int i = 0; i < 4; ++i) {
    btnMonto[i] = new QPushButton(montos[i], this);
    btnMonto[i]->setObjectName(QStringLiteral("btnMonto%1").arg(i + 1));
    btnMonto[i]->setFocusPolicy(Qt::NoFocus);
    teclas->addWidget(btnMonto[i], i, 3);
    // The button's caption is its amount, read at click time and added to the field's text.
    // Selecting the sum makes the next typed digit replace it, while another quick amount still
    // adds to it.
    connect(btnMonto[i], &QPushButton::clicked, this, [this, i] {
      edtNumber->setText(SumarMontoRapidoInputNumber(edtNumber->text(), btnMonto[i]->text()));
      edtNumber->selectAll();
    });
  }
  raiz->addLayout(teclas);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  raiz->addWidget(Footer);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmInputNumberDecimal::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  EnlazarFooter(Footer, actGrabar, actCancelar);
  AplicarTemaFormulario(this);
}

void TfrmInputNumberDecimal::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  edtNumber->setFocus();
  edtNumber->selectAll();
}

void TfrmInputNumberDecimal::actGrabarExecute() {
  const QString error = ValidarInputNumberDecimal(edtNumber->text(), &m_valor);
  // An empty error means the text was accepted, and m_valor then holds the number that Valor()
  // returns.
  if (!error.isEmpty()) {
    MensajeModal(QCoreApplication::applicationName(), error, TTipoMensaje::Informacion);
    return;
  }
  done(mrOk);
}

void TfrmInputNumberDecimal::EnviarTecla(int Tecla, const QString& Texto) {
  // A key event posted to the number field itself, after the click, through its key filter:
  // the keypad types into this field and no other window.
  edtNumber->setFocus();
  PublicarTeclaEnCampo(edtNumber, Tecla, Texto);
}

bool TfrmInputNumberDecimal::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtNumber && Evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(Evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
      // Enter goes through the action, so it meets the same validation as F10 and the footer.
      // Returning true keeps the key from the field.
      actGrabar->trigger();
      return true;
    }
    return FiltrarTeclaEnCampo(*edtNumber, *tecla, false);
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

std::optional<double> MostrarInputNumberDecimalVentana(const QString& Titulo, const QString& Texto) {
  // The window lives on the stack: the return below copies its value out before it is destroyed.
  TfrmInputNumberDecimal v(nullptr, ::Billetes);
  v.setWindowTitle(Titulo);
  v.Label1->setText(Texto);
  v.edtNumber->clear();
  const int r = EjecutarModal(v);
  if (r != mrOk) return std::nullopt;
  return v.Valor();
}
