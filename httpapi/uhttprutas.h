#pragma once
// The route names of the HTTP server and the table of their handlers that each server owns.
//
// RutasGET and RutasPOST are the names the server knows (compared exactly, letter case
// included; an entry's leading "api/" is not part of its name). A known name reaches its
// handler; a known name whose handler is not installed yet answers 501 with
// {"error": "Ruta no disponible"} (logged once per name and table); a name in neither list gets
// the dispatcher's empty 200.
//
// Each route is installed with who may call it (TAccesoRuta). The dispatcher checks what a
// request's head can prove (Dispositivo); the pairs that travel in a body (Mozo, ParLan) are
// checked by the handler once it has read the body, because a body it cannot read is answered
// before any credential is counted against the caller.

#include "httpapi/uhttpentrega.h"
#include "platform/json.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Who may call a route.
enum class TAccesoRuta {
  // Anyone, on purpose: the device state and registration, the logins, the health probe and the
  // data the shop's own web apps show before anyone logs in.
  Publico,
  // A caller EsSolicitudAutorizada admits from the head and query (a bearer token, an authorised
  // device, a waiter's or the LAN pair): the dispatcher checks it before the handler runs.
  Dispositivo,
  // As Dispositivo, or a waiter's (or the LAN) pair in the body: the handler checks it.
  Mozo,
  // A waiter's or the LAN pair in the body, and nothing else (another point of sale of the
  // shop speaking the order protocol): the handler checks it.
  ParLan,
  // An operator allowed to administer the shop. No route asks for it yet, and until the server
  // can tell an operator's level the dispatcher refuses such a route to every caller.
  Admin,
  // Answers anyone, as it always has, though what it reads or changes is not public: each of
  // these waits for its own decision.
  SinVerificar,
};

// One request as a handler sees it. Parametros are the query's "name=value" lines; a route
// checked by the dispatcher no longer has the waiter's pair in them.
struct TSolicitudHttp {
  QString Metodo;
  QString URI;
  QString Ruta;
  QStringList Parametros;
  QString Cuerpo;
  QStringList Cabeceras;
  QString DireccionLocal;
  QString DireccionRemota;
  // The hand-over calls to the main window, given up when the server stops.
  TEntregaHttp Entrega;
};

// What a handler answers: the status, header lines to add before the fixed ones, the text.
struct TRespuestaRuta {
  TRespuestaRuta() = default;
  TRespuestaRuta(int E, QString T) : Estado(E), Texto(std::move(T)) {}
  int Estado = 200;
  QStringList Cabeceras;
  QString Texto;
};

// A handler may consume the request's parameters (the filters strip what they read). A raised
// failure becomes the dispatcher's 500.
using TManejadorRuta = std::function<TRespuestaRuta(TSolicitudHttp& Solicitud)>;

struct TRutaHttp {
  TAccesoRuta Acceso = TAccesoRuta::Dispositivo;
  TManejadorRuta Manejador;
  // The reply to a caller the dispatcher refuses; kRespuestaNoAutorizado with 401 when empty.
  std::optional<TRespuestaRuta> Rechazo;
};

const QStringList& RutasGET();
const QStringList& RutasPOST();
bool EsRutaGET(const QString& Nombre);
bool EsRutaPOST(const QString& Nombre);

// The handlers of one server, installed at start-up by the subsystems that build them and read
// by its connection threads (a mutex guards them, so a test may install one while it runs).
class TRutasHttp {
public:
  // Installs (or replaces) a handler; an empty one removes it. A name outside the lists is
  // installed too but never reached.
  void InstalarGET(const QString& Nombre, TAccesoRuta Acceso, TManejadorRuta Manejador,
                   std::optional<TRespuestaRuta> Rechazo = std::nullopt);
  void InstalarPOST(const QString& Nombre, TAccesoRuta Acceso, TManejadorRuta Manejador);
  std::optional<TRutaHttp> GET(const QString& Nombre) const;
  std::optional<TRutaHttp> POST(const QString& Nombre) const;
  // The access of an installed route; nullopt when none is installed under that name.
  std::optional<TAccesoRuta> AccesoGET(const QString& Nombre) const;
  std::optional<TAccesoRuta> AccesoPOST(const QString& Nombre) const;
  QStringList InstaladasGET() const;
  QStringList InstaladasPOST() const;
  void Quitar();
  // The reply of a known route without a handler; logs the name the first time.
  TRespuestaRuta NoDisponible(const QString& Nombre);

private:
  mutable QMutex m_mutex;
  QHash<QString, TRutaHttp> m_get;
  QHash<QString, TRutaHttp> m_post;
  QSet<QString> m_avisadas;
};

// The reply of a route that needs an admitted caller: 401.
inline const QString kRespuestaNoAutorizado =
    QStringLiteral("{\"error\": \"unauthorized\", \"message\": \"Authentication required\"}");

// The routes this subsystem builds: "me", "validateLogin", "register-device", "login".
void InstalarRutasBaseHTTP(TRutasHttp& Rutas);
// Every route the program's server answers: the base ones, the data, price, product, kitchen,
// terminal and order routes, the table orders.
void InstalarRutasHTTP(TRutasHttp& Rutas);

// --- Bodies ------------------------------------------------------------------------------------

// The deepest nesting a request body may have.
inline constexpr int kProfundidadCuerpoHTTP = 64;
// Parses a request body. On failure: false, Estado 400 and Respuesta
// {"error": "JSON inválido: " + the parser's text}.
bool ParsearCuerpoHTTP(const QString& Cuerpo, rapidjson::Document& Documento, int& Estado, QString& Respuesta);
// The same, the refusal as one reply.
bool ParsearCuerpoHTTP(const QString& Cuerpo, rapidjson::Document& Documento, TRespuestaRuta& Rechazo);
// {"error": Mensaje}, the message escaped as a JSON string.
QString RespuestaErrorHTTP(const QString& Mensaje);
