/*
 * Runs the password-change dialog from typed texts to closing code. The constructor stacks three
 * masked edits and ties the footer to two actions; the OK action then checks the texts through
 * DatosCompletos and only afterwards calls CambiarClaveOperador. Its result decides what happens
 * to the window: close with mrOk, stay open for another try, or close with mrCancel and end the
 * program.
 */
#include "accounts/ui/uChangePass.h"

#include "accounts/ucambioclave.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Label and edit are appended to Raiz, so the order of the calls is the order on screen. Padre
// owns both widgets and the caller only keeps the pointer.
QLineEdit* EditClave(QWidget* Padre, QVBoxLayout* Raiz, const QString& Nombre, const QString& Etiqueta) {
  Raiz->addWidget(new QLabel(Etiqueta, Padre));
  auto* e = new QLineEdit(Padre);
  e->setObjectName(Nombre);
  e->setEchoMode(QLineEdit::Password);
  Raiz->addWidget(e);
  return e;
}
}  // namespace

TfrmChangePass::TfrmChangePass(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmChangePass"));
  setWindowTitle(QStringLiteral("Cambiar Contraseña"));
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("CAMBIAR CONTRASEÑA"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);
  edtOldPassword = EditClave(this, raiz, QStringLiteral("edtOldPassword"), QStringLiteral("Contraseña Actual"));
  edtNewPassword = EditClave(this, raiz, QStringLiteral("edtNewPassword"), QStringLiteral("Contraseña Nueva"));
  edtNewPassword2 = EditClave(this, raiz, QStringLiteral("edtNewPassword2"), QStringLiteral("Repetir Contraseña"));
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmChangePass::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmChangePass::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);
}

// An empty text from ProblemasCambioClave is the sign that nothing is wrong; otherwise that text
// is shown as it comes under a fixed first line.
bool TfrmChangePass::DatosCompletos() {
  const QString lista = ProblemasCambioClave(edtOldPassword->text(), edtNewPassword->text(), edtNewPassword2->text());
  if (lista.isEmpty()) return true;
  MostrarMensaje(QStringLiteral("Información: "), QStringLiteral("Verifique los datos ingresados\r\n") + lista,
                 TTipoDialogo::Informacion, TBotonDialogo::Ok);
  return false;
}

void TfrmChangePass::actGrabarExecute() {
  if (!DatosCompletos()) return;
  const TCambioClave r = CambiarClaveOperador(edtOldPassword->text(), edtNewPassword->text());
  switch (r.Resultado) {
    case TResultadoCambioClave::Cambiada:
      done(mrOk);
      return;
    // A refusal leaves the dialog open with the typed texts intact, so the operator can correct
    // them and press OK again.
    case TResultadoCambioClave::Rechazada:
      MostrarMensaje(QStringLiteral("Información: "), QStringLiteral("Ocurrio el siguiente error: \r\n") + r.Error,
                     TTipoDialogo::Informacion, TBotonDialogo::Ok);
      return;
    // The order matters here: the error is logged and acknowledged first, then the modal dialog is
    // closed, and only then is the main window told to end the program.
    case TResultadoCambioClave::SinToken:
      EscribirLogError(UsuarioLogin + QStringLiteral(": TfrmChangePass/ObtenerToken ERROR: ") + r.Error);
      MostrarMensaje(QStringLiteral("Ocurrio el siguiente error: "), kErrorCriticoCuenta + QStringLiteral("\r\n") + r.Error,
                     TTipoDialogo::Error, TBotonDialogo::Ok);
      done(mrCancel);
      VentanaPrincipalCuentas()->TerminarPrograma(0);
      return;
  }
}

void TfrmChangePass::actCancelarExecute() { done(mrCancel); }
