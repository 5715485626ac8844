// The system facts, read from the Linux sources, and the device's hardware identifier.
#include "data/globales_sistema.h"

#include "data/globales.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Guards g_raiz, which is put in front of each absolute system path; left empty, the real system
// is read.
QMutex g_mutexRaiz;
QString g_raiz;

// Ticks added up since the boot. One sample alone gives the average since then; the load of an
// interval is the difference between two.
struct TMuestraCPU {
  quint64 Total = 0;
  quint64 Inactivo = 0;
};
// Guards the sample kept between calls of ObtenerCargaCPU. It is never held together with
// g_mutexRaiz, so the two cannot block each other.
QMutex g_mutexCarga;
std::optional<TMuestraCPU> g_muestraAnterior;

// A system path under the root that stands for "/" (tests point it at a folder of their own).
QString Ruta(const QString& ruta) {
  QMutexLocker l(&g_mutexRaiz);
  return g_raiz + ruta;
}

// A file that cannot be opened gives the same empty result as an empty one, and callers treat both
// as missing. The default limit is 1 MiB.
QByteArray LeerArchivo(const QString& ruta, qint64 maximo = 1 << 20) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  // Files of /proc and /sys report no size; read until they end.
  return f.read(maximo);
}

// The value of a "Clave:   1234 kB" line of /proc/meminfo, in bytes; nullopt when missing.
std::optional<qint64> ValorMemInfo(const QByteArray& meminfo, const QByteArray& clave) {
  for (const QByteArray& linea : meminfo.split('\n')) {
    // The colon makes the whole name match, so a longer name with the same beginning is not taken.
    if (!linea.startsWith(clave + ':')) continue;
    // "MemTotal:   16384 kB" is cut to the parts "16384" and "kB", and gives 16384 * 1024 =
    // 16777216 bytes.
    const QList<QByteArray> partes = linea.mid(clave.size() + 1).simplified().split(' ');
    bool ok = false;
    const qint64 valor = partes.value(0).toLongLong(&ok);
    if (!ok || valor < 0) return std::nullopt;
    const bool enKB = partes.size() > 1 && partes[1].toLower() == "kb";
    return enKB ? valor * 1024 : valor;
  }
  return std::nullopt;
}

// The aggregate "cpu" line of /proc/stat.
std::optional<TMuestraCPU> MuestraCPU() {
  const QByteArray stat = LeerArchivo(Ruta(QStringLiteral("/proc/stat")));
  for (const QByteArray& linea : stat.split('\n')) {
    // The space after "cpu" leaves out the lines of the single cores, cpu0, cpu1 and so on.
    if (!linea.startsWith("cpu ")) continue;
    const QList<QByteArray> campos = linea.simplified().split(' ');
    // user nice system idle iowait irq softirq steal (guest time is already part of user)
    if (campos.size() < 5) return std::nullopt;
    TMuestraCPU m;
    // Stopping at the eighth value leaves out the guest columns, which would count that time
    // twice. For "cpu 100 0 50 800 50 0 0 0" Total is 1000 and Inactivo 850.
    for (int i = 1; i < campos.size() && i <= 8; ++i) {
      bool ok = false;
      const quint64 v = campos[i].toULongLong(&ok);
      if (!ok) return std::nullopt;
      m.Total += v;
      if (i == 4 || i == 5) m.Inactivo += v;  // idle and iowait
    }
    return m;
  }
  return std::nullopt;
}

// A value of os-release: unquoted, with the shell escapes of double-quoted values undone.
QString ValorOsRelease(QByteArray valor) {
  valor = valor.trimmed();
  if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front()) {
    const bool dobles = valor.front() == '"';
    valor = valor.mid(1, valor.size() - 2);
    if (dobles) {
      QByteArray r;
      for (int i = 0; i < valor.size(); ++i) {
        // Skips the backslash and keeps the character after it, so \" becomes a plain quote. A
        // lone backslash at the end stays. Single-quoted values never get here, as they have no
        // escapes.
        if (valor[i] == '\\' && i + 1 < valor.size()) ++i;
        r += valor[i];
      }
      valor = r;
    }
  }
  return QString::fromUtf8(valor);
}

