/*
 * Drives the HTTP server under test from both ends: a raw socket client and a reply parser for
 * byte-level checks, a wrapper that owns the daemon and its htdocs folder, and the fixture that
 * seeds a database and starts the wrapper over it. The raw client keeps unconsumed bytes in one
 * buffer shared by its read methods, so successive replies on a connection are handed out one at a
 * time. The wrapper's port is known only after Iniciar, which has to come before Url or Cliente.
 * Requests made through the HTTP client run either on the calling thread or on a second one joined
 * before the reply is returned.
 */
#include "tests/support/servidor_api_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

TClienteCrudo::TClienteCrudo(const QString& Direccion, int Puerto) {
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(quint16(Puerto));
  ::inet_pton(AF_INET, Direccion.toLatin1().constData(), &dir.sin_addr);
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) Cerrar();
}

TClienteCrudo::TClienteCrudo(const QString& Direccion, int Puerto, const QString& Origen, int Recepcion) {
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connect, because the TCP window offered in the handshake follows from the receive
  // buffer size.
  if (Recepcion > 0) (void)::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &Recepcion, sizeof Recepcion);
  sockaddr_in propia{};
  propia.sin_family = AF_INET;
  ::inet_pton(AF_INET, Origen.toLatin1().constData(), &propia.sin_addr);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(quint16(Puerto));
  ::inet_pton(AF_INET, Direccion.toLatin1().constData(), &dir.sin_addr);
  // The bind fixes only the source address; port 0 leaves the choice of an ephemeral port to the
  // kernel.
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&propia), sizeof propia) != 0 ||
      ::connect(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0)
    Cerrar();
}

TClienteCrudo::~TClienteCrudo() { Cerrar(); }

// Setting m_fd to -1 makes a second call harmless, so the destructor can follow an explicit close,
// and it is also what Conectado() tests.
void TClienteCrudo::Cerrar() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool TClienteCrudo::Enviar(const QByteArray& Datos) {
  qsizetype enviado = 0;
  while (m_fd >= 0 && enviado < Datos.size()) {
    // send may accept only part of the data, hence the loop from the offset reached. MSG_NOSIGNAL
    // turns a write to a closed peer into an error return instead of a SIGPIPE that would end the
    // test program.
    const ssize_t n = ::send(m_fd, Datos.constData() + enviado, size_t(Datos.size() - enviado), MSG_NOSIGNAL);
    if (n <= 0) return false;
    enviado += n;
  }
  return m_fd >= 0;
}

namespace {
// One read into the buffer; false on close, error or time-out.
bool Recibir(int fd, QByteArray& destino, int ms) {
  pollfd p{fd, POLLIN, 0};
  // poll ignores a negative descriptor, so on a closed client this waits out ms and then gives
  // false.
  if (::poll(&p, 1, ms) <= 0) return false;
  char trozo[65536];
  const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
  if (n <= 0) return false;
  destino.append(trozo, n);
  return true;
}
// Milliseconds left of a budget of ms, never below 0: a negative time-out would make poll wait
// without limit.
int Resto(const QElapsedTimer& t, int ms) { return qMax(0, ms - int(t.elapsed())); }
}  // namespace

QByteArray TClienteCrudo::LeerBytes(int Cantidad, int Ms) {
  QElapsedTimer t;
  t.start();
  // The time is a budget for the whole call, not for each read. A read may bring more than was
  // asked for; the surplus stays in m_pendiente for the next call.
  while (m_pendiente.size() < Cantidad && Resto(t, Ms) > 0 && Recibir(m_fd, m_pendiente, Resto(t, Ms))) {
  }
  const QByteArray r = m_pendiente.left(Cantidad);
  m_pendiente.remove(0, r.size());
  return r;
}

QByteArray TClienteCrudo::LeerRespuesta(int Ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    const qsizetype fin = m_pendiente.indexOf("\r\n\r\n");
    if (fin >= 0) {
      const TRespuestaCruda cabeza = TRespuestaCruda::Leer(m_pendiente.left(fin + 4));
      // A missing or non-numeric Content-length converts to 0, so the reply then ends at the blank
      // line and later bytes stay pending.
      const int largo = cabeza.Cabecera("Content-length").toInt();
      // The total is head, four separator bytes and body: with fin at 40 and a length of 10, it
      // reads until 54 bytes are held. If time runs out first, the shorter piece is returned.
      while (m_pendiente.size() < fin + 4 + largo && Resto(t, Ms) > 0 && Recibir(m_fd, m_pendiente, Resto(t, Ms))) {
      }
      const QByteArray r = m_pendiente.left(fin + 4 + largo);
      m_pendiente.remove(0, r.size());
      return r;
    }
    if (Resto(t, Ms) <= 0 || !Recibir(m_fd, m_pendiente, Resto(t, Ms))) {
      const QByteArray r = m_pendiente;
      m_pendiente.clear();
      return r;
    }
  }
}

