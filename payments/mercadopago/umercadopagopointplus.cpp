#include "payments/mercadopago/umercadopagopointplus.h"

#include "data/globales.h"
#include "data/globales_redaccion.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "payments/core/uconfirmarpago.h"
#include "payments/core/uconsultaestado.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <rapidjson/prettywriter.h>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

const QString kNombreLog = QStringLiteral("Mercado Pago Point Plus/Smart");
const QString kNombreConsulta = QStringLiteral("MP POINT");
const QString kClaveUrl = QStringLiteral("UrlPointMercadoPago");
const QString kErrorModo = QStringLiteral("Error al pasar a modo PDV el MP Point, ");
// A service that kept answering full pages would hold the settings window for ever.
constexpr int kMaximoPaginas = 1000;
constexpr int kIntentosCancelar = 3;
constexpr int kPausaCancelarMs = 1000;
constexpr qint64 kPlazoCancelarMs = 10000;

void Registrar(const QString& texto) { RegistrarProveedor(texto); }

bool HayApi() { return ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlPointMercadoPago); }

QString Segmento(const QString& texto) { return QString::fromUtf8(QUrl::toPercentEncoding(texto.trimmed())); }

// The headers every request carries; the platform identifier on all but the cancellation, and
// only when the installation has one.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& ruta, bool conPlataforma = true) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = UrlApiProveedor(UrlPointMercadoPago, ruta);
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  const QString token = TMercadoPagoPointPlus::AccessToken;
  p.Cabeceras = {{"Authorization", QByteArray("Bearer ") + token.toUtf8()},
                 {"Content-Type", "application/json"},
                 {"Accept", "application/json"}};
  const QString plataforma = MercadoPagoPlatformId.trimmed();
  if (conPlataforma && !plataforma.isEmpty()) p.Cabeceras.append({"x-platform-id", plataforma.toUtf8()});
  return p;
}

void ConClaveIdempotencia(TPeticionHttp& p) { p.Cabeceras.append({"X-Idempotency-Key", CrearGUID().toUtf8()}); }

