// The main window's Clover status icon, clicked: the terminal's identity when it is connected and
// ready, otherwise why not (no connector, or one not ready), over the demo account and
// pagos-local's LAN terminal.
#include "tests/support/clover_lan_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/uservicios_principal.h"
#include "kit/iconos.h"
#include "payments/clover/uclover.h"
#include "settings/uproveedorespago.h"

namespace {

class IconoClover : public EntornoMainDemo {};

TEST_F(IconoClover, ElClicMuestraLaIdentidadOPorQueNoEstaListo) {
  CapturarLog();
  // Returns "title|text" when the click gave exactly one message, otherwise all the texts, so a
  // failed comparison shows what appeared instead.
  auto clic = [&] {
    mensajes.clear();
    QTest::mouseClick(ventana->imgClover, Qt::LeftButton, {}, QPoint(10, 10));
    return mensajes.size() == 1 ? mensajes[0].Titulo + "|" + mensajes[0].Texto : Textos();
  };
  AsignarConectorClover(nullptr);
  EXPECT_EQ(clic(), "Error|No hay conector Clover");
  EXPECT_EQ(mensajes.at(0).Tipo, TTipoMensaje::Error);

  TOpcionesTerminalClover o;
  o.Token = QStringLiteral("token-icono-1a2b3c4d5e");
  TCloverLANPrueba clover(o);
  auto c = TCloverConnectorFactory::CreateConnector(ModoClover::LAN, CloverIdAplicacion, kCloverNombrePOS,
                                                    CloverNumeroSerie, CloverHost, {}, {}, {});
  // Pairing is started by this handler once the terminal connects. It captures the local pointer
  // by reference, which is why it is removed before the test ends.
  c->SetOnConnected([&] { c->StartPairing(); });
  AsignarConectorClover(c);
  // The connector is published but not yet initialized, so the click must find it and still
  // refuse.
  EXPECT_EQ(clic(), "Error|El dispositivo Clover no esta listo.");
  EXPECT_EQ(mensajes.at(0).Tipo, TTipoMensaje::Informacion);

  c->Initialize();
  // Waits for a pending delay as well as readiness, since CorrerDemoras would otherwise have
  // nothing to run.
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return c->Ready() && !clover.Demoras().empty(); }));
  clover.CorrerDemoras(500);
  // The expected text includes the serial, so the click waits until it has arrived.
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !c->Serial().isEmpty(); }));
  EXPECT_EQ(clic(),
            "Información|Clover: Clover Flex\nMerchantName: Comercio Demo\nSerial: C043UQ12345678\n"
            "MerchantId: MLOCAL0001\n");
  c->SetOnConnected({});
  AsignarConectorClover(nullptr);
  // The log has been captured since the first line of the test, so this covers pairing too.
  for (const QString& linea : m_canal[0] ? m_canal[0]->Textos() : QStringList())
    EXPECT_FALSE(linea.contains(o.Token)) << linea.toStdString();
}

}  // namespace
