// The settings window's Clover device button on the cloud connector the start-up installs, against
// pagos-local's Clover service: the merchant's terminals listed by product name and serial, and an
// empty list when the service refuses the token.
#include "platform/upuertoserie.h"
#include "payments/clover/ucloverconnectorcloud.h"
#include "settings/ui/uConfig.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "kit/MostrovaLite.h"
#include "tests/support/config_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pagos_local_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("tok-clover-config-d41e");

class CloverDispositivosConfig : public EntornoConfig {
protected:
  void SetUp() override {
    EntornoConfig::SetUp();
    CapturarLog();
    InstalarFuentePuertosSerie([] { return std::vector<TPuertoSerieEquipo>(); });
    InstalarFuentePantalla([] { return TDatosPantalla{96, 1}; });
    pagos = std::make_unique<TPagosPrueba>();
    CloverUrlSandbox = pagos->Pagos().Url(QStringLiteral("clover"));
    CloverUrlProduccion = CloverUrlSandbox;
    InstalarCloverCloud();
  }
  void TearDown() override {
    pagos.reset();
    InstalarFuentePuertosSerie({});
    InstalarFuentePantalla({});
    for (const auto& c : m_canal)
      if (c) {
        for (const QString& linea : c->Textos()) {
          EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
        }
      }
    EntornoConfig::TearDown();
  }
  TModalesPrueba Modales;
  std::unique_ptr<TPagosPrueba> pagos;
};

TEST_F(CloverDispositivosConfig, ElBotonListaLosTerminalesDelComercio) {
  ASSERT_NE(ClienteCloverCloud(), nullptr);
  auto w = std::make_unique<TfrmConfig>();
  Modales.Responder([](QDialog&) { return int(mrCancel); });
  w->FormShow();
  w->edtCloverBearerToken->Edit->setText(kToken);
  w->edtCloverMerchantId->Edit->setText(QStringLiteral("MERCH9"));
  w->btnCargarCloverDevicesClick();
  ASSERT_EQ(w->cboCloverDevice->count(), 2);
  EXPECT_EQ(w->cboCloverDevice->itemText(0), QStringLiteral("Clover Flex (C045UQ03930001)"));
  EXPECT_EQ(w->cboCloverDevice->itemText(1), QStringLiteral("Clover Mini (C050UQ03930002)"));
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Se encontraron 2 dispositivos")));
  const auto pedidos = pagos->Pagos().Peticiones(QStringLiteral("clover"), "GET");
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos[0].Ruta, QStringLiteral("/v3/merchants/MERCH9/devices"));
  EXPECT_EQ(pedidos[0].Cabecera("Authorization"), "Bearer " + kToken.toUtf8());

  // A refused token: no devices, said so.
  Modal.Limpiar();
  TRespuestaPagos rechazo;
  rechazo.Estado = 401;
  rechazo.Cuerpo = R"({"message":"Unauthorized"})";
  pagos->Pagos().Encolar(QStringLiteral("clover"), "GET", "/v3/merchants/.*", rechazo);
  w->btnCargarCloverDevicesClick();
  EXPECT_EQ(w->cboCloverDevice->count(), 0);
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("No se encontraron dispositivos")));
}

}  // namespace
