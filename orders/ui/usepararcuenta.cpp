/*
 * Lets the operator spread a table's items over several accounts and stores the result.
 * AbrirSepararCuenta sets the table and the number of accounts, then runs the window modally; the
 * first show builds the columns, loads the entries and fills the lists. The TSeparacionCuenta
 * object holds the real state, and the lists are a view redrawn from it after each accepted move.
 * Row positions link the two, so a list must keep the order of its account. Saving hands the split
 * to the TPedidosVenta given at construction, and the window closes as accepted only if that
 * succeeds.
 */
#include "orders/ui/usepararcuenta.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "data/globales.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

bool AbrirSepararCuenta(TPedidosVenta& Pedidos, int Mesa, int Comensales, QWidget* Padre) {
  try {
    TfrmSepararCuenta ventana(Pedidos, Padre);
    RegistrarVistaPantalla(QStringLiteral("separarcuenta"), QStringLiteral("Separar Cuenta"));
    // Both values must be in place before EjecutarModal, because FormShow reads them during the
    // first show to create the split.
    ventana.CantidadDeCuentas = Comensales;
    ventana.NumeroDeMesa = Mesa;
    const bool guardado = EjecutarModal(ventana) == mrOk;
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    return guardado;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("AbrirSepararCuenta: ") + MensajeDe(e));
    return false;
  }
}

// The split made here, table 0 with one account, is only a placeholder that keeps Separacion()
// valid before the window is shown. FormShow replaces the object, so a reference taken from
// Separacion() earlier must not be used afterwards.
TfrmSepararCuenta::TfrmSepararCuenta(TPedidosVenta& Pedidos, QWidget* parent)
    : TfrmBase(parent), m_pedidos(Pedidos), m_separacion(std::make_unique<TSeparacionCuenta>(0, 1)) {
  FormCreate();
}

// The lists are child widgets, deleted by the base class destructor after this body has run, so
// FormDestroy can still reach them.
TfrmSepararCuenta::~TfrmSepararCuenta() { FormDestroy(); }

void TfrmSepararCuenta::FormCreate() {
  setObjectName(QStringLiteral("frmSepararCuenta"));
  setWindowTitle(QStringLiteral("Separar Cuenta"));
  setMinimumSize(800, 520);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("SEPARAR CUENTA"));
  raiz->addWidget(Header);
  sbMain = new QScrollArea(this);
  sbMain->setObjectName(QStringLiteral("sbMain"));
  sbMain->setWidgetResizable(true);
  sbMain->setFrameShape(QFrame::NoFrame);
  raiz->addWidget(sbMain, 1);
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("GUARDAR"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("CANCELAR"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmSepararCuenta::actOKExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmSepararCuenta::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actOK, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  AplicarTemaFormulario(this);
}

void TfrmSepararCuenta::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Together with m_mostrada this keeps a later show from reloading the items and losing
  // moves that were not saved.
  if (!evento->spontaneous() && !m_mostrada) FormShow();
}

void TfrmSepararCuenta::FormShow() {
  // Set before anything else so that a show event arriving while the error message is open cannot
  // start a second load.
  m_mostrada = true;
  m_separacion = std::make_unique<TSeparacionCuenta>(NumeroDeMesa, CantidadDeCuentas);
  // The columns come before the load because LlenarLista ignores accounts that have no list yet.
  // Their number is read from the split object, so it must already be the new one.
  ConstruirColumnas();
  QString error;
  if (!m_separacion->Cargar(error)) {
    MensajeModal(QStringLiteral("Error"), error, TTipoMensaje::Error);
    // Closed once the modal loop runs, as a dialog closed while being shown would not end it.
    QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
    return;
  }
  for (int k = 1; k <= m_separacion->CantidadDeCuentas; ++k) LlenarLista(k);
}

