/*
 * Looks up an affiliate's name and code by document, and the available credit by code, through an
 * HTTP service that answers JSON. Both lookups build a request, send it and check the answer
 * through the same two helpers, then copy out the members they need. Failures are logged and come
 * back as empty texts or 0, not as exceptions. The thread classes run these blocking lookups off
 * the calling thread, while a nested event loop there keeps handling events until the end handler
 * has run. Inputs must be set on the thread object before it starts.
 */
#include "payments/afiliados/ucreditoafiliados.h"

#include "data/globales_textos.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QEventLoop>
#include <QPointer>
#include <QUrl>

namespace {

const QString kClaveUrl = QStringLiteral("UrlCreditoAfiliados");
const QString kRuta = QStringLiteral("/CreditoMostrova");

void Registrar(const QString& texto) { RegistrarProveedor(kLogCreditoAfiliados + QStringLiteral(": ") + texto); }

// The request of one lookup; empty Url while the service has no address.
TPeticionHttp Peticion(const TServicioCreditoAfiliados& servicio, const QString& parametro, const QString& valor) {
  TPeticionHttp p;
  QString base = servicio.Url.trimmed();
  // Returning here leaves Url empty, which Resultado takes as the sign to send nothing.
  if (!ApiProveedorConfigurada(kLogCreditoAfiliados, kClaveUrl, base)) return p;
  if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("http://") + base;
  // The value is encoded whole, so that a "&", "#" or blank typed in it reaches the service as
  // typed instead of changing the request.
  p.Url = UrlApiProveedor(base, kRuta + QLatin1Char('?') + parametro + QLatin1Char('=') +
                                    QString::fromLatin1(QUrl::toPercentEncoding(valor)));
  // The configured value is the whole header; no scheme word is put before it.
  p.Cabeceras = {{"Authorization", servicio.Autorizacion.toUtf8()}};
  return p;
}

// The `resultado` object of a 200 answer; false (logged) for anything else.
bool Resultado(const TPeticionHttp& peticion, const char* consulta, TJsonDocumento& doc, const TJsonValor*& resultado) {
  // Cleared first so that an early failure leaves no stale pointer. On success it points inside
  // doc, so the caller must keep doc alive while reading it.
  resultado = nullptr;
  if (peticion.Url.isEmpty()) return false;
  try {
    const TRespuestaHttp r = THttpCliente().Enviar(peticion);
    if (r.Codigo != 200) {
      Registrar(QStringLiteral("la consulta por %1 respondió %2").arg(QString::fromLatin1(consulta)).arg(r.Codigo));
      return false;
    }
    if (!JsonParsear(r.Cuerpo, doc) || !doc.IsObject()) {
      Registrar(QStringLiteral("la consulta por %1 respondió un JSON inválido").arg(QString::fromLatin1(consulta)));
      return false;
    }
    resultado = JsonMiembro(doc, "resultado");
    if (!resultado || !resultado->IsObject()) {
      Registrar(QStringLiteral("la consulta por %1 respondió sin resultado").arg(QString::fromLatin1(consulta)));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // Exceptions stop here and become the false below, so a failed connection looks to the callers
    // like any other bad answer.
    Registrar(QStringLiteral("la consulta por %1 falló: ").arg(QString::fromLatin1(consulta)) + MensajeDe(e));
  } catch (...) {
    Registrar(QStringLiteral("la consulta por %1 falló").arg(QString::fromLatin1(consulta)));
  }
  return false;
}

// A member as text, whether the service sent a string or a number; empty when missing or null.
QString Texto(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  // Objects and arrays have no single text, so they count as missing.
  if (!v || v->IsNull() || v->IsObject() || v->IsArray()) return QString();
  return JsonValorComoTexto(*v);
}

}  // namespace

TServicioCreditoAfiliados ServicioCreditoAfiliadosConfigurado() {
  return {UrlCreditoAfiliados, AutorizacionCreditoAfiliados};
}

// Both fields stay empty when the lookup fails. Documento is sent untrimmed, unlike the code in
// the other lookup.
TAfiliadoCredito ConsultarAfiliadoPorDocumento(const TServicioCreditoAfiliados& Servicio, const QString& Documento) {
  TAfiliadoCredito a;
  TJsonDocumento doc;
  const TJsonValor* resultado = nullptr;
  if (!Resultado(Peticion(Servicio, QStringLiteral("docu"), Documento), "documento", doc, resultado)) return a;
  a.Nombre = Texto(*resultado, "ayn");
  a.CodigoAfiliado = Texto(*resultado, "codafi");
  return a;
}

// A 0 can mean no credit left or a failed lookup; the result alone does not tell them apart.
double ConsultarDisponibleAfiliado(const TServicioCreditoAfiliados& Servicio, const QString& CodigoAfiliado) {
  TJsonDocumento doc;
  const TJsonValor* resultado = nullptr;
  if (!Resultado(Peticion(Servicio, QStringLiteral("codafi"), CodigoAfiliado.trimmed()), "código", doc, resultado))
    return 0;
  const TJsonValor* v = JsonMiembro(*resultado, "disponible");
  // A JSON number is taken directly, avoiding a trip through text. Otherwise the member is read as
  // text: missing or blank gives 0, and one that cannot be parsed is logged and gives 0.
  if (v && v->IsNumber()) return v->GetDouble();
  const QString texto = Texto(*resultado, "disponible").trimmed();
  try {
    return texto.isEmpty() ? 0.0 : TextoPuntoAFloat(texto);
  } catch (...) {
    Registrar(QStringLiteral("el disponible no es un número"));
    return 0;
  }
}

// --- The workers -----------------------------------------------------------------------------------

void THiloCreditoAfiliados::IniciarYEsperar() {
  // Connected before start(), so a very quick lookup cannot finish unnoticed. Other events of the
  // calling thread run during the wait, so its state may have changed on return.
  QEventLoop espera;
  // Queued to this thread by the loop's context: the end handler runs here, after the work.
  connect(this, &QThread::finished, &espera, [this, &espera] {
    // finished is emitted just before the thread really ends; joining it here makes its result
    // fields complete before Fin reads them.
    wait();
    // An exception from Fin must not skip quit(), or exec() would never return.
    try {
      Fin();
    } catch (...) {
      Registrar(QStringLiteral("el fin de la consulta falló"));
    }
    espera.quit();
  }, Qt::QueuedConnection);
  start();
  espera.exec();
  // The object frees itself, so it must be created with new and its results taken in the end
  // handler, not after this call.
  deleteLater();
}

// Runs on the worker thread and writes plain fields without a lock; the wait() in IniciarYEsperar
// orders those writes before they are read.
void TQuirvenzaDocuThread::run() {
  const TAfiliadoCredito a = ConsultarAfiliadoPorDocumento(Servicio, Documento);
  Nombre = a.Nombre;
  CodigoAfiliado = a.CodigoAfiliado;
}

void TQuirvenzaCodAfiThread::run() { Disponible = ConsultarDisponibleAfiliado(Servicio, CodigoAfiliado); }

double SaldoAfiliadoPorServicio(const QString& CodigoAfiliado) {
  double disponible = 0;
  auto* hilo = new TQuirvenzaCodAfiThread;
  hilo->CodigoAfiliado = CodigoAfiliado;
  // Capturing a local by reference holds because IniciarYEsperar does not return until the end
  // handling is over. If no result arrives, the initial 0 is returned.
  hilo->AlTerminar = [&disponible](const TQuirvenzaCodAfiThread& h) { disponible = h.Disponible; };
  hilo->IniciarYEsperar();
  return disponible;
}
