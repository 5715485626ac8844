/*
 * Builds the exchange window in code and turns a ticket's barcode into the id of its sale. The
 * constructor creates the widgets and actions first, then FormCreate ties the footer to them.
 * actGrabarExecute works in two steps: it decodes the text into a key, then looks that key up. A
 * failure in either step shows a message and keeps the window open for another try; a hit stores
 * the results and closes it with mrOk.
 */
#include "backoffice/ui/ucambio.h"

#include "backoffice/ubuscarventa.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmCambio::TfrmCambio(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmCambio"));
  setWindowTitle(QStringLiteral("Cambio"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("CAMBIO"));
  raiz->addWidget(Header);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 12, 16, 12);
  cuerpo->addWidget(new QLabel(QStringLiteral("Código de Barras del Tique de Cambio"), this));
  edtBarCode = new QLineEdit(this);
  edtBarCode->setObjectName(QStringLiteral("edtBarCode"));
  cuerpo->addWidget(edtBarCode);
  btnDevolucion = new QRadioButton(QStringLiteral("Devolución"), this);
  btnDevolucion->setObjectName(QStringLiteral("btnDevolucion"));
  btnDevolucionVenta = new QRadioButton(QStringLiteral("Devolución / Venta"), this);
  btnDevolucionVenta->setObjectName(QStringLiteral("btnDevolucionVenta"));
  // Radio buttons under one parent exclude each other, so with one checked from the start there is
  // a kind chosen even if the user touches neither.
  btnDevolucion->setChecked(true);
  cuerpo->addWidget(btnDevolucion);
  cuerpo->addWidget(btnDevolucionVenta);
  raiz->addLayout(cuerpo);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmCambio::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmCambio::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  raiz->addWidget(Footer);
  // Needs Footer, both actions and edtBarCode to exist already, so it comes after all of them.
  FormCreate();
  resize(420, 260);
}

void TfrmCambio::FormCreate() {
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("BUSCAR"));
  // The pattern also matches an empty field: empty text can still reach actGrabarExecute, where
  // the decoding has to judge it.
  edtBarCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtBarCode));
}

void TfrmCambio::actGrabarExecute() {
  const TCodigoCambio codigo = DecodificarCodigoCambio(edtBarCode->text());
  if (!codigo.Error.isEmpty()) {
    MostrarMensaje(QStringLiteral("Cambio"), codigo.Error, TTipoDialogo::Informacion, TBotonDialogo::Ok);
    return;
  }
  const QString id = BuscarVenta(codigo.Clave);
  if (id.isEmpty()) {
    MostrarMensaje(QStringLiteral("Cambio"), TextoVentaNoEncontrada(codigo.Clave), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
    return;
  }
  // The results are stored before done, because the opener reads them once the window has ended.
  IdVentaEncontrada = id;
  setProperty("IdVentaEncontrada", id);
  setProperty("DevolucionVenta", btnDevolucionVenta->isChecked());
  done(mrOk);
}

void TfrmCambio::actCancelarExecute() { done(mrCancel); }
