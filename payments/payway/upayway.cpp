#include "payments/payway/upayway.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_eventos.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "payments/core/ucentavos.h"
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
#include <optional>

namespace {

constexpr int kIntentos = 3;
constexpr int kPausaEntreIntentosMs = 1000;
constexpr int kPausaTrasCancelarMs = 500;
constexpr int kPausaEntrePaginasMs = 1000;
constexpr const char* kSubred = "2";

const QString kNombreLog = QStringLiteral("PAYWAY");
const QString kSinTerminal = QStringLiteral("ERROR: No se ha configurado un Terminal ID");
const QString kSinDireccion = QStringLiteral("ERROR: No se ha configurado la dirección de la API de Payway");

QMutex g_mutexToken;
QString g_token;

void Registrar(const QString& texto) { RegistrarProveedor(kNombreLog + QLatin1Char(' ') + texto); }

bool ApiConfigurada() { return ApiProveedorConfigurada(kNombreLog, QStringLiteral("UrlApiPayway"), UrlApiPayway); }

QString Url(const QString& ruta) { return UrlApiProveedor(UrlApiPayway, ruta); }

QString Cuit() { return QString::fromLatin1(QUrl::toPercentEncoding(CUITPayway)); }

// Every request but the token's.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& ruta) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = Url(ruta);
  p.Cabeceras = {{"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"Authorization", "Bearer " + TPayway::PaywayAccessToken().toUtf8()}};
  return p;
}

// An answer whose status line says the host name could not be resolved (an intermediary's):
// the gateway never saw the request, so it is a failed try like the client's own failure.
bool FalloDeNombre(const TRespuestaHttp& r) {
  return r.TextoEstado.toUpper().contains(QLatin1String("HOST NAME RESOLUTION"));
}

QString TextoFalloDeNombre(const TRespuestaHttp& r) { return QStringLiteral("%1 %2").arg(r.Codigo).arg(r.TextoEstado); }

// A scalar member as text; empty when missing or null.
QString Texto(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  return v ? JsonValorComoTexto(*v) : QString();
}

// A member read as a whole number: a JSON integer, or a text of one.
std::optional<qint64> Entero(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v) return std::nullopt;
  if (v->IsInt64()) return v->GetInt64();
  if (v->IsString()) {
    bool ok = false;
    const qint64 n = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

QString ConCeros(qint64 n, int digitos) { return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')); }

// The answer to a reversal or a batch closing: the gateway's errors, or the id of what it made.
QString LeerOrden(const QByteArray& cuerpo, const char* claveDatos, const char* claveId) {
  TJsonDocumento doc;
  const QString desconocida = QStringLiteral("UNKNOWN_RESPONSE: ") + QString::fromUtf8(cuerpo);
  if (!JsonParsear(cuerpo, doc) || !doc.IsObject()) return desconocida;
  const TJsonValor* errores = JsonMiembro(doc, "errors");
  if (errores && !errores->IsNull()) {
    if (errores->IsArray() && !errores->Empty()) {
      const TJsonValor& primero = (*errores)[0];
      if (primero.IsObject())
        return QStringLiteral("ERROR: ") + Texto(primero, "code") + QStringLiteral(" - ") + Texto(primero, "message");
      return QStringLiteral("ERROR: ") + JsonValorComoTexto(primero);
    }
    return QStringLiteral("ERROR: Respuesta de error desconocida");
  }
  const TJsonValor* datos = JsonMiembro(doc, claveDatos);
  if (datos && datos->IsObject()) return QStringLiteral("OK: ") + Texto(*datos, claveId);
  return desconocida;
}

// A reversal or a batch closing: tried again only while the failure proves the request never
// left; any other failure ends the operation, since the gateway may have acted on it.
QString EnviarOrden(const QString& operacion, const TPeticionHttp& peticion, const char* claveDatos,
                    const char* claveId) {
  QString error;
  for (int intento = 1; intento <= kIntentos; ++intento) {
    if (intento > 1) Pausar(kPausaEntreIntentosMs);
    try {
      const TRespuestaHttp r = THttpCliente().Enviar(peticion);
      if (FalloDeNombre(r)) {
        error = TextoFalloDeNombre(r);
        Registrar(operacion + QStringLiteral(": intento %1: ").arg(intento) + error);
        continue;
      }
      return LeerOrden(r.Cuerpo, claveDatos, claveId);
    } catch (const std::exception& e) {
      error = MensajeDe(e);
      Registrar(operacion + QStringLiteral(": intento %1: ").arg(intento) + error);
      if (!PeticionNoEnviada(e)) return QStringLiteral("ERROR: ") + error;
    }
  }
  return QStringLiteral("ERROR: ") + error;
}

QString TerminalOPredeterminado(const QString& terminal) {
  const QString t = terminal.trimmed();
  return t.isEmpty() ? PaywayTerminalID.trimmed() : t;
}

void TerminalesLista(TEscritorJson& j, const QString& terminal) {
  j.Clave(QStringLiteral("terminals_list")).IniciarArreglo().IniciarObjeto();
  j.Clave(QStringLiteral("terminal_id")).Texto(terminal);
  j.TerminarObjeto().TerminarArreglo();
}

QByteArray CuerpoPago(const QString& metodo, int cuotas, double importe) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("payment_request_data")).IniciarObjeto();
  j.Clave(QStringLiteral("subnet_acquirer_id")).Texto(QString::fromLatin1(kSubred));
  j.Clave(QStringLiteral("payment_amount")).Texto(QString::number(ImporteEnCentavos(importe)));
  j.Clave(QStringLiteral("terminal_menu_text")).Texto(QStringLiteral("Pago Mostrova"));
  j.Clave(QStringLiteral("ecr_provider")).Texto(QStringLiteral("Ostrevalia"));
  j.Clave(QStringLiteral("ecr_name")).Texto(QStringLiteral("Mostrova"));
  j.Clave(QStringLiteral("ecr_version")).Texto(VersionPrograma);
  j.Clave(QStringLiteral("change_amount")).Texto(QStringLiteral("0"));
  j.Clave(QStringLiteral("ecr_transaction_id")).Nulo();
  j.Clave(QStringLiteral("installments_number")).Texto(QString::number(cuotas));
  j.Clave(QStringLiteral("bank_account_type")).Nulo();
  j.Clave(QStringLiteral("payment_plan_id")).Nulo();
  j.Clave(QStringLiteral("print_method")).Texto(QStringLiteral("MOBITEF_NON_FISCAL"));
  j.Clave(QStringLiteral("print_copies")).Texto(QStringLiteral("BOTH"));
  j.Clave(QStringLiteral("card_brand_product")).Nulo();
  j.Clave(QStringLiteral("terminal_operation_method")).Texto(metodo);
  j.Clave(QStringLiteral("qr_benefit_code")).Booleano(true);
  j.Clave(QStringLiteral("trx_receipt_notes")).Texto(QStringLiteral("nota impresa en el ticket"));
  j.Clave(QStringLiteral("card_holder_id")).Nulo();
  TerminalesLista(j, PaywayTerminalID.trimmed());
  j.TerminarObjeto().TerminarObjeto();
  return j.Resultado();
}

void Filtro(TEscritorJson& j, const char* operacion, const char* campo, const QStringList& valores) {
  j.IniciarObjeto();
  j.Clave(QStringLiteral("operation")).Texto(QString::fromLatin1(operacion));
  j.Clave(QStringLiteral("field")).Texto(QString::fromLatin1(campo));
  j.Clave(QStringLiteral("values")).IniciarArreglo();
  for (const QString& v : valores) j.Texto(v);
  j.TerminarArreglo().TerminarObjeto();
}

// The window of the search is written in UTC, as the gateway reads it: a local time marked "Z"
// would move it back by the local offset and miss the payments left pending most recently.
QByteArray CuerpoBusqueda(const QString& terminal, qint64 pagina, qint64 tamano) {
  const QDateTime ahora = Ahora();
  const QString hasta = FechaAISOUTC(TFechaHora::DesdeQDateTime(ahora));
  const QString desde = FechaAISOUTC(TFechaHora::DesdeQDateTime(ahora.addDays(-1)));
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("filters")).IniciarArreglo();
  Filtro(j, "btw", "payment_date", {desde, hasta});
  Filtro(j, "eq", "req_terminal_id", {terminal});
  Filtro(j, "eq", "payment_status", {QStringLiteral("PAYMENT_REQUEST")});
  j.TerminarArreglo();
  j.Clave(QStringLiteral("paging")).IniciarObjeto();
  j.Clave(QStringLiteral("page_size")).Texto(QString::number(tamano));
  j.Clave(QStringLiteral("page_number")).Texto(QString::number(pagina));
  j.TerminarObjeto();
  j.Clave(QStringLiteral("sorting")).IniciarObjeto();
  j.Clave(QStringLiteral("sort_order")).Texto(QStringLiteral("ASC"));
  j.Clave(QStringLiteral("sort_by")).Texto(QStringLiteral("payment_id"));
  j.TerminarObjeto();
  j.TerminarObjeto();
  return j.Resultado();
}

}  // namespace

