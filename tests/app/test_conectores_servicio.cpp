// The two order connectors as services of the main window, against websocket stand-ins on
// 127.0.0.1: the cloud one logs in on connecting and shows "Carrito WEB conectado" once the cloud
// accepts, hands the orders to the window's signals, and acknowledges an order only when the
// intake calls the hook; the LAN one reports its connection and the master's unpacked messages.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "orders/uestadospedido.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "sync/unube.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/nube_ws_prueba.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Distinctive enough that finding it in a log can only mean the token was written there.
const QString kToken = QStringLiteral("tok-servicio-5d1e-secreto");

class ServicioConectores : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    QuitarTodosLosServicios();
    InstalarConectoresPedidos();
    ASSERT_GT(nube.Iniciar(), 0);
    UrlWebSocketNube = nube.Url();
    UsarCarritoWEB = true;
    bUsarDeliveryWeb = true;
    EstablecerTokenApi(kToken);
    // The login message carries these two globals, so they are saved and replaced by known values;
    // TearDown puts the old ones back.
    m_idEmpresa = idEmpresa;
    m_idSucursal = idSucursal;
    idEmpresa = QStringLiteral("emp-9");
    idSucursal = 2;
  }
  void TearDown() override {
    QuitarTodosLosServicios();
    InstalarEnviarPedidoRecibido({});
    EstablecerTokenApi(QString());
    idEmpresa = m_idEmpresa;
    idSucursal = m_idSucursal;
    QString log;
    // All log channels are searched, since a leak could be in any of them; this comes before the
    // base class takes its environment down.
    for (const auto& c : m_canal) log += c->Textos().join('\n');
    EXPECT_FALSE(log.contains(kToken)) << log.toStdString();
    EntornoDatos::TearDown();
  }
  // Waits until the two icons are exact opposites: for false, PedidosWeb must be hidden and
  // PedidosWebNO visible. Both hidden or both visible never satisfies it.
  bool IconoWeb(bool Conectado) {
    return EsperarQue([&] {
      return servicios.Icono(NombreIcono::PedidosWeb).Visible == Conectado &&
             servicios.Icono(NombreIcono::PedidosWebNO).Visible == !Conectado;
    }, 10000);
  }

  TNubeWSPrueba nube;
  TServiciosPrincipal servicios;
  QString m_idEmpresa;
  int m_idSucursal = 0;
};

TEST_F(ServicioConectores, ElCarritoWebSeConectaYSoloAcusaLoQueLaTomaPide) {
  nube.TokenEsperado(kToken);
  // The spies exist before the connector starts, so no early signal is missed.
  QSignalSpy nuevos(&servicios, &TServiciosPrincipal::PedidoWebRecibido);
  QSignalSpy cambios(&servicios, &TServiciosPrincipal::PedidoWebCambiado);
  servicios.IniciarConectorWeb();
  ASSERT_TRUE(IconoWeb(true));
  EXPECT_EQ(servicios.Icono(NombreIcono::PedidosWeb).Hint, QStringLiteral("Carrito WEB conectado"));
  // Taking the first command also proves that nothing is sent ahead of the login.
  const TComandoNube login = nube.Comandos().front();
  EXPECT_EQ(login.Metodo, QStringLiteral("LOGIN_REQUEST"));
  // Compared character by character, uneven spacing included: the tail is "idEmpresa": "emp-9",
  // "idSucursal":2 } with the values from SetUp. Equivalent JSON with other spaces would fail.
  EXPECT_EQ(login.Carga, QString::fromUtf8(R"({"accessToken": ")" + kToken.toUtf8() +
                                           R"(", "userId": )" + QByteArray::number(UsuarioIdApi()) +
                                           R"(,"idEmpresa": "emp-9", "idSucursal":2 })"));

  // This order is a JSON string that itself holds JSON; the signal must carry the inner object
  // with its escapes removed. The next one is a bare object and, sent with true, must come out
  // through PedidoWebCambiado.
  nube.EnviarPedido(R"("{\"id\":\"w-1\",\"cliente\":\"Núñez\"}")");
  nube.EnviarPedido(R"({"id":"w-1","iestado":2})", true);
  ASSERT_TRUE(EsperarQue([&] { return nuevos.size() == 1 && cambios.size() == 1; }));
  const QString pedido = nuevos.at(0).at(0).toString();
  EXPECT_EQ(pedido, QStringLiteral(R"({"id":"w-1","cliente":"Núñez"})"));
  EXPECT_EQ(cambios.at(0).at(0).toString(), QStringLiteral(R"({"id":"w-1","iestado":2})"));
  EXPECT_TRUE(nube.Acuses().isEmpty());  // nothing acknowledged before the intake stored it

  // The intake, once the order's rows are committed.
  EXPECT_TRUE(EnviarPedidoRecibido(pedido));
  ASSERT_TRUE(EsperarQue([&] { return nube.Acuses().size() == 1; }));
  // The acknowledgement returns the order's text exactly as the intake passed it.
  EXPECT_EQ(nube.Acuses(), QStringList({pedido}));

  servicios.DetenerConectorWeb();
  // The service counts as inactive as soon as the stop returns, while the icon, the hook and the
  // socket follow later and are polled.
  EXPECT_FALSE(servicios.Activo(NombreServicio::ConectorWeb));
  ASSERT_TRUE(IconoWeb(false));
  // Once the connector ended, the hook is gone: nothing is sent, and the log says why.
  ASSERT_TRUE(EsperarQue([&] { return !EnviarPedidoRecibido(pedido); }));
  EXPECT_TRUE(EsperarQue([&] { return nube.Servidor().Clientes() == 0; }));
  EXPECT_EQ(nube.Acuses().size(), 1);
}

