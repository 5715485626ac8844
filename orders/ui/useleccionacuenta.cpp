/*
 * Asks which account of a table to open. SeleccionarCuentaDeMesa answers 0, the whole table,
 * without a window when the table has no accounts; otherwise it runs the dialog and reads
 * CuentaElegida after mrOk. MesaDeCuenta must be set before the dialog is shown, because the
 * buttons are built from it on showing. A button click and Enter in the number field both end in
 * ClickCuenta.
 */
#include "orders/ui/useleccionacuenta.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "orders/usepararcuenta_datos.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kColumnasBotones = 5;

// Enter in the number field, which the field itself would swallow.
class TFiltroEnter : public QObject {
public:
  TFiltroEnter(QObject* Padre, std::function<void()> AlEnter) : QObject(Padre), m_alEnter(std::move(AlEnter)) {}
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(Evento)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        m_alEnter();
        // Consumed, so Enter does not also reach the field or a default button of the window.
        return true;
      }
    }
    return QObject::eventFilter(Objeto, Evento);
  }

private:
  std::function<void()> m_alEnter;
};

}  // namespace

// Returns false only when the window closes without a choice, and Cuenta then keeps the caller's
// value.
bool SeleccionarCuentaDeMesa(TPedidosVenta& Pedidos, int Mesa, int& Cuenta, QWidget* Padre) {
  (void)Pedidos;
  try {
    // The count runs only if the first test passes.
    if (!PedidosItemsTieneCuenta() || ContarItemsConCuenta(Mesa) <= 0) {
      Cuenta = 0;
      return true;
    }
  } catch (const std::exception& e) {
    // Without the count the table opens whole, as a table without accounts does.
    EscribirLog(QStringLiteral("SeleccionarCuentaDeMesa: ") + MensajeDe(e));
    Cuenta = 0;
    return true;
  }
  TfrmSeleccionaCuenta ventana(Padre);
  ventana.MesaDeCuenta = Mesa;
  if (EjecutarModal(ventana) != mrOk) return false;
  Cuenta = ventana.CuentaElegida;
  return true;
}

TfrmSeleccionaCuenta::TfrmSeleccionaCuenta(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

void TfrmSeleccionaCuenta::FormCreate() {
  setObjectName(QStringLiteral("frmSeleccionaCuenta"));
  setWindowTitle(QStringLiteral("Seleccionar Cuenta"));
  setMinimumSize(560, 420);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("SELECCIONAR CUENTA"));
  raiz->addWidget(Header);
  editNumeroDeMesa = new TMostrovaLiteMaterialEdit(this);
  editNumeroDeMesa->setObjectName(QStringLiteral("editNumeroDeMesa"));
  editNumeroDeMesa->AsignarTexto(QStringLiteral("Número de Cuenta"));
  auto* margen = new QVBoxLayout;
  margen->setContentsMargins(16, 12, 16, 12);
  margen->addWidget(editNumeroDeMesa);
  sbMesas = new QScrollArea(this);
  sbMesas->setObjectName(QStringLiteral("sbMesas"));
  sbMesas->setWidgetResizable(true);
  sbMesas->setFrameShape(QFrame::NoFrame);
  margen->addWidget(sbMesas, 1);
  raiz->addLayout(margen, 1);
  connect(editNumeroDeMesa->Edit, &QLineEdit::textChanged, this, &TfrmSeleccionaCuenta::editNumeroDeMesaChange);
  editNumeroDeMesa->Edit->installEventFilter(new TFiltroEnter(this, [this] { editNumeroDeMesaEnter(); }));
  auto* cancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("CANCELAR"), {QKeySequence(Qt::Key_Escape)});
  connect(cancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  // Only CANCELAR: an account is chosen with its button or the number field.
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, nullptr, cancelar);
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  AplicarTemaFormulario(this);
}

void TfrmSeleccionaCuenta::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // A spontaneous show comes from the window system, for example after minimising, and must not
  // rebuild the buttons or lose the choice.
  if (!evento->spontaneous()) FormShow();
}

void TfrmSeleccionaCuenta::FormShow() {
  CuentaElegida = 0;
  // Above the window it was asked from (the table picker stays open behind it).
  raise();
  activateWindow();
  // The previous buttons go with their container when the new one takes its place.
  Botones.clear();
  auto* contenedor = new QWidget;
  auto* grilla = new QGridLayout(contenedor);
  grilla->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grilla->setSpacing(8);
  QList<std::optional<int>> cuentas;
  try {
    // If the accounts cannot be read, the error is logged and the window opens without buttons,
    // leaving only CANCELAR.
    cuentas = CuentasDeMesa(MesaDeCuenta);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("TfrmSeleccionaCuenta: ") + MensajeDe(e));
  }
  for (const std::optional<int>& c : cuentas) {
    // A null account has no number of its own: it shows as 0, the whole table.
    const int cuenta = c.value_or(0);
    // A null account and an account 0 both become 0 and share one button: null, 0 and 2 give the
    // buttons 0 and 2.
    if (BotonDeCuenta(cuenta)) continue;
    auto* b = new TMesaButton(contenedor);
    b->setObjectName(QStringLiteral("btnMesa") + QString::number(cuenta));
    b->setText(QString::number(cuenta));
    b->NumeroMesa = cuenta;
    AsignarTag(b, cuenta);
    b->SetGrande(true);
    b->SeleccionarOnClick = false;
    b->setMinimumSize(96, 80);
    connect(b, &TMesaButton::clicked, this, [this, cuenta] { ClickCuenta(cuenta); });
    const int i = int(Botones.size());
    // Fills rows of five from the left: the seventh button has i = 6, so it goes to row 1, column
    // 1.
    grilla->addWidget(b, i / kColumnasBotones, i % kColumnasBotones);
    Botones << b;
  }
  sbMesas->setWidget(contenedor);
  editNumeroDeMesa->Edit->setFocus();
}

TMesaButton* TfrmSeleccionaCuenta::BotonDeCuenta(int Cuenta) const {
  for (TMesaButton* b : Botones)
    if (Tag(b) == Cuenta) return b;
  return nullptr;
}

void TfrmSeleccionaCuenta::ClickCuenta(int Cuenta) {
  CuentaElegida = Cuenta;
  done(mrOk);
}

// Marks the matching button as the number is typed: with accounts 1 and 12, typing 12 marks 1
// first and then 12. A number without a button leaves none marked, and text that is not a number
// changes nothing.
void TfrmSeleccionaCuenta::editNumeroDeMesaChange(const QString& Texto) {
  bool numero = false;
  const int cuenta = Texto.trimmed().toInt(&numero);
  if (!numero) return;
  for (TMesaButton* b : Botones) b->SetSeleccionado(false);
  if (TMesaButton* b = BotonDeCuenta(cuenta)) b->SetSeleccionado(true);
}

void TfrmSeleccionaCuenta::editNumeroDeMesaEnter() {
  bool numero = false;
  const int cuenta = editNumeroDeMesa->Edit->text().trimmed().toInt(&numero);
  // Only a number with a button is accepted. With accounts 1 and 2, typing 7 and Enter leaves the
  // window open.
  if (numero && BotonDeCuenta(cuenta)) ClickCuenta(cuenta);
}
