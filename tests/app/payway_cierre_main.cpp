// The main window's Payway batch closing against the loopback gateway: the command asks, takes a
// token with the installation's credentials and closes the configured terminal's batch, printing
// its receipt.
#include "tests/support/main_demo_prueba.h"
#include "tests/support/pagos_local_prueba.h"

#include "app/ucomandos.h"
#include "payments/core/uinstalarpagos.h"
#include "payments/payway/upayway.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QLabel>

namespace {

// Fixture that puts the global payment settings into a known state for the test. SetUp saves the
// installed clients and CUITPayway before changing them, and TearDown writes both back, so later
// tests in the same process see what was there before.
class CierrePaywayMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    CapturarLog();
    // As the program's start-up installs the clients.
    m_proveedores = ProveedoresPago();
    InstalarProveedoresPagos();
    m_cuit = CUITPayway;
    pagos = std::make_unique<TPagosPrueba>();
    // A CUIT that is already configured is kept; only an empty one gets the demo value.
    if (CUITPayway.isEmpty()) CUITPayway = QStringLiteral("30-71234567-1");
    PaywayTerminalID = QStringLiteral("T-DEMO");
    PaywayClientId = QStringLiteral("demo");
    PaywayClientSecret = QStringLiteral("secreto-demo");
  }
  void TearDown() override {
    pagos.reset();
    InstalarProveedoresPago(m_proveedores);
    CUITPayway = m_cuit;
    // Drops the cached access token; a token left over would spare the next run its GET, and the
    // test counts exactly one.
    TPayway::EstablecerAccessToken(QString());
    EntornoMainDemo::TearDown();
  }

  std::unique_ptr<TPagosPrueba> pagos;
  QString m_cuit;
  TProveedoresPago m_proveedores;
};

}  // namespace

TEST_F(CierrePaywayMain, ContestadoQueSiMuestraCierreOK) {
  // The configured test answers for the gateway.
  EXPECT_TRUE(PaywayConfigurado());
  QStringList estados;
  // Replaces the wait with a recorder: the status text is noted at the moment the command would
  // pause on it.
  ventana->Comandos->Esperar = [&](int) { estados << ventana->lblInfo->text(); };
  // Answered No: nothing reaches the gateway.
  ventana->Accion(QStringLiteral("actPaywaySettlement"))->trigger();
  EXPECT_TRUE((*pagos)->Peticiones().isEmpty());
  EXPECT_TRUE(estados.isEmpty());

  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    // Only a Yes/No question gets Yes; other messages still get their default button.
    return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
  });
  ventana->Accion(QStringLiteral("actPaywaySettlement"))->trigger();

  EXPECT_EQ(estados, QStringList{"Cierre OK."}) << Textos().toStdString();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, "¿Desea hacer el Cierre de Lote Payway Dispositivo: T-DEMO?");
  const auto cierres =
      (*pagos)->Peticiones("payway", "POST", "/v1/paystore_terminals/terminal_settlements/settlements");
  ASSERT_EQ(cierres.size(), 1);
  EXPECT_EQ(cierres[0].Parametro("terminal_id"), "T-DEMO");
  EXPECT_EQ(cierres[0].Parametro("print_receipt"), "true");
  EXPECT_EQ((*pagos)->Peticiones("payway", "GET", "/v1/oauth/accesstoken").size(), 1);
  for (const auto& canal : m_canal)
    for (const QString& t : canal->Textos()) EXPECT_FALSE(t.contains("secreto-demo")) << t.toStdString();
}
