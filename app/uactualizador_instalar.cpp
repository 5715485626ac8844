// The updater's installation: the verified package unpacked beside the program folder, its files
// moved into place one by one with the old ones kept aside, every move undone on any failure.
#include "app/uactualizador.h"
#include "app/uactualizador_pruebas.h"

#include "data/globales.h"
#include "data/globales_utilidades.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::atomic<int> g_falloRenombre{0};
std::atomic<int> g_renombres{0};

// A rename within one file system: atomic, and the destination must be free (it always is here).
bool RenombrarSinFallo(const QString& Origen, const QString& Destino, QString& Error) {
  if (::rename(QFile::encodeName(Origen).constData(), QFile::encodeName(Destino).constData()) == 0) return true;
  Error =
      Origen + QStringLiteral(" -> ") + Destino + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

// The installation's forward moves, which the fault seam can fail.
bool Renombrar(const QString& Origen, const QString& Destino, QString& Error) {
  const int n = ++g_renombres;
  if (g_falloRenombre > 0 && n == g_falloRenombre) {
    Error = Origen + QStringLiteral(" -> ") + Destino + QStringLiteral(": fallo provocado");
    return false;
  }
  return RenombrarSinFallo(Origen, Destino, Error);
}

bool Existe(const QString& Ruta) {
  const QFileInfo f(Ruta);
  return f.exists() || f.isSymLink();
}

// Whether the program folder may be written: the system says so, and the folder's own mode does
// not forbid its owner (an administrator's session ignores the mode, the installation must not).
bool CarpetaEscribible(const QString& Carpeta) {
  const QFileInfo f(Carpeta);
  if (!f.isDir() || !f.isWritable()) return false;
  if (f.ownerId() == uint(::geteuid()) && !f.permission(QFile::WriteOwner)) return false;
  return true;
}

// One file of the package on its way into the program folder.
struct TMovimiento {
  QString Nuevo;     // in the staging folder
  QString Destino;   // in the program folder
  QString Respaldo;  // where the old file went; empty when there was none
  bool Colocado = false;
};

}  // namespace

namespace PruebasActualizador {
void ArmarFalloRenombre(int n) { g_falloRenombre = n; }
void DesarmarFalloRenombre() { g_falloRenombre = 0; }
int RenombresDeLaUltimaInstalacion() { return g_renombres; }
}  // namespace PruebasActualizador

