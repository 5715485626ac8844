#include "tests/support/impresoras_prueba.h"

#include "platform/uimpresoracups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool SePuedeTomar(int puerto) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(quint16(puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int si = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
  ::close(s);
  return ok;
}

// A port of 127.0.0.1 kept for the caller until it closes Reserva: a lock file per port, held for
// the fixture's life (and dropped with the process), keeps other runs of the tests off it, and the
// ports are taken below the range the system hands out by itself (outgoing connections, port 0),
// so no other program is given it between the probe and the printer's own bind. Ports skipped
// are those already in the caller's list (one that a printer could not take).
int ReservarPuerto(int& Reserva, const QList<int>& Evitar) {
  int desde = 20000, hasta = 32767;
  QFile rango(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
  if (rango.open(QIODevice::ReadOnly)) {
    const int primero = QString::fromLatin1(rango.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt();
    if (primero > 3000) hasta = primero - 1;
    desde = std::min(desde, hasta - 1000);
  }
  // Runs side by side start at different places of the range, so they rarely probe the same port.
  const int largo = hasta - desde + 1;
  const int inicio = int(::getpid() % largo);
  for (int i = 0; i < largo; ++i) {
    const int puerto = desde + (inicio + i) % largo;
    if (Evitar.contains(puerto)) continue;
    const QByteArray ruta = QByteArray("/tmp/mostrova-puerto-") + QByteArray::number(puerto) + ".lock";
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !SePuedeTomar(puerto)) {
      ::close(fd);
      continue;
    }
    Reserva = fd;
    return puerto;
  }
  throw std::runtime_error("no free port for the IPP printer");
}

// Whether a process holds the file open (its descriptors, as /proc lists them).
bool AbiertoPor(qint64 Pid, const QString& Archivo) {
  const QString canonico = QFileInfo(Archivo).canonicalFilePath();
  QDir fds(QStringLiteral("/proc/%1/fd").arg(Pid));
  for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonico) return true;
  return false;
}

bool Atiende(int puerto) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(quint16(puerto));
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
  ::close(s);
  return ok;
}

QString Programa(const QString& nombre) {
  QString ruta = QStandardPaths::findExecutable(nombre);
  if (ruta.isEmpty()) ruta = QStandardPaths::findExecutable(nombre, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  if (ruta.isEmpty()) throw std::runtime_error(("missing program " + nombre).toStdString());
  return ruta;
}

}  // namespace

TImpresoraIPPPrueba::TImpresoraIPPPrueba(const QString& Nombre)
    : m_nombre(Nombre), m_dir(std::make_unique<QTemporaryDir>()) {
  QDir().mkpath(m_dir->filePath(QStringLiteral("trabajos")));
  m_bus = std::make_unique<QProcess>();
  m_bus->start(Programa(QStringLiteral("dbus-daemon")),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!m_bus->waitForStarted(5000) || !m_bus->waitForReadyRead(5000))
    throw std::runtime_error("dbus-daemon did not start");
  const QString bus = QString::fromUtf8(m_bus->readLine()).trimmed();

  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus);
  // A port some other program took past the probe makes the printer exit: the next one is tried.
  QList<int> tomados;
  for (int intento = 0; intento < 5; ++intento) {
    if (m_reserva >= 0) ::close(m_reserva);
    m_reserva = -1;
    m_puerto = ReservarPuerto(m_reserva, tomados);
    m_impresora = std::make_unique<QProcess>();
    m_impresora->setProcessEnvironment(entorno);
    m_impresora->setStandardOutputFile(QProcess::nullDevice());
    m_impresora->setStandardErrorFile(QProcess::nullDevice());
    m_impresora->start(Programa(QStringLiteral("ippeveprinter")),
                       {QStringLiteral("-n"), QStringLiteral("localhost"), QStringLiteral("-p"),
                        QString::number(m_puerto), QStringLiteral("-d"), m_dir->filePath(QStringLiteral("trabajos")),
                        QStringLiteral("-k"), QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-f"),
                        QStringLiteral("application/vnd.cups-raw,application/pdf"), m_nombre});
    if (!m_impresora->waitForStarted(5000)) throw std::runtime_error("ippeveprinter did not start");
    QElapsedTimer t;
    t.start();
    while (!Atiende(m_puerto) && m_impresora->state() == QProcess::Running) {
      if (t.elapsed() > 10000) throw std::runtime_error("ippeveprinter does not answer");
      QThread::msleep(50);
    }
    if (m_impresora->state() == QProcess::Running) break;
    tomados << m_puerto;
  }
  if (!m_impresora || m_impresora->state() != QProcess::Running)
    throw std::runtime_error("ippeveprinter does not answer");
  RegistrarImpresoraIPP(m_nombre, Uri());
}

