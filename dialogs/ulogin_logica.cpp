/*
 * Decides whether an operator may enter and prepares the account's database. Entrar validates the
 * typed name and calls VerificoOperador, which asks the cloud first and then, if that fails, the
 * local OPERADORES table; CaminoOnline or CaminoOffline then opens the connection and the model.
 * If the model is incomplete on the online road, a first synchronisation runs in a thread and the
 * closing with mrOk waits for its end. The account under way is held in globals (RealmLogin,
 * UsuarioLogin, ClaveLogin, ConexionGlobal and the data module's file name), so a refused attempt
 * has to clear what it set.
 */
#include "dialogs/ulogin_logica.h"

#include "kit/uformbase.h"
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/uunicainstancia.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udefaults.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <memory>

// Taken by VerificoOperador before the connection is opened, so it tells whether the account had a
// file here when the attempt began. CaminoOnline uses it later to choose its text.
bool ExisteBaseLocal = false;
// Raised by IntentoFallido and reset by the constructor of TLogin, so each login window starts
// from zero.
int IntentosFallidosLogin = 0;
bool CuentaNoVerificada = false;
// Set when the operator leaves during the first synchronisation; SincronizacionInicialTerminada
// reads it so as not to finish the login or show an error after that.
bool SalirDelPrograma = false;

namespace {

// Only the first wait: TimerEntrarEnabledTimer doubles it each time, giving 2, 4, 8 seconds and so
// on.
constexpr int kIntervaloBloqueoInicialMs = 2000;
constexpr int kIntentosHastaCerrar = 4;

// The two parts are joined without a separator, so CarpetaDatos() has to end with one.
QString ArchivoBaseDeRealm(const QString& Realm) { return CarpetaDatos() + NombreArchivoRealm(Realm); }

QString ArchivoLogLogin() { return CarpetaLog() + QStringLiteral("login.log"); }

// The program-wide connection, when it is open on another file than the account's, belongs to
// an earlier attempt: it goes, so this check never reads another account's operators.
void SoltarConexionDeOtraCuenta(const QString& Archivo) {
  if (ConexionGlobal && ConexionGlobal->DatabaseName != Archivo) LiberarConexionGlobal();
}

}  // namespace

// --- Texts ---------------------------------------------------------------------------------------

QString TextoEsperaBloqueo(int Segundos) {
  return QStringLiteral("Por favor, espere %1 segundos antes de intentar iniciar sesión nuevamente.").arg(Segundos);
}

QString TextoErrorLibreria() {
  return QStringLiteral("Hay al menos un problema con la libreria de acceso a datos.") + QLatin1Char('\n') +
         QStringLiteral("Verifique que exista en :") + CarpetaPrograma();
}

// --- Small pieces --------------------------------------------------------------------------------

TNombreLogin SepararNombreLogin(const QString& Nombre) {
  // "ana@tienda" gives Usuario "ana" and Realm "tienda"; "ana" alone gives an empty Realm, which
  // the callers must test; in "a@b@c" the third piece is ignored. Nothing is trimmed or lowered
  // here.
  const QStringList piezas = Nombre.split(QLatin1Char('@'));
  TNombreLogin r;
  r.Usuario = piezas.value(0);
  if (piezas.size() >= 2) r.Realm = piezas.at(1);
  return r;
}

