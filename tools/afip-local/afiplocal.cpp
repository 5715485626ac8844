/*
 * Runs a local HTTP or HTTPS server on the loopback that answers the SOAP requests of four
 * services and can be told to fail on purpose. Iniciar prepares folder, certificates, database,
 * routes and port, then listens on a thread of its own; Detener wakes the delayed answers, stops
 * the server and joins that thread. Each POST to a service goes through Atender, which counts it,
 * applies a scheduled failure, checks the envelope and action, and lets the service answer. The
 * caller's thread and the server's share TEstado, whose failures, counters and log are guarded by
 * Cerrojo.
 */
#include "tools/afip-local/afiplocal.h"

#include "data/reloj.h"
#include "platform/excepcion.h"
#include "tools/afip-local/afiplocal_estado.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <charconv>

namespace {

const char* const kTipoXml = "text/xml; charset=utf-8";

// The SOAPAction header without the quotes the SOAP 1.1 binding puts around it.
QString Accion(const std::string& cabecera) {
  QString a = QString::fromStdString(cabecera).trimmed();
  // The size test matters for a lone quote, which both starts and ends with one: without it the
  // text would become an empty action, which some services accept.
  if (a.size() >= 2 && a.startsWith(QLatin1Char('"')) && a.endsWith(QLatin1Char('"'))) a = a.mid(1, a.size() - 2);
  return a;
}

// Ends the exchange without an answer: over TLS the socket is shut at once; in either case the
// answer's body is abandoned, so the client never reads a complete answer.
void Cortar(const httplib::Request& req, httplib::Response& res) {
  // Plain HTTP has no SSL object to take the descriptor from, so there only the provider that
  // returns false ends the answer.
  if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
  res.set_chunked_content_provider("text/xml", [](size_t, httplib::DataSink&) { return false; });
}

const char* const kPagina500 =
    "<!DOCTYPE html>\n<html><head><title>500 - Error interno del servidor</title></head>"
    "<body><h1>500 - Error interno del servidor.</h1></body></html>\n";

}  // namespace

// The SHA-256 of the certificate's DER bytes as 64 lowercase hex digits, or an empty string when
// it can't be encoded.
QString HuellaCertificado(X509* certificado) {
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, so it must go back through
  // OPENSSL_free once the hash is taken.
  const int n = i2d_X509(certificado, &der);
  if (n <= 0) return QString();
  const QByteArray h =
      QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(der), n), QCryptographicHash::Sha256);
  OPENSSL_free(der);
  return QString::fromLatin1(h.toHex());
}

// A fixed offset of -10800 seconds, so the result doesn't depend on the machine's time zone.
QDateTime AhoraArgentina() { return Ahora().toOffsetFromUtc(-3 * 3600); }

// Two decimals and a point whatever the locale: 1234.5 gives "1234.50".
QString TextoImporteAfip(double valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, valor, std::chars_format::fixed, 2);
  return QString::fromLatin1(b, int(r.ptr - b));
}

// The same key and first character give the same code. The first eight bytes of the key's SHA-256,
// read as a big-endian number, are reduced modulo 10^13 and padded with zeros to 13 digits. A
// remainder of 42 with '7' in front gives "70000000000042", 14 characters in all.
QString CodigoAutorizacionAfip(const QString& clave, QChar primero) {
  const QByteArray h = QCryptographicHash::hash(clave.toLatin1(), QCryptographicHash::Sha256);
  quint64 n = 0;
  for (int i = 0; i < 8; ++i) n = (n << 8) | quint8(h[i]);
  return QString(primero) + QStringLiteral("%1").arg(n % 10000000000000ULL, 13, 10, QLatin1Char('0'));
}

qint64 TAfipLocal::TEstado::AhoraMs() { return Ahora().toMSecsSinceEpoch(); }

// Takes Cerrojo, which is not recursive: a caller that already holds it would deadlock. The same
// goes for Contar, Programar, TomarFalla, TomarPerdida and Esperar.
void TAfipLocal::TEstado::Anotar(const QString& linea) {
  std::lock_guard<std::mutex> g(Cerrojo);
  Registro << linea;
}

void TAfipLocal::TEstado::Contar(const QString& operacion) {
  std::lock_guard<std::mutex> g(Cerrojo);
  ++Contadores[operacion];
}

