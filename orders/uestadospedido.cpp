/*
 * Turns an order's numeric state, origin and payment codes into text, either directly or as SQL
 * built from the same tables, so a query and a label in code agree. It also passes two cloud calls
 * on to replaceable hooks, and a missing or throwing hook becomes a logged false for the caller.
 * NotificacionViaMail sits on top of the state-change hook and decides first whether the order
 * qualifies. DeclararGanchosEstadosPedido registers a check for each hook, one as required and one
 * as optional.
 */
#include "orders/uestadospedido.h"
#include "orders/uinstalar_orders.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "platform/excepcion.h"

#include <mutex>
#include <utility>

namespace {

// A function-local static is built on first use, so a hook can be installed from any start-up code
// without depending on initialisation order between source files.
TNotificarCambioDeEstado& Notificador() {
  static TNotificarCambioDeEstado gancho;
  return gancho;
}

// The acknowledgement hook is installed and removed from the connector's service while the intake
// may call it, so it is held under a lock of its own and called outside it.
std::mutex& MutexPedidoRecibido() {
  static std::mutex m;
  return m;
}
TEnviarPedidoRecibido& GanchoPedidoRecibido() {
  static TEnviarPedidoRecibido gancho;
  return gancho;
}

// Texto points to a UTF-8 literal, so both readers convert it with QString::fromUtf8; reading it
// as Latin-1 would garble the accents.
struct TEtiqueta {
  int Valor;
  const char* Texto;
};

constexpr TEtiqueta kEstados[] = {{0, "Esperando Aprobación"}, {1, "En Preparación"}, {4, "Pendiente"},
                                  {5, "Rechazado"},            {6, "Preparado"}};
constexpr TEtiqueta kOrigenes[] = {{0, "Local"}, {1, "Lan"}, {2, "Web"}, {3, "PYA"}};
constexpr TEtiqueta kTiposPago[] = {{-1, "-----"}, {0, "EFE"}, {1, "TARJ"}, {2, "MP QR"}, {3, "POINT"}};

// Hasta hides entries above a limit without needing a second table: with Hasta 2, origin 3 gives
// an empty string although "PYA" is in kOrigenes. The default, 1 << 30, lies above every value
// listed here.
template <std::size_t N>
QString Buscar(const TEtiqueta (&Tabla)[N], int Valor, int Hasta = 1 << 30) {
  for (const TEtiqueta& e : Tabla)
    if (e.Valor == Valor && e.Valor <= Hasta) return QString::fromUtf8(e.Texto);
  return {};
}

// With Hasta 2 and column p.iOrigen, kOrigenes gives (CASE p.iOrigen WHEN 0 THEN 'Local' WHEN 1
// THEN 'Lan' WHEN 2 THEN 'Web' ELSE '' END). The texts go between quotes unescaped, so a label
// added to a table must not contain an apostrophe.
template <std::size_t N>
QString Caso(const TEtiqueta (&Tabla)[N], const QString& Columna, int Hasta = 1 << 30) {
  QString sql = QStringLiteral("(CASE ") + Columna;
  for (const TEtiqueta& e : Tabla) {
    if (e.Valor > Hasta) continue;
    sql += QStringLiteral(" WHEN ") + QString::number(e.Valor) + QStringLiteral(" THEN '") +
           QString::fromUtf8(e.Texto) + QLatin1Char('\'');
  }
  return sql + QStringLiteral(" ELSE '' END)");
}

}  // namespace

QString EtiquetaEstado(int Estado) { return Buscar(kEstados, Estado); }

QString EtiquetaOrigen(int Origen, bool ConMarketplace) {
  return Buscar(kOrigenes, Origen, ConMarketplace ? kPedidoOrigenMarketplace : kPedidoOrigenWeb);
}

QString EtiquetaTipoPago(int TipoPago) { return Buscar(kTiposPago, TipoPago); }

QString SqlEtiquetaEstado(const QString& Columna) { return Caso(kEstados, Columna); }

