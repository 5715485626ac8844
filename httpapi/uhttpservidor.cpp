/*
 * Runs a keep-alive HTTP server with one listener thread and a separate thread per admitted
 * connection. The listener binds, accepts sockets and passes them to Admitir, which reaps finished
 * threads, applies the connection limits and starts the new thread. That thread repeats
 * AtenderSolicitud: wait, read head and body, call the dispatcher, send the reply. A connection
 * publishes its phase and start time in atomics, which the listener reads to expel slow ones when
 * the server is pressed. The connection list is guarded by m_mutex. Stopping goes through Esperar,
 * which joins the listener before the connections.
 */
#include "httpapi/uhttpservidor.h"

#include "data/reloj.h"
#include "httpapi/uhttpdespachador.h"
#include "platform/servidortcp.h"

#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>
#include <QRandomGenerator>

namespace {

constexpr qsizetype kPilaHilo = 4 * 1024 * 1024;

qint64 MsMonotonos() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TRelojTCP::now().time_since_epoch()).count();
}

// "Content-Length: 12" gives 12 (blanks around the value allowed, none needed after the colon);
// a value that is not a plain decimal number (a sign, another base, several numbers, too many
// digits), -1.
qint64 LongitudDeCabecera(const QByteArray& linea) {
  const QByteArray valor = linea.mid(linea.indexOf(':') + 1).trimmed();
  // Up to 18 digits fit a qint64, whose largest value has 19, so toLongLong below cannot overflow.
  if (valor.isEmpty() || valor.size() > 18) return -1;
  for (char c : valor)
    if (c < '0' || c > '9') return -1;
  return valor.toLongLong();
}

// The value of a header line whose name is Nombre (any letter case); null when it is another.
QByteArray ValorCabecera(const QByteArray& linea, const QByteArray& Nombre) {
  const qsizetype dosPuntos = linea.indexOf(':');
  if (dosPuntos < 0 || linea.left(dosPuntos).trimmed().compare(Nombre, Qt::CaseInsensitive) != 0) return {};
  const QByteArray v = linea.mid(dosPuntos + 1).trimmed();
  // A header present with an empty value must differ from an absent one: "Transfer-Encoding:"
  // gives an empty, non-null array, which AtenderSolicitud counts as present.
  return v.isNull() ? QByteArray("") : v;
}

}  // namespace

QByteArray MarcaReenvioPropia() {
  // Drawn once even if several connection threads arrive together, since C++ guards the
  // initialisation of function statics; four 32-bit words make 16 bytes, 32 hex digits.
  static const QByteArray marca = [] {
    quint32 bytes[4];
    QRandomGenerator::system()->fillRange(bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
  }();
  return marca;
}

QString FechaCabeceraHttp(const QDateTime& Momento) {
  const QLocale c = QLocale::c();
  // Minutes from UTC, with the sign taken apart so both halves print as plain digits: -10800 s
  // gives -180, then 180, printed as "-" and "0300".
  const int desfase = Momento.offsetFromUtc() / 60;
  const int absoluto = desfase < 0 ? -desfase : desfase;
  return c.toString(Momento, QStringLiteral("ddd, d MMM yyyy hh:mm:ss ")) + (desfase < 0 ? u'-' : u'+') +
         QStringLiteral("%1%2").arg(absoluto / 60, 2, 10, QLatin1Char('0')).arg(absoluto % 60, 2, 10, QLatin1Char('0'));
}

QByteArray FraseEstadoHttp(int Codigo) {
  switch (Codigo) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 508: return "Loop Detected";
    default: return "Status";
  }
}

QString TextoConCRLF(const QByteArray& Cuerpo) {
  if (Cuerpo.isEmpty()) return {};
  QByteArray salida;
  salida.reserve(Cuerpo.size() + Cuerpo.size() / 16 + 2);
  qsizetype i = 0;
  const qsizetype n = Cuerpo.size();
  while (i < n) {
    // For "a\r\nb" the scan stops at the CR (j = 1), the LF is skipped too (j = 2) and i = 3
    // starts "b"; a final break adds no extra empty line.
    qsizetype j = i;
    while (j < n && Cuerpo.at(j) != '\r' && Cuerpo.at(j) != '\n') ++j;
    salida.append(Cuerpo.constData() + i, j - i);
    salida.append("\r\n");
    if (j < n && Cuerpo.at(j) == '\r' && j + 1 < n && Cuerpo.at(j + 1) == '\n') ++j;
    i = j + 1;
  }
  return QString::fromUtf8(salida);
}

