#pragma once
// The request-failure seam, for tests only: proving what a client does when a request fails,
// and in particular whether it sends a request that acts (a payment, a refund) a second time,
// needs the n-th request of a route to fail on demand, in the way the real failure would. Tests
// arm it, run the work against a real server on 127.0.0.1, and disarm it. No test has to send a
// lookup to a resolver or wait out a time-out to see those failures.
//
// A rule names a method ("GET", "POST" ...; compared without regard to letter case, empty for
// any) and a pattern, a regular expression that must match the whole path of the request's URL
// (no scheme, host or query: "/yappy/v1/transaction/.*"). Each rule counts the requests that
// match it from the moment it is armed; the n-th (n >= 1) fails, and so do the next ones while
// the rule has failures left. A request that matches several rules takes the failure of the first
// armed one whose turn it is; every matching rule counts it.
//
// The failure is what THttpCliente::Enviar raises for that kind, with the real text for the
// request's host and port (platform/httpcliente.h):
//   before sending (AntesDeEnviar), nothing reaches the server and PeticionNoEnviada holds:
//     NombreNoResuelto, TiempoAgotadoConexion, Conexion ("Connect to <host>:<port> failed.");
//   after the peer answered (TrasLaRespuesta), the request is sent, the server acts on it and
//   answers, and the answer is thrown away; PeticionNoEnviada is false:
//     Conexion (a connection reset while reading), TiempoAgotadoLectura, EstadoHttp (the status
//     given, "Unexpected response status code: <n>").
// Any other pairing is refused (std::invalid_argument): it is no failure the client can meet.
// A request whose own exchange fails first raises that real failure instead.
//
// The rules are one set for the whole process, every thread included. The program never arms
// it: apart from its definition in platform/httpcliente.cpp, only tests include this header.

#include "platform/excepcion.h"

#include <QByteArray>
#include <QString>

namespace PruebasHttp {

enum class TMomentoFallo {
  AntesDeEnviar,    // the request never leaves
  TrasLaRespuesta,  // the server answered; the answer is lost on the way back
};

// Adds a rule: the n-th matching request from now fails, and so do the following ones up to
// `veces` in all (veces <= 0: every matching request from the n-th on). codigoHttp is the status
// of an EstadoHttp failure (100 to 599).
void ArmarFalloPeticion(const QByteArray& metodo, const QString& patronRuta, int n, TTipoFallo tipo,
                        TMomentoFallo momento, int veces = 1, int codigoHttp = 0);
// Forgets every rule.
void DesarmarFallosPeticion();
// The failures raised since the last disarm.
int FallosProvocados();

}  // namespace PruebasHttp
