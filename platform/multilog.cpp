#include "platform/multilog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

// --- TFileChannel ---------------------------------------------------------------------------

TFileChannel::~TFileChannel() = default;

void TFileChannel::Escribir(const QByteArray& linea) {
  // Opened once, in append mode and unbuffered: each line is one write at the end of the file, so
  // readers see it at once, without the open and close per line that dominated a sale line's cost.
  // A failed open is tried again with the next line.
  if (!m_abierto) {
    auto f = std::make_unique<QFile>(m_archivo);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    m_abierto = std::move(f);
  }
  if (m_abierto->write(linea) != linea.size()) m_abierto.reset();  // reopened with the next line
}

void TFileChannel::Abrir(const QDateTime& ahora, const QString& aplicacion) {
  const QLocale local = QLocale::system();
  const QString momento = local.toString(ahora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          ahora.time().toString(QStringLiteral("hh:mm:ss"));
  Escribir((QStringLiteral("=== Log Session Started at ") + momento + QStringLiteral(" by ") +
            aplicacion + QStringLiteral(" ===\n"))
               .toUtf8());
}

void TFileChannel::Entregar(const TMensajeLog& mensaje) {
  Escribir((mensaje.Momento.time().toString(QStringLiteral("hh:mm:ss:zzz")) + QLatin1Char(' ') +
            mensaje.Texto + QLatin1Char('\n'))
               .toUtf8());
}

// --- TIPCChannel ----------------------------------------------------------------------------

TIPCChannel::TIPCChannel(const QString& nombre) {
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (carpeta.isEmpty()) carpeta = QDir::tempPath();
  m_ruta = QDir(carpeta).filePath(nombre);
}

TIPCChannel::~TIPCChannel() {
  if (m_fd >= 0) ::close(m_fd);
}

namespace {
qint64 MsMonotono() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

bool TIPCChannel::Escuchando() const {
  if (m_fd >= 0 || m_ultimoIntento == 0) return true;
  return MsMonotono() - m_ultimoIntento >= 1000;
}

void TIPCChannel::Entregar(const TMensajeLog& mensaje) {
  if (m_fd < 0) {
    const qint64 ahora = MsMonotono();
    if (m_ultimoIntento != 0 && ahora - m_ultimoIntento < 1000) return;
    m_ultimoIntento = ahora;
    const QByteArray ruta = QFile::encodeName(m_ruta);
    sockaddr_un dir{};
    if (size_t(ruta.size()) >= sizeof(dir.sun_path)) return;
    dir.sun_family = AF_UNIX;
    std::memcpy(dir.sun_path, ruta.constData(), size_t(ruta.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
      ::close(fd);
      return;
    }
    m_fd = fd;
  }
  const QByteArray linea = (QString::number(mensaje.Tipo) + QLatin1Char('\t') +
                            mensaje.Momento.toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                            mensaje.Texto + QLatin1Char('\n'))
                               .toUtf8();
  const ssize_t n = ::send(m_fd, linea.constData(), size_t(linea.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
    ::close(m_fd);
    m_fd = -1;
  }
}

// --- TLogger --------------------------------------------------------------------------------

void TLogger::AgregarCanal(std::shared_ptr<TCanalLog> canal) {
  QMutexLocker l(&m_lock);
  m_canales.push_back(std::move(canal));
}

void TLogger::Vaciar() {
  QMutexLocker l(&m_lock);
  m_canales.clear();
}

int TLogger::CantidadCanales() const {
  QMutexLocker l(&m_lock);
  return int(m_canales.size());
}

std::shared_ptr<TCanalLog> TLogger::Canal(int posicion) const {
  QMutexLocker l(&m_lock);
  if (posicion < 0 || posicion >= int(m_canales.size())) return nullptr;
  return m_canales[size_t(posicion)];
}

void TLogger::ReemplazarCanal(int posicion, std::shared_ptr<TCanalLog> canal) {
  QMutexLocker l(&m_lock);
  if (posicion >= 0 && posicion < int(m_canales.size())) m_canales[size_t(posicion)] = std::move(canal);
}

bool TLogger::Escuchando(int posicion) const {
  QMutexLocker l(&m_lock);
  if (posicion < 0 || posicion >= int(m_canales.size())) return false;
  const auto& canal = m_canales[size_t(posicion)];
  return canal && canal->Escuchando();
}

bool TLogger::EnviarA(int posicion, const TMensajeLog& mensaje) {
  QMutexLocker l(&m_lock);
  if (posicion < 0 || posicion >= int(m_canales.size())) return false;
  if (m_canales[size_t(posicion)]) m_canales[size_t(posicion)]->Entregar(mensaje);
  return true;
}

void TLogger::Enviar(const TMensajeLog& mensaje) {
  QMutexLocker l(&m_lock);
  for (auto& canal : m_canales)
    if (canal) canal->Entregar(mensaje);
}
