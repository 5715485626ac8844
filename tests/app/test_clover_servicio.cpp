// The Clover terminal as the main window's service, against pagos-local's LAN terminal: started
// through TServiciosPrincipal::InicializarClover with the settings in force, the pairing code
// shown, pairing started on connection, the token kept and the icon's hint, the icon hidden on a
// drop, and the connector released at the stop.
#include "app/uarranque.h"
#include "app/uservicios_principal.h"
#include "data/ganchos.h"
#include "payments/clover/uclover.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/clover_lan_prueba.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ServicioClover : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    InstalarGanchosPrograma();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Titulo + QStringLiteral("|") + s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    AsignarConectorClover(nullptr);
    // The program's services stay installed otherwise: a later window test would start them.
    QuitarTodosLosServicios();
    InstalarGanchoMensaje({});
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    EntornoDatos::TearDown();
  }
  inline static const QString kToken = QStringLiteral("token-del-terminal-5e6f7a8b9c");
  QStringList Mensajes;
};

TEST_F(ServicioClover, EmparejaConElTerminalMuestraElCodigoYElIconoYSeDetiene) {
  ASSERT_TRUE(ServicioInstalado(NombreServicio::Clover).has_value());
  TOpcionesTerminalClover o;
  o.Token = kToken;
  o.CodigoPairing = QStringLiteral("482913");
  TCloverLANPrueba clover(o);
  UsarClover = true;
  CloverMode = 0;
  CloverIdAplicacion = QStringLiteral("com.ejemplo.caja:9.9.9");
  CloverNumeroSerie = QStringLiteral("ABCDEFGHJK123");
  {
    TServiciosPrincipal servicios;
    servicios.InicializarClover();
    EXPECT_TRUE(servicios.Activo(NombreServicio::Clover));
    const auto conector = TerminalClover();
    ASSERT_NE(conector, nullptr);

    // Connected: pairing starts by itself, with the settings' application id and serial.
    ASSERT_TRUE(clover.EsperarMetodo("PAIRING_REQUEST"));
    const QJsonObject sobre = QJsonDocument::fromJson(clover.Ultimo("PAIRING_REQUEST").toUtf8()).object();
    EXPECT_EQ(sobre.value("remoteApplicationID").toString(), "com.ejemplo.caja:9.9.9");
    EXPECT_TRUE(sobre.value("payload").toString().contains("\"serialNumber\":\"ABCDEFGHJK123\""));
    ASSERT_TRUE(TCloverLANPrueba::Esperar(
        [&] { return conector->Ready() && !clover.Demoras().empty() && !Mensajes.isEmpty(); }));
    EXPECT_EQ(Mensajes, QStringList{"Clover|En el dispositivo Clover Ingrese el Codigo: 482913"});
    EXPECT_FALSE(servicios.Icono(NombreIcono::Clover).Visible);

    clover.CorrerDemoras(500);
    ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return servicios.Icono(NombreIcono::Clover).Visible; }));
    EXPECT_EQ(servicios.Icono(NombreIcono::Clover).Hint, "Clover conectado (Clover Flex/Comercio Demo)");
    EXPECT_EQ(CloverAuthenticationToken, kToken);
    EXPECT_TRUE(ServicioInstalado(NombreServicio::Clover)->Listo());
    // Started once while it runs.
    servicios.InicializarClover();
    EXPECT_EQ(TerminalClover(), conector);
    EXPECT_EQ(clover->Conexiones(), 1);

    clover->Desconectar();
    ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !servicios.Icono(NombreIcono::Clover).Visible; }));
    EXPECT_FALSE(ServicioInstalado(NombreServicio::Clover)->Listo());

    EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
    EXPECT_EQ(ConectorClover(), nullptr);
    EXPECT_FALSE(servicios.Activo(NombreServicio::Clover));
    EXPECT_FALSE(conector->Connected());
  }
  // Stopped: the delays still pending find the connector gone or closed, and nothing reconnects.
  clover.CorrerDemoras(2000);
  QTest::qWait(0);
  EXPECT_EQ(clover->Conexiones(), 1);
}

// The settings window switches Clover off by closing and releasing the published connector
// itself; the service starts a new one afterwards.
TEST_F(ServicioClover, UnConectorLiberadoPorLaConfiguracionSeVuelveACrear) {
  TOpcionesTerminalClover o;
  o.Token = kToken;
  TCloverLANPrueba clover(o);
  UsarClover = true;
  TServiciosPrincipal servicios;
  servicios.InicializarClover();
  const auto primero = ConectorClover();
  ASSERT_NE(primero, nullptr);
  primero->Cerrar();
  AsignarConectorClover(nullptr);
  EXPECT_FALSE(servicios.Activo(NombreServicio::Clover));
  servicios.InicializarClover();
  ASSERT_NE(ConectorClover(), nullptr);
  EXPECT_NE(ConectorClover(), primero);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return ConectorClover()->Listo(); }));
  EXPECT_TRUE(servicios.DetenerTodo(10000).isEmpty());
}

}  // namespace
