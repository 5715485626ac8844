/*
 * Looks for a newer package on the update site and downloads it, with the network and hashing work
 * done on worker threads. A starter installed under a mutex creates the single program-wide
 * updater, whose timer leads to a quiet check that only announces a newer version. The explicit
 * route is ordered: HayNuevaVersion verifies the signed manifest and keeps it if it is newer, and
 * DescargarNuevaVersion then relies on that kept manifest to fetch and hash the package. Workers
 * fill plain result structs that the updater's thread reads once they have ended, and one atomic
 * flag tells them to stop.
 */
#include "app/uactualizador.h"
#include "app/uarranque.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/firma.h"
#include "platform/httpcliente.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

bool ActualizacionDescargada = false;

namespace {
// Guards g_iniciar alone; g_actualizador is used without it.
QMutex g_mutex;
TIniciarActualizador g_iniciar;
// A QPointer turns null by itself if the application object, its parent, destroys the updater
// first, so LiberarActualizadorPrograma does not delete it twice.
QPointer<TActualizador> g_actualizador;

// In bytes, 4194304; set on both the waited-for worker and the quiet one.
constexpr int kPilaHilo = 4 * 1024 * 1024;
// The quiet check's delay after start-up.
constexpr int kDemoraRevisionSilenciosaMs = 60000;
}  // namespace

void InstalarActualizador(TIniciarActualizador Iniciar) {
  QMutexLocker l(&g_mutex);
  g_iniciar = std::move(Iniciar);
}

bool IniciarActualizador(const TConfiguracionActualizador& Configuracion) {
  // The starter is copied under the lock and called after it is released. The mutex is not
  // recursive, so a starter that called InstalarActualizador while it was held would deadlock.
  TIniciarActualizador iniciar;
  {
    QMutexLocker l(&g_mutex);
    iniciar = g_iniciar;
  }
  if (!iniciar) {
    EscribirLog(QStringLiteral("Actualizador no disponible: no se buscan versiones nuevas"));
    return false;
  }
  iniciar(Configuracion);
  return true;
}

// The folder and manifest names keep their defaults, and both callbacks stay empty: a caller that
// wants NuevaVersionDisponible or Depuracion sets them before IniciarActualizador.
TConfiguracionActualizador ConfiguracionActualizadorPrograma() {
  TConfiguracionActualizador c;
  c.VersionActual = QCoreApplication::applicationVersion();
  c.UrlOrigen = UrlActualizaciones;
  c.ArchivoOrigen = ObtenerNombreZipActualizacion();
  c.Ejecutable = QCoreApplication::applicationFilePath();
  c.CarpetaPrograma = CarpetaPrograma();
  c.CarpetaLocal = CarpetaDatos();
  c.ClavePublica = ClavePublicaPaquetes();
  return c;
}

void DeclararGanchosActualizador() {
  // The lambda looks at g_iniciar when it is called, so a starter installed after this declaration
  // still counts.
  DeclararGancho(QStringLiteral("Actualizador"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutex);
    return static_cast<bool>(g_iniciar);
  });
}

// --- The program's updater --------------------------------------------------------------------------

void CrearActualizadorPrograma(const TConfiguracionActualizador& Configuracion) {
  // The earlier updater goes first. If a quiet check of its own is running, this blocks until that
  // worker has stopped.
  LiberarActualizadorPrograma();
  g_actualizador = new TActualizador(Configuracion, QCoreApplication::instance());
  g_actualizador->IniciarRevisionSilenciosa();
}

TActualizador* ActualizadorActual() { return g_actualizador; }

void InstalarActualizadorPrograma() { InstalarActualizador(&CrearActualizadorPrograma); }

void LiberarActualizadorPrograma() {
  TActualizador* a = g_actualizador;
  // Cleared before the object goes, so ActualizadorActual gives nullptr from here on. A plain
  // delete during a wait would destroy the object while EsperarEnHilo is still on the stack and
  // about to use its members.
  g_actualizador = nullptr;
  if (!a) return;
  // One still waiting in a local event loop is freed once that loop returned.
  if (a->EsperandoHilo()) a->deleteLater();
  else delete a;
}

// --- What the updater computes ------------------------------------------------------------------------

