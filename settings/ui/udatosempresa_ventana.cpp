#include "settings/ui/udatosempresa_ventana.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QMutexLocker>
#include <QVBoxLayout>

QString ValorPropioEstacion(const QString& Ingresado, const QString& ValorEmpresa) {
  const QString texto = Ingresado.trimmed();
  if (texto.toUpper() == ValorEmpresa.trimmed().toUpper()) return QString();
  return texto;
}

void GuardarDatosEmpresaEstacion(const QString& RazonSocialIngresada, const QString& NombreFantasiaIngresado,
                                 const QString& CUITIngresado) {
  {
    // The synchronisation thread reloads the company row under this lock.
    QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
    NombreFantasia = ValorPropioEstacion(NombreFantasiaIngresado, sNombreFantasiaEmpresa);
    RazonSocial = ValorPropioEstacion(RazonSocialIngresada, sRazonSocialEmpresa);
    CUIT = ValorPropioEstacion(CUITIngresado, sCUITEmpresa);
    AsignarDatosEmpresa();
  }
  if (const auto ventana = VentanaPrincipal()) ventana->ConfigurarInterfaz();
}

TfrmDatosEmpresa::TfrmDatosEmpresa(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmDatosEmpresa"));
  setWindowTitle(QStringLiteral("Datos Empresa"));
  setMinimumWidth(480);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Datos Empresa"));

  gbEmpresa = new TMostrovaGroupBox(this);
  gbEmpresa->Caption = QStringLiteral("Empresa");
  edtRazonSocial = new TMostrovaLiteMaterialEdit(gbEmpresa);
  edtRazonSocial->setObjectName(QStringLiteral("edtRazonSocial"));
  edtRazonSocial->AsignarTexto(QStringLiteral("Razón Social"));
  edtNombreFantasia = new TMostrovaLiteMaterialEdit(gbEmpresa);
  edtNombreFantasia->setObjectName(QStringLiteral("edtNombreFantasia"));
  edtNombreFantasia->AsignarTexto(QStringLiteral("Nombre Fantasía"));
  edtCUIT = new TMostrovaLiteMaterialEdit(gbEmpresa);
  edtCUIT->setObjectName(QStringLiteral("edtCUIT"));
  edtCUIT->AsignarTexto(QStringLiteral("CUIT"));
  auto* grupo = new QVBoxLayout(gbEmpresa);
  // Room for the group's caption painted across its top.
  grupo->setContentsMargins(12, 28, 12, 12);
  grupo->addWidget(edtRazonSocial);
  grupo->addWidget(edtNombreFantasia);
  grupo->addWidget(edtCUIT);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->Eliminar->hide();

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  cuerpo->addWidget(gbEmpresa);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  principal->addWidget(Header);
  principal->addLayout(cuerpo);
  principal->addStretch(1);
  principal->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmDatosEmpresa::GuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmDatosEmpresa::CancelarExecute);
  EnlazarFooter(Footer, actGuardar, actCancelar);

  AplicarTemaFormulario(this);
}

void TfrmDatosEmpresa::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  FormShow();
}

void TfrmDatosEmpresa::FormShow() {
  edtRazonSocial->Edit->setText(RazonSocial);
  edtNombreFantasia->Edit->setText(NombreFantasia);
  edtCUIT->Edit->setText(CUIT);
}

void TfrmDatosEmpresa::GuardarExecute() {
  GuardarDatosEmpresaEstacion(edtRazonSocial->Edit->text(), edtNombreFantasia->Edit->text(), edtCUIT->Edit->text());
  done(mrOk);
}

void TfrmDatosEmpresa::CancelarExecute() { done(mrCancel); }

void TfrmDatosEmpresa::reject() { CancelarExecute(); }
