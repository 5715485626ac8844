/*
 * Plays the server's half of an SMTP conversation over a loopback socket and takes finished MIME
 * messages apart for checks. Iniciar opens the listening socket and starts a thread that accepts a
 * client, runs Atender until that client is done, and only then accepts the next. Atender fills
 * one envelope per message and files it with the received mail once the final dot arrives. The
 * journal, the refused addresses and the received mail are shared with the test's thread under
 * m_mutex. The MIME functions use no server state and work on whatever bytes they are given.
 */
#include "tests/support/smtp_prueba.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRegularExpression>

namespace {

// One send may take only part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE could end
// the test process.
bool EnviarTodo(int s, const QByteArray& datos) {
  qsizetype hecho = 0;
  while (hecho < datos.size()) {
    const ssize_t n = ::send(s, datos.constData() + hecho, size_t(datos.size() - hecho), MSG_NOSIGNAL);
    if (n <= 0) return false;
    hecho += n;
  }
  return true;
}

// " <ana@x> " gives "ana@x", and "<>" gives an empty text. Without a pair of brackets the trimmed
// text is returned whole.
QString SinAngulos(QByteArray v) {
  v = v.trimmed();
  const int a = v.indexOf('<'), b = v.lastIndexOf('>');
  if (a >= 0 && b > a) v = v.mid(a + 1, b - a - 1);
  return QString::fromUtf8(v);
}

// Splits at the first empty line: headers (unfolded) and body.
TParteMimePrueba Partir(const QByteArray& bytes) {
  TParteMimePrueba p;
  int fin = bytes.indexOf("\r\n\r\n");
  // With no empty line in the bytes everything counts as headers, and a skip of 0 leaves the body
  // empty.
  const int salto = fin >= 0 ? 4 : 0;
  if (fin < 0) fin = bytes.size();
  QByteArray cabeza = bytes.left(fin);
  // Unfolding has to come before the split, or a continuation line would be taken for a header of
  // its own or dropped.
  cabeza.replace("\r\n ", " ").replace("\r\n\t", " ");
  for (const QByteArray& l : cabeza.split('\n')) {
    const QByteArray linea = l.trimmed();
    const int dos = linea.indexOf(':');
    if (dos > 0) p.Cabeceras << qMakePair(linea.left(dos).trimmed().toLower(), linea.mid(dos + 1).trimmed());
  }
  p.Cuerpo = bytes.mid(fin + salto);
  // Only base64 is decoded; a body in another transfer encoding stays as it arrived.
  if (p.Cabecera("content-transfer-encoding").toLower() == "base64") {
    QByteArray limpio = p.Cuerpo;
    limpio.replace("\r", "").replace("\n", "");
    p.Cuerpo = QByteArray::fromBase64(limpio);
  }
  return p;
}

}  // namespace

// The first header of that name wins. A missing header and an empty one both give an empty result.
QByteArray TParteMimePrueba::Cabecera(const QByteArray& nombre) const {
  for (const auto& c : Cabeceras)
    if (c.first == nombre.toLower()) return c.second;
  return {};
}

TParteMimePrueba CabecerasMimePrueba(const QByteArray& mensaje) {
  TParteMimePrueba p = Partir(mensaje);
  p.Cuerpo.clear();
  return p;
}

QList<TParteMimePrueba> PartesMimePrueba(const QByteArray& mensaje) {
  const TParteMimePrueba todo = Partir(mensaje);
  // Matches the quoted and the bare form: boundary="abc" and boundary=abc; both capture abc.
  static const QRegularExpression kLimite(QStringLiteral("boundary=\"?([^\";]+)\"?"));
  const auto m = kLimite.match(QString::fromLatin1(todo.Cabecera("content-type")));
  if (!m.hasMatch()) return {todo};
  const QByteArray limite = "--" + m.captured(1).toLatin1();
  QList<TParteMimePrueba> partes;
  // The body is cut again from the raw message, because Partir may already have decoded its own
  // copy.
  const QByteArray cuerpo = mensaje.mid(mensaje.indexOf("\r\n\r\n") + 4);
  qsizetype desde = cuerpo.indexOf(limite);
  while (desde >= 0) {
    desde += limite.size();
    // Two hyphens right after the boundary mark the closing delimiter, so no part follows.
    if (cuerpo.mid(desde, 2) == "--") break;
    desde = cuerpo.indexOf("\r\n", desde) + 2;
    qsizetype hasta = cuerpo.indexOf("\r\n" + limite, desde);
    if (hasta < 0) break;
    partes << Partir(cuerpo.mid(desde, hasta - desde));
    // The line break before a delimiter belongs to the delimiter, not to the part. Skipping its
    // two bytes puts desde on the next "--boundary".
    desde = hasta + 2;
  }
  return partes;
}

TServidorSmtpPrueba::~TServidorSmtpPrueba() {
  // The flag goes first, then the join, then the close, so the thread never polls a descriptor
  // that is already closed.
  m_fin = true;
  if (m_hilo.joinable()) m_hilo.join();
  if (m_escucha >= 0) ::close(m_escucha);
}

