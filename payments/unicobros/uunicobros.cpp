/*
 * Talks to the Unicobros gateway over HTTP: lists terminals, starts or cancels an operation on
 * one, and reads the coupon that shows whether it was paid. Peticion builds the requests and
 * copies the key and token from one mutex-guarded store, so credentials must be set before a call.
 * EnviarPago attaches a reference to the operation, and ConsultarCupon looks a payment up by
 * reference, not by the id the gateway returned. ImporteAceptado compares a coupon's total with
 * the amount charged. Operations that send requests turn exceptions into false, an error text or
 * an empty coupon.
 */
#include "payments/unicobros/uunicobros.h"

#include "data/globales.h"
#include "data/globales_redaccion.h"
#include "data/reloj.h"
#include "payments/core/uconfirmarpago.h"
#include "payments/core/uconsultaestado.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QMutex>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

const QString kNombreLog = QStringLiteral("Unicobros");
const QString kClaveUrl = QStringLiteral("UrlApiUnicobros");
// A gateway that kept answering full pages would hold the settings window for ever.
constexpr int kMaximoPaginas = 1000;
// These three bound CancelarPago together. The deadline is tested before an attempt starts, not
// during it, so one slow request can carry the whole call past ten seconds.
constexpr int kIntentosCancelar = 3;
constexpr int kPausaCancelarMs = 1000;
constexpr qint64 kPlazoCancelarMs = 10000;
constexpr int kPasadasCupon = 3;

// Cerrojo guards both texts. They are read and replaced as a pair, because a key from one company
// with the token of another would identify neither.
struct TCredenciales {
  QMutex Cerrojo;
  QString ApiKey;
  QString AccessToken;
};

// Built on first use, which C++ makes thread-safe, so it does not depend on the order in which
// global objects are constructed.
TCredenciales& Credenciales() {
  static TCredenciales c;
  return c;
}

void Registrar(const QString& texto) { RegistrarProveedor(texto); }

// Encodes "/" and spaces as well, so a terminal or reference stays one path segment: "A/1 2"
// becomes "A%2F1%202".
QString Segmento(const QString& texto) { return QString::fromUtf8(QUrl::toPercentEncoding(texto)); }

// The lock is held only while the headers are filled. The caller gets a request with its own copy
// of the credentials and sends it unlocked, so a slow answer never blocks EstablecerCredenciales.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& ruta) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = UrlApiProveedor(UrlApiUnicobros, ruta);
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  TCredenciales& c = Credenciales();
  QMutexLocker l(&c.Cerrojo);
  p.Cabeceras = {{"x-api-key", c.ApiKey.toUtf8()}, {"x-access-token", c.AccessToken.toUtf8()}};
  return p;
}

// Asks about the address only; blank credentials are detected by EstaConfigurado, not here.
bool HayApi() { return ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiUnicobros); }

// The coupon states, by the lower-cased `status` of the gateway.
enum class TEstadoCupon { Aprobado, Rechazado, Pendiente };
// A code in neither list, an empty one included, counts as pending, so an unknown status can
// neither approve nor reject a payment: "200" is approved, "401" rejected, "999" pending.
TEstadoCupon EstadoCupon(const QString& codigo) {
  static const QStringList aprobados = {"200", "210", "300", "301", "302", "303"};
  static const QStringList rechazados = {"401", "402", "601", "602", "603", "606", "610"};
  if (aprobados.contains(codigo)) return TEstadoCupon::Aprobado;
  if (rechazados.contains(codigo)) return TEstadoCupon::Rechazado;
  return TEstadoCupon::Pendiente;
}

