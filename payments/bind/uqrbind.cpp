#include "payments/bind/uqrbind.h"

#include "data/fechahora.h"
#include "data/globales_textos.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QUrl>
#include <cmath>

namespace {

const QString kNombreLog = QStringLiteral("QR BIND");
const QString kClaveUrl = QStringLiteral("UrlApiBind");

const QString kRutaQREstatico = QStringLiteral("/bindentidad-qr/v1/api/v1.201/generacion-qr-estatico");
const QString kRutaOrdenPendiente = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta-pendiente");
const QString kRutaOrden = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta/");
const QString kRutaNotificacionesPagos = QStringLiteral("/bindentidad-notificacion/v1/api/v1.201/notificaciones-pagos");
const QString kRutaContracargo = QStringLiteral("/bindentidad-workflow/v1/api/v1.201/contracargo-qr-v31");
const QString kRutaNotificacionesContracargo =
    QStringLiteral("/bindentidad-notificacion/v1/api/v1.201/notificaciones-contracargo");

void Registrar(const QString& texto) { RegistrarProveedor(kNombreLog + QStringLiteral("; ") + texto); }

QString Codificado(const QString& valor) { return QString::fromUtf8(QUrl::toPercentEncoding(valor)); }

// The request with the identity every call carries; the two POSTs add their JSON headers.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& ruta) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = UrlApiProveedor(UrlApiBind, ruta);
  p.Cabeceras = {{"x-entidad", BindEntidad.toUtf8()},
                 {"x-aplicacion", BindAplicacion.toUtf8()},
                 {"Ocp-Apim-Subscription-Key", BindClaveSuscripcion.toUtf8()}};
  if (metodo == "POST") {
    p.Cabeceras.append(qMakePair(QByteArray("x-correlation-id"), QByteArray("MOSTROVA")));
    p.Cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    p.Cabeceras.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
  }
  return p;
}

// A member's value as text, whether the service sent it as a string or a number.
QString TextoDe(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return QString();
  return JsonValorComoTexto(*v);
}

double NumeroDe(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v) return 0;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) {
    bool ok = false;
    const double d = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
  }
  return 0;
}

// An id the service gives as a number (rounded) or a numeric text; nullopt otherwise.
std::optional<qint64> IdDe(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v) return std::nullopt;
  if (v->IsNumber()) {
    const double d = v->GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return qint64(std::llround(d));
  }
  if (v->IsString()) {
    bool ok = false;
    const qint64 n = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

// The notification's "mensaje"."transaccion" of an answer that is an array (its first element)
// or an object; nullptr when the answer holds none.
const TJsonValor* Transaccion(const QByteArray& cuerpo, TJsonDocumento& doc) {
  if (!JsonParsear(cuerpo, doc)) return nullptr;
  const TJsonValor* raiz = &doc;
  if (doc.IsArray()) {
    if (doc.Empty()) return nullptr;
    raiz = &doc[0];
  }
  const TJsonValor* mensaje = JsonMiembro(*raiz, "mensaje");
  const TJsonValor* transaccion = mensaje ? JsonMiembro(*mensaje, "transaccion") : nullptr;
  return transaccion && transaccion->IsObject() ? transaccion : nullptr;
}

bool EstadoNotificacionAceptado(int codigo) { return codigo == 200 || codigo == 204 || codigo == 404; }

}  // namespace

TQRBindReal::TQRBindReal(const QString& CodigoCaja, const QString& Comercio)
    : m_codigoCaja(CodigoCaja), m_comercio(Comercio) {}

bool TQRBindReal::Configurado() {
  if (BindEntidad.trimmed().isEmpty()) return false;
  return ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiBind);
}

QString TQRBindReal::CodigoQR() const {
  QMutexLocker l(&m_cerrojo);
  return m_codigoQR;
}

TNotificacionBind TQRBindReal::Ultima() const {
  QMutexLocker l(&m_cerrojo);
  return m_ultima;
}

void TQRBindReal::Guardar(const TNotificacionBind& n) {
  QMutexLocker l(&m_cerrojo);
  m_ultima = n;
}

QString TQRBindReal::TextoImporte(double Importe) {
  if (!std::isfinite(Importe)) return QStringLiteral("0");
  const double centavos = std::round(Importe * 100.0) / 100.0;
  if (centavos == 0) return QStringLiteral("0");
  return QString::number(centavos, 'f', 2);
}