QString NombreDistribucion() {
  QByteArray texto = LeerArchivo(Ruta(QStringLiteral("/etc/os-release")));
  if (texto.isEmpty()) texto = LeerArchivo(Ruta(QStringLiteral("/usr/lib/os-release")));
  QString nombre, version;
  for (const QByteArray& linea : texto.split('\n')) {
    // Wins wherever it stands in the file; NAME and VERSION are only joined when no such line
    // appears. The numbers passed to mid() are the lengths of the prefixes, equals sign included.
    if (linea.startsWith("PRETTY_NAME=")) return ValorOsRelease(linea.mid(12));
    if (linea.startsWith("NAME=")) nombre = ValorOsRelease(linea.mid(5));
    if (linea.startsWith("VERSION=")) version = ValorOsRelease(linea.mid(8));
  }
  if (nombre.isEmpty()) return QString();
  return version.isEmpty() ? nombre : nombre + QLatin1Char(' ') + version;
}

QString Arquitectura() {
  struct utsname u;
  if (::uname(&u) != 0) return QString();
  return QString::fromUtf8(u.machine);
}

bool EsZonaDeCPU(const QString& tipo) {
  // Matches anywhere in the type, so "cpu-thermal" counts as well.
  static const QRegularExpression cpu(QStringLiteral("x86_pkg_temp|cpu|coretemp|k10temp|soc"),
                                      QRegularExpression::CaseInsensitiveOption);
  return cpu.match(tipo).hasMatch();
}

// The nearest existing folder of a path (the data folder may not have been created yet).
QString CarpetaExistente(QString ruta) {
  while (!ruta.isEmpty() && !QFileInfo(ruta).isDir()) {
    const QString padre = QFileInfo(ruta).absolutePath();
    // The parent of "/" is "/" itself; without this test the climb would not end there.
    if (padre == ruta) break;
    ruta = padre;
  }
  return ruta.isEmpty() ? QStringLiteral("/") : ruta;
}

std::optional<struct statvfs> DiscoDatos() {
  struct statvfs s;
  // statvfs fails on a missing path, so before the data folder is created its nearest existing
  // parent is asked, and the figures are those of that parent's file system.
  const QByteArray ruta = QFile::encodeName(CarpetaExistente(QDir::cleanPath(CarpetaDatos())));
  if (::statvfs(ruta.constData(), &s) != 0) return std::nullopt;
  return s;
}

// --- The hardware identifier ---------------------------------------------------------------------

const char kArchivoIdEquipo[] = "id_equipo";
// Part of each identifier: changing this text changes the identifier of every computer.
const QByteArray kContextoIdentificador = "Mostrova.IdentificadorHardware";

bool EsIdMaquina(const QByteArray& id) {
  // Anything but 32 hex digits is refused, such as the word "uninitialized" that systemd may leave
  // in the file.
  static const QRegularExpression forma(QStringLiteral("^[0-9a-fA-F]{32}$"));
  return forma.match(QString::fromLatin1(id)).hasMatch() && id != QByteArray(32, '0');
}

