#pragma once
// The caller checks of the HTTP server. A caller proves who it is in one of three ways, tried in
// this order: a bearer token issued by the login route, a device whose hardware address the shop
// authorised (table whitelist), or a waiter id with that waiter's pairing code (query parameters
// "param_idvendedor" and "param_codigo"); the other points of sale of the shop pass the fixed LAN
// pair (settings ServicioLANId and ServicioLANCodigo) the same way.
//
// Header names are compared without regard to letter case. Tokens and codes are compared in a
// time that does not depend on their contents. After 10 failed credential checks from one
// remote address within a minute, every credential check from it fails for a minute (logged
// once): the LAN code and the pairing codes are short. A device address sent that is not an
// authorised device counts as a failed check too (it can be guessed like a code).
//
// Parameter lists are "name=value" lines (the dispatcher builds them from the query string).

#include <QString>
#include <QStringList>

// A parameter's value: the first line whose name matches exactly; empty when none.
QString ValorParametro(const QStringList& Parametros, const QString& Nombre);
bool TieneParametro(const QStringList& Parametros, const QString& Nombre);
// Removes every line of that name.
void QuitarParametro(QStringList& Parametros, const QString& Nombre);

struct TRespuestaDispositivo {
  QString body;
  int code = 500;
};

// Whether the request may read protected data: a valid bearer token, an authorised device or a
// valid waiter pair. Always removes "param_idvendedor" and "param_codigo" from Parametros, so
// they never reach a data filter. A database failure raises.
bool EsSolicitudAutorizada(const QStringList& Cabeceras, QStringList& Parametros);
// The same check for a route that answers anyone but gives more to a caller with credentials:
// the parameters are left as they are and a failed check is not counted against the caller.
bool TraeCredenciales(const QStringList& Cabeceras, const QStringList& Parametros);
// The text after "Bearer " of the first Authorization line, trimmed; empty when that line
// carries another scheme or there is none.
QString ObtenerTokenBearer(const QStringList& Cabeceras);
// The value of the first x-device-mac line, trimmed; empty when none.
QString ObtenerMacDispositivo(const QStringList& Cabeceras);
// The device's state in whitelist: 401 unknown, 200 pending, 403 rejected, 200 authorised with
// the body that begins {"id":0, 500 for any other state. A database failure raises.
TRespuestaDispositivo VerificarDispositivo(const QStringList& Cabeceras);
// VerificarDispositivo for the routes that answer anyone with a device's state ("me",
// "validateLogin"): an address sent that is unknown or rejected counts as a failed check, and an
// origin that guessed too often is answered as unknown without a lookup.
TRespuestaDispositivo VerificarDispositivoContado(const QStringList& Cabeceras);
// Takes both waiter parameters out of the list and checks them.
bool ValidarParametrosVendedor(QStringList& Parametros);
// Whether Id and Codigo are the shop's LAN pair (ServicioLANId, ServicioLANCodigo): false when
// either is empty or no LAN code is set. Counts nothing and ignores blocking; the checks below
// and the customer display's server do that around it.
bool EsParLAN(const QString& Id, const QString& Codigo);
// False when either is empty; true for the LAN pair, or when the Vendedores row with that id
// (not deleted) has that pairing code. A database failure raises.
bool ValidarVendedorApp(const QString& IdVendedor, const QString& Codigo);
// Only the LAN pair of the shop's other points of sale (a waiter's pair is refused and counted
// as a failed check).
bool ValidarParLan(const QString& Id, const QString& Codigo);

// --- Guessing ---------------------------------------------------------------------------------

// The remote address the credential checks of this thread count their failures against; the
// dispatcher sets it for the length of a request. Empty: not counted.
class TOrigenSolicitud {
public:
  explicit TOrigenSolicitud(const QString& Direccion);
  ~TOrigenSolicitud();
  static QString Actual();

private:
  QString m_anterior;
};
// Whether the current origin is blocked now.
bool OrigenBloqueado();
// Counts a failed credential check of the current origin.
void RegistrarFalloCredencial();
// Forgets every failure and every count of AdmitirEnElMinuto (tests).
void ReiniciarFallosCredencial();

// Whether one more call under Clave fits in the last minute (program clock): true and counted
// while fewer than Maximo were admitted in the last 60 s, false (not counted) after that.
bool AdmitirEnElMinuto(const QString& Clave, int Maximo);
void ReiniciarCuposPorMinuto();
