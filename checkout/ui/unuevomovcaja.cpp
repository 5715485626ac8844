/*
 * Builds a dialog that takes an amount, a note and a print option. Typed keys and keypad clicks
 * both reach the amount field as key events and meet in eventFilter, while the quick amount
 * buttons rewrite the text directly. The class stores nothing itself: accept and reject end the
 * dialog, and the values stay in its controls.
 */
#include "checkout/ui/unuevomovcaja.h"

#include "kit/MostrovaHeader.h"
#include "kit/uinputquery.h"
#include "checkout/ufiltroimporte.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNuevoMovCaja::TfrmNuevoMovCaja(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNuevoMovCaja"));
  setWindowTitle(QStringLiteral("Nuevo Movimiento de Caja"));
  auto* Raiz = new QVBoxLayout(this);
  edtNumber = new QLineEdit(QStringLiteral("0,00"), this);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setAlignment(Qt::AlignRight);
  // The dialog sees the field's key presses before the field handles them.
  edtNumber->installEventFilter(this);
  Raiz->addWidget(edtNumber);
  auto* Teclas = new QGridLayout;
  const char* Captions[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"};
  for (int i = 0; i < 12; ++i) {
    SpeedButtons[i] = new QPushButton(QString::fromLatin1(Captions[i]), this);
    SpeedButtons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    SpeedButtons[i]->setFocusPolicy(Qt::NoFocus);
    // Three keys to a row: "0" is i = 10, so row 3, column 1. Column 3 is left for the quick
    // amounts.
    Teclas->addWidget(SpeedButtons[i], i / 3, i % 3);
    const QString Caption = QString::fromLatin1(Captions[i]);
    // Digit key codes are consecutive, so "7" gives Key_0 + 7 = Key_7.
    connect(SpeedButtons[i], &QPushButton::clicked, this, [this, Caption] {
      if (Caption == QStringLiteral("<-")) EnviarTecla(Qt::Key_Backspace, QStringLiteral("\b"));
      else if (Caption == QStringLiteral(".")) EnviarTecla(Qt::Key_Period, QStringLiteral("."));
      else EnviarTecla(Qt::Key_0 + Caption.toInt(), Caption);
    });
  }
  const char* Montos[4] = {"10", "20", "50", "100"};
  for (int i = 0; i < 4; ++i) {
    btnMonto[i] = new QPushButton(QString::fromLatin1(Montos[i]), this);
    btnMonto[i]->setObjectName(QStringLiteral("btnMonto%1").arg(i + 1));
    btnMonto[i]->setFocusPolicy(Qt::NoFocus);
    Teclas->addWidget(btnMonto[i], i, 3);
    connect(btnMonto[i], &QPushButton::clicked, this, [this, i] {
      edtNumber->setText(SumarMontoRapido(edtNumber->text(), btnMonto[i]->text()));
      // The sum stays selected, so the next digit let through replaces it, whereas another quick
      // amount works from the full text.
      edtNumber->selectAll();
    });
  }
  Raiz->addLayout(Teclas);
  Raiz->addWidget(new QLabel(QStringLiteral("Observación:"), this));
  edtObservacion = new QPlainTextEdit(this);
  edtObservacion->setObjectName(QStringLiteral("edtObservacion"));
  Raiz->addWidget(edtObservacion);
  chkImprimir = new QCheckBox(QStringLiteral("Imprimir Comprobante"), this);
  chkImprimir->setObjectName(QStringLiteral("chkImprimir"));
  Raiz->addWidget(chkImprimir);
  auto* Botones = new QHBoxLayout;
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnAceptar = new QPushButton(QStringLiteral("OK"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  // With auto-default off, Enter does not press OK or Cancel as the dialog's default button.
  btnAceptar->setAutoDefault(false);
  btnCancelar->setAutoDefault(false);
  Botones->addStretch(1);
  Botones->addWidget(btnCancelar);
  Botones->addWidget(btnAceptar);
  Raiz->addLayout(Botones);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  AplicarTemaFormulario(this);
}

// Selecting the text on each showing lets the first digit replace the initial 0,00.
void TfrmNuevoMovCaja::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  edtNumber->setFocus();
  edtNumber->selectAll();
}

void TfrmNuevoMovCaja::EnviarTecla(int Tecla, const QString& Texto) {
  // A real key event, queued after the click, through the same filter as a typed key.
  edtNumber->setFocus();
  PublicarTeclaEnCampo(edtNumber, Tecla, Texto);
}

// Returning true swallows the key; returning false lets the field handle it. Keys sent to other
// controls go to the base class.
bool TfrmNuevoMovCaja::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtNumber && Evento->type() == QEvent::KeyPress) {
    auto* Tecla = static_cast<QKeyEvent*>(Evento);
    if (Tecla->key() == Qt::Key_Return || Tecla->key() == Qt::Key_Enter) {
      accept();
      return true;
    }
    // Arrows and other keys without text, and the deletion keys, skip the filter. This also
    // guarantees that at(0) below has a character to read.
    if (Tecla->text().isEmpty() || Tecla->key() == Qt::Key_Backspace || Tecla->key() == Qt::Key_Delete) return false;
    // The separator is refused when the text holds one, also inside the selection.
    const std::optional<QChar> Pasa = FiltrarTeclaImporte(edtNumber->text(), Tecla->text().at(0), true);
    if (!Pasa) return true;
    // When the filter hands back a different character, that one is inserted over any selection
    // and the typed one is swallowed, so only one lands.
    if (*Pasa != Tecla->text().at(0)) {
      edtNumber->insert(QString(*Pasa));
      return true;
    }
    return false;
  }
  return QDialog::eventFilter(Objeto, Evento);
}