// --- Configuration and token ----------------------------------------------------------------------

bool TPayway::PaywayConfigurado() {
  return !CUITPayway.isEmpty() && !PaywayTerminalID.trimmed().isEmpty() && ApiConfigurada();
}

QString TPayway::PaywayAccessToken() {
  QMutexLocker l(&g_mutexToken);
  return g_token;
}

void TPayway::EstablecerAccessToken(const QString& Token) {
  QMutexLocker l(&g_mutexToken);
  g_token = Token;
}

bool TPayway::ObtenerAccessToken() {
  if (!ApiConfigurada()) {
    EstablecerAccessToken(QString());
    return false;
  }
  TPeticionHttp p;
  p.Url = Url(QString::fromLatin1(kRutaToken) + QStringLiteral("?grant_type=client_credentials"));
  p.Cabeceras = {
      {"Authorization", "Basic " + (PaywayClientId + QLatin1Char(':') + PaywayClientSecret).toUtf8().toBase64()}};
  for (int intento = 1; intento <= kIntentos; ++intento) {
    TRespuestaHttp r;
    try {
      r = THttpCliente().Get(p);
    } catch (const std::exception& e) {
      if (EsNombreNoResuelto(e)) EstablecerAccessToken(QString());
      Registrar(QStringLiteral("Token: intento %1: ").arg(intento) + MensajeDe(e));
      continue;
    }
    TJsonDocumento doc;
    const TJsonValor* token = JsonParsear(r.Cuerpo, doc) ? JsonMiembro(doc, "access_token") : nullptr;
    if (token && token->IsString()) {
      EstablecerAccessToken(JsonValorComoTexto(*token));
      return true;
    }
    EstablecerAccessToken(QString());
    Registrar(QStringLiteral("Token: la respuesta no trae access_token"));
    return false;
  }
  return false;
}

