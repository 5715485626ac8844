/*
 * Holds single-request exchanges with the cloud: a request is built, sent, checked, and its JSON
 * turned into a result or a setting. They share the API token: the daily fetches, the weather and
 * the mail call AsegurarToken before sending, and an unauthorized failure in the fetches, the
 * weather or the state change empties it so that a later call logs in again. Errors end
 * differently: the daily fetches log them and keep the old setting, the weather and the state
 * change raise them, and the mail call returns false. For the weather, RutaClima turns the place
 * into a request and LeerRespuestaClima fills the data from the reply.
 */
#include "sync/ullamadas.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include <QUrl>
#include <cmath>
#include <functional>

namespace {

QString Hoy() { return Ahora().date().toString(QStringLiteral("yyyy-MM-dd")); }

// Only the first ten characters count, so a stamp that also carries a time still matches; an empty
// stamp never does.
bool EsDeHoy(const QString& fecha) { return fecha.left(10) == Hoy(); }

// The daily fetches: two attempts; an unauthorized failure drops the token so that the second
// attempt logs in again.
void DescargaDiaria(const QString& rutina, const std::function<void()>& intento) {
  // The first success returns. After two failures the routine ends without raising, and because
  // the attempts set their stamp last, the next call tries again.
  for (int i = 0; i < 2; ++i) {
    try {
      intento();
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      if (EsNombreNoResuelto(e)) {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR (host) ") + mensaje);
      } else if (EsNoAutorizado(e)) {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR (unauthorized) ") + mensaje);
        EstablecerTokenApi(QString());
      } else {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR: ") + mensaje);
      }
    }
  }
}

}  // namespace

// Returns false without raising when the answer is no JSON object or its estado is not "OK".
// Mensaje changes only if the answer carries a text or the connection failed.
bool NotificarCambioDeEstado(const QString& IdOrder, int Estado, QString& Mensaje) {
  bool resultado = false;
  TEscritorJson cuerpo;
  cuerpo.IniciarObjeto()
      .Clave(QStringLiteral("idempresa")).Texto(idEmpresa)
      .Clave(QStringLiteral("idorder")).Texto(IdOrder)
      .Clave(QStringLiteral("iestado")).Entero(Estado)
      .TerminarObjeto();
  try {
    TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + QStringLiteral("Orders/notificarCambioDeEstado"));
    AgregarCabecerasJson(p);
    p.Cuerpo = cuerpo.Resultado();
    EscribirLogTiempo(QStringLiteral("Enviar...\r\n") + QString::fromUtf8(p.Cuerpo));
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    EscribirLogTiempo(QStringLiteral("Recibir...\r\n") + QString::fromUtf8(r.Cuerpo));
    // Comes before the parsing, so a failure raised here reaches the catch below instead of being
    // read as an answer.
    FallarPorRazon(r);
    TJsonDocumento doc;
    if (JsonParsear(r.Cuerpo, doc) && doc.IsObject()) {
      const TJsonValor* estado = JsonMiembro(doc, "estado");
      resultado = estado && estado->IsString() && JsonValorComoTexto(*estado) == QLatin1String("OK");
      const TJsonValor* mensaje = JsonMiembro(doc, "mensaje");
      if (mensaje && mensaje->IsString()) Mensaje = JsonValorComoTexto(*mensaje);
    }
  } catch (const std::exception& e) {
    if (EsNombreNoResuelto(e) || EsNoAutorizado(e)) {
      Mensaje = QStringLiteral("Error de conexión, intente nuevamente.");
      if (EsNoAutorizado(e)) EstablecerTokenApi(QString());
    }
    // Raised again for every kind of error; other than the two above, they leave Mensaje as it
    // was.
    throw;
  }
  return resultado;
}

void ObtenerTokenClima() {
  // Both conditions are needed: a blank token is fetched again even if the stamp is today's.
  if (!TokenClima.trimmed().isEmpty() && EsDeHoy(TokenClimaUltimoDescargado)) return;
  DescargaDiaria(QStringLiteral("ObtenerTokenClima"), [] {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("GET", UrlBaseApi() + QStringLiteral("Empresas/obtenerTokenClima"));
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    const TRespuestaHttp r = THttpCliente().Get(p);
    FallarPorRazon(r);
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    TokenClima = JsonTexto(doc, QStringLiteral("token"));
    // Stamped last: an attempt that raises earlier leaves the old stamp, so the day does not count
    // as done.
    TokenClimaUltimoDescargado = Hoy();
  });
}

