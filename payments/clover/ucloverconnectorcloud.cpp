#include "payments/clover/ucloverconnectorcloud.h"

#include "data/ganchos.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <cmath>

namespace {

constexpr int kIntentos = 3;
constexpr int kEsperaReintentoMs = 1000;
constexpr int kSondeos = 60;
constexpr int kPausaSondeoMs = 2000;
constexpr int kConexionMs = 30000;
constexpr int kLecturaMs = 60000;
constexpr int kCancelarMs = 10000;

void Log(const QString& Texto) { RegistrarProveedor(Texto); }

QString UrlDe(bool Sandbox) { return Sandbox ? CloverUrlSandbox : CloverUrlProduccion; }

// A new Idempotency-Key: a GUID without braces, 36 characters.
QByteArray NuevaClave() { return CrearGUID().toLatin1(); }

// The error text of a status other than 200 and 209.
QString TextoEstado(int Codigo, const QByteArray& Cuerpo) {
  const QString texto = QString::fromUtf8(Cuerpo);
  switch (Codigo) {
    case 401: return QStringLiteral("Error de autenticación: Bearer Token inválido o expirado (401)");
    case 403: return QStringLiteral("Acceso denegado: Verificá permisos del token (403)");
    case 404: return QStringLiteral("Dispositivo no encontrado: Verificá el Device ID (404)");
    case 503: return QStringLiteral("Dispositivo Clover no disponible (503)");
    case 409: return QStringLiteral("Operación en curso en dispositivo (409)");
    case 500:
      if (texto.contains(QLatin1String("Could not verify authentication token")))
        return QStringLiteral(
            "El Bearer Token no se puede verificar con el dispositivo. Verificá que el Device ID y el Bearer "
            "Token correspondan al mismo merchant/dispositivo en el sandbox (500)");
      return QStringLiteral("Error interno del servidor Clover (500): %1").arg(texto);
    default: return QStringLiteral("Error HTTP %1: %2").arg(Codigo).arg(texto);
  }
}

// The answer as an object; nullptr for an empty one. Raises for one that is not an object.
std::unique_ptr<TJsonDocumento> ObjetoDe(const QByteArray& Cuerpo) {
  if (Cuerpo.trimmed().isEmpty()) return nullptr;
  auto doc = std::make_unique<TJsonDocumento>();
  QString error;
  if (!JsonParsear(Cuerpo, *doc, &error) || !doc->IsObject())
    throw Excepcion(QStringLiteral("Respuesta inválida de Clover: ") +
                    (error.isEmpty() ? QStringLiteral("no es un objeto JSON") : error));
  return doc;
}

const TJsonValor* Objeto(const TJsonValor& Obj, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Obj, Clave);
  return v && v->IsObject() ? v : nullptr;
}