void TAfipLocal::TEstado::Programar(TFallaProgramada falla) {
  // TomarFalla hands a failure out before looking at what is left of its count, so one queued with
  // zero would still be served once.
  if (falla.Veces <= 0) return;
  std::lock_guard<std::mutex> g(Cerrojo);
  Fallas.push_back(std::move(falla));
}

// Hands out the oldest failure that fits the operation and uses up one of its times: with Veces at
// 2 the first call leaves 1, the second reaches 0 and removes it. An empty Operacion fits any
// request.
std::optional<TFallaProgramada> TAfipLocal::TEstado::TomarFalla(const QString& operacion, bool admiteErrores) {
  std::lock_guard<std::mutex> g(Cerrojo);
  for (auto it = Fallas.begin(); it != Fallas.end(); ++it) {
    if (!it->Operacion.isEmpty() && it->Operacion != operacion) continue;
    // Skipped, not dropped: it stays queued for a later operation that admits it, and the failures
    // behind it can still be taken.
    if (it->Tipo == TTipoFallaAfip::ErroresWsfe && !admiteErrores) continue;
    // Copied first, since the erase below would destroy the element.
    TFallaProgramada f = *it;
    if (--it->Veces <= 0) Fallas.erase(it);
    return f;
  }
  return std::nullopt;
}

// Counts down to the request whose answer is lost. With PerderEn at 3, two calls return false and
// the third reaches 0 and returns true; from then on 0 means that nothing is scheduled.
bool TAfipLocal::TEstado::TomarPerdida() {
  std::lock_guard<std::mutex> g(Cerrojo);
  if (PerderEn <= 0) return false;
  return --PerderEn == 0;
}

// The wait releases Cerrojo, so other requests go on meanwhile, and it ends early once Detener
// sets Deteniendo.
void TAfipLocal::TEstado::Esperar(int milisegundos) {
  std::unique_lock<std::mutex> l(Cerrojo);
  Despertar.wait_for(l, std::chrono::milliseconds(milisegundos), [this] { return Deteniendo; });
}

