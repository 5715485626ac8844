// The settings store: the file set of config.json, its load with recovery from the backups and
// its safe save with the rotation of the numbered backups.
#include "settings/uarchivoconfiguracion.h"
#include "settings/uinstalar_settings.h"

#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <cmath>

TArchivoConfiguracion* ArchivoConfiguracion = nullptr;

namespace {

// Guards g_ganchos for installing, reading and declaring alike: DeclararGanchoArchivo passes this
// same mutex on.
QMutex g_mutexGanchos;
TGanchosArchivoConfiguracion g_ganchos;

QMutex g_mutexAlteracion;
std::function<void(const QString&)> g_alteracion;

const QString kTextoPregunta = QStringLiteral(
    "¿Creamos un archivo nuevo con preferencias predeterminadas? Configurar el punto de venta en "
    "Opciones->Preferencias.");

void Pausa(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// Frees a document without writing what it has pending (after a failed write).
void LiberarSinEscribir(std::unique_ptr<TJSONConfig>& config) {
  if (!config) return;
  try {
    // The file name is taken away before the document is freed, so pending values have nowhere to
    // go. A throw is swallowed because the callers are already handling a failure and still need
    // the document released.
    config->SetFilename(QString());
  } catch (...) {
  }
  config.reset();
}

// The result of the removal is ignored. A file that could not be deleted shows up in the rename or
// copy that follows.
void BorrarSiExiste(const QString& archivo) {
  if (QFileInfo::exists(archivo)) QFile::remove(archivo);
}

// The version text of the running program.
QString VersionDelEjecutable() {
  const QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? kSinInformacionDeVersion : version;
}

// Any answer other than Si counts as a refusal.
bool PreguntarCrearPredeterminada(const QString& texto) {
  return MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) == TBoton::Si;
}

}  // namespace

// --- Hooks and names ------------------------------------------------------------------------------

void InstalarGanchosArchivoConfiguracion(const TGanchosArchivoConfiguracion& ganchos) {
  QMutexLocker l(&g_mutexGanchos);
  g_ganchos = ganchos;
}

// Returns a copy, so a hook is called after the mutex is released and may itself ask for the hooks
// without blocking on it.
TGanchosArchivoConfiguracion GanchosArchivoConfiguracion() {
  QMutexLocker l(&g_mutexGanchos);
  return g_ganchos;
}

namespace {
// The start-up installs the first two. The screen width only sizes a first left panel, whose default
// serves; without the keyboard's switch the on-screen keyboard ignores its setting. The main
// window's values are read while one exists: without them the loaded settings are written.
template <class F>
bool DeclararGanchoArchivo(const char* Nombre, TNecesidadGancho Necesidad, F TGanchosArchivoConfiguracion::*Miembro) {
  return DeclararMiembroGancho(QStringLiteral("GanchosArchivoConfiguracion"), Nombre, Necesidad, g_ganchos, Miembro,
                               &g_mutexGanchos);
}
}  // namespace

void TArchivoConfiguracion::EstablecerAlteracionDePrueba(std::function<void(const QString&)> alteracion) {
  QMutexLocker l(&g_mutexAlteracion);
  g_alteracion = std::move(alteracion);
}

QString ArchivoConfiguracionPrincipal() { return CarpetaDatos() + QStringLiteral("config.json"); }
QString ArchivoConfiguracionRespaldoSimple() { return CarpetaDatos() + QStringLiteral("config_backup.json"); }
QString ArchivoConfiguracionCopia(int numero) { return CarpetaDatos() + QStringLiteral("config.back%1").arg(numero); }

// Accepts comments in the text but insists on an object at the root, so a file holding just an
// array is refused. A missing or unreadable file and any exception also give false; callers need
// no handling of their own.
bool EsArchivoJSONValido(const QString& Archivo) {
  try {
    QFile archivo(Archivo);
    if (!archivo.exists() || !archivo.open(QIODevice::ReadOnly)) return false;
    const QByteArray texto = archivo.readAll();
    TJsonDocumento doc;
    TOpcionesJson opciones;
    opciones.PermitirComentarios = true;
    return JsonParsear(texto, doc, nullptr, opciones) && doc.IsObject();
  } catch (...) {
    return false;
  }
}