// The identifier kept in the data folder for a computer without a machine id: 32 random hex
// digits, created once (exclusively, readable by the user alone).
QByteArray IdEquipoPropio() {
  const QString carpeta = CarpetaDatos();
  const QString ruta = carpeta + QLatin1String(kArchivoIdEquipo);
  // The second pass is for losing the race to create the file: it reads what the other process
  // wrote.
  for (int intento = 0; intento < 2; ++intento) {
    const QByteArray existente = LeerArchivo(ruta, 256).trimmed();
    if (EsIdMaquina(existente)) return existente.toLower();
    // A file with other contents is left alone and gives no identifier; replacing it would change
    // the computer's identity.
    if (QFile::exists(ruta)) {
      EscribirLogError(QStringLiteral("ObtenerIdentificadorHardware: el archivo %1 está dañado").arg(ruta));
      return QByteArray();
    }
    QDir().mkpath(carpeta);
    QByteArray nuevo(16, '\0');
    // Four 32-bit numbers fill the 16 bytes, which toHex turns into the 32 digits EsIdMaquina asks
    // for.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nuevo.data()), 4);
    nuevo = nuevo.toHex();
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) continue;  // another process made it first: read that one
    const QByteArray datos = nuevo + '\n';
    const bool escrito = ::write(fd, datos.constData(), size_t(datos.size())) == datos.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (escrito) return nuevo;
    // Left in place, a partly written file would be reported as damaged at each later call.
    QFile::remove(ruta);
    break;
  }
  EscribirLogError(QStringLiteral("ObtenerIdentificadorHardware: no se puede crear %1").arg(ruta));
  return QByteArray();
}

}  // namespace

void EstablecerRaizSistema(const QString& raiz) {
  {
    QMutexLocker l(&g_mutexRaiz);
    // Paths begin with a slash, so closing ones are cut: "/tmp/x/" becomes "/tmp/x", and "/"
    // becomes empty.
    g_raiz = raiz;
    while (g_raiz.endsWith(QLatin1Char('/'))) g_raiz.chop(1);
  }
  QMutexLocker l(&g_mutexCarga);
  // Counters read under another root cannot be compared with the kept sample, so the next load
  // starts from the boot again.
  g_muestraAnterior.reset();
}

QString ObtenerSistemaOperativo() {
  try {
    const QString distribucion = NombreDistribucion();
    if (distribucion.isEmpty()) return QStringLiteral("Linux");
    const QString arquitectura = Arquitectura();
    const QString texto = arquitectura.isEmpty() ? distribucion : distribucion + QStringLiteral(" - ") + arquitectura;
    return TruncarTexto(texto, 50);
  } catch (...) {
    return QStringLiteral("Linux");
  }
}

double ObtenerTemperaturaCPU() {
  try {
    QDir dir(Ruta(QStringLiteral("/sys/class/thermal")));
    QStringList zonas = dir.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted by number, not as text, so thermal_zone10 comes after thermal_zone2. 12 is the length
    // of "thermal_zone".
    std::sort(zonas.begin(), zonas.end(), [](const QString& a, const QString& b) {
      return a.mid(12).toInt() < b.mid(12).toInt();
    });
    QString elegida, ultimaCPU;
    for (const QString& zona : zonas) {
      if (!QFile::exists(dir.filePath(zona + QStringLiteral("/temp")))) continue;
      // Both variables are overwritten as the loop advances: the last CPU zone is used, or the
      // last zone with a temperature when none is a CPU's.
      elegida = zona;
      const QString tipo = QString::fromUtf8(LeerArchivo(dir.filePath(zona + QStringLiteral("/type")), 256)).trimmed();
      if (EsZonaDeCPU(tipo)) ultimaCPU = zona;
    }
    if (!ultimaCPU.isEmpty()) elegida = ultimaCPU;
    if (elegida.isEmpty()) return 0;
    bool ok = false;
    const qint64 miliGrados = LeerArchivo(dir.filePath(elegida + QStringLiteral("/temp")), 64).trimmed().toLongLong(&ok);
    // The kernel gives thousandths of a degree: 45500 becomes 45.5. An unreadable value gives 0,
    // the same as having no sensor.
    return ok ? double(miliGrados) / 1000.0 : 0;
  } catch (...) {
    return 0;
  }
}

