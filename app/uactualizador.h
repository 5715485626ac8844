#pragma once
// The program's updater: it looks for a newer package in a plain web folder, downloads it and
// installs it over the program folder. The main window hands it what it needs at creation
// (IniciarActualizador); the start-up installs the starter that creates the program's
// TActualizador, and while none exists nothing is looked for (logged once).
//
// The update site is UrlOrigen + "/" + CarpetaActualizaciones + "/" and holds:
//   update.ini      the manifest:  [Mostrova]  Version=2.3.10.0  Paquete=LINUXx64.zip  SHA256=<64 hex>
//   update.ini.sig  the detached Ed25519 signature of update.ini's bytes (platform/firma.h)
//   <Paquete>       the zip whose SHA-256 the manifest gives
// Nothing unverified is unpacked or started: the manifest's signature is checked against the key
// built into the program, the package's hash against the verified manifest (at download and again
// at installation), and only a version newer than the running one is offered or installed.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>

class QThread;

struct TConfiguracionActualizador {
  QString VersionActual;        // the running program's version text
  QString UrlOrigen;            // the download site: the setting UrlActualizaciones
  QString ArchivoOrigen;        // the package name (ObtenerNombreZipActualizacion)
  QString Ejecutable;           // the program file started after the installation
  QString CarpetaPrograma;      // the folder whose files the package replaces
  QString CarpetaActualizaciones = QStringLiteral("update");
  QString CarpetaLocal;  // the data folder; the package is kept in its "update/"
  QString ArchivoVersiones = QStringLiteral("update.ini");
  qint64 LimiteVersiones = 1000000;
  qint64 LimiteDescargas = 10000000;
  bool MostrarDialogos = true;
  // The PEM public key that verifies the manifest; empty: every update is refused.
  QByteArray ClavePublica;
  std::function<void()> NuevaVersionDisponible;    // raised by the quiet check, on the main thread
  std::function<void(const QString&)> Depuracion;  // the updater's debug lines
};

using TIniciarActualizador = std::function<void(const TConfiguracionActualizador&)>;
void InstalarActualizador(TIniciarActualizador Iniciar);
// Starts the installed updater with the configuration; false (and logged) while none is installed.
bool IniciarActualizador(const TConfiguracionActualizador& Configuracion);
// The configuration the main window gives: this program and its folder, the setting's address, the
// data folder, the built-in package key.
TConfiguracionActualizador ConfiguracionActualizadorPrograma();

// --- What the updater computes --------------------------------------------------------------------

// The largest manifest or signature fetched.
inline constexpr qint64 kTamanoMaximoManifiesto = 64 * 1024;

// Set when a download succeeded; cleared when a new check begins or the install step starts.
extern bool ActualizacionDescargada;

struct TManifiestoActualizacion {
  QString Version;    // the online version
  QString Paquete;    // the package's file name
  QByteArray SHA256;  // 64 lower-case hexadecimal digits
};

// Reads the manifest's section "[Mostrova]": Version (numbers separated by dots), Paquete (a bare
// file name of letters, digits, '.', '_' and '-'; PaquetePorDefecto when missing) and SHA256 (64
// hexadecimal digits, any case). Keys and the section compare without regard to case; blank lines
// and lines starting with ';' or '#' are skipped. nullopt, with the cause in Error, for anything
// else missing or malformed.
std::optional<TManifiestoActualizacion> LeerManifiestoActualizacion(const QByteArray& Texto,
                                                                    const QString& PaquetePorDefecto, QString& Error);
// Compares two versions number by number, missing parts counting 0 ("2.3.10" > "2.3.9.0",
// "2.3" == "2.3.0"): negative, 0 or positive. nullopt when a part of either is not a number.
std::optional<int> CompararVersiones(const QString& A, const QString& B);
// The numeric part of a running version text: "0.1.0 (7b49a83c1d)" gives "0.1.0".
QString NumeroDeVersion(const QString& Texto);
// The SHA-256 of the file, as 64 lower-case hexadecimal digits; empty when it cannot be read.
QByteArray SHA256Archivo(const QString& Archivo);
// The site's folder: UrlOrigen trimmed, a "/" added when it has none, + Carpeta + "/".
QString UrlSitioActualizaciones(const QString& UrlOrigen, const QString& Carpeta);