// A recv error, such as a connection reset, counts as closed just like an orderly end. The bytes
// read stay in m_pendiente, and Resto_ receives a copy in either outcome.
bool TClienteCrudo::EsperarCierre(int Ms, QByteArray* Resto_) {
  QElapsedTimer t;
  t.start();
  while (Resto(t, Ms) > 0) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, Resto(t, Ms)) <= 0) break;
    char trozo[65536];
    const ssize_t n = ::recv(m_fd, trozo, sizeof trozo, 0);
    if (n <= 0) {
      if (Resto_) *Resto_ = m_pendiente;
      return true;
    }
    m_pendiente.append(trozo, n);
  }
  if (Resto_) *Resto_ = m_pendiente;
  return false;
}

TRespuestaCruda TRespuestaCruda::Leer(const QByteArray& Bytes) {
  TRespuestaCruda r;
  const qsizetype fin = Bytes.indexOf("\r\n\r\n");
  // Without a blank line everything is taken as head and the body stays empty.
  const QByteArray cabeza = fin < 0 ? Bytes : Bytes.left(fin);
  r.Cuerpo = fin < 0 ? QByteArray() : Bytes.mid(fin + 4);
  QList<QByteArray> lineas = cabeza.split('\n');
  for (QByteArray& l : lineas)
    if (l.endsWith('\r')) l.chop(1);
  if (!lineas.isEmpty()) r.LineaEstado = lineas.takeFirst();
  r.Cabeceras = lineas;
  return r;
}

QByteArray TRespuestaCruda::Cabecera(const QByteArray& Nombre) const {
  for (const QByteArray& l : Cabeceras) {
    const qsizetype i = l.indexOf(':');
    // Cutting at the first colon keeps later ones in the value: "Host: a:80" gives "a:80". Lines
    // with no colon, or starting with one, are skipped.
    if (i > 0 && l.left(i).compare(Nombre, Qt::CaseInsensitive) == 0) return l.mid(i + 1).trimmed();
  }
  return {};
}

// The second word of the status line: "HTTP/1.1 404 Not Found" gives 404. An empty or one-word
// line gives 0.
int TRespuestaCruda::Codigo() const {
  const QList<QByteArray> partes = LineaEstado.split(' ');
  return partes.size() > 1 ? partes.at(1).toInt() : 0;
}

TServidorApiPrueba::TServidorApiPrueba(TLimitesHttp Limites, TDespachadorHttp Despachador, const QString& Htdocs,
                                       const QString& Direccion)
    : m_direccion(Direccion) {
  if (Htdocs.isEmpty()) {
    m_dir = std::make_unique<QTemporaryDir>();
    // The trailing slash matters, since EscribirArchivo appends its path directly to m_htdocs; a
    // folder given by the caller is used exactly as written.
    m_htdocs = m_dir->filePath(QStringLiteral("htdocs")) + u'/';
    QDir().mkpath(m_htdocs);
  } else {
    m_htdocs = Htdocs;
  }
  // The listener notices the stop sooner, so each test ends at once.
  Limites.DespertarMs = qMin(Limites.DespertarMs, 50);
  // Port 0 asks the system for a free port, which Iniciar reads back.
  m_daemon = std::make_unique<TTCPHttpDaemon>(m_htdocs, Direccion, 0, Limites, std::move(Despachador));
}

// m_daemon is declared after m_dir, so it is destroyed first and the temporary folder outlasts it.
TServidorApiPrueba::~TServidorApiPrueba() {
  if (m_daemon) (void)m_daemon->Esperar(30000);
}

int TServidorApiPrueba::Iniciar() {
  m_daemon->start();
  // ADD_FAILURE does not stop the test, so the port is still returned; the fixture's SetUp checks
  // that it is above 0.
  if (!EsperarQue([this] { return m_daemon->Listening.load(); }, 10000))
    ADD_FAILURE() << "el servidor de prueba no empezó a escuchar";
  m_puerto = m_daemon->PuertoEscuchado();
  return m_puerto;
}

QString TServidorApiPrueba::Url(const QString& Ruta) const {
  return QStringLiteral("http://%1:%2%3").arg(m_direccion).arg(m_puerto).arg(Ruta);
}

void TServidorApiPrueba::EscribirArchivo(const QString& Ruta, const QByteArray& Contenido) const {
  const QString archivo = m_htdocs + Ruta;
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  QFile f(archivo);
  if (f.open(QIODevice::WriteOnly)) f.write(Contenido);
}

std::unique_ptr<TClienteCrudo> TServidorApiPrueba::Cliente() const {
  return std::make_unique<TClienteCrudo>(m_direccion, m_puerto);
}

