/*
 * Builds the login window by hand and turns its clicks, keys and timers into calls on TLogin,
 * whose signals come back as changes to labels, buttons and the marquee. The constructor creates
 * the widgets, connects them to TLogin and then fills them from the settings; values of the
 * command line are added at the first show. Button, Enter key and automatic login all end in
 * btnEntrarClick, so the enabled state of the button gates the three. The window also opens the
 * restore and wipe windows, through replaceable hooks kept in two file-level variables.
 */
#include "dialogs/ulogin.h"
#include "dialogs/uinstalardialogos.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/ulavarropas.h"
#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_soporte.h"
#include "dialogs/ubackups.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An empty function means that the built-in window is used. The Mostrar functions below look at
// these two at each call, so a hook may be installed after the login window was created.
TVentanaRecuperarBackup g_ventanaRecuperar;
TVentanaLimpiarDatos g_ventanaLimpiar;

int MostrarRecuperarBackup(QWidget* padre) {
  if (g_ventanaRecuperar) return g_ventanaRecuperar(padre);
  TfrmRecuperarBackup ventana(padre);
  AplicarTemaFormulario(&ventana);
  return ventana.exec();
}

// The controls are read after exec() has returned; that works because the window lives on the
// stack until the end of this function. Any result other than mrOk gives nullopt, which
// imgWipeDataClick takes as "do nothing".
std::optional<TConfirmacionLimpieza> MostrarLimpiarDatos(QWidget* padre) {
  if (g_ventanaLimpiar) return g_ventanaLimpiar(padre);
  TfrmLavarropas ventana(padre);
  if (ventana.exec() != mrOk) return std::nullopt;
  return TConfirmacionLimpieza{ventana.Edit1->text(), ventana.chkBorrarConfiguracion->isChecked()};
}

QString TextoCrearCuenta() {
  const QString sitio = SitioWebMostrova();
  if (!sitio.isEmpty())
    return QStringLiteral("Para usar Mostrova cree una cuenta en ") + sitio +
           QStringLiteral(" y luego ingrese con su usuario y contraseña.");
  return QStringLiteral("Para usar Mostrova cree una cuenta en el sitio web de Mostrova y luego ingrese con su usuario y "
                        "contraseña.");
}

// The icon comes from the style of padre, so padre must not be null; as the Qt parent it also owns
// the button.
QToolButton* BotonImagen(QWidget* padre, const QString& nombre, const QString& sugerencia, QStyle::StandardPixmap icono) {
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setToolTip(sugerencia);
  b->setAutoRaise(true);
  b->setIcon(padre->style()->standardIcon(icono));
  return b;
}

}  // namespace

QString SitioWebMostrova() {
#ifdef MOSTROVA_SITIO_WEB
  return QStringLiteral(MOSTROVA_SITIO_WEB);
#else
  return QString();
#endif
}

// Installing an empty function brings the built-in window back.
void InstalarVentanaRecuperarBackup(TVentanaRecuperarBackup Ventana) { g_ventanaRecuperar = std::move(Ventana); }

void InstalarVentanaLimpiarDatos(TVentanaLimpiarDatos Ventana) { g_ventanaLimpiar = std::move(Ventana); }

// --- Creation ------------------------------------------------------------------------------------

TfrmLogin::TfrmLogin(QWidget* parent, const QStringList& Argumentos) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Mostrova - Acceso"));
  // The order matters: ConectarLogin connects to widgets made here, and FormCreate writes into
  // them.
  ConstruirComponentes();
  ConectarLogin();
  FormCreate(Argumentos.isEmpty() && QCoreApplication::instance() ? QCoreApplication::arguments() : Argumentos);
}

TfrmLogin::~TfrmLogin() {
  // FormDestroy: a running initial synchronisation is told to stop (TLogin's destructor).
  if (Login.HaySincronizacionInicial()) SalirDelPrograma = true;
  // The flag can also be set already by TLogin::Salir, when the operator confirmed leaving during
  // the synchronisation. Login is a member, so it is still alive while this body runs.
  if (SalirDelPrograma) {
    EscribirLog(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral(" - Destroy Login"));
    QCoreApplication::quit();
  }
}

