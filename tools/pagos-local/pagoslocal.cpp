/*
 * Plays the payment providers' HTTP APIs on a loopback port from one server thread plus the
 * server's connection handlers. Each request goes through TEstado::Atender: it is parsed by Leer,
 * recorded by Anotar, answered from a queue by Guion or else by Propia, possibly delayed or
 * dropped, and then marked by AnotarRespuesta. The test controls change the same TEstado under its
 * mutex, and one condition variable wakes both delayed answers and tests waiting for requests.
 * Routes are filled in the constructor and only read afterwards, so TLS and provider routes must
 * be set up before Iniciar, while queues and losses may change during serving.
 */
#include "tools/pagos-local/pagoslocal.h"

#include "data/reloj.h"
#include "platform/excepcion.h"
#include "tools/nube-local/conexion.h"
#include "tools/pagos-local/proveedores.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A route as tests name it: a provider, a method (empty: any) and a pattern (empty: any path).
struct TSelector {
  // Empty matches any provider, which is how EsperarPeticiones counts across all of them by
  // default.
  QString Proveedor;
  QByteArray Metodo;
  QRegularExpression Patron;
  bool ConPatron = false;

  TSelector(const QString& proveedor, const QByteArray& metodo, const QString& patron)
      : Proveedor(proveedor), Metodo(metodo.trimmed().toUpper()), ConPatron(!patron.isEmpty()) {
    if (ConPatron) {
      // Anchoring makes the pattern cover the whole path: "/v1/pay" does not match "/v1/pay/7".
      // Checking validity here raises the error in the test's own call instead of leaving a
      // selector that silently matches nothing.
      Patron = QRegularExpression(QRegularExpression::anchoredPattern(patron));
      if (!Patron.isValid()) throw Excepcion(QStringLiteral("pagos-local: patrón de ruta inválido: ") + patron);
    }
  }
  bool Coincide(const TPeticionPagos& p) const {
    if (!Proveedor.isEmpty() && Proveedor != p.Proveedor) return false;
    if (!Metodo.isEmpty() && Metodo != p.Metodo) return false;
    return !ConPatron || Patron.match(p.Ruta).hasMatch();
  }
};

// A queue that has been used up stays in the list and keeps its place, so a later Encolar with the
// same selector refills it there.
struct TCola {
  TSelector Selector;
  std::deque<TRespuestaPagos> Respuestas;
};

struct TPerdida {
  TSelector Selector;
  int Faltan;  // matching requests until the one that loses its answer
};

struct TRutaPropia {
  QByteArray Metodo;
  QRegularExpression Patron;
  TManejadorPagos Manejador;
};

// Backslashes are escaped before quotes; in the other order, the backslash added for each quote
// would itself be doubled and the quote would end the string.
QByteArray JsonError(const QString& mensaje) {
  QString escapado = mensaje;
  escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  return "{\"error\":\"" + escapado.toUtf8() + "\"}";
}

