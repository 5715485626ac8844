// The LAN discovery answer as the main window's service: installed at start-up, started by the
// window's services while this station takes no LAN orders and answering a terminal's real
// discovery; restarted when what it answers changes, stopped when the station turns LAN client;
// a taken port is logged and the window goes on. And where both LAN servers listen: the HTTP
// server bound to the one address set, out of reach on the others.
#include "app/uarranque.h"
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "app/uservidor_descubrimiento.h"
#include "app/uservidor_http.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "httpapi/uhttpservidor.h"
#include "orders/uudpserver.h"
#include "platform/httpcliente.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cliente_udp_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

class ServicioDescubrimiento : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    QuitarTodosLosServicios();
    guardados = {idEmpresa, sDescripcionPV};
    pvGuardado = idPV;
    idEmpresa = QStringLiteral("emp-9");
    idPV = 3;
    sDescripcionPV = QStringLiteral("Caja 3");
    HacerPedidosEnLAN = false;
    DireccionServidorLAN = QStringLiteral("127.0.0.1");
  }
  void TearDown() override {
    QuitarTodosLosServicios();
    idEmpresa = guardados.value(0);
    sDescripcionPV = guardados.value(1);
    idPV = pvGuardado;
    EntornoDatos::TearDown();
  }
  bool Hay(const QString& Texto) const {
    for (const auto& canal : m_canal)
      if (canal->Contiene(Texto)) return true;
    return false;
  }
  // The thread the services started for that point of sale, once it has bound its socket.
  TServidorDescubrimientoLAN* Escuchando(int PV = 3) {
    TServidorDescubrimientoLAN* s = nullptr;
    auto listo = [&] {
      s = ServidorDescubrimientoEnMarcha();
      return s && s->Parametros().IdPV == PV && s->Estado() == TServidorDescubrimientoLAN::TEstado::Escuchando;
    };
    return EsperarQue(listo) ? s : nullptr;
  }
  // How many times a thread bound its socket.
  int Aperturas() const {
    int n = 0;
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) n += linea.contains(QStringLiteral("Servidor UDP: escuchando en"));
    return n;
  }
  QByteArray Corta(int Puerto) {
    TClienteUDP cliente;
    const auto r = cliente.Preguntar(QStringLiteral("127.0.0.1"), Puerto, "TavolIX");
    return r ? r->Datos : QByteArray("(sin respuesta)");
  }
  QStringList guardados;
  int pvGuardado = 0;
};

TEST_F(ServicioDescubrimiento, LaTerminalDescubreAlMaestroQueResponde) {
  InstalarGanchosPrograma();
  ASSERT_TRUE(ServicioInstalado(NombreServicio::ServidorUDP).has_value());
  InstalarServidorDescubrimiento({{QStringLiteral("Puerto"), 0}});
  TServiciosPrincipal maestro;
  maestro.IniciarServiciosLAN();
  TServidorDescubrimientoLAN* s = Escuchando();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Parametros().Direccion, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(s->Parametros().IdEmpresa, QStringLiteral("emp-9"));
  EXPECT_EQ(Corta(s->PuertoEscuchado()), R"({"idEmpresa":"emp-9","idPV":3,"nombrePV":"Caja 3"})");
  TParametrosServidorDescubrimiento p = s->Parametros();
  EXPECT_TRUE(maestro.DetenerTodo(5000).isEmpty());
  EXPECT_EQ(ServidorDescubrimientoEnMarcha(), nullptr);

  // The terminal's discovery as the program installs it, aimed at a master answering as that one
  // did (one registry per process: the master's thread started apart): its company id comes
  // back, and the main thread takes the master's address.
  TServidorDescubrimientoLAN otroPrograma(p);
  otroPrograma.start();
  ASSERT_TRUE(EsperarQue([&] { return otroPrograma.Estado() == TServidorDescubrimientoLAN::TEstado::Escuchando; }));
  HacerPedidosEnLAN = true;
  PedidosEnLANManual = false;
  DireccionDescubrimientoLAN = QStringLiteral("127.0.0.1");
  PuertoDescubrimientoLAN = otroPrograma.PuertoEscuchado();
  IPMostrova.clear();
  TServiciosPrincipal terminal;
  terminal.IniciarServiciosLAN();
  EXPECT_TRUE(terminal.Activo(NombreServicio::DescubrimientoLAN));
  EXPECT_FALSE(terminal.Activo(NombreServicio::ServidorUDP));
  EXPECT_TRUE(EsperarQue([] { return IPMostrova == QStringLiteral("127.0.0.1"); }, 20000));
  EXPECT_TRUE(Hay(QStringLiteral("Maestro LAN:  -> 127.0.0.1")));
  EXPECT_TRUE(terminal.DetenerTodo(5000).isEmpty());
}

