// The file and icon downloads into the account's cache folder.
#include "sync/uhilos_red.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_retencion.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "settings/udefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>


namespace {

// The thread constructors copy this value, so the workers do not read the UserAgent global while
// they run.
QString AgentePrograma() { return UserAgent.isEmpty() ? ObtenerUserAgent() : UserAgent; }

}  // namespace

// Keeps what follows the last separator, with backslashes counted as slashes: "a\b/c.png" gives
// "c.png". Without a separator lastIndexOf gives -1, so the whole name stays; a name ending in a
// slash gives an empty text, which DescargarArchivos skips.
QString NombreArchivoSeguro(const QString& Nombre) {
  QString nombre = Nombre.trimmed();
  nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
  nombre = nombre.mid(nombre.lastIndexOf(QLatin1Char('/')) + 1);
  if (nombre == QLatin1String(".") || nombre == QLatin1String("..")) return QString();
  return nombre;
}

// True means that this call wrote the file. A file already there, a failed request and a failed
// write all give false, and nothing is raised to the caller.
bool DescargarArchivo(const QString& Url, const QString& Destino, const QString& AgenteUsuario) {
  try {
    if (QFileInfo::exists(Destino)) return false;
    TPeticionHttp p;
    p.Url = Url;
    p.SeguirRedirecciones = true;
    p.AgenteUsuario = AgenteUsuario;
    // The whole body arrives (or the request raises) before anything is written.
    const TRespuestaHttp r = THttpCliente().Get(p);
    QSaveFile archivo(Destino);
    // With the fallback off, open() fails where no temporary file can be created, instead of
    // writing straight into Destino. A half-written file would otherwise pass for a finished one
    // in the exists() checks.
    archivo.setDirectWriteFallback(false);
    if (!archivo.open(QIODevice::WriteOnly)) return false;
    if (archivo.write(r.Cuerpo) != r.Cuerpo.size()) {
      archivo.cancelWriting();
      return false;
    }
    // Someone else may have written it meanwhile: theirs stays.
    if (QFileInfo::exists(Destino)) {
      archivo.cancelWriting();
      return false;
    }
    return archivo.commit();
  } catch (...) {
    return false;
  }
}

// --- TArchivosThread -----------------------------------------------------------------------------

TArchivosThread::TArchivosThread(QObject* parent)
    : QThread(parent), m_carpeta(CarpetaCacheImagenes()), m_agente(AgentePrograma()) {
  setStackSize(kPilaHilosRed);
}

TArchivosThread::~TArchivosThread() {
  Detener();
  wait();
}

void TArchivosThread::Detener() {
  requestInterruption();
  m_pausa.Interrumpir();
}

void TArchivosThread::run() {
  // A thread stopped before it got going downloads nothing.
  if (!m_pausa.Interrumpida()) DescargarArchivos();
}

QStringList TArchivosThread::Descargados() const {
  // The copy is made under the lock because the worker may be appending at that moment.
  QMutexLocker l(&m_mutex);
  return m_descargados;
}

void TArchivosThread::DescargarArchivos() {
  try {
    TMemTable archivos;
    if (!CargarQueryDesdeFS(QStringLiteral("Select * From Archivos where DeletedOn IS NULL"), archivos)) return;
    QDir().mkpath(m_carpeta);
    for (archivos.First(); !archivos.Eof() && !m_pausa.Interrumpida(); archivos.Next()) {
      // The name comes from the cloud: it only ever names a file inside the cache folder.
      const QString nombre = NombreArchivoSeguro(archivos.FieldByName(QStringLiteral("sNombre")).AsString());
      const QString url = archivos.FieldByName(QStringLiteral("sUrl")).AsString().trimmed();
      if (nombre.isEmpty() || url.isEmpty()) continue;
      // Joined without a separator, so m_carpeta must already end in one.
      const QString destino = m_carpeta + nombre;
      if (QFileInfo::exists(destino)) continue;
      // A failed file is left for the next start; the others still come.
      if (DescargarArchivo(url, destino, m_agente)) {
        // Locked just for the append; holding it during the download would block Descargados() for
        // as long as the request lasts.
        QMutexLocker l(&m_mutex);
        m_descargados << nombre;
      }
    }
  } catch (...) {
  }
}

// --- TFaviconThread ------------------------------------------------------------------------------

QString DominioFavicon(const QString& Url) {
  QString dominio = Url.toLower();
  qsizetype desde = -1;
  if (dominio.contains(QLatin1String("https://"))) desde = 8;
  else if (dominio.contains(QLatin1String("http://"))) desde = 7;
  if (desde >= 0) {
    const qsizetype barra = dominio.indexOf(QLatin1Char('/'), desde);
    // Without a path the host still ends in "/", like the address with one.
    if (barra >= 0) dominio = dominio.left(barra + 1);
    else dominio += QLatin1Char('/');
  }
  const qsizetype www = dominio.indexOf(QLatin1String("www."));
  if (www >= 0) dominio.remove(www, 4);
  return dominio;
}

QString UrlIconoFavicon(const QString& Url) {
  return DireccionServicio(ServidorFavicon) + QStringLiteral("/s2/favicons?domain=") + DominioFavicon(Url);
}

// Must build the same name as ArchivoCache in the TFaviconThread constructor; if one changes
// alone, callers look for a file the thread never writes.
QString ArchivoCacheFavicon(const QString& Url) {
  return CarpetaCacheImagenes() + QString::number(HashELF(UrlIconoFavicon(Url).toUtf8())) + QStringLiteral(".ico");
}

// ArchivoCache is computed from the member UrlIcono, so the class must declare UrlIcono before it.
TFaviconThread::TFaviconThread(const QString& Url, QObject* parent)
    : QThread(parent),
      Url(Url),
      UrlIcono(UrlIconoFavicon(Url)),
      ArchivoCache(CarpetaCacheImagenes() + QString::number(HashELF(UrlIcono.toUtf8())) + QStringLiteral(".ico")),
      m_agente(AgentePrograma()) {
  setStackSize(kPilaHilosRed);
}

TFaviconThread::~TFaviconThread() {
  Detener();
  wait();
}

void TFaviconThread::Detener() {
  requestInterruption();
  m_pausa.Interrumpir();
}

void TFaviconThread::run() {
  if (!m_pausa.Interrumpida()) ObtenerIcono();
}

void TFaviconThread::ObtenerIcono() {
  try {
    QDir().mkpath(QFileInfo(ArchivoCache).absolutePath());
    if (!QFileInfo::exists(ArchivoCache)) DescargarArchivo(UrlIcono, ArchivoCache, m_agente);
    // Emitted for a file cached earlier as well as for one just fetched; a failed download with no
    // file present emits nothing.
    if (QFileInfo::exists(ArchivoCache)) emit IconoDisponible(ArchivoCache);
  } catch (...) {
  }
}