bool TQRBindReal::generacionQREstatico() {
  try {
    if (!Configurado()) throw Excepcion(QStringLiteral("BIND no configurado"));
    const TRespuestaHttp r = THttpCliente().Enviar(
        Peticion("GET", kRutaQREstatico + QStringLiteral("?CodigoCaja=") + Codificado(m_codigoCaja)));
    if (r.Codigo != 200) throw Excepcion(TextoEstadoInesperado(r.Codigo));
    Registrar(QStringLiteral("generacionQREstatico; response: ") + QString::fromUtf8(r.Cuerpo));
    TJsonDocumento doc;
    if (!JsonParsear(r.Cuerpo, doc) || !doc.IsObject()) throw Excepcion(QStringLiteral("respuesta ilegible"));
    const QString qr = TextoDe(doc, "qrCode");
    // A code that cannot be shown is no code: the worker asks again.
    if (qr.trimmed().isEmpty()) throw Excepcion(QStringLiteral("respuesta sin qrCode"));
    {
      QMutexLocker l(&m_cerrojo);
      m_codigoQR = qr;
    }
    Registrar(QStringLiteral("generacionQREstatico; QR: ") + qr);
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("generacionQREstatico; Exception: ") + MensajeDe(e));
  } catch (...) {
    Registrar(QStringLiteral("generacionQREstatico; Exception: error desconocido"));
  }
  return false;
}

