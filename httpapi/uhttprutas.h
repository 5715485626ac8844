#pragma once
// The route tables of the HTTP server and the one table of their handlers.
//
// RutasGET and RutasPOST are the names the server knows (compared exactly, letter case
// included; an entry's leading "api/" is not part of its name). A known name reaches its
// handler; a known name whose handler is not installed yet answers 501 with
// {"error": "Ruta no disponible"} (logged once per name); a name in neither table gets the
// dispatcher's empty 200.
//
// Handlers are installed at start-up by the subsystems that build them (this one installs the
// device, login and snapshot routes, InstalarRutasBaseHTTP). A GET handler marked as checked runs
// only for a caller that EsSolicitudAutorizada admits; the others apply their own checks.

#include "platform/json.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TTCPHttpThrd;

// A GET data route: (connection, route name, parameter list, status) -> reply text. The status
// starts at 200; the handler may change it. A raised failure becomes the dispatcher's 500.
using TManejadorGET = std::function<QString(TTCPHttpThrd& Conexion, const QString& Ruta, QStringList& Parametros, int& Estado)>;
// A POST route: (connection, body text, status) -> reply text.
using TManejadorPOST = std::function<QString(TTCPHttpThrd& Conexion, const QString& Cuerpo, int& Estado)>;

struct TRutaGET {
  TManejadorGET Manejador;
  bool VerificarLlamador = false;
};

const QStringList& RutasGET();
const QStringList& RutasPOST();
bool EsRutaGET(const QString& Nombre);
bool EsRutaPOST(const QString& Nombre);

// Installs (or replaces) a handler; an empty one removes it. A name outside the tables is
// installed too but never reached.
void InstalarRutaGET(const QString& Nombre, TManejadorGET Manejador, bool VerificarLlamador);
void InstalarRutaPOST(const QString& Nombre, TManejadorPOST Manejador);
std::optional<TRutaGET> RutaGETInstalada(const QString& Nombre);
TManejadorPOST RutaPOSTInstalada(const QString& Nombre);
void QuitarRutasHTTP();

// The reply of a known route without a handler; logs the name the first time.
QString RespuestaRutaNoDisponible(const QString& Nombre, int& Estado);

// The reply of a route that needs an admitted caller: 401.
inline const QString kRespuestaNoAutorizado =
    QStringLiteral("{\"error\": \"unauthorized\", \"message\": \"Authentication required\"}");

// The routes this subsystem builds: "me", "validateLogin", "register-device", "login".
void InstalarRutasBaseHTTP();

// --- Bodies ------------------------------------------------------------------------------------

// The deepest nesting a request body may have.
inline constexpr int kProfundidadCuerpoHTTP = 64;
// Parses a request body. On failure: false, Estado 400 and Respuesta
// {"error": "JSON inválido: " + the parser's text}.
bool ParsearCuerpoHTTP(const QString& Cuerpo, rapidjson::Document& Documento, int& Estado, QString& Respuesta);
// {"error": Mensaje}, the message escaped as a JSON string.
QString RespuestaErrorHTTP(const QString& Mensaje);
