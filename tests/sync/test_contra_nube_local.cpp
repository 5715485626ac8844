// The cloud client against the local stand-in of the cloud, as a point of sale meets it.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "settings/variables_configuracion.h"
#include "sync/ullamadas.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

#include <QUrl>

namespace {

class ContraNubeLocal : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    IniciarNube("demo");
  }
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

namespace {
class ContraNubeLocalUsuarios : public ContraNubeLocal {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    IniciarNube("usuarios");
  }
};

// What a login gives: the token, or the account flags and an error text or exception.
struct TIntento {
  QString token, error, excepcion;
};
TIntento Intentar(const QString& usuario, const QString& clave) {
  TIntento r;
  try {
    r.token = ObtenerToken(usuario, clave, r.error);
  } catch (const Excepcion& e) {
    r.excepcion = e.Mensaje();
  }
  return r;
}
}  // namespace

TEST_F(ContraNubeLocalUsuarios, CuentasInactivasSinVerificarYCambioDeClave) {
  LimpiarMarcasCuentaApi();
  const TIntento inactivo = Intentar("inactivo@demo", "demo1234");
  EXPECT_TRUE(inactivo.token.isEmpty() || inactivo.token == kLoginFallido);
  EXPECT_FALSE(inactivo.error.isEmpty() && inactivo.excepcion.isEmpty());
  EXPECT_TRUE(UsuarioNoActivoApi());

  LimpiarMarcasCuentaApi();
  const TIntento sinVerificar = Intentar("sinverificar@demo", "demo1234");
  EXPECT_TRUE(sinVerificar.token.isEmpty() || sinVerificar.token == kLoginFallido);
  EXPECT_TRUE(EmailNoVerificadoApi());

  const TIntento admin = Intentar("admin@demo", "demo1234");
  ASSERT_FALSE(admin.token.isEmpty());
  EstablecerTokenApi(admin.token);
  QString error;
  // The operator is named by the e-mail the cloud keeps for it.
  EXPECT_TRUE(ActualizarPasswordOperador("admin@127.0.0.1", "demo1234", "otra5678", error)) << error.toStdString();
  EXPECT_FALSE(ActualizarPasswordOperador("admin@127.0.0.1", "equivocada", "x", error));
  EXPECT_EQ(error, "Error en solicitud: La contraseña actual no es correcta");
  EXPECT_EQ(Intentar("admin@demo", "demo1234").token, kLoginFallido);
  const TIntento nueva = Intentar("admin@demo", "otra5678");
  EXPECT_FALSE(nueva.token.isEmpty());
  EXPECT_NE(nueva.token, kLoginFallido);

  // A small call without a token: the order-state notice of the company reaches the cloud.
  QString empresas;
  EstablecerTokenApi(nueva.token);
  ObtenerDatosDesdeApi("Empresas", empresas);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(empresas.toUtf8(), doc) && doc.IsArray() && doc.Size() == 1);
  idEmpresa = JsonTexto(doc[0], "id");
  QString mensaje;
  EstablecerTokenApi(QString());
  EXPECT_TRUE(NotificarCambioDeEstado("pedido-1", 2, mensaje)) << mensaje.toStdString();
  EXPECT_EQ(nube->NotificacionesPedidos().size(), 1);
  idEmpresa.clear();
}