// --- Payment --------------------------------------------------------------------------------------

QString TPayway::CrearPago(const QString& MetodoOperacion, int Cuotas, double Importe) {
  QString resultado = QStringLiteral("-1");
  if (!ApiConfigurada()) return resultado;
  TPeticionHttp p = Peticion("POST", QString::fromLatin1(kRutaPagos) + QStringLiteral("?cuit_cuil=") + Cuit());
  p.Cuerpo = CuerpoPago(MetodoOperacion, Cuotas, Importe);
  for (int intento = 1; intento <= kIntentos; ++intento) {
    try {
      const TRespuestaHttp r = THttpCliente().Enviar(p);
      if (FalloDeNombre(r)) {
        Registrar(QStringLiteral("CrearPago: intento %1: ").arg(intento) + TextoFalloDeNombre(r));
        continue;
      }
      TJsonDocumento doc;
      if (!JsonParsear(r.Cuerpo, doc)) {
        // The gateway answered: whatever it did, the payment is not sent again.
        Registrar(QStringLiteral("CrearPago: respuesta ilegible (%1)").arg(r.Codigo));
        return resultado;
      }
      const TJsonValor* datos = JsonMiembro(doc, "payment_data");
      if (datos && datos->IsObject()) {
        const QString id = Texto(*datos, "payment_id");
        if (!id.isEmpty()) resultado = id;
      } else {
        Registrar(QStringLiteral("CrearPago: sin payment_data (%1)").arg(r.Codigo));
      }
      return resultado;
    } catch (const std::exception& e) {
      Registrar(QStringLiteral("CrearPago: intento %1: ").arg(intento) + MensajeDe(e));
      if (!PeticionNoEnviada(e)) return resultado;
    }
  }
  return resultado;
}