void TfrmLogin::ConstruirComponentes() {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  pnlLogin = new QFrame(this);
  pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
  pnlLogin->setFixedWidth(420);
  auto* columna = new QVBoxLayout(pnlLogin);
  columna->setContentsMargins(30, 20, 30, 20);
  columna->setSpacing(10);

  imgLogo = new TImagenSVG(pnlLogin);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setFixedHeight(90);
  imgLogo->installEventFilter(this);
  columna->addWidget(imgLogo);

  edtUsuario = new TMostrovaLiteMaterialEdit(pnlLogin);
  edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
  edtUsuario->Titulo->setText(QStringLiteral("Usuario"));
  columna->addWidget(edtUsuario);

  edtPassword = new TMostrovaLiteMaterialEdit(pnlLogin);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->Titulo->setText(QStringLiteral("Contraseña"));
  edtPassword->Edit->setEchoMode(QLineEdit::Password);
  columna->addWidget(edtPassword);
  // The filter goes on the inner Edit, because that is the widget that receives the keys.
  // eventFilter needs them to notice Ctrl+Shift while the operator is in a field.
  for (auto* e : {edtUsuario, edtPassword}) {
    QFont f = e->Edit->font();
    f.setPixelSize(20);
    e->Edit->setFont(f);
    e->Edit->installEventFilter(this);
  }

  chkRecordar = new QCheckBox(QStringLiteral("Recordar en este equipo"), pnlLogin);
  chkRecordar->setObjectName(QStringLiteral("chkRecordar"));
  columna->addWidget(chkRecordar);

  btnEntrar = new TThemeButton(pnlLogin);
  btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
  btnEntrar->setText(QStringLiteral("Entrar"));
  btnEntrar->setMinimumHeight(40);
  columna->addWidget(btnEntrar);
  btnSalir = new TThemeButton(pnlLogin);
  btnSalir->setObjectName(QStringLiteral("btnSalir"));
  btnSalir->setText(QStringLiteral("Salir"));
  btnSalir->setMinimumHeight(40);
  columna->addWidget(btnSalir);

  ProgressBar = new QProgressBar(pnlLogin);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 0);  // a marquee: the initial synchronisation gives no end in advance
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
  columna->addWidget(ProgressBar);
  lblInicializando = new QLabel(kTextoInicializando, pnlLogin);
  lblInicializando->setObjectName(QStringLiteral("lblInicializando"));
  lblInicializando->setWordWrap(true);
  lblInicializando->setAlignment(Qt::AlignCenter);
  lblInicializando->hide();
  columna->addWidget(lblInicializando);

  pnlLabel = new QFrame(pnlLogin);
  pnlLabel->setObjectName(QStringLiteral("pnlLabel"));
  auto* fila = new QHBoxLayout(pnlLabel);
  fila->setContentsMargins(0, 0, 0, 0);
  lblCrearCuenta = new QLabel(QStringLiteral("No tengo cuenta"), pnlLabel);
  lblCrearCuenta->setObjectName(QStringLiteral("lblCrearCuenta"));
  lblCrearCuenta->setCursor(Qt::PointingHandCursor);
  lblCrearCuenta->installEventFilter(this);
  auto* separador = new QLabel(QStringLiteral("|"), pnlLabel);
  fila->addStretch();
  fila->addWidget(lblCrearCuenta);
  fila->addWidget(separador);
  fila->addStretch();
  columna->addWidget(pnlLabel);
  raiz->addWidget(pnlLogin, 0, Qt::AlignHCenter);

  pnlStatus = new QFrame(this);
  pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
  auto* estado = new QHBoxLayout(pnlStatus);
  estado->setContentsMargins(8, 2, 8, 2);
  lblInfo = new QLabel(pnlStatus);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->installEventFilter(this);
  estado->addWidget(lblInfo, 1);
  imgRestore = BotonImagen(pnlStatus, QStringLiteral("imgRestore"), QStringLiteral("Restaurar Backup"), QStyle::SP_DialogOpenButton);
  imgWipeData = BotonImagen(pnlStatus, QStringLiteral("imgWipeData"), QStringLiteral("Limpiar Datos"), QStyle::SP_TrashIcon);
  // Stays hidden until lblInfoClick has counted five quick clicks on the status text.
  imgWipeData->hide();
  estado->addWidget(imgRestore);
  estado->addWidget(imgWipeData);
  raiz->addWidget(pnlStatus);

  ActionLogin = new QAction(QStringLiteral("Entrar"), this);
  ActionLogin->setObjectName(QStringLiteral("ActionLogin"));
  // Qt treats the main Enter key (Key_Return) and the keypad one (Key_Enter) as different keys, so
  // both are listed.
  ActionLogin->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  addAction(ActionLogin);
  ActionSalir = new QAction(QStringLiteral("Salir"), this);
  ActionSalir->setObjectName(QStringLiteral("ActionSalir"));
  ActionSalir->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(ActionSalir);

  connect(ActionLogin, &QAction::triggered, this, &TfrmLogin::ActionLoginExecute);
  connect(ActionSalir, &QAction::triggered, this, &TfrmLogin::ActionSalirExecute);
  connect(btnEntrar, &QAbstractButton::clicked, this, &TfrmLogin::btnEntrarClick);
  connect(btnSalir, &QAbstractButton::clicked, this, &TfrmLogin::btnCancelarClick);
  connect(imgRestore, &QAbstractButton::clicked, this, &TfrmLogin::imgRestoreClick);
  connect(imgWipeData, &QAbstractButton::clicked, this, &TfrmLogin::imgWipeDataClick);

  // Timer1 refreshes the status line each second. tmrAutoLogin repeats by nature, but its handler
  // stops it at the first tick. tmrClick is the longest pause, 800 ms, allowed between two clicks
  // of one series.
  Timer1.setInterval(1000);
  tmrAutoLogin.setInterval(3000);
  tmrClick.setInterval(800);
  tmrClick.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &TfrmLogin::Timer1Timer);
  connect(&tmrAutoLogin, &QTimer::timeout, this, &TfrmLogin::tmrAutoLoginTimer);
  connect(&tmrClick, &QTimer::timeout, this, &TfrmLogin::tmrClickTimer);
}

