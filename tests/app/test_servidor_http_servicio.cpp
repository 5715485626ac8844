// The HTTP server as the main window's service: installed at start-up, started by the window's
// services when a feature needs it (on loopback here) and stopped by DetenerTodo.
#include "app/uarranque.h"
#include "app/uservicios_principal.h"
#include "app/uservidor_http.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpservidor.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class ServicioHTTP : public EntornoDatos {};

TEST_F(ServicioHTTP, IniciarServidoresLoArrancaYDetenerTodoLoDetiene) {
  InstalarGanchosPrograma();
  ASSERT_TRUE(ServicioInstalado(NombreServicio::ServidorHTTP).has_value());
  InstalarServidorHTTP({{QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), 0}});
  const bool kvs = UsarKVS;
  UsarKVS = true;
  iCantidadDeMesas = 0;
  {
    TServiciosPrincipal servicios;
    servicios.RegistrarEvento = [](int, const QString&) { return true; };
    servicios.IniciarServidores();
    ASSERT_TRUE(EsperarQue([] { return ServidorHTTPEnMarcha() && ServidorHTTPEnMarcha()->Listening.load(); }, 10000));
    EXPECT_TRUE(servicios.Activo(NombreServicio::ServidorHTTP));
    servicios.IniciarServidores();  // once: the running listener is kept
    TPeticionHttp p;
    p.Url = QStringLiteral("http://127.0.0.1:%1/api/mesas-websocket").arg(ServidorHTTPEnMarcha()->PuertoEscuchado());
    EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 401);  // the tables only for the shop's own callers
    const QString id = ServicioLANId, codigo = ServicioLANCodigo;
    ServicioLANId = QStringLiteral("lan");
    ServicioLANCodigo = QStringLiteral("2468");
    p.Url += QStringLiteral("?param_idvendedor=lan&param_codigo=2468");
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    ServicioLANId = id;
    ServicioLANCodigo = codigo;
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(r.Cuerpo, "{\"pedidos\":[]}\r\n");
    EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
    EXPECT_EQ(ServidorHTTPEnMarcha(), nullptr);
    EXPECT_FALSE(servicios.Activo(NombreServicio::ServidorHTTP));
  }
  UsarKVS = kvs;
  QuitarTodosLosServicios();
}

}  // namespace
