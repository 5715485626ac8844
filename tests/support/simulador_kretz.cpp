/*
 * Plays the scale from one background thread that polls a loopback listener with at most one
 * client, and the master side of a pseudo-terminal. Bytes from each source gather in their own
 * buffer, are cut into frames at STX and EOT, parsed, journaled and answered on the descriptor
 * they came from. The mode picks the checksum and parsing variant; the model or the frame's letter
 * picks the field widths. Scripts, noted pauses and the journal are shared with the test's thread
 * under one mutex. A script has to be in place before its frame arrives, since the answer is
 * chosen as soon as the frame is complete.
 */
#include "tests/support/simulador_kretz.h"

#include "data/globales_fiscal.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kSTX = '\x02';
constexpr char kEOT = '\x04';

// The commands each mode knows, the longest first where one starts another.
const QStringList& ComandosCarga() {
  // Entries starting with 0110 match only frames that carry a letter: Analizar takes a letterless
  // 0110 as a PLU record before it looks here.
  static const QStringList c = {QStringLiteral("012003001Depto. 1"), QStringLiteral("01102400001"),
                                QStringLiteral("01109199999"), QStringLiteral("0110300010"),
                                QStringLiteral("01201501"), QStringLiteral("02201501"),
                                QStringLiteral("01102001"), QStringLiteral("012015"),
                                QStringLiteral("022015"), QStringLiteral("012005"),
                                QStringLiteral("011070"), QStringLiteral("011040"),
                                QStringLiteral("011090"), QStringLiteral("010001"),
                                QStringLiteral("01105")};
  return c;
}
const QStringList& ComandosReportTV() {
  static const QStringList c = {QStringLiteral("012003001Depto. 1"), QStringLiteral("0110702002001"),
                                QStringLiteral("014003"), QStringLiteral("014004"),
                                QStringLiteral("014005"), QStringLiteral("012005"),
                                QStringLiteral("010001")};
  return c;
}

// The field widths of a PLU record after its command; -1 takes the rest.
QList<int> AnchosCarga(int Modelo) {
  switch (Modelo) {
    case 0: return {6, 16, 6, 1, 6, 3};
    case 1: return {6, 16, 1, 6, 3};
    case 3: return {6, 6, 26, 26, 5, 1, 7, 6, 52};
    case 4: return {6, 6, 26, 26, 5, 1, 5, 2, 6, 11, 1, 31, 1, 1, 3, 4};
    case 5: return {6, 6, 26, 26, 5, 1, 15, 28};
    // Report TV PLU records are cut by this layout too, whatever model was given.
    case 6: return {6, 6, 26, 26, 5, 1, 6, 10, 1};
    case 7: return {6, 6, 26, 1, 1, 5, 12, 6, 6, 12, 3, 4, 26};
    default: return {-1};
  }
}
QList<int> AnchosEnlace(const QString& Letra) {
  if (Letra == QLatin1String("C") || Letra == QLatin1String("H")) return {6, 26, 6, 1, 6, 6, -1};
  if (Letra == QLatin1String("F")) return {36, 1, 1, 5, 6, 6, 6, 5, 2, 3, 3, -1};
  return {36, 1, 1, 5, 12, 6, 13, -1};
}

// Text beyond the widths is kept as one extra field, so a record that is too long shows in the
// journal: "ABCDEFGHIJ" cut by {6, 3} gives ABCDEF, GHI and J. A short text gives a shorter last
// field and no empty ones after it.
QStringList Cortar(const QString& Texto, const QList<int>& Anchos) {
  QStringList r;
  qsizetype i = 0;
  for (int a : Anchos) {
    if (i >= Texto.size()) break;
    if (a < 0) {
      r << Texto.mid(i);
      i = Texto.size();
      break;
    }
    r << Texto.mid(i, a);
    i += a;
  }
  if (i < Texto.size()) r << Texto.mid(i);
  return r;
}

// Two characters from 0x30 to 0x3F, one per half byte of the sum modulo 256: 427 leaves 171, 0xAB,
// written as ":;".
QByteArray Nibbles(unsigned Suma) {
  const unsigned s = Suma % 256;
  QByteArray r;
  r.append(char(0x30 + (s >> 4)));
  r.append(char(0x30 + (s & 0x0F)));
  return r;
}

}  // namespace

