#pragma once
// The operator's login without its window: the login name split into user and realm, the
// cloud login first and the account's local operator table second, the lock-outs after failed
// attempts, the database check with its restore offer, the first configuration and the initial
// synchronisation of a new account, the settings load, the remembered login, the start options
// and the data wipe. The window (ulogin.h) shows what this class reports through its signals.
//
// Passwords live in memory only (ClaveLogin); a remembered one is kept in the settings file in
// the protected form of EncriptarTexto. Digests are compared in constant time and never logged.

#include "data/fechahora.h"
#include "data/globales_carpetas.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class tSincronizar;
class TUnicaInstancia;

// --- Login values of the run ---------------------------------------------------------------------
// (The program-wide login values are declared with the shared utilities.)

extern bool ExisteBaseLocal;          // the account's database file existed when the check began
extern int IntentosFallidosLogin;     // failed attempts since the login window was created
extern bool CuentaNoVerificada;       // the cloud answered that the account's e-mail is not verified
extern bool SalirDelPrograma;         // the operator left while the initial synchronisation ran

// --- Codes and texts -----------------------------------------------------------------------------

// Error codes of the checks (compared exactly).
inline const QString kErrorPass = QStringLiteral("errorpass");
inline const QString kErrorActivo = QStringLiteral("erroractivo");
inline const QString kErrorVerificado = QStringLiteral("errorverificado");
inline const QString kErrorAdmin = QStringLiteral("admin");

inline const QString kTituloLogin = QStringLiteral("Mostrova - Acceso");
inline const QString kTituloInformacion = QStringLiteral("Información");
inline const QString kTituloErrorGrave = QStringLiteral("Ocurrio un error grave");
inline const QString kVerifiqueLosDatos = QStringLiteral("Verifique los datos ingresados");
inline const QString kUsuarioInactivo = QStringLiteral("El usuario está inactivo.");
inline const QString kCuentaNoVerificada =
    QStringLiteral("Cuenta NO verificada. Por favor revise su correo y verifiquelo.");
inline const QString kSeRequiereAdmin = QStringLiteral(
    "Para inicializar la base de datos, se requiere iniciar sesión con el usuario \"admin\" de su empresa.");
inline const QString kUsuarioNoValido = QStringLiteral("El usuario y/o contraseña no son válidos");
inline const QString kSinOperadoresLocales = QStringLiteral(
    "No existen datos de operadores de manera local para validarlos. Conecte el sistema a Internet.");
inline const QString kBaseIncompleta =
    QStringLiteral("Base de datos incompleta, se necesita Internet para terminar de iniciar el sistema.");
inline const QString kErrorModelo = QStringLiteral("Error al iniciar el modelo");
inline const QString kSinInternetParaInicializar = QStringLiteral("No hay conexión a internet para inicializar el sistema.");
inline const QString kErrorAlInicializar = QStringLiteral("Error al inicializar.");
inline const QString kTextoInicializando =
    QStringLiteral("Se está iniciando el sistema por primera vez, esto puede tardar unos minutos.");
inline const QString kTituloSoporteNoDisponible = QStringLiteral("Soporte técnico");
inline const QString kSoporteNoDisponible = QStringLiteral("El soporte remoto no está disponible en esta plataforma.");

// The modal result of a login window closed after the fourth failed attempt (the program ends).
inline constexpr int mrClose = 8;

// "Por favor, espere N segundos antes de intentar iniciar sesión nuevamente."
QString TextoEsperaBloqueo(int Segundos);
// The library error box text of a data folder without a usable database library.
QString TextoErrorLibreria();

// --- Small pieces --------------------------------------------------------------------------------

// The login name split at "@": the user is the first piece, the realm the second (empty when
// there is none); both as typed.
struct TNombreLogin {
  QString Usuario;
  QString Realm;
};
TNombreLogin SepararNombreLogin(const QString& Nombre);
// Whether a realm can name the account's file in the data folder: RealmValido, declared with
// the data folder's names (data/globales_carpetas.h).
// The MD5 digest of the password's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString DigestoClave(const QString& Clave);
// Exact, case-sensitive comparison of two digests whose time does not depend on where they
// differ.
bool DigestosIguales(const QString& A, const QString& B);