bool TQRBindReal::crearOrdenDeVentaCerradaPendiente(double MontoTotal) {
  m_idOrdenVenta.store(-1);
  try {
    if (!Configurado() || !std::isfinite(MontoTotal)) return false;
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave(QStringLiteral("codigoCaja")).Texto(m_codigoCaja);
    j.Clave(QStringLiteral("fechaNegocio")).Texto(FechaAISOUTC(AhoraFH()));
    j.Clave(QStringLiteral("moneda")).Texto(QStringLiteral("ARS"));
    j.Clave(QStringLiteral("montoTotal")).NumeroExacto(TextoImporte(MontoTotal));
    j.TerminarObjeto();
    TPeticionHttp p = Peticion("POST", kRutaOrdenPendiente);
    p.Cuerpo = j.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    TJsonDocumento doc;
    std::optional<qint64> id;
    if (r.Codigo >= 200 && r.Codigo < 300 && JsonParsear(r.Cuerpo, doc) && doc.IsObject())
      id = IdDe(doc, "idOrdenVenta");
    if (id) m_idOrdenVenta.store(*id);
    Registrar(QStringLiteral("crearOrdenDeVentaCerradaPendiente; aMontoTotal: ") + FormatearImporte(MontoTotal) +
              QStringLiteral("; idOrdenVenta: ") + QString::number(m_idOrdenVenta.load()));
    if (!id) Registrar(QStringLiteral("crearOrdenDeVentaCerradaPendiente; estado %1 sin idOrdenVenta").arg(r.Codigo));
    return id.has_value();
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("crearOrdenDeVentaCerradaPendiente; Exception: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

bool TQRBindReal::consultarNotificacionesDeVenta() {
  try {
    if (!Configurado()) return false;
    const qint64 orden = m_idOrdenVenta.load();
    const QString ruta = kRutaNotificacionesPagos + QStringLiteral("?TipoDestino=CAJA&KeyDestino=") +
                         Codificado(m_codigoCaja) +
                         QStringLiteral(
                             "&IdentificadorOrdenVenta=&IdentificadorTransaccion&IdentificadorProcesador"
                             "&CodigoComercio&CodigoCaja&IdOrdenVentaQr=") +
                         QString::number(orden) + QStringLiteral("&IdentificadorReferencia");
    TPeticionHttp p = Peticion("PATCH", ruta);
    Registrar(QStringLiteral("Consulta Notificaciones; ") + p.Url + QStringLiteral("; CodigoCaja: ") + m_codigoCaja);
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (!EstadoNotificacionAceptado(r.Codigo)) return false;
    if (r.Codigo != 200) {
      Registrar(QStringLiteral("consultarNotificacionesDeVenta; ResponseStatusCode: %1; DataString: ").arg(r.Codigo) +
                QString::fromUtf8(r.Cuerpo));
      return false;
    }
    TJsonDocumento doc;
    const TJsonValor* t = Transaccion(r.Cuerpo, doc);
    if (!t) return false;
    // A missing key is taken as this order's; one that is no number as order 0.
    if (JsonMiembro(*t, "idOrdenVentaQr")) {
      const QString valor = TextoDe(*t, "idOrdenVentaQr");
      bool numero = false;
      const qint64 idQr = valor.trimmed().toLongLong(&numero);
      if ((numero ? idQr : 0) != orden) {
        Registrar(QStringLiteral("consultarNotificacionesDeVenta; Descartando mensaje porque los idOrdenVenta(") +
                  QString::number(orden) + QStringLiteral(") y idOrdenVentaQr(") + valor +
                  QStringLiteral(")no coinciden"));
        return false;
      }
    }
    TNotificacionBind n;
    n.IdTransaccion = TextoDe(*t, "identificadorOrdenVenta");
    n.Estado = TextoDe(*t, "estadoTransaccion");
    n.Importe = NumeroDe(*t, "importeBruto");
    Guardar(n);
    Registrar(QStringLiteral("consultarNotificacionesDeVenta; idTransaccion: ") + n.IdTransaccion +
              QStringLiteral("; montoTotal: ") + FormatearImporte(n.Importe) + QStringLiteral("; estadoOrdenVenta: ") +
              n.Estado);
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("consultarNotificacionesDeVenta; Exception: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

bool TQRBindReal::darDeBajaOrdenDeVenta() {
  try {
    const qint64 orden = m_idOrdenVenta.load();
    // No order was created (or its answer was lost): there is no id to withdraw.
    if (orden < 0 || !Configurado()) return false;
    Registrar(QStringLiteral("darDeBajaOrdenDeVenta; id: ") + QString::number(orden));
    const TRespuestaHttp r = THttpCliente().Enviar(Peticion("DELETE", kRutaOrden + QString::number(orden)));
    return r.Codigo == 204;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("darDeBajaOrdenDeVenta; Exception: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

bool TQRBindReal::crearContracargo(const QString& IdPago, double Importe, QString& Error) {
  m_idOrdenVenta.store(-1);
  try {
    if (!Configurado()) {
      Error = QStringLiteral("BIND no configurado");
      return false;
    }
    if (!std::isfinite(Importe)) {
      Error = QStringLiteral("Importe inválido");
      return false;
    }
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave(QStringLiteral("qrIdTrx")).Texto(IdPago);
    j.Clave(QStringLiteral("codigoComercio")).Texto(m_comercio);
    j.Clave(QStringLiteral("importe")).NumeroExacto(TextoImporte(Importe));
    j.Clave(QStringLiteral("motivo")).Texto(QStringLiteral("Reembolso"));
    j.TerminarObjeto();
    TPeticionHttp p = Peticion("POST", kRutaContracargo);
    p.Cuerpo = j.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    TJsonDocumento doc;
    std::optional<qint64> id;
    if (r.Codigo >= 200 && r.Codigo < 300 && JsonParsear(r.Cuerpo, doc) && doc.IsObject()) id = IdDe(doc, "id");
    if (id) m_idOrdenVenta.store(*id);
    Registrar(QStringLiteral("crearContracargo; id: ") + IdPago + QStringLiteral("; aMontoTotal: ") +
              FormatearImporte(Importe) + QStringLiteral("; idOrdenVenta: ") + QString::number(m_idOrdenVenta.load()));
    if (!id) Error = QStringLiteral("El contracargo no fue aceptado (estado %1)").arg(r.Codigo);
    return id.has_value();
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    Registrar(QStringLiteral("crearContracargo; Exception: ") + Error);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return false;
}

QString TQRBindReal::consultarNotificacionesDeContracargo(const QString& IdPago) {
  try {
    if (!Configurado()) return QString();
    TPeticionHttp p = Peticion(
        "PATCH", kRutaNotificacionesContracargo + QStringLiteral("?IdentificadorOrdenVenta=") + Codificado(IdPago));
    p.Cabeceras.append(qMakePair(QByteArray("Tipo-Destino"), QByteArray("CAJA")));
    p.Cabeceras.append(qMakePair(QByteArray("Key-Destino"), QByteArray(m_codigoCaja.toUtf8())));
    Registrar(QStringLiteral("Consulta Notificaciones; ") + p.Url + QStringLiteral("; CodigoCaja: ") + m_codigoCaja);
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo != 200) return QString();
    TJsonDocumento doc;
    const TJsonValor* t = Transaccion(r.Cuerpo, doc);
    if (!t) return QString();
    TNotificacionBind n;
    n.IdTransaccion = TextoDe(*t, "identificadorTransaccion");
    n.Estado = TextoDe(*t, "estadoTransaccion");
    n.Importe = NumeroDe(*t, "importeBruto");
    Guardar(n);
    Registrar(QStringLiteral("consultarNotificacionesDeContracargo; idTransaccion: ") + n.IdTransaccion +
              QStringLiteral("; montoTotal: ") + FormatearImporte(n.Importe) + QStringLiteral("; estadoOrdenVenta: ") +
              n.Estado);
    return n.Estado;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("consultarNotificacionesDeContracargo; Exception: ") + MensajeDe(e));
  } catch (...) {}
  return QString();
}
