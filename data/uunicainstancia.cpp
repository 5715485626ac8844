#include "data/uunicainstancia.h"

#include "data/dmConexion.h"
#include "data/globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

TUnicaInstancia* UnicaInstancia = nullptr;

namespace {

const QString kTituloPregunta = QStringLiteral("Mostrova");
const QString kPreguntaOtraInstancia = QStringLiteral("Ya se está ejecutando Mostrova ¿Ejecutar de todas formas?");

int32_t PidPropio() { return int32_t(::getpid()); }

// The executable a /proc entry names ("self" or a process id); empty when it cannot be read
// (the process is gone, is a zombie, or belongs to another user).
QString EjecutableDe(const QByteArray& entrada) {
  const QByteArray enlace = QByteArrayLiteral("/proc/") + entrada + QByteArrayLiteral("/exe");
  char ruta[4096];
  const ssize_t n = ::readlink(enlace.constData(), ruta, sizeof(ruta) - 1);
  if (n <= 0) return {};
  QString r = QFile::decodeName(QByteArray(ruta, int(n)));
  // The kernel marks an executable replaced since the process started; it is the same program.
  static const QString kBorrado = QStringLiteral(" (deleted)");
  if (r.endsWith(kBorrado)) r.chop(kBorrado.size());
  return r;
}

QString Resolver(const QString& ruta) {
  const QString canonica = QFileInfo(ruta).canonicalFilePath();
  return canonica.isEmpty() ? ruta : canonica;
}

bool MismoUsuario(int32_t pid) {
  struct stat info {};
  const QByteArray carpeta = QByteArrayLiteral("/proc/") + QByteArray::number(pid);
  if (::stat(carpeta.constData(), &info) != 0) return false;
  return info.st_uid == ::geteuid();
}

// The process id of the lock file's first line; false when the file cannot be read, is empty
// or its first line is not a positive whole number.
bool LeerPidArchivo(const QString& archivo, int32_t& pid) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray linea = f.readLine(64).trimmed();
  bool ok = false;
  const int valor = linea.toInt(&ok);
  if (!ok || valor <= 0) return false;
  pid = int32_t(valor);
  return true;
}

}  // namespace

QString EjecutableDelPrograma() { return EjecutableDe(QByteArrayLiteral("self")); }

bool EsCopiaDelPrograma(int32_t PID) {
  if (PID <= 0) return false;
  const QString propio = EjecutableDelPrograma();
  if (propio.isEmpty()) return false;
  return EjecutableDe(QByteArray::number(PID)) == propio && MismoUsuario(PID);
}

int ContarProcesos(const QString& Ejecutable) {
  DIR* proc = ::opendir("/proc");
  if (!proc) {
    std::fputs("Error al crear snapshot de procesos\n", stdout);
    std::fflush(stdout);
    return 0;
  }
  const QString buscado = Resolver(Ejecutable);
  int cantidad = 0;
  while (dirent* entrada = ::readdir(proc)) {
    const QByteArray nombre(entrada->d_name);
    bool esPid = false;
    nombre.toInt(&esPid);
    if (!esPid) continue;
    const QString ejecutable = EjecutableDe(nombre);
    if (!ejecutable.isEmpty() && ejecutable == buscado) ++cantidad;
  }
  ::closedir(proc);
  return cantidad;
}

namespace {

// The process's name, as /proc/<pid>/comm holds it; empty when the process is gone.
QString NombreProceso(int32_t pid) {
  QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(f.readAll()).trimmed();
}

// Whether the process has ended and waits for its parent to collect it: the state letter after
// the name in /proc/<pid>/stat ("pid (name) Z ..."), read after the last ')' since a name may hold
// one. A process whose state cannot be read counts as ended.
bool ProcesoTerminado(int32_t pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QByteArray linea = f.readAll();
  const qsizetype cierra = linea.lastIndexOf(')');
  if (cierra < 0 || cierra + 2 >= linea.size()) return true;
  const char estado = linea.at(cierra + 2);
  return estado == 'Z' || estado == 'X';
}

bool EsProcesoDelUsuarioLlamado(int32_t pid, const QString& Nombre) {
  if (pid <= 0 || pid == PidPropio() || !MismoUsuario(pid)) return false;
  // The kernel keeps the first 15 bytes of the executable's name.
  const QString nombre = NombreProceso(pid);
  if (nombre.isEmpty() || nombre.compare(Nombre.left(15), Qt::CaseInsensitive) != 0) return false;
  return !ProcesoTerminado(pid);
}

}  // namespace