TImpresoraIPPPrueba::~TImpresoraIPPPrueba() {
  QuitarImpresoraIPP(m_nombre);
  Detener();
  if (m_bus && m_bus->state() != QProcess::NotRunning) {
    m_bus->terminate();
    m_bus->waitForFinished(3000);
  }
  if (m_reserva >= 0) ::close(m_reserva);
}

QString TImpresoraIPPPrueba::Uri() const {
  return QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(m_puerto);
}

void TImpresoraIPPPrueba::Detener() {
  if (m_impresora && m_impresora->state() != QProcess::NotRunning) {
    m_impresora->terminate();
    if (!m_impresora->waitForFinished(3000)) {
      m_impresora->kill();
      m_impresora->waitForFinished(3000);
    }
  }
}

QStringList TImpresoraIPPPrueba::Trabajos() const {
  QDir dir(m_dir->filePath(QStringLiteral("trabajos")));
  QStringList archivos = dir.entryList(QDir::Files);
  // Files still being received carry no id prefix yet; jobs are "<id>-<title>.<ext>".
  QStringList trabajos;
  for (const QString& a : archivos)
    if (!a.isEmpty() && a.at(0).isDigit() && a.contains(QLatin1Char('-'))) trabajos << a;
  std::sort(trabajos.begin(), trabajos.end(), [](const QString& a, const QString& b) {
    return a.section(QLatin1Char('-'), 0, 0).toInt() < b.section(QLatin1Char('-'), 0, 0).toInt();
  });
  return trabajos;
}

QByteArray TImpresoraIPPPrueba::Contenido(const QString& Archivo) const {
  QFile f(m_dir->filePath(QStringLiteral("trabajos/") + Archivo));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList TImpresoraIPPPrueba::EsperarTrabajos(int Cantidad, int msTiempo) const {
  QElapsedTimer t;
  t.start();
  // A job's file is named when the printer starts receiving it and is complete once the printer
  // has closed it: the jobs counted are those the printer no longer holds open.
  const qint64 pid = m_impresora && m_impresora->state() == QProcess::Running ? m_impresora->processId() : 0;
  auto completos = [&] {
    QStringList listos;
    for (const QString& a : Trabajos())
      if (pid == 0 || !AbiertoPor(pid, m_dir->filePath(QStringLiteral("trabajos/") + a))) listos << a;
    return listos;
  };
  QStringList trabajos = completos();
  while ((trabajos.size() < Cantidad || trabajos.size() < Trabajos().size()) && t.elapsed() < msTiempo) {
    QThread::msleep(20);
    trabajos = completos();
  }
  return trabajos;
}

int TImpresoraIPPPrueba::Copias(const QString& Archivo) const {
  const QString prueba = m_dir->filePath(QStringLiteral("copias.test"));
  {
    QFile f(prueba);
    if (!f.open(QIODevice::WriteOnly)) return -1;
    f.write("{\n  NAME \"copies\"\n  OPERATION Get-Job-Attributes\n  GROUP operation-attributes-tag\n"
            "  ATTR charset attributes-charset utf-8\n  ATTR naturalLanguage attributes-natural-language en\n"
            "  ATTR uri printer-uri $uri\n  ATTR integer job-id $job_id\n  ATTR name requesting-user-name $user\n"
            "  ATTR keyword requested-attributes copies\n  STATUS successful-ok\n  DISPLAY copies\n}\n");
  }
  QProcess ipptool;
  ipptool.start(Programa(QStringLiteral("ipptool")),
                {QStringLiteral("-d"), QStringLiteral("job_id=") + Archivo.section(QLatin1Char('-'), 0, 0), Uri(), prueba});
  if (!ipptool.waitForFinished(10000) || ipptool.exitCode() != 0) return -1;
  // "copies", a rule of dashes, then the value.
  const QStringList lineas = QString::fromUtf8(ipptool.readAllStandardOutput()).split(QLatin1Char('\n'));
  bool ok = false;
  const int copias = lineas.size() > 2 ? lineas[2].trimmed().toInt(&ok) : -1;
  return ok ? copias : -1;
}

// --- Network printer ---------------------------------------------------------------------------

TImpresoraRedPrueba::TImpresoraRedPrueba() { Reanudar(); }

TImpresoraRedPrueba::TImpresoraRedPrueba(const QString& Host, int Puerto)
    : m_host(Host), m_puerto(Puerto), m_elegida(true) {
  Reanudar();
}

TImpresoraRedPrueba::~TImpresoraRedPrueba() {
  Detener();
  if (m_relleno >= 0) ::close(m_relleno);
  if (m_reserva >= 0) ::close(m_reserva);
}

void TImpresoraRedPrueba::Reanudar() {
  if (m_hilo.joinable()) return;
  if (m_elegida) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_port = htons(quint16(m_puerto));
    const int si = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    if (::inet_pton(AF_INET, m_host.toLatin1().constData(), &dir.sin_addr) != 1 ||
        ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(s, 16) != 0) {
      ::close(s);
      throw std::runtime_error("loopback address and port taken: " + m_host.toStdString() + ":" +
                               std::to_string(m_puerto));
    }
    socklen_t largo = sizeof dir;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    m_puerto = ntohs(dir.sin_port);
    m_escucha = s;
    m_fin = false;
    m_hilo = std::thread([this] { Escuchar(); });
    return;
  }
  const int desde = m_host.isEmpty() ? 2 : m_host.section(QLatin1Char('.'), 3).toInt();
  // 127.0.0.254 is never taken: tests use its port 9100 as a printer nobody answers.
  const int hasta = m_host.isEmpty() ? 253 : desde;
  for (int n = desde; n <= hasta && m_escucha < 0; ++n) {
    // The address stays this fixture's while it is stopped too: a lock file per address, held
    // for the fixture's life (and dropped with the process), keeps other runs off it.
    if (m_reserva < 0) {
      const QByteArray ruta = QByteArray("/tmp/mostrova-impresora-red-127.0.0.") + QByteArray::number(n) + ".lock";
      const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        continue;
      }
      m_reserva = fd;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_port = htons(9100);
    dir.sin_addr.s_addr = htonl((127u << 24) | unsigned(n));
    // Address reuse lets a restart take its address back past closed connections; Linux still
    // refuses a second listener on the same address, so runs side by side take different ones.
    const int si = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    if (::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && ::listen(s, 16) == 0) {
      m_escucha = s;
      m_host = QStringLiteral("127.0.0.%1").arg(n);
    } else {
      ::close(s);
      if (m_host.isEmpty()) {
        ::close(m_reserva);
        m_reserva = -1;
      }
    }
  }
  if (m_escucha < 0) throw std::runtime_error("no free loopback address for port 9100");
  m_fin = false;
  m_hilo = std::thread([this] { Escuchar(); });
}