// Gives 32 lower-case hexadecimal digits. DigestosIguales is sensitive to case, so the stored
// sClave has to be in this same form to match.
QString DigestoClave(const QString& Clave) {
  return QString::fromLatin1(QCryptographicHash::hash(Clave.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool DigestosIguales(const QString& A, const QString& B) {
  const QByteArray a = A.toUtf8();
  const QByteArray b = B.toUtf8();
  // The length of a digest is no secret; the bytes are compared without an early exit.
  if (a.size() != b.size()) return false;
  // Each pair of bytes is XORed and the result is gathered with OR: 'a' (0x61) against 'b' (0x62)
  // leaves 0x03, and no later pair can clear those bits. Zero at the end means that all the pairs
  // were equal.
  unsigned char diferencia = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diferencia |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diferencia == 0;
}

TOpcionesLogin LeerOpcionesLogin(const QStringList& Argumentos) {
  QCommandLineParser lector;
  // In this mode a short option can carry its value without a space: "-uana@tienda -F" gives the
  // user "ana@tienda" and full screen.
  lector.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  const QCommandLineOption usuario(QStringList{QStringLiteral("u"), QStringLiteral("username")}, QString(), QStringLiteral("usuario"));
  const QCommandLineOption clave(QStringList{QStringLiteral("p"), QStringLiteral("password")}, QString(), QStringLiteral("clave"));
  const QCommandLineOption completa(QStringList{QStringLiteral("F"), QStringLiteral("fullscreen")});
  lector.addOption(usuario);
  lector.addOption(clave);
  lector.addOption(completa);
  // Other options of the program are not the login's business: a failed parse still gives
  // what was read.
  QStringList argumentos = Argumentos;
  // The parser takes the first element as the program's name and expects a list that is not empty,
  // so a name is put in when there is none.
  if (argumentos.isEmpty()) argumentos << QStringLiteral("mostrova");
  lector.parse(argumentos);
  TOpcionesLogin r;
  // isSet separates an option that is absent from one given with an empty value. An absent one
  // leaves the optional empty, and FormShow then does not touch the field.
  if (lector.isSet(usuario)) r.Usuario = lector.value(usuario);
  if (lector.isSet(clave)) r.Clave = lector.value(clave);
  r.PantallaCompleta = lector.isSet(completa);
  return r;
}

QString ClaveGuardada() {
  if (lastpass.isEmpty()) return {};
  // An error while decrypting counts as "nothing remembered": the operator types the password
  // again, and the window opens normally.
  try {
    const QString clara = RevelarValor(lastpass);
    // A text encrypted with another phrase decrypts to unreadable characters.
    for (const QChar c : clara)
      if (!c.isPrint() || c == QChar::ReplacementCharacter) return {};
    return clara;
  } catch (...) {
    return {};
  }
}

// Must run after VerificoOperador, which fills the three globals used here. The user is kept at
// every accepted login; the password only with the box ticked, so a login without it also forgets
// the one remembered before.
void RecordarDatosLogin() {
  lastuser = UsuarioLogin;
  lastpass = RecordarLogin && !ClaveLogin.isEmpty() ? EncriptarTexto(ClaveLogin) : QString();
}

// Deletes the files directly inside the data folder, without entering its subfolders. A file that
// cannot be deleted is logged and the loop goes on, so false means that at least one file stayed,
// not that nothing was deleted.
bool LimpiarDatos(bool BorrarConfiguracion) {
  // The keys belong to the installation: without them the backup zips and the protected
  // values of the settings file could not be read any more.
  static const QStringList kConservar = {QStringLiteral("clave_bd"), QStringLiteral("clave_textos")};
  // The connection goes first, because Windows does not normally let a file be deleted while it is
  // open; the data module must not keep naming a file about to disappear.
  LiberarConexionGlobal();
  DataModule().ArchivoBaseDatos.clear();
  bool ok = true;
  const QFileInfoList archivos = QDir(CarpetaDatos()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& fi : archivos) {
    if (kConservar.contains(fi.fileName())) continue;
    // With BorrarConfiguracion false, files such as "datos.json" or "DATOS.JSON" stay; with true
    // they go too, though never the two names in kConservar.
    if (!BorrarConfiguracion && fi.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) continue;
    if (!QFile::remove(fi.absoluteFilePath())) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": LimpiarDatos/") + fi.fileName() + QStringLiteral(" ERROR: no se pudo borrar"));
      ok = false;
    }
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("LimpiarDatos"), ok);
  return ok;
}

// Blanks around the word and its case do not matter: " confirmo " is accepted.
bool EsPalabraConfirmacion(const QString& Texto) { return Texto.trimmed().toUpper() == QLatin1String("CONFIRMO"); }

// When the program has set no guard of its own, one is created at the first call and reused. Being
// static, it outlives the login window, so what it holds is not released when the window closes.
TUnicaInstancia& GuardiaUnicaInstancia() {
  if (!UnicaInstancia) {
    static TUnicaInstancia propia;
    return propia;
  }
  return *UnicaInstancia;
}

// --- The login road ------------------------------------------------------------------------------

