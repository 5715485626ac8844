/*
 * Polls the PedidosYa platform from a thread of its own, hands the received orders to the intake
 * on the main thread, and sends confirmations, rejections and heartbeats. Execute repeats Pasada
 * until a stop is asked for; LeerLista stores each answer under m_mutex and
 * ProcesarOrdenesPedidosYa reads it back from there. Every request goes through Solicitar, which
 * raises unless the answer is 2xx. The token is shared with the rest of the program: while it is
 * empty the thread keeps looping but asks for nothing. State changes do not need the thread and
 * report failure as false plus a log line.
 */
#include "orders/upedidosya.h"

#include "data/globales.h"
#include "data/globales_pedidosya.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "orders/udelivery_datos.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <chrono>
#include <exception>

namespace {

const QString kPrefijoPasada = QStringLiteral("Exception PedidosYa: ");
const QString kPrefijoProcesar = QStringLiteral("Exception de procesar ordenes PedidosYA: ");
const QString kPrefijoHeartBeat = QStringLiteral("Exception de Heart Beat PedidosYA: ");
const QString kPrefijoEstado = QStringLiteral("Exception de cambio de estado PedidosYA: ");
const QString kSinHost = QStringLiteral("PedidosYa: UrlApiPedidosYa está vacía; no se consulta la plataforma");

const QString kRutaRecientes = QStringLiteral("/v3/orders?limit=100");
// The filter says REJECTED, whereas the state sent to reject an order is REJECT; the two words are
// not interchangeable.
const QString kRutaDecididas = QStringLiteral("/v3/orders?state=CONFIRMED,REJECTED&limit=100");
const QString kRutaEventos = QStringLiteral("/v3/events");

QString Texto(const std::exception& e) { return MensajeDe(e); }

// One request to the platform with its own client. A 401 forgets the token; any answer outside
// 2xx raises with its status, so the caller treats it as the failure it is.
TRespuestaHttp Solicitar(const QString& Host, const QString& Token, const QByteArray& Metodo, const QString& Ruta,
                         const QByteArray& Cuerpo = {}) {
  TPeticionHttp p;
  p.Metodo = Metodo;
  // The routes begin with a slash, so those at the end of the host are removed to avoid a double
  // one.
  QString base = Host.trimmed();
  while (base.endsWith(u'/')) base.chop(1);
  p.Url = base + Ruta;
  p.Cabeceras = {{"Authorization", Token.toUtf8()},
                 {"Content-Type", "application/json"},
                 {"Accept", "application/json"}};
  p.Cuerpo = Cuerpo;
  THttpCliente cliente;
  TRespuestaHttp r = cliente.Enviar(p);
  // Tested before the general range check because it must also drop the token; later passes then
  // stop early until a new one is there.
  if (r.Codigo == 401) {
    LimpiarTokenPedidosYa();
    throw Excepcion(QStringLiteral("PedidosYa rechazó el token (401): se pedirá uno nuevo"));
  }
  if (r.Codigo < 200 || r.Codigo > 299)
    throw Excepcion(QStringLiteral("PedidosYa respondió %1 %2 a %3").arg(r.Codigo).arg(r.TextoEstado, Ruta));
  return r;
}

// The id goes unquoted into the JSON body, so only the digits 0 to 9 pass; "", "-5" and "12a" are
// refused, as are digits of other scripts.
bool EsIdDeOrden(const QString& Texto) {
  if (Texto.isEmpty()) return false;
  for (QChar c : Texto)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// True only after a 2xx answer. It never lets an exception out, so the caller needs to check
// nothing but the result.
bool CambiarEstado(const QString& IdOrden, const QString& Estado) {
  if (!EsIdDeOrden(IdOrden)) {
    EscribirLog(kPrefijoEstado + QStringLiteral("el id de orden \"") + IdOrden +
                QStringLiteral("\" no es numérico; no se envió nada"));
    return false;
  }
  // Read afresh on each call, unlike the thread, which keeps the host it was built with. The
  // copies ensure that the values tested are the ones sent.
  const QString host = UrlApiPedidosYa;
  const QString token = TokenPedidosYa();
  if (host.trimmed().isEmpty() || token.isEmpty()) {
    EscribirLog(kPrefijoEstado + (host.trimmed().isEmpty() ? QStringLiteral("UrlApiPedidosYa está vacía")
                                                            : QStringLiteral("no hay sesión con la plataforma")));
    return false;
  }
  try {
    (void)Solicitar(host, token, "POST", kRutaEventos, CuerpoEstadoPedidosYa(IdOrden, Estado));
    return true;
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoEstado + Texto(e));
  } catch (...) {
    EscribirLog(kPrefijoEstado + QStringLiteral("error desconocido"));
  }
  return false;
}

}  // namespace