void ObtenerBilletes() {
  if (!Billetes.trimmed().isEmpty() && EsDeHoy(BilletesUltimoDescargado)) return;
  DescargaDiaria(QStringLiteral("ObtenerBilletes"), [] {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + QStringLiteral("Empresas/obtenerBilletes"));
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    TEscritorJson cuerpo;
    cuerpo.IniciarObjeto().Clave(QStringLiteral("pais")).Texto(sPais.trimmed().toLower()).TerminarObjeto();
    p.Cuerpo = cuerpo.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    FallarPorRazon(r);
    // An error answer is not a banknote list: it is not kept.
    if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    // Stores the parsed document written out again, not the raw body, so the setting holds
    // well-formed JSON.
    Billetes = QString::fromUtf8(JsonSerializar(doc));
    BilletesUltimoDescargado = Hoy();
  });
}

// --- The weather --------------------------------------------------------------------------------

TLugarClima LugarClimaSucursal() { return {sLocalidad, sPais, rLatitud, rLongitud}; }

bool HayLugarClima(const TLugarClima& Lugar) {
  // Zero stands for an unknown coordinate, so latitude 0 with longitude -60 and no locality gives
  // false.
  return !Lugar.Localidad.trimmed().isEmpty() || (Lugar.Latitud != 0 && Lugar.Longitud != 0);
}

QString TextoLugarClima(const TLugarClima& Lugar) {
  QString lugar = Lugar.Localidad;
  if (!Lugar.Pais.isEmpty()) lugar += QLatin1Char(',') + Lugar.Pais;
  return lugar;
}

QString RutaClima(const TLugarClima& Lugar) {
  // "Ibiza" alone has 5 characters and goes by coordinates; "Lima,PERU" has 9 and goes by city.
  const QString lugar = TextoLugarClima(Lugar);
  // A blank locality with a country would ask for ",ARGENTINA": the coordinates say more.
  if (lugar.size() < 6 || Lugar.Localidad.trimmed().isEmpty())
    return QStringLiteral("WeatherCaches/getWeatherData?lat=") + FormatearNumeroSQL(Lugar.Latitud) +
           QStringLiteral("&lon=") + FormatearNumeroSQL(Lugar.Longitud);
  // The encoded text is plain ASCII (the comma becomes %2C), so fromLatin1 loses nothing.
  return QStringLiteral("WeatherCaches/getWeatherData?city=") + QString::fromLatin1(QUrl::toPercentEncoding(lugar));
}

int IndiceIconoClima(const QString& Codigo) {
  struct TCodigo {
    const char* Codigos[6];
    int Indice;
  };
  // Day and night differ only for 01 and 02; the other codes share one index. Entries with fewer
  // than six codes leave null pointers in the rest, which the loop below must skip before
  // comparing.
  static const TCodigo tabla[] = {
      {{"01d"}, 32},
      {{"01n"}, 31},
      {{"02d"}, 18},
      {{"02n"}, 29},
      {{"03d", "03n", "04d", "04n", "50d", "50n"}, 19},
      {{"09d", "09n"}, 6},
      {{"10d", "10n"}, 5},
      {{"11d", "11n"}, 0},
      {{"13d", "13n"}, 43},
  };
  for (const TCodigo& t : tabla)
    for (const char* c : t.Codigos)
      if (c && Codigo == QLatin1String(c)) return t.Indice;
  return 48;
}