TSimuladorKretz::TSimuladorKretz(TModoSimuladorKretz Modo, int Modelo) : m_modo(Modo), m_modelo(Modelo) {}

// The thread polls the listening socket, so it is joined before the socket is closed. The
// pseudo-terminal stays open for its owner.
TSimuladorKretz::~TSimuladorKretz() {
  Detener();
  if (m_escucha >= 0) ::close(m_escucha);
}

QString TSimuladorKretz::LetraModelo(int Modelo) {
  switch (Modelo) {
    case 0: return QStringLiteral("H");
    case 1: return QStringLiteral("J");
    case 3: case 4: case 5: return QStringLiteral("C");
    case 6: return QStringLiteral("D");
    case 7: return QStringLiteral("F");
    default: return QStringLiteral("H");
  }
}

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. On
// failure m_escucha keeps its value and no thread is started.
int TSimuladorKretz::EscucharTCP() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return 0;
  const int uno = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  dir.sin_port = 0;
  socklen_t largo = sizeof dir;
  if (::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) {
    ::close(s);
    return 0;
  }
  m_escucha = s;
  // TCP and pseudo-terminal share one thread; whichever is set up first starts it.
  if (!m_hilo.joinable()) m_hilo = std::thread([this] { Bucle(); });
  return ntohs(dir.sin_port);
}

void TSimuladorKretz::AtenderPty(int Maestro) {
  m_maestro = Maestro;
  if (!m_hilo.joinable()) m_hilo = std::thread([this] { Bucle(); });
}

// Bucle sees the flag after its current poll, 20 ms at most when idle. The flag is not cleared
// again, so a stopped simulator cannot be restarted; a second call does nothing.
void TSimuladorKretz::Detener() {
  m_detener = true;
  if (m_hilo.joinable()) m_hilo.join();
}

// Replaces whatever was left of the command's earlier script. A used-up list stays in the map, so
// that command then gets the default answer and not the "*" script.
void TSimuladorKretz::Guion(const QString& Comando, const QList<TRespuestaKretz>& Respuestas) {
  const std::lock_guard<std::mutex> l(m_mutex);
  m_guion[Comando] = Respuestas;
}

void TSimuladorKretz::PorDefecto(TRespuestaKretz Respuesta) {
  const std::lock_guard<std::mutex> l(m_mutex);
  m_defecto = Respuesta;
}

void TSimuladorKretz::AnotarPausa(int Milisegundos) {
  const std::lock_guard<std::mutex> l(m_mutex);
  m_pausas << Milisegundos;
}

std::vector<TTramaKretz> TSimuladorKretz::Tramas() const {
  const std::lock_guard<std::mutex> l(m_mutex);
  return m_tramas;
}

// Tramas takes the mutex itself and returns a copy, so neither this nor GuardarDiario may hold the
// lock, which is not recursive.
QStringList TSimuladorKretz::Comandos() const {
  QStringList r;
  for (const TTramaKretz& t : Tramas()) r << t.Comando;
  return r;
}

int TSimuladorKretz::CantidadTramas() const {
  const std::lock_guard<std::mutex> l(m_mutex);
  return int(m_tramas.size());
}

QString TSimuladorKretz::LineaDiario(const TTramaKretz& t) {
  QString bytes;
  for (char c : t.Bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Control bytes and those from 0x7F up are written in hexadecimal, STX as <02> and CR as <0D>,
    // which keeps each frame on one line.
    if (u < 0x20 || u >= 0x7F) bytes += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    else bytes += QLatin1Char(c);
  }
  QStringList pausas;
  for (int p : t.Pausas) pausas << QString::number(p);
  // One arg call with all five strings fills the markers in a single pass, so a "%1" inside a
  // received field is left as it is.
  return QStringLiteral("%1\tpausas=%2\tchecksum=%3\t%4\t%5")
      .arg(t.Comando, pausas.join(QLatin1Char(',')), t.ChecksumValido ? QStringLiteral("ok") : QStringLiteral("MAL"),
           t.Campos.join(QLatin1Char('|')), bytes);
}

