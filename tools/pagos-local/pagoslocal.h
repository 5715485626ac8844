#pragma once
// pagos-local: a stand-in of the payment providers' APIs on 127.0.0.1, for tests and for
// `make run`. It is a tool, not part of the program.
//
//   TPagosLocal pagos;                 // every provider of proveedores.h with its routes
//   pagos.UsarTls(certificado, clave); // HTTPS (before Iniciar; the tests' CA verifies it)
//   int puerto = pagos.Iniciar();      // 0 = a free port on 127.0.0.1; returns the one bound
//   pagos.Url("yappy");                // "http://127.0.0.1:<port>/yappy": what UrlApiYappy holds
//   ...
//   pagos.Detener();                   // also done by the destructor
//
// Every provider lives under a path prefix of its own, "/<name>", and the program's setting for
// its API holds that address, so a client appends its paths to it unchanged. A request is
// answered, in this order, by the first of:
//   1. an answer queued for its route by a test (Encolar): a route is a provider, a method and a
//      pattern, a regular expression matched against the whole path after the prefix;
//   2. the provider's own routes (its file under tools/pagos-local/, listed in proveedores.h),
//      which play the demo: Yappy completes a payment a few seconds after its code is shown;
//   3. 404 with {"error": "ruta desconocida"}.
// Any provider name may be scripted, one without a file of routes too.
//
// Each connection is bounded as the cloud's stand-in bounds them (TServidorNube, limits.h), over
// plain HTTP or TLS. Its time is the program's clock (Ahora, data/reloj.h): in process, a test's
// fixed clock.
//
// Test controls (thread-safe, callable while serving):
//   Encolar             queues answers for a route: status, body, a delay, a move of the test
//                       clock, or a lost answer
//   PerderRespuesta     the n-th request of a route from now is acted on (answered by whatever
//                       answers it), and its connection closed without a byte of the answer
//   EstablecerMoverReloj  what moves the test clock for an answer's AvanceRelojMs
//   Peticiones          every request as it arrived, whole (headers and body included)
//   EsperarPeticiones   waits (real time) until that many requests of a route have arrived
//   Registro            the lines the program prints, one per request: method, path and the
//                       status, never a query value, header or body
//   Limpiar             forgets the queued answers and switches (the record stays)

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One request as it reached the stand-in.
struct TPeticionPagos {
  int Numero = 0;     // order of arrival from 1, across every provider
  QString Proveedor;  // the first part of the path ("yappy")
  QByteArray Metodo;  // "GET", "POST" ...
  QString Ruta;       // the path after the prefix, as sent ("/v1/transaction/YP-1"); "/" for none
  QString Consulta;   // the query as sent, without "?"; empty for none
  QList<QPair<QByteArray, QByteArray>> Cabeceras;  // names as sent
  QByteArray Cuerpo;
  QDateTime Momento;  // Ahora() on arrival
  // Filled once answered: the status sent, or 0 with Perdida when the answer was not sent.
  int Estado = 0;
  bool Perdida = false;

  // The first header of that name, without regard to letter case; empty when none.
  QByteArray Cabecera(const QByteArray& nombre) const;
  // The first query parameter of that name, percent-decoded; empty when none.
  QString Parametro(const QString& nombre) const;
};

// One answer to play.
struct TRespuestaPagos {
  int Estado = 200;
  QByteArray Cuerpo;
  QByteArray TipoContenido = "application/json";
  // Further headers of the answer (a "Link" to the next page), sent as they are.
  QList<QPair<QByteArray, QByteArray>> Cabeceras;
  // Real milliseconds to wait before answering (cut short by Detener): a slow provider.
  int DemoraMs = 0;
  // Milliseconds the test clock moves before answering (through EstablecerMoverReloj): an answer
  // that took that long as the client's clock sees it, without a test waiting.
  qint64 AvanceRelojMs = 0;
  // The request is acted on and the connection closed with no answer: the client finds its
  // request sent and nothing back.
  bool Perder = false;
};

// What a provider's route answers. Runs on the connection's thread, without the stand-in's lock;
// the provider keeps and guards its own state.
using TManejadorPagos = std::function<TRespuestaPagos(const TPeticionPagos& peticion)>;

// The demo's pace, shared by the providers' routes.
struct TOpcionesDemoPagos {
  // From the moment a payment is shown (a QR code made) to the moment the demo pays it.
  int DemoraPagoMs = 4000;
};

// Handed to each provider's routes function: its routes, relative to its prefix.
class TRutasProveedor {
public:
  virtual ~TRutasProveedor() = default;
  // A route of the method (upper case) whose pattern matches the whole path after the prefix.
  virtual void Agregar(const QByteArray& metodo, const QString& patron, TManejadorPagos manejador) = 0;
  virtual const TOpcionesDemoPagos& Opciones() const = 0;
};

class TPagosLocal {
public:
  explicit TPagosLocal(const TOpcionesDemoPagos& opciones = {});
  ~TPagosLocal();
  TPagosLocal(const TPagosLocal&) = delete;
  TPagosLocal& operator=(const TPagosLocal&) = delete;

  // HTTPS with this certificate and key (PEM files); before Iniciar. Raises Excepcion when they
  // cannot be loaded.
  void UsarTls(const QString& certificado, const QString& clave);
  // Starts serving on ip (an address of 127.0.0.0/8, which it must be) and the port (0: a free
  // one). Returns the port; raises Excepcion for another address or when the port cannot be bound.
  int Iniciar(int puerto = 0, const QString& ip = QStringLiteral("127.0.0.1"));
  // Stops serving and waits for its threads; delayed answers are cut short. Safe to call twice.
  void Detener();

  int Puerto() const;
  // "http://<ip>:<port>" ("https://" over TLS), without a trailing slash.
  QString UrlBase() const;
  // The address of one provider's API: UrlBase() + "/" + proveedor.
  QString Url(const QString& proveedor) const;

  // Queues `veces` copies of the answer for the route; the route's requests take the queued
  // answers in order before anything else answers them.
  void Encolar(const QString& proveedor, const QByteArray& metodo, const QString& patron,
               const TRespuestaPagos& respuesta, int veces = 1);
  // The n-th request of the route from now (n >= 1) loses its answer.
  void PerderRespuesta(const QString& proveedor, const QByteArray& metodo, const QString& patron, int n = 1);
  // Called with AvanceRelojMs before an answer that moves the clock; empty: no move.
  void EstablecerMoverReloj(std::function<void(qint64 Milisegundos)> mover);
  // Forgets every queued answer and pending loss.
  void Limpiar();

  // The requests so far, in order of arrival; of one provider, or of one route, when named.
  QList<TPeticionPagos> Peticiones() const;
  QList<TPeticionPagos> Peticiones(const QString& proveedor, const QByteArray& metodo = {},
                                   const QString& patron = {}) const;
  // Waits up to plazoMs of real time until the route (as for Peticiones) has at least `cantidad`
  // requests answered or lost; true when it has.
  bool EsperarPeticiones(int cantidad, int plazoMs, const QString& proveedor = {}, const QByteArray& metodo = {},
                         const QString& patron = {}) const;
  void OlvidarPeticiones();
  QStringList Registro() const;

  struct TEstado;

private:
  std::unique_ptr<TEstado> m_estado;
};
