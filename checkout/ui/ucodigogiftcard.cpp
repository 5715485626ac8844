/*
 * Builds the gift card code dialog and connects its two inputs. Each edit of the code goes through
 * edtCodigoChange, which puts back the normalised text; the button hands that text, with the sale
 * and the product callback, to BuscarGiftCard, whose result decides whether the dialog closes. The
 * sale is held by reference, so it must outlive the dialog.
 */
#include "checkout/ui/ucodigogiftcard.h"

#include "kit/MostrovaHeader.h"
#include "checkout/ugiftcard.h"
#include "data/ganchos.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmCodigoGiftCard::TfrmCodigoGiftCard(TVentaEnCurso& Venta, std::function<void()> AgregarProducto, QWidget* parent)
    : QDialog(parent), m_venta(Venta), m_agregarProducto(std::move(AgregarProducto)) {
  setObjectName(QStringLiteral("frmCodigoGiftCard"));
  setWindowTitle(QStringLiteral("Código GiftCard"));
  auto* Raiz = new QVBoxLayout(this);
  QString Cliente;
  // Without an open dataset, a current row or that column, the name stays empty and the label ends
  // at the colon.
  if (Venta.Clientes.Active() && !Venta.Clientes.Eof() && Venta.Clientes.IndiceCampo(QStringLiteral("sRazonSocial")) >= 0)
    Cliente = Venta.Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  lblCliente = new QLabel(QStringLiteral("Ingrese el código de la GiftCard para el cliente: ") + Cliente, this);
  lblCliente->setObjectName(QStringLiteral("lblCliente"));
  Raiz->addWidget(lblCliente);
  auto* Fila = new QHBoxLayout;
  edtCodigo = new QLineEdit(this);
  edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
  btnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
  btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
  Fila->addWidget(edtCodigo, 1);
  Fila->addWidget(btnBuscar);
  Raiz->addLayout(Fila);
  connect(edtCodigo, &QLineEdit::textChanged, this, &TfrmCodigoGiftCard::edtCodigoChange);
  connect(btnBuscar, &QPushButton::clicked, this, &TfrmCodigoGiftCard::btnBuscarClick);
  AplicarTemaFormulario(this);
}

void TfrmCodigoGiftCard::edtCodigoChange() {
  int Cursor = edtCodigo->cursorPosition();
  const QString Codigo = NormalizarCodigoGiftCard(edtCodigo->text(), Cursor);
  if (Codigo == edtCodigo->text()) return;
  // setText would emit textChanged and run this slot again. It also moves the cursor to the end,
  // so the position is set afterwards.
  const QSignalBlocker Bloqueo(edtCodigo);
  edtCodigo->setText(Codigo);
  edtCodigo->setCursorPosition(Cursor);
}

// Only Aplicada closes the dialog. Exceptions are caught here because they must not pass through
// Qt's signal delivery.
void TfrmCodigoGiftCard::btnBuscarClick() {
  try {
    const TResultadoGiftCard r = BuscarGiftCard(m_venta, edtCodigo->text(), m_agregarProducto);
    if (r == TResultadoGiftCard::CodigoIncompleto && edtCodigo->isEnabled()) edtCodigo->setFocus();
    if (r == TResultadoGiftCard::Aplicada) accept();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoMensaje::Error);
  }
}