// Port 0 lets the system choose, and getsockname then tells which port it was. A failed bind or
// listen returns 0 and starts no thread.
int TServidorSmtpPrueba::Iniciar() {
  m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
  int uno = 1;
  ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = 0;
  if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(m_escucha, 8) != 0) return 0;
  socklen_t largo = sizeof dir;
  ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
  m_puerto = ntohs(dir.sin_port);
  m_hilo = std::thread([this] {
    while (!m_fin) {
      pollfd p{m_escucha, POLLIN, 0};
      // The short timeout lets the loop look at m_fin again, so the destructor need not wait for a
      // client.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(m_escucha, nullptr, nullptr);
      if (c < 0) continue;
      Atender(c);
      ::close(c);
    }
  });
  return m_puerto;
}

void TServidorSmtpPrueba::RechazarDestinatario(const QString& direccion) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_rechazados << direccion.toLower();
}

QList<TCorreoRecibidoPrueba> TServidorSmtpPrueba::Recibidos() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_recibidos;
}

QStringList TServidorSmtpPrueba::Comandos() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_comandos;
}

void TServidorSmtpPrueba::Atender(int c) {
  // Holds bytes read past the current line. Commands or body lines that arrive together in one
  // read are served from here one by one.
  QByteArray entrada;
  // One line (without CRLF), or false once the peer is gone, the server stops or a wait runs long.
  auto linea = [&](QByteArray& salida) {
    // Counts only silent waits: 200 of 50 ms, about 10 seconds without a byte, end the
    // conversation. Arriving data sets the count back to zero.
    for (int esperas = 0; esperas < 200 && !m_fin;) {
      const int fin = entrada.indexOf("\r\n");
      if (fin >= 0) {
        salida = entrada.left(fin);
        entrada.remove(0, fin + 2);
        return true;
      }
      pollfd p{c, POLLIN, 0};
      const int r = ::poll(&p, 1, 50);
      if (r == 0) {
        ++esperas;
        continue;
      }
      char buf[65536];
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return false;
      entrada.append(buf, int(n));
      esperas = 0;
    }
    return false;
  };
  if (!EnviarTodo(c, "220 127.0.0.1 SMTP de prueba\r\n")) return;
  TCorreoRecibidoPrueba actual;
  QByteArray l;
  while (linea(l)) {
    {
      std::lock_guard<std::mutex> g(m_mutex);
      // Journaled before it is recognised, so refused and unknown commands appear too. Body lines
      // are read in the DATA branch and do not.
      m_comandos << QString::fromUtf8(l);
    }
    const QByteArray verbo = l.left(4).toUpper();
    if (verbo == "EHLO") {
      EnviarTodo(c, "250-127.0.0.1\r\n250-8BITMIME\r\n250 SIZE 10485760\r\n");
    } else if (verbo == "HELO") {
      EnviarTodo(c, "250 127.0.0.1\r\n");
    } else if (l.toUpper().startsWith("MAIL FROM:")) {
      actual = TCorreoRecibidoPrueba{};
      // Cutting at the first space drops parameters: "MAIL FROM:<a@x> SIZE=10" leaves "a@x".
      actual.Remitente = SinAngulos(l.mid(10).split(' ').first());
      EnviarTodo(c, "250 OK\r\n");
    } else if (l.toUpper().startsWith("RCPT TO:")) {
      const QString d = SinAngulos(l.mid(8));
      bool rechazado;
      {
        std::lock_guard<std::mutex> g(m_mutex);
        rechazado = m_rechazados.contains(d.toLower());
      }
      if (rechazado) {
        EnviarTodo(c, "550 5.1.1 Destinatario inexistente\r\n");
      } else {
        actual.Destinatarios << d;
        EnviarTodo(c, "250 OK\r\n");
      }
    } else if (verbo == "DATA") {
      if (actual.Destinatarios.isEmpty()) {
        EnviarTodo(c, "554 Sin destinatarios\r\n");
        continue;
      }
      EnviarTodo(c, "354 Termine con <CRLF>.<CRLF>\r\n");
      QByteArray cuerpo, d;
      bool completo = false;
      while (linea(d)) {
        if (d == ".") {
          completo = true;
          break;
        }
        // Undoes the sender's dot stuffing, so "..hola" becomes ".hola". The test for a lone dot
        // has to come first.
        if (d.startsWith('.')) d.remove(0, 1);
        cuerpo += d + "\r\n";
      }
      // A connection lost in the middle of the body records no message.
      if (!completo) return;
      actual.Mensaje = cuerpo;
      {
        std::lock_guard<std::mutex> g(m_mutex);
        // Stored before the 250 goes out, so a client that has seen the reply will find the
        // message in Recibidos.
        m_recibidos << actual;
      }
      actual = TCorreoRecibidoPrueba{};
      EnviarTodo(c, "250 OK mensaje aceptado\r\n");
    } else if (verbo == "RSET") {
      actual = TCorreoRecibidoPrueba{};
      EnviarTodo(c, "250 OK\r\n");
    } else if (verbo == "NOOP") {
      EnviarTodo(c, "250 OK\r\n");
    } else if (verbo == "QUIT") {
      EnviarTodo(c, "221 Adios\r\n");
      return;
    } else {
      EnviarTodo(c, "502 Comando no implementado\r\n");
    }
  }
}