void TfrmLogin::ConectarLogin() {
  // queryKeyboardModifiers asks for the state of the keyboard at this moment, not the state at the
  // last event handled, which may be old after a long login check.
  Login.ShiftPresionado = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
  connect(&Login, &TLogin::Inicializando, this, [this](const QString& texto) {
    // An empty text is TLogin's way of asking for the label to be hidden.
    if (texto.isEmpty()) {
      lblInicializando->hide();
      return;
    }
    lblInicializando->setText(texto);
    lblInicializando->show();
  });
  connect(&Login, &TLogin::ProgresoVisible, ProgressBar, &QWidget::setVisible);
  connect(&Login, &TLogin::EntrarHabilitado, btnEntrar, &QWidget::setEnabled);
  connect(&Login, &TLogin::EntradaBloqueada, this, &TfrmLogin::BloquearCampos);
  // Emitted once the credentials are accepted, before the database is prepared. Restore and wipe
  // disappear so that neither is started from here under a login in progress; with lblInfo hidden
  // too, its clicks cannot bring the wipe button back.
  connect(&Login, &TLogin::OperadorAceptado, this, [this] {
    imgWipeData->hide();
    imgRestore->hide();
    lblInfo->hide();
  });
  // TLogin decides the modal result: mrOk for an accepted operator, mrClose after too many
  // failures.
  connect(&Login, &TLogin::Cerrar, this, [this](int resultado) { done(resultado); });
}

// Runs when CaminoOnline begins, so name and password stay as they were accepted while the account
// is prepared. Salir is left enabled: the operator may still leave during a long first
// synchronisation.
void TfrmLogin::BloquearCampos() {
  btnEntrar->setEnabled(false);
  chkRecordar->setEnabled(false);
  pnlLabel->hide();
  edtUsuario->setEnabled(false);
  edtPassword->setEnabled(false);
}

