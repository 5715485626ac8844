#include "httpapi/uhttpservidor.h"

#include "data/reloj.h"
#include "httpapi/uhttpdespachador.h"
#include "platform/servidortcp.h"

#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>

namespace {

constexpr qsizetype kPilaHilo = 4 * 1024 * 1024;

qint64 MsMonotonos() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TRelojTCP::now().time_since_epoch()).count();
}

// "Content-Length: 12" gives 12; anything after the first space that is not an integer, -1.
qint64 LongitudDeCabecera(const QByteArray& linea) {
  const qsizetype espacio = linea.indexOf(' ');
  if (espacio < 0) return -1;
  bool ok = false;
  const qint64 n = linea.mid(espacio + 1).trimmed().toLongLong(&ok);
  return ok && n >= 0 ? n : -1;
}

}  // namespace

QString FechaCabeceraHttp(const QDateTime& Momento) {
  const QLocale c = QLocale::c();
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
                          return ProcesarSolicitudHTTP(m_rutas, c, m, u, b);
                        })) {
  setObjectName(QStringLiteral("TTCPHttpDaemon"));
  setStackSize(kPilaHilo);
}

TTCPHttpDaemon::~TTCPHttpDaemon() {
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

void TTCPHttpDaemon::Admitir(int Descriptor) {
  RecogerTerminadas();
  QMutexLocker l(&m_mutex);
  int vivas = 0;
  TTCPHttpThrd* masInactiva = nullptr;
  for (const auto& c : m_conexiones) {
    if (c->isFinished() || c->Expulsada()) continue;
    ++vivas;
    const qint64 desde = c->InactivaDesde();
    if (desde >= 0 && (!masInactiva || desde < masInactiva->InactivaDesde())) masInactiva = c.get();
  }
  if (vivas >= m_limites.ConexionesMaximas) {
    if (!masInactiva) {
      TConexionTCP rechazo(Descriptor);
      (void)rechazo.Enviar("HTTP/1.1 503 Service Unavailable\r\nContent-length: 0\r\nConnection: close\r\nServer: Mostrova\r\n\r\n");
      return;
    }
    masInactiva->Expulsar();
  }
  auto conexion = std::make_unique<TTCPHttpThrd>(Descriptor, this);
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
    if (fd < 0) {
      RecogerTerminadas();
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
  const TLimiteTCP limite = LimiteEn(Milisegundos);
  auto resto = [&] { return qMax<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(limite - TRelojTCP::now()).count()); };
  if (isRunning() && !wait(QDeadlineTimer(resto()))) return false;
  QMutexLocker l(&m_mutex);
  for (const auto& c : m_conexiones) c->Cerrar();
  for (auto it = m_conexiones.begin(); it != m_conexiones.end();) {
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
}

void TTCPHttpThrd::Rechazar(int Codigo) {
  QByteArray r = "HTTP/1.1 " + QByteArray::number(Codigo) + ' ' + FraseEstadoHttp(Codigo) +
                 "\r\nContent-length: 0\r\nConnection: close\r\nServer: Mostrova\r\n\r\n";
  (void)ClientSocket->Enviar(r);
}

bool TTCPHttpThrd::AtenderSolicitud() {
  const TLimitesHttp& lim = m_daemon->Limites();
  TConexionTCP& s = *ClientSocket;
  // Idle between requests: the connection may be closed to admit a new one meanwhile.
  m_inactivaDesde.store(MsMonotonos());
  const TLecturaTCP espera = s.EsperarDatos(LimiteEn(lim.InactividadMs));
  m_inactivaDesde.store(-1);
  if (espera != TLecturaTCP::Ok || m_expulsada.load()) return false;

  const TLimiteTCP limiteCabecera = LimiteEn(lim.CabeceraMs);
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
  bool cerrar = false;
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
      if (mayus.startsWith("CONTENT-LENGTH:")) longitud = LongitudDeCabecera(linea);
      if (mayus.startsWith("CONNECTION: CLOSE")) cerrar = true;
    }
  }

  RequestBody.clear();
  if (longitud > lim.CuerpoMaximo) return Rechazar(413), false;
  if (longitud >= 0) {
    r = s.LeerBytes(RequestBody, longitud, LimiteEn(lim.CuerpoMs));
    if (r != TLecturaTCP::Ok) return false;
  }
  const QString cuerpo = TextoConCRLF(RequestBody);
  ReplyBody.clear();

  int codigo = 500;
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
  if (!s.Enviar(salida)) return false;
  return !cerrar;
}