// --- The store ------------------------------------------------------------------------------------

TArchivoConfiguracion::TArchivoConfiguracion() = default;
TArchivoConfiguracion::~TArchivoConfiguracion() = default;

// Runs again at each load and save, so a change of login moves the store to another section. A
// RealmLogin of blanks only counts as no login.
void TArchivoConfiguracion::ElegirSeccion() {
  Seccion = RealmLogin.trimmed().isEmpty() ? QStringLiteral("local") : NombreArchivoRealm(RealmLogin);
}

void TArchivoConfiguracion::CalcularAnchoPanelIzquierdo() {
  int ancho = 0;
  try {
    if (const auto g = GanchosArchivoConfiguracion().AnchoPantalla) ancho = g();
  } catch (...) {
    ancho = 0;
  }
  // Takes 70% of the screen width with a floor of 630: 1920 gives 1344, while 800 would give 560
  // and becomes 630. A missing or throwing hook leaves ancho at 0 and also ends at 630.
  AnchoPanelIzquierdo = std::max(630, int(std::lround(ancho * 0.7)));
}

bool TArchivoConfiguracion::CargarDesdeArchivo(const QString& Archivo) {
  // Each try starts with a new document, so nothing half read is carried over. The waits are 100
  // ms after the first failure and 200 ms after the second; the third returns false at once.
  // Config is null again on return.
  for (int intento = 1; intento <= 3; ++intento) {
    try {
      Config = std::make_unique<TJSONConfig>();
      ElegirSeccion();
      CalcularAnchoPanelIzquierdo();
      Config->SetFilename(Archivo);
      VersionPrograma = VersionDelEjecutable();
      LeerConfiguracion();
      Config.reset();
      return true;
    } catch (const std::exception& e) {
      Config.reset();
      EscribirLog(QStringLiteral("Error loading config (attempt %1): %2").arg(intento).arg(MensajeDe(e)));
    }
    if (intento < 3) Pausa(intento * 100);
  }
  return false;
}

// A failure here is logged and not passed on, so CargarConfig learns the outcome from the load
// that follows.
void TArchivoConfiguracion::CrearConfiguracionPredeterminada(const QString& Archivo) {
  try {
    Config = std::make_unique<TJSONConfig>();
    Config->SetFilename(Archivo);
    ElegirSeccion();
    const QString realm = NombreArchivoRealm(RealmLogin);
    InstalarSeccionConfigLocal([realm] { return realm; });
    // The leading slash makes the path start at the root of the document. Without a login it is
    // /local/PermitirCobrarTicket.
    Config->SetValue(QLatin1Char('/') + Seccion + QStringLiteral("/PermitirCobrarTicket"), QStringLiteral("T"));
    Config->SetValue(QLatin1Char('/') + Seccion + QStringLiteral("/PermitirCerrarMesa"), QStringLiteral("T"));
    Config->Flush();
    Config.reset();
  } catch (const std::exception& e) {
    LiberarSinEscribir(Config);
    EscribirLog(QStringLiteral("Error creating new config file: ") + MensajeDe(e));
  }
}

void TArchivoConfiguracion::CrearYCargarPredeterminada(const QString& archivo) {
  // The old file goes first because SetFilename reads an existing one, and its contents would
  // otherwise mix with the defaults.
  BorrarSiExiste(archivo);
  CrearConfiguracionPredeterminada(archivo);
  CargarDesdeArchivo(archivo);
}