QList<int32_t> ProcesosDelUsuario(const QString& Nombre) {
  QList<int32_t> procesos;
  if (Nombre.isEmpty()) return procesos;
  DIR* proc = ::opendir("/proc");
  if (!proc) return procesos;
  while (dirent* entrada = ::readdir(proc)) {
    bool esPid = false;
    const int pid = QByteArray(entrada->d_name).toInt(&esPid);
    if (esPid && EsProcesoDelUsuarioLlamado(int32_t(pid), Nombre)) procesos << int32_t(pid);
  }
  ::closedir(proc);
  return procesos;
}

bool PedirFinProcesoDelUsuario(int32_t PID, const QString& Nombre) {
  if (!EsProcesoDelUsuarioLlamado(PID, Nombre)) return false;
  return ::kill(pid_t(PID), SIGTERM) == 0;
}

bool TerminarProceso(int32_t PID) {
  if (PID == PidPropio() || !EsCopiaDelPrograma(PID)) return false;
  // Ended at once, as the copy would be by a power loss: the database survives that.
  return ::kill(pid_t(PID), SIGKILL) == 0;
}

QString TUnicaInstancia::ArchivoBloqueo() const {
  const QString realm = NombreArchivoRealm(Nombre);
  if (realm.isEmpty()) return {};
  return CarpetaDatos() + realm + QStringLiteral(".lck");
}

bool TUnicaInstancia::EscribirArchivoBloqueo(const QString& archivo) {
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QByteArray::number(PID) + QByteArrayLiteral("\r\n"));
  if (!f.commit()) return false;
  m_archivoEscrito = archivo;
  return true;
}

bool TUnicaInstancia::HayOtraInstancia() {
  try {
    const QString archivo = ArchivoBloqueo();
    if (archivo.isEmpty()) return false;
    // The lock of an earlier, failed login attempt of this copy goes: it would make a copy that
    // later opens that account believe this one is using it.
    if (!m_archivoEscrito.isEmpty() && m_archivoEscrito != archivo) {
      int32_t anterior = 0;
      if (LeerPidArchivo(m_archivoEscrito, anterior) && anterior == PidPropio()) QFile::remove(m_archivoEscrito);
      m_archivoEscrito.clear();
    }
    if (!QFileInfo::exists(archivo)) {
      PID = PidPropio();
      if (!EscribirArchivoBloqueo(archivo))
        EscribirLogError(QStringLiteral("TUnicaInstancia.HayOtraInstancia ERROR: no se puede escribir ") + archivo);
      return false;
    }
    int32_t leido = 0;
    const bool valido = LeerPidArchivo(archivo, leido);
    if (valido && leido == PidPropio()) {
      PID = leido;
      m_archivoEscrito = archivo;
      return false;
    }
    if (valido) {
      PID = leido;
      if (ContarProcesos(EjecutableDelPrograma()) > 1 && EsCopiaDelPrograma(leido)) return true;
    }
    // Left by a copy that no longer runs, or not a lock of this program: taken over.
    EscribirLog(QStringLiteral("TUnicaInstancia: archivo de bloqueo abandonado, se reemplaza: ") + archivo);
    PID = PidPropio();
    if (!EscribirArchivoBloqueo(archivo))
      EscribirLogError(QStringLiteral("TUnicaInstancia.HayOtraInstancia ERROR: no se puede escribir ") + archivo);
    return false;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TUnicaInstancia.HayOtraInstancia ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("TUnicaInstancia.HayOtraInstancia ERROR: error desconocido"));
  }
  return false;
}

bool TUnicaInstancia::TerminarInstanciaAnterior() { return TerminarProceso(PID); }

bool TUnicaInstancia::BorrarArchivoBloqueo() {
  const QString archivo = ArchivoBloqueo();
  if (archivo.isEmpty()) return false;
  if (archivo == m_archivoEscrito) m_archivoEscrito.clear();
  return QFile::remove(archivo);
}

bool ComprobarUnicaInstancia(TUnicaInstancia& Guardia, const QString& Realm) {
  Guardia.Nombre = Realm;
  if (!Guardia.HayOtraInstancia()) return true;
  const TBoton respuesta =
      MensajeModal(kTituloPregunta, kPreguntaOtraInstancia, TTipoMensaje::Informacion, TJuegoBotones::OkCancelar);
  if (respuesta == TBoton::Ok) {
    // Whether the other copy could be ended is not checked: the lock file is replaced anyway.
    Guardia.TerminarInstanciaAnterior();
    Guardia.BorrarArchivoBloqueo();
    Guardia.HayOtraInstancia();
    return true;
  }
  Guardia.Nombre.clear();
  return false;
}
