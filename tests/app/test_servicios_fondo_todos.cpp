// Every background service as the program installs them, started by the main window's services
// with each setting on and pointed at loopback (the cloud's stand-in for the web connector and the
// token keeper, the LAN master's port on 127.0.0.1, a UDP responder for the discovery, the price checker on
// 127.0.0.1), and the closing's DetenerTodo stopping them all within its bound.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "data/reloj.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/respondedor_udp_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

namespace NS = NombreServicio;

class ServiciosFondoTodos : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    IniciarNube("demo");
  }
};

TEST_F(ServiciosFondoTodos, CadaAjusteIniciaSuServicioYDetenerTodoLosDetiene) {
  CapturarLog();
  QuitarTodosLosServicios();
  InstalarServiciosFondo();
  QString error;
  const QString token = ObtenerToken(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), error);
  ASSERT_FALSE(token.isEmpty()) << error.toStdString();
  EstablecerTokenApi(token);
  const QString empresa = idEmpresa;
  idEmpresa = QString::fromLatin1(IdEmpresaDemo);
  TRespondedorUDP respondedor({{QStringLiteral("127.0.0.1"), QByteArray(IdEmpresaDemo) + "\r\n"}});
  ASSERT_GT(respondedor.Puerto(), 0);
  QTcpServer libre;
  ASSERT_TRUE(libre.listen(QHostAddress::LocalHost, 0));
  const int puertoVerificador = libre.serverPort();
  libre.close();

  UsarCarritoWEB = bUsarDeliveryWeb = true;
  HacerPedidosEnLAN = true;
  PedidosEnLANManual = false;
  IPMostrova = QStringLiteral("127.0.0.1");
  DireccionDescubrimientoLAN = QStringLiteral("127.255.255.255");
  PuertoDescubrimientoLAN = respondedor.Puerto();
  {
    TServiciosPrincipal servicios;
    servicios.IniciarAlInicializar();
    servicios.IniciarHilosDeFondo();
    servicios.IniciarInformarCAEA();
    // The frame opens the price checker on every address; here it listens on loopback alone.
    const auto verificador = ServicioInstalado(NS::VerificadorPrecios);
    ASSERT_TRUE(verificador.has_value());
    verificador->Iniciar({{QStringLiteral("Puerto"), puertoVerificador}, {QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}},
                         {});
    for (const QString& n : {NS::ConectorWeb, NS::ConectorLAN, NS::DescubrimientoLAN, NS::VerificadorPrecios, NS::Token})
      EXPECT_TRUE(servicios.Activo(n)) << n.toStdString();
    EXPECT_TRUE(EsperarQue([&] { return servicios.Icono(NombreIcono::PedidosWeb).Visible; }, 20000));

    EXPECT_EQ(servicios.DetenerTodo(10000), QStringList());
    for (const QString& n : {NS::ConectorWeb, NS::ConectorLAN, NS::DescubrimientoLAN, NS::VerificadorPrecios, NS::Token,
                             NS::InformarCAEA})
      EXPECT_FALSE(servicios.Activo(n)) << n.toStdString();
  }
  QuitarTodosLosServicios();
  idEmpresa = empresa;
  for (const QString& linea : m_canal[0]->Textos()) EXPECT_FALSE(linea.contains(token)) << linea.toStdString();
}

}  // namespace