bool TPayway::ConsultarPago(const QString& IdPago, Currency& ImporteRecibido, QString& Estado,
                            TResultMediosDePago& Resultado) {
  ImporteRecibido = Currency();
  Estado.clear();
  if (!ApiConfigurada()) return false;
  TPeticionHttp p = Peticion("GET", QString::fromLatin1(kRutaPagos) + QLatin1Char('/') +
                                        QString::fromLatin1(QUrl::toPercentEncoding(IdPago)) +
                                        QStringLiteral("?subnet_acquirer_id=") + QString::fromLatin1(kSubred) +
                                        QStringLiteral("&cuit_cuil=") + Cuit());
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  TOpcionesConsultaEstado opciones;
  opciones.NombreLog = kNombreLog;
  opciones.LimiteTasa = TLimiteTasa::CuentaMalo;
  for (int pasada = 1; pasada <= kIntentos; ++pasada) {
    ImporteRecibido = Currency();
    Estado.clear();
    const TConsultaEstado consulta = EnviarConsultaEstado(p, Calidad(), opciones);
    if (!consulta.Resultado.Respondida) {
      Registrar(QStringLiteral("ConsultarPago: ") + consulta.Resultado.Error);
      return false;
    }
    const QByteArray& cuerpo = consulta.Respuesta.Cuerpo;
    if (QString::fromUtf8(cuerpo).size() <= 10) return false;
    TJsonDocumento doc;
    if (!JsonParsear(cuerpo, doc) || !doc.IsObject()) {
      Registrar(QStringLiteral("ConsultarPago: respuesta ilegible, pasada %1").arg(pasada));
      continue;
    }
    const TJsonValor* datos = JsonMiembro(doc, "payment_data");
    if (!datos || !datos->IsObject()) return false;
    QString estadoPago;
    if (const TJsonValor* v = JsonMiembro(*datos, "payment_status"); v && (v->IsString() || v->IsNumber())) {
      estadoPago = JsonValorComoTexto(*v);
      Resultado.Estado = estadoPago;
    }
    if (const TJsonValor* v = JsonMiembro(*datos, "terminal_id"); v && (v->IsString() || v->IsNumber()))
      Resultado.Terminal = JsonValorComoTexto(*v);
    if (const auto lote = Entero(*datos, "batch_number")) Resultado.Lote = ConCeros(*lote, 3);
    if (const auto cupon = Entero(*datos, "transaction_receipt")) Resultado.Cupon = ConCeros(*cupon, 4);
    if (estadoPago == QLatin1String("CONFIRMED") || estadoPago == QLatin1String("APPROVED")) {
      Estado = QStringLiteral("APPROVED");
      return true;
    }
    if (estadoPago == QLatin1String("DECLINED") || estadoPago == QLatin1String("ERROR"))
      Estado = QStringLiteral("RECHAZADO");
    return false;
  }
  return false;
}

bool TPayway::CancelarPago(const QString& IdPago) {
  if (!ApiConfigurada()) return false;
  const TPeticionHttp p = Peticion("PUT", QString::fromLatin1(kRutaPagos) + QLatin1Char('/') +
                                              QString::fromLatin1(QUrl::toPercentEncoding(IdPago)) +
                                              QStringLiteral("/cancellations?subnet_acquirer_id=") +
                                              QString::fromLatin1(kSubred) + QStringLiteral("&cuit_cuil=") + Cuit());
  for (int intento = 1; intento <= kIntentos; ++intento) {
    try {
      const TRespuestaHttp r = THttpCliente().Enviar(p);
      if (FalloDeNombre(r)) {
        Registrar(QStringLiteral("CancelarPago: intento %1: ").arg(intento) + TextoFalloDeNombre(r));
        continue;
      }
      TJsonDocumento doc;
      if (!JsonParsear(r.Cuerpo, doc)) {
        Registrar(QStringLiteral("CancelarPago: respuesta ilegible (%1), intento %2").arg(r.Codigo).arg(intento));
        continue;
      }
      const TJsonValor* datos = JsonMiembro(doc, "payment_data");
      if (!datos || !datos->IsObject()) return false;
      const QString estado = Texto(*datos, "payment_status");
      return estado == QLatin1String("UNDONE") || estado == QLatin1String("AUTOMATIC_UNDONE");
    } catch (const std::exception& e) {
      Registrar(QStringLiteral("CancelarPago: intento %1: ").arg(intento) + MensajeDe(e));
    }
  }
  return false;
}