// A failure that ends the exchange returns before the request is checked; a delay or a list of
// errors lets it continue. Past the content type check, whatever is wrong is thrown as a
// TFallaSoap and becomes a SOAP fault with status 500 at the end.
void TAfipLocal::TEstado::Atender(const TServicioAfip& s, const httplib::Request& req, httplib::Response& res) {
  TNodoXml sobre;
  QString errorXml;
  const bool legible = LeerXml(QByteArray::fromStdString(req.body), sobre, &errorXml);
  const TNodoXml* cuerpo = legible ? sobre.Hijo(QStringLiteral("Body")) : nullptr;
  // cuerpo and elemento point into sobre, so it must stay alive and unchanged until the service
  // has answered.
  const TNodoXml* elemento = cuerpo && !cuerpo->Hijos.empty() ? &cuerpo->Hijos.front() : nullptr;
  // "(ilegible)" also covers XML that parses but has no Body, or an empty one.
  const QString operacion = !elemento                ? QStringLiteral("(ilegible)")
                            : s.OperacionDeElemento ? s.OperacionDeElemento(elemento->Nombre)
                                                    : elemento->Nombre;
  // Counted and stored before any failure or check, so refused and cut requests show up in
  // Peticiones and UltimoPedido too.
  Contar(operacion);
  {
    std::lock_guard<std::mutex> g(Cerrojo);
    UltimosPedidos[operacion] = QByteArray::fromStdString(req.body);
  }

  std::optional<TErrorAfip> erroresPedidos;
  if (auto falla = TomarFalla(operacion, s.AdmiteErrores && operacion != QLatin1String("FEDummy"))) {
    switch (falla->Tipo) {
      case TTipoFallaAfip::Http500:
        res.status = 500;
        res.set_content(kPagina500, "text/html; charset=utf-8");
        Anotar(operacion + QStringLiteral(" 500 error interno (programado)"));
        return;
      case TTipoFallaAfip::CerrarConexion:
        Anotar(operacion + QStringLiteral(" conexión cerrada sin respuesta (programado)"));
        Cortar(req, res);
        return;
      case TTipoFallaAfip::FallaSoap:
        res.status = 500;
        res.set_content(SobreFalla(s.Prefijo, falla->Falla).toStdString(), kTipoXml);
        Anotar(operacion + QStringLiteral(" 500 ") + falla->Falla.Codigo + QStringLiteral(" (programado)"));
        return;
      // After the delay the request is handled as usual.
      case TTipoFallaAfip::Demora: Esperar(falla->Milisegundos); break;
      // Not answered here: the error travels in TPeticionAfip and the service puts it in its own
      // reply.
      case TTipoFallaAfip::ErroresWsfe: erroresPedidos = TErrorAfip{falla->Codigo, falla->Mensaje}; break;
    }
  }

  // The content type SOAP 1.1 asks for; another one is no SOAP 1.1 request.
  const QString tipo = QString::fromStdString(req.get_header_value("Content-Type")).trimmed();
  // Only the part before the first semicolon counts, so "text/xml; charset=utf-8" passes. A
  // missing header gives an empty type and is refused.
  if (tipo.section(QLatin1Char(';'), 0, 0).trimmed().compare(QLatin1String("text/xml"), Qt::CaseInsensitive) != 0) {
    res.status = 415;
    res.set_content("Tipo de contenido no admitido: un pedido SOAP 1.1 es text/xml.", "text/plain; charset=utf-8");
    Anotar(operacion + QStringLiteral(" 415 tipo de contenido ") +
           (tipo.isEmpty() ? QStringLiteral("(ninguno)") : tipo));
    return;
  }

  const QString cliente = s.Prefijo + QStringLiteral(":Client");
  try {
    if (!legible) throw TFallaSoap{cliente, s.TextoLectura(errorXml), {}};
    if (sobre.Espacio != QLatin1String(EspaciosAfip::Sobre) || sobre.Nombre != QLatin1String("Envelope"))
      throw TFallaSoap{s.Prefijo + QStringLiteral(":VersionMismatch"),
                       QStringLiteral("El elemento raíz no es {%1}Envelope: %2")
                           .arg(QLatin1String(EspaciosAfip::Sobre), sobre.NombreCompleto()),
                       {}};
    if (!cuerpo || cuerpo->Espacio != QLatin1String(EspaciosAfip::Sobre) || !elemento)
      throw TFallaSoap{cliente, s.TextoLectura(QStringLiteral("el sobre no tiene Body con un elemento")), {}};
    // A missing header is told apart from an empty action, which is valid for some of the services
    // below.
    if (!req.has_header("SOAPAction")) throw TFallaSoap{cliente, QStringLiteral("Falta la cabecera SOAPAction"), {}};
    const QString accion = Accion(req.get_header_value("SOAPAction"));
    if (s.AccionConOperacion) {
      // Dispatched by the action, as the service's framework does, then the body must match it.
      const QString pedida = accion.startsWith(s.Espacio) ? accion.mid(s.Espacio.size()) : QString();
      // An action outside the service's namespace leaves pedida empty, so it ends in this fault as
      // well.
      if (!s.Operaciones.contains(pedida))
        throw TFallaSoap{
            cliente,
            QStringLiteral("Server did not recognize the value of HTTP Header SOAPAction: %1.").arg(accion),
            {}};
      if (elemento->Espacio != s.Espacio || elemento->Nombre != pedida)
        throw TFallaSoap{
            cliente,
            s.TextoLectura(
                QStringLiteral("<%1 xmlns='%2'> was not expected.").arg(elemento->Nombre, elemento->Espacio)),
            {}};
    } else if (s.AccionVaciaUOperacion) {
      // Checks operacion, the name OperacionDeElemento may have derived, rather than the raw
      // element name.
      if (elemento->Espacio != s.Espacio || !s.Operaciones.contains(operacion))
        throw TFallaSoap{cliente, s.TextoDesconocida(*elemento), {}};
      // The action may be empty; if present, it must be the namespace followed by the operation.
      if (!accion.isEmpty() && accion != s.Espacio + operacion)
        throw TFallaSoap{
            cliente, QStringLiteral("La acción SOAP \"%1\" no corresponde a la operación %2").arg(accion, operacion), {}};
    } else {
      if (!accion.isEmpty())
        throw TFallaSoap{
            cliente, QStringLiteral("La acción SOAP de este servicio es vacía; llegó \"%1\"").arg(accion), {}};
      if (elemento->Espacio != s.Espacio || !s.Operaciones.contains(elemento->Nombre))
        throw TFallaSoap{cliente, s.TextoDesconocida(*elemento), {}};
    }
    TPeticionAfip p{operacion, elemento, erroresPedidos};
    const TRespuestaAfip r = s.Atender(p);
    // The service has already run by now, so whatever it stored remains although the client gets
    // no answer.
    if (r.Cortar) {
      Anotar(operacion + QStringLiteral(" conexión cerrada sin respuesta (programado): ") + r.Resultado);
      Cortar(req, res);
      return;
    }
    res.status = 200;
    res.set_content(r.Sobre.toStdString(), kTipoXml);
    Anotar(operacion + QStringLiteral(" 200 ") + r.Resultado);
  } catch (const TFallaSoap& f) {
    TFallaSoap falla = f;
    // A bare "Client" gets the service's prefix and its wording for read errors here. The faults
    // thrown above already carry the prefix, so they don't match and are not wrapped twice.
    if (falla.Codigo == QLatin1String("Client")) {
      falla.Codigo = cliente;
      falla.Texto = s.TextoLectura(falla.Texto);
    }
    res.status = 500;
    res.set_content(SobreFalla(s.Prefijo, falla).toStdString(), kTipoXml);
    Anotar(operacion + QStringLiteral(" 500 ") + falla.Codigo + QStringLiteral(" ") + falla.Texto);
  } catch (const std::exception& e) {
    res.status = 500;
    res.set_content(
        SobreFalla(s.Prefijo, TFallaSoap{s.Prefijo + QStringLiteral(":Server"), MensajeDe(e), {}}).toStdString(),
        kTipoXml);
    Anotar(operacion + QStringLiteral(" 500 error del servidor: ") + MensajeDe(e));
  }
}

