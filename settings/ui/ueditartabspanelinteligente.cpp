/*
 * Edits a panel's tab names on a copy held in Estado.Tabs. FormShow fills the copy from the tab
 * strip, the buttons and the text box change it, and MostrarLista redraws the list after tabs are
 * added or removed. btnAceptarClick rebuilds the strip from the copy, and EditarPestaniasPanel
 * then selects the tab again and saves. Estado.Seleccionada and the list's current row must agree,
 * since renaming acts on the former.
 */
#include "settings/ui/ueditartabspanelinteligente.h"

#include "data/ganchos.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/PanelPersonalizable.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TfrmEditarTabsPanelInteligente::TfrmEditarTabsPanelInteligente(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEditarTabsPanelInteligente"));
  setWindowTitle(QStringLiteral("Editar Pestañas"));
  resize(420, 380);
  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Editar Pestañas"));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(TEstadoEditarTabs::kLargoMaximo);
  Button1 = new QPushButton(QStringLiteral("Agregar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Eliminar"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  // In a dialog, Enter pressed in Edit1 could otherwise click Agregar and add a tab while one is
  // being renamed.
  for (QPushButton* b : {Button1, Button2}) b->setAutoDefault(false);
  Footer = new TMostrovaLiteFormFooter(this);
  // FormCreate: only OK in the footer.
  Footer->Cancelar->hide();
  Footer->Eliminar->hide();
  Footer->Guardar->setText(QStringLiteral("OK"));
  connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmEditarTabsPanelInteligente::btnAceptarClick);
  auto* ok = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  connect(ok, &QAction::triggered, this, &TfrmEditarTabsPanelInteligente::btnAceptarClick);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  auto* cuerpo = new QGridLayout;
  cuerpo->setContentsMargins(12, 8, 12, 8);
  cuerpo->addWidget(ListBox1, 0, 0, 3, 1);
  cuerpo->addWidget(Button1, 0, 1);
  cuerpo->addWidget(Button2, 1, 1);
  cuerpo->addWidget(Edit1, 3, 0, 1, 2);
  raiz->addLayout(cuerpo, 1);
  raiz->addWidget(Footer);
  connect(Button1, &QPushButton::clicked, this, &TfrmEditarTabsPanelInteligente::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmEditarTabsPanelInteligente::Button2Click);
  // textEdited answers to typing alone, so the setText made when another row is selected does not
  // rename anything.
  connect(Edit1, &QLineEdit::textEdited, this, &TfrmEditarTabsPanelInteligente::Edit1Change);
  connect(ListBox1, &QListWidget::currentRowChanged, this, &TfrmEditarTabsPanelInteligente::ListBox1SelectionChange);
}

void TfrmEditarTabsPanelInteligente::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Later show events must not reload the names over unsaved edits.
  if (!m_mostrado) {
    m_mostrado = true;
    FormShow();
  }
}

void TfrmEditarTabsPanelInteligente::FormShow() {
  Estado.Tabs.clear();
  if (Tabs)
    for (int i = 0; i < Tabs->count(); ++i) Estado.Tabs << Tabs->tabText(i);
  Estado.Seleccionada = Estado.Tabs.isEmpty() ? -1 : 0;
  MostrarLista();
}

// Clearing the list emits row changes with -1, which would overwrite Estado.Seleccionada before
// setCurrentRow uses it. The handler is therefore muted while filling and called once at the end.
void TfrmEditarTabsPanelInteligente::MostrarLista() {
  m_llenando = true;
  ListBox1->clear();
  ListBox1->addItems(Estado.Tabs);
  ListBox1->setCurrentRow(Estado.Seleccionada);
  m_llenando = false;
  ListBox1SelectionChange();
}

void TfrmEditarTabsPanelInteligente::Button1Click() {
  Estado.Agregar();
  // Selects the last tab: going from three to four gives index 3.
  Estado.Seleccionada = int(Estado.Tabs.size()) - 1;
  MostrarLista();
}

void TfrmEditarTabsPanelInteligente::Button2Click() {
  Estado.Seleccionada = ListBox1->currentRow();
  // A refused deletion returns false and the list stays as it is.
  if (Estado.Eliminar()) MostrarLista();
}

void TfrmEditarTabsPanelInteligente::ListBox1SelectionChange() {
  if (m_llenando) return;
  Estado.Seleccionada = ListBox1->currentRow();
  if (Estado.Seleccionada >= 0 && Estado.Seleccionada < Estado.Tabs.size())
    Edit1->setText(Estado.Tabs[Estado.Seleccionada].left(TEstadoEditarTabs::kLargoMaximo));
  Button2->setEnabled(Estado.Tabs.size() > 1);
}

void TfrmEditarTabsPanelInteligente::Edit1Change(const QString& Texto) {
  Estado.Renombrar(Texto);
  // The row shows the name held in Estado rather than the raw text. While the box is empty the row
  // keeps its last name, and with no selection item() returns null.
  if (QListWidgetItem* i = ListBox1->item(Estado.Seleccionada); i && !Texto.isEmpty()) i->setText(Estado.Tabs[Estado.Seleccionada]);
}

void TfrmEditarTabsPanelInteligente::btnAceptarClick() {
  if (Tabs) {
    // Removing and adding tabs changes the current index many times; listeners of the strip must
    // not react to those passing states.
    const QSignalBlocker bloqueo(Tabs);
    const int actual = Tabs->currentIndex();
    while (Tabs->count() > 0) Tabs->removeTab(0);
    for (const QString& t : Estado.Tabs) Tabs->addTab(t);
    // If tab 4 was current and three remain, the index becomes 2.
    Tabs->setCurrentIndex(qBound(0, actual, int(Tabs->count()) - 1));
  }
  done(mrOk);
}

// The strip was rebuilt with its signals blocked, so the panel is told its tab explicitly.
// Selecting and saving happen however the window was closed.
void EditarPestaniasPanel(TPanelPersonalizable& Panel, QTabBar* Pestanias, QWidget* Padre) {
  TfrmEditarTabsPanelInteligente w(Padre);
  AplicarTemaFormulario(&w, true);
  w.Tabs = Pestanias;
  EjecutarModal(w);
  Panel.SeleccionarPestania(Panel.PestaniaActual());
  try {
    Panel.GuardarConfiguracion();
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoMensaje::Error);
  }
}
