// The cloud client against the local stand-in of the cloud, as a point of sale meets it.
#include "tests/support/entorno.h"

#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

#include <QUrl>

namespace {

class ContraNubeLocal : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", "demo");
    ASSERT_GT(nube->Iniciar(), 0);
    UrlApiNube = nube->UrlBase();
    EstablecerIntentarLoginOnline(true);
    EstablecerTokenApi(QString());
    UsuarioLogin = "admin@demo";
    EstablecerCredencialesNube("admin@demo", "demo1234");
  }
  void TearDown() override {
    EstablecerIntentarLoginOnline(false);
    EstablecerTokenApi(QString());
    EstablecerCredencialesNube(QString(), QString());
    UrlApiNube.clear();
    nube.reset();
    EntornoDatos::TearDown();
  }
  std::unique_ptr<TNubeLocal> nube;
};

}  // namespace

TEST_F(ContraNubeLocal, LoginDescargaYReingresoTrasUn401) {
  QString error;
  const QString token = ObtenerToken("admin@demo", "demo1234", error);
  ASSERT_FALSE(token.isEmpty()) << error.toStdString();
  EXPECT_NE(token, kLoginFallido);
  EXPECT_EQ(ObtenerToken("admin@demo", "otra", error), kLoginFallido);

  EstablecerTokenApi(token);
  QString datos;
  ObtenerDatosDesdeApi("Empresas", datos);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(datos.toUtf8(), doc)) << datos.left(200).toStdString();
  ASSERT_TRUE(doc.IsArray());
  ASSERT_EQ(doc.Size(), 1u);
  EXPECT_EQ(JsonTexto(doc[0], "sdominio"), "demo");

  // The token expires on the cloud: the client logs in again and the call still answers.
  nube->VencerTokens();
  datos.clear();
  ObtenerDatosDesdeApi("Productos?filter=" + QUrl::toPercentEncoding("{\"limit\":5}"), datos);
  ASSERT_TRUE(JsonParsear(datos.toUtf8(), doc));
  EXPECT_EQ(doc.Size(), 5u);
  EXPECT_NE(TokenApi(), token);
  // Neither the password nor a token is ever in what the cloud recorded of the requests.
  for (const QString& p : nube->Peticiones()) {
    EXPECT_FALSE(p.contains("demo1234"));
    EXPECT_FALSE(p.contains(token));
  }
}
