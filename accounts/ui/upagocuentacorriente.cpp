/*
 * Collects the data of one payment and stores nothing itself. Keys typed in the amount box go
 * first to eventFilter, which lets editing and navigation keys through and hands the rest to
 * TeclaMontoCobranza, a plain function that works on text alone. OK closes the window only when
 * the amount is not zero, and Cancel closes it unconditionally; the controls keep their values for
 * the opener to read.
 */
#include "accounts/ui/upagocuentacorriente.h"

#include "accounts/ucuentacorriente.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "data/currency.h"
#include "data/globales.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

// With ',' as the separator, "12" and '.' give "12,", and a second '.' leaves "12," unchanged. On
// an empty text the first '.' gives "0" alone, and pressing it again gives "0,".
QString TeclaMontoCobranza(const QString& Texto, QChar c, QChar Separador) {
  if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
    if (Texto.isEmpty()) return QStringLiteral("0");
    if (Texto.contains(Separador)) return Texto;
    return Texto + Separador;
  }
  if (c.isDigit()) return Texto + c;
  return Texto;
}

TfrmPagoCuentaCorriente::TfrmPagoCuentaCorriente(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmPagoCuentaCorriente"));
  setWindowTitle(QStringLiteral("Cobranza de Cuenta Corriente"));
  auto* raiz = new QVBoxLayout(this);
  CaptionTitulo = new QLabel(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  CaptionTitulo->setWordWrap(true);
  raiz->addWidget(CaptionTitulo);
  lblMedioDePago = new QLabel(QStringLiteral("Medio de Pago:"), this);
  raiz->addWidget(lblMedioDePago);
  cbMedioDePago = new QComboBox(this);
  cbMedioDePago->setObjectName(QStringLiteral("cbMedioDePago"));
  // A combo box filled from empty selects its first entry, so a medium is already chosen when the
  // window opens, provided the list has entries.
  cbMedioDePago->addItems(MediosCobranza());
  raiz->addWidget(cbMedioDePago);
  raiz->addWidget(new QLabel(QStringLiteral("Monto:"), this));
  edtMonto = new QLineEdit(this);
  edtMonto->setObjectName(QStringLiteral("edtMonto"));
  // Without this registration eventFilter would not see the keys of the amount box.
  edtMonto->installEventFilter(this);
  raiz->addWidget(edtMonto);
  raiz->addWidget(new QLabel(QStringLiteral("Referencia:"), this));
  edtReferencia = new QLineEdit(this);
  edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
  raiz->addWidget(edtReferencia);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmPagoCuentaCorriente::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmPagoCuentaCorriente::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
}

void TfrmPagoCuentaCorriente::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // The amount can be disabled by the opener; the focus is then left where Qt puts it.
  if (edtMonto->isEnabled()) edtMonto->setFocus();
}

bool TfrmPagoCuentaCorriente::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtMonto && Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    const QString t = k->text();
    // These keys keep the line edit's own behaviour. An empty text covers keys that produce no
    // character, such as Shift or the function keys, and also protects the at(0) below.
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left ||
        k->key() == Qt::Key_Right || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
        t.isEmpty())
      return TfrmBase::eventFilter(Objeto, Evento);
    const QString nuevo = TeclaMontoCobranza(edtMonto->text(), t.at(0), QLocale().decimalPoint().at(0));
    if (nuevo != edtMonto->text()) edtMonto->setText(nuevo);
    // Returning true consumes the key even when it was dropped; otherwise the line edit would
    // insert the character a second time.
    return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmPagoCuentaCorriente::actGrabarExecute() {
  // An amount that reads as zero shows the notice and keeps the window open with its contents.
  if (TextoACurrency(edtMonto->text(), Currency()) == Currency()) {
    MostrarMensaje(QStringLiteral("Información"), QStringLiteral("Ingrese un monto mayor a cero."), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
    return;
  }
  done(mrOk);
}

void TfrmPagoCuentaCorriente::actCancelarExecute() { done(mrCancel); }
