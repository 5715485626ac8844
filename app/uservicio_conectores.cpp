#include "app/uservicios_fondo.h"

#include "data/globales.h"
#include "orders/uestadospedido.h"
#include "sync/servicios/umostrovaconnector.h"
#include "sync/servicios/umostrovalanconnector.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

// The two order connectors as services of the main window. The cloud one logs in as soon as its
// connection opens and shows as connected once the cloud accepted the login; while it runs, the
// web order intake acknowledges a stored order through EnviarPedidoRecibido. The LAN one shows as
// connected as soon as its connection opens. Their messages go to the frame's reports, which
// carry them to the main thread.

namespace {

// The cloud connector whose thread runs, for the acknowledgement hook (which the intake calls on
// its own thread while a restart may replace the connector).
std::mutex g_mutexActual;
tMostrovaConnector* g_actual = nullptr;
// Counts the connectors created, so a connector that ended removes the hook only when no newer
// one installed it meanwhile.
int g_generacion = 0;

bool AcusarPedidoRecibido(const QString& Texto) {
  std::lock_guard<std::mutex> l(g_mutexActual);
  if (!g_actual || !g_actual->EnviarPedidoRecibido(Texto)) {
    EscribirLog(QStringLiteral("tMostrovaConnector: sin conexión, el pedido recibido no se confirmó a la nube"));
    return false;
  }
  return true;
}

std::unique_ptr<THiloServicio> CrearConectorWeb(const QVariantMap& P, const TAvisosServicio& Avisos) {
  auto c = std::make_unique<tMostrovaConnector>(
      P.value(QStringLiteral("accessToken")).toString(), P.value(QStringLiteral("idEmpresa")).toString(),
      P.value(QStringLiteral("idSucursal")).toInt(), P.value(QStringLiteral("userId")).toLongLong());
  tMostrovaConnector* conector = c.get();
  conector->onConnectorConnected = [conector] { conector->EnviarLogin(); };
  conector->onConnectorReady = [Avisos] {
    if (Avisos.Conectado) Avisos.Conectado({});
  };
  conector->onConnectorDisconnected = [Avisos] {
    if (Avisos.Desconectado) Avisos.Desconectado();
  };
  conector->OnMessage = Avisos.Mensaje;
  conector->OnNewOrder = Avisos.PedidoNuevo;
  conector->OnChangeOrder = Avisos.PedidoCambiado;

  const int generacion = ++g_generacion;
  InstalarEnviarPedidoRecibido(&AcusarPedidoRecibido);
  QObject::connect(
      conector, &QThread::started, conector,
      [conector] {
        std::lock_guard<std::mutex> l(g_mutexActual);
        g_actual = conector;
      },
      Qt::DirectConnection);
  QObject::connect(
      conector, &QThread::finished, conector,
      [conector, generacion] {
        {
          std::lock_guard<std::mutex> l(g_mutexActual);
          if (g_actual == conector) g_actual = nullptr;
        }
        // Uninstalled on the thread that installs it, unless a newer connector took over.
        if (QCoreApplication* app = QCoreApplication::instance())
          QMetaObject::invokeMethod(
              app,
              [generacion] {
                if (generacion == g_generacion) InstalarEnviarPedidoRecibido({});
              },
              Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  return c;
}

std::unique_ptr<THiloServicio> CrearConectorLAN(const QVariantMap& P, const TAvisosServicio& Avisos) {
  auto c = std::make_unique<TMostrovaLanConnector>(P.value(QStringLiteral("IP")).toString());
  // The frame passes the address only; a test may point the connector at another port.
  c->Puerto = P.value(QStringLiteral("Puerto"), c->Puerto).toInt();
  c->onConnectorConnected = [Avisos] {
    if (Avisos.Conectado) Avisos.Conectado({});
  };
  c->onConnectorDisconnected = [Avisos] {
    if (Avisos.Desconectado) Avisos.Desconectado();
  };
  c->OnMessage = Avisos.Mensaje;
  return c;
}

}  // namespace

void InstalarConectoresPedidos() {
  InstalarServicio(NombreServicio::ConectorWeb, ServicioDeHilo(&CrearConectorWeb));
  InstalarServicio(NombreServicio::ConectorLAN, ServicioDeHilo(&CrearConectorLAN));
}