QString SqlEtiquetaOrigen(const QString& Columna, bool ConMarketplace) {
  return Caso(kOrigenes, Columna, ConMarketplace ? kPedidoOrigenMarketplace : kPedidoOrigenWeb);
}

QString SqlEtiquetaTipoPago(const QString& Columna) { return Caso(kTiposPago, Columna); }

void InstalarNotificarCambioDeEstado(TNotificarCambioDeEstado Gancho) { Notificador() = std::move(Gancho); }

bool NotificarCambioDeEstadoPedido(const QString& IdOrder, int Estado, QString& Mensaje) {
  if (!Notificador()) {
    Mensaje = QStringLiteral("La notificación a la nube no está disponible.");
    EscribirLog(QStringLiteral("NotificarCambioDeEstado sin instalar: pedido ") + IdOrder + QStringLiteral(", estado ") +
                QString::number(Estado));
    return false;
  }
  // The hook writes into a fresh string, so after an exception a non-empty texto is known to come
  // from this call and not from what the caller had left in Mensaje.
  QString texto;
  try {
    const bool aceptada = Notificador()(IdOrder, Estado, texto);
    Mensaje = texto;
    return aceptada;
  } catch (const std::exception& e) {
    Mensaje = texto.isEmpty() ? MensajeDe(e) : texto;
  } catch (...) {
    Mensaje = texto.isEmpty() ? QStringLiteral("Error desconocido.") : texto;
  }
  EscribirLogError(QStringLiteral("NotificarCambioDeEstado: pedido ") + IdOrder + QStringLiteral(": ") + Mensaje);
  return false;
}

void InstalarEnviarPedidoRecibido(TEnviarPedidoRecibido Gancho) {
  std::lock_guard<std::mutex> l(MutexPedidoRecibido());
  GanchoPedidoRecibido() = std::move(Gancho);
}

bool EnviarPedidoRecibido(const QString& Texto) {
  // Working on a copy keeps the callable alive if the hook is uninstalled during the call, and
  // lets a hook reinstall itself without locking the mutex twice.
  TEnviarPedidoRecibido gancho;
  {
    std::lock_guard<std::mutex> l(MutexPedidoRecibido());
    gancho = GanchoPedidoRecibido();
  }
  if (!gancho) {
    EscribirLog(QStringLiteral("EnviarPedidoRecibido: el conector de pedidos web no está en marcha; el pedido no se "
                               "confirmó a la nube"));
    return false;
  }
  try {
    return gancho(Texto);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("EnviarPedidoRecibido: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("EnviarPedidoRecibido: error desconocido"));
  }
  return false;
}

TResultadoNotificacion NotificacionViaMail(const QString& IdPedido, int Origen, int Estado) {
  TResultadoNotificacion r;
  try {
    // The origin is tested first, so the column lookup is skipped for orders that are not from the
    // web. If the lookup raises, the result stays at its defaults and nothing counts as sent.
    if (Origen != kPedidoOrigenWeb || !pedidos_interno::PedidosTieneColumna(QStringLiteral("iorigen"))) return r;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("NotificacionViaMail: ") + MensajeDe(e));
    return r;
  }
  // Set before the call, so a failed attempt (Enviada true, Aceptada false) can be told apart from
  // an order that did not qualify.
  r.Enviada = true;
  r.Aceptada = NotificarCambioDeEstadoPedido(IdPedido, Estado, r.Mensaje);
  return r;
}

QString TextoErrorNotificacion(const QString& Mensaje) {
  return QStringLiteral("Error al notificar por mail al cliente.\r\nError") + Mensaje;
}

void DeclararGanchosEstadosPedido() {
  // The lambda reads the hook each time it is run, so its answer follows later installs and
  // removals.
  DeclararGancho(QStringLiteral("NotificarCambioDeEstado"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(Notificador()); });
  // Installed only while the cloud connector runs.
  DeclararGancho(QStringLiteral("EnviarPedidoRecibido"), TNecesidadGancho::Opcional, [] {
    std::lock_guard<std::mutex> l(MutexPedidoRecibido());
    return static_cast<bool>(GanchoPedidoRecibido());
  });
}
