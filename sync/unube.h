#pragma once
// The client of the cloud's REST API: the token login and the token held for the whole program,
// the request conventions, the reading of replies (short bodies, gzip, HTML pages, error
// bodies), the general read operations and the change of an operator's cloud password.
//
// Every operation makes its own HTTP client, at most three attempts without pause. An HTTP 401
// drops the token and logs in again before the next attempt. Tokens and passwords never go into
// a log line; logged paths keep their query names but not the values of secret-looking ones.

#include "data/globales_redaccion.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <exception>

// Set while the cloud answers this session: when the main window is created and after a cloud
// login or a token renewal; cleared by the clock after a token error. Balance queries to the
// cloud run only while it is set.
extern std::atomic<bool> ConectadoANube;

// --- Cloud login state -----------------------------------------------------------------------
// Whole-value replacements under a lock: a reader on any thread sees the old or the new value.

// The refused-login marker a token can hold.
inline const QString kLoginFallido = QStringLiteral("login failed");

QString TokenApi();
void EstablecerTokenApi(const QString& token);
// True when the token is empty or holds the refused-login marker.
bool TokenApiVacio();
QDateTime VencimientoTokenApi();   // last successful login + 7,200 s
int UsuarioIdApi();                // userId of the last login reply
bool UsuarioNoActivoApi();         // the last login was refused as "LOGIN_FAILED_INACTIVO"
bool EmailNoVerificadoApi();       // ... as "LOGIN_FAILED_EMAIL_NOT_VERIFIED"
void LimpiarMarcasCuentaApi();

// The login name and password later logins use; the name falls back to UsuarioLogin.
void EstablecerCredencialesNube(const QString& usuario, const QString& clave);
QString UsuarioNube();
QString ClaveNube();

// While off, ObtenerToken sends nothing and returns an empty token. The login window turns it on
// before the cloud login.
void EstablecerIntentarLoginOnline(bool activo);
bool IntentarLoginOnlineActivo();

// --- Addresses -------------------------------------------------------------------------------

// The API base address (the setting UrlApiNube), always ending in "/"; empty when not set.
QString UrlBaseApi();
// "VentasItems" gives "Ventasitems".
QString NombreRecursoApi(const QString& Tabla);
// RutaParaLog (the path or address as it may be logged) is with the data layer's redaction.

// --- Replies ---------------------------------------------------------------------------------

// error.message of an error body; "Error no identificado." + the text otherwise.
QString DescripcionErrorEnApi(const QString& Respuesta);
// The downloaded-body rule: 10 bytes or fewer are "[]", a gzip body is inflated, anything else
// is taken as UTF-8 text.
QString LeerCuerpoDescargado(const QByteArray& cuerpo);

// --- Failures --------------------------------------------------------------------------------

// The one answer to "did the cloud refuse the login or its token": a failure of status 401 (a
// GET answered 401, or an answer whose reason phrase says UNAUTHORIZED). Every operation of this
// subsystem that drops the token and logs in again asks this.
bool EsNoAutorizado(const std::exception& e);

// --- Operations ------------------------------------------------------------------------------

// Cloud login. Returns the token ("login failed" for a refused login, empty when no token was
// given) and sets the expiry, the user number and the two account flags. Raises
// "Error en conexion al servidor: " + the error for a refusal other than "login failed", a 5xx
// answer and a connect time-out; other failures return with Error set.
QString ObtenerToken(const QString& Usuario, const QString& Clave, QString& Error);
// Logs in when no valid token is held; raises "No hay token establecido" when still none.
void AsegurarToken(QString& Error);

// Authenticated GET of UrlBaseApi() + Ruta. Raises "Error al descargar: " + the failure.
void ObtenerDatosDesdeApi(const QString& Ruta, QString& Datos);
// Authenticated GET of the table's rows matching "?filter[where]" + Condicion; empty after
// three failed attempts, never raises. Campo only names the call in log lines.
void ObtenerValorTablaDesdeApi(const QString& Campo, const QString& Tabla, const QString& Condicion,
                               QString& Resultado);
// GET of a full outside address (no token). Raises "Error al descargar: " + the failure.
void ObtenerDatosDesdeUrl(const QString& Url, QString& Datos);
// Changes the operator's cloud password; true on success.
bool ActualizarPasswordOperador(const QString& Email, const QString& ClaveAnterior, const QString& ClaveNueva,
                                QString& Error);

// Installs ObtenerDatosDesdeApi as the database code's cloud hook.
void InstalarGanchosNubeCliente();
