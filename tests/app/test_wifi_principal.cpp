// The start-up installs the Wi-Fi window's factory under its class name, so the main window's
// Wi-Fi icon finds it.
#include "tests/support/entorno.h"

#include "app/uarranque.h"
#include "kit/uventanas.h"
#include "settings/ui/uconnectwifi.h"

#include <memory>

namespace {

class WifiPrincipal : public EntornoDatos {};

}  // namespace

TEST_F(WifiPrincipal, ElArranqueInstalaLaVentanaWifi) {
  InstalarGanchosPrograma();
  ASSERT_TRUE(HayFabricaVentana(QStringLiteral("Tfrmconnectwifi")));
  std::unique_ptr<QWidget> v(CrearVentana(QStringLiteral("Tfrmconnectwifi")));
  EXPECT_NE(qobject_cast<Tfrmconnectwifi*>(v.get()), nullptr);
}