// Tries the sources from newest to oldest: the live file, the simple backup, copies 1 to 5, and
// last a default file if the user agrees. Each recovery first copies its source over the live file
// and then loads from there, so the live file and the loaded values agree.
void TArchivoConfiguracion::CargarConfig() {
  const QString archivo = ArchivoConfiguracionPrincipal();
  const QString respaldoSimple = ArchivoConfiguracionRespaldoSimple();
  QString copias[5];
  for (int i = 0; i < 5; ++i) copias[i] = ArchivoConfiguracionCopia(i + 1);

  // Held until the function returns, also while a question is on screen. GuardarConfig releases
  // the same lock before it calls here.
  QMutexLocker bloqueo(&CriticalSectionArchivoConfiguracion);
  // The single-value writer writes into the same section as this store.
  const QString realm = NombreArchivoRealm(RealmLogin);
  // The section name is captured by value: a later change of RealmLogin does not reach the
  // single-value writer until a section is installed again.
  InstalarSeccionConfigLocal([realm] { return realm; });
  try {
    if (!QDir().mkpath(CarpetaDatos()))
      throw Excepcion(QStringLiteral("Error creating application directory: ") + CarpetaDatos());

    bool cargado = false;
    // Valid JSON is not enough: LeerConfiguracion may still throw, so cargado follows the load and
    // not the check.
    if (EsArchivoJSONValido(archivo)) cargado = CargarDesdeArchivo(archivo);

    if (!cargado && EsArchivoJSONValido(respaldoSimple)) {
      try {
        if (CopiarArchivo(respaldoSimple, archivo)) {
          EscribirLog(QStringLiteral("Configuration restored from simple backup"));
          cargado = CargarDesdeArchivo(archivo);
        } else {
          EscribirLog(QStringLiteral("Failed to copy from simple backup"));
        }
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error restoring from simple backup: ") + MensajeDe(e));
      }
    }

    // A copy that is missing, invalid or fails to load just moves the loop on. If copy 1 is absent
    // and copy 2 loads, the log names backup #2 and copies 3 to 5 are not touched.
    for (int i = 1; i <= 5 && !cargado; ++i) {
      try {
        if (!EsArchivoJSONValido(copias[i - 1])) continue;
        BorrarSiExiste(archivo);
        if (!CopiarArchivo(copias[i - 1], archivo))
          throw Excepcion(QStringLiteral("no se pudo copiar ") + copias[i - 1]);
        EscribirLog(QStringLiteral("Configuration restored from backup #%1").arg(i));
        cargado = CargarDesdeArchivo(archivo);
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error restoring from backup #%1: %2").arg(i).arg(MensajeDe(e)));
      }
    }

    if (!cargado) {
      EscribirLog(QStringLiteral("Unable to restore from any backup"));
      if (!PreguntarCrearPredeterminada(QStringLiteral("No se pueden cargar las preferencias.\n") + kTextoPregunta))
        throw Excepcion(QStringLiteral("No se pudo cargar ni restaurar la configuración"));
      try {
        BorrarSiExiste(archivo);
        CrearConfiguracionPredeterminada(archivo);
        cargado = CargarDesdeArchivo(archivo);
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error creating new config file: ") + MensajeDe(e));
        throw Excepcion(QStringLiteral("No se pudo crear ni cargar la configuración"));
      }
    }

    // Only a file that has just loaded refreshes the simple backup, so a damaged live file cannot
    // replace a good copy. If this copy fails, the load still stands.
    if (cargado) {
      try {
        if (!CopiarArchivo(archivo, respaldoSimple)) throw Excepcion(QStringLiteral("no se pudo copiar ") + archivo);
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error creating backup copy: ") + MensajeDe(e));
      }
    }
  } catch (const std::exception& e) {
    // Standard exceptions stop here and are logged, so a normal return does not tell the caller
    // whether settings were loaded.
    EscribirLog(QStringLiteral("Critical error in CargarConfig: ") + MensajeDe(e));
    try {
      if (PreguntarCrearPredeterminada(QStringLiteral("No se pueden cargar las preferencias: ") + MensajeDe(e) +
                                       QStringLiteral("\n") + kTextoPregunta)) {
        CrearYCargarPredeterminada(archivo);
      }
    } catch (const std::exception& e2) {
      EscribirLog(QStringLiteral("Error creating new config file: ") + MensajeDe(e2));
    }
  }
}