namespace {

bool EsNumeroDeVersion(const QString& Texto) {
  // Accepts "2" and "2.3.10"; refuses an empty text, "2.", ".5" and "2..3".
  static const QRegularExpression kVersion(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
  return kVersion.match(Texto).hasMatch();
}

}  // namespace

std::optional<TManifiestoActualizacion> LeerManifiestoActualizacion(const QByteArray& Texto,
                                                                    const QString& PaquetePorDefecto, QString& Error) {
  Error.clear();
  bool enSeccion = false, haySeccion = false;
  // Optionals tell a missing key from an empty one. An empty first value still holds: "Version="
  // followed by "Version=2.4" is refused, while an empty Paquete falls back to the default name.
  std::optional<QString> version, paquete, hash;
  for (QByteArray linea : Texto.split('\n')) {
    // Trimming also drops the carriage return left by splitting a file with Windows line ends.
    const QString l = QString::fromUtf8(linea).trimmed();
    if (l.isEmpty() || l.startsWith(QLatin1Char(';')) || l.startsWith(QLatin1Char('#'))) continue;
    if (l.startsWith(QLatin1Char('['))) {
      // Any other section header switches reading off again, so lines outside the section are
      // skipped without being checked.
      enSeccion = l.compare(QStringLiteral("[Mostrova]"), Qt::CaseInsensitive) == 0;
      haySeccion = haySeccion || enSeccion;
      continue;
    }
    if (!enSeccion) continue;
    const qsizetype igual = l.indexOf(QLatin1Char('='));
    // Covers both a line without '=' (-1) and one with an empty key, such as "=5" (0). A readable
    // line with an unknown key is simply ignored further down.
    if (igual <= 0) {
      Error = QStringLiteral("línea ilegible en el manifiesto: ") + l.left(80);
      return std::nullopt;
    }
    const QString clave = l.left(igual).trimmed().toLower();
    const QString valor = l.mid(igual + 1).trimmed();
    // The first of a repeated key holds, as in the program's other settings files.
    if (clave == QLatin1String("version") && !version) version = valor;
    else if (clave == QLatin1String("paquete") && !paquete) paquete = valor;
    else if (clave == QLatin1String("sha256") && !hash) hash = valor;
  }
  if (!haySeccion) {
    Error = QStringLiteral("el manifiesto no tiene la sección [Mostrova]");
    return std::nullopt;
  }
  if (!version || !EsNumeroDeVersion(*version)) {
    Error = QStringLiteral("el manifiesto no da una versión legible: ") + version.value_or(QString()).left(80);
    return std::nullopt;
  }
  TManifiestoActualizacion m;
  m.Version = *version;
  // The default name passes through the same check below as one read from the manifest.
  m.Paquete = paquete && !paquete->isEmpty() ? *paquete : PaquetePorDefecto;
  // A bare name: the package is fetched beside the manifest and kept in the updates folder.
  static const QRegularExpression kNombre(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
  // The pattern admits no slash and no leading dot, so the name cannot lead out of the updates
  // folder. The second test refuses names such as "a..b.zip", which the pattern alone would let
  // through.
  if (!kNombre.match(m.Paquete).hasMatch() || m.Paquete.contains(QStringLiteral(".."))) {
    Error = QStringLiteral("el manifiesto da un nombre de paquete no admitido: ") + m.Paquete.left(80);
    return std::nullopt;
  }
  static const QRegularExpression kHash(QStringLiteral("^[0-9A-Fa-f]{64}$"));
  if (!hash || !kHash.match(*hash).hasMatch()) {
    Error = QStringLiteral("el manifiesto no da el SHA256 del paquete (64 dígitos hexadecimales)");
    return std::nullopt;
  }
  // Lower case is required because the hash is later compared byte for byte with SHA256Archivo's
  // output, which is lower case.
  m.SHA256 = hash->toLower().toLatin1();
  return m;
}

std::optional<int> CompararVersiones(const QString& A, const QString& B) {
  if (!EsNumeroDeVersion(A) || !EsNumeroDeVersion(B)) return std::nullopt;
  const QStringList a = A.split(QLatin1Char('.')), b = B.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    // Compared as digit strings, so a part of any length is ordered without overflow.
    QString x = i < a.size() ? a.at(i) : QStringLiteral("0");
    QString y = i < b.size() ? b.at(i) : QStringLiteral("0");
    while (x.size() > 1 && x.startsWith(QLatin1Char('0'))) x.remove(0, 1);
    while (y.size() > 1 && y.startsWith(QLatin1Char('0'))) y.remove(0, 1);
    // With leading zeros gone, the longer number is the larger, and at equal length character
    // order is numeric order. "007" becomes "7", while "0" keeps its single digit.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    const int c = x.compare(y);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

QString NumeroDeVersion(const QString& Texto) {
  const QString t = Texto.trimmed();
  // Just the text after the first space is cut. "0.1.0-rc1" stays whole, and CompararVersiones
  // then gives nullopt for it.
  const qsizetype espacio = t.indexOf(QLatin1Char(' '));
  return espacio < 0 ? t : t.left(espacio);
}

QByteArray SHA256Archivo(const QString& Archivo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  // The file is hashed as it is read, not loaded whole. The empty result of a failed read can't
  // equal a manifest's 64 digits, so an unreadable file counts as a mismatch.
  if (!h.addData(&f)) return {};
  return h.result().toHex();
}

QString UrlSitioActualizaciones(const QString& UrlOrigen, const QString& Carpeta) {
  QString u = UrlOrigen.trimmed();
  if (!u.endsWith(QLatin1Char('/'))) u += QLatin1Char('/');
  return u + Carpeta + QLatin1Char('/');
}

// --- The worker's part --------------------------------------------------------------------------------

namespace {

// Manifiesto is filled only after the signature was accepted and the text was read; otherwise
// Error holds the cause.
struct TResultadoRevision {
  int Codigo = 0;
  std::optional<TManifiestoActualizacion> Manifiesto;
  QString Error;
};

// One small file of the site, whole, in memory; its status in Codigo. Raises on transport failures.
QByteArray TraerDelSitio(const QString& Url, const std::atomic<bool>& Detener, int& Codigo) {
  TPeticionHttp p;
  p.Url = Url;
  p.SeguirRedirecciones = true;
  p.AgenteUsuario = ObtenerUserAgent();
  p.TamanoMaximo = kTamanoMaximoManifiesto;
  // Returns false once m_detener is set, which is how the destructor's request reaches a transfer
  // in progress.
  p.Progreso = [&Detener](qint64, qint64) { return !Detener; };
  const TRespuestaHttp r = THttpCliente().Enviar(p);
  // Stored before the status test, so a 404, for example, still reaches UltimoCodigoHttp although
  // the function raises.
  Codigo = r.Codigo;
  if (r.Codigo != 200)
    throw Excepcion(QStringLiteral("HTTP ") + QString::number(r.Codigo) + QStringLiteral(" en ") + Url);
  return r.Cuerpo;
}

// The check's network part and the manifest's verification; run off the main thread.
TResultadoRevision RevisarSitio(const TConfiguracionActualizador& c, const std::atomic<bool>& Detener) {
  TResultadoRevision r;
  // An exception leaving a thread's function would end the program, so each one becomes a text in
  // Error.
  try {
    const QString sitio = UrlSitioActualizaciones(c.UrlOrigen, c.CarpetaActualizaciones);
    const QByteArray manifiesto = TraerDelSitio(sitio + c.ArchivoVersiones, Detener, r.Codigo);
    const QByteArray firma = TraerDelSitio(sitio + c.ArchivoVersiones + QStringLiteral(".sig"), Detener, r.Codigo);
    QString causa;
    // The signature is checked over the bytes exactly as received, and before any of them is
    // parsed.
    if (!VerificarFirma(manifiesto, firma, c.ClavePublica, causa)) {
      r.Error = QStringLiteral("manifiesto rechazado, ") + causa;
      return r;
    }
    r.Manifiesto = LeerManifiestoActualizacion(manifiesto, c.ArchivoOrigen, causa);
    if (!r.Manifiesto) r.Error = causa;
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  } catch (...) {
    r.Error = QStringLiteral("error desconocido");
  }
  return r;
}

// Invalido separates a package that arrived with the wrong hash from network and file errors,
// which set Error alone.
struct TResultadoDescarga {
  bool Ok = false;
  bool Invalido = false;
  int Codigo = 0;
  QString Archivo;
  QString Error;
};

TResultadoDescarga DescargarPaquete(const TConfiguracionActualizador& c, const TManifiestoActualizacion& m,
                                    const std::atomic<bool>& Detener,
                                    const std::function<void(qint64, qint64)>& Progreso) {
  TResultadoDescarga r;
  try {
    const QString carpeta = QDir(c.CarpetaLocal).filePath(QStringLiteral("update"));
    if (!QDir().mkpath(carpeta)) {
      r.Error = QStringLiteral("no se puede crear la carpeta ") + carpeta;
      return r;
    }
    const QString destino = QDir(carpeta).filePath(m.Paquete);
    // The body goes to a temporary file beside the package, which becomes the package only once
    // it arrived whole and its hash is the manifest's; anything else removes it.
    QTemporaryFile temporal(destino + QStringLiteral(".XXXXXX"));
    if (!temporal.open()) {
      r.Error = QStringLiteral("no se puede crear un archivo temporal junto a ") + destino;
      return r;
    }
    // Closing leaves the file on disk under its name for the HTTP client to write to; temporal
    // still removes it when it goes out of scope.
    temporal.close();
    TPeticionHttp p;
    p.Url = UrlSitioActualizaciones(c.UrlOrigen, c.CarpetaActualizaciones) + m.Paquete;
    p.SeguirRedirecciones = true;
    p.AgenteUsuario = ObtenerUserAgent();
    p.ArchivoDestino = temporal.fileName();
    p.Progreso = [&](qint64 Total, qint64 Recibido) {
      if (Progreso) Progreso(Total, Recibido);
      return !Detener;
    };
    const TRespuestaHttp respuesta = THttpCliente().Enviar(p);
    r.Codigo = respuesta.Codigo;
    if (respuesta.Codigo != 200) {
      r.Error = QStringLiteral("HTTP ") + QString::number(respuesta.Codigo) + QStringLiteral(" en ") + p.Url;
      return r;
    }
    const QByteArray hash = SHA256Archivo(temporal.fileName());
    if (hash != m.SHA256) {
      r.Invalido = true;
      r.Error = QStringLiteral("el SHA-256 del paquete (") + QString::fromLatin1(hash) +
                QStringLiteral(") no es el del manifiesto");
      return r;
    }
    // An earlier package of the same name is removed only after the new one passed its hash, so a
    // failed download leaves it in place.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
      r.Error = QStringLiteral("no se puede reemplazar ") + destino;
      return r;
    }
    if (!temporal.rename(destino)) {
      r.Error = QStringLiteral("no se puede guardar ") + destino;
      return r;
    }
    // After the rename, temporal refers to the package itself, and its destructor would delete it
    // if auto-removal stayed on.
    temporal.setAutoRemove(false);
    r.Ok = true;
    r.Archivo = destino;
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  } catch (...) {
    r.Error = QStringLiteral("error desconocido");
  }
  return r;
}

}  // namespace

// --- The updater --------------------------------------------------------------------------------------

TActualizador::TActualizador(const TConfiguracionActualizador& Configuracion, QObject* parent)
    : QObject(parent), m_config(Configuracion) {
  setObjectName(QStringLiteral("TActualizador"));
  tmrRevisionSilenciosa.setSingleShot(true);
  tmrRevisionSilenciosa.setInterval(kDemoraRevisionSilenciosaMs);
  connect(&tmrRevisionSilenciosa, &QTimer::timeout, this, &TActualizador::RevisionSilenciosa);
}

TActualizador::~TActualizador() {
  // The flag is set before waiting; otherwise the wait could last as long as a whole transfer.
  m_detener = true;
  for (QThread* h : {m_hiloSilencioso, m_hiloEspera})
    if (h) h->wait();
  // The quiet thread's finished handler can no longer run once this object is gone, so the thread
  // is freed here. m_hiloEspera is only waited for, since EsperarEnHilo deletes it.
  delete m_hiloSilencioso;
}

void TActualizador::Depurar(const QString& Texto) const {
  if (m_config.Depuracion) m_config.Depuracion(QStringLiteral("Actualizador: ") + Texto);
}

// Returns false so that callers can log and leave in one statement.
bool TActualizador::Fallo(const QString& Causa) const {
  EscribirLogError(QStringLiteral("Actualizador ERROR: ") + Causa);
  return false;
}

void TActualizador::EsperarEnHilo(const std::function<void()>& Trabajo) {
  QEventLoop bucle;
  QThread* hilo = QThread::create(Trabajo);
  hilo->setObjectName(QStringLiteral("TActualizadorThread"));
  hilo->setStackSize(kPilaHilo);
  // Queued to this thread: a job that ends before the loop runs still ends it.
  connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
  m_hiloEspera = hilo;
  hilo->start();
  // Events go on being handled here, so other code, even LiberarActualizadorPrograma, may run
  // before this returns. Since it returns only after the job ended, jobs may capture the caller's
  // locals by reference.
  bucle.exec();
  // The finished signal comes slightly before the thread has really ended, and deleting a QThread
  // that still runs aborts the program.
  hilo->wait();
  m_hiloEspera = nullptr;
  delete hilo;
}

bool TActualizador::HayNuevaVersion() {
  // Results of an earlier check are dropped first, so after a failed one DescargarNuevaVersion has
  // no old manifest to work from.
  m_versionEnLinea.clear();
  m_codigoHttp = 0;
  m_manifiesto.reset();
  m_archivoDescargado.clear();
  if (!TieneClave()) return Fallo(QStringLiteral("sin clave pública de paquetes no se buscan actualizaciones"));
  if (m_config.UrlOrigen.trimmed().isEmpty())
    return Fallo(QStringLiteral("no hay dirección de actualizaciones (UrlActualizaciones): no se buscan versiones"));
  Depurar(QStringLiteral("buscando versión en ") +
          UrlSitioActualizaciones(m_config.UrlOrigen, m_config.CarpetaActualizaciones));
  TResultadoRevision r;
  const TConfiguracionActualizador c = m_config;
  EsperarEnHilo([&r, c, this] { r = RevisarSitio(c, m_detener); });
  m_codigoHttp = r.Codigo;
  if (!r.Manifiesto) return Fallo(QStringLiteral("no se pudo leer el sitio: ") + r.Error);
  const std::optional<int> comparacion = CompararConActual(r.Manifiesto->Version);
  if (!comparacion) return Fallo(QStringLiteral("la versión en ejecución no se puede comparar: ") + VersionActual());
  // Set before the newer-or-not test, so a caller that gets false can tell "nothing newer" from a
  // failed check.
  m_versionEnLinea = r.Manifiesto->Version;
  Depurar(QStringLiteral("versión en línea ") + m_versionEnLinea + QStringLiteral(", en ejecución ") + VersionActual());
  if (*comparacion <= 0) return false;
  m_manifiesto = r.Manifiesto;
  return true;
}

bool TActualizador::DescargarNuevaVersion() {
  m_paqueteInvalido = false;
  m_codigoHttp = 0;
  m_archivoDescargado.clear();
  if (!m_manifiesto) return Fallo(QStringLiteral("no hay una versión nueva verificada para descargar"));
  const TConfiguracionActualizador c = m_config;
  // A copy, because a new check begun from the local event loop could reset m_manifiesto during
  // the download.
  const TManifiestoActualizacion m = *m_manifiesto;
  Depurar(QStringLiteral("descargando ") + m.Paquete);
  TResultadoDescarga r;
  EsperarEnHilo([&r, c, m, this] {
    r = DescargarPaquete(c, m, m_detener,
                         [this](qint64 Total, qint64 Recibido) { emit ProgresoDescarga(Total, Recibido); });
  });
  m_codigoHttp = r.Codigo;
  m_paqueteInvalido = r.Invalido;
  if (!r.Ok) return Fallo(QStringLiteral("descarga fallida: ") + r.Error);
  m_archivoDescargado = r.Archivo;
  Depurar(QStringLiteral("paquete descargado y verificado: ") + r.Archivo);
  return true;
}

void TActualizador::IniciarRevisionSilenciosa() {
  if (!TieneClave()) {
    EscribirLog(QStringLiteral("Actualizador: sin clave pública de paquetes no se buscan versiones nuevas"));
    return;
  }
  // Calling this again while the timer runs starts the delay over.
  tmrRevisionSilenciosa.start();
}

void TActualizador::RevisionSilenciosa() {
  // The thread pointer doubles as the busy mark: a second call during a check does nothing.
  if (m_hiloSilencioso || !TieneClave() || m_config.UrlOrigen.trimmed().isEmpty()) return;
  // This function returns while the worker still runs, so the result is shared by the job and the
  // finished handler, not kept on the stack.
  auto resultado = std::make_shared<TResultadoRevision>();
  const TConfiguracionActualizador c = m_config;
  m_hiloSilencioso = QThread::create([resultado, c, this] { *resultado = RevisarSitio(c, m_detener); });
  m_hiloSilencioso->setObjectName(QStringLiteral("TActualizadorRevisionThread"));
  m_hiloSilencioso->setStackSize(kPilaHilo);
  connect(
      m_hiloSilencioso, &QThread::finished, this,
      [this, resultado] {
        m_hiloSilencioso->deleteLater();
        // Cleared before the callback and the signal, so either may start another quiet check.
        m_hiloSilencioso = nullptr;
        bool nueva = false;
        if (resultado->Manifiesto) {
          const std::optional<int> c = CompararConActual(resultado->Manifiesto->Version);
          // A version that cannot be compared counts as not new. The manifest found here is not
          // kept in m_manifiesto, so a download still needs HayNuevaVersion first.
          nueva = c && *c > 0;
          Depurar(QStringLiteral("revisión silenciosa: versión en línea ") + resultado->Manifiesto->Version);
        } else {
          Depurar(QStringLiteral("revisión silenciosa sin resultado: ") + resultado->Error);
        }
        if (nueva && m_config.NuevaVersionDisponible) m_config.NuevaVersionDisponible();
        emit RevisionSilenciosaTerminada();
      },
      Qt::QueuedConnection);
  // Started after connecting, so that even a very short check has its end handled.
  m_hiloSilencioso->start();
}
