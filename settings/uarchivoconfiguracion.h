#pragma once
// The settings store: reads "config.json" of the data folder into the program-wide settings at
// login and writes them back when the settings window saves, when the main window closes, at
// logout and when a payment connector stores a new token.
//
// One file serves every account used on the computer: each account has its own section (its
// realm in lower case) and the section "local" mirrors the values last saved by any account and
// serves while no account is known. Beside the live file the store keeps a simple backup
// ("config_backup.json", the last file that loaded) and five numbered backups ("config.back1"
// the newest to "config.back5" the oldest, one per successful save). A save goes to
// "config.temp.json" first and replaces the live file only once that text parses; the previous
// file waits as "config.backup.json" until the save has succeeded.
//
// Text forms in the file (every value is a JSON string): switches "T" or "F" (only "T" reads as
// on), integers as plain decimal text (a JSON number is read too), decimals with a point and at
// most nine decimals, date-times as UTC ISO-8601 text, lists as lines separated by line breaks.
// Readers also accept the regional forms older files hold (a decimal comma, "dd/mm/yyyy
// hh:nn:ss"). Passwords, tokens and keys are stored in the protected form of EncriptarTexto;
// a plain value an older file holds is still read. Secrets are never logged.

#include "data/fechahora.h"
#include "data/jsonconf2.h"
#include "settings/variables_configuracion.h"

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct TClaveConfiguracion;

class TArchivoConfiguracion {
public:
  TArchivoConfiguracion();
  ~TArchivoConfiguracion();
  TArchivoConfiguracion(const TArchivoConfiguracion&) = delete;
  TArchivoConfiguracion& operator=(const TArchivoConfiguracion&) = delete;

  // Loads "config.json" into the settings, recovering from the simple backup, then from the
  // numbered backups in order, and asking the operator for a new default file when nothing
  // loads. Never raises.
  void CargarConfig();
  // Writes every setting to the file. True when the new file is in place, and also when after
  // three failed attempts an earlier copy was restored and loaded again. Once
  // DescartarConfiguracion ran it writes nothing, logs the skip and returns true. Never raises.
  bool GuardarConfig();
  // Opens one file and reads every key of the current section; up to three attempts.
  bool CargarDesdeArchivo(const QString& Archivo);
  // Writes a minimal new settings file: PermitirCobrarTicket and PermitirCerrarMesa on.
  void CrearConfiguracionPredeterminada(const QString& Archivo);

  // Every key from, and into, Config.
  void LeerConfiguracion();
  void EscribirConfiguracion();
  // Sets the text at "/" + Seccion + "/" + Nombre and, when Seccion is not "local", also at
  // "/local/" + Nombre. Every write of a key goes through it.
  void EscribirValor(const QString& Nombre, const QString& Valor);
  // A decimal with a point and at most nine decimals ("0.#########"), through EscribirValor.
  void EscribirNumero(const QString& Nombre, double Valor);

  // Readers of the current section (never "local" unless it is the current section).
  QString LeerTexto(const QString& Nombre, const QString& Defecto) const;
  bool LeerInterruptor(const QString& Nombre, bool Defecto) const;
  int LeerEntero(const QString& Nombre, int Defecto) const;
  double LeerDecimal(const QString& Nombre, double Defecto) const;
  // Whether the current section holds the key.
  bool TieneClave(const QString& Nombre) const;
  // An installation value: the current section's when it holds the key, else "local"'s.
  QString LeerTextoInstalacion(const QString& Nombre, const QString& Defecto) const;
  // An installation value into "local", and into the current section when it holds its own.
  void EscribirValorInstalacion(const QString& Nombre, const QString& Valor);
  // The name a catalogue key is read under: its own, or its alias when the file holds only the
  // alias (for an installation value: in neither the current section nor "local").
  QString NombreDeLectura(const TClaveConfiguracion& Clave) const;

  // The document; exists only inside one load, default-file creation or save.
  std::unique_ptr<TJSONConfig> Config;
  // The section in use: the realm in lower case, or "local" without a realm.
  QString Seccion;
  // Default of LeftPanel: 70 % of the screen width, at least 630; 630 without a screen.
  int AnchoPanelIzquierdo = 630;

  // Tests: called with the name of the temporary file once it is written and before it is
  // checked, so a test can damage it. Empty for normal runs.
  static void EstablecerAlteracionDePrueba(std::function<void(const QString& archivoTemporal)> alteracion);

  // For the data wipe of the settings: from this call on, GuardarConfig writes nothing for the rest
  // of the run (each skipped save is logged and reports success, since nothing was meant to be
  // written), and the store's own copies go: the simple backup, the five numbered backups and the
  // save's two transient files. Without it the next save would write every setting back and the
  // next start would restore the file from a backup. The live "config.json" is left to the
  // caller. Waits for a load or save running in another thread. Never raises.
  static void DescartarConfiguracion();
  // Whether DescartarConfiguracion ran in this process.
  static bool ConfiguracionDescartada();
  // Tests: the store saves again.
  static void RestablecerConfiguracionDescartadaDePrueba();

private:
  bool TieneClaveEnSeccion(const QString& Seccion, const QString& Nombre) const;
  void ElegirSeccion();
  void CalcularAnchoPanelIzquierdo();
  bool IntentoDeGuardado(const QString& archivo, const QString& temporal, const QString& respaldo,
                         const QString (&copias)[5]);
  bool RestaurarTrasFallos(const QString& archivo, const QString& respaldo, const QString (&copias)[5]);
  void CrearYCargarPredeterminada(const QString& archivo);
};