bool TSimuladorKretz::GuardarDiario(const QString& Archivo) const {
  QFile f(Archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const TTramaKretz& t : Tramas()) f.write((LineaDiario(t) + QLatin1Char('\n')).toUtf8());
  return f.error() == QFile::NoError;
}

QByteArray TSimuladorKretz::Checksum(const QByteArray& Payload, const QString& Letra) const {
  if (m_modo == TModoSimuladorKretz::Enlace) {
    // The sum starts at 2, the value of STX, and the letter is added here and again with the
    // payload. For "C020010": 2 + 67 + 67 + 291 = 427, which Nibbles turns into ":;".
    unsigned suma = 2;
    if (!Letra.isEmpty() && Letra != QLatin1String("F") && Letra.at(0) >= QLatin1Char('A') &&
        Letra.at(0) <= QLatin1Char('N'))
      suma += Letra.at(0).unicode();
    for (char c : Payload) suma += static_cast<unsigned char>(c);
    return Nibbles(suma);
  }
  // A record without its letter in front is model 7's PLU, whose checksum counts every byte.
  if (Letra.isEmpty()) return AgregarChecksumBalanza(Payload).right(2);
  return AgregarChecksumBalanzaTipo(Payload).right(2);
}

// Fewer than four bytes, CR LF aside, cannot hold STX, checksum and EOT: such a frame keeps an
// empty command and an invalid checksum. In an 11-byte frame with payload "C010001", the payload
// is bytes 1 to 7, the checksum bytes 8 and 9, the letter C and the command 010001.
TTramaKretz TSimuladorKretz::Analizar(const QByteArray& Trama) const {
  TTramaKretz t;
  t.Bytes = Trama;
  QByteArray cuerpo = Trama;
  if (cuerpo.endsWith("\r\n")) {
    t.FinCRLF = true;
    cuerpo.chop(2);
  }
  // STX, payload, two checksum characters, EOT.
  if (cuerpo.size() >= 4) {
    t.Payload = cuerpo.mid(1, cuerpo.size() - 4);
    const QByteArray recibido = cuerpo.mid(cuerpo.size() - 3, 2);
    // Latin-1 gives one character per byte, so the layout widths count bytes.
    const QString texto = QString::fromLatin1(t.Payload);
    QString resto = texto;
    if (!texto.isEmpty() && texto.at(0).isLetter()) {
      t.Letra = texto.left(1);
      resto = texto.mid(1);
    }
    // The result is only recorded; a frame with a wrong checksum is answered like any other.
    t.ChecksumValido = Checksum(t.Payload, t.Letra) == recibido;
    t.Comando = QStringLiteral("?");
    if (t.Letra.isEmpty() && resto.startsWith(QLatin1String("0110"))) {
      t.Comando = QStringLiteral("0110");
      t.Plu = true;
      t.Campos = Cortar(resto.mid(4), AnchosCarga(7));
    } else if (m_modo == TModoSimuladorKretz::Enlace && resto.size() >= 6 && resto.mid(2, 4) == QLatin1String("2005")) {
      // The two characters before "2005" are free, so 012005 and 022005 both count as PLU records
      // here.
      t.Comando = resto.left(6);
      t.Plu = true;
      t.Campos = Cortar(resto.mid(6), AnchosEnlace(t.Letra));
    } else {
      const QStringList& lista = m_modo == TModoSimuladorKretz::ReportTV ? ComandosReportTV() : ComandosCarga();
      // The first match wins, which is why the order of the lists matters: "012015" placed before
      // "01201501" would leave "01" behind as a field.
      for (const QString& c : lista) {
        if (!resto.startsWith(c)) continue;
        // The department text is part of the match but not of the name, so scripts and journal use
        // plain 012003.
        t.Comando = c.startsWith(QLatin1String("012003")) ? QStringLiteral("012003") : c;
        const QString campos = resto.mid(c.size());
        if (c == QLatin1String("012005")) {
          t.Plu = true;
          t.Campos = Cortar(campos, AnchosCarga(m_modo == TModoSimuladorKretz::ReportTV ? 6 : m_modelo));
        } else if (!campos.isEmpty()) {
          t.Campos << campos;
        }
        break;
      }
    }
  }
  return t;
}

