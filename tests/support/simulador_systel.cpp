/*
 * Serves a pseudo-terminal and a loopback TCP client from one thread, taking a pause on the line,
 * not an end byte, as the end of a message. Servir collects bytes per side and hands each finished
 * message to Atender, which splits it, journals it and sends the scripted or default answer.
 * Journal and scripts are shared with the test's thread under a mutex. A pipe wakes the thread for
 * shutdown, because its poll may have no timeout.
 */
#include "tests/support/simulador_systel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

#include <vector>

namespace {

// How long the line stays quiet before what came counts as one message. Well below the shortest
// reply window the tests give the upload, which waits that long for the first byte of a reply.
constexpr int kPausaFinMensajeMs = 25;

// Between the pieces of an answer sent in pieces: a fraction of that same reply window.
constexpr int kPausaEntrePartesMs = 40;

using TReloj = std::chrono::steady_clock;

// Serves both kinds of descriptor: send with MSG_NOSIGNAL turns a closed peer into an error
// instead of SIGPIPE, and ENOTSOCK, which the pseudo-terminal gives, leads to a plain write.
void EscribirTodo(int Fd, const QByteArray& Bytes) {
  qsizetype hecho = 0;
  while (hecho < Bytes.size()) {
    const ssize_t n = ::send(Fd, Bytes.constData() + hecho, size_t(Bytes.size() - hecho), MSG_NOSIGNAL);
    if (n > 0) {
      hecho += n;
    } else if (n < 0 && errno == ENOTSOCK) {
      const ssize_t w = ::write(Fd, Bytes.constData() + hecho, size_t(Bytes.size() - hecho));
      if (w > 0) hecho += w;
      else if (w < 0 && errno != EAGAIN && errno != EINTR) return;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    }
  }
}

// The bytes one side has sent since its last message.
struct TEntrada {
  // -1 while no client is connected.
  int Fd = -1;
  bool PorTCP = false;
  QByteArray Pendiente;
  // Meaningful only while Pendiente holds bytes.
  TReloj::time_point Ultimo;
};

}  // namespace

TSimuladorSystel::TSimuladorSystel() = default;

// The flag is set before the byte is written, so the woken thread finds it set. The descriptors
// are closed after the join, as Servir polls them until it returns.
TSimuladorSystel::~TSimuladorSystel() {
  m_fin = true;
  if (m_despertar[1] >= 0) {
    const char c = 0;
    (void)!::write(m_despertar[1], &c, 1);
  }
  if (m_hilo.joinable()) m_hilo.join();
  if (m_escucha >= 0) ::close(m_escucha);
  for (int fd : m_despertar)
    if (fd >= 0) ::close(fd);
}

// The thread starts last, once the descriptors it polls and the port are in place.
bool TSimuladorSystel::Iniciar() {
  if (!m_pty.Valido() || ::pipe(m_despertar) != 0) return false;
  m_escucha = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_escucha < 0) return false;
  const int si = 1;
  ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = 0;
  if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(m_escucha, 4) != 0)
    return false;
  socklen_t largo = sizeof dir;
  ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
  m_puerto = ntohs(dir.sin_port);
  m_hilo = std::thread([this] { Servir(); });
  return true;
}

// Replaces what was left of the command's earlier script.
void TSimuladorSystel::Guion(const QByteArray& Comando, const QList<TRespuestaSystel>& Respuestas) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_guion[Comando] = Respuestas;
}

void TSimuladorSystel::RespuestaPorDefecto(const TRespuestaSystel& Respuesta) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_porDefecto = Respuesta;
}

QList<TMensajeSystelRecibido> TSimuladorSystel::Diario() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_diario;
}

QList<QByteArray> TSimuladorSystel::Comandos() const {
  QList<QByteArray> r;
  for (const TMensajeSystelRecibido& m : Diario()) r << m.Comando;
  return r;
}