bool EsLoopback(const QString& ip) {
  in_addr a{};
  return inet_pton(AF_INET, ip.toLatin1().constData(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

}  // namespace

QByteArray TPeticionPagos::Cabecera(const QByteArray& nombre) const {
  for (const auto& [n, v] : Cabeceras)
    if (n.compare(nombre, Qt::CaseInsensitive) == 0) return v;
  return {};
}

QString TPeticionPagos::Parametro(const QString& nombre) const {
  const QUrlQuery q(Consulta);
  for (const auto& [n, v] : q.queryItems(QUrl::FullyDecoded))
    if (n == nombre) return v;
  return {};
}

// Lives on the heap behind TPagosLocal, so the references that the server's handlers and the
// thread keep to it stay valid until it is destroyed.
struct TPagosLocal::TEstado {
  TOpcionesDemoPagos Opciones;
  TServidorNube Servidor;
  std::thread Hilo;
  QString Ip = QStringLiteral("127.0.0.1");
  int Puerto = 0;

  // Read by connection threads without Cerrojo, which holds only as long as nothing adds routes
  // after the constructor.
  std::map<QString, std::vector<TRutaPropia>> Rutas;  // by provider; fixed once built

  // Guards the fields from here down to Registro. It is not recursive, so handlers and the clock
  // mover run with it released.
  mutable std::mutex Cerrojo;
  mutable std::condition_variable Cambio;  // a request answered, or the stop
  bool Deteniendo = false;
  std::vector<TCola> Colas;
  std::vector<TPerdida> Perdidas;
  std::function<void(qint64)> MoverReloj;
  QList<TPeticionPagos> Peticiones;
  int Llegadas = 0;  // forgotten requests included
  QStringList Registro;

  // The routes of one provider file, relative to its prefix.
  class TRutasDe final : public TRutasProveedor {
  public:
    TRutasDe(TEstado& e, const QString& proveedor) : m_estado(e), m_proveedor(proveedor) {}
    void Agregar(const QByteArray& metodo, const QString& patron, TManejadorPagos manejador) override {
      QRegularExpression r(QRegularExpression::anchoredPattern(patron));
      if (!r.isValid()) throw Excepcion(QStringLiteral("pagos-local: patrón de ruta inválido: ") + patron);
      m_estado.Rutas[m_proveedor].push_back({metodo.trimmed().toUpper(), std::move(r), std::move(manejador)});
    }
    const TOpcionesDemoPagos& Opciones() const override { return m_estado.Opciones; }

  private:
    TEstado& m_estado;
    QString m_proveedor;
  };

  // "/yappy/v1/x?a=1" splits into Proveedor "yappy", Ruta "/v1/x" and Consulta "a=1".
  static TPeticionPagos Leer(const httplib::Request& req) {
    TPeticionPagos p;
    p.Metodo = QByteArray::fromStdString(req.method).toUpper();
    // The target is the request line's text with its query and percent-escapes; path is the
    // fallback when there is none.
    const QString objetivo = QString::fromStdString(req.target.empty() ? req.path : req.target);
    const qsizetype signo = objetivo.indexOf(QLatin1Char('?'));
    const QString ruta = signo < 0 ? objetivo : objetivo.left(signo);
    p.Consulta = signo < 0 ? QString() : objetivo.mid(signo + 1);
    // The search starts at 1 to skip the leading slash. For "/yappy" no other slash is found, so
    // the rest is the provider and the path becomes "/".
    const qsizetype barra = ruta.indexOf(QLatin1Char('/'), 1);
    p.Proveedor = ruta.mid(1, barra < 0 ? -1 : barra - 1);
    p.Ruta = barra < 0 ? QStringLiteral("/") : ruta.mid(barra);
    for (const auto& [n, v] : req.headers)
      p.Cabeceras.append({QByteArray::fromStdString(n), QByteArray::fromStdString(v)});
    p.Cuerpo = QByteArray::fromStdString(req.body);
    p.Momento = Ahora();
    return p;
  }

  // Records the request on arrival, numbered.
  void Anotar(TPeticionPagos& p) {
    std::lock_guard<std::mutex> g(Cerrojo);
    // Numbering and appending under one lock keeps the list in ascending Numero.
    p.Numero = ++Llegadas;
    Peticiones.append(p);
  }
  // Its answer, once sent or lost (the record may have been forgotten meanwhile).
  void AnotarRespuesta(int numero, int estado, bool perdida, const QString& linea) {
    {
      std::lock_guard<std::mutex> g(Cerrojo);
      // Searched from the end, where a request just being answered is likely to be. When its
      // record was forgotten nothing matches, and the log line is still added.
      for (qsizetype i = Peticiones.size() - 1; i >= 0; --i) {
        if (Peticiones[i].Numero != numero) continue;
        Peticiones[i].Estado = estado;
        Peticiones[i].Perdida = perdida;
        break;
      }
      Registro << linea;
    }
    // One condition serves EsperarPeticiones and Esperar, so all waiters are woken and each
    // rechecks its own predicate.
    Cambio.notify_all();
  }

  // The queued answer of the request's route, if one waits; whether the request loses its answer.
  std::optional<TRespuestaPagos> Guion(const TPeticionPagos& p, bool& perder) {
    std::lock_guard<std::mutex> g(Cerrojo);
    // Each matching loss counts this request, even after another has fired. With losses of n = 1
    // and n = 2 on one route, the first request takes them to 0 and 1, and the second request
    // loses its answer too.
    for (auto it = Perdidas.begin(); it != Perdidas.end();) {
      if (it->Selector.Coincide(p) && --it->Faltan <= 0) {
        perder = true;
        it = Perdidas.erase(it);
      } else {
        ++it;
      }
    }
    // The first non-empty queue in order of creation wins, so a broad selector queued earlier goes
    // ahead of a narrower one queued later. A request marked as lost still uses up its queued
    // answer.
    for (TCola& c : Colas) {
      if (c.Respuestas.empty() || !c.Selector.Coincide(p)) continue;
      TRespuestaPagos r = c.Respuestas.front();
      c.Respuestas.pop_front();
      return r;
    }
    return std::nullopt;
  }

  // Routes are tried in the order the provider added them, and the first match answers; a route
  // without a method takes any.
  TRespuestaPagos Propia(const TPeticionPagos& p) const {
    const auto it = Rutas.find(p.Proveedor);
    if (it != Rutas.end()) {
      for (const TRutaPropia& r : it->second) {
        if (!r.Metodo.isEmpty() && r.Metodo != p.Metodo) continue;
        if (r.Patron.match(p.Ruta).hasMatch()) return r.Manejador(p);
      }
    }
    TRespuestaPagos r;
    r.Estado = 404;
    r.Cuerpo = JsonError(QStringLiteral("ruta desconocida"));
    return r;
  }

  // Waits up to the milliseconds or until the stop; false when the stop came first.
  bool Esperar(int milisegundos) {
    std::unique_lock<std::mutex> l(Cerrojo);
    // wait_for returns the predicate's value, so a full delay gives false, negated to true.
    // Wake-ups caused by other requests' answers find Deteniendo unset and go on waiting.
    return !Cambio.wait_for(l, std::chrono::milliseconds(milisegundos), [this] { return Deteniendo; });
  }

  void Atender(const httplib::Request& req, httplib::Response& res) {
    TPeticionPagos p = Leer(req);
    Anotar(p);
    bool perder = false;
    TRespuestaPagos r;
    // An exception from a handler becomes a 500 with its message. A loss already found by Guion
    // stays in perder, so such a request still gets no answer.
    try {
      std::optional<TRespuestaPagos> guion = Guion(p, perder);
      r = guion ? *guion : Propia(p);
    } catch (const std::exception& e) {
      r = TRespuestaPagos();
      r.Estado = 500;
      r.Cuerpo = JsonError(MensajeDe(e));
    }
    perder = perder || r.Perder;
    if (r.AvanceRelojMs != 0) {
      std::function<void(qint64)> mover;
      {
        std::lock_guard<std::mutex> g(Cerrojo);
        // Copied under the lock and called outside it, so the mover may call this object's methods
        // without deadlocking.
        mover = MoverReloj;
      }
      if (mover) mover(r.AvanceRelojMs);
    }
    // A stop during the delay leaves the request unanswered, as a peer that went away would.
    if (r.DemoraMs > 0 && !Esperar(r.DemoraMs)) perder = true;
    // Built without the query, so no parameter value reaches the log; a bare prefix is written as
    // "GET /yappy".
    const QString linea = QString::fromLatin1(p.Metodo) + QStringLiteral(" /") + p.Proveedor +
                          (p.Ruta == QLatin1String("/") ? QString() : p.Ruta);
    if (perder) {
      TServidorNube::CerrarSinResponder();
    } else {
      res.status = r.Estado;
      for (const auto& c : r.Cabeceras) res.set_header(c.first.toStdString(), c.second.toStdString());
      res.set_content(r.Cuerpo.constData(), size_t(r.Cuerpo.size()), r.TipoContenido.constData());
    }
    // A lost request is recorded with status 0 and Perdida, which is how EsperarPeticiones tells
    // it from one still in progress. httplib writes the response after the handler returns, so a
    // client that has its answer finds the record already marked.
    AnotarRespuesta(p.Numero, perder ? 0 : r.Estado, perder,
                    linea + (perder ? QStringLiteral(" sin respuesta") : QStringLiteral(" %1").arg(r.Estado)));
  }
};

TPagosLocal::TPagosLocal(const TOpcionesDemoPagos& opciones) : m_estado(std::make_unique<TEstado>()) {
  TEstado& e = *m_estado;
  e.Opciones = opciones;
  for (const TProveedorLocal& p : ProveedoresLocales()) {
    // A provider without a routes function is left out of Rutas; its requests get queued answers
    // or the 404.
    if (!p.Rutas) continue;
    TEstado::TRutasDe rutas(e, QString::fromLatin1(p.Nombre));
    p.Rutas(rutas);
  }
  const auto atender = [&e](const httplib::Request& req, httplib::Response& res) { e.Atender(req, res); };
  // Every path goes to the same handler, since choosing by provider and pattern is done in Atender
  // and not by the server.
  const std::string todo = "/.*";
  e.Servidor.Get(todo, atender);
  e.Servidor.Post(todo, atender);
  e.Servidor.Put(todo, atender);
  e.Servidor.Patch(todo, atender);
  e.Servidor.Delete(todo, atender);
  e.Servidor.Options(todo, atender);
}

// The thread must be joined before TEstado goes: it uses that state, and destroying a joinable
// std::thread ends the process.
TPagosLocal::~TPagosLocal() { Detener(); }

void TPagosLocal::UsarTls(const QString& certificado, const QString& clave) {
  if (!m_estado->Servidor.UsarTls(QFile::encodeName(certificado).toStdString(), QFile::encodeName(clave).toStdString()))
    throw Excepcion(QStringLiteral("pagos-local: no se pudo preparar TLS con ") + certificado + QStringLiteral(" y ") +
                    clave);
}

int TPagosLocal::Iniciar(int puerto, const QString& ip) {
  TEstado& e = *m_estado;
  if (!EsLoopback(ip)) throw Excepcion(QStringLiteral("pagos-local atiende solo en 127.0.0.x, no en ") + ip);
  const std::string host = ip.toStdString();
  // The two binds report differently, one with the port and the other with a bool; both are
  // brought to a port or a value not above 0.
  const int p = puerto == 0 ? e.Servidor.bind_to_any_port(host) : (e.Servidor.bind_to_port(host, puerto) ? puerto : -1);
  if (p <= 0) throw Excepcion(QStringLiteral("pagos-local: no se puede abrir el puerto %1 en %2").arg(puerto).arg(ip));
  e.Ip = ip;
  e.Puerto = p;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    // Left set by an earlier Detener, the flag would end every delay at once and drop those
    // answers.
    e.Deteniendo = false;
  }
  e.Hilo = std::thread([&e] { e.Servidor.listen_after_bind(); });
  // A stop asked before the server runs would be lost and its thread would never end.
  for (int i = 0; i < 5000 && !e.Servidor.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Reached once the server runs or after 5000 waits of at least 1 ms, about five seconds. The
  // thread is joined before the exception leaves.
  if (!e.Servidor.is_running()) {
    Detener();
    throw Excepcion(QStringLiteral("pagos-local no pudo empezar a atender en ") + ip);
  }
  return p;
}

void TPagosLocal::Detener() {
  TEstado& e = *m_estado;
  {
    std::lock_guard<std::mutex> g(e.Cerrojo);
    // Set under the lock so that a handler about to wait in Esperar cannot miss it. Waking delayed
    // handlers before the join matters: an answer with DemoraMs 60000 would otherwise hold the
    // stop for a minute.
    e.Deteniendo = true;
  }
  e.Cambio.notify_all();
  // Not joinable when never started or already stopped, which makes a repeated call do nothing
  // more.
  if (e.Hilo.joinable()) {
    e.Servidor.stop();
    e.Hilo.join();
  }
}

int TPagosLocal::Puerto() const { return m_estado->Puerto; }

// Meaningful after Iniciar; until then the port in it is 0.
QString TPagosLocal::UrlBase() const {
  return QStringLiteral("%1://%2:%3")
      .arg(m_estado->Servidor.Tls() ? QStringLiteral("https") : QStringLiteral("http"), m_estado->Ip)
      .arg(m_estado->Puerto);
}

QString TPagosLocal::Url(const QString& proveedor) const { return UrlBase() + QLatin1Char('/') + proveedor; }

void TPagosLocal::Encolar(const QString& proveedor, const QByteArray& metodo, const QString& patron,
                          const TRespuestaPagos& respuesta, int veces) {
  // Built before locking, and normalised, so "get" and "GET" with the same provider and pattern
  // share one queue.
  TSelector s(proveedor, metodo, patron);
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  auto& colas = m_estado->Colas;
  auto it = std::find_if(colas.begin(), colas.end(), [&](const TCola& c) {
    return c.Selector.Proveedor == s.Proveedor && c.Selector.Metodo == s.Metodo &&
           c.Selector.Patron.pattern() == s.Patron.pattern() && c.Selector.ConPatron == s.ConPatron;
  });
  if (it == colas.end()) it = colas.insert(colas.end(), TCola{std::move(s), {}});
  for (int i = 0; i < veces; ++i) it->Respuestas.push_back(respuesta);
}

void TPagosLocal::PerderRespuesta(const QString& proveedor, const QByteArray& metodo, const QString& patron, int n) {
  TSelector s(proveedor, metodo, patron);
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  // A count of 0 or less is taken as 1, the next matching request.
  m_estado->Perdidas.push_back({std::move(s), std::max(n, 1)});
}

void TPagosLocal::EstablecerMoverReloj(std::function<void(qint64)> mover) {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->MoverReloj = std::move(mover);
}

// The clock mover, the recorded requests and the log are kept.
void TPagosLocal::Limpiar() {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  m_estado->Colas.clear();
  m_estado->Perdidas.clear();
}

QList<TPeticionPagos> TPagosLocal::Peticiones() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  // The caller gets its own list, which later requests do not change.
  return m_estado->Peticiones;
}

QList<TPeticionPagos> TPagosLocal::Peticiones(const QString& proveedor, const QByteArray& metodo,
                                              const QString& patron) const {
  const TSelector s(proveedor, metodo, patron);
  QList<TPeticionPagos> r;
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  for (const TPeticionPagos& p : m_estado->Peticiones)
    if (s.Coincide(p)) r.append(p);
  return r;
}

bool TPagosLocal::EsperarPeticiones(int cantidad, int plazoMs, const QString& proveedor, const QByteArray& metodo,
                                    const QString& patron) const {
  const TSelector s(proveedor, metodo, patron);
  std::unique_lock<std::mutex> l(m_estado->Cerrojo);
  // Requests answered before the call count too, so a test may send first and wait afterwards.
  // Those still being handled do not count, and a cantidad of 0 returns true at once.
  return m_estado->Cambio.wait_for(l, std::chrono::milliseconds(plazoMs), [&] {
    int n = 0;
    for (const TPeticionPagos& p : m_estado->Peticiones)
      if ((p.Estado != 0 || p.Perdida) && s.Coincide(p)) ++n;
    return n >= cantidad;
  });
}

void TPagosLocal::OlvidarPeticiones() {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  // Llegadas is not reset: numbers are not reused, so the late answer of a forgotten request
  // cannot be written onto a newer one.
  m_estado->Peticiones.clear();
}

QStringList TPagosLocal::Registro() const {
  std::lock_guard<std::mutex> g(m_estado->Cerrojo);
  return m_estado->Registro;
}