// --- Listener -------------------------------------------------------------------------------------

TTCPHttpDaemon::TTCPHttpDaemon(const QString& Folder, const QString& Direccion, int Puerto, TLimitesHttp Limites,
                               TDespachadorHttp Despachador)
    : StaticFolder(Folder), m_direccion(Direccion), m_puerto(Puerto), m_limites(Limites),
      m_despachador(
          Despachador ? std::move(Despachador)
                      : TDespachadorHttp([this](TTCPHttpThrd& c, const QString& m, const QString& u, const QString& b) {
                          // The table is reached through this when a request arrives, so routes
                          // installed after construction are served too.
                          return ProcesarSolicitudHTTP(m_rutas, c, m, u, b);
                        })) {
  setObjectName(QStringLiteral("TTCPHttpDaemon"));
  setStackSize(kPilaHilo);
}

TTCPHttpDaemon::~TTCPHttpDaemon() {
  // The members must outlive the threads, which use m_limites, m_despachador and m_activas, so
  // destruction goes on waiting in 60 s turns until Esperar reports that they ended.
  Terminate();
  while (!Esperar(60000)) {
  }
}

void TTCPHttpDaemon::Terminate() { m_terminado.store(true); }

int TTCPHttpDaemon::ConexionesVivas() const {
  QMutexLocker l(&m_mutex);
  int vivas = 0;
  for (const auto& c : m_conexiones)
    if (!c->isFinished()) ++vivas;
  return vivas;
}

void TTCPHttpDaemon::RecogerTerminadas() {
  QMutexLocker l(&m_mutex);
  for (auto it = m_conexiones.begin(); it != m_conexiones.end();) {
    if ((*it)->isFinished()) {
      (*it)->wait();
      it = m_conexiones.erase(it);
    } else {
      ++it;
    }
  }
}

bool TTCPHttpDaemon::Apurado() const {
  // Cross-multiplied to avoid rounding, in 64 bits to avoid overflow: with 256 and 75 percent, 191
  // * 100 = 19100 is below 19200 and 192 reaches it.
  return qint64(m_activas.load()) * 100 >= qint64(m_limites.ConexionesMaximas) * m_limites.PorcentajeApuro;
}

// A thread picks its deadline when a phase begins, so one that began before the pressure still
// waits on the long one; this pass applies the short one from outside. A head begun 6000 ms ago is
// past CabeceraApuradaMs (5000) and is expelled.
void TTCPHttpDaemon::CerrarVencidas() {
  if (!Apurado()) return;
  const qint64 ahora = MsMonotonos();
  QMutexLocker l(&m_mutex);
  for (const auto& c : m_conexiones) {
    if (c->isFinished() || c->Expulsada()) continue;
    qint64 plazo = -1;
    switch (c->Fase()) {
      case TTCPHttpThrd::TFase::Inactiva: plazo = m_limites.InactividadApuradaMs; break;
      case TTCPHttpThrd::TFase::Cabecera: plazo = m_limites.CabeceraApuradaMs; break;
      case TTCPHttpThrd::TFase::Cuerpo: plazo = m_limites.CuerpoApuradoMs; break;
      case TTCPHttpThrd::TFase::Envio: plazo = m_limites.EnvioApuradoMs; break;
      case TTCPHttpThrd::TFase::Despacho: break;  // a route at work is not the client's delay
    }
    if (plazo >= 0 && ahora - c->FaseDesde() > plazo) c->Expulsar();
  }
}