// --- Save -----------------------------------------------------------------------------------------

bool TArchivoConfiguracion::IntentoDeGuardado(const QString& archivo, const QString& temporal,
                                              const QString& respaldo, const QString (&copias)[5]) {
  // The live file is set aside as respaldo, the new document is built from it under temporal,
  // written, read back as a check, and only then renamed to archivo. False means the check or the
  // final rename failed; an exception means an earlier step did, and respaldo may then hold the
  // only previous settings, which RestaurarTrasFallos looks for.
  bool exito = false;
  try {
    // Keep the current file aside until the new one is in place.
    try {
      // The removal of respaldo must stay inside this test. If an earlier attempt threw after
      // moving the live file, archivo is now missing and respaldo is its only copy; deleting it
      // here would lose the previous settings.
      if (QFileInfo::exists(archivo)) {
        BorrarSiExiste(respaldo);
        if (!QFile::rename(archivo, respaldo)) throw Excepcion(QStringLiteral("no se pudo renombrar ") + archivo);
      }
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Error creating temporary backup: ") + MensajeDe(e));
    }

    Config = std::make_unique<TJSONConfig>();
    ElegirSeccion();
    // SetFilename reads an existing file, so one left over from an interrupted save would bring
    // its old values into the new document.
    BorrarSiExiste(temporal);
    Config->SetFilename(temporal);
    // The new document starts from the previous one, so other accounts' sections and keys
    // written by other writers survive the save. It is loaded under the temporary name: a
    // failed write then leaves no file behind instead of an emptied document.
    if (QFileInfo::exists(respaldo)) {
      try {
        QFile previo(respaldo);
        if (!previo.open(QIODevice::ReadOnly))
          throw Excepcion(QStringLiteral("No se puede abrir el archivo \"%1\"").arg(respaldo));
        Config->LoadFromStream(previo);
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error loading from backup: ") + MensajeDe(e));
        // Drops whatever was read before the error, so the save continues with this store's own
        // values alone.
        Config->Clear();
      }
    }

    EscribirConfiguracion();
    // The validity check below reads the disk, so the document has to be written out first.
    Config->Flush();

    {
      // The function is copied under its mutex and called outside it. It runs between the write
      // and the check, so a test that spoils the file drives the invalid branch below.
      std::function<void(const QString&)> alteracion;
      {
        QMutexLocker l(&g_mutexAlteracion);
        alteracion = g_alteracion;
      }
      if (alteracion) alteracion(temporal);
    }

    if (EsArchivoJSONValido(temporal)) {
      // The document still carries the temporary name, so it is freed before the file of that name
      // is moved.
      Config.reset();
      // QFile::rename does not overwrite an existing file, so the destination must be cleared. It
      // can still be there when setting it aside failed.
      BorrarSiExiste(archivo);
      if (QFile::rename(temporal, archivo)) {
        // Set before the rotation, whose results are not checked: a backup that cannot be moved
        // does not turn a finished save into a failure.
        exito = true;
        // Rotation of the numbered backups: 1 the newest, 5 the oldest.
        BorrarSiExiste(copias[4]);
        // Goes from the oldest down so that no copy lands on one still to be moved: i = 5 moves
        // config.back4 to config.back5, and i = 2 moves config.back1 to config.back2. A gap in the
        // series is skipped and moves up with the rest.
        for (int i = 5; i >= 2; --i)
          if (QFileInfo::exists(copias[i - 2])) {
            BorrarSiExiste(copias[i - 1]);
            QFile::rename(copias[i - 2], copias[i - 1]);
          }
        // The loop has just vacated slot 1. This is a copy and not a rename because archivo has to
        // stay in place as the live file.
        CopiarArchivo(archivo, copias[0]);
        BorrarSiExiste(respaldo);
      } else {
        EscribirLog(QStringLiteral("Error renaming temporary file to final config"));
        // archivo was removed above, so the destination is free and the previous settings are live
        // again before the next attempt.
        if (QFileInfo::exists(respaldo)) QFile::rename(respaldo, archivo);
      }
    } else {
      EscribirLog(QStringLiteral("Invalid JSON detected in temporary file"));
      if (QFileInfo::exists(respaldo)) {
        BorrarSiExiste(archivo);
        QFile::rename(respaldo, archivo);
      }
    }
  } catch (...) {
    // The document is released before the file is deleted, so it cannot write temporal again
    // afterwards. The exception goes on to GuardarConfig, which logs it and counts the attempt.
    LiberarSinEscribir(Config);
    BorrarSiExiste(temporal);
    throw;
  }
  Config.reset();
  BorrarSiExiste(temporal);
  return exito;
}