// The store of the load or save running now; empty between them.
extern TArchivoConfiguracion* ArchivoConfiguracion;

// True when the file exists and its whole content parses as a JSON object (UTF-8, comments
// allowed, a leading byte-order mark skipped).
bool EsArchivoJSONValido(const QString& Archivo);

// The file names, in the data folder.
QString ArchivoConfiguracionPrincipal();           // "config.json"
QString ArchivoConfiguracionRespaldoSimple();      // "config_backup.json"
QString ArchivoConfiguracionCopia(int numero);     // "config.back1" .. "config.back5"

// --- Protected values ---------------------------------------------------------------------------

// Whether a stored text is in the protected form: strict, padded Base64 whose bytes decrypt to
// printable UTF-8 text that encrypts back to the very same text. Anything else is a plain value.
bool EsValorProtegido(const QString& texto);
// The clear text of a stored secret, whichever form it is stored in.
QString RevelarValor(const QString& almacenado);
// The protected form of a secret that may already be protected.
QString ProtegerValor(const QString& valor);

// --- Texts of numbers and date-times in the file -----------------------------------------------

// "0.#########": a point, at most nine decimals, no trailing zeros, no grouping.
QString NumeroATextoConfig(double valor);
// UTC ISO-8601 text of a local moment; empty for a null date.
QString FechaHoraATextoConfig(TFechaHora fecha);
// The ISO-8601 text (with or without zone) or the regional "dd/mm/yyyy hh:nn:ss" (two- or
// four-digit year, seconds optional); nullopt when it is neither.
std::optional<TFechaHora> TextoConfigAFechaHora(const QString& texto);

// --- Calls into the main window, the screen and the on-screen keyboard --------------------------
// Installed by the subsystems that own them; with a member empty the store behaves as without a
// main window.

struct TGeometriaVentanaPrincipal {
  QRect Normal;     // NormalLeft, NormalTop, NormalWidth, NormalHeight
  QRect Restaurada; // RestoredLeft, ... RestoredHeight
  int Estado = 0;   // WindowState
};

struct TGanchosArchivoConfiguracion {
  // Width of the primary screen in pixels; without it (or at 0 or less) LeftPanel's default is 630.
  std::function<int()> AnchoPantalla;
  // Current width of the main window's left panel; nullopt without a main window (then the
  // LeftPanel setting is written).
  std::function<std::optional<int>()> AnchoPanelIzquierdoActual;
  // The main window's bounds; nullopt without a main window (the geometry keys are then not
  // written and the loaded document's values stay).
  std::function<std::optional<TGeometriaVentanaPrincipal>()> GeometriaVentanaPrincipal;
  // The "T"/"F" texts the main window keeps for full screen, offline work and manual
  // synchronisation; nullopt without a main window (then the settings are written).
  std::function<std::optional<QString>()> TextoPantallaCompleta;
  std::function<std::optional<QString>()> TextoFueraDeLinea;
  std::function<std::optional<QString>()> TextoSincronizacionManual;
  // The on-screen keyboard's own switch, set when MostrarBotonTeclado is read; nothing without it.
  std::function<void(bool)> AsignarBotonTeclado;
};
void InstalarGanchosArchivoConfiguracion(const TGanchosArchivoConfiguracion& ganchos);
TGanchosArchivoConfiguracion GanchosArchivoConfiguracion();

// --- The catalogue of keys -------------------------------------------------------------------

enum TMarcaClave : unsigned {
  kClaveSoloLectura = 1,      // read, never written by the store (other writers own it)
  kClaveSecreta = 2,          // stored in the protected form, never logged
  kClaveEscritaComoNumero = 4, // an integer written through EscribirNumero
  // An installation value (the address of an outside service): it belongs to the computer, not to
  // an account, so it lives in "local", where a fresh installation and its set-up tools put it.
  // It is read from the account's section when that section names its own, otherwise from
  // "local"; it is written into "local", and into the account's section only when that section
  // already names its own (so re-pointing "local" reaches every account that did not choose).
  kClaveInstalacion = 8
};

using TVariableClave = std::variant<bool*, QString*, int*, double*, TFechaHora*, QStringList*>;
using TDefectoClave = std::variant<std::monostate, bool, QString, int, double>;

struct TClaveConfiguracion {
  QString Nombre;
  TVariableClave Variable;
  TDefectoClave Defecto;
  unsigned Marcas = 0;
  // An older name of the same setting: read when the file holds the key under neither its own name
  // (in the sections the key is read from) and holds the alias; never written, so a file saved
  // once keeps the own name only. Empty: none.
  QString Alias;
  // Replaces the plain reading of the key.
  std::function<void(TArchivoConfiguracion&, const TClaveConfiguracion&)> Leer;
  // Runs after the key is read.
  std::function<void(TArchivoConfiguracion&)> DespuesDeLeer;
  // Replaces the plain source of the written text; nullopt: the key is not written this time.
  std::function<std::optional<QString>()> Escribir;
};

// Every key, in reading order.
const std::vector<TClaveConfiguracion>& CatalogoClaves();
// The keys stored in the protected form.
QStringList ClavesSecretas();