TEST_F(ServicioConectores, UnLoginRechazadoMuestraElIconoApagado) {
  nube.TokenEsperado(QStringLiteral("otro"));
  servicios.IniciarConectorWeb();
  // The login must have arrived first: the disconnected icon alone could be the state before any
  // attempt.
  ASSERT_TRUE(EsperarQue([&] { return nube.Comandos().size() == 1; }));
  ASSERT_TRUE(IconoWeb(false));
  EXPECT_TRUE(servicios.Activo(NombreServicio::ConectorWeb));
  // A refused login closes neither the service nor the socket; only the icon tells the user.
  EXPECT_EQ(nube.Servidor().Clientes(), 1);
  servicios.DetenerConectorWeb();
}

TEST_F(ServicioConectores, SinConectorElAcuseNoSeEnviaYSeAnota) {
  InstalarEnviarPedidoRecibido({});
  EXPECT_FALSE(EnviarPedidoRecibido(QStringLiteral("{\"id\":\"w-2\"}")));
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("EnviarPedidoRecibido: el conector de pedidos web no está en marcha")));
  EXPECT_TRUE(nube.Recibidos().isEmpty());
}

TEST_F(ServicioConectores, ElConectorLANInformaSuConexionYLosMensajes) {
  TServidorWSPrueba maestro;
  ASSERT_GT(maestro.Iniciar(), 0);
  // Guards the counters and the list, because the callbacks may come from the connector's own
  // thread.
  std::mutex m;
  int conectados = 0, desconectados = 0;
  QStringList mensajes;
  TAvisosServicio avisos;
  avisos.Conectado = [&](const QStringList&) {
    std::lock_guard<std::mutex> l(m);
    ++conectados;
  };
  avisos.Desconectado = [&] {
    std::lock_guard<std::mutex> l(m);
    ++desconectados;
  };
  avisos.Mensaje = [&](const QString& t) {
    std::lock_guard<std::mutex> l(m);
    mensajes << t;
  };
  const auto servicio = ServicioInstalado(NombreServicio::ConectorLAN);
  ASSERT_TRUE(servicio.has_value());
  // Started directly with the test's callbacks, bypassing TServiciosPrincipal, so each notice can
  // be counted.
  servicio->Iniciar({{QStringLiteral("IP"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), maestro.Puerto()}},
                    avisos);
  ASSERT_TRUE(EsperarQue([&] { return maestro.Clientes() == 1; }));
  QByteArray gz;
  ASSERT_TRUE(ComprimirGZip(QByteArray(R"({"pedidos": []})"), gz));
  maestro.EnviarTexto(QString::fromLatin1(gz.toBase64()));
  ASSERT_TRUE(EsperarQue([&] {
    std::lock_guard<std::mutex> l(m);
    return mensajes.size() == 1;
  }));
  EXPECT_EQ(mensajes, QStringList({QStringLiteral(R"({"pedidos": []})")}));
  EXPECT_TRUE(servicio->Activo());
  servicio->Detener();
  // The wait comes before the lock: Desconectado takes the same mutex, so holding it here would
  // keep the connector from finishing.
  ASSERT_TRUE(servicio->Esperar(10000));
  std::lock_guard<std::mutex> l(m);
  EXPECT_EQ(conectados, 1);
  EXPECT_EQ(desconectados, 1);
}

}  // namespace