bool TArchivoConfiguracion::RestaurarTrasFallos(const QString& archivo, const QString& respaldo,
                                                const QString (&copias)[5]) {
  // True only when a file was moved or copied into place and needs loading. False covers both a
  // live file that is already good and the case where nothing usable was found.
  bool restaurado = false;
  // An attempt that threw after setting the live file aside leaves it under this name. It is more
  // recent than the numbered copies, so it is tried first.
  if (EsArchivoJSONValido(respaldo)) {
    try {
      BorrarSiExiste(archivo);
      if (!QFile::rename(respaldo, archivo)) throw Excepcion(QStringLiteral("no se pudo renombrar ") + respaldo);
      EscribirLog(QStringLiteral("Restored from temporary backup"));
      restaurado = true;
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Error restoring from temporary backup: ") + MensajeDe(e));
    }
  }
  // A live file that is still good (an attempt put the previous file back) is never replaced
  // by an older numbered copy: it may hold values written since the last save.
  for (int i = 1; i <= 5 && !restaurado && !EsArchivoJSONValido(archivo); ++i) {
    try {
      if (!EsArchivoJSONValido(copias[i - 1])) continue;
      BorrarSiExiste(archivo);
      if (!CopiarArchivo(copias[i - 1], archivo)) throw Excepcion(QStringLiteral("no se pudo copiar ") + copias[i - 1]);
      EscribirLog(QStringLiteral("Restored from backup #%1").arg(i));
      restaurado = true;
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Error restoring from backup #%1: %2").arg(i).arg(MensajeDe(e)));
    }
  }
  return restaurado;
}

namespace {
// Atomic because GuardarConfig and ConfiguracionDescartada read it without holding the
// configuration lock.
std::atomic<bool> g_configuracionDescartada{false};
}  // namespace

void TArchivoConfiguracion::DescartarConfiguracion() {
  CriticalSectionArchivoConfiguracion.lock();
  try {
    // Raised before the removals, so later saves are skipped even if deleting a file throws.
    g_configuracionDescartada = true;
    // The backups are listed because CargarConfig would bring the discarded settings back from
    // them; the other two are the work files of a save. The live config.json is not in the list.
    QStringList archivos{ArchivoConfiguracionRespaldoSimple(), CarpetaDatos() + QStringLiteral("config.temp.json"),
                         CarpetaDatos() + QStringLiteral("config.backup.json")};
    for (int i = 1; i <= 5; ++i) archivos << ArchivoConfiguracionCopia(i);
    // Each on its own: one that cannot go does not keep the others.
    for (const QString& a : archivos) BorrarSiExiste(a);
    EscribirLog(QStringLiteral("Configuration discarded: no settings file is written for the rest of the run"));
  } catch (...) {
  }
  CriticalSectionArchivoConfiguracion.unlock();
}

bool TArchivoConfiguracion::ConfiguracionDescartada() { return g_configuracionDescartada; }