void TfrmLogin::FormCreate(const QStringList& Argumentos) {
  AutoLoginPermitido = true;
  imgLogo->AsignarSVG(SVGSplash());
  ConfigurarTema(this, QStringLiteral("Mostrova"), QStringLiteral("Claro"), 100);
  AplicarTemaFormulario(this);
  // Entrar carries the primary look, Salir the secondary one.
  btnEntrar->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  btnEntrar->AsignarColorTexto(ObtenerTema().ColorTextoBotonPrimario);
  btnSalir->AsignarFondoSVG(ObtenerTema().SVGFondoSecundario());
  btnSalir->AsignarColorTexto(ObtenerTema().ColorTexto);
  // Connected before the remembered user is written below, so that text also passes through
  // edtUsuarioChange and sets RealmEmpresa.
  connect(edtUsuario->Edit, &QLineEdit::textChanged, this, &TfrmLogin::edtUsuarioChange);

  ClicsInfo = 0;
  VersionPrograma.clear();
  Opciones = LeerOpcionesLogin(Argumentos);
  if (Opciones.PantallaCompleta) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const QSize tam = pantalla ? pantalla->size() : QSize(1024, 768);
    setGeometry(0, 0, tam.width(), tam.height());
    setWindowState(Qt::WindowMaximized);
    pnlStatus->show();
  } else {
    pnlLogin->adjustSize();
    pnlStatus->adjustSize();
    resize(pnlLogin->sizeHint().width(), pnlLogin->sizeHint().height() + pnlStatus->sizeHint().height());
  }
  ProgressBar->hide();
  // A failure here is only logged: the window must still open so that the operator can type the
  // data by hand.
  try {
    CrearArchivoConfiguracion();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TfrmLogin.FormCreate/CrearArchivoConfiguracion ERROR: ") + MensajeDe(e));
  }
  edtUsuario->Edit->setText(lastuser.trimmed());
  // Empty both when nothing was remembered and when the stored text cannot be decrypted. The box
  // then stays unticked, which also keeps tmrAutoLoginTimer from logging in.
  const QString guardada = ClaveGuardada();
  if (!guardada.isEmpty()) {
    edtPassword->Edit->setText(guardada);
    chkRecordar->setChecked(true);
  }
  // Called once by hand, or the status line would stay blank until the first tick a second later.
  Timer1Timer();
  Timer1.start();
  // The three seconds before the automatic login give the operator time to press Ctrl+Shift and
  // stop it.
  tmrAutoLogin.start();
}

void TfrmLogin::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // Qt can send a show event more than once, for instance after the window was hidden. FormShow
  // runs for the first one only, so the command-line values do not overwrite what the operator has
  // typed since.
  if (!m_mostrada) {
    m_mostrada = true;
    FormShow();
  }
}

void TfrmLogin::FormShow() {
  EscribirLog(QStringLiteral("OnShow - Analytics"));
  RegistrarVistaPantalla(QStringLiteral("login"), QStringLiteral("Login"));
  EscribirLog(QStringLiteral("OnShow - Parametros"));
  // The command line wins over the remembered values, because FormCreate has already written
  // those. The box is not touched: a password given this way starts the automatic login only if
  // the box was ticked already.
  if (Opciones.Usuario) edtUsuario->Edit->setText(Opciones.Usuario->trimmed());
  if (Opciones.Clave) edtPassword->Edit->setText(*Opciones.Clave);
  if (Opciones.PantallaCompleta && pnlLogin) {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (pantalla) {
      const QSize t = pantalla->size();
      pnlLogin->move(t.width() / 2 - pnlLogin->width() / 2, t.height() / 2 - pnlLogin->height() / 2);
    }
  }
  EscribirLog(QStringLiteral("OnShow - Entrar"));
}

QString TfrmLogin::TextoUsuario() const { return edtUsuario->Edit->text(); }
QString TfrmLogin::TextoClave() const { return edtPassword->Edit->text(); }

// --- Commands ------------------------------------------------------------------------------------