// The start options "username" (u), "password" (p) and "fullscreen" (F). Unknown options are
// ignored.
struct TOpcionesLogin {
  std::optional<QString> Usuario;
  std::optional<QString> Clave;
  bool PantallaCompleta = false;
};
TOpcionesLogin LeerOpcionesLogin(const QStringList& Argumentos);

// The remembered password read from the settings file (lastpass) in clear; empty when none is
// remembered or it cannot be decrypted.
QString ClaveGuardada();
// After a successful login: lastuser := the login name, lastpass := the protected password
// when "Recordar en este equipo" was checked, else empty. The settings save writes both.
void RecordarDatosLogin();

// The hidden data wipe: deletes every file directly inside the data folder except the
// installation's key files ("clave_bd", "clave_textos") and, unless BorrarConfiguracion, the
// ".json" files. Sub-folders (backups, logs) stay. False when a deletion failed.
bool LimpiarDatos(bool BorrarConfiguracion);
// The confirmation word of bulk deletions, compared trimmed and upper-cased.
bool EsPalabraConfirmacion(const QString& Texto);

// The program-wide single-instance guard, created here when the start-up code has not made one.
TUnicaInstancia& GuardiaUnicaInstancia();

// --- The login road ------------------------------------------------------------------------------

class TLogin : public QObject {
  Q_OBJECT
public:
  explicit TLogin(QObject* parent = nullptr);
  ~TLogin() override;

  // The login button (btnEntrarClick): the whole road from the typed name and password to a
  // closed window, a waiting initial synchronisation, a message or a lock-out. Never raises.
  void Entrar(const QString& Usuario, const QString& Clave);
  // The check itself: true when the operator may work; Error holds a code or a message.
  bool VerificoOperador(const QString& Nombre, const QString& Clave, QString& Error);
  bool VerificoOperadorOnline(const QString& Nombre, const QString& Clave, QString& Error);
  bool VerificoOperadorLocal(const QString& Nombre, const QString& Clave, QString& Error);
  // The progress of the initial synchronisation: the pending steps (0 at its end).
  void FinSincronizacionInicial(int Pendientes);
  // Leaving (Salir, Escape): asks while the initial synchronisation runs; true when the window
  // may close.
  bool Salir();
  // The lock-out timer expired: stops, doubles its interval and enables the login button.
  void TimerEntrarEnabledTimer();

  bool HaySincronizacionInicial() const { return SincroInicial != nullptr; }

  // "Recordar en este equipo" at the moment of the login.
  bool Recordar = false;
  // Whether Shift is held (the failure message then names the database file).
  std::function<bool()> ShiftPresionado;
  // The wait before a finished initial synchronisation closes the window (ms).
  int EsperaAlFinalizarMs = 1000;

  QTimer TimerEntrarEnabled;
  tSincronizar* SincroInicial = nullptr;

signals:
  // lblInicializando: shown with the text; an empty text hides it.
  void Inicializando(const QString& Texto);
  void ProgresoVisible(bool Visible);
  void EntrarHabilitado(bool Habilitado);
  // The online path took over: Entrar and "Recordar" disabled, the account hint hidden.
  void EntradaBloqueada();
  // The operator was accepted: the wipe, restore and status controls hide; the fields lock.
  void OperadorAceptado();
  // The window closes with this result (mrOk, mrCancel, mrClose).
  void Cerrar(int Resultado);

private:
  void CaminoOnline();
  void CaminoOffline();
  void IniciarSincronizacionInicial();
  void SincronizacionInicialTerminada(bool Exito);
  void ChequearBaseDeDatos();
  void IntentoFallido();
  void IniciarBloqueo();

  // The check that started the running initial synchronisation accepted the operator.
  bool m_aceptadoConSincronizacion = false;
  // The "Login" event row could not be written before the initial synchronisation made its table.
  bool m_registroLoginPendiente = false;
};
