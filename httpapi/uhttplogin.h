#pragma once
// The two login routes: "login" (POST) checks a waiter's credentials and issues a bearer token;
// "validateLogin" (GET) checks an operator's name and password hash for an authorised device and
// returns the operator's record without its secret columns.
//
// Waiters are found by their code sCodVendedor (letter case ignored) and their password is their
// pairing code sCodigoEmparejamiento, the one credential the waiters table keeps. The token keeps
// the waiter's id; "userId" is sCodVendedor read as an integer (0 when it is not one).

#include "httpapi/uhttprutas.h"

#include <QString>
#include <QStringList>

// Status 200 but for a body that does not parse (400).
TRespuestaRuta LoginVendedorHTTP(const TSolicitudHttp& Solicitud);
// The operator check itself, for the parameters "sOperador" and "passwordHash".
QString ValidarLoginOperador(const QStringList& Parametros);
// The whole GET route: the device check first; only an authorised device reaches the operator
// check. The status is the device check's.
TRespuestaRuta RutaValidarLogin(const TSolicitudHttp& Solicitud);