// --- The updater ----------------------------------------------------------------------------------

class TActualizador : public QObject {
  Q_OBJECT
public:
  explicit TActualizador(const TConfiguracionActualizador& Configuracion, QObject* parent = nullptr);
  // Asks a running check or download to stop and waits for it.
  ~TActualizador() override;

  const TConfiguracionActualizador& Configuracion() const { return m_config; }
  bool TieneClave() const { return !m_config.ClavePublica.trimmed().isEmpty(); }
  // The version the last check read from a verified manifest; empty when the site was not read.
  QString VersionEnLinea() const { return m_versionEnLinea; }
  QString VersionActual() const { return m_config.VersionActual; }
  // The HTTP status of the last request of a check or download (0: no answer).
  int UltimoCodigoHttp() const { return m_codigoHttp; }
  // The last download arrived but its SHA-256 was not the manifest's (the file was deleted).
  bool PaqueteInvalido() const { return m_paqueteInvalido; }
  // The verified package kept by the last download; empty while there is none.
  QString ArchivoDescargado() const { return m_archivoDescargado; }

  // Whether the site holds a newer version. The manifest and its signature are fetched on a
  // worker thread while this thread waits in a local event loop. False without a key or an
  // address (nothing requested), for an unreadable, unsigned or wrongly signed manifest, and for a
  // version that is not newer (VersionEnLinea then tells it apart). Never raises.
  bool HayNuevaVersion();
  // Downloads the package the last check found, on a worker thread (progress reported through
  // ProgresoDescarga), into CarpetaLocal + "update/" through a temporary file, and keeps it only
  // when its SHA-256 is the manifest's. Never raises.
  bool DescargarNuevaVersion();
  // Installs the downloaded package: checked again, unpacked into a staging folder beside the
  // program folder, each listed file moved into place with the old one kept aside, every move
  // undone on any failure; then the new Ejecutable is started detached. Main thread only; false
  // (logged with its reason) on any failure. Never raises.
  bool InstalarNuevaVersion();

  // The quiet check a minute after start-up: started by the starter, refused (logged) without a
  // key. The check runs off the main thread and raises NuevaVersionDisponible when it finds a
  // newer version; it downloads nothing.
  void IniciarRevisionSilenciosa();
  void RevisionSilenciosa();
  QTimer tmrRevisionSilenciosa;
  bool RevisionSilenciosaEnCurso() const { return m_hiloSilencioso != nullptr; }
  // A check or download is under way, waited for in a local event loop.
  bool EsperandoHilo() const { return m_hiloEspera != nullptr; }

signals:
  // From the downloading thread; Total -1 while the answer names no length.
  void ProgresoDescarga(qint64 Total, qint64 Recibido);
  // The quiet check ended (whatever it found).
  void RevisionSilenciosaTerminada();

private:
  // The version against the running one (1 newer, 0 the same, -1 older); nothing when either is
  // not numbers.
  std::optional<int> CompararConActual(const QString& Version) const {
    return CompararVersiones(Version, NumeroDeVersion(VersionActual()));
  }
  void Depurar(const QString& Texto) const;
  bool Fallo(const QString& Causa) const;
  // Runs the job on a worker thread and waits for it in a local event loop.
  void EsperarEnHilo(const std::function<void()>& Trabajo);

  TConfiguracionActualizador m_config;
  QString m_versionEnLinea;
  int m_codigoHttp = 0;
  bool m_paqueteInvalido = false;
  std::optional<TManifiestoActualizacion> m_manifiesto;  // verified, of a newer version
  QString m_archivoDescargado;
  std::atomic<bool> m_detener{false};
  QThread* m_hiloSilencioso = nullptr;
  QThread* m_hiloEspera = nullptr;
};

// The program's updater: the starter InstalarGanchosPrograma installs creates it from the
// configuration (replacing an earlier one) and starts its quiet check; ActualizadorActual() gives
// it to the commands, nullptr while none exists.
void CrearActualizadorPrograma(const TConfiguracionActualizador& Configuracion);
TActualizador* ActualizadorActual();
// InstalarActualizador(CrearActualizadorPrograma).
void InstalarActualizadorPrograma();
// Frees the program's updater (tests, the end of the program).
void LiberarActualizadorPrograma();