// A member read as text whether the gateway sent it as a string or as a number; empty when missing.
QString Valor(const TJsonValor& obj, const char* clave) {
  // A JSON null counts as missing, so callers need only test for an empty text.
  const TJsonValor* v = JsonMiembro(obj, clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

}  // namespace

bool TUnicobrosReal::ObtenerDispositivos(QStringList& Dispositivos) {
  try {
    if (!HayApi()) return false;
    // Serials are gathered here and reach Dispositivos after the last page, so a failure on a
    // later page leaves the caller's list untouched.
    QStringList serials;
    for (int pagina = 0; pagina < kMaximoPaginas; ++pagina) {
      TPeticionHttp p = Peticion("GET", QStringLiteral("/p/pos/?page=%1").arg(pagina));
      p.Cabeceras.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
      Registrar(QStringLiteral("unicobros ") + RutaParaLog(p.Url));
      const TRespuestaHttp r = THttpCliente().Get(p);
      const QString cuerpo = QString::fromUtf8(r.Cuerpo);
      Registrar(QStringLiteral("unicobros response ") + cuerpo);
      Registrar(QStringLiteral("unicobros response ") + cuerpo);
      TJsonDocumento doc;
      QString error;
      if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(error);
      const TJsonValor* data = JsonMiembro(doc, "data");
      const TJsonValor* docs = data ? JsonMiembro(*data, "docs") : nullptr;
      if (!docs || !docs->IsArray()) throw Excepcion(QStringLiteral("Respuesta sin la lista de terminales"));
      for (const TJsonValor& d : docs->GetArray())
        if (d.IsObject() && !JsonEsNuloOFalta(d, QStringLiteral("terminalSN"))) serials << Valor(d, "terminalSN");
      // Counts the page's entries, including those skipped for lacking a serial; counting serials
      // could end the list early. With 32 terminals, pages 0 and 1 hold 15 each and page 2 holds
      // 2, which ends the loop; with 30, an empty page 2 ends it.
      if (int(docs->Size()) < kTamanoPagina) break;
    }
    serials.sort();
    Dispositivos.clear();
    // kNinguna goes in after the sort, so it stays first whatever the serials are.
    Dispositivos << kNinguna << serials;
    Registrar(QStringLiteral("Obtener Dispositivos Unicobros"));
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("Unicobros Error: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

bool TUnicobrosReal::EstaConfigurado(const QString& Dispositivo, const QString& Empresa) {
  {
    // The block releases the mutex before HayApi runs. Trimming serves the test only; the stored
    // texts keep their spaces.
    TCredenciales& c = Credenciales();
    QMutexLocker l(&c.Cerrojo);
    if (c.ApiKey.trimmed().isEmpty() || c.AccessToken.trimmed().isEmpty()) return false;
  }
  if (Dispositivo.trimmed().isEmpty() || Empresa.trimmed().isEmpty() || Dispositivo == kNinguna) return false;
  return HayApi();
}

void TUnicobrosReal::EstablecerCredenciales(const QString& ApiKey, const QString& AccessToken) {
  // Both texts change under one lock, so Peticion cannot pick up a new key with an old token.
  TCredenciales& c = Credenciales();
  QMutexLocker l(&c.Cerrojo);
  c.ApiKey = ApiKey;
  c.AccessToken = AccessToken;
}

void TUnicobrosReal::CopiarCredenciales() { EstablecerCredenciales(sUnicobrosApiKey, sUnicobrosAccessToken); }

QString TUnicobrosReal::TerminalConfigurado() { return UnicobrosDeviceCompany + UnicobrosDevice; }

// A temporary object is enough, since EstaConfigurado works from its arguments and program-wide
// state.
bool TUnicobrosReal::Configurado() { return TUnicobrosReal().EstaConfigurado(UnicobrosDevice, UnicobrosDeviceCompany); }

TEnvioPagoUnicobros TUnicobrosReal::EnviarPago(const QString& Terminal, const QString& Referencia, double Importe) {
  TEnvioPagoUnicobros envio;
  try {
    if (!HayApi()) {
      envio.Error = QStringLiteral("Unicobros no configurado");
      return envio;
    }
    // JSON has no form for infinity or NaN, so such an amount is refused before anything is sent.
    if (!std::isfinite(Importe)) {
      envio.Error = QStringLiteral("Importe inválido");
      return envio;
    }
    TEscritorJson j;
    // Zero is written apart because negative zero would otherwise come out as "-0". Fifteen
    // significant digits hide binary noise: 0.1 + 0.2 is sent as 0.3, and 1500.5 stays 1500.5.
    j.IniciarObjeto();
    j.Clave(QStringLiteral("total"))
        .NumeroExacto(Importe == 0 ? QStringLiteral("0") : QString::number(Importe, 'g', 15));
    j.Clave(QStringLiteral("currency")).Texto(QStringLiteral("ARS"));
    j.Clave(QStringLiteral("reference")).Texto(Referencia);
    j.TerminarObjeto();
    TPeticionHttp p = Peticion("POST", QStringLiteral("/p/pos/") + Segmento(Terminal) + QStringLiteral("/operation"));
    p.Cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    p.Cuerpo = j.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    TJsonDocumento doc;
    // The HTTP status only appears in this message; acceptance is decided by the body, whatever
    // the status.
    if (!JsonParsear(r.Cuerpo, doc) || !doc.IsObject()) {
      envio.Error = QStringLiteral("Respuesta inválida de Unicobros (estado %1)").arg(r.Codigo);
      Registrar(QStringLiteral("Unicobros [Enviar Pago Error]: ") + envio.Error + QLatin1Char(')'));
      return envio;
    }
    if (JsonMiembro(doc, "error")) {
      envio.Error = JsonTexto(doc, QStringLiteral("message"));
      Registrar(QStringLiteral("Unicobros [Enviar Pago Error]: ") + envio.Error + QLatin1Char(')'));
      return envio;
    }
    const TJsonValor* data = JsonMiembro(doc, "data");
    envio.IdIntencionDePago = data ? Valor(*data, "uid") : QString();
    if (envio.IdIntencionDePago.isEmpty()) {
      // Accepted or not, the gateway named no operation: the caller treats it as a failure and
      // clears the terminal before trying again.
      envio.Error = QStringLiteral("Respuesta de Unicobros sin identificador de la operación");
      Registrar(QStringLiteral("Unicobros [Enviar Pago Error]: ") + envio.Error + QLatin1Char(')'));
      return envio;
    }
    // Written only on acceptance, so after a failed send the global still holds the id of an
    // earlier payment.
    paymentIntentId = envio.IdIntencionDePago;
    envio.Aceptado = true;
    Registrar(QStringLiteral("Unicobros [Enviar Pago OK]: (paymentIntentId: ") + envio.IdIntencionDePago +
              QLatin1Char(')'));
  } catch (const std::exception& e) {
    envio.Error = MensajeDe(e);
    // The failure is recognised by the exception's kind or by its text, compared in upper case so
    // that letter case does not matter.
    envio.SinConexion = EsNombreNoResuelto(e) || envio.Error.toUpper().contains(QStringLiteral("HOST NAME RESOLUTION"));
    Registrar(QStringLiteral("Unicobros [Enviar Pago Error]: ") + envio.Error + QLatin1Char(')'));
  } catch (...) {
    envio.Error = QStringLiteral("Error desconocido");
  }
  return envio;
}

bool TUnicobrosReal::CancelarPago(const QString& Terminal) {
  bool cancelado = false;
  try {
    if (!HayApi()) return false;
    const QDateTime inicio = Ahora();
    for (int intento = 0; intento < kIntentosCancelar; ++intento) {
      // A success also leaves through this test, after the pause at the end of its pass.
      if (cancelado || inicio.msecsTo(Ahora()) >= kPlazoCancelarMs) break;
      // The inner try makes a lost connection or unreadable answer cost one attempt instead of
      // ending the loop.
      try {
        TPeticionHttp p =
            Peticion("DELETE", QStringLiteral("/p/pos/") + Segmento(Terminal) + QStringLiteral("/operation"));
        p.Cabeceras.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
        const TRespuestaHttp r = THttpCliente().Enviar(p);
        TJsonDocumento doc;
        QString error;
        if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(error);
        const TJsonValor* resultado = JsonMiembro(doc, "result");
        // The gateway's confirmation is accepted as a JSON true or as the exact string "true"; any
        // other value leads to another attempt.
        if (resultado &&
            ((resultado->IsBool() && resultado->GetBool()) ||
             (resultado->IsString() && QString::fromUtf8(resultado->GetString()) == QLatin1String("true")))) {
          cancelado = true;
          Registrar(QStringLiteral("Unicobros [Cancelado OK]"));
        }
      } catch (const std::exception& e) {
        Registrar(QStringLiteral("Unicobros [Cancelado EXCEPTION]: (") + MensajeDe(e) + QLatin1Char(')'));
      }
      Pausar(kPausaCancelarMs);
    }
  } catch (...) {}
  return cancelado;
}

TCuponUnicobros TUnicobrosReal::ConsultarCupon(const QString& Referencia, const std::function<bool()>& VentanaVisible) {
  TCuponUnicobros cupon;
  // Asked again before each group of fields, because the window can close while the answer is
  // being read.
  const auto visible = [&] { return VentanaSigueVisible(VentanaVisible); };
  try {
    if (!HayApi()) return cupon;
    TPeticionHttp p = Peticion("GET", QStringLiteral("/2.0/transactions/coupons/") + Segmento(Referencia));
    p.Cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    p.Cabeceras.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    TOpcionesConsultaEstado opciones;
    opciones.NombreLog = kNombreLog;
    opciones.LimiteTasa = TLimiteTasa::CuentaMalo;
    for (int pasada = 0; pasada < kPasadasCupon; ++pasada) {
      const TConsultaEstado consulta = EnviarConsultaEstado(p, Calidad(), opciones);
      // No answer, or a body of ten bytes or fewer, ends the query at once with an empty coupon;
      // only longer bodies that cannot be read use up further passes.
      if (!consulta.Resultado.Respondida || consulta.Respuesta.Cuerpo.size() <= 10) return cupon;
      TJsonDocumento doc;
      const TJsonValor* data = JsonParsear(consulta.Respuesta.Cuerpo, doc) ? JsonMiembro(doc, "data") : nullptr;
      if (!data || !data->IsArray() || data->Empty() || !(*data)[0].IsObject()) continue;  // unreadable: ask again
      const TJsonValor& d = (*data)[0];
      // Filled apart from cupon, so an exception halfway through drops the partial reading and
      // returns the empty coupon.
      TCuponUnicobros leido;
      TEstadoCupon estado = TEstadoCupon::Pendiente;
      if (visible())
        if (const TJsonValor* fuente = JsonMiembro(d, "source")) leido.Resultado.Tarjeta = Valor(*fuente, "name");
      if (visible()) {
        const QString cuotas = Valor(d, "installment_count");
        // Reads the count through a double so that "3.0" gives 3; a text that is no number gives
        // 0.
        if (!cuotas.isEmpty()) leido.Resultado.Cuotas = int(std::trunc(cuotas.toDouble()));
      }
      if (visible()) {
        leido.Resultado.Estado = Valor(d, "status").toLower();
        estado = EstadoCupon(leido.Resultado.Estado);
      }
      if (visible()) leido.Resultado.FechaAcreditacion = Valor(d, "updated");
      if (visible()) {
        const double total = Valor(d, "total").toDouble();
        // Money is held in ten-thousandths: 1500.5 becomes 15005000. The limit keeps the product
        // under 9e18, within the 64-bit range of about 9.22e18, and a total outside it is left
        // unset.
        if (std::isfinite(total) && std::abs(total) < 9e14) {
          leido.Total = Currency::DesdeBruto(qint64(std::llround(total * 10000)));
          leido.Resultado.MontoAcreditado = leido.Total.ADouble();
        }
      }
      // Skips twelve characters: a 16-character number leaves its last four, and one of twelve or
      // fewer leaves an empty text.
      if (visible()) leido.Resultado.UltimosDigitos = Valor(d, "card_number").mid(12);
      if (estado == TEstadoCupon::Aprobado) {
        leido.Aprobado = true;
        leido.Estado = QStringLiteral("APPROVED");
        leido.IdCupon = Valor(d, "id");
      } else if (estado == TEstadoCupon::Rechazado) {
        leido.Estado = QStringLiteral("RECHAZADO");
      }
      // The first readable answer is returned even when pending; the passes are for unreadable
      // answers, not for waiting on the customer.
      return leido;
    }
  } catch (...) {}
  return cupon;
}

bool TUnicobrosReal::ImporteAceptado(Currency Recibido, double Esperado) {
  // Both sides are compared as whole ten-thousandths, free of binary rounding. The tolerance of
  // 0.01 is 100 units and the test is strict: against 1500.00, a coupon of 1500.0099 differs by 99
  // and passes, while 1500.01 differs by 100 and fails.
  const Currency esperado = Currency::DesdeDouble(Esperado, TRedondeo::MitadLejosDeCero);
  const qint64 diferencia = std::llabs(Recibido.Bruto() - esperado.Bruto());
  return diferencia < qint64(std::llround(kToleranciaImporte * Currency::kEscala));
}

TCalidadConexion& TUnicobrosReal::Calidad() {
  // One ring for the whole program, so the quality carries over from one payment to the next.
  static TCalidadConexion calidad(0);
  return calidad;
}

double TUnicobrosReal::CalcularCalidadConexion() { return Calidad().CalcularCalidadConexion(); }

void InstalarCredencialesUnicobros() {
  // The lambda captures nothing, so the installed hook depends on no object's lifetime.
  InstalarGanchoCredencialesUnicobros([](const QString& ApiKey, const QString& AccessToken) {
    TUnicobrosReal::EstablecerCredenciales(ApiKey, AccessToken);
  });
}
