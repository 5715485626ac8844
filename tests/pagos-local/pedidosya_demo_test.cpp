// The marketplace's demo as the stand-in plays it without a script: the login's token guards the
// other routes, the demo order moves to the decided list once the shop answers it, and
// --apuntar-config writes the marketplace's address.
#include "tests/pagos-local/demo_pagos_prueba.h"

namespace {

// Fixes the provider to "pedidosya" and sends each request through the base's Enviar, so a test
// gives only the method, route, body and token.
class DemoPedidosYa : public EntornoDemoPagos {
protected:
  DemoPedidosYa() : EntornoDemoPagos(QStringLiteral("pedidosya")) {}
  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {},
                       const QByteArray& token = {}) {
    TCabecerasHttp cabeceras{{"Content-Type", "application/json"}};
    // An empty token leaves the Authorization header out altogether, which keeps "no token" and
    // "wrong token" as separate cases. The token goes bare, with no scheme word before it.
    if (!token.isEmpty()) cabeceras.append({"Authorization", token});
    return Enviar(metodo, ruta, cuerpo, cabeceras);
  }
};

TEST_F(DemoPedidosYa, ElTokenDelLoginGuardaLasRutasYLaOrdenPasaADecidida) {
  EXPECT_EQ(Pedir("POST", QStringLiteral("/v3/users/login"), R"({"username":"","password":"x"})").Codigo, 401);
  const TRespuestaHttp login =
      Pedir("POST", QStringLiteral("/v3/users/login"), R"({"client_id":"desktop_app","username":"u","password":"p"})");
  ASSERT_EQ(login.Codigo, 200);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(login.Cuerpo, doc));
  const QByteArray token = JsonTexto(*JsonMiembro(doc, "access"), QStringLiteral("token")).toUtf8();
  // Fatal because Pedir would drop an empty token, and every later failure would then look like a
  // guarded route refusing.
  ASSERT_FALSE(token.isEmpty());

  const QString decididas = QStringLiteral("/v3/orders?state=CONFIRMED,REJECTED&limit=100");
  EXPECT_EQ(Pedir("GET", QStringLiteral("/v3/orders?limit=100")).Codigo, 401);
  // A token the login never issued gets the same 401 as a missing one.
  EXPECT_EQ(Pedir("GET", QStringLiteral("/v3/orders?limit=100"), {}, "otro").Codigo, 401);
  const TRespuestaHttp recientes = Pedir("GET", QStringLiteral("/v3/orders?limit=100"), {}, token);
  ASSERT_EQ(recientes.Codigo, 200);
  EXPECT_TRUE(recientes.Cuerpo.contains(R"("state":"PENDING")")) << recientes.Cuerpo.toStdString();
  // Compared whole, so the decided list is known to be empty before the shop answers. Without
  // this, the last check could pass on an order that was there from the start.
  EXPECT_EQ(Pedir("GET", decididas, {}, token).Cuerpo, R"({"data":[]})");

  EXPECT_EQ(Pedir("POST", QStringLiteral("/v3/events"), R"({"action":"HEART_BEAT"})", token).Codigo, 200);
  // An order number the demo doesn't hold gives 404 even with a valid token; 1000001 below is
  // accepted.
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
  // A fatal assertion inside a helper only leaves the helper; this wrapper stops the test too,
  // before it reads settings that were not written.
  ASSERT_NO_FATAL_FAILURE(Apuntar());
  EXPECT_EQ(Local("UrlApiPedidosYa"), pagos->Pagos().UrlBase() + "/pedidosya");
}

}  // namespace
