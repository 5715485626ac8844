#include "dialogs/umotivoeliminacion.h"

#include "dialogs/ueliminados_logica.h"
#include "dialogs/ugrilladataset.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"

#include <QAction>
#include <QVBoxLayout>

TfrmMotivoEliminacion::TfrmMotivoEliminacion(QWidget* parent) : TfrmBase(parent) {
  setWindowTitle(QStringLiteral("Motivo de Eliminación"));
  resize(679, 328);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("MOTIVO DE ELIMINACIÓN"));
  capa->addWidget(Header);
  ProductosGrid = new TGrillaDataSet(this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->DefinirColumnas({{QStringLiteral("sMotivo"), QStringLiteral("PRODUCTO")}});
  capa->addWidget(ProductosGrid, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  capa->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmMotivoEliminacion::actGrabarExecute);
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmMotivoEliminacion::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  connect(ProductosGrid, &TGrillaDataSet::Aceptar, actGrabar, &QAction::trigger);
  AplicarTemaFormulario(this);
}

void TfrmMotivoEliminacion::CargarMotivos() {
  QString error;
  if (!CargarMotivosEliminacion(Motivos, error)) EscribirLogError(QStringLiteral("TfrmMotivoEliminacion: ") + error);
  ProductosGrid->Cargar(Motivos);
}

void TfrmMotivoEliminacion::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CargarMotivos();
}

void TfrmMotivoEliminacion::actGrabarExecute() {
  ProductosGrid->SincronizarDataSet();
  done(mrOk);
}

void TfrmMotivoEliminacion::actCancelarExecute() { done(mrCancel); }