TEST_F(ServicioDescubrimiento, ReaplicarAjustesLoReiniciaConLoNuevoYLoDetieneEnUnaTerminal) {
  InstalarServidorDescubrimiento({{QStringLiteral("Puerto"), 0}});
  TServiciosPrincipal servicios;
  servicios.RegistrarEvento = [](int, const QString&) { return true; };
  servicios.IniciarAlInicializar();
  TServidorDescubrimientoLAN* antes = Escuchando(3);
  ASSERT_NE(antes, nullptr);
  EXPECT_EQ(Corta(antes->PuertoEscuchado()), R"({"idEmpresa":"emp-9","idPV":3,"nombrePV":"Caja 3"})");

  // Nothing it answers changed: the same thread goes on (no second socket opened).
  servicios.ReaplicarAjustes();
  EXPECT_EQ(Aperturas(), 1);

  idPV = 5;
  ModoKVS = QStringLiteral("server");
  servicios.ReaplicarAjustes();
  TServidorDescubrimientoLAN* despues = Escuchando(5);
  ASSERT_NE(despues, nullptr);
  EXPECT_EQ(Aperturas(), 2);
  EXPECT_EQ(Corta(despues->PuertoEscuchado()), R"({"idEmpresa":"emp-9","idPV":5,"nombrePV":"Caja 3"})");
  TClienteUDP cliente;
  const auto kvs = cliente.Preguntar(QStringLiteral("127.0.0.1"), despues->PuertoEscuchado(), "KVS_SERVER_CHECK");
  ASSERT_TRUE(kvs.has_value());
  EXPECT_TRUE(kvs->Datos.startsWith(R"({"serverType":"KVS","serverActive":true,"idEmpresa":"emp-9","idPV":5,)"));

  HacerPedidosEnLAN = true;
  PedidosEnLANManual = true;
  servicios.ReaplicarAjustes();
  EXPECT_FALSE(servicios.Activo(NombreServicio::ServidorUDP));
  EXPECT_EQ(ServidorDescubrimientoEnMarcha(), nullptr);
  ModoKVS.clear();
}

// The window's services given a port that another program holds: logged, nothing runs, nothing
// raises, and the rest of the start goes on.
TEST_F(ServicioDescubrimiento, ElServicioConElPuertoTomadoNoDetieneElArranque) {
  TServidorDescubrimientoLAN otro([] {
    TParametrosServidorDescubrimiento p;
    p.Direccion = QStringLiteral("127.0.0.1");
    p.Puerto = 0;
    return p;
  }());
  otro.start();
  ASSERT_TRUE(EsperarQue([&] { return otro.Estado() == TServidorDescubrimientoLAN::TEstado::Escuchando; }));
  InstalarServidorDescubrimiento({{QStringLiteral("Puerto"), otro.PuertoEscuchado()}});
  TServiciosPrincipal servicios;
  servicios.RegistrarEvento = [](int, const QString&) { return true; };
  EXPECT_NO_THROW(servicios.IniciarAlInicializar());
  EXPECT_TRUE(EsperarQue([&] { return !servicios.Activo(NombreServicio::ServidorUDP); }));
  EXPECT_TRUE(Hay(QStringLiteral("Servidor UDP: no se pudo abrir el puerto 127.0.0.1:%1").arg(otro.PuertoEscuchado())));
  EXPECT_TRUE(servicios.DetenerTodo(5000).isEmpty());
}

TEST_F(ServicioDescubrimiento, DireccionDeLosServidores) {
  const QByteArray bandera = qgetenv("MOSTROVA_SOLO_LOOPBACK");
  const struct {
    const char* Nombre;
    const char* Ajuste;
    bool SoloLoopback;
    const char* Direccion;
  } casos[] = {
      {"en blanco", "  ", false, "0.0.0.0"},
      {"todas", "0.0.0.0", false, "0.0.0.0"},
      {"una de la red", " 192.168.1.5 ", false, "192.168.1.5"},
      {"una de loopback", "127.0.0.3", false, "127.0.0.3"},
      {"en blanco en una prueba", "", true, "127.0.0.1"},
      {"una de la red en una prueba", "192.168.1.5", true, "127.0.0.1"},
      {"una de loopback en una prueba", "127.0.0.3", true, "127.0.0.3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    if (c.SoloLoopback)
      qputenv("MOSTROVA_SOLO_LOOPBACK", "1");
    else
      qunsetenv("MOSTROVA_SOLO_LOOPBACK");
    DireccionServidorLAN = QString::fromLatin1(c.Ajuste);
    EXPECT_EQ(TServiciosPrincipal::DireccionServidoresLAN(), QString::fromLatin1(c.Direccion));
  }
  qputenv("MOSTROVA_SOLO_LOOPBACK", bandera);
}

TEST_F(ServicioDescubrimiento, ElServidorHTTPEscuchaSoloEnLaDireccionElegida) {
  InstalarServidorHTTP({{QStringLiteral("Puerto"), 0}});
  const bool kvs = UsarKVS;
  UsarKVS = true;
  iCantidadDeMesas = 0;
  DireccionServidorLAN = QStringLiteral("127.0.0.3");
  {
    TServiciosPrincipal servicios;
    servicios.RegistrarEvento = [](int, const QString&) { return true; };
    servicios.IniciarServidores();
    ASSERT_TRUE(EsperarQue([] { return ServidorHTTPEnMarcha() && ServidorHTTPEnMarcha()->Listening.load(); }, 10000));
    const int puerto = ServidorHTTPEnMarcha()->PuertoEscuchado();
    for (const char* direccion : {"127.0.0.3", "127.0.0.1"}) {
      SCOPED_TRACE(direccion);
      TPeticionHttp p;
      p.Url = QStringLiteral("http://%1:%2/api/mesas-websocket").arg(QLatin1String(direccion)).arg(puerto);
      p.TiempoConexionMs = 5000;
      p.TiempoTotalMs = 10000;
      // The set address answers (the tables only for the shop's own callers); no other does.
      if (QLatin1String(direccion) == QLatin1String("127.0.0.3"))
        EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 401);
      else
        EXPECT_ANY_THROW(THttpCliente().Enviar(p));
    }
    EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
  }
  UsarKVS = kvs;
}

}  // namespace