// Order 123 confirmed gives {"action":"STATE_CHANGE","order":123,"state":"CONFIRMED"}. Nothing is
// escaped, so IdOrden must have passed EsIdDeOrden and Estado must be a plain word.
QByteArray CuerpoEstadoPedidosYa(const QString& IdOrden, const QString& Estado) {
  return QByteArrayLiteral("{\"action\":\"STATE_CHANGE\",\"order\":") + IdOrden.toLatin1() +
         QByteArrayLiteral(",\"state\":\"") + Estado.toLatin1() + QByteArrayLiteral("\"}");
}

bool ConfirmarOrdenPedidosYa(const QString& IdOrden) { return CambiarEstado(IdOrden, QStringLiteral("CONFIRMED")); }
bool RechazarOrdenPedidosYa(const QString& IdOrden) { return CambiarEstado(IdOrden, QStringLiteral("REJECT")); }

// Until this has run, marketplace state changes do not reach the two functions above. The handler
// captures nothing, so it depends on no object's lifetime.
void InstalarEstadosPedidosYa() {
  InstalarCambiarEstadoMarketplace([](const QString& IdPedido, const QString& Estado) {
    if (Estado == QLatin1String("CONFIRMED")) return ConfirmarOrdenPedidosYa(IdPedido);
    if (Estado == QLatin1String("REJECT")) return RechazarOrdenPedidosYa(IdPedido);
    EscribirLog(kPrefijoEstado + QStringLiteral("estado desconocido ") + Estado);
    return false;
  });
}

// Does not start the thread. The stack size has to be set here because it has no effect on a
// thread already running.
TPedidosYaThread::TPedidosYaThread(TProcesarOrden Procesar, const QString& Host, QObject* parent)
    : QThread(parent), m_procesar(std::move(Procesar)), m_host(Host.trimmed()) {
  setObjectName(QStringLiteral("TPedidosYaThread"));
  setStackSize(kPila);
}

// The loop uses the members, so it must have ended before they are destroyed.
TPedidosYaThread::~TPedidosYaThread() {
  Detener();
  wait();
}

// The flag is set under the mutex of the pause; otherwise it could change between the waiter's
// test and its sleep, and the wake-up would be lost for a whole pause.
void TPedidosYaThread::Detener() {
  {
    std::lock_guard<std::mutex> l(m_mutexPausa);
    m_detener.store(true);
  }
  m_despertar.notify_all();
}

QDateTime TPedidosYaThread::UltimoHeartBeat() const {
  QMutexLocker l(&m_mutex);
  return m_ultimoHeartBeat;
}

QString TPedidosYaThread::RespuestaOrdenes() const {
  QMutexLocker l(&m_mutex);
  return m_respuestaOrdenes;
}

// Returns false when the loop must end. The predicate makes a stop cut the wait short and ignores
// spurious wake-ups.
bool TPedidosYaThread::Esperar(int Milisegundos) {
  if (DetencionPedida()) return false;
  if (PausaReemplazada()) {
    Pausar(Milisegundos);
  } else {
    std::unique_lock<std::mutex> l(m_mutexPausa);
    m_despertar.wait_for(l, std::chrono::milliseconds(Milisegundos), [this] { return m_detener.load(); });
  }
  return !DetencionPedida();
}