void TfrmLogin::btnEntrarClick() {
  // The Enter action and the automatic login call this slot directly, so a disabled button alone
  // would not stop them. This test does, both during a check and during the wait after a failure.
  if (!btnEntrar->isEnabled()) return;
  // Must be set before Entrar, since VerificoOperador copies it to RecordarLogin as soon as the
  // operator is accepted.
  Login.Recordar = chkRecordar->isChecked();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Login.Entrar(TextoUsuario(), TextoClave());
  QGuiApplication::restoreOverrideCursor();
}

void TfrmLogin::btnCancelarClick() {
  // False means that a synchronisation is running and the operator chose to stay.
  if (!Login.Salir()) return;
  done(mrCancel);
}

// A close without a result (the title bar's button) is a Cancel.
void TfrmLogin::closeEvent(QCloseEvent* evento) {
  // A result already given by done(), such as mrOk, is kept. This road does not pass through
  // TLogin::Salir and asks nothing; a synchronisation still running is dealt with by the
  // destructor.
  if (isVisible() && result() == mrNone) done(mrCancel);
  evento->accept();
}

void TfrmLogin::lblCrearCuentaClick() {
  MensajeModal(QStringLiteral("Crear cuenta"), TextoCrearCuenta(), TTipoMensaje::Informacion);
}

void TfrmLogin::Timer1Timer() {
  // isVisibleTo tells whether the panel would be visible once the window is. isVisible would be
  // false during FormCreate, and the first text would not be written.
  if (!pnlStatus->isVisibleTo(this)) return;
  QString ip = ObtenerIPLocal();
  // The loopback address says nothing about the network, so it is shown as not detected; the form
  // with a trailing comma counts as the same.
  if (ip == QLatin1String("127.0.0.1") || ip == QLatin1String("127.0.0.1,")) ip = QStringLiteral("(No detectada)");
  lblInfo->setText(QStringLiteral("Version: ") + VersionPrograma + QStringLiteral("  |  IP Local: ") + ip);
}

// Typing "ana@Tienda" sets RealmEmpresa to "tienda". Without an '@' the former value is kept.
void TfrmLogin::edtUsuarioChange() {
  const QStringList piezas = edtUsuario->Edit->text().trimmed().split(QLatin1Char('@'));
  if (piezas.size() >= 2) RealmEmpresa = piezas.at(1).toLower();
}

void TfrmLogin::tmrAutoLoginTimer() {
  // Stopped before anything else: btnEntrarClick can show a modal message, whose event loop would
  // let a repeating timer fire again. There is one automatic attempt per window.
  tmrAutoLogin.stop();
  if (!TextoUsuario().trimmed().isEmpty() && !TextoClave().trimmed().isEmpty() && AutoLoginPermitido &&
      chkRecordar->isChecked())
    btnEntrarClick();
}

void TfrmLogin::keyPressEvent(QKeyEvent* evento) {
  // Nothing sets the flag back to true afterwards, so one press of Ctrl+Shift cancels the
  // automatic login for the life of this window.
  if (evento->modifiers().testFlag(Qt::ShiftModifier) && evento->modifiers().testFlag(Qt::ControlModifier))
    AutoLoginPermitido = false;
  // Enter and Escape are the two actions; the dialog's own handling would close it.
  if (evento->key() == Qt::Key_Escape) {
    ActionSalir->trigger();
    return;
  }
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    ActionLogin->trigger();
    return;
  }
  TfrmBase::keyPressEvent(evento);
}

// Watches without consuming: whatever it does, the event goes on to the base class and its widget.
bool TfrmLogin::eventFilter(QObject* objeto, QEvent* evento) {
  // Keys typed in a field are seen here first; the field may use them up, and then keyPressEvent
  // would not hear of them.
  if (evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers().testFlag(Qt::ShiftModifier) && tecla->modifiers().testFlag(Qt::ControlModifier))
      AutoLoginPermitido = false;
  } else if (evento->type() == QEvent::MouseButtonRelease) {
    // A QLabel has no click signal, so the release of the button stands for it. The second click
    // of a double click also ends in a release, so rapid clicks on lblInfo are all counted.
    if (objeto == lblInfo) lblInfoClick();
    else if (objeto == lblCrearCuenta) lblCrearCuentaClick();
  } else if (evento->type() == QEvent::MouseButtonDblClick && objeto == imgLogo) {
    imgLogoDblClick();
  }
  return TfrmBase::eventFilter(objeto, evento);
}

