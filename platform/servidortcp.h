#pragma once
// The program's own small TCP server layer on POSIX sockets, for the servers whose bytes are
// fixed (the HTTP server on port 8000, the price-checker terminals): a listening socket that
// waits for connections with a poll time-out, and an accepted connection with a buffered reader
// of lines and counted bytes, each read bounded by a deadline and a size.
//
// - Every wait is a poll with a time-out; nothing blocks without end.
// - Writes use MSG_NOSIGNAL: a client that leaves never raises SIGPIPE, the write just fails.
// - The listening socket sets SO_REUSEADDR (a restart binds at once), never SO_REUSEPORT (a
//   second program on the same port must fail to bind, not share it).
// - Apagar may be called from any thread: it shuts the connection both ways, so a read blocked
//   in another thread returns at once with Cerrada.
// Nothing here raises; results say what happened.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>

using TRelojTCP = std::chrono::steady_clock;
using TLimiteTCP = TRelojTCP::time_point;

// A deadline Milisegundos from now.
inline TLimiteTCP LimiteEn(qint64 Milisegundos) { return TRelojTCP::now() + std::chrono::milliseconds(Milisegundos); }

enum class TLecturaTCP {
  Ok,
  Cerrada,        // the peer closed (or Apagar was called) before the read completed
  TiempoAgotado,  // the deadline passed first
  Excedida,       // a line longer than its bound
  Error           // a socket error
};

class TConexionTCP {
public:
  // Adopts an accepted (connected) socket; it is closed when the object goes.
  explicit TConexionTCP(int Descriptor);
  ~TConexionTCP();
  TConexionTCP(const TConexionTCP&) = delete;
  TConexionTCP& operator=(const TConexionTCP&) = delete;

  // One line ended by LF, without the LF and a CR before it. A line of more than Maximo bytes
  // gives Excedida (what was read of it is dropped; the connection should be closed).
  TLecturaTCP LeerLinea(QByteArray& Linea, int Maximo, TLimiteTCP Limite);
  // Exactly Cantidad bytes appended to Destino; the buffer grows only as bytes arrive. On
  // anything but Ok, Destino holds what did arrive.
  TLecturaTCP LeerBytes(QByteArray& Destino, qint64 Cantidad, TLimiteTCP Limite);
  // Waits until at least one byte can be read (already buffered or on the socket).
  TLecturaTCP EsperarDatos(TLimiteTCP Limite);
  // Sends every byte; false when the connection failed (the peer left, Apagar was called).
  bool Enviar(const QByteArray& Datos);
  // The same, given up (false) when every byte is not handed to the kernel by Limite: a peer
  // that stops reading holds the sender no longer than that.
  bool Enviar(const QByteArray& Datos, TLimiteTCP Limite);
  // Whether the kernel holds bytes (or the peer's close) not yet read; any thread may ask,
  // the bytes already taken into this object's buffer are not counted.
  bool LlegadasSinLeer() const;
  // Shuts the connection both ways; reads and writes of any thread fail from now on.
  void Apagar();
  bool Apagada() const { return m_apagada.load(); }

  // The numeric addresses of the two ends ("127.0.0.1"); empty when they cannot be read.
  QString DireccionLocal() const;
  QString DireccionRemota() const;
  int Descriptor() const { return m_fd; }

private:
  // Reads what the socket has into the buffer, waiting at most until Limite.
  TLecturaTCP Llenar(TLimiteTCP Limite);

  int m_fd = -1;
  std::atomic<bool> m_apagada{false};
  QByteArray m_buffer;
  qsizetype m_inicio = 0;  // first unread byte of m_buffer
};

class TEscuchaTCP {
public:
  TEscuchaTCP() = default;
  ~TEscuchaTCP();
  TEscuchaTCP(const TEscuchaTCP&) = delete;
  TEscuchaTCP& operator=(const TEscuchaTCP&) = delete;

  // Binds Direccion (numeric IPv4, "0.0.0.0" for every interface) and Puerto (0: a free one)
  // and listens. LingerMs >= 0 enables linger with that time (rounded up to whole seconds).
  // False, with the reason in Error, when the socket cannot be created, bound or listened on.
  [[nodiscard]] bool Escuchar(const QString& Direccion, int Puerto, int LingerMs = -1, QString* Error = nullptr);
  // Waits at most EsperaMs for a connection and accepts it: its descriptor, or -1 when none
  // came (or the accept failed, which callers ignore).
  int Aceptar(int EsperaMs);
  // The bound port; 0 when not listening.
  int Puerto() const { return m_puerto; }
  bool Abierta() const { return m_fd >= 0; }
  void Cerrar();

private:
  int m_fd = -1;
  int m_puerto = 0;
};