void TArchivoConfiguracion::RestablecerConfiguracionDescartadaDePrueba() { g_configuracionDescartada = false; }

bool TArchivoConfiguracion::GuardarConfig() {
  if (g_configuracionDescartada) {
    EscribirLog(QStringLiteral("GuardarConfig skipped: the configuration was wiped in this run"));
    // A skipped save reports true, so the result alone does not tell it from a real one; the log
    // line does.
    return true;
  }
  bool resultado = false;
  const QString archivo = ArchivoConfiguracionPrincipal();
  QString copias[5];
  for (int i = 0; i < 5; ++i) copias[i] = ArchivoConfiguracionCopia(i + 1);
  // Locked by hand because the lock is given up around CargarConfig further down, in the middle of
  // the loop.
  CriticalSectionArchivoConfiguracion.lock();
  try {
    const QString temporal = CarpetaDatos() + QStringLiteral("config.temp.json");
    const QString respaldo = CarpetaDatos() + QStringLiteral("config.backup.json");
    QDir().mkpath(CarpetaDatos());
    for (int intento = 1; intento <= 3 && !resultado; ++intento) {
      try {
        resultado = IntentoDeGuardado(archivo, temporal, respaldo, copias);
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("Error saving config (attempt %1): %2").arg(intento).arg(MensajeDe(e)));
      }
      if (resultado) break;
      // Only the last attempt restores, since the earlier ones are followed by another try. A
      // false result, which includes a live file that is still good, skips the reload and leaves
      // the save as failed.
      if (intento == 3 && RestaurarTrasFallos(archivo, respaldo, copias)) {
        // The load takes the lock itself; the save gives it up meanwhile.
        CriticalSectionArchivoConfiguracion.unlock();
        try {
          CargarConfig();
          // True here stands for the return to the restored file; the values this save was meant
          // to write did not reach it.
          resultado = true;
          EscribirLog(QStringLiteral("Successfully loaded restored configuration"));
        } catch (const std::exception& e) {
          EscribirLog(QStringLiteral("Error loading restored configuration: ") + MensajeDe(e));
        }
        CriticalSectionArchivoConfiguracion.lock();
      }
      // Runs after the third attempt too, so three failures wait 100 + 200 + 300 = 600 ms in all,
      // with the lock held.
      Pausa(intento * 100);
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Critical error in GuardarConfig: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    EscribirLog(QStringLiteral("Critical error in GuardarConfig"));
    resultado = false;
  }
  CriticalSectionArchivoConfiguracion.unlock();
  return resultado;
}

// Each name is plain text beside its member pointer. The compiler checks the pointer only, so
// renaming a hook means changing both.
void DeclararGanchosArchivoConfiguracion() {
  DeclararGanchoArchivo("AnchoPantalla", TNecesidadGancho::Opcional, &TGanchosArchivoConfiguracion::AnchoPantalla);
  DeclararGanchoArchivo("AsignarBotonTeclado", TNecesidadGancho::Requerido,
                        &TGanchosArchivoConfiguracion::AsignarBotonTeclado);
  constexpr auto O = TNecesidadGancho::Opcional;
  DeclararGanchoArchivo("AnchoPanelIzquierdoActual", O, &TGanchosArchivoConfiguracion::AnchoPanelIzquierdoActual);
  DeclararGanchoArchivo("GeometriaVentanaPrincipal", O, &TGanchosArchivoConfiguracion::GeometriaVentanaPrincipal);
  DeclararGanchoArchivo("TextoPantallaCompleta", O, &TGanchosArchivoConfiguracion::TextoPantallaCompleta);
  DeclararGanchoArchivo("TextoFueraDeLinea", O, &TGanchosArchivoConfiguracion::TextoFueraDeLinea);
  DeclararGanchoArchivo("TextoSincronizacionManual", O, &TGanchosArchivoConfiguracion::TextoSincronizacionManual);
}