void TPedidosYaThread::Execute() {
  {
    QMutexLocker l(&m_mutex);
    // Set back by a full interval so that the first complete pass already sends a heartbeat.
    m_ultimoHeartBeat = Ahora().addSecs(-kSegundosHeartBeat);
  }
  while (!DetencionPedida()) {
    try {
      // A failure ends this pass only; the loop logs it, pauses and tries again.
      Pasada();
    } catch (const std::exception& e) {
      EscribirLog(kPrefijoPasada + Texto(e));
    } catch (...) {
      EscribirLog(kPrefijoPasada + QStringLiteral("error desconocido"));
    }
    if (!Esperar(kPausaMs)) break;
  }
}

void TPedidosYaThread::Pasada() {
  if (m_host.isEmpty()) {
    // Logged once per thread, not on every pass.
    if (!m_avisoSinHost) EscribirLog(kSinHost);
    m_avisoSinHost = true;
    return;
  }
  if (TokenPedidosYa().isEmpty()) return;
  LeerLista(kRutaRecientes);
  if (DetencionPedida()) return;
  LeerLista(kRutaDecididas);
  // The token is looked at again because it may have been cleared while the lists were being
  // handled. When a list request itself fails, the exception has already left Pasada and no
  // heartbeat is sent.
  if (DetencionPedida() || TokenPedidosYa().isEmpty()) return;
  if (UltimoHeartBeat().secsTo(Ahora()) >= kSegundosHeartBeat) EnviarHeartBeat();
}

void TPedidosYaThread::LeerLista(const QString& Ruta) {
  const QString token = TokenPedidosYa();
  if (token.isEmpty()) return;
  const TRespuestaHttp r = Solicitar(m_host, token, "GET", Ruta);
  {
    // The lock ends with this block: the intake takes m_mutex on the main thread, and holding it
    // during that wait would block both.
    QMutexLocker l(&m_mutex);
    m_respuestaOrdenes = QString::fromUtf8(r.Cuerpo);
  }
  // A failure of the intake is the intake's (logged in ProcesarOrdenesPedidosYa); a stop request
  // gives up the wait for the main thread, so closing never waits on a busy window.
  (void)EnHiloPrincipalHasta([this] { ProcesarOrdenesPedidosYa(); }, [this] { return DetencionPedida(); },
                             QStringLiteral("ProcesarOrdenesPedidosYa"));
}

void TPedidosYaThread::EnviarHeartBeat() {
  try {
    (void)Solicitar(m_host, TokenPedidosYa(), "POST", kRutaEventos, QByteArrayLiteral("{\"action\":\"HEART_BEAT\"}"));
    // The time moves only after an accepted heartbeat, so a failed one is tried again on the next
    // pass.
    QMutexLocker l(&m_mutex);
    m_ultimoHeartBeat = Ahora();
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoHeartBeat + Texto(e));
  } catch (...) {
    EscribirLog(kPrefijoHeartBeat + QStringLiteral("error desconocido"));
  }
}

// Runs on the main thread. Nothing here remembers the orders already handed over, so m_procesar
// receives an order again on each pass that lists it.
void TPedidosYaThread::ProcesarOrdenesPedidosYa() {
  try {
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(RespuestaOrdenes().toUtf8(), doc, &error)) throw Excepcion(error);
    const TJsonValor* datos = JsonMiembro(doc, "data");
    if (!datos || !datos->IsArray()) throw Excepcion(QStringLiteral("La respuesta no tiene la lista \"data\""));
    for (const TJsonValor& orden : datos->GetArray()) {
      // Tested inside the loop, so an empty list without an intake logs nothing.
      if (!m_procesar) throw Excepcion(QStringLiteral("La recepción de órdenes no está disponible"));
      m_procesar(orden);
    }
  } catch (const std::exception& e) {
    EscribirLog(kPrefijoProcesar + Texto(e));
  } catch (...) {
    EscribirLog(kPrefijoProcesar + QStringLiteral("error desconocido"));
  }
}