void TTCPHttpDaemon::Admitir(int Descriptor) {
  RecogerTerminadas();
  CerrarVencidas();
  auto conexion = std::make_unique<TTCPHttpThrd>(Descriptor, this);
  const QString remota = conexion->DireccionRemota();
  QMutexLocker l(&m_mutex);
  int vivas = 0;
  int deLaDireccion = 0;
  // The idle connection that has waited longest, of all and of this address; since when (each
  // read once: it changes under us).
  TTCPHttpThrd* masInactiva = nullptr;
  TTCPHttpThrd* masInactivaDeLaDireccion = nullptr;
  qint64 desdeMasInactiva = 0;
  qint64 desdeMasInactivaDeLaDireccion = 0;
  for (const auto& c : m_conexiones) {
    // Expelled connections are left out of both counts although their threads may still be ending,
    // so their place can be given away at once.
    if (c->isFinished() || c->Expulsada()) continue;
    ++vivas;
    const bool propia = c->DireccionRemota() == remota;
    if (propia) ++deLaDireccion;
    // A connection that has just been accepted, or waits for a request already on its way,
    // reads as idle for a moment: it is not one to close.
    const qint64 desde = c->InactivaDesde();
    // A thread not yet started still has the initial phase Despacho, so InactivaDesde gives -1 and
    // it is not a candidate.
    if (desde < 0 || !c->ClientSocket || c->ClientSocket->LlegadasSinLeer()) continue;
    if (!masInactiva || desde < desdeMasInactiva) {
      masInactiva = c.get();
      desdeMasInactiva = desde;
    }
    if (propia && (!masInactivaDeLaDireccion || desde < desdeMasInactivaDeLaDireccion)) {
      masInactivaDeLaDireccion = c.get();
      desdeMasInactivaDeLaDireccion = desde;
    }
  }
  // A full address gives up its own idle connection, never another address's.
  TTCPHttpThrd* cede = nullptr;
  // The address limit is tested first, so a caller at both limits can displace just its own
  // connection. With 32 live from one address, the next one takes the place of that address's
  // longest idle one, or is refused if none is idle.
  if (deLaDireccion >= m_limites.ConexionesPorDireccion) cede = masInactivaDeLaDireccion;
  else if (vivas >= m_limites.ConexionesMaximas) cede = masInactiva;
  if ((deLaDireccion >= m_limites.ConexionesPorDireccion || vivas >= m_limites.ConexionesMaximas) && !cede) {
    conexion->Rechazar(503);
    return;
  }
  if (cede) cede->Expulsar();
  // The flag and the count are set before start, because the thread reads the flag and decrements
  // when its loop ends; the other order could count down first.
  conexion->m_contada = true;
  ++m_activas;
  conexion->start();
  m_conexiones.push_back(std::move(conexion));
}

void TTCPHttpDaemon::run() {
  TEscuchaTCP escucha;
  while (!Listening.load() && !m_terminado.load()) {
    if (escucha.Escuchar(m_direccion, m_puerto, m_limites.LingerMs)) {
      m_puertoReal.store(escucha.Puerto());
      Listening.store(true);
      break;
    }
    // A busy port is tried again each second without a log line: the program runs meanwhile.
    for (int esperado = 0; esperado < m_limites.ReintentoBindMs && !m_terminado.load(); esperado += 50) msleep(50);
  }
  while (!m_terminado.load()) {
    const int fd = escucha.Aceptar(m_limites.DespertarMs);
    // A negative descriptor means no connection was accepted; the pause is used for housekeeping,
    // so overdue connections are closed without waiting for new arrivals.
    if (fd < 0) {
      RecogerTerminadas();
      CerrarVencidas();
      continue;
    }
    if (m_terminado.load()) {
      TConexionTCP descartada(fd);
      break;
    }
    Listening.store(true);
    Admitir(fd);
  }
  escucha.Cerrar();
  Listening.store(false);
}

bool TTCPHttpDaemon::Esperar(int Milisegundos) {
  Terminate();
  // One deadline covers the listener and the connections: with 5000 ms, a listener that takes 1000
  // leaves 4000 for the joins together.
  const TLimiteTCP limite = LimiteEn(Milisegundos);
  // Clamped at 0 because QDeadlineTimer takes -1 as no deadline.
  auto resto = [&] { return qMax<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(limite - TRelojTCP::now()).count()); };
  // The listener ends first, since it is the one that adds to m_conexiones; after it the list
  // cannot grow.
  if (isRunning() && !wait(QDeadlineTimer(resto()))) return false;
  QMutexLocker l(&m_mutex);
  // Sockets are shut in a first pass so the threads wind down side by side, not one after another.
  for (const auto& c : m_conexiones) c->Cerrar();
  for (auto it = m_conexiones.begin(); it != m_conexiones.end();) {
    // On a timeout the unfinished ones stay in the list, so Esperar can be called again, as the
    // destructor does.
    if (!(*it)->wait(QDeadlineTimer(resto()))) return false;
    it = m_conexiones.erase(it);
  }
  return true;
}

// --- Connection -------------------------------------------------------------------------------------

TTCPHttpThrd::TTCPHttpThrd(int Descriptor, TTCPHttpDaemon* Daemon)
    : ClientSocket(std::make_unique<TConexionTCP>(Descriptor)), StaticFolder(Daemon->StaticFolder), m_daemon(Daemon) {
  setObjectName(QStringLiteral("TTCPHttpThrd"));
  setStackSize(kPilaHilo);
  m_dirLocal = ClientSocket->DireccionLocal();
  m_dirRemota = ClientSocket->DireccionRemota();
}

