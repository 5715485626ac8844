// The marketplace's demo as the stand-in plays it without a script: the login's token guards the
// other routes, the demo order moves to the decided list once the shop answers it, and
// --apuntar-config writes the marketplace's address.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/pagos-local/apuntar.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemoPedidosYa : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    pagos = std::make_unique<TPagosPrueba>();
  }
  void TearDown() override {
    pagos.reset();
    EntornoDatos::TearDown();
  }
  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {},
                       const QByteArray& token = {}) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = pagos->Pagos().Url(QStringLiteral("pedidosya")) + ruta;
    p.Cuerpo = cuerpo;
    p.Cabeceras = {{"Content-Type", "application/json"}};
    if (!token.isEmpty()) p.Cabeceras.append({"Authorization", token});
    return THttpCliente().Enviar(p);
  }
  std::unique_ptr<TPagosPrueba> pagos;
};

TEST_F(DemoPedidosYa, ElTokenDelLoginGuardaLasRutasYLaOrdenPasaADecidida) {
  EXPECT_EQ(Pedir("POST", QStringLiteral("/v3/users/login"), R"({"username":"","password":"x"})").Codigo, 401);
  const TRespuestaHttp login =
      Pedir("POST", QStringLiteral("/v3/users/login"), R"({"client_id":"desktop_app","username":"u","password":"p"})");
  ASSERT_EQ(login.Codigo, 200);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(login.Cuerpo, doc));
  const QByteArray token = JsonTexto(*JsonMiembro(doc, "access"), QStringLiteral("token")).toUtf8();
  ASSERT_FALSE(token.isEmpty());

  const QString decididas = QStringLiteral("/v3/orders?state=CONFIRMED,REJECTED&limit=100");
  EXPECT_EQ(Pedir("GET", QStringLiteral("/v3/orders?limit=100")).Codigo, 401);
  EXPECT_EQ(Pedir("GET", QStringLiteral("/v3/orders?limit=100"), {}, "otro").Codigo, 401);
  const TRespuestaHttp recientes = Pedir("GET", QStringLiteral("/v3/orders?limit=100"), {}, token);
  ASSERT_EQ(recientes.Codigo, 200);
  EXPECT_TRUE(recientes.Cuerpo.contains(R"("state":"PENDING")")) << recientes.Cuerpo.toStdString();
  EXPECT_EQ(Pedir("GET", decididas, {}, token).Cuerpo, R"({"data":[]})");

  EXPECT_EQ(Pedir("POST", QStringLiteral("/v3/events"), R"({"action":"HEART_BEAT"})", token).Codigo, 200);
  EXPECT_EQ(
      Pedir("POST", QStringLiteral("/v3/events"), R"({"action":"STATE_CHANGE","order":9,"state":"CONFIRMED"})", token)
          .Codigo,
      404);
  EXPECT_EQ(Pedir("POST", QStringLiteral("/v3/events"),
                  R"({"action":"STATE_CHANGE","order":1000001,"state":"CONFIRMED"})", token)
                .Codigo,
            200);
  EXPECT_TRUE(Pedir("GET", decididas, {}, token).Cuerpo.contains(R"("state":"CONFIRMED")"));
}

TEST_F(DemoPedidosYa, ApuntarEscribeLaDireccionDelMarketplace) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("config.json");
  ApuntarConfiguracionAPagos(archivo, pagos->Pagos());
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(f.readAll(), doc));
  const TJsonValor* local = JsonMiembro(doc, "local");
  ASSERT_TRUE(local);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("UrlApiPedidosYa")), pagos->Pagos().UrlBase() + "/pedidosya");
}

}  // namespace