// Needs Servidor to exist already, and must run before it starts listening.
void TAfipLocal::TEstado::Rutas() {
  Servicios = {ServicioLogin(), ServicioWsfev1(), ServicioPadronA5(), ServicioMTXCA()};
  httplib::Server& srv = *Servidor;
  for (const TServicioAfip& s : Servicios) {
    // The handler keeps a reference to an element of Servicios, so that list must not change while
    // the server can still call it.
    srv.Post(s.Ruta, [this, &s](const httplib::Request& req, httplib::Response& res) {
      // Taken before the request is handled, so the count follows arrival and includes requests
      // that end in a fault.
      const bool perder = TomarPerdida();
      Atender(s, req, res);
      if (!perder) return;
      Anotar(QStringLiteral("respuesta perdida (programado)"));
      // Atender has done its work and its effects stay; only the finished answer is thrown away,
      // so that the cut takes its place.
      res.body.clear();
      Cortar(req, res);
    });
    srv.Get(s.Ruta, [this](const httplib::Request& req, httplib::Response& res) {
      res.status = 405;
      res.set_header("Allow", "POST");
      res.set_content("Este servicio atiende pedidos SOAP por POST.", "text/plain; charset=utf-8");
      Anotar(QStringLiteral("GET %1 405").arg(QString::fromStdString(req.path)));
    });
  }
  auto desconocida = [this](const httplib::Request& req, httplib::Response& res) {
    res.status = 404;
    res.set_content("No existe el servicio pedido.", "text/plain; charset=utf-8");
    Anotar(QStringLiteral("%1 %2 404").arg(QString::fromStdString(req.method), QString::fromStdString(req.path)));
  };
  // The catch-all patterns go last because httplib tries its handlers in the order they were
  // registered.
  srv.Post(".*", desconocida);
  srv.Get(".*", desconocida);
  // For exceptions that leave a handler, such as one raised in Atender before its try block. These
  // are not written to the log.
  srv.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(kPagina500, "text/html; charset=utf-8");
  });
}

TAfipLocal::TAfipLocal(const QString& carpetaDatos, const QString& cuit) : m_estado(std::make_unique<TEstado>()) {
  m_estado->Carpeta = carpetaDatos;
  m_estado->Cuit = cuit;
}

// A std::thread destroyed while still joinable ends the process, so the stop has to come first.
// Detener can be called twice, or with no server started.
TAfipLocal::~TAfipLocal() { Detener(); }

