#pragma once
// The operator's login window, the first window of the program. The main block shows it
// modally after creating the data module; only a close with mrOk leads to the main window.
// What the login computes and stores lives in TLogin (ulogin_logica.h); the window shows it.

#include "dialogs/ulogin_logica.h"
#include "kit/uformbase.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;
class TImagenSVG;
class TMostrovaLiteMaterialEdit;
class TThemeButton;

// The restore window for the account named by RealmLogin; its modal result. Installed by
// tests; without one the settings' restore window is shown.
// The maker's web-site address this build was configured with (MOSTROVA_SITIO_WEB); empty when
// the build names none. The login's "No tengo cuenta" and the about window's link show it.
QString SitioWebMostrova();

using TVentanaRecuperarBackup = std::function<int(QWidget* Padre)>;
void InstalarVentanaRecuperarBackup(TVentanaRecuperarBackup Ventana);

// The answer of the data-wipe confirmation window: nullopt when it was not confirmed with OK.
struct TConfirmacionLimpieza {
  QString Texto;
  bool BorrarConfiguracion = false;
};
using TVentanaLimpiarDatos = std::function<std::optional<TConfirmacionLimpieza>(QWidget* Padre)>;
void InstalarVentanaLimpiarDatos(TVentanaLimpiarDatos Ventana);

class TfrmLogin : public TfrmBase {
  Q_OBJECT
public:
  // Argumentos: the program's command line (QCoreApplication::arguments() when empty).
  explicit TfrmLogin(QWidget* parent = nullptr, const QStringList& Argumentos = {});
  ~TfrmLogin() override;

  TLogin Login;
  TOpcionesLogin Opciones;
  bool AutoLoginPermitido = true;
  int ClicsInfo = 0;

  QFrame* pnlLogin = nullptr;
  TImagenSVG* imgLogo = nullptr;
  TMostrovaLiteMaterialEdit* edtUsuario = nullptr;
  TMostrovaLiteMaterialEdit* edtPassword = nullptr;
  QCheckBox* chkRecordar = nullptr;
  TThemeButton* btnEntrar = nullptr;
  TThemeButton* btnSalir = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* lblInicializando = nullptr;
  QFrame* pnlLabel = nullptr;
  QLabel* lblCrearCuenta = nullptr;
  QFrame* pnlStatus = nullptr;
  QLabel* lblInfo = nullptr;
  QToolButton* imgRestore = nullptr;
  QToolButton* imgWipeData = nullptr;
  QAction* ActionLogin = nullptr;
  QAction* ActionSalir = nullptr;

  QTimer Timer1;
  QTimer tmrAutoLogin;
  QTimer tmrClick;

  // The texts of the two fields.
  QString TextoUsuario() const;
  QString TextoClave() const;

public slots:
  void FormShow();
  void btnEntrarClick();
  void btnCancelarClick();
  void lblCrearCuentaClick();
  void lblInfoClick();
  void imgRestoreClick();
  void imgWipeDataClick();
  void imgLogoDblClick();
  void edtUsuarioChange();
  void Timer1Timer();
  void tmrAutoLoginTimer();
  void tmrClickTimer();
  void ActionLoginExecute() { btnEntrarClick(); }
  void ActionSalirExecute() { btnCancelarClick(); }
  // Starts the remote-support tool of the program folder.
  void SoporteTecnico();

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void FormCreate(const QStringList& Argumentos);
  void ConstruirComponentes();
  void ConectarLogin();
  void BloquearCampos();
  bool m_mostrada = false;
};