TLogin::TLogin(QObject* parent) : QObject(parent) {
  TimerEntrarEnabled.setInterval(kIntervaloBloqueoInicialMs);
  TimerEntrarEnabled.setSingleShot(false);
  connect(&TimerEntrarEnabled, &QTimer::timeout, this, &TLogin::TimerEntrarEnabledTimer);
  // These are globals of the program, not of this object; a new login must not inherit the
  // failures or the account of an earlier one.
  IntentosFallidosLogin = 0;
  RealmLogin.clear();
  CuentaNoVerificada = false;
  SalirDelPrograma = false;
}

TLogin::~TLogin() {
  if (SincroInicial) {
    // The thread frees itself when it ends; its reports no longer reach this object.
    SalirDelPrograma = true;
    // This only asks the thread to stop; the destructor does not wait for it.
    CancelarSincronizacion = true;
    SincroInicial = nullptr;
  }
}

// The timer repeats, so it is stopped by hand. The interval is doubled for the next failure, and
// nothing takes it back to two seconds while this object lives.
void TLogin::TimerEntrarEnabledTimer() {
  TimerEntrarEnabled.stop();
  TimerEntrarEnabled.setInterval(TimerEntrarEnabled.interval() * 2);
  emit EntrarHabilitado(true);
}

void TLogin::IniciarBloqueo() {
  // The message is modal and comes before start(), so the wait begins when the operator closes it.
  // The text shows whole seconds: 4000 ms gives 4.
  MensajeModal(kTituloInformacion, TextoEsperaBloqueo(TimerEntrarEnabled.interval() / 1000), TTipoMensaje::Informacion);
  TimerEntrarEnabled.start();
}

void TLogin::IntentoFallido() {
  DataModule().ArchivoBaseDatos.clear();
  RealmLogin.clear();
  // The connection of the refused account is not left open for the next attempt.
  if (!SincroInicial) LiberarConexionGlobal();
  // The fourth failure counted here closes the window with mrClose, which is not mrOk, so the main
  // window does not open.
  ++IntentosFallidosLogin;
  if (IntentosFallidosLogin >= kIntentosHastaCerrar) emit Cerrar(mrClose);
}

// Offers two ways out of a damaged database: a backup first, then a fresh start from the Internet.
// The second is asked both when the backup is declined and when restoring it fails; answering no
// to both leaves the file as it is.
void TLogin::ChequearBaseDeDatos() {
  if (DataModule().ArchivoBaseDatos.isEmpty() || !QFileInfo::exists(DataModule().ArchivoBaseDatos)) return;
  emit Inicializando(QStringLiteral("Chequeando base de datos..."));
  emit ProgresoVisible(true);
  const bool sana = VerificarIntegridadBD();
  // The marquee stays visible on this return; Entrar hides it at its end.
  if (sana) return;
  const auto preguntar = [](const QString& texto) {
    return MensajeModal(kTituloErrorGrave, texto, TTipoMensaje::Advertencia, TJuegoBotones::SiNo) == TBoton::Si;
  };
  const QString kDesdeInternet = QStringLiteral(
      "¿Desea recibir toda la informacion desde Internet del momento de la ultima sincronizacion?");
  bool desdeInternet = false;
  if (preguntar(QStringLiteral("La base de datos aparentemente esta corrupta. ¿Desea recuperar los datos desde el último backup?"))) {
    if (!RestaurarBackup(QString()))
      desdeInternet = preguntar(QStringLiteral("Recuperar desde backup no funcionó. ") + kDesdeInternet);
  } else {
    desdeInternet = preguntar(QStringLiteral("La base de datos aparentemente esta corrupta. ") + kDesdeInternet);
  }
  if (desdeInternet) {
    emit Inicializando(QStringLiteral("Iniciando datos desde Internet..."));
    RenombrarBaseDatosABak();
  }
}

