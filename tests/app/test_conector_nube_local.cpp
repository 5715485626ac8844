// The cloud order connector as the program installs it, against the cloud's stand-in and its own
// login: the stand-in's websocket accepts the token its login issued ("Carrito WEB conectado"),
// an order it pushes reaches the window's signal, and the intake's acknowledgement is what the
// stand-in records.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "orders/uestadospedido.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/espera_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ConectorNubeLocal : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    IniciarNube("demo");
  }
};

TEST_F(ConectorNubeLocal, ElCarritoWebSeConectaConElTokenDelLoginYAcusaLoQueSeGuardo) {
  CapturarLog();
  QuitarTodosLosServicios();
  InstalarConectoresPedidos();
  QString error;
  const QString token = ObtenerToken(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), error);
  ASSERT_FALSE(token.isEmpty()) << error.toStdString();
  EstablecerTokenApi(token);
  const QString empresa = idEmpresa;
  const int sucursal = idSucursal;
  idEmpresa = QString::fromLatin1(IdEmpresaDemo);
  idSucursal = 1;
  UsarCarritoWEB = bUsarDeliveryWeb = true;
  {
    TServiciosPrincipal servicios;
    QSignalSpy nuevos(&servicios, &TServiciosPrincipal::PedidoWebRecibido);
    servicios.IniciarConectorWeb();
    ASSERT_TRUE(EsperarQue([&] { return servicios.Icono(NombreIcono::PedidosWeb).Visible; }, 20000));
    EXPECT_EQ(servicios.Icono(NombreIcono::PedidosWeb).Hint, "Carrito WEB conectado");
    EXPECT_EQ(nube->ClientesWebListos(), 1);

    const QString pedido = QStringLiteral(R"({"id":"web-1","cliente":"Peña","items":[{"sopcionales":[]}]})");
    EXPECT_EQ(nube->EnviarPedidoWeb(pedido, false), 1);
    ASSERT_TRUE(EsperarQue([&] { return nuevos.size() == 1; }, 20000));
    const QString recibido = nuevos.at(0).at(0).toString();
    EXPECT_EQ(recibido, pedido);
    EXPECT_TRUE(nube->PedidosRecibidosWeb().isEmpty());
    ASSERT_TRUE(EnviarPedidoRecibido(recibido));
    ASSERT_TRUE(EsperarQue([&] { return nube->PedidosRecibidosWeb().size() == 1; }, 20000));
    EXPECT_EQ(nube->PedidosRecibidosWeb().first(), pedido);
    servicios.DetenerConectorWeb();
  }
  QuitarTodosLosServicios();
  InstalarEnviarPedidoRecibido({});
  idEmpresa = empresa;
  idSucursal = sucursal;
  for (const QString& linea : m_canal[0]->Textos()) EXPECT_FALSE(linea.contains(token)) << linea.toStdString();
}

}  // namespace
