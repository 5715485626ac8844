#include "settings/ui/uconfigimpresoras.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "data/globales_utilidades.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConfigImpresoras::TfrmConfigImpresoras(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmConfigImpresoras"));
  setWindowTitle(QStringLiteral("Impresoras de Red"));
  resize(460, 420);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Impresoras de Red de Comandas"));

  auto* barra = new QHBoxLayout;
  barra->setContentsMargins(12, 8, 12, 0);
  btnAgregar = new QPushButton(QStringLiteral("Agregar"));
  btnAgregar->setObjectName(QStringLiteral("btnAgregar"));
  btnEditar = new QPushButton(QStringLiteral("Editar"));
  btnEditar->setObjectName(QStringLiteral("btnEditar"));
  btnEliminar = new QPushButton(QStringLiteral("Eliminar"));
  btnEliminar->setObjectName(QStringLiteral("btnEliminar"));
  for (QPushButton* b : {btnAgregar, btnEditar, btnEliminar}) {
    b->setAutoDefault(false);
    barra->addWidget(b);
  }
  barra->addStretch(1);

  lbImpresoras = new QListWidget;
  lbImpresoras->setObjectName(QStringLiteral("lbImpresoras"));

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->Eliminar->hide();

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->addWidget(Header);
  principal->addLayout(barra);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 8, 12, 12);
  cuerpo->addWidget(lbImpresoras);
  principal->addLayout(cuerpo, 1);
  principal->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmConfigImpresoras::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfigImpresoras::actCancelarExecute);
  EnlazarFooter(Footer, actGuardar, actCancelar);
  connect(btnAgregar, &QPushButton::clicked, this, &TfrmConfigImpresoras::btnAgregarClick);
  connect(btnEditar, &QPushButton::clicked, this, &TfrmConfigImpresoras::btnEditarClick);
  connect(btnEliminar, &QPushButton::clicked, this, &TfrmConfigImpresoras::btnEliminarClick);
  connect(lbImpresoras, &QListWidget::itemSelectionChanged, this, &TfrmConfigImpresoras::lbImpresorasSelectionChange);

  AplicarTemaFormulario(this);
  FormShow();
}

void TfrmConfigImpresoras::showEvent(QShowEvent* evento) { TfrmBase::showEvent(evento); }

QStringList TfrmConfigImpresoras::Entradas() const {
  QStringList l;
  for (int i = 0; i < lbImpresoras->count(); ++i) l << lbImpresoras->item(i)->text();
  return l;
}

void TfrmConfigImpresoras::FormShow() {
  lbImpresoras->clear();
  lbImpresoras->addItems(Impresoras);
  lbImpresorasSelectionChange();
}

void TfrmConfigImpresoras::lbImpresorasSelectionChange() {
  const bool hay = lbImpresoras->currentRow() >= 0 && !lbImpresoras->selectedItems().isEmpty();
  btnEditar->setEnabled(hay);
  btnEliminar->setEnabled(hay);
}

void TfrmConfigImpresoras::btnAgregarClick() {
  QString texto;
  if (IngresarTexto(QStringLiteral("Agregar Impresora"), QStringLiteral("Ingrese la dirección de la impresora:"), texto) &&
      !texto.trimmed().isEmpty())
    lbImpresoras->addItem(texto.trimmed());
  lbImpresorasSelectionChange();
}

void TfrmConfigImpresoras::btnEditarClick() {
  QListWidgetItem* item = lbImpresoras->currentItem();
  if (!item) return;
  QString texto = item->text();
  if (IngresarTexto(QStringLiteral("Editar Impresora"), QStringLiteral("Ingrese la dirección de la impresora:"), texto) &&
      !texto.trimmed().isEmpty())
    item->setText(texto.trimmed());
}

void TfrmConfigImpresoras::btnEliminarClick() {
  QListWidgetItem* item = lbImpresoras->currentItem();
  if (!item) return;
  if (MostrarMensaje(QStringLiteral("Eliminar Impresora"),
                     QStringLiteral("¿Confirma eliminar la impresora \"") + item->text() + QStringLiteral("\"?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) == mrOk)
    delete lbImpresoras->takeItem(lbImpresoras->row(item));
  lbImpresorasSelectionChange();
}

void TfrmConfigImpresoras::btnAceptarClick() {
  // The settings file takes the list at the next settings save.
  Impresoras = Entradas();
  done(mrOk);
}

void TfrmConfigImpresoras::actGuardarExecute() { btnAceptarClick(); }
void TfrmConfigImpresoras::actCancelarExecute() { done(mrCancel); }
void TfrmConfigImpresoras::reject() { actCancelarExecute(); }