// A member as text, whether sent as a string or a number; empty when missing or null.
QString Texto(const TJsonValor* Obj, const char* Clave) {
  if (!Obj) return {};
  const TJsonValor* v = JsonMiembro(*Obj, Clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

// An instalments member: "1" when missing, 1 when not a number.
int Cuotas(const TJsonValor* Obj, const char* Clave) {
  QString t = Texto(Obj, Clave);
  if (t.isEmpty()) t = QStringLiteral("1");
  bool ok = false;
  const int n = t.toInt(&ok);
  return ok ? n : 1;
}

}  // namespace

// --- The connector ---------------------------------------------------------------------------

TCloverCloudConnectorReal::TCloverCloudConnectorReal(const QString& DeviceId, const QString& PosId,
                                                     const QString& BearerToken)
    : m_deviceId(DeviceId), m_posId(PosId), m_datos(std::make_shared<TDatosNube>()) {
  m_datos->BearerToken = BearerToken;
  m_datos->Sandbox = true;
  m_datos->UrlBase = CloverUrlSandbox;
}

TCloverCloudConnectorReal::~TCloverCloudConnectorReal() {
  for (const QPointer<TCloverSaleThread>& h : m_hilos)
    if (h) h->Detener();
  for (const QPointer<TCloverSaleThread>& h : m_hilos)
    if (h && h->isRunning()) h->wait();
}

void TCloverCloudConnectorReal::EstablecerUrlBase(const QString& Url) {
  QMutexLocker l(&m_datos->Cerrojo);
  m_datos->UrlBase = Url;
}

QString TCloverCloudConnectorReal::UrlBase() const {
  QMutexLocker l(&m_datos->Cerrojo);
  return m_datos->UrlBase;
}

bool TCloverCloudConnectorReal::Sandbox() const {
  QMutexLocker l(&m_datos->Cerrojo);
  return m_datos->Sandbox;
}

QString TCloverCloudConnectorReal::MerchantId() const {
  QMutexLocker l(&m_datos->Cerrojo);
  return m_datos->MerchantId;
}

QString TCloverCloudConnectorReal::AuthToken() const {
  QMutexLocker l(&m_datos->Cerrojo);
  return m_datos->BearerToken;
}

void TCloverCloudConnectorReal::SetAuthToken(const QString& Token) {
  QMutexLocker l(&m_datos->Cerrojo);
  m_datos->BearerToken = Token;
}

bool TCloverCloudConnectorReal::Ready() const { return m_ready; }
bool TCloverCloudConnectorReal::Connected() const { return m_connected; }
int TCloverCloudConnectorReal::Status() const { return m_status; }

// The cloud needs no link of its own: the service answers per request.
void TCloverCloudConnectorReal::Initialize() {
  m_ready = true;
  m_connected = true;
  m_status = 2;
  Disparar(m_onConnected);
  Disparar(m_onDeviceReady);
}

void TCloverCloudConnectorReal::Close() {
  m_ready = false;
  m_connected = false;
  m_status = 0;
  Disparar(m_onDisconnected);
}

TPeticionHttp TCloverCloudConnectorReal::Peticion(const QByteArray& Metodo, const QString& Url,
                                                  const QByteArray& Clave) const {
  TPeticionHttp p;
  p.Metodo = Metodo;
  p.Url = Url;
  p.TiempoConexionMs = kConexionMs;
  p.TiempoLecturaMs = kLecturaMs;
  p.SeguirRedirecciones = true;
  p.Cabeceras = {{"X-Clover-Device-Id", m_deviceId.toUtf8()},
                 {"X-POS-ID", m_posId.toUtf8()},
                 {"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"Authorization", QByteArray("Bearer ") + AuthToken().toUtf8()},
                 {"Idempotency-Key", Clave}};
  return p;
}

std::unique_ptr<TJsonDocumento> TCloverCloudConnectorReal::DoHTTPRequest(const QByteArray& Metodo, const QString& Ruta,
                                                                         const QByteArray& Cuerpo,
                                                                         const std::atomic<bool>* Detener) {
  const QString url = UrlApiProveedor(UrlBase(), Ruta);
  Log(QStringLiteral("CLOVER HTTP - DoHTTPRequest inicio. Method=") + QString::fromLatin1(Metodo) +
      QStringLiteral(" URL=") + url);
  const bool conCuerpo = Metodo == "POST" || Metodo == "PUT";
  const QByteArray cuerpo = conCuerpo ? (Cuerpo.isEmpty() ? QByteArray("{}") : Cuerpo) : QByteArray();
  // One key for the whole call: a retried create must be the same payment to the service.
  const QByteArray clave = NuevaClave();
  const THttpCliente cliente;
  for (int intentos = 0;;) {
    int estado = 0;
    try {
      TPeticionHttp p = Peticion(Metodo, url, clave);
      if (url.isEmpty()) throw Excepcion(QStringLiteral("Sin dirección del servicio de Clover"));
      if (Metodo == "POST") Log(QStringLiteral("CLOVER HTTP - POST Body: ") + QString::fromUtf8(cuerpo));
      TRespuestaHttp r;
      if (conCuerpo) {
        p.Cuerpo = cuerpo;
        r = cliente.Enviar(p);
      } else {
        p.Metodo = "GET";
        r = cliente.Get(p);
      }
      estado = r.Codigo;
      if (r.Codigo == 200) return ObjetoDe(r.Cuerpo);
      if (r.Codigo == 209) {
        Log(QStringLiteral("CLOVER HTTP - Pago cancelado (209) - NO reintentando"));
        return nullptr;
      }
      throw Excepcion(TextoEstado(r.Codigo, r.Cuerpo), TTipoFallo::EstadoHttp, r.Codigo);
    } catch (const std::exception& e) {
      ++intentos;
      const QString mensaje = MensajeDe(e);
      if (!estado) estado = CodigoHttpDe(e);
      Log(QStringLiteral("CLOVER HTTP - Error (attempt %1): ").arg(intentos) + mensaje);
      Log(QStringLiteral("CLOVER HTTP - URL: ") + url + QStringLiteral(" Method=") + QString::fromLatin1(Metodo) +
          QStringLiteral(" DeviceID=") + m_deviceId + QStringLiteral(" Status=%1").arg(estado));
      if (Metodo == "POST") Log(QStringLiteral("CLOVER HTTP - Request body: ") + QString::fromUtf8(cuerpo));
      if (intentos >= kIntentos || (Detener && Detener->load())) throw;
      Pausar(intentos * kEsperaReintentoMs);
    }
  }
}

std::optional<TTokenCloverNube> TCloverCloudConnectorReal::RefreshTokenFromBackend(const QString& IdEmpresa) {
  if (IdEmpresa.trimmed().isEmpty()) {
    Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend: idEmpresa vacío"));
    return std::nullopt;
  }
  const QString ruta = QStringLiteral("Empresas/cloverGetToken?idempresa=") + IdEmpresa;
  try {
    Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend URL: ") + ruta);
    // The cloud client's authenticated GET: only status 200 comes back, anything else raises.
    const QString cuerpo = ObtenerDatosDesdeApi(ruta);
    Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend Status=200"));
    TJsonDocumento doc;
    if (!JsonParsear(cuerpo.toUtf8(), doc) || !doc.IsObject())
      throw Excepcion(QStringLiteral("La respuesta no es un objeto JSON"));
    TTokenCloverNube t;
    t.Token = JsonTexto(doc, QStringLiteral("access_token"));
    t.MerchantId = JsonTexto(doc, QStringLiteral("merchant_id"));
    const QString entorno = JsonTexto(doc, QStringLiteral("environment"), QStringLiteral("production"));
    t.Sandbox = entorno.toLower() == QLatin1String("sandbox");
    if (t.Token.isEmpty()) {
      Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend: Token vacío en respuesta"));
      return std::nullopt;
    }
    Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend OK"));
    Log(QStringLiteral("CLOVER CLOUD - MerchantId: ") + t.MerchantId);
    Log(QStringLiteral("CLOVER CLOUD - Sandbox: ") + (t.Sandbox ? QStringLiteral("True") : QStringLiteral("False")));
    return t;
  } catch (const std::exception& e) {
    Log(QStringLiteral("CLOVER CLOUD - RefreshTokenFromBackend exception: ") + MensajeDe(e));
    return std::nullopt;
  }
}

QByteArray TCloverCloudConnectorReal::CuerpoPago(const QString& ExternalId, int Installments, double Amount) {
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("amount")).Entero(qint64(std::llround(Amount * 100)));
  j.Clave(QStringLiteral("final")).Booleano(true);
  j.Clave(QStringLiteral("externalPaymentId")).Texto(ExternalId);
  if (Installments > 0) {
    j.Clave(QStringLiteral("regionalExtras")).IniciarObjeto().Clave(QStringLiteral("argentina")).IniciarObjeto();
    j.Clave(QStringLiteral("numInstallments")).Texto(QString::number(Installments));
    j.TerminarObjeto().TerminarObjeto();
  }
  j.TerminarObjeto();
  return j.Resultado();
}

std::unique_ptr<TJsonDocumento> TCloverCloudConnectorReal::DoSaleInternal(
    const QString& ExternalId, int Installments, double Amount, const std::atomic<bool>& Detener,
    const std::function<void(const QString&)>& Estado) {
  Log(QStringLiteral("CLOVER INTERNAL - DoSaleInternal iniciando..."));
  Estado(QStringLiteral("Verificando conexión..."));
  if (const auto t = RefreshTokenFromBackend(idEmpresa)) {
    QMutexLocker l(&m_datos->Cerrojo);
    if (!t->Token.isEmpty()) {
      m_datos->BearerToken = t->Token;
      Log(QStringLiteral("CLOVER INTERNAL - Token actualizado desde backend"));
    }
    if (!t->MerchantId.isEmpty()) {
      m_datos->MerchantId = t->MerchantId;
      Log(QStringLiteral("CLOVER INTERNAL - MerchantId actualizado: ") + t->MerchantId);
    }
    m_datos->Sandbox = t->Sandbox;
    m_datos->UrlBase = UrlDe(t->Sandbox);
  } else {
    Log(QStringLiteral("CLOVER INTERNAL - No se pudo obtener token del backend, usando token actual"));
  }
  if (Detener.load()) return nullptr;

  const QByteArray cuerpo = CuerpoPago(ExternalId, Installments, Amount);
  if (Installments > 0) Log(QStringLiteral("CLOVER INTERNAL - Cuotas Argentina: %1").arg(Installments));
  Log(QStringLiteral("CLOVER INTERNAL - Request body: ") + QString::fromUtf8(cuerpo));
  Estado(QStringLiteral("Enviando pago a Clover..."));
  std::unique_ptr<TJsonDocumento> respuesta = DoHTTPRequest("POST", QStringLiteral("/connect/v1/payments"), cuerpo, &Detener);
  if (!respuesta) return nullptr;

  Estado(QStringLiteral("Esperando confirmación del dispositivo..."));
  const TJsonValor* pago = Objeto(*respuesta, "payment");
  if (pago) {
    const QString resultado = Texto(pago, "result");
    if (resultado == QLatin1String("SUCCESS")) Estado(QStringLiteral("¡Pago aprobado!"));
    else if (resultado == QLatin1String("CANCEL")) Estado(QStringLiteral("Pago cancelado"));
    else if (resultado == QLatin1String("FAIL")) Estado(QStringLiteral("Pago rechazado"));
    if (resultado == QLatin1String("SUCCESS") || resultado == QLatin1String("CANCEL") ||
        resultado == QLatin1String("FAIL"))
      return respuesta;
  }
  QString id = Texto(respuesta.get(), "id");
  if (id.isEmpty()) id = Texto(pago, "id");
  if (id.isEmpty()) throw Excepcion(QStringLiteral("No se recibió ID de pago en la respuesta"));
  Log(QStringLiteral("CLOVER INTERNAL - Pago pendiente, iniciando polling para ID: ") + id);
  Estado(QStringLiteral("Esperando que el cliente pague..."));
  respuesta.reset();

  for (int i = 0; i < kSondeos; ++i) {
    Pausar(kPausaSondeoMs);
    if (Detener.load()) return nullptr;
    std::unique_ptr<TJsonDocumento> consulta;
    try {
      consulta = DoHTTPRequest("GET", QStringLiteral("/connect/v1/payments/") + id, {}, &Detener);
    } catch (const std::exception&) {
      continue;  // logged by the request; the next attempt follows
    }
    if (!consulta) continue;
    const QString estado = Texto(consulta.get(), "status");
    QString resultado = Texto(consulta.get(), "result");
    if (resultado.isEmpty()) resultado = Texto(Objeto(*consulta, "payment"), "result");
    if (estado == QLatin1String("SUCCEEDED") || resultado == QLatin1String("SUCCESS") ||
        estado == QLatin1String("FAILED") || estado == QLatin1String("CANCELED") ||
        resultado == QLatin1String("CANCEL") || resultado == QLatin1String("FAIL"))
      return consulta;
  }
  throw Excepcion(QStringLiteral("Timeout esperando respuesta del pago"));
}

void TCloverCloudConnectorReal::Sale(const QString& ExternalId, int Installments, double Amount) {
  Log(QStringLiteral("CLOVER CLOUD SALE - Inicio (async). ExternalId=") + ExternalId + QStringLiteral(" Amount=") +
      QString::number(Amount, 'f', 2));
  Log(QStringLiteral("CLOVER CLOUD SALE - DeviceID=") + m_deviceId + QStringLiteral(" BaseURL=") + UrlBase());
  m_status = 3;
  auto* hilo = new TCloverSaleThread(*this, ExternalId, Amount, Installments);
  QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  m_hilos.removeAll(QPointer<TCloverSaleThread>());
  m_hilos.append(hilo);
  m_hilo = hilo;
  hilo->start();
}

void TCloverCloudConnectorReal::MostrarEstado(TCloverSaleThread* Hilo, const QString& Texto) {
  if (Hilo != m_hilo || !Hilo || Hilo->Detenido()) return;
  Disparar(m_onUIState, Texto, QStringLiteral("[]"));
}

void TCloverCloudConnectorReal::HandleSaleThreadResult(TCloverSaleThread* Hilo, bool Exito, const QString& Mensaje,
                                                       std::shared_ptr<TJsonDocumento> Respuesta) {
  // A thread forgotten by a cancel, or replaced by a later sale, delivers nothing.
  if (Hilo != m_hilo || !Hilo || Hilo->Detenido()) return;
  m_hilo = nullptr;
  if (Exito && Respuesta) {
    Disparar(m_onSaleResponseOK);
    ProcessPaymentResponse(*Respuesta);
  } else {
    m_status = 4;
    Disparar(m_onSaleResponseFail, Mensaje);
  }
}

void TCloverCloudConnectorReal::ProcessPaymentResponse(const TJsonDocumento& Respuesta) {
  try {
    const TJsonValor* conPago = Objeto(Respuesta, "payment");
    const TJsonValor& pago = conPago ? *conPago : static_cast<const TJsonValor&>(Respuesta);
    const bool aprobado = Texto(&pago, "result") == QLatin1String("SUCCESS") ||
                          (!conPago && Texto(&Respuesta, "status") == QLatin1String("SUCCEEDED"));
    if (!aprobado) {
      m_status = 2;
      Disparar(m_onPaymentCancel);
      return;
    }
    TResultMediosDePago r;
    const QString id = Texto(&pago, "id");
    r.Extra = id;
    r.FechaAcreditacion.clear();
    const TJsonValor* tarjeta = Objeto(pago, "cardTransaction");
    const TJsonValor* extra = tarjeta ? Objeto(*tarjeta, "extra") : nullptr;
    if (tarjeta) {
      r.Tarjeta = NombreMarcaTarjeta(Texto(tarjeta, "cardType"));
      r.UltimosDigitos = Texto(tarjeta, "last4");
      r.Lote = Texto(extra, "batchNumber");
      r.Cupon = Texto(extra, "receiptNumber");
      r.Terminal = Texto(extra, "terminalId");
      if (r.Terminal.isEmpty()) r.Terminal = Texto(extra, "tid");
    }
    const TJsonValor* info = Objeto(pago, "transactionInfo");
    r.Cuotas = Cuotas(info, "installmentsQuantity");
    if (r.Cuotas <= 0) r.Cuotas = Cuotas(extra, "installmentsNumber");
    m_resultado = r;
    Log(QStringLiteral("CLOVER PROCESS - Llamando FOnPaymentOK con ID=") + id);
    Disparar(m_onPaymentOK, id);
  } catch (const std::exception& e) {
    Log(QStringLiteral("CLOVER PROCESS - Error procesando la respuesta: ") + MensajeDe(e));
  }
}

void TCloverCloudConnectorReal::CancelCurrentPayment() {
  Log(QStringLiteral("CLOVER CANCEL - Iniciando cancelación..."));
  if (m_hilo) {
    Log(QStringLiteral("CLOVER CANCEL - Terminando hilo de pago..."));
    m_hilo->Detener();
    m_hilo = nullptr;
  }
  try {
    TPeticionHttp p = Peticion("POST", UrlApiProveedor(UrlBase(), QStringLiteral("/connect/v1/device/cancel")), NuevaClave());
    if (p.Url.isEmpty()) throw Excepcion(QStringLiteral("Sin dirección del servicio de Clover"));
    p.TiempoConexionMs = kCancelarMs;
    p.TiempoLecturaMs = kCancelarMs;
    p.Cuerpo = "{}";
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    Log(QStringLiteral("CLOVER CANCEL - Comando enviado. Status=%1").arg(r.Codigo));
  } catch (const std::exception& e) {
    Log(QStringLiteral("CLOVER CANCEL - Error enviando cancel: ") + MensajeDe(e));
  }
  m_status = 2;
  Log(QStringLiteral("CLOVER CANCEL - Cancelación completada"));
  Disparar(m_onPaymentCancel);
}

void TCloverCloudConnectorReal::ShowMessage(const QString& Text) {
  try {
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("text")).Texto(Text).Clave(QStringLiteral("beep")).Booleano(false);
    j.TerminarObjeto();
    (void)DoHTTPRequest("POST", QStringLiteral("/connect/v1/device/display"), j.Resultado());
  } catch (const std::exception& e) {
    Log(QStringLiteral("CLOVER CLOUD - ShowMessage error: ") + MensajeDe(e));
  }
}