// For n accounts it builds n lists and n - 1 button panels between them: 3 accounts give lbCuenta1
// to lbCuenta3 and the button pairs 1 and 2. The scroll area takes ownership of the container and
// deletes the one it held, so the old list pointers are dropped first.
void TfrmSepararCuenta::ConstruirColumnas() {
  ListasCuentas.clear();
  auto* contenedor = new QWidget;
  auto* fila = new QHBoxLayout(contenedor);
  fila->setContentsMargins(12, 12, 12, 12);
  fila->setSpacing(0);
  const int n = m_separacion->CantidadDeCuentas;
  for (int k = 1; k <= n; ++k) {
    auto* columna = new QVBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Cuenta %1").arg(k), contenedor);
    titulo->setAlignment(Qt::AlignCenter);
    columna->addWidget(titulo);
    auto* lista = new QListWidget(contenedor);
    lista->setObjectName(QStringLiteral("lbCuenta%1").arg(k));
    lista->setFixedWidth(170);
    AsignarTag(lista, k);
    columna->addWidget(lista, 1);
    fila->addLayout(columna);
    ListasCuentas << lista;
    // The last account has no neighbour on its right, so no panel follows it.
    if (k == n) break;
    // Between accounts k and k + 1: ">" moves to the right, "<" back to the left.
    auto* panel = new QWidget(contenedor);
    panel->setFixedWidth(70);
    auto* botones = new QVBoxLayout(panel);
    botones->setContentsMargins(10, 0, 10, 0);
    botones->addStretch(1);
    for (const bool derecha : {true, false}) {
      auto* b = new TBCButton(panel);
      AplicarTemaBCButton(b);
      b->setObjectName(derecha ? QStringLiteral("btnDerecha%1").arg(k) : QStringLiteral("btnIzquierda%1").arg(k));
      b->setText(derecha ? QStringLiteral(">") : QStringLiteral("<"));
      b->setFixedSize(50, 50);
      QFont f = b->font();
      f.setPointSize(16);
      f.setBold(true);
      b->setFont(f);
      // k and derecha are captured by value, since the loop variables are gone when the click
      // comes. In panel 2, ">" moves from account 2 to 3 and "<" from 3 to 2.
      connect(b, &QAbstractButton::clicked, this, [this, k, derecha] { derecha ? MoverSeleccion(k, k + 1) : MoverSeleccion(k + 1, k); });
      botones->addWidget(b);
    }
    botones->addStretch(1);
    fila->addWidget(panel);
  }
  fila->addStretch(1);
  sbMain->setWidget(contenedor);
}

// Rows are added in the order of the account's entries, so row i is entry i; MoverSeleccion
// depends on this when it passes a row to the split. Clearing also drops the selection, so another
// move needs a new one.
void TfrmSepararCuenta::LlenarLista(int Cuenta) {
  if (Cuenta < 1 || Cuenta > ListasCuentas.size()) return;
  QListWidget* lista = ListasCuentas[Cuenta - 1];
  lista->clear();
  for (const auto& e : m_separacion->Cuenta(Cuenta)) lista->addItem(e->Nombre);
}

void TfrmSepararCuenta::MoverSeleccion(int Desde, int Hacia) {
  if (Desde < 1 || Desde > ListasCuentas.size()) return;
  const int fila = ListasCuentas[Desde - 1]->currentRow();
  // A list can have a current row that is not selected, for instance after receiving the keyboard
  // focus, so the row number alone does not prove a choice.
  if (fila < 0 || !ListasCuentas[Desde - 1]->currentItem()->isSelected()) return;
  // The split changes first and the two lists are redrawn only if it accepted the move, so a
  // refusal leaves the view as it was.
  if (!m_separacion->Mover(Desde, fila, Hacia)) return;
  LlenarLista(Desde);
  LlenarLista(Hacia);
}

// On failure the window stays open with its lists untouched, so the operator can try again or
// cancel.
void TfrmSepararCuenta::actOKExecute() {
  QString error;
  if (!m_separacion->Guardar(m_pedidos, error)) {
    MensajeModal(QStringLiteral("Error"), error, TTipoMensaje::Error);
    return;
  }
  done(mrOk);
}

void TfrmSepararCuenta::actCancelarExecute() { done(mrCancel); }

void TfrmSepararCuenta::FormDestroy() {
  if (m_separacion) m_separacion->Vaciar();
  for (QListWidget* l : ListasCuentas) l->clear();
}