namespace {

// The member path's value, or null where any step is missing or of another type.
const TJsonValor* MiembroObjeto(const TJsonValor* v, const char* clave) {
  // Accepts null and gives null, so a chain of calls can follow a path and test only its end.
  return v && v->IsObject() ? JsonMiembro(*v, clave) : nullptr;
}

// A number's whole degrees, truncated toward zero; nothing for a value that is no number.
bool GradosEnteros(const TJsonValor* v, QString& Texto) {
  if (!v || !v->IsNumber()) return false;
  const double grados = v->GetDouble();
  // The bound keeps the cast to qint64 defined. A refused value leaves Texto untouched.
  if (!std::isfinite(grados) || std::fabs(grados) > 1e6) return false;
  // 23.9 gives "23" and -3.8 gives "-3".
  Texto = QString::number(static_cast<qint64>(std::trunc(grados)));
  return true;
}

}  // namespace

void LeerRespuestaClima(const QByteArray& Cuerpo, TDatosClima& Datos) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  Datos.Icono = 48;
  // If the reply is not an object, every lookup below yields null and the members keep what they
  // had, apart from the icon.
  const TJsonValor* datos = doc.IsObject() ? JsonMiembro(doc, "data") : nullptr;
  const TJsonValor* weather = MiembroObjeto(datos, "weather");
  const TJsonValor* primero = weather && weather->IsArray() && !weather->Empty() ? &(*weather)[0] : nullptr;
  if (const TJsonValor* d = MiembroObjeto(primero, "description"); d && d->IsString())
    Datos.Descripcion = JsonValorComoTexto(*d);
  if (const TJsonValor* i = MiembroObjeto(primero, "icon"); i && i->IsString())
    Datos.Icono = IndiceIconoClima(JsonValorComoTexto(*i));
  const TJsonValor* principal = MiembroObjeto(datos, "main");
  QString grados;
  if (GradosEnteros(MiembroObjeto(principal, "temp"), grados)) Datos.Temperatura = grados;
  if (GradosEnteros(MiembroObjeto(principal, "temp_min"), grados)) Datos.Minima = QStringLiteral("Min: ") + grados;
  if (GradosEnteros(MiembroObjeto(principal, "temp_max"), grados)) Datos.Maxima = QStringLiteral("Max: ") + grados;
  if (const TJsonValor* n = MiembroObjeto(datos, "name"); n && n->IsString()) Datos.Ubicacion = JsonValorComoTexto(*n);
}

TDatosClima ObtenerClima(const TLugarClima& Lugar, const std::function<bool()>& Continuar) {
  QString errorLogin;
  AsegurarToken(errorLogin);
  TPeticionHttp p = PeticionNube("GET", UrlBaseApi() + RutaClima(Lugar));
  AgregarCabecerasJson(p);
  AgregarAutorizacion(p, TokenApi());
  // Set only when there is a function, since calling an empty std::function throws. The capture by
  // value gives the request its own copy.
  if (Continuar) p.Progreso = [Continuar](qint64, qint64) { return Continuar(); };
  const TRespuestaHttp r = THttpCliente().Enviar(p);
  // Tested before the status code, so the caller gets this specific error and not the general one
  // for an unexpected status.
  if (RazonNombreNoResuelto(r)) FallarNombreNoResuelto(r);
  if (EsNoAutorizado(r)) {
    // The next fetch logs in again.
    EstablecerTokenApi(QString());
    FallarNoAutorizada(r);
  }
  if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
  TDatosClima datos;
  LeerRespuestaClima(r.Cuerpo, datos);
  return datos;
}

QString UrlEnvioComprobante() {
  QString base = ServidorCorreo.trimmed();
  if (base.isEmpty()) return QString();
  if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("https://") + base;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + QStringLiteral("api/mail/sendInvoice");
}

// Raises nothing for ordinary errors: they are logged and become false.
bool EnviarComprobantePorMail(const QString& Archivo, const QString& Email) {
  try {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("POST", UrlEnvioComprobante());
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    TEscritorJson cuerpo;
    cuerpo.IniciarObjeto()
        .Clave(QStringLiteral("file")).Texto(Archivo)
        .Clave(QStringLiteral("email")).Texto(Email)
        .TerminarObjeto();
    p.Cuerpo = cuerpo.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    // Stricter than the weather call: only 200 counts, so a 204 is a failure too.
    if (r.Codigo != 200) throw Excepcion(QStringLiteral("Error en el servidor: ") + r.TextoEstado);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("No se puede enviar correo, error: ") + MensajeDe(e));
    return false;
  }
}