// Has to be called before Iniciar, which picks the kind of server from this flag.
void TAfipLocal::UsarHttp() { m_estado->Http = true; }

// Returns the port in use; 0 asks for any free one. Every failure it detects is thrown as an
// Excepcion.
int TAfipLocal::Iniciar(int puerto) {
  TEstado& e = *m_estado;
  if (!QDir().mkpath(e.Carpeta))
    throw Excepcion(QStringLiteral("afip-local: no se puede crear la carpeta ") + e.Carpeta);
  // A complete set from an earlier run is kept, so clients that trust those certificates go on
  // working.
  if (!CertificadosAfipCompletos(e.Carpeta)) GenerarCertificadosAfip(e.Carpeta, e.Cuit);
  {
    QFile f(Archivo(ArchivosAfip::CaFirma));
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion(QStringLiteral("afip-local: no se puede leer ") + f.fileName());
    const QByteArray pem = f.readAll();
    // The BIO reads pem's memory without copying it, so pem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    e.CaFirma.reset(b ? PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr) : nullptr);
    // A failed read leaves entries in OpenSSL's per-thread error queue, which could be mistaken
    // for errors of a later call.
    ERR_clear_error();
    if (!e.CaFirma) throw Excepcion(QStringLiteral("afip-local: no es un certificado: ") + f.fileName());
  }
  // Opened before the server listens, so no request can arrive without a database.
  e.Bd = std::make_unique<TBaseAfip>(Archivo("afip-local.db"));
  if (e.Http) {
    e.Servidor = std::make_unique<httplib::Server>();
  } else {
    e.Servidor =
        std::make_unique<httplib::SSLServer>(QFile::encodeName(Archivo(ArchivosAfip::Servidor)).constData(),
                                             QFile::encodeName(Archivo(ArchivosAfip::LlaveServidor)).constData());
  }
  if (!e.Servidor->is_valid())
    throw Excepcion(QStringLiteral("afip-local: no se pudo preparar TLS con ") + Archivo(ArchivosAfip::Servidor));
  // One request per connection: a stop never waits for a client's idle kept-alive connection.
  e.Servidor->set_keep_alive_max_count(1);
  // 4 << 20 is 4194304 bytes, the largest body accepted.
  e.Servidor->set_payload_max_length(size_t(4) << 20);
  e.Rutas();
  // Binding here, not on the thread, lets a busy port be reported to the caller and makes the
  // chosen port known at once.
  const int p = puerto == 0 ? e.Servidor->bind_to_any_port("127.0.0.1")
                            : (e.Servidor->bind_to_port("127.0.0.1", puerto) ? puerto : -1);
  if (p <= 0) throw Excepcion(QStringLiteral("afip-local: no se puede abrir el puerto %1 en 127.0.0.1").arg(puerto));
  e.Puerto = p;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    // Cleared for a start after a stop; otherwise the scheduled delays would end immediately.
    e.Deteniendo = false;
  }
  // The thread uses the state by reference, so Detener must join it before the state is destroyed.
  e.Hilo = std::thread([&e] { e.Servidor->listen_after_bind(); });
  // A stop asked before the server runs would be lost and its thread would never end.
  for (int i = 0; i < 5000 && !e.Servidor->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!e.Servidor->is_running()) {
    Detener();
    throw Excepcion(QStringLiteral("afip-local no pudo empezar a atender en 127.0.0.1"));
  }
  return p;
}

// The flag and the wake-up come before the stop: the join waits for the requests in progress, and
// a delayed one would hold it for its whole delay. The database stays open afterwards.
void TAfipLocal::Detener() {
  TEstado& e = *m_estado;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    e.Deteniendo = true;
  }
  e.Despertar.notify_all();
  if (e.Servidor) e.Servidor->stop();
  if (e.Hilo.joinable()) e.Hilo.join();
}

int TAfipLocal::Puerto() const { return m_estado->Puerto; }

QString TAfipLocal::UrlBase() const {
  return QStringLiteral("%1://127.0.0.1:%2")
      .arg(m_estado->Http ? QStringLiteral("http") : QStringLiteral("https"))
      .arg(m_estado->Puerto);
}

QString TAfipLocal::Carpeta() const { return m_estado->Carpeta; }