// A member read as text whether the service sent it as a string or as a number; empty when missing.
QString Valor(const TJsonValor* obj, const char* clave) {
  if (!obj) return QString();
  const TJsonValor* v = JsonMiembro(*obj, clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

const TJsonValor* Ruta(const TJsonValor& raiz, std::initializer_list<const char*> claves) {
  const TJsonValor* v = &raiz;
  for (const char* c : claves) {
    v = JsonMiembro(*v, c);
    if (!v) return nullptr;
  }
  return v;
}

// The first payment of the order's transactions, when there is one.
const TJsonValor* PrimerPago(const TJsonValor& orden) {
  const TJsonValor* pagos = Ruta(orden, {"transactions", "payments"});
  if (!pagos || !pagos->IsArray() || pagos->Empty() || !(*pagos)[0].IsObject()) return nullptr;
  return &(*pagos)[0];
}

// An amount as the service writes it (a string or a number) in money with four decimals; 0 when
// absent or not a sane number.
Currency Importe(const TJsonValor* pago) {
  bool ok = false;
  const double v = Valor(pago, "amount").toDouble(&ok);
  if (!ok || !std::isfinite(v) || std::abs(v) >= 9e14) return Currency();
  return Currency::DesdeBruto(qint64(std::llround(v * 10000)));
}

// The order body, indented two spaces a level, lines ended by CR LF.
QByteArray CuerpoOrden(const QString& Terminal, const QString& Referencia, double Importe, const QString& NumeroTicket,
                       const QString& Plataforma) {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
  w.SetIndent(' ', 2);
  const auto clave = [&](const char* c) { w.Key(c); };
  const auto texto = [&](const QString& t) {
    const QByteArray b = t.toUtf8();
    w.String(b.constData(), rapidjson::SizeType(b.size()));
  };
  w.StartObject();
  clave("type");
  texto(QStringLiteral("point"));
  clave("external_reference");
  texto(Referencia);
  clave("transactions");
  w.StartObject();
  clave("payments");
  w.StartArray();
  w.StartObject();
  clave("amount");
  texto(FormatearNumeroSQL2(Importe));
  w.EndObject();
  w.EndArray();
  w.EndObject();
  clave("config");
  w.StartObject();
  clave("point");
  w.StartObject();
  clave("terminal_id");
  texto(Terminal);
  clave("print_on_terminal");
  texto(QStringLiteral("seller_ticket"));
  clave("ticket_number");
  texto(NumeroTicket);
  w.EndObject();
  w.EndObject();
  if (!Plataforma.isEmpty()) {
    clave("integration_data");
    w.StartObject();
    clave("platform_id");
    texto(Plataforma);
    w.EndObject();
  }
  w.EndObject();
  QByteArray cuerpo(buffer.GetString(), int(buffer.GetSize()));
  cuerpo.replace("\n", "\r\n");
  return cuerpo;
}

bool EsExito(int codigo) { return codigo >= 200 && codigo < 300; }

struct TLecturaOrden {
  bool Respondida = false;
  QByteArray Cuerpo;
};

// One order GET with its outcome in the ring. The query of the worker's window logs the URL
// first; both log the body while the percentage stays below 70.
TLecturaOrden LeerOrden(const QString& IdOrden, TLimiteTasa limite, bool registrarUrl) {
  TLecturaOrden lectura;
  TPeticionHttp p = Peticion("GET", QStringLiteral("/v1/orders/") + Segmento(IdOrden));
  TOpcionesConsultaEstado opciones;
  opciones.NombreLog = registrarUrl ? kNombreConsulta : QString();
  opciones.LimiteTasa = limite;
  const TConsultaEstado consulta = EnviarConsultaEstado(p, TMercadoPagoPointPlusReal::Calidad(), opciones);
  lectura.Respondida = consulta.Resultado.Respondida;
  lectura.Cuerpo = consulta.Respuesta.Cuerpo;
  if (!registrarUrl && lectura.Respondida &&
      TMercadoPagoPointPlusReal::Calidad().CalidadConexion() < kCalidadSinRegistroRespuesta) {
    try {
      EscribirLogTiempo(kNombreConsulta + QStringLiteral(" RESPONSE: ") + QString::fromUtf8(lectura.Cuerpo));
    } catch (...) {}
  }
  return lectura;
}

}  // namespace

bool TMercadoPagoPointPlusReal::Configurado() { return HayApi(); }

bool TMercadoPagoPointPlusReal::ObtenerTerminales(QStringList& Terminales, QStringList& PosExternos,
                                                  QStringList& PosIds) {
  try {
    if (!HayApi()) return false;
    // id, external POS id, POS id
    std::vector<std::tuple<QString, QString, QString>> leidos;
    int offset = 0;
    for (int pagina = 0; pagina < kMaximoPaginas; ++pagina) {
      const TPeticionHttp p =
          Peticion("GET", QStringLiteral("/terminals/v1/list?limit=%1&offset=%2").arg(kTamanoPagina).arg(offset));
      const TRespuestaHttp r = THttpCliente().Get(p);
      TJsonDocumento doc;
      QString error;
      if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(error);
      const TJsonValor* lista = Ruta(doc, {"data", "terminals"});
      if (!lista || !lista->IsArray()) throw Excepcion(QStringLiteral("Respuesta sin la lista de terminales"));
      for (const TJsonValor& t : lista->GetArray()) {
        if (!t.IsObject()) continue;
        // An integer the service may write as 12 or 12.0: kept as its decimal text.
        QString posId = Valor(&t, "pos_id");
        bool numero = false;
        const double n = posId.toDouble(&numero);
        if (numero && std::isfinite(n) && n == std::trunc(n) && std::abs(n) < 9e15) posId = QString::number(qint64(n));
        leidos.emplace_back(Valor(&t, "id"), Valor(&t, "external_pos_id"), posId);
      }
      offset += kTamanoPagina;
      if (int(lista->Size()) < kTamanoPagina) break;
    }
    std::stable_sort(leidos.begin(), leidos.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    Terminales = {kNinguna};
    PosExternos = {kNinguna};
    PosIds = {kNinguna};
    for (const auto& [id, externo, pos] : leidos) {
      Terminales << id;
      PosExternos << externo;
      PosIds << pos;
    }
    return true;
  } catch (const std::exception& e) {
    Registrar(kNombreLog + QStringLiteral(" Error: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

bool TMercadoPagoPointPlusReal::CambiarModoOperacion(const QString& Terminal, const QString& Modo, QString& Error) {
  Error.clear();
  if (!HayApi()) return false;
  TPeticionHttp p = Peticion("PATCH", QStringLiteral("/terminals/v1/setup"));
  TRespuestaHttp r;
  try {
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("terminals")).IniciarArreglo().IniciarObjeto();
    j.Clave(QStringLiteral("id")).Texto(Terminal).Clave(QStringLiteral("operating_mode")).Texto(Modo);
    j.TerminarObjeto().TerminarArreglo().TerminarObjeto();
    p.Cuerpo = j.Resultado();
    r = THttpCliente().Enviar(p);
    if (r.Codigo != 200) throw Excepcion(TextoEstadoInesperado(r.Codigo), TTipoFallo::EstadoHttp, r.Codigo);
    TJsonDocumento doc;
    const TJsonValor* terminales = JsonParsear(r.Cuerpo, doc) ? JsonMiembro(doc, "terminals") : nullptr;
    const TJsonValor* primera =
        terminales && terminales->IsArray() && !terminales->Empty() ? &(*terminales)[0] : nullptr;
    if (primera && Valor(primera, "operating_mode") == Modo) return true;
    Registrar(kErrorModo + QStringLiteral("respuesta: ") + QString::fromUtf8(r.Cuerpo));
    return false;
  } catch (const std::exception& e) {
    const int codigo = r.Codigo ? r.Codigo : CodigoHttpDe(e);
    Registrar(kErrorModo + QStringLiteral("respuesta: ") + QString::fromUtf8(r.Cuerpo));
    Registrar(kErrorModo + QStringLiteral("status code: ") + QString::number(codigo));
    Registrar(kErrorModo + QStringLiteral("status text: ") + (r.TextoEstado.isEmpty() ? MensajeDe(e) : r.TextoEstado));
    Registrar(kErrorModo + QStringLiteral("url: ") + RutaParaLog(p.Url) + Terminal);
    if (codigo == 400) Error = kErrorYaAsociado;
  } catch (...) {}
  return false;
}

bool TMercadoPagoPointPlusReal::Reembolsar(const QString& IdPago, double /*Importe*/, QString& Error) {
  Error.clear();
  return ReembolsarOrden(IdPago, &Error);
}

TOrdenPointPlus TMercadoPagoPointPlusReal::CrearOrden(const QString& Terminal, const QString& Referencia,
                                                      double Importe, const QString& NumeroTicket) {
  TOrdenPointPlus orden;
  const auto error = [&](const QString& texto) {
    orden.Error = texto;
    Registrar(kNombreLog + QStringLiteral(" [Enviar Pago Error]: ") + texto + QLatin1Char(')'));
    return orden;
  };
  try {
    if (!HayApi()) {
      orden.Error = kNombreLog + QStringLiteral(" no configurado");
      return orden;
    }
    if (!std::isfinite(Importe) || Importe <= 0) return error(QStringLiteral("Importe inválido"));
    TPeticionHttp p = Peticion("POST", QStringLiteral("/v1/orders"));
    ConClaveIdempotencia(p);
    p.Cuerpo = CuerpoOrden(Terminal, Referencia, Importe, NumeroTicket, MercadoPagoPlatformId.trimmed());
    // Sent once: an answer lost on the way back may hide an order the terminal already shows.
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    TJsonDocumento doc;
    if (!JsonParsear(r.Cuerpo, doc) || !doc.IsObject())
      return error(QStringLiteral("Respuesta inválida de Mercado Pago (estado %1)").arg(r.Codigo));
    if (const TJsonValor* errores = JsonMiembro(doc, "errors")) {
      QString mensaje;
      if (errores->IsArray() && !errores->Empty()) mensaje = Valor(&(*errores)[0], "message");
      return error(mensaje.isEmpty() ? QStringLiteral("Mercado Pago rechazó la orden (estado %1)").arg(r.Codigo)
                                     : mensaje);
    }
    const QString id = Valor(&doc, "id");
    if (id.isEmpty() || !EsExito(r.Codigo))
      return error(QStringLiteral("Respuesta de Mercado Pago sin la orden creada (estado %1)").arg(r.Codigo));
    orden.Creada = true;
    orden.IdOrden = id;
    paymentIntentId = id;
    Registrar(kNombreLog + QStringLiteral(" [Enviar Pago OK]: (paymentIntentId: ") + id + QLatin1Char(')'));
  } catch (const std::exception& e) {
    error(MensajeDe(e));
    orden.SinConexion = EsNombreNoResuelto(e) || orden.Error.toUpper().contains(QStringLiteral("HOST NAME RESOLUTION"));
  } catch (...) {
    orden.Error = QStringLiteral("Error desconocido");
  }
  return orden;
}

void TMercadoPagoPointPlusReal::ConsultarEstadoOrden(const QString& IdOrden, QString& Estado, QString& IdLeido,
                                                     Currency& Recibido) {
  Estado.clear();
  try {
    if (IdOrden.trimmed().isEmpty() || !HayApi()) return;
    const TLecturaOrden lectura = LeerOrden(IdOrden, TLimiteTasa::SeOmite, false);
    if (!lectura.Respondida || lectura.Cuerpo.trimmed().isEmpty()) return;
    TJsonDocumento doc;
    if (!JsonParsear(lectura.Cuerpo, doc) || !doc.IsObject() || JsonMiembro(doc, "error")) return;
    Estado = Valor(&doc, "status").toUpper();
    Recibido = Importe(PrimerPago(doc));
    IdLeido = IdOrden;
  } catch (...) {}
}

bool TMercadoPagoPointPlusReal::ConsultarOrden(QString& IdOrden, Currency& Recibido, TResultMediosDePago& Resultado,
                                               QString& Estado, const std::function<bool()>& VentanaVisible) {
  Recibido = Currency();
  Estado.clear();
  const auto visible = [&] { return VentanaSigueVisible(VentanaVisible); };
  try {
    if (IdOrden.trimmed().isEmpty() || !HayApi()) return false;
    const TLecturaOrden lectura = LeerOrden(IdOrden, TLimiteTasa::CuentaMalo, true);
    if (!lectura.Respondida || lectura.Cuerpo.size() <= 10) return false;
    TJsonDocumento doc;
    if (!JsonParsear(lectura.Cuerpo, doc) || !doc.IsObject()) return false;
    QString estadoOrden;
    const TJsonValor* pago = PrimerPago(doc);
    if (visible()) {
      const TJsonValor* medio = pago ? JsonMiembro(*pago, "payment_method") : nullptr;
      const QString marca = Valor(medio, "id");
      if (!marca.isEmpty()) Resultado.Tarjeta = NombreMarcaTarjeta(marca);
      bool ok = false;
      const double cuotas = Valor(medio, "installments").toDouble(&ok);
      if (ok && std::isfinite(cuotas) && std::abs(cuotas) < 1e6) Resultado.Cuotas = int(std::trunc(cuotas));
      estadoOrden = Valor(&doc, "status").toLower();
      Resultado.Estado = estadoOrden;
      Recibido = Importe(pago);
      Resultado.MontoAcreditado = Recibido.ADouble();
    }
    const TJsonValor* punto = Ruta(doc, {"config", "point"});
    if (const QString t = Valor(punto, "terminal_id"); !t.isEmpty()) Resultado.Terminal = t;
    if (const QString c = Valor(punto, "ticket_number"); !c.isEmpty()) Resultado.Cupon = c;
    if (estadoOrden == QLatin1String("approved") || estadoOrden == QLatin1String("finished") ||
        estadoOrden == QLatin1String("processed")) {
      Estado = QStringLiteral("APPROVED");
      IdOrden = Valor(&doc, "id");
      return true;
    }
    if (!estadoOrden.isEmpty()) Estado = QStringLiteral("RECHAZADO");
  } catch (...) {}
  return false;
}

bool TMercadoPagoPointPlusReal::CancelarOrden(const QString& IdOrden) {
  try {
    if (IdOrden.trimmed().isEmpty() || !HayApi()) return false;
    const QDateTime inicio = Ahora();
    for (int intento = 0; intento < kIntentosCancelar && inicio.msecsTo(Ahora()) < kPlazoCancelarMs; ++intento) {
      if (intento > 0) {
        Pausar(kPausaCancelarMs);
        if (inicio.msecsTo(Ahora()) >= kPlazoCancelarMs) break;
      }
      try {
        TPeticionHttp p =
            Peticion("POST", QStringLiteral("/v1/orders/") + Segmento(IdOrden) + QStringLiteral("/cancel"), false);
        ConClaveIdempotencia(p);
        const TRespuestaHttp r = THttpCliente().Enviar(p);
        TJsonDocumento doc;
        const bool leida = JsonParsear(r.Cuerpo, doc) && doc.IsObject();
        if (leida && EsExito(r.Codigo) && !JsonMiembro(doc, "error")) {
          Registrar(kNombreLog + QStringLiteral(" [Cancelado OK]: (paymentIntentId: ") + IdOrden + QLatin1Char(')'));
          return true;
        }
        const bool es404 = Valor(&doc, "status") == QLatin1String("404") || r.Codigo == 404;
        if (leida && es404 && Valor(&doc, "message").contains(QStringLiteral("doesn't exist!"))) {
          Registrar(QStringLiteral("Al cancelar ") + kNombreLog +
                    QStringLiteral(" [Intencion de Pago no existe]: (paymentIntentId: ") + IdOrden + QLatin1Char(')'));
          return true;
        }
        Registrar(kNombreLog + QStringLiteral(" [Cancelado ERROR]: (") + QString::fromUtf8(r.Cuerpo) +
                  QLatin1Char(')'));
      } catch (const std::exception& e) {
        Registrar(kNombreLog + QStringLiteral(" [Cancelado EXCEPTION]: (") + MensajeDe(e) + QLatin1Char(')'));
      }
    }
  } catch (...) {}
  return false;
}

bool TMercadoPagoPointPlusReal::ReembolsarOrden(const QString& IdOrden, QString* Error) {
  const auto fallo = [&](const QString& texto) {
    if (Error) *Error = texto;
    return false;
  };
  try {
    if (IdOrden.trimmed().isEmpty()) return fallo(QStringLiteral("Pago sin identificador de la orden"));
    if (!HayApi()) return fallo(kNombreLog + QStringLiteral(" no configurado"));
    TPeticionHttp p = Peticion("POST", QStringLiteral("/v1/orders/") + Segmento(IdOrden) + QStringLiteral("/refund"));
    ConClaveIdempotencia(p);
    // Sent once: an answer lost on the way back may hide a refund already made.
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    TJsonDocumento doc;
    const bool leida = JsonParsear(r.Cuerpo, doc) && doc.IsObject();
    if (leida && !JsonMiembro(doc, "error") && Valor(&doc, "status") == QLatin1String("refunded")) {
      Registrar(kNombreLog + QStringLiteral(" [Reembolso OK]: (paymentId: ") + IdOrden + QLatin1Char(')'));
      return true;
    }
    Registrar(kNombreLog + QStringLiteral(" [Reembolso ERROR]: (") + QString::fromUtf8(r.Cuerpo) + QLatin1Char(')'));
    const QString mensaje = leida ? Valor(&doc, "message") : QString();
    return fallo(mensaje.isEmpty() ? QStringLiteral("Mercado Pago no aprobó el reembolso (estado %1)").arg(r.Codigo)
                                   : mensaje);
  } catch (const std::exception& e) {
    Registrar(kNombreLog + QStringLiteral(" [Reembolso ERROR]: (") + MensajeDe(e) + QLatin1Char(')'));
    return fallo(MensajeDe(e));
  } catch (...) {}
  return fallo(QStringLiteral("Error desconocido"));
}

TCalidadConexion& TMercadoPagoPointPlusReal::Calidad() {
  static TCalidadConexion calidad(0);
  return calidad;
}

void TMercadoPagoPointPlusReal::ReiniciarCalidadConexion() { Calidad().Reiniciar(-1); }

double TMercadoPagoPointPlusReal::CalcularCalidadConexion() { return Calidad().CalcularCalidadConexion(); }
