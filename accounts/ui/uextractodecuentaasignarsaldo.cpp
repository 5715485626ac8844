/*
 * Lets the user tick which debts a balance is assigned to. The opener sets sqlqyVentas, Saldo, Id
 * and Tipo before showing the window; the first show builds Items and one list row for each, in
 * the same order. Each tick recalculates the whole assignment, and saving recalculates once more
 * before storing it.
 */
#include "accounts/ui/uextractodecuentaasignarsaldo.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "platform/dataset.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmAsignarSaldo::TfrmAsignarSaldo(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmAsignarSaldo"));
  setWindowTitle(QStringLiteral("Asignar Saldo"));
  resize(520, 420);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("Asignar Saldo"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  raiz->addWidget(CheckListBox1, 1);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmAsignarSaldo::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmAsignarSaldo::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
  // Qt emits itemChanged for text as well as check changes, including those made by this class.
  // Without the flag, the rewriting in CheckListBox1ClickCheck would call itself again.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
    if (!m_actualizando) CheckListBox1ClickCheck();
  });
}

void TfrmAsignarSaldo::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Fills only an empty list, so showing the window again keeps the ticks.
  if (!CheckListBox1->count() && sqlqyVentas) {
    Items = SaldosAAsignar(*sqlqyVentas);
    m_actualizando = true;
    for (const TSaldo& s : Items) {
      auto* i = new QListWidgetItem(s.Caption, CheckListBox1);
      i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
      i->setCheckState(Qt::Unchecked);
    }
    m_actualizando = false;
    // Nothing is ticked yet, so the whole balance remains: with Saldo 500, Restante starts at 500.
    Restante = Saldo;
  }
}

void TfrmAsignarSaldo::CheckListBox1ClickCheck() {
  std::vector<bool> marcas;
  for (int i = 0; i < CheckListBox1->count(); ++i) marcas.push_back(CheckListBox1->item(i)->checkState() == Qt::Checked);
  Restante = RecalcularAsignacion(Items, marcas, Saldo);
  m_actualizando = true;
  // Row and item share an index. Ticks and captions are written back from marcas and Items as the
  // recalculation left them.
  for (int i = 0; i < CheckListBox1->count() && size_t(i) < Items.size(); ++i) {
    CheckListBox1->item(i)->setCheckState(marcas[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    CheckListBox1->item(i)->setText(TextoSaldo(Items[size_t(i)]));
  }
  m_actualizando = false;
  Header->setText(TextoFaltanAsignar(Restante));
}

void TfrmAsignarSaldo::actGrabarExecute() {
  // Brings Items and Restante into line with the boxes before saving.
  CheckListBox1ClickCheck();
  QString error;
  // On failure the window stays open with its ticks, so the user can try again or cancel.
  if (!GuardarAsignacion(Items, Restante, Saldo, Id, Tipo, error)) {
    MostrarMensaje(QStringLiteral("Error"), error, TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  done(mrOk);
}

void TfrmAsignarSaldo::actCancelarExecute() { done(mrCancel); }
