#pragma once
// Single-request conversations with the cloud: the online order's state change, the weather
// token and the country's banknote list (each fetched at most once a day and kept in the
// settings), the weather of the branch's place from the cloud's weather cache, and the e-mailing
// of a sale document through the maker's web site.

#include <QByteArray>
#include <QString>
#include <functional>

// Tells the web shop that the online order changed state; true when the answer's estado is
// "OK". Mensaje receives the answer's mensaje. A connection failure (host name resolution,
// unauthorized) sets Mensaje to "Error de conexión, intente nuevamente." and is raised again.
bool NotificarCambioDeEstado(const QString& IdOrder, int Estado, QString& Mensaje);

// Keeps the weather token for the day (TokenClima, TokenClimaUltimoDescargado).
void ObtenerTokenClima();
// Keeps the country's banknote list for the day (Billetes, BilletesUltimoDescargado).
void ObtenerBilletes();

// --- The weather of the branch's place ---

// Where the weather is asked for: the branch's locality, its country (may be empty) and its
// coordinates (0 when unknown).
struct TLugarClima {
  QString Localidad;
  QString Pais;
  double Latitud = 0;
  double Longitud = 0;
};

// The weather as the screen shows it. The start values stand until a reply is read; Temperatura
// still "--" afterwards means nothing usable arrived.
struct TDatosClima {
  QString Descripcion;
  QString Ubicacion;
  int Icono = 0;  // index of the weather icon, 0 to 48 (48: not available)
  QString Maxima = QStringLiteral("Max: --");
  QString Minima = QStringLiteral("Min: --");
  QString Temperatura = QStringLiteral("--");
};

// The branch's place as the branch loader left it (sLocalidad, sPais, rLatitud, rLongitud).
// Main thread: a thread takes its copy before it starts.
TLugarClima LugarClimaSucursal();
// Whether there is anything to ask about: a locality that is not blank, or both coordinates.
bool HayLugarClima(const TLugarClima& Lugar);
// The locality, + "," + the country when there is one.
QString TextoLugarClima(const TLugarClima& Lugar);
// The request after UrlBaseApi(): "WeatherCaches/getWeatherData?lat=" + latitude + "&lon=" +
// longitude (point decimals whatever the locale) for a place shorter than 6 characters or a blank
// locality, else "WeatherCaches/getWeatherData?city=" + the place percent-encoded (UTF-8).
QString RutaClima(const TLugarClima& Lugar);
// The reply's icon code ("01d", "10n"...) as an icon index; 48 for a code the table lacks.
int IndiceIconoClima(const QString& Codigo);
// Reads a reply into Datos, each member only when present and of its type: the icon becomes 48
// first, then data.weather[0].icon by IndiceIconoClima; data.weather[0].description; data.main.temp,
// temp_min and temp_max truncated toward zero ("Min: " and "Max: " before the last two);
// data.name. Raises "Error de JSON: ..." for a body that is no JSON (Datos untouched).
void LeerRespuestaClima(const QByteArray& Cuerpo, TDatosClima& Datos);
// The weather of the place from the cloud, with the cloud's token (logging in when none is held).
// Raises on any failure: the connection, a reason phrase holding "HOST NAME RESOLUTION" (kind
// NombreNoResuelto), an answer other than 2xx (a 401 drops the token first), a body that is no
// JSON. Continuar, when set, is asked while the answer is awaited (about once a second); false
// abandons the exchange.
TDatosClima ObtenerClima(const TLugarClima& Lugar, const std::function<bool()>& Continuar = {});

// E-mails a sale document (a PDF in Base64) to the address; true when the server accepted it.
bool EnviarComprobantePorMail(const QString& Archivo, const QString& Email);

// The address of the mail call: the setting ServidorCorreo (a host, or a full address with its
// scheme) + "api/mail/sendInvoice"; empty while the setting is empty.
QString UrlEnvioComprobante();