TTCPHttpThrd::TTCPHttpThrd(const QString& Folder, const QString& DireccionLocal, const QString& DireccionRemota)
    : StaticFolder(Folder), m_dirLocal(DireccionLocal), m_dirRemota(DireccionRemota) {}

TTCPHttpThrd::~TTCPHttpThrd() {
  // Shutting the socket ends the request loop, without which wait could last a whole deadline; a
  // QThread must not be destroyed while it runs.
  Cerrar();
  wait();
}

QString TTCPHttpThrd::DireccionLocal() const { return m_dirLocal; }
QString TTCPHttpThrd::DireccionRemota() const { return m_dirRemota; }

void TTCPHttpThrd::Cerrar() {
  if (ClientSocket) ClientSocket->Apagar();
}

void TTCPHttpThrd::Expulsar() {
  m_expulsada.store(true);
  Cerrar();
}

void TTCPHttpThrd::run() {
  while (!ClientSocket->Apagada() && AtenderSolicitud()) {
  }
  Cerrar();
  if (m_contada) --m_daemon->m_activas;
}

void TTCPHttpThrd::EntrarEn(TFase Fase) {
  // The time is stored before the phase, and readers load the phase first: a new phase is then not
  // seen with the older start time, which would make it look overdue.
  m_faseDesde.store(MsMonotonos());
  m_fase.store(Fase);
}

qint64 TTCPHttpThrd::PlazoMs(qint64 NormalMs, qint64 ApuradoMs) const {
  return m_daemon->Apurado() ? qMin(NormalMs, ApuradoMs) : NormalMs;
}

void TTCPHttpThrd::Rechazar(int Codigo) {
  QByteArray r = "HTTP/1.1 " + QByteArray::number(Codigo) + ' ' + FraseEstadoHttp(Codigo) +
                 "\r\nContent-length: 0\r\nConnection: close\r\nServer: Mostrova\r\n\r\n";
  // A refusal is small and goes to a fresh or finished exchange: it never waits for the client.
  (void)ClientSocket->Enviar(r, LimiteEn(m_daemon ? qMin<qint64>(m_daemon->Limites().EnvioMs, 1000) : 1000));
}

