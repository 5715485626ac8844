/*
 * Shows a product's price while its code or name is being typed or scanned. A change in the field
 * starts a short timer, and when it runs out the text goes through TConsultaDePrecios and the
 * answer into the label. Enter skips the wait. FormCreate builds everything and must run before
 * any other method, since they use its widgets unchecked. The opener has to set Productos before
 * the first search.
 */
#include "backoffice/ui/uconsultadeprecios.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The dark band at the top that frames the field, as a customer at the counter sees it first.
class TPanelOscuro : public QWidget {
public:
  explicit TPanelOscuro(QWidget* Padre) : QWidget(Padre) {}

protected:
  // Fills the whole band on every paint; the field is a child widget, so it is drawn on top.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x30, 0x41, 0x56));
  }
};

}  // namespace

TfrmConsultaDePrecios::TfrmConsultaDePrecios(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

void TfrmConsultaDePrecios::FormCreate() {
  setObjectName(QStringLiteral("frmConsultaDePrecios"));
  setWindowTitle(QStringLiteral("Consulta de Precios"));
  setFixedSize(640, 330);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  pnlProducto = new TPanelOscuro(this);
  pnlProducto->setObjectName(QStringLiteral("pnlProducto"));
  auto* capaCabecera = new QVBoxLayout(pnlProducto);
  capaCabecera->setContentsMargins(24, 18, 24, 18);
  edtProducto = new TMostrovaLiteMaterialEdit(pnlProducto);
  edtProducto->setObjectName(QStringLiteral("edtProducto"));
  edtProducto->AsignarTexto(QStringLiteral("Código, código de barras o descripción"));
  QFont grande = edtProducto->Edit->font();
  grande.setPixelSize(24);
  edtProducto->Edit->setFont(grande);
  capaCabecera->addWidget(edtProducto);
  raiz->addWidget(pnlProducto);

  lblPrecio = new QLabel(this);
  lblPrecio->setObjectName(QStringLiteral("lblPrecio"));
  lblPrecio->setAlignment(Qt::AlignCenter);
  lblPrecio->setWordWrap(true);
  QFont letra = lblPrecio->font();
  letra.setPixelSize(35);
  lblPrecio->setFont(letra);
  lblPrecio->setContentsMargins(16, 8, 16, 8);
  // The stretch gives the label all the height the band and the footer leave, room for a wrapped
  // name and one line per price list.
  raiz->addWidget(lblPrecio, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmConsultaDePrecios::actGrabarExecute);
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmConsultaDePrecios::actCancelarExecute);

  // Only one button: the window changes nothing, so its "OK" just leaves.
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  Footer->Guardar->hide();
  Footer->Eliminar->hide();
  Footer->Cancelar->setText(QStringLiteral("OK"));
  connect(Footer->Cancelar, &TThemeButton::clicked, this, &TfrmConsultaDePrecios::actCancelarExecute);
  raiz->addWidget(Footer);

  tmrBuscarProducto.setInterval(100);
  tmrBuscarProducto.setSingleShot(true);
  connect(&tmrBuscarProducto, &QTimer::timeout, this, &TfrmConsultaDePrecios::tmrBuscarProductoTimer);
  connect(edtProducto->Edit, &QLineEdit::textChanged, this, &TfrmConsultaDePrecios::edtProductoChange);
  // The inner line edit is watched, not the composite around it, because it is the one that
  // receives the keys.
  edtProducto->Edit->installEventFilter(this);

  AplicarTemaFormulario(this);
}

void TfrmConsultaDePrecios::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Spontaneous shows come from the window system, such as restoring a minimized window; centring
  // again then would undo where the user had moved it.
  if (evento->spontaneous()) return;
  CentrarSobre(this, parentWidget() ? parentWidget()->window() : nullptr);
  edtProducto->Edit->setFocus();
}

bool TfrmConsultaDePrecios::eventFilter(QObject* objeto, QEvent* evento) {
  // The event type is tested before the cast, which is valid for key events only. Returning true
  // keeps the key from the line edit.
  if (objeto == edtProducto->Edit && evento->type() == QEvent::KeyPress &&
      edtProductoKeyDown(static_cast<QKeyEvent*>(evento)))
    return true;
  return TfrmBase::eventFilter(objeto, evento);
}

void TfrmConsultaDePrecios::edtProductoChange(const QString&) {
  // Changes at 0 and 60 ms lead to one search at about 100 ms, on the text as it is by then; a
  // change at 130 ms starts a new wait. A long run of typing is thus still answered along the way.
  if (!tmrBuscarProducto.isActive()) tmrBuscarProducto.start();
}

bool TfrmConsultaDePrecios::edtProductoKeyDown(QKeyEvent* Tecla) {
  switch (Tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Stopped first, or the pending run would repeat the same search a moment later.
      tmrBuscarProducto.stop();
      tmrBuscarProductoTimer();
      return true;
    case Qt::Key_Escape:
    case Qt::Key_F10: actGrabarExecute(); return true;
    default: return false;
  }
}

void TfrmConsultaDePrecios::actGrabarExecute() { close(); }

void TfrmConsultaDePrecios::actCancelarExecute() { done(mrCancel); }

void TfrmConsultaDePrecios::tmrBuscarProductoTimer() {
  tmrBuscarProducto.stop();
  const QString texto = edtProducto->Edit->text();
  // A new object for each search remembers no order and leaves OrdenPorNumeral off, so the table
  // keeps the order it had.
  TConsultaDePrecios consulta(Productos);
  lblPrecio->setText(consulta.Consultar(texto));
}