// A letterless frame is answered with the model's letter. The letter is therefore never empty
// here, and outside Enlace the answer always takes the AgregarChecksumBalanzaTipo checksum.
QByteArray TSimuladorKretz::Responder(TRespuestaKretz Respuesta, const QString& LetraTrama) const {
  const QString letra = LetraTrama.isEmpty() ? LetraModelo(m_modelo) : LetraTrama;
  QString payload;
  switch (Respuesta) {
    case TRespuestaKretz::Silencio:
    case TRespuestaKretz::Cortar:
      return {};
    case TRespuestaKretz::Aceptada:
    case TRespuestaKretz::ChecksumMalo:
      payload = m_modo == TModoSimuladorKretz::ReportTV ? QStringLiteral("D010500") : letra + QStringLiteral("020010");
      break;
    case TRespuestaKretz::Ocupada73: payload = letra + QStringLiteral("020730"); break;
    case TRespuestaKretz::Ocupada74: payload = letra + QStringLiteral("020740"); break;
    case TRespuestaKretz::OtroEstado: payload = letra + QStringLiteral("020550"); break;
    case TRespuestaKretz::Rechazo: payload = letra + QStringLiteral("099000"); break;
    case TRespuestaKretz::Corta: payload = letra + QStringLiteral("00"); break;
    case TRespuestaKretz::Ack: payload = letra + QStringLiteral("9ACK99"); break;
  }
  const QByteArray p = payload.toLatin1();
  QByteArray cs = Checksum(p, letra);
  // "00" is wrong unless it happens to be the right checksum; then "11" is sent, so the two always
  // differ.
  if (Respuesta == TRespuestaKretz::ChecksumMalo) cs = cs == "00" ? QByteArray("11") : QByteArray("00");
  QByteArray r;
  r.append(kSTX);
  r.append(p);
  r.append(cs);
  r.append(kEOT);
  if (m_modo == TModoSimuladorKretz::Enlace) r.append("\r\n");
  return r;
}

// Consumes every complete frame in Buffer and leaves an unfinished one for the next read, so a
// frame may arrive in any number of pieces.
void TSimuladorKretz::Procesar(QByteArray& Buffer, QByteArray& Salida, bool& Corte) {
  for (;;) {
    // Bytes before a frame: the CR LF of the frame before it when they are that.
    const qsizetype inicio = Buffer.indexOf(kSTX);
    if (inicio < 0) {
      if (Buffer.startsWith("\r\n")) {
        const std::lock_guard<std::mutex> l(m_mutex);
        // A CR LF that comes in a later read than its frame is added to that frame's record,
        // unless it already has one.
        if (!m_tramas.empty() && !m_tramas.back().FinCRLF) {
          m_tramas.back().FinCRLF = true;
          m_tramas.back().Bytes += "\r\n";
        }
        Buffer.remove(0, 2);
        continue;
      }
      // A lone CR is kept, since its LF may come with the next read; other bytes without an STX
      // are dropped.
      if (Buffer != "\r") Buffer.clear();
      return;
    }
    if (inicio > 0) {
      if (Buffer.startsWith("\r\n")) {
        const std::lock_guard<std::mutex> l(m_mutex);
        if (!m_tramas.empty() && !m_tramas.back().FinCRLF) {
          m_tramas.back().FinCRLF = true;
          m_tramas.back().Bytes += "\r\n";
        }
      }
      Buffer.remove(0, inicio);
    }
    // A payload may itself hold STX (a frame sent unchanged): the frame ends at its EOT.
    const qsizetype fin = Buffer.indexOf(kEOT);
    // Buffer now starts at STX, so the partial frame waits there for its EOT.
    if (fin < 0) return;
    qsizetype largo = fin + 1;
    if (Buffer.mid(largo, 2) == "\r\n") largo += 2;
    const QByteArray trama = Buffer.left(largo);
    Buffer.remove(0, largo);
    TTramaKretz t = Analizar(trama);
    TRespuestaKretz respuesta = TRespuestaKretz::Aceptada;
    {
      // Only the shared state needs the lock. Analizar and Responder read just the mode and the
      // model, which are fixed at construction.
      const std::lock_guard<std::mutex> l(m_mutex);
      t.Pausas = m_pausas;
      m_pausas.clear();
      respuesta = m_defecto;
      QList<TRespuestaKretz>* guion = nullptr;
      // The command's own script comes first, then "*", then the default.
      if (m_guion.contains(t.Comando)) guion = &m_guion[t.Comando];
      else if (m_guion.contains(QStringLiteral("*"))) guion = &m_guion[QStringLiteral("*")];
      if (guion && !guion->isEmpty()) respuesta = guion->takeFirst();
      // Journaled before the answer is written, so a test that has received the answer finds the
      // frame here. Frames answered with silence or a cut are recorded too.
      m_tramas.push_back(t);
    }
    // Frames still in the buffer are discarded, but answers already in Salida go out before the
    // caller closes the connection.
    if (respuesta == TRespuestaKretz::Cortar) {
      Corte = true;
      Buffer.clear();
      return;
    }
    Salida += Responder(respuesta, t.Letra);
  }
}