bool TTCPHttpThrd::AtenderSolicitud() {
  const TLimitesHttp& lim = m_daemon->Limites();
  TConexionTCP& s = *ClientSocket;
  // Idle between requests: the connection may be closed to admit a new one meanwhile.
  EntrarEn(TFase::Inactiva);
  const TLecturaTCP espera = s.EsperarDatos(LimiteEn(PlazoMs(lim.InactividadMs, lim.InactividadApuradaMs)));
  EntrarEn(TFase::Cabecera);
  if (espera != TLecturaTCP::Ok || m_expulsada.load()) return false;

  // One deadline for the request line and the header lines together, so sending them slowly does
  // not extend it.
  const TLimiteTCP limiteCabecera = LimiteEn(PlazoMs(lim.CabeceraMs, lim.CabeceraApuradaMs));
  QByteArray linea;
  TLecturaTCP r = s.LeerLinea(linea, lim.LineaMaxima, limiteCabecera);
  if (r == TLecturaTCP::Excedida) return Rechazar(414), false;
  if (r != TLecturaTCP::Ok || linea.isEmpty()) return false;

  // method SP URI SP protocol, blanks around each piece dropped.
  const QString texto = QString::fromUtf8(linea);
  const qsizetype esp1 = texto.indexOf(u' ');
  if (esp1 < 0) return false;
  const QString metodo = texto.left(esp1).trimmed();
  QString resto = texto.mid(esp1 + 1).trimmed();
  if (metodo.isEmpty() || resto.isEmpty()) return false;
  const qsizetype esp2 = resto.indexOf(u' ');
  const QString uri = (esp2 < 0 ? resto : resto.left(esp2)).trimmed();
  resto = esp2 < 0 ? QString() : resto.mid(esp2 + 1).trimmed();
  const qsizetype esp3 = resto.indexOf(u' ');
  const QString protocolo = esp3 < 0 ? resto : resto.left(esp3);
  if (uri.isEmpty()) return false;

  ReplyHeaders.clear();
  RequestHeaders.clear();
  qint64 longitud = -1;
  bool longitudInvalida = false;
  bool codificada = false;
  bool reenviada = false;
  bool cerrar = false;
  // A request line without a protocol has no header lines to read: longitud stays -1 and the body
  // is empty.
  if (!protocolo.isEmpty()) {
    if (!protocolo.startsWith(QLatin1String("HTTP/"))) return false;
    if (!protocolo.startsWith(QLatin1String("HTTP/1.1"))) cerrar = true;
    for (;;) {
      r = s.LeerLinea(linea, lim.LineaMaxima, limiteCabecera);
      if (r == TLecturaTCP::Excedida) return Rechazar(431), false;
      if (r != TLecturaTCP::Ok) return false;
      if (linea.isEmpty()) break;
      if (RequestHeaders.size() >= lim.CabecerasMaximas) return Rechazar(431), false;
      RequestHeaders.append(QString::fromUtf8(linea));
      const QByteArray mayus = linea.toUpper();
      if (mayus.startsWith("CONTENT-LENGTH:")) {
        longitud = LongitudDeCabecera(linea);
        // A separate flag, because -1 also stands for no length at all, and a later good line must
        // not undo a bad one.
        if (longitud < 0) longitudInvalida = true;
      }
      if (mayus.startsWith("CONNECTION: CLOSE")) cerrar = true;
      if (!ValorCabecera(linea, "Transfer-Encoding").isNull()) codificada = true;
      if (ValorCabecera(linea, kCabeceraReenvio) == MarcaReenvioPropia()) reenviada = true;
    }
  }

  // The body's end cannot be told: whatever follows must not be served as another request.
  if (longitudInvalida) return Rechazar(400), false;
  if (codificada) return Rechazar(501), false;
  if (reenviada) return Rechazar(508), false;
  RequestBody.clear();
  if (longitud > lim.CuerpoMaximo) return Rechazar(413), false;
  if (longitud >= 0) {
    EntrarEn(TFase::Cuerpo);
    r = s.LeerBytes(RequestBody, longitud, LimiteEn(PlazoMs(lim.CuerpoMs, lim.CuerpoApuradoMs)));
    if (r != TLecturaTCP::Ok) return false;
  }
  // From here CerrarVencidas leaves the connection alone, and no deadline is set on the
  // dispatcher.
  EntrarEn(TFase::Despacho);
  const QString cuerpo = TextoConCRLF(RequestBody);
  ReplyBody.clear();

  int codigo = 500;
  // An exception leaving a thread's run would end the program, so it becomes a 500 reply and the
  // connection goes on.
  try {
    codigo = m_daemon->Despachador()(*this, metodo, uri, cuerpo);
  } catch (const std::exception& e) {
    codigo = 500;
    ReplyBody = CuerpoErrorInterno(e, QString());
  } catch (...) {
    codigo = 500;
    ReplyBody = CuerpoErrorInterno(std::runtime_error("desconocido"), QString());
  }

  QByteArray salida = protocolo.toUtf8() + ' ' + QByteArray::number(codigo) + ' ' + FraseEstadoHttp(codigo) + "\r\n";
  if (!protocolo.isEmpty()) {
    ReplyHeaders << QStringLiteral("Access-Control-Allow-Origin: *")
                 << QStringLiteral("Access-Control-Allow-Methods: GET, POST, PATCH, PUT, DELETE, OPTIONS")
                 << QStringLiteral("Access-Control-Allow-Headers: Origin, Content-Type, X-Auth-Token, Authorization, "
                                   "X-Device-Fingerprint, X-Encryption-Version, X-Device-Mac, X-HTTP-Mode")
                 << QStringLiteral("Access-Control-Max-Age: 86400")
                 << QStringLiteral("Content-length: ") + QString::number(ReplyBody.size());
    if (cerrar) ReplyHeaders << QStringLiteral("Connection: close");
    ReplyHeaders << QStringLiteral("Date: ") + FechaCabeceraHttp(AhoraRapido()) << QStringLiteral("Server: Mostrova") << QString();
    for (const QString& h : std::as_const(ReplyHeaders)) salida += h.toUtf8() + "\r\n";
  }
  salida += ReplyBody;
  EntrarEn(TFase::Envio);
  // After a partial send the client could not tell where the next reply starts, so the connection
  // ends.
  if (!s.Enviar(salida, LimiteEn(PlazoMs(lim.EnvioMs, lim.EnvioApuradoMs)))) return false;
  return !cerrar;
}
