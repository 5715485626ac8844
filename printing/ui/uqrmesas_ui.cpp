/*
 * Shows the QR code of a table's link and prints it. A change of the spinner runs seMesaChange,
 * which builds the link and gives it to both the QR control and the label. Opening the link and
 * preparing the sheet read those widgets back, so they use what is on screen, while the ticket is
 * printed from the table number alone.
 */
#include "printing/ui/uqrmesas_ui.h"

#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "platform/uqr.h"
#include "printing/uqrmesas.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

TBarcodeQR::TBarcodeQR(QWidget* parent) : QWidget(parent) { setMinimumSize(200, 200); }

void TBarcodeQR::EstablecerTexto(const QString& Texto) {
  m_texto = Texto;
  // This only schedules a repaint; the code is generated again at each paint and at each call of
  // Imagen.
  update();
}

QImage TBarcodeQR::Imagen() const {
  // The picture is a square with the shorter side: a control of 300 x 200 gives 200 x 200, painted
  // from the top left corner.
  const int lado = std::min(width(), height());
  QImage img(lado, lado, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled first; when no code can be made the
  // result is a plain white square.
  img.fill(Qt::white);
  const QImage qr = GenerarQRBitmap(m_texto, lado);
  if (!qr.isNull()) {
    QPainter p(&img);
    p.drawImage(0, 0, qr);
  }
  return img;
}

void TBarcodeQR::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, Imagen());
}

TfrmQRMesas::TfrmQRMesas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmQRMesas"));
  setWindowTitle(QStringLiteral("Impresion de QR de mesas"));
  frqrMesas.Titulo = QStringLiteral("QR Mesas");
  auto* g = new QGridLayout(this);
  BarcodeQR = new TBarcodeQR(this);
  BarcodeQR->setObjectName(QStringLiteral("BarcodeQR"));
  BarcodeQR->setFixedSize(260, 260);
  g->addWidget(BarcodeQR, 0, 0, 1, 3, Qt::AlignHCenter);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter turns the mouse release into Label1Click.
  Label1->installEventFilter(this);
  g->addWidget(Label1, 1, 0, 1, 3);
  lblFiltrar = new QLabel(QStringLiteral("Mesa"), this);
  lblFiltrar->setObjectName(QStringLiteral("lblFiltrar"));
  g->addWidget(lblFiltrar, 2, 0);
  seMesa = new QSpinBox(this);
  seMesa->setObjectName(QStringLiteral("seMesa"));
  seMesa->setMinimum(1);
  g->addWidget(seMesa, 2, 1, 1, 2);
  btnImprimir = new QPushButton(QStringLiteral("Imp. A4"), this);
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  bttnImprimirComandera = new QPushButton(QStringLiteral("Imp. POS"), this);
  bttnImprimirComandera->setObjectName(QStringLiteral("bttnImprimirComandera"));
  btnAceptar = new QPushButton(QStringLiteral("OK"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  g->addWidget(btnImprimir, 3, 0);
  g->addWidget(bttnImprimirComandera, 3, 1);
  g->addWidget(btnAceptar, 3, 2);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {});
  connect(actGrabar, &QAction::triggered, this, [this] { actGrabarExecute(); });
  connect(btnAceptar, &QPushButton::clicked, actGrabar, &QAction::trigger);
  connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
  connect(bttnImprimirComandera, &QPushButton::clicked, this, [this] { bttnImprimirComanderaClick(); });
  // FormCreate: the spinner's limit and the first link.
  seMesa->setMaximum(std::max(1, iCantidadDeMesas));
  // The spinner already stands at 1 and sends no change of its own, so the direct call below fills
  // in the first link. The maximum is kept at 1 or more, which stops it from falling under the
  // minimum when no tables are configured.
  connect(seMesa, &QSpinBox::valueChanged, this, [this] { seMesaChange(); });
  seMesaChange();
}

void TfrmQRMesas::seMesaChange() {
  const QString enlace = EnlaceQRMesa(seMesa->value());
  BarcodeQR->EstablecerTexto(enlace);
  Label1->setText(enlace);
}

void TfrmQRMesas::Label1Click() {
  // A link that does not open is only written to the log; the user gets no message.
  if (!AbrirDireccion(QUrl(Label1->text())))
    EscribirLog(QStringLiteral("No se pudo abrir el enlace de la mesa: ") + Label1->text());
}

// Turns a failed load into false, on which PrepararHoja and btnImprimirClick stop without showing
// the preview.
bool TfrmQRMesas::CargarReporte() {
  try {
    frqrMesas.Cargar(QStringLiteral("qrmesas"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TfrmQRMesas::PrepararHoja() {
  // The template is loaded for every print and before anything else, because the picture and the
  // text are assigned to its objects by name.
  if (!CargarReporte()) return false;
  (void)frqrMesas.AsignarImagen(QStringLiteral("imgQR"), BarcodeQR->Imagen());
  frqrMesas.EstablecerTexto(QStringLiteral("lblMesa"), QStringLiteral("Mesa ") + QString::number(seMesa->value()));
  return true;
}

void TfrmQRMesas::btnImprimirClick() {
  try {
    if (!PrepararHoja()) return;
    VistaPreviaReporte(frqrMesas, this, Impresora);
  } catch (const std::exception& e) {
    MensajeModal(QCoreApplication::applicationName(), MensajeDe(e), TTipoMensaje::Error);
  }
}

void TfrmQRMesas::bttnImprimirComanderaClick() {
  // Exceptions must not leave a Qt slot, so printing errors end here as a message box.
  try {
    ImprimirTicketQRMesa(Impresora, seMesa->value());
  } catch (const std::exception& e) {
    MensajeModal(QCoreApplication::applicationName(), MensajeDe(e), TTipoMensaje::Error);
  }
}

void TfrmQRMesas::actGrabarExecute() { done(mrOk); }

bool TfrmQRMesas::eventFilter(QObject* o, QEvent* e) {
  if (o == Label1 && e->type() == QEvent::MouseButtonRelease) {
    Label1Click();
    // Returning true consumes the release, so the label does not handle it as well.
    return true;
  }
  return TfrmBase::eventFilter(o, e);
}
