/*
 * Builds one payment row as a label plus two optional controls, the digits box and the delete
 * button, each created only when the payment line asks for it. Typed digits go straight into the
 * line's payment result, while a delete click travels through Eliminar to the OnEliminar callback.
 * The row keeps a bare pointer to the line and never frees it, so the line must stay alive while
 * the row still uses it.
 */
#include "checkout/ui/urenglontarjetas.h"

#include "kit/MostrovaTheme.h"
#include "checkout/ucobrar_logica.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <cmath>

TRenglonTarjetas::TRenglonTarjetas(TRenglonPago* Renglon, QWidget* parent) : QFrame(parent), m_renglon(Renglon) {
  auto* Fila = new QHBoxLayout(this);
  Fila->setContentsMargins(4, 2, 4, 2);
  lblTexto = new QLabel(this);
  lblTexto->setObjectName(QStringLiteral("lblTexto"));
  QFont Fuente = lblTexto->font();
  // Rounded to a whole point size: 9 points give 10.8, so 11.
  Fuente.setPointSize(int(std::lround(Fuente.pointSizeF() * 1.2)));
  lblTexto->setFont(Fuente);
  Fila->addWidget(lblTexto, 1);
  if (Renglon && Renglon->ConDigitos) {
    edtDigitos = new QLineEdit(this);
    edtDigitos->setObjectName(QStringLiteral("edtDigitos"));
    edtDigitos->setFixedWidth(60);
    edtDigitos->setMaxLength(4);
    edtDigitos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edtDigitos));
    edtDigitos->setEnabled(false);
    // Filled before textChanged is connected, so showing the stored digits does not write them
    // back.
    if (Renglon->Pago) edtDigitos->setText(Renglon->Pago->Resultado.UltimosDigitos);
    connect(edtDigitos, &QLineEdit::textChanged, this, [this](const QString& Texto) {
      if (m_renglon && m_renglon->Pago) m_renglon->Pago->Resultado.UltimosDigitos = Texto;
    });
    Fila->addWidget(edtDigitos);
  }
  if (Renglon && Renglon->ConBotonEliminar) {
    btnEliminar = new QToolButton(this);
    btnEliminar->setObjectName(QStringLiteral("btnEliminar"));
    btnEliminar->setAutoRaise(true);
    btnEliminar->setText(QStringLiteral("✕"));
    btnEliminar->setToolTip(QStringLiteral("Eliminar"));
    connect(btnEliminar, &QToolButton::clicked, this, &TRenglonTarjetas::Eliminar);
    Fila->addWidget(btnEliminar);
  }
  Refrescar();
}

int TRenglonTarjetas::Tag() const { return m_renglon ? m_renglon->Tag : 0; }

void TRenglonTarjetas::Refrescar() {
  if (m_renglon) lblTexto->setText(m_renglon->Texto());
}

void TRenglonTarjetas::Eliminar() {
  if (OnEliminar) OnEliminar(this);
}
