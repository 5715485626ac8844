/*
 * Offers destination tables and moves the order to the one accepted. FormCreate builds the
 * controls and reads the orders, keeping a failure as text; a non-spontaneous show runs FormShow,
 * which resets the result and fills the combo from those orders. Accepting calls
 * MoverPedidoDeMesa, and MesaDestino takes the new number once that succeeds. MesaOrigen must be
 * set before the dialog is shown, because FormShow copies it.
 */
#include "orders/ui/ucambiodemesa.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"

#include <QAction>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmCambioDeMesa::TfrmCambioDeMesa(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

void TfrmCambioDeMesa::FormCreate() {
  setObjectName(QStringLiteral("frmCambioDeMesa"));
  setWindowTitle(QStringLiteral("Cambio de Mesa"));
  setMinimumSize(360, 230);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("CAMBIO DE MESA"));
  raiz->addWidget(Header);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(24, 16, 24, 16);
  lblMesaDestino = new QLabel(QStringLiteral("Mesa de Destino:"), this);
  lblMesaDestino->setObjectName(QStringLiteral("lblMesaDestino"));
  cuerpo->addWidget(lblMesaDestino);
  cbMesaDestino = new TMostrovaLiteComboBox(this);
  cbMesaDestino->setObjectName(QStringLiteral("cbMesaDestino"));
  cbMesaDestino->setMinimumHeight(36);
  cuerpo->addWidget(cbMesaDestino);
  cuerpo->addStretch(1);
  raiz->addLayout(cuerpo, 1);
  auto* aceptar = CrearAccion(this, QStringLiteral("actAceptar"), QStringLiteral("GUARDAR"), {QKeySequence(Qt::Key_F10)});
  auto* cancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("CANCELAR"), {QKeySequence(Qt::Key_Escape)});
  connect(aceptar, &QAction::triggered, this, &TfrmCambioDeMesa::btnAceptarClick);
  connect(cancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, aceptar, cancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  // The orders with a table are read once, when the dialog is created.
  try {
    m_pedidosConMesa = CargarPedidosConMesa();
  } catch (const std::exception& e) {
    // Kept rather than raised, so the dialog is still created and FormShow can give the reason to
    // the user.
    m_errorCarga = MensajeDe(e);
    EscribirLog(QStringLiteral("TfrmCambioDeMesa: ") + m_errorCarga);
  }
  AplicarTemaFormulario(this);
}

void TfrmCambioDeMesa::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Spontaneous shows come from the window system, such as restoring a minimised window; refilling
  // then would lose the table already chosen.
  if (!evento->spontaneous()) FormShow();
}

void TfrmCambioDeMesa::FormShow() {
  // Until a move succeeds the result equals the source, so a cancelled dialog reports no change of
  // table.
  MesaDestino = MesaOrigen;
  // The same dialog can be shown again, so entries from the last showing go first.
  cbMesaDestino->LimpiarItems();
  TOfertaCambioDeMesa oferta;
  // Orders that could not be read are not "no orders": the reason is shown instead.
  if (m_errorCarga.isEmpty()) oferta = OfertaCambioDeMesa(m_pedidosConMesa);
  else oferta.Error = m_errorCarga;
  for (int n : oferta.Mesas) cbMesaDestino->AgregarItem(QString::number(n), QString::number(n));
  if (!oferta.Mesas.isEmpty()) {
    cbMesaDestino->setCurrentIndex(0);
    return;
  }
  MensajeModal(QString(), oferta.Error, TTipoMensaje::Informacion);
  // Closed once the modal loop runs: a dialog closed while it is being shown would leave exec
  // waiting on a hidden window.
  QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
}

void TfrmCambioDeMesa::btnAceptarClick() {
  bool numero = false;
  // An empty combo or a text that is not a number fails here, before anything is moved.
  const int destino = cbMesaDestino->currentText().toInt(&numero);
  if (!numero) {
    MensajeModal(QString(), QString::fromUtf8(rserrornosepuedemoverelpedidoalamesaseleccionada), TTipoMensaje::Informacion);
    return;
  }
  QString error;
  // A refusal leaves both MesaDestino and the dialog as they were, so another table can be tried.
  if (!MoverPedidoDeMesa(MesaOrigen, destino, error)) {
    MensajeModal(QString(), error, TTipoMensaje::Informacion);
    return;
  }
  MesaDestino = destino;
  done(mrOk);
}
