/*
 * Passes log messages to a list of channels, one appending to a file and one sending to a local
 * socket. Under one lock the logger hands each message to its channels, then raises a flag that
 * wakes a background thread. That thread waits briefly so that nearby lines share a write, then
 * has the channels flush what they hold. The file channel gathers bytes in memory between flushes,
 * while the socket channel sends at once and drops what it cannot deliver.
 */
#include "platform/multilog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

// --- TFileChannel ---------------------------------------------------------------------------

namespace {
constexpr qsizetype kMaximoPendiente = 64 * 1024;
// A line that cannot be written is kept for the next attempt, up to this much: a log folder that
// stays unwritable must not grow the program's memory without end.
constexpr qsizetype kMaximoRetenido = 4 * 1024 * 1024;

// "hh:mm:ss:zzz ", written by hand: a log line's moment is formatted on every line.
void FormatearHora(char (&b)[13], const QTime& t) {
  // Fills exactly 13 characters with no terminating zero, so the caller appends by size: 9:05:03
  // and 7 ms gives "09:05:03:007 ".
  const int h = t.hour(), m = t.minute(), s = t.second(), ms = t.msec();
  b[0] = char('0' + h / 10), b[1] = char('0' + h % 10), b[2] = ':';
  b[3] = char('0' + m / 10), b[4] = char('0' + m % 10), b[5] = ':';
  b[6] = char('0' + s / 10), b[7] = char('0' + s % 10), b[8] = ':';
  b[9] = char('0' + ms / 100), b[10] = char('0' + ms / 10 % 10), b[11] = char('0' + ms % 10), b[12] = ' ';
}
}  // namespace

TFileChannel::~TFileChannel() { Descargar(); }

void TFileChannel::Escribir(const QByteArray& linea) {
  m_pendiente.append(linea);
  if (m_pendiente.size() >= kMaximoPendiente) Descargar();
}

// Whatever a failed open or write leaves stays at the front of the buffer, so later lines follow
// it in order when the next call tries again.
void TFileChannel::Descargar() {
  if (m_pendiente.isEmpty()) return;
  // Opened once, in append mode: each batch is one write at the end of the file.
  if (!m_abierto) {
    auto f = std::make_unique<QFile>(m_archivo);
    if (f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) m_abierto = std::move(f);
  }
  if (m_abierto) {
    const qint64 escritos = m_abierto->write(m_pendiente);
    if (escritos == m_pendiente.size()) {
      m_pendiente.clear();
    } else {
      // After a short write only the unwritten tail is kept, so nothing is repeated: 60 of 100
      // bytes written leaves 40. An error returns -1 and keeps all of them.
      if (escritos > 0) m_pendiente.remove(0, qsizetype(escritos));
      m_abierto.reset();  // reopened with the next batch
    }
  }
  // Checked after the attempt, so only bytes that could not be written are dropped, and then the
  // whole buffer goes, not just its oldest lines.
  if (m_pendiente.size() > kMaximoRetenido) m_pendiente.clear();
}

