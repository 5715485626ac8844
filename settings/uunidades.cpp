#include "settings/uunidades.h"

#include "data/globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace {

const QString kMontajesSistema = QStringLiteral("/proc/self/mountinfo");
const QString kSysSistema = QStringLiteral("/sys");
const QString kNombrePendrive = QStringLiteral("Pendrive");

QMutex g_mutexOrigen;
QString g_montajes = kMontajesSistema;
QString g_sys = kSysSistema;

struct TMontaje {
  QString Raiz;     // the folder of the file system shown there ("/" unless a bind mount)
  QString Destino;  // the mount path
  QString Origen;   // the mount source ("/dev/sdb1")
};

// One line of the mount table: id, parent, major:minor, root, mount point, options, optional
// fields, "-", file system type, source, super options.
bool LeerLineaMontaje(const QString& Linea, TMontaje& Montaje) {
  const QStringList campos = Linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const qsizetype separador = campos.indexOf(QStringLiteral("-"), 6);
  if (campos.size() < 6 || separador < 0 || separador + 2 >= campos.size()) return false;
  Montaje.Raiz = DecodificarCampoMontaje(campos.at(3));
  Montaje.Destino = DecodificarCampoMontaje(campos.at(4));
  Montaje.Origen = DecodificarCampoMontaje(campos.at(separador + 2));
  return true;
}

QString LeerPrimeraLinea(const QString& Ruta) {
  QFile f(Ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readLine()).trimmed();
}

// The folder of the whole disk in the device tree for a device name: the device's own folder
// under "block" when it is a disk, the disk holding it when it is a partition (sdb1 in sdb).
QString CarpetaDisco(const QString& CarpetaSys, const QString& Dispositivo) {
  const QDir bloques(CarpetaSys + QStringLiteral("/block"));
  if (bloques.exists(Dispositivo)) return bloques.filePath(Dispositivo);
  const QStringList discos = bloques.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
  for (const QString& disco : discos) {
    if (QFileInfo(bloques.filePath(disco) + QLatin1Char('/') + Dispositivo).isDir()) return bloques.filePath(disco);
  }
  return {};
}

// The device name of a mount source under /dev; empty for pseudo and network file systems.
QString NombreDispositivo(const QString& Origen) {
  if (!Origen.startsWith(QStringLiteral("/dev/"))) return {};
  QString ruta = Origen;
  // A source given through a link (/dev/disk/by-uuid/...) names the device it points to.
  const QFileInfo info(ruta);
  if (info.isSymLink()) {
    const QString destino = info.canonicalFilePath();
    if (!destino.isEmpty()) ruta = destino;
  }
  return QFileInfo(ruta).fileName();
}

bool EsRemovible(const QString& CarpetaSys, const QString& Origen) {
  const QString dispositivo = NombreDispositivo(Origen);
  if (dispositivo.isEmpty()) return false;
  const QString disco = CarpetaDisco(CarpetaSys, dispositivo);
  if (disco.isEmpty()) return false;
  return LeerPrimeraLinea(disco + QStringLiteral("/removable")) == QStringLiteral("1");
}

QString ConBarraFinal(const QString& Ruta) {
  return Ruta.endsWith(QLatin1Char('/')) ? Ruta : Ruta + QLatin1Char('/');
}

}  // namespace

QString DecodificarCampoMontaje(const QString& Campo) {
  // The kernel escapes blank, tab, newline and backslash as a backslash and three octal digits;
  // the names are UTF-8 bytes, so the bytes are decoded first and the text at the end.
  const QByteArray bytes = Campo.toUtf8();
  QByteArray decodificado;
  decodificado.reserve(bytes.size());
  const auto esOctal = [](char d) { return d >= '0' && d <= '7'; };
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes.at(i);
    if (c == '\\' && i + 3 < bytes.size() && esOctal(bytes.at(i + 1)) && esOctal(bytes.at(i + 2)) &&
        esOctal(bytes.at(i + 3))) {
      decodificado.append(char(bytes.mid(i + 1, 3).toInt(nullptr, 8)));
      i += 3;
      continue;
    }
    decodificado.append(c);
  }
  return QString::fromUtf8(decodificado);
}

QStringList ListarUnidadesDesde(const QString& ArchivoMontajes, const QString& CarpetaSys) {
  QStringList rutas;
  try {
    QFile archivo(ArchivoMontajes);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    // The kernel's files report no size: read line by line until the end.
    while (!archivo.atEnd()) {
      const QString linea = QString::fromUtf8(archivo.readLine()).trimmed();
      TMontaje montaje;
      if (linea.isEmpty() || !LeerLineaMontaje(linea, montaje)) continue;
      // A bind mount of a folder inside a drive is the same drive again.
      if (montaje.Raiz != QStringLiteral("/")) continue;
      if (!EsRemovible(CarpetaSys, montaje.Origen)) continue;
      const QString ruta = ConBarraFinal(montaje.Destino);
      if (!rutas.contains(ruta)) rutas.append(ruta);
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ListarUnidades ERROR: ") + MensajeDe(e));
  }
  std::sort(rutas.begin(), rutas.end());
  QStringList lineas;
  for (const QString& ruta : rutas) lineas.append(kNombrePendrive + QLatin1Char('=') + ruta);
  return lineas;
}

void AsignarOrigenUnidades(const QString& ArchivoMontajes, const QString& CarpetaSys) {
  QMutexLocker l(&g_mutexOrigen);
  g_montajes = ArchivoMontajes.isEmpty() ? kMontajesSistema : ArchivoMontajes;
  g_sys = CarpetaSys.isEmpty() ? kSysSistema : CarpetaSys;
}

void ListarUnidades(QStringList& Unidades) {
  QString montajes, sys;
  {
    QMutexLocker l(&g_mutexOrigen);
    montajes = g_montajes;
    sys = g_sys;
  }
  Unidades = ListarUnidadesDesde(montajes, sys);
}

QString CarpetaUnidadExterna() {
  QString carpeta;
  try {
    carpeta = ObtenerUnidadExterna();
  } catch (const std::exception&) {
    carpeta.clear();
  }
  return !carpeta.isEmpty() && QDir(carpeta).exists() ? carpeta : QString();
}

QString ObtenerUnidadExterna() {
  QStringList unidades;
  ListarUnidades(unidades);
  const QString prefijo = kNombrePendrive + QLatin1Char('=');
  for (qsizetype i = unidades.size() - 1; i >= 0; --i) {
    if (unidades.at(i).startsWith(prefijo)) return unidades.at(i).mid(prefijo.size());
  }
  return {};
}