QList<TCloverDevice> TCloverCloudConnectorReal::GetDevices(const QString& BearerToken, const QString& MerchantId,
                                                           bool Sandbox) {
  QList<TCloverDevice> lista;
  try {
    const QString url = UrlApiProveedor(UrlDe(Sandbox), QStringLiteral("/v3/merchants/") + MerchantId + QStringLiteral("/devices"));
    Log(QStringLiteral("CLOVER CLOUD - GetDevices URL: ") + url);
    if (url.isEmpty()) throw Excepcion(QStringLiteral("Sin dirección del servicio de Clover"));
    TPeticionHttp p;
    p.Url = url;
    p.Cabeceras = {{"Authorization", QByteArray("Bearer ") + BearerToken.toUtf8()}, {"Accept", "application/json"}};
    const TRespuestaHttp r = THttpCliente().Get(p);
    Log(QStringLiteral("CLOVER CLOUD - GetDevices Status=%1: ").arg(r.Codigo) + QString::fromUtf8(r.Cuerpo));
    TJsonDocumento doc;
    if (!JsonParsear(r.Cuerpo, doc) || !doc.IsObject()) throw Excepcion(QStringLiteral("La respuesta no es un objeto JSON"));
    const TJsonValor* elementos = JsonMiembro(doc, "elements");
    if (elementos && elementos->IsArray()) {
      for (const TJsonValor& e : elementos->GetArray()) {
        if (!e.IsObject()) continue;
        TCloverDevice d;
        d.Id = Texto(&e, "id");
        d.Serial = Texto(&e, "serial");
        d.Model = Texto(&e, "model");
        d.Name = Texto(&e, "name");
        d.ProductName = Texto(&e, "productName");
        lista.append(d);
        Log(QStringLiteral("CLOVER CLOUD - Device %1: ").arg(lista.size()) + d.Name + QStringLiteral(" - Serial: ") +
            d.Serial);
      }
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("CLOVER CLOUD - GetDevices exception: ") + MensajeDe(e));
    lista.clear();
  }
  return lista;
}