void TfrmLogin::lblInfoClick() {
  // Read before start(), which makes the timer active in any case. Clicks less than 800 ms apart
  // count 1, 2, 3, 4, 5, and the fifth shows the wipe button; after a longer pause tmrClickTimer
  // has reset the count and the next click is 1 again.
  const bool seguido = tmrClick.isActive();
  tmrClick.start();
  ClicsInfo = seguido ? ClicsInfo + 1 : 1;
  if (ClicsInfo >= 5 && QFileInfo(CarpetaDatos()).isDir()) imgWipeData->show();
}

void TfrmLogin::tmrClickTimer() {
  tmrClick.stop();
  ClicsInfo = 0;
}

void TfrmLogin::imgRestoreClick() {
  RegistrarVistaPantalla(QStringLiteral("recuperarbackup"), QStringLiteral("Recuperar Backup"));
  const QString usuario = TextoUsuario().trimmed();
  // For "ana@Tienda" the realm is "tienda". A name without '@' gives an empty realm, which is left
  // for RealmValido to judge.
  const QString realm = SepararNombreLogin(usuario).Realm.toLower();
  if (usuario.isEmpty() || !RealmValido(realm)) {
    MensajeModal(QStringLiteral("Error"),
                 QStringLiteral("Ingrese el nombre de usuario para poder abrir la ventana de recuperar desde backup (no hace "
                                "falta ingresar contraseña)."),
                 TTipoMensaje::Error);
  } else {
    // The restore window takes its account from this global, so it is set just before the window
    // opens and cleared below on both branches; no account may stay selected without a login.
    RealmLogin = realm;
    MostrarRecuperarBackup(this);
  }
  RealmLogin.clear();
  RegistrarVistaPantalla(QStringLiteral("login"), QStringLiteral("Login"));
}

void TfrmLogin::imgWipeDataClick() {
  // Checked again because the folder can have gone since the button was shown.
  if (!QFileInfo(CarpetaDatos()).isDir()) return;
  const std::optional<TConfirmacionLimpieza> respuesta = MostrarLimpiarDatos(this);
  // Two confirmations are needed, the OK button and the typed word. A wrong word ends here without
  // a message, and nothing is deleted.
  if (!respuesta || !EsPalabraConfirmacion(respuesta->Texto)) return;
  if (LimpiarDatos(respuesta->BorrarConfiguracion))
    MensajeModal(kTituloInformacion, QStringLiteral("Se Limpiaron los datos correctamente."), TTipoMensaje::Informacion);
  else
    MensajeModal(kTituloLogin, QStringLiteral("No se pudo realizar la limpieza de datos."), TTipoMensaje::Error);
}

void TfrmLogin::imgLogoDblClick() { SoporteTecnico(); }

// The message appears only when the tool could not be started; a successful start shows nothing.
void TfrmLogin::SoporteTecnico() {
  if (IniciarProgramaSoporte(kProgramaSoporte)) return;
  EscribirLog(QStringLiteral("Soporte técnico: no disponible en esta plataforma"));
  MensajeModal(kTituloSoporteNoDisponible, kSoporteNoDisponible, TTipoMensaje::Informacion);
}

// Has to live in this file, since the two variables are private to it. The lambdas look at the
// hook when they are called, so one installed after this declaration is seen too. Both are
// optional because the Mostrar functions have a built-in window to fall back on.
void DeclararGanchosLogin() {
  DeclararGancho(QStringLiteral("VentanaRecuperarBackup"), TNecesidadGancho::Opcional,
                 [] { return static_cast<bool>(g_ventanaRecuperar); });
  DeclararGancho(QStringLiteral("VentanaLimpiarDatos"), TNecesidadGancho::Opcional,
                 [] { return static_cast<bool>(g_ventanaLimpiar); });
}