void TImpresoraRedPrueba::Detener() {
  m_fin = true;
  if (m_hilo.joinable()) m_hilo.join();
  if (m_escucha >= 0) ::close(m_escucha);
  m_escucha = -1;
}

void TImpresoraRedPrueba::Escuchar() {
  while (!m_fin) {
    pollfd p{m_escucha, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int conexion = ::accept(m_escucha, nullptr, nullptr);
    if (conexion < 0) continue;
    QByteArray leido;
    char bloque[4096];
    for (;;) {
      pollfd q{conexion, POLLIN, 0};
      if (::poll(&q, 1, 10000) <= 0) break;
      const ssize_t n = ::recv(conexion, bloque, sizeof bloque, 0);
      if (n <= 0) break;
      leido.append(bloque, n);
    }
    ::close(conexion);
    QMutexLocker l(&m_mutex);
    m_recibidos << leido;
  }
}

void TImpresoraRedPrueba::Retener() {
  if (m_escucha < 0 || m_relleno >= 0) return;
  m_fin = true;
  if (m_hilo.joinable()) m_hilo.join();
  // A queue of one, filled by a connection nobody accepts: Linux then drops the next
  // connections' first packets, and their connect waits for a retry.
  ::listen(m_escucha, 0);
  m_relleno = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  socklen_t largo = sizeof dir;
  ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
  if (::connect(m_relleno, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0)
    throw std::runtime_error("the held listener's queue could not be filled");
}

void TImpresoraRedPrueba::Soltar() {
  if (m_relleno < 0) return;
  ::listen(m_escucha, 16);
  ::close(m_relleno);
  m_relleno = -1;
  m_fin = false;
  m_hilo = std::thread([this] { Escuchar(); });
}

QList<QByteArray> TImpresoraRedPrueba::Recibidos() const {
  QMutexLocker l(&m_mutex);
  return m_recibidos;
}

QList<QByteArray> TImpresoraRedPrueba::EsperarRecibidos(int Cantidad, int msTiempo) const {
  QElapsedTimer t;
  t.start();
  while (Recibidos().size() < Cantidad && t.elapsed() < msTiempo) QThread::msleep(20);
  return Recibidos();
}