namespace {
// Carries on after a short write and waits for room when the descriptor is full; any other error
// drops the rest.
void EscribirTodo(int fd, const QByteArray& Bytes) {
  qsizetype hecho = 0;
  while (hecho < Bytes.size()) {
    const ssize_t n = ::write(fd, Bytes.constData() + hecho, size_t(Bytes.size() - hecho));
    if (n > 0) {
      hecho += n;
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;
    }
  }
}
}  // namespace

void TSimuladorKretz::Bucle() {
  int cliente = -1;
  QByteArray bufferCliente;
  QByteArray bufferPty;
  while (!m_detener) {
    pollfd p[3];
    int n = 0;
    int iEscucha = -1, iCliente = -1, iPty = -1;
    // The listener is polled only while no client is connected; a second connection waits in the
    // backlog until the first one closes.
    if (m_escucha >= 0 && cliente < 0) p[iEscucha = n++] = {m_escucha, POLLIN, 0};
    if (cliente >= 0) p[iCliente = n++] = {cliente, POLLIN, 0};
    if (m_maestro >= 0) p[iPty = n++] = {m_maestro, POLLIN, 0};
    // The short timeout is what lets the loop notice m_detener on a quiet line. With no
    // descriptors yet it merely sleeps.
    if (::poll(p, nfds_t(n), 20) <= 0) continue;
    if (iEscucha >= 0 && (p[iEscucha].revents & POLLIN)) {
      cliente = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
      if (cliente >= 0) {
        ++m_conexiones;
        // Half a frame from the previous connection must not run into the first frame of this one.
        bufferCliente.clear();
      }
    }
    // iCliente was set before the accept above, so a client just accepted is first read on the
    // next pass.
    if (iCliente >= 0 && (p[iCliente].revents & (POLLIN | POLLHUP | POLLERR))) {
      char bloque[1024];
      const ssize_t leidos = ::recv(cliente, bloque, sizeof bloque, 0);
      if (leidos <= 0) {
        ::close(cliente);
        cliente = -1;
      } else {
        bufferCliente.append(bloque, leidos);
        QByteArray salida;
        bool corte = false;
        Procesar(bufferCliente, salida, corte);
        if (!salida.isEmpty()) EscribirTodo(cliente, salida);
        if (corte) {
          ::close(cliente);
          cliente = -1;
        }
      }
    }
    if (iPty >= 0 && (p[iPty].revents & POLLIN)) {
      char bloque[1024];
      const ssize_t leidos = ::read(m_maestro, bloque, sizeof bloque);
      if (leidos > 0) {
        bufferPty.append(bloque, leidos);
        QByteArray salida;
        bool corte = false;
        // The cut flag is not acted on here: the master stays open and the program under test sees
        // no answer.
        Procesar(bufferPty, salida, corte);
        if (!salida.isEmpty()) EscribirTodo(m_maestro, salida);
      }
    }
  }
  if (cliente >= 0) ::close(cliente);
}