QString TAfipLocal::Archivo(const char* nombre) const {
  return QDir(m_estado->Carpeta).absoluteFilePath(QString::fromLatin1(nombre));
}

// The database exists only from Iniciar on, hence the exception before it.
void TAfipLocal::AgregarComprobante(const TComprobanteAfip& comprobante) {
  if (!m_estado->Bd) throw Excepcion(QStringLiteral("afip-local: AgregarComprobante antes de Iniciar"));
  m_estado->Bd->GuardarComprobante(comprobante);
}

void TAfipLocal::ResponderHttp500(int veces, const QString& operacion) {
  TFallaProgramada f;
  f.Tipo = TTipoFallaAfip::Http500;
  f.Veces = veces;
  f.Operacion = operacion;
  m_estado->Programar(std::move(f));
}

// Delays the next answers without changing them; an empty operation means whichever comes.
void TAfipLocal::DemorarRespuestas(int milisegundos, int veces, const QString& operacion) {
  TFallaProgramada f;
  f.Tipo = TTipoFallaAfip::Demora;
  f.Milisegundos = milisegundos;
  f.Veces = veces;
  f.Operacion = operacion;
  m_estado->Programar(std::move(f));
}

// Counts POST requests to all the services from now on: 1 loses the next answer. A new call
// replaces the earlier count, and zero or less cancels it.
void TAfipLocal::PerderRespuesta(int n) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->PerderEn = n < 0 ? 0 : n;
}

// Unlike PerderRespuesta, it cuts before the service sees the request, so nothing is processed.
void TAfipLocal::CerrarConexiones(int veces, const QString& operacion) {
  TFallaProgramada f;
  f.Tipo = TTipoFallaAfip::CerrarConexion;
  f.Veces = veces;
  f.Operacion = operacion;
  m_estado->Programar(std::move(f));
}

// The code goes to SobreFalla as given: Atender completes a bare "Client" only in faults that are
// thrown.
void TAfipLocal::ResponderFalla(const QString& codigo, const QString& texto, int veces, const QString& operacion) {
  TFallaProgramada f;
  f.Tipo = TTipoFallaAfip::FallaSoap;
  f.Falla = TFallaSoap{codigo, texto, {}};
  f.Veces = veces;
  f.Operacion = operacion;
  m_estado->Programar(std::move(f));
}

void TAfipLocal::ResponderErrores(int codigo, const QString& mensaje, int veces, const QString& operacion) {
  TFallaProgramada f;
  f.Tipo = TTipoFallaAfip::ErroresWsfe;
  f.Codigo = codigo;
  f.Mensaje = mensaje;
  f.Veces = veces;
  f.Operacion = operacion;
  m_estado->Programar(std::move(f));
}

void TAfipLocal::EstablecerServidores(const QString& app, const QString& db, const QString& auth) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->AppServer = app;
  m_estado->DbServer = db;
  m_estado->AuthServer = auth;
}

// Returns failures, forced results and server states to normal in one step under the lock.
// Counters, stored requests and the log are kept.
void TAfipLocal::QuitarFallas() {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->Fallas.clear();
  m_estado->ResultadosMTXCA.clear();
  m_estado->RespuestasCAE.clear();
  m_estado->AppServer = m_estado->DbServer = m_estado->AuthServer = QStringLiteral("OK");
  m_estado->ResultadosCAEA.clear();
  m_estado->PerderEn = 0;
}

void TAfipLocal::VencerTickets() {
  // A ticket serves up to its expiration instant: one that ended a millisecond ago serves no more.
  if (m_estado->Bd) m_estado->Bd->VencerTickets(TEstado::AhoraMs() - 1);
}

// Takes the names Atender derives, "(ilegible)" included. One never received gives 0 and is not
// added to the counters.
int TAfipLocal::Peticiones(const QString& operacion) const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  const auto it = m_estado->Contadores.find(operacion);
  return it == m_estado->Contadores.end() ? 0 : it->second;
}

QByteArray TAfipLocal::UltimoPedido(const QString& operacion) const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  const auto it = m_estado->UltimosPedidos.find(operacion);
  return it == m_estado->UltimosPedidos.end() ? QByteArray() : it->second;
}

// Returns a copy made under the lock, since the server's threads may be adding lines.
QStringList TAfipLocal::Registro() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Registro;
}