void TLogin::Entrar(const QString& Usuario, const QString& Clave) {
  QString Error;
  // Entrar is disabled for the whole check. It comes back either at the end of this method or,
  // after an error, when the wait of IniciarBloqueo is over.
  emit EntrarHabilitado(false);
  try {
    const QString Nombre = Usuario.trimmed();
    const TNombreLogin partes = SepararNombreLogin(Nombre);
    RealmLogin = partes.Realm;
    // This throw happens with Error still empty, so mistyped data costs no wait: the message is
    // shown and the button is enabled at once.
    if (RealmLogin.trimmed().isEmpty() || Nombre.isEmpty() || !RealmValido(RealmLogin)) throw Excepcion(kVerifiqueLosDatos);

    if (!ComprobarUnicaInstancia(GuardiaUnicaInstancia(), RealmLogin)) {
      // Declined: nothing else happens, Entrar is enabled again.
    } else if (!DataModule().LibreriaHabilitada() && !DataModule().CargarLibreria()) {
      MensajeModal(kTituloErrorGrave, TextoErrorLibreria(), TTipoMensaje::Error);
    } else if (VerificoOperador(Nombre, Clave, Error)) {
      FechaHoraLogin = AhoraFH();
      RecordarDatosLogin();
      // With a first synchronisation running the window has to stay open;
      // SincronizacionInicialTerminada closes it later.
      if (!SincroInicial) emit Cerrar(mrOk);
    } else if (Error == kErrorPass) {
      MensajeModal(kTituloInformacion, kVerifiqueLosDatos, TTipoMensaje::Informacion);
    } else if (Error == kErrorActivo) {
      MensajeModal(kTituloInformacion, kUsuarioInactivo, TTipoMensaje::Informacion);
    } else if (Error == kErrorVerificado || CuentaNoVerificada) {
      MensajeModal(kTituloInformacion, kCuentaNoVerificada, TTipoMensaje::Informacion);
    } else if (Error == kErrorAdmin) {
      MensajeModal(kTituloInformacion, kSeRequiereAdmin, TTipoMensaje::Informacion);
      IntentoFallido();
    } else if (Error.isEmpty()) {
      // A refusal without an Error means that the local table has no row for this operator.
      // Holding Shift adds the path of the database searched, which shows whether the right
      // account file was used.
      QString texto = kUsuarioNoValido;
      if (ShiftPresionado && ShiftPresionado())
        texto += QLatin1Char('\n') + QStringLiteral(" Database: ") + DataModule().ArchivoBaseDatos;
      MensajeModal(kTituloInformacion, texto, TTipoMensaje::Informacion);
      IntentoFallido();
    } else if (!DataModule().LibreriaHabilitada()) {
      MensajeModal(kTituloErrorGrave, TextoErrorLibreria(), TTipoMensaje::Error);
      emit Inicializando(QString());
      emit ProgresoVisible(false);
    } else {
      // The operator hears why the check failed before the database is looked at.
      MensajeModal(kTituloInformacion, Error, TTipoMensaje::Informacion);
      // Must come before IntentoFallido, which clears ArchivoBaseDatos; with that name empty the
      // check would return without looking at anything.
      ChequearBaseDeDatos();
      IntentoFallido();
    }
  } catch (const std::exception& e) {
    MensajeModal(kTituloLogin, QStringLiteral("Se produjo un error: ") + MensajeDe(e), TTipoMensaje::Error);
  } catch (...) {
    MensajeModal(kTituloLogin, QStringLiteral("Se produjo un error: error desconocido"), TTipoMensaje::Error);
  }
  // While a synchronisation exists the button and the marquee are left as they are, since its end
  // will report through SincronizacionInicialTerminada. Otherwise an empty Error frees the button
  // now, and any other one starts the growing wait.
  if (!SincroInicial) {
    if (Error.isEmpty()) emit EntrarHabilitado(true);
    else IniciarBloqueo();
    emit ProgresoVisible(false);
    emit Inicializando(QString());
  }
}