// --- The sale thread ---------------------------------------------------------------------------

TCloverSaleThread::TCloverSaleThread(TCloverCloudConnectorReal& Conector, const QString& ExternalId, double Amount,
                                     int Installments)
    : m_conector(Conector), m_externalId(ExternalId), m_amount(Amount), m_installments(Installments) {}

void TCloverSaleThread::run() {
  Log(QStringLiteral("CLOVER THREAD - Execute iniciando..."));
  if (Detenido()) {
    Log(QStringLiteral("CLOVER THREAD - Cancelado antes de iniciar"));
    return;
  }
  TCloverCloudConnectorReal* conector = &m_conector;
  const auto detenido = [this] { return Detenido(); };
  const auto estado = [this, conector, detenido](const QString& Texto) {
    if (Detenido()) return;
    (void)EnHiloPrincipalHasta([this, conector, Texto] { conector->MostrarEstado(this, Texto); }, detenido,
                               QStringLiteral("CLOVER THREAD - estado"));
  };
  bool exito = false;
  QString mensaje;
  std::shared_ptr<TJsonDocumento> respuesta;
  try {
    estado(QStringLiteral("Conectando con Clover..."));
    respuesta = m_conector.DoSaleInternal(m_externalId, m_installments, m_amount, m_detener, estado);
    if (Detenido()) {
      Log(QStringLiteral("CLOVER THREAD - Cancelado durante ejecución"));
      return;
    }
    exito = respuesta != nullptr;
    if (exito) estado(QStringLiteral("Procesando respuesta..."));
    else Log(QStringLiteral("CLOVER THREAD - DoSaleInternal retornó nil (posible cancelación del servidor)"));
    Log(QStringLiteral("CLOVER THREAD - DoSaleInternal completado. Success=") +
        (exito ? QStringLiteral("True") : QStringLiteral("False")));
  } catch (const std::exception& e) {
    exito = false;
    respuesta.reset();
    mensaje = MensajeDe(e);
    estado(QStringLiteral("Error: ") + mensaje);
    Log(QStringLiteral("CLOVER THREAD - Error: ") + mensaje);
  }
  if (Detenido()) {
    Log(QStringLiteral("CLOVER THREAD - Omitiendo NotifyComplete (hilo terminado)"));
    return;
  }
  (void)EnHiloPrincipalHasta(
      [this, conector, exito, mensaje, respuesta] { conector->HandleSaleThreadResult(this, exito, mensaje, respuesta); },
      detenido, QStringLiteral("CLOVER THREAD - NotifyComplete"));
}

// --- Construction and installation ---------------------------------------------------------------

std::shared_ptr<ICloverTerminal> CrearConectorCloverNube(const QString& DeviceId, const QString& PosName,
                                                        const QString& BearerToken, const QString& BaseAddress) {
  auto conector = std::make_shared<TCloverCloudConnectorReal>(DeviceId, PosName, BearerToken);
  conector->EstablecerUrlBase(BaseAddress);
  return conector;
}

void InstalarCloverCloud() {
  TProveedoresPago p = ProveedoresPago();
  p.CloverCloud = std::make_shared<TCloverCloudConnectorReal>(QString(), QString(), QString());
  InstalarProveedoresPago(p);
}