bool TActualizador::InstalarNuevaVersion() {
  g_renombres = 0;
  try {
    if (!m_manifiesto || m_archivoDescargado.isEmpty())
      return Fallo(QStringLiteral("instalación: no hay un paquete descargado"));
    const TManifiestoActualizacion m = *m_manifiesto;
    const QString zip = m_archivoDescargado;
    const std::optional<int> comparacion = CompararConActual(m.Version);
    if (!comparacion || *comparacion <= 0)
      return Fallo(QStringLiteral("instalación: la versión ") + m.Version + QStringLiteral(" no es más nueva que ") +
                   VersionActual());
    // The file may have changed since it was downloaded: only the manifest's bytes are unpacked.
    if (SHA256Archivo(zip) != m.SHA256) {
      QFile::remove(zip);
      m_archivoDescargado.clear();
      return Fallo(QStringLiteral("instalación: el paquete ") + zip + QStringLiteral(" ya no es el del manifiesto"));
    }
    const QString programa = QDir::cleanPath(QDir(m_config.CarpetaPrograma).absolutePath());
    if (!CarpetaEscribible(programa))
      return Fallo(QStringLiteral("instalación: no se puede escribir en la carpeta del programa ") + programa);

    // Beside the program folder, so every move stays within one file system.
    const QFileInfo info(programa);
    QTemporaryDir preparacion(info.absolutePath() + QLatin1Char('/') + info.fileName() +
                              QStringLiteral("-actualizacion-XXXXXX"));
    if (!preparacion.isValid())
      return Fallo(QStringLiteral("instalación: no se puede crear la carpeta de preparación junto a ") + programa);
    const QString nuevo = preparacion.filePath(QStringLiteral("nuevo"));
    const QString respaldo = preparacion.filePath(QStringLiteral("respaldo"));
    if (!DescomprimirZip(zip, nuevo)) return Fallo(QStringLiteral("instalación: no se pudo descomprimir ") + zip);

    QStringList archivos;
    for (QDirIterator it(nuevo, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();)
      archivos << QDir(nuevo).relativeFilePath(it.next());
    archivos.sort();
    if (archivos.isEmpty()) return Fallo(QStringLiteral("instalación: el paquete no contiene archivos"));

    std::vector<TMovimiento> hechos;
    QStringList carpetasCreadas;
    QString error;
    const auto deshacer = [&](const QString& causa) {
      // Back in reverse order: the new file out, the old one in, the folders made removed.
      for (auto i = hechos.rbegin(); i != hechos.rend(); ++i) {
        QString e;
        if (i->Colocado && !RenombrarSinFallo(i->Destino, i->Nuevo, e) && !QFile::remove(i->Destino))
          EscribirLogError(QStringLiteral("Actualizador ERROR: no se pudo retirar ") + i->Destino +
                           QStringLiteral(": ") + e);
        if (!i->Respaldo.isEmpty() && !RenombrarSinFallo(i->Respaldo, i->Destino, e)) {
          // The old file stays in the staging folder, which is then kept for whoever repairs it.
          preparacion.setAutoRemove(false);
          EscribirLogError(QStringLiteral("Actualizador ERROR: no se pudo restituir ") + i->Destino +
                           QStringLiteral(" (queda en ") + i->Respaldo + QStringLiteral("): ") + e);
        }
      }
      for (auto c = carpetasCreadas.crbegin(); c != carpetasCreadas.crend(); ++c) QDir().rmdir(*c);
      return Fallo(QStringLiteral("instalación deshecha: ") + causa);
    };

    for (const QString& relativo : archivos) {
      TMovimiento mov;
      mov.Nuevo = QDir(nuevo).filePath(relativo);
      mov.Destino = QDir(programa).filePath(relativo);
      // The folders the new file needs, remembered to be removed if the installation is undone.
      QStringList faltan;
      for (QString c = QFileInfo(mov.Destino).absolutePath(); c != programa && !Existe(c);
           c = QFileInfo(c).absolutePath())
        faltan.prepend(c);
      for (const QString& c : faltan) {
        if (!QDir().mkdir(c)) return deshacer(QStringLiteral("no se puede crear la carpeta ") + c);
        carpetasCreadas << c;
      }
      if (Existe(mov.Destino)) {
        const QString aparte = QDir(respaldo).filePath(relativo);
        if (!QDir().mkpath(QFileInfo(aparte).absolutePath()))
          return deshacer(QStringLiteral("no se puede crear la carpeta de respaldo de ") + relativo);
        if (!Renombrar(mov.Destino, aparte, error)) return deshacer(error);
        mov.Respaldo = aparte;
      }
      hechos.push_back(mov);
      if (!Renombrar(mov.Nuevo, mov.Destino, error)) return deshacer(error);
      hechos.back().Colocado = true;
    }

    if (!QProcess::startDetached(m_config.Ejecutable, {}, programa))
      return deshacer(QStringLiteral("no se pudo iniciar ") + m_config.Ejecutable);
    EscribirLog(QStringLiteral("Actualizador: versión ") + m.Version + QStringLiteral(" instalada (") +
                QString::number(archivos.size()) + QStringLiteral(" archivos) e iniciada"));
    QFile::remove(zip);
    m_archivoDescargado.clear();
    m_manifiesto.reset();
    return true;
  } catch (const std::exception& e) {
    return Fallo(QStringLiteral("instalación: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    return Fallo(QStringLiteral("instalación: error desconocido"));
  }
}