void TSimuladorSystel::Servir() {
  TEntrada pty{m_pty.Maestro(), false, {}, {}};
  TEntrada cliente;
  cliente.PorTCP = true;
  while (!m_fin) {
    // The positions are fixed: 0 wake-up pipe, 1 listener, 2 pseudo-terminal, 3 the client when
    // there is one.
    std::vector<pollfd> fds{{m_despertar[0], POLLIN, 0}, {m_escucha, POLLIN, 0}, {pty.Fd, POLLIN, 0}};
    if (cliente.Fd >= 0) fds.push_back({cliente.Fd, POLLIN, 0});

    // Wait for bytes, or until the oldest unfinished message has been quiet long enough.
    int espera = -1;
    const auto ahora = TReloj::now();
    for (const TEntrada* e : {&pty, &cliente}) {
      if (e->Pendiente.isEmpty()) continue;
      const auto pasado = std::chrono::duration_cast<std::chrono::milliseconds>(ahora - e->Ultimo).count();
      // A message quiet for 10 ms has 15 left. The floor of 0 matters, because a negative timeout
      // would make poll wait without limit.
      const int resta = int(std::max<long long>(0, kPausaFinMensajeMs - pasado));
      espera = espera < 0 ? resta : std::min(espera, resta);
    }
    if (::poll(fds.data(), nfds_t(fds.size()), espera) < 0 && errno != EINTR) return;
    if (m_fin) return;

    if (fds[1].revents & POLLIN) {
      const int nuevo = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
      if (nuevo >= 0) {
        // One scale serves one connection: a new one replaces a connection the upload gave up.
        if (cliente.Fd >= 0) ::close(cliente.Fd);
        cliente.Fd = nuevo;
        // Bytes from the replaced connection must not begin the new one's first message.
        cliente.Pendiente.clear();
        ++m_conexiones;
      }
    }
    auto leer = [](TEntrada& e, short eventos, bool cerrarAlFinal) {
      if (!(eventos & (POLLIN | POLLHUP | POLLERR))) return;
      char bloque[512];
      const ssize_t n = ::read(e.Fd, bloque, sizeof bloque);
      if (n > 0) {
        e.Pendiente.append(bloque, n);
        e.Ultimo = TReloj::now();
      } else if (cerrarAlFinal && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
        ::close(e.Fd);
        e.Fd = -1;
        e.Pendiente.clear();
      }
    };
    // A failed read does not close the pseudo-terminal: on Linux the master reports an error while
    // no one holds the slave open, and the program may open it again later.
    leer(pty, fds[2].revents, false);
    // A client accepted when there was none has no entry in fds yet; it is read on the next pass.
    if (cliente.Fd >= 0 && fds.size() > 3) leer(cliente, fds[3].revents, true);

    const auto luego = TReloj::now();
    for (TEntrada* e : {&pty, &cliente}) {
      if (e->Pendiente.isEmpty() || e->Fd < 0) continue;
      // Bytes read in this pass have just renewed Ultimo, so a message still arriving is put off.
      if (luego - e->Ultimo < std::chrono::milliseconds(kPausaFinMensajeMs)) continue;
      const QByteArray mensaje = e->Pendiente;
      e->Pendiente.clear();
      // False asks for the connection to be dropped; on the pseudo-terminal that amounts to no
      // answer.
      if (!Atender(mensaje, e->Fd, e->PorTCP) && e->PorTCP) {
        ::close(e->Fd);
        e->Fd = -1;
      }
    }
  }
  if (cliente.Fd >= 0) ::close(cliente.Fd);
}

// Takes a message as 0x14, a command of one or two bytes, data, and a final XOR of all the bytes
// before it. Returns false only when the script says to cut.
bool TSimuladorSystel::Atender(const QByteArray& Mensaje, int Fd, bool PorTCP) {
  TMensajeSystelRecibido m;
  m.Bytes = Mensaje;
  m.PorTCP = PorTCP;
  if (Mensaje.size() >= 2) {
    char x = 0;
    // For 14 08 1C the XOR of the first two bytes is 1C, equal to the last, so it is valid.
    for (qsizetype i = 0; i + 1 < Mensaje.size(); ++i) x = char(x ^ Mensaje[i]);
    m.XorValido = Mensaje[0] == '\x14' && x == Mensaje.back();
    // After 08 the command takes a second byte: 14 08 c d x gives command 08 c and data d. With
    // three bytes the one after 08 is the checksum, so the command stays at one.
    const qsizetype largoComando = Mensaje.size() >= 4 && Mensaje[1] == '\x08' ? 2 : 1;
    m.Comando = Mensaje.mid(1, largoComando);
    m.Datos = Mensaje.mid(1 + largoComando, Mensaje.size() - 2 - largoComando);
  }
  TRespuestaSystel respuesta;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    m_diario << m;
    QList<TRespuestaSystel>& guion = m_guion[m.Comando];
    // An unscripted command gets an empty list from the map and so the default answer, as does a
    // used-up script.
    respuesta = guion.isEmpty() ? m_porDefecto : guion.takeFirst();
  }
  if (respuesta.Tipo == TRespuestaSystel::TTipo::Cortar) return false;
  // The remaining types send nothing but keep the connection open.
  if (respuesta.Tipo != TRespuestaSystel::TTipo::Texto) return true;
  for (qsizetype i = 0; i < respuesta.Partes.size(); ++i) {
    // The mutex is already released, so a test can read the journal between the pieces.
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kPausaEntrePartesMs));
    EscribirTodo(Fd, respuesta.Partes[i]);
  }
  return true;
}