void TFileChannel::Abrir(const QDateTime& ahora, const QString& aplicacion) {
  const QLocale local = QLocale::system();
  const QString momento = local.toString(ahora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          ahora.time().toString(QStringLiteral("hh:mm:ss"));
  Escribir((QStringLiteral("=== Log Session Started at ") + momento + QStringLiteral(" by ") +
            aplicacion + QStringLiteral(" ===\n"))
               .toUtf8());
  Descargar();  // the day's file exists from the session's start
}

void TFileChannel::Entregar(const TMensajeLog& mensaje) {
  // Formatted straight into the pending lines: no line of its own, no UTF-8 copy of the text.
  if (mensaje.Momento != m_ultimoMomento || !m_ultimoMomento.isValid()) {
    // Messages that share a moment reuse the formatted text; the validity test makes sure the
    // buffer is filled before its first use.
    FormatearHora(m_hora, mensaje.Momento.time());
    m_ultimoMomento = mensaje.Momento;
  }
  m_pendiente.append(m_hora, sizeof m_hora);
  const qsizetype antes = m_pendiente.size();
  QStringEncoder utf8(QStringEncoder::Utf8);
  // The required space is an upper bound for the encoded text, so the buffer is grown to it first
  // and then cut back to where the encoder stopped.
  m_pendiente.resize(antes + utf8.requiredSpace(mensaje.Texto.size()));
  char* fin = utf8.appendToBuffer(m_pendiente.data() + antes, mensaje.Texto);
  m_pendiente.resize(qsizetype(fin - m_pendiente.constData()));
  m_pendiente.append('\n');
  if (m_pendiente.size() >= kMaximoPendiente) Descargar();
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

// Also true before the first attempt and once a second has passed since a failed one, because the
// next message would then try to connect.
bool TIPCChannel::Escuchando() const {
  if (m_fd >= 0 || m_ultimoIntento == 0) return true;
  return MsMonotono() - m_ultimoIntento >= 1000;
}

void TIPCChannel::Entregar(const TMensajeLog& mensaje) {
  if (m_fd < 0) {
    const qint64 ahora = MsMonotono();
    // While nobody listens, at most one connection attempt is made per second; messages in between
    // are dropped without building their line.
    if (m_ultimoIntento != 0 && ahora - m_ultimoIntento < 1000) return;
    m_ultimoIntento = ahora;
    const QByteArray ruta = QFile::encodeName(m_ruta);
    sockaddr_un dir{};
    // A path that fills the whole array is refused too, which leaves a zero byte from the
    // initialised structure after the copied path.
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
                            mensaje.Momento.date().toString(Qt::ISODate) + QLatin1Char('T') +
                            mensaje.Momento.time().toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                            mensaje.Texto + QLatin1Char('\n'))
                               .toUtf8();
  const ssize_t n = ::send(m_fd, linea.constData(), size_t(linea.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
  // A full socket buffer loses this line but keeps the connection; any other error closes it, and
  // a later message reconnects.
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
    ::close(m_fd);
    m_fd = -1;
  }
}

// --- TLogger --------------------------------------------------------------------------------

TLogger::~TLogger() {
  {
    // The flag is set under the writer's mutex so that the change cannot fall between the writer's
    // test and its sleep, where the wake-up would be missed.
    std::lock_guard<std::mutex> l(m_mutexEscritor);
    m_detener = true;
  }
  m_despertar.notify_all();
  if (m_escritor.joinable()) m_escritor.join();
  // With the writer joined, this writes the lines that arrived after its last flush.
  Descargar();
}

void TLogger::AvisarPendiente() {
  // Only the first message after a flush gets past this line; the thread itself is started by the
  // first message of all.
  if (m_pendiente.exchange(true)) return;  // the writer already knows
  std::lock_guard<std::mutex> l(m_mutexEscritor);
  if (m_detener) return;
  if (!m_escritor.joinable()) m_escritor = std::thread([this] { Escritor(); });
  m_despertar.notify_one();
}

void TLogger::Escritor() {
  std::unique_lock<std::mutex> l(m_mutexEscritor);
  while (!m_detener) {
    m_despertar.wait(l, [this] { return m_detener || m_pendiente.load(); });
    if (m_detener) break;
    // Lines given in the next moment go out in the same write.
    m_despertar.wait_for(l, std::chrono::milliseconds(kDemoraDescargaMs), [this] { return m_detener; });
    // Released before flushing because senders hold m_lock when they take this mutex; taking the
    // two in the opposite order here could deadlock.
    l.unlock();
    Descargar();
    l.lock();
  }
}

void TLogger::Descargar() {
  QMutexLocker l(&m_lock);
  // Cleared under the lock that senders hold while delivering, so a line is either flushed below
  // or raises the flag again.
  m_pendiente = false;
  for (auto& canal : m_canales)
    if (canal) canal->Descargar();
}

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
  // An empty slot takes no message, yet the call still returns true: the result only tells whether
  // the position exists.
  if (m_canales[size_t(posicion)]) m_canales[size_t(posicion)]->Entregar(mensaje);
  AvisarPendiente();
  return true;
}

void TLogger::Enviar(const TMensajeLog& mensaje) {
  QMutexLocker l(&m_lock);
  for (auto& canal : m_canales)
    if (canal) canal->Entregar(mensaje);
  AvisarPendiente();
}