TRespuestaHttp EnOtroHilo(const std::function<TRespuestaHttp()>& Peticion, int Ms) {
  TRespuestaHttp r;
  std::atomic<bool> fin{false};
  std::thread t([&] {
    r = Peticion();
    fin = true;
  });
  // EXPECT rather than ASSERT, so that the join below is always reached: destroying a joinable
  // std::thread ends the process. The join also makes r complete before it is read here.
  EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, Ms));
  t.join();
  return r;
}

namespace {
TPeticionHttp PostJson(const TServidorApiPrueba& Servidor, const QString& Ruta, const QByteArray& Cuerpo,
                       const TCabecerasHttp& Cabeceras) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = Servidor.Url(Ruta);
  p.Cuerpo = Cuerpo;
  p.Cabeceras = Cabeceras;
  p.Cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  return p;
}
}  // namespace

TRespuestaHttp Enviar(const TServidorApiPrueba& Servidor, const QString& Ruta, const QByteArray& Cuerpo,
                      const TCabecerasHttp& Cabeceras, int Ms) {
  const TPeticionHttp p = PostJson(Servidor, Ruta, Cuerpo, Cabeceras);
  // Capturing p by reference works because EnOtroHilo joins its thread before returning.
  return EnOtroHilo([&] { return THttpCliente().Enviar(p); }, Ms);
}


#include "data/globales_esquema.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttptokens.h"
#include "settings/variables_configuracion.h"

void EntornoApi::SetUp() {
  EntornoDatos::SetUp();
  CapturarLog();
  AbrirBaseGlobal();
  ASSERT_TRUE(CrearTablaWhitelist());
  ASSERT_TRUE(CrearTablaPendingDevices());
  Ejecutar(QStringLiteral("CREATE TABLE Vendedores (id TEXT PRIMARY KEY, sCodVendedor TEXT, sNombre TEXT, sApellido TEXT, "
                          "sCodigoEmparejamiento TEXT, bActivo TEXT, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
  // The pairing code 4821, like the LAN code 9135 set below, is spelled out in SinCodigo too;
  // change them together. The second waiter has no code, and the second operator is inactive, to
  // cover those cases.
  Ejecutar(QStringLiteral("INSERT INTO Vendedores (id, sCodVendedor, sNombre, sApellido, sCodigoEmparejamiento, bActivo) VALUES "
                          "('v-1', '7', 'Ana', 'Paz', '4821', 'T'), ('v-2', 'JUAN', 'Juan', 'Gil', NULL, 'T')"));
  Ejecutar(QStringLiteral("CREATE TABLE Operadores (id TEXT PRIMARY KEY, sOperador VARCHAR(50), sClave VARCHAR(100), "
                          "bActivo VARCHAR(1), iNivel INTEGER, rLimiteDescuento REAL, sTokenApi VARCHAR(100), "
                          "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("INSERT INTO Operadores (id, sOperador, sClave, bActivo, iNivel, rLimiteDescuento, sTokenApi) VALUES "
                          "('o-1', 'Admin', 'h4sh', 'T', 3, 12.5, 'secreto'), ('o-2', 'Baja', 'x', 'F', 1, 0, NULL)"));
  ServicioLANId = QStringLiteral("kiosqueraml");
  ServicioLANCodigo = QStringLiteral("9135");
  ReiniciarFallosCredencial();
  FinalizarTokensHTTP();
  Servidor = std::make_unique<TServidorApiPrueba>();
  // Rutas() goes through Servidor, so the server object must exist first; installing before
  // Iniciar means no request can arrive ahead of the routes.
  InstalarRutasBaseHTTP(Rutas());
  ASSERT_GT(Servidor->Iniciar(), 0);
}

void EntornoApi::TearDown() {
  // The server goes first, so it is no longer there when the base class tears down its
  // environment.
  Servidor.reset();
  FinalizarTokensHTTP();
  ReiniciarFallosCredencial();
  EntornoDatos::TearDown();
}

TRespuestaHttp EntornoApi::Get(const QString& Ruta, const TCabecerasHttp& Cabeceras) {
  TPeticionHttp p;
  p.Url = Servidor->Url(Ruta);
  p.Cabeceras = Cabeceras;
  return THttpCliente().Enviar(p);
}

// Sends from the calling thread, unlike the Enviar overloads.
TRespuestaHttp EntornoApi::Post(const QString& Ruta, const QByteArray& Cuerpo, const TCabecerasHttp& Cabeceras) {
  return THttpCliente().Enviar(PostJson(*Servidor, Ruta, Cuerpo, Cabeceras));
}

// Matches are grouped by channel, not ordered by time across channels; empty channel slots are
// skipped.
QStringList EntornoApi::LineasDeLog(const QString& Texto) {
  Logger().Vaciar();
  QStringList r;
  for (const auto& canal : m_canal)
    if (canal) r << canal->Textos().filter(Texto);
  return r;
}