// Returns true once the operator is accepted and the account is ready or its first synchronisation
// has been started. On false, Error holds the reason; an empty Error means an unknown operator.
// Exceptions do not leave this method: they become the text of Error.
bool TLogin::VerificoOperador(const QString& Nombre, const QString& Clave, QString& Error) {
  // Remembered so that a failure below stops only a synchronisation started by this call, not one
  // that was already running.
  const bool sincroAntes = SincroInicial != nullptr;
  try {
    Error.clear();
    const TNombreLogin partes = SepararNombreLogin(Nombre);
    RealmLogin = partes.Realm;
    if (RealmLogin.trimmed().isEmpty() || Nombre.trimmed().isEmpty() || !RealmValido(RealmLogin))
      throw Excepcion(kVerifiqueLosDatos);

    const QString archivo = ArchivoBaseDeRealm(RealmLogin);
    ExisteBaseLocal = QFileInfo::exists(archivo);
    // Without a local file only the user "admin" may continue, as the account must first be set up
    // on this computer. The comparison is exact: "Admin@tienda" is refused with kErrorAdmin.
    if (!ExisteBaseLocal && partes.Usuario != QLatin1String("admin")) {
      Error = kErrorAdmin;
      return false;
    }
    UsuarioLogin = Nombre;
    ClaveLogin = Clave;
    SoltarConexionDeOtraCuenta(archivo);
    DataModule().ArchivoBaseDatos = archivo;

    bool resultado = VerificoOperadorOnline(Nombre, Clave, Error);
    if (!resultado) {
      // A login log that cannot be written must not prevent the local check below, so its error is
      // only recorded.
      try {
        AgregarLineaArchivo(QStringLiteral("No se puede hacer login online [") + Nombre + QStringLiteral("] Error:") + Error,
                            ArchivoLogLogin());
      } catch (const std::exception& e) {
        EscribirLogError(UsuarioLogin + QStringLiteral(": VerificoOperador/login.log ERROR: ") + MensajeDe(e));
      }
      EscribirLogTiempo(QStringLiteral("No se puede hacer login online: ") + Error);
    }
    // Tested before the local table: an account not yet verified is refused even if a local row
    // would accept it.
    if (CuentaNoVerificada) {
      Error = kErrorVerificado;
      return false;
    }
    // The cloud knows the operator is no longer active: its local row may not know it yet.
    if (!resultado && UsuarioNoActivoApi()) {
      Error = kErrorActivo;
      return false;
    }

    // Chooses the road, not the result: true leads to CaminoOnline, false to CaminoOffline.
    bool online = resultado;
    if (!resultado) {
      // Copied because VerificoOperadorLocal clears Error at its start, and the cloud's reason is
      // still needed for the message below.
      const QString errorNube = Error;
      if (errorNube.contains(QStringLiteral("ERROR READING DATA 4xx: login failed"))) {
        // The cloud refused this password; the local table may still hold the one in use here.
        Error.clear();
        resultado = VerificoOperadorLocal(Nombre, Clave, Error);
        online = true;
      } else {
        resultado = VerificoOperadorLocal(Nombre, Clave, Error);
        online = false;
      }
      if (resultado && !online) {
        LoginEnNube = false;
        UsuarioLogin = Nombre;
        RecordarLogin = Recordar;
        emit OperadorAceptado();
        try {
          CaminoOffline();
        } catch (const std::exception& e) {
          // Joins both causes, the local failure and the cloud's error, since the operator has to
          // know why neither way worked. The outer catch turns it into Error.
          throw Excepcion(kSinInternetParaInicializar + QLatin1Char(' ') + MensajeDe(e) + QStringLiteral(". ") + errorNube);
        }
        // Later calls of the cloud client log in with these when the network returns.
        EstablecerCredencialesNube(Nombre, Clave);
        return true;
      }
    }
    if (!resultado) return false;

    UsuarioLogin = Nombre;
    RecordarLogin = Recordar;
    // Can be false on this road: when the cloud refused the password and the local table accepted
    // it, VerificoOperadorOnline has left the token empty.
    LoginEnNube = !TokenNube.isEmpty();
    emit OperadorAceptado();
    CaminoOnline();
    // Marked only after CaminoOnline has ended without an exception. Without this mark the end of
    // the synchronisation does not close the window with mrOk.
    if (SincroInicial) m_aceptadoConSincronizacion = true;
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  // A synchronisation this failed check started is stopped: the operator was not accepted.
  if (SincroInicial && !sincroAntes) {
    CancelarSincronizacion = true;
    m_aceptadoConSincronizacion = false;
  }
  return false;
}

void TLogin::CaminoOnline() {
  emit EntradaBloqueada();
  emit ProgresoVisible(true);
  if (!ExisteBaseLocal) emit Inicializando(kTextoInicializando);
  if (!ConexionGlobal || !ConexionGlobal->Connected()) CrearConexionGlobal();
  emit Inicializando(QStringLiteral("Chequeando el sistema..."));
  if (!InicializarModelo()) throw Excepcion(kErrorModelo);
  // An incomplete model is normal for a new account and is cured by the first synchronisation. The
  // second test avoids a second thread when one is already running.
  if (!ElModeloEstaOK() && !SincroInicial) IniciarSincronizacionInicial();
  InicializarVariables();
  // A new account gets its event table from the synchronisation: the row waits for its end.
  m_registroLoginPendiente = !InsertarRegistro(1, QStringLiteral("Login")) && SincroInicial;
  RegistrarInicioSesion();
  emit ProgresoVisible(true);
}

// The same steps as CaminoOnline but without a synchronisation: with no cloud to bring what is
// missing, an incomplete model is an error here. The Login row can therefore be written at once.
void TLogin::CaminoOffline() {
  if (!ConexionGlobal || !ConexionGlobal->Connected()) CrearConexionGlobal();
  if (!InicializarModelo()) throw Excepcion(kErrorModelo);
  if (!ElModeloEstaOK()) throw Excepcion(kBaseIncompleta);
  InicializarVariables();
  InsertarRegistro(1, QStringLiteral("Login"));
  RegistrarInicioSesion();
}

void TLogin::IniciarSincronizacionInicial() {
  RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Sincro Inicial"));
  emit Inicializando(SincronizarTodo ? QStringLiteral("Iniciando el sistema con todos los datos ...")
                                     : QStringLiteral("Iniciando el sistema por primera vez..."));
  // The reports reach this object only while it exists; the thread frees itself at its end.
  QPointer<TLogin> yo(this);
  TAvisosSincronizacion avisos;
  avisos.OnProgreso = [yo](int Pendientes) {
    if (yo) yo->FinSincronizacionInicial(Pendientes);
  };
  avisos.OnTerminado = [yo](tSincronizar& Hilo) {
    // The pointer is compared so that the end of an older thread is not taken for the end of the
    // current one.
    if (yo && yo->SincroInicial == &Hilo) yo->SincronizacionInicialTerminada(Hilo.Resultado);
  };
  // This pointer does not own the thread, so nothing here deletes it; it must be set to null when
  // the thread reports its end and not be used afterwards.
  SincroInicial = new tSincronizar(avisos);
}

// The marquee stays while anything is pending or the thread still exists: zero pending with a live
// thread keeps it visible.
void TLogin::FinSincronizacionInicial(int Pendientes) { emit ProgresoVisible(Pendientes > 0 || SincroInicial != nullptr); }

void TLogin::SincronizacionInicialTerminada(bool Exito) {
  // Cleared first, because the other methods take a non-null pointer as "still running"; Salir,
  // for one, would go on asking for confirmation.
  SincroInicial = nullptr;
  EscribirLog(Exito ? QStringLiteral("Sincronización inicial terminada") : QStringLiteral("Sincronización inicial fallida"));
  // Copied and reset, so that an acceptance serves for one synchronisation only.
  const bool aceptado = m_aceptadoConSincronizacion;
  m_aceptadoConSincronizacion = false;
  if (Exito && aceptado && !SalirDelPrograma) {
    emit Inicializando(QStringLiteral("Finalizando instalación..."));
    if (m_registroLoginPendiente) InsertarRegistro(1, QStringLiteral("Login"));
    m_registroLoginPendiente = false;
    ActualizarStock(TFechaHora());
    QPointer<TLogin> yo(this);
    // The close is delayed and control returns to the event loop, which lets the last text be
    // painted. The object may be gone by then, hence the guarded pointer.
    QTimer::singleShot(EsperaAlFinalizarMs, this, [yo] {
      if (yo) emit yo->Cerrar(mrOk);
    });
    return;
  }
  emit ProgresoVisible(false);
  // An operator who is already leaving gets no error message about a synchronisation cut short.
  if (SalirDelPrograma) return;
  MensajeModal(kTituloLogin, kErrorAlInicializar, TTipoMensaje::Error);
}

// Asks only while the first synchronisation runs. A yes sets SalirDelPrograma, so a thread that
// still ends well no longer closes the window with mrOk; a no returns false and the window stays.
bool TLogin::Salir() {
  if (SincroInicial) {
    if (MensajeModal(QStringLiteral("Confirmación"), QStringLiteral("¿Confirma que desea salir?"), TTipoMensaje::Confirmacion,
                     TJuegoBotones::SiNo) != TBoton::Si)
      return false;
    SalirDelPrograma = true;
  }
  return true;
}

bool TLogin::VerificoOperadorOnline(const QString& Nombre, const QString& Clave, QString& Error) {
  Error.clear();
  EstablecerIntentarLoginOnline(true);
  // The marks of the previous attempt are cleared before the cloud is asked. Otherwise a second
  // account could be refused as unverified or inactive because of the first.
  CuentaNoVerificada = false;
  LimpiarMarcasCuentaApi();
  CrearArchivoConfiguracion();
  try {
    TokenNube = ObtenerToken(Nombre, Clave, Error);
  } catch (const std::exception& e) {
    TokenNube.clear();
    if (Error.isEmpty()) Error = MensajeDe(e);
  }
  CuentaNoVerificada = EmailNoVerificadoApi();
  // There are two forms of refusal, an empty token and the text kLoginFallido. Both end with
  // TokenNube empty and Error filled, and VerificoOperador relies on that.
  const bool ok = !TokenNube.isEmpty() && TokenNube != kLoginFallido;
  if (!ok) {
    TokenNube.clear();
    if (Error.isEmpty()) Error = QStringLiteral("Sin token");
    return false;
  }
  UsuarioLogin = Nombre;
  RealmEmpresa = SepararNombreLogin(Nombre).Realm;
  ClaveLogin = Clave;
  // The cloud client keeps working with this login for the whole run.
  EstablecerTokenApi(TokenNube);
  EstablecerCredencialesNube(Nombre, Clave);
  return true;
}

// Checks the operator against the account's own file. A missing file gives kErrorPass, the same
// answer as a wrong password, while a missing row returns false with Error empty, which Entrar
// shows as an unknown user.
bool TLogin::VerificoOperadorLocal(const QString& Nombre, const QString& Clave, QString& Error) {
  Error.clear();
  try {
    CrearArchivoConfiguracion();
    const TNombreLogin partes = SepararNombreLogin(Nombre);
    if (!RealmValido(partes.Realm)) {
      Error = kErrorPass;
      return false;
    }
    const QString archivo = ArchivoBaseDeRealm(partes.Realm);
    if (!QFileInfo::exists(archivo)) {
      Error = kErrorPass;
      return false;
    }
    SoltarConexionDeOtraCuenta(archivo);
    DataModule().ArchivoBaseDatos = archivo;
    RealmLogin = partes.Realm;
    if (!ConexionGlobal || !ConexionGlobal->Connected()) {
      try {
        CrearConexionGlobal();
      } catch (const std::exception& e) {
        // The routines below open a private connection for each call.
        LiberarConexionGlobal();
        EscribirLogError(UsuarioLogin + QStringLiteral(": VerificoOperadorLocal/CrearConexionGlobal ERROR: ") + MensajeDe(e));
      }
    }
    if (!ExisteTabla(QStringLiteral("OPERADORES"))) throw Excepcion(kSinOperadoresLocales);
    TQuerySQL q;
    // The search uses only the part before the '@'; the realm has already chosen the file.
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM OPERADORES WHERE sOperador=") + QuotedStr(partes.Usuario), q))
      throw Excepcion(QStringLiteral("Error al leer los operadores locales"));
    if (q.Eof()) return false;
    // Only the text "T" counts as active; an empty field is refused too. This comes before the
    // password, so an inactive operator gets kErrorActivo whatever was typed.
    if (q.FieldByName(QStringLiteral("bActivo")).AsString() != QLatin1String("T")) {
      Error = kErrorActivo;
      return false;
    }
    if (!DigestosIguales(DigestoClave(Clave), q.FieldByName(QStringLiteral("sClave")).AsString())) {
      Error = kErrorPass;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return false;
}