QStringList TPayway::CancelarPagosPendientes(const QString& Terminal) {
  QStringList log;
  const QString terminal = TerminalOPredeterminado(Terminal);
  if (terminal.isEmpty()) return {kSinTerminal};
  if (!ApiConfigurada()) return {kSinDireccion};
  qint64 pagina = 0, totalPaginas = 1, tamano = 10;
  while (pagina < totalPaginas) {
    for (int intento = 1; intento <= kIntentos; ++intento) {
      try {
        TPeticionHttp p =
            Peticion("POST", QString::fromLatin1(kRutaPagos) + QStringLiteral("/searches?cuit_cuil=") + Cuit());
        p.Cuerpo = CuerpoBusqueda(terminal, pagina, tamano);
        const TRespuestaHttp r = THttpCliente().Enviar(p);
        if (FalloDeNombre(r)) throw Excepcion(TextoFalloDeNombre(r), TTipoFallo::NombreNoResuelto);
        TJsonDocumento doc;
        QString error;
        if (!JsonParsear(r.Cuerpo, doc, &error) || !doc.IsObject())
          throw Excepcion(error.isEmpty() ? QStringLiteral("respuesta ilegible") : error);
        if (const TJsonValor* v = JsonMiembro(doc, "total_pages"); v && v->IsNumber())
          totalPaginas = qint64(v->GetDouble());
        if (const TJsonValor* v = JsonMiembro(doc, "page_size"); v && v->IsNumber()) tamano = qint64(v->GetDouble());
        const TJsonValor* contenido = JsonMiembro(doc, "content_response");
        if (contenido && contenido->IsArray()) {
          for (const TJsonValor& elemento : contenido->GetArray()) {
            const TJsonValor* datos = elemento.IsObject() ? JsonMiembro(elemento, "payment_data") : nullptr;
            if (!datos || !datos->IsObject()) continue;
            const QString id = Texto(*datos, "payment_id");
            try {
              log << (CancelarPago(id) ? QStringLiteral("Cancelado exitosamente: ")
                                       : QStringLiteral("Error al cancelar: ")) +
                         id;
            } catch (const std::exception& e) {
              log << QStringLiteral("Excepción al cancelar ") + id + QStringLiteral(": ") + MensajeDe(e);
            }
            Pausar(kPausaTrasCancelarMs);
          }
        }
        break;
      } catch (const std::exception& e) {
        Registrar(QStringLiteral("CancelarPagosPendientes: página %1, intento %2: ").arg(pagina).arg(intento) +
                  MensajeDe(e));
        if (intento == kIntentos) {
          log << QStringLiteral("Error en página %1: ").arg(pagina) + MensajeDe(e);
        } else {
          Pausar(kPausaEntreIntentosMs);
        }
      }
    }
    ++pagina;
    if (pagina < totalPaginas) Pausar(kPausaEntrePaginasMs);
  }
  log << QString() << QStringLiteral("=== RESUMEN ===") << QStringLiteral("Páginas procesadas: %1").arg(pagina)
      << QStringLiteral("Terminal utilizado: ") + terminal;
  return log;
}

// --- Reversal and batch closing -------------------------------------------------------------------

QString TPayway::Reversar(const QString& IdPago, const QString& TextoMenu, int Copias, const QString& Terminal,
                          const QString& Referencia) {
  if (IdPago.trimmed().isEmpty()) return QStringLiteral("ERROR: Payment ID requerido");
  const QString terminal = TerminalOPredeterminado(Terminal);
  if (terminal.isEmpty()) return kSinTerminal;
  if (!ApiConfigurada()) return kSinDireccion;
  const QString menu = TextoMenu.isEmpty() ? QStringLiteral("Reversal Mostrova") : TextoMenu;
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("reversal_request_data")).IniciarObjeto();
  j.Clave(QStringLiteral("subnet_acquirer_id")).Texto(QString::fromLatin1(kSubred));
  j.Clave(QStringLiteral("payment_id")).Texto(IdPago);
  if (!Referencia.isEmpty()) j.Clave(QStringLiteral("ecr_transaction_id")).Texto(Referencia);
  j.Clave(QStringLiteral("terminal_menu_text")).Texto(menu);
  j.Clave(QStringLiteral("print_copies")).Entero(Copias);
  TerminalesLista(j, terminal);
  j.TerminarObjeto().TerminarObjeto();
  TPeticionHttp p = Peticion("POST", QString::fromLatin1(kRutaReversiones) + QStringLiteral("?cuit_cuil=") + Cuit());
  p.Cuerpo = j.Resultado();
  return EnviarOrden(QStringLiteral("Reversar"), p, "reversal_data", "payment_id");
}

QString TPayway::CierreDeLote(const QString& Terminal, bool ImprimirComprobante) {
  const QString terminal = TerminalOPredeterminado(Terminal);
  if (terminal.isEmpty()) return kSinTerminal;
  if (!ApiConfigurada()) return kSinDireccion;
  const TPeticionHttp p =
      Peticion("POST", QString::fromLatin1(kRutaCierres) + QStringLiteral("?subnet_acquirer_id=2&cuit_cuil=") + Cuit() +
                           QStringLiteral("&terminal_id=") + QString::fromLatin1(QUrl::toPercentEncoding(terminal)) +
                           QStringLiteral("&print_receipt=") +
                           (ImprimirComprobante ? QStringLiteral("true") : QStringLiteral("false")));
  return EnviarOrden(QStringLiteral("CierreDeLote"), p, "settlements_data", "settlement_id");
}

// --- Connection quality ---------------------------------------------------------------------------

TCalidadConexion& TPayway::Calidad() {
  static TCalidadConexion calidad(0);
  return calidad;
}

double TPayway::CalcularCalidadConexion() { return Calidad().CalcularCalidadConexion(); }
