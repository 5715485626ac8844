// The Mercado Pago demo the stand-in plays without a script: a till's one QR order paid once the
// demo's delay has passed on the clock, the order removed before that never paid, a refund made
// once, a Point terminal that holds one intent at a time, and the token refused without one.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

// Drives the Mercado Pago routes over HTTP while a test clock decides when a payment falls due, so
// no test sleeps through the delay. Pedir sends each request with a token and hands back the
// status and the parsed body; Orden and EstadoOrden build on it to place an order on one fixed
// till and to read its state. Tests move the clock with Avanzar and then ask again. The log is
// captured from the start, and the teardown searches it for the token.
class DemoMercadoPago : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    TOpcionesDemoPagos opciones;
    // The delay is measured on reloj: an order placed at 0 is paid once the clock has been
    // advanced by 3000 ms.
    opciones.DemoraPagoMs = 3000;
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, opciones);
    base = pagos->Pagos().Url(QStringLiteral("mercadopago"));
  }
  void TearDown() override {
    // Runs after every test: no captured log line may contain the default token of Pedir. The text
    // searched for must change together with that default, or the check would pass without testing
    // anything.
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos())
          EXPECT_FALSE(linea.contains(QStringLiteral("TEST-demo"))) << linea.toStdString();
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }
  // The answer's status, its body read as JSON (an empty object when it is none).
  int Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo, TJsonDocumento& doc,
            const QByteArray& token = "TEST-demo") {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = base + ruta;
    p.Cuerpo = cuerpo;
    p.Cabeceras = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}};
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    // Falling back to an empty object lets callers look up members even when the answer has no
    // JSON body.
    if (!JsonParsear(r.Cuerpo, doc)) doc.SetObject();
    return r.Codigo;
  }
  // The till is always pv1, so a call with a new reference replaces the order that was there.
  QString Orden(const QString& referencia) {
    TJsonDocumento doc;
    EXPECT_EQ(
        Pedir("PUT", QStringLiteral("/instore/qr/seller/collectors/1/stores/suc1/pos/pv1/orders"),
              QStringLiteral(R"({"external_reference":"%1","total_amount":100.0000})").arg(referencia).toUtf8(), doc),
        200);
    return JsonTexto(doc, QStringLiteral("id"));
  }
  // Gives an empty text when no order has the reference, which differs from both "opened" and
  // "closed".
  QString EstadoOrden(const QString& referencia) {
    TJsonDocumento doc;
    EXPECT_EQ(Pedir("GET", QStringLiteral("/merchant_orders?external_reference=") + referencia, {}, doc), 200);
    const TJsonValor* e = JsonMiembro(doc, "elements");
    return e && e->IsArray() && !e->Empty() ? JsonTexto((*e)[0], QStringLiteral("status")) : QString();
  }
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  QString base;
};

TEST_F(DemoMercadoPago, LaOrdenDeLaCajaSePagaTrasLaDemora) {
  const QString id = Orden(QStringLiteral("R1"));
  EXPECT_EQ(Orden(QStringLiteral("R1")), id);  // the same reference: the same order
  EXPECT_EQ(EstadoOrden(QStringLiteral("R1")), QStringLiteral("opened"));
  // Exactly the configured delay: the payment is due at 3000 ms, not only after it.
  reloj->Avanzar(3000);
  EXPECT_EQ(EstadoOrden(QStringLiteral("R1")), QStringLiteral("closed"));
  TJsonDocumento doc;
  ASSERT_EQ(Pedir("GET", QStringLiteral("/merchant_orders?external_reference=R1"), {}, doc), 200);
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("total")), 1);
  // The payment's id can be read only now, because the order has been paid by this point.
  const QString pago = JsonValorComoTexto(doc["elements"][0]["payments"][0]["id"]);
  // Refunded once.
  const QByteArray reembolso = R"({"status": "refunded","status_detail": "refunded"})";
  EXPECT_EQ(Pedir("PUT", QStringLiteral("/payouts/refunds/") + pago, reembolso, doc), 200);
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("status")), QStringLiteral("approved"));
  // The same refund sent again is refused, not answered with a second approval.
  EXPECT_EQ(Pedir("PUT", QStringLiteral("/payouts/refunds/") + pago, reembolso, doc), 400);
}

TEST_F(DemoMercadoPago, UnaOrdenBorradaOReemplazadaNoSePaga) {
  Orden(QStringLiteral("R2"));
  Orden(QStringLiteral("R3"));  // replaces R2 on the till
  TJsonDocumento doc;
  EXPECT_EQ(Pedir("DELETE", QStringLiteral("/mpmobile/instore/qr/1/pv1?access_token=TEST-demo"), {}, doc), 200);
  // 5000 ms is well past the 3000 ms delay, so an order still open was left unpaid because it was
  // replaced or deleted, not because its time had not come.
  reloj->Avanzar(5000);
  EXPECT_EQ(EstadoOrden(QStringLiteral("R2")), QStringLiteral("opened"));
  EXPECT_EQ(EstadoOrden(QStringLiteral("R3")), QStringLiteral("opened"));
  // The first DELETE emptied the till, so there is nothing left to remove.
  EXPECT_EQ(Pedir("DELETE", QStringLiteral("/mpmobile/instore/qr/1/pv1?access_token=TEST-demo"), {}, doc), 404);
}

TEST_F(DemoMercadoPago, ElTerminalPointTomaUnIntentoALaVez) {
  const QString ruta = QStringLiteral("/point/services/integrations/v1?access_token=TEST-demo");
  const QByteArray intento = R"({"amount":10.0000,"description":"x","device_name":"D1","external_reference":"P1"})";
  TJsonDocumento doc;
  ASSERT_EQ(Pedir("POST", ruta, intento, doc), 200);
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("status")), QStringLiteral("OPEN"));
  // The first intent is still unpaid, so the terminal D1 is busy and refuses even an identical
  // one.
  EXPECT_EQ(Pedir("POST", ruta, intento, doc), 409);
  // Paid, the terminal is free again.
  reloj->Avanzar(3000);
  ASSERT_EQ(Pedir("GET", QStringLiteral("/v1/payments/search?external_reference=P1&access_token=TEST-demo"), {}, doc),
            200);
  EXPECT_EQ(JsonTexto(doc["results"][0], QStringLiteral("status")), QStringLiteral("approved"));
  EXPECT_EQ(Pedir("POST", ruta, intento, doc), 200);
}

TEST_F(DemoMercadoPago, SinTokenSeRechaza) {
  TJsonDocumento doc;
  EXPECT_EQ(Pedir("GET", QStringLiteral("/merchant_orders?external_reference=R"), {}, doc, "otro"), 401);
  // This request carries the default token, which the order routes accept, and is refused all the
  // same.
  EXPECT_EQ(Pedir("GET", QStringLiteral("/users/me"), {}, doc), 401);
  // An empty client_id is a malformed request, answered with 400 and not with the 401 of a bad
  // token.
  EXPECT_EQ(
      Pedir("POST", QStringLiteral("/oauth/token"), "grant_type=client_credentials&client_id=&client_secret=s", doc),
      400);
}

}  // namespace