double ObtenerCargaCPU() {
  try {
    const std::optional<TMuestraCPU> actual = MuestraCPU();
    if (!actual) return 0;
    QMutexLocker l(&g_mutexCarga);
    TMuestraCPU desde;  // the boot, on the first call
    // Counters lower than the kept ones cannot be subtracted without wrapping round, as they are
    // unsigned; the load is then taken since the boot.
    if (g_muestraAnterior && g_muestraAnterior->Total <= actual->Total &&
        g_muestraAnterior->Inactivo <= actual->Inactivo)
      desde = *g_muestraAnterior;
    // Replaced at each call, so the result covers the time since the last call by any caller.
    g_muestraAnterior = actual;
    const quint64 total = actual->Total - desde.Total;
    const quint64 inactivo = actual->Inactivo - desde.Inactivo;
    if (total == 0 || inactivo > total) return 0;
    // A fraction from 0 to 1. From Total 1000 and Inactivo 850 to 1100 and 900, 50 of 100 ticks
    // were idle, which gives 0.5.
    return double(total - inactivo) / double(total);
  } catch (...) {
    return 0;
  }
}

qint64 ObtenerMemoriaTotal() {
  try {
    return ValorMemInfo(LeerArchivo(Ruta(QStringLiteral("/proc/meminfo"))), "MemTotal").value_or(0);
  } catch (...) {
    return 0;
  }
}

qint64 ObtenerMemoriaLibre() {
  try {
    const QByteArray meminfo = LeerArchivo(Ruta(QStringLiteral("/proc/meminfo")));
    // MemAvailable also counts cache the kernel can give back, which MemFree leaves out; the
    // latter serves only when the first is missing.
    if (auto disponible = ValorMemInfo(meminfo, "MemAvailable")) return *disponible;
    return ValorMemInfo(meminfo, "MemFree").value_or(0);
  } catch (...) {
    return 0;
  }
}

TFechaHora ObtenerUltimoArranque() {
  try {
    const QByteArray stat = LeerArchivo(Ruta(QStringLiteral("/proc/stat")));
    for (const QByteArray& linea : stat.split('\n')) {
      // btime is the boot moment in seconds since 1970. A missing, unreadable or non-positive
      // value gives an empty TFechaHora.
      if (!linea.startsWith("btime ")) continue;
      bool ok = false;
      const qint64 segundos = linea.mid(6).trimmed().toLongLong(&ok);
      if (!ok || segundos <= 0) return TFechaHora();
      return TFechaHora::DesdeQDateTime(QDateTime::fromSecsSinceEpoch(segundos));
    }
  } catch (...) {
  }
  return TFechaHora();
}

qint64 TamanoTotalDisco() {
  const auto s = DiscoDatos();
  // Both factors are widened to 64 bits before multiplying. f_blocks counts in units of f_frsize,
  // not of f_bsize.
  return s ? qint64(s->f_blocks) * qint64(s->f_frsize) : 0;
}

qint64 EspacioLibreDisco() {
  const auto s = DiscoDatos();
  // f_bavail leaves out the blocks reserved for root, so this is what an ordinary user can still
  // write.
  return s ? qint64(s->f_bavail) * qint64(s->f_frsize) : 0;
}

QString ObtenerIdentificadorHardware() {
  try {
    // The sources go from the system's own id to the one kept in the data folder, and each is
    // tried only when the one before has no valid form. With none of them the result is empty, not
    // the hash of nothing.
    QByteArray id = LeerArchivo(Ruta(QStringLiteral("/etc/machine-id")), 256).trimmed();
    if (!EsIdMaquina(id)) id = LeerArchivo(Ruta(QStringLiteral("/var/lib/dbus/machine-id")), 256).trimmed();
    if (!EsIdMaquina(id)) id = IdEquipoPropio();
    if (id.isEmpty()) return QString();
    // Keyed by the machine id over this program's own context, as the machine-id documentation
    // asks of programs that need a stable identifier: the raw id cannot be recovered from it.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(kContextoIdentificador, id.toLower(), QCryptographicHash::Sha256).toHex());
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ObtenerIdentificadorHardware: ") + MensajeDe(e));
    return QString();
  }
}
