// The Mercado Pago REST client against pagos-local's Mercado Pago routes (its demo, or answers a
// test queues), on the fixed clock: the token, QR orders, payment and merchant-order searches with
// the connection ring, coupons, refunds, transfers, stores, tills, the QR image and Point intents.
#include "tests/payments/mercadopago_prueba.h"

#include <QBuffer>
#include <QLocale>

namespace {

using PruebasHttp::TMomentoFallo;

const char kBusqueda[] = "/v1/payments/search";

using MercadoPagoCliente = EntornoMercadoPago;

TEST_F(MercadoPagoCliente, LaBusquedaPorReferenciaDaElPrimerPagoAprobado) {
  Encolar("GET", kBusqueda,
          Json(R"({"paging":{"total":2},"results":[{"id":111,"status":"rejected","transaction_amount":900},)"
               R"({"id":222,"status":"approved","transaction_amount":1000.5},)"
               R"({"id":333,"status":"approved","transaction_amount":7}]})"));
  tMercadoPago mp = Cliente();
  double importe = -1;
  QString idPago = QStringLiteral("previo");
  QString estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("REF 1&x"), importe, idPago, estado);
  EXPECT_EQ(estado, QStringLiteral("approved"));
  EXPECT_DOUBLE_EQ(importe, 1000.5);
  EXPECT_EQ(idPago, QStringLiteral("222"));
  EXPECT_EQ(mp.Payment_id, QStringLiteral("222"));
  const auto p = Peticiones("GET", kBusqueda);
  ASSERT_EQ(p.size(), 1);
  // The reference travels as one value, and the token as the query parameter.
  EXPECT_EQ(p[0].Parametro(QStringLiteral("external_reference")), QStringLiteral("REF 1&x"));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
  EXPECT_TRUE(EnLog(QStringLiteral("MP QR Get: ")));
  EXPECT_TRUE(EnLog(QStringLiteral("access_token=***")));

  // None approved: the last status and amount, the caller's id left as it was.
  Encolar("GET", kBusqueda,
          Json(R"({"paging":{"total":2},"results":[{"id":1,"status":"rejected","transaction_amount":5},)"
               R"({"id":2,"status":"in_process","transaction_amount":6}]})"));
  idPago = QStringLiteral("previo");
  mp.BuscarPagoPorReferencia(QStringLiteral("R2"), importe, idPago, estado);
  EXPECT_EQ(estado, QStringLiteral("in_process"));
  EXPECT_DOUBLE_EQ(importe, 6);
  EXPECT_EQ(idPago, QStringLiteral("previo"));
  EXPECT_TRUE(mp.Payment_id.isEmpty());
}

TEST_F(MercadoPagoCliente, LaBusquedaReintentaHastaTresVecesYSinRespuestaDaLoVacio) {
  Encolar("GET", kBusqueda, Json(R"({"message":"boom"})", 500), 2);
  Encolar("GET", kBusqueda, Json(R"({"paging":{"total":1},"results":[{"id":9,"status":"approved","transaction_amount":3}]})"));
  tMercadoPago mp = Cliente();
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  EXPECT_EQ(idPago, QStringLiteral("9"));
  EXPECT_EQ(Peticiones("GET", kBusqueda).size(), 3);

  pagos->Pagos().OlvidarPeticiones();
  Encolar("GET", kBusqueda, Json("{}", 503), 3);
  idPago.clear();
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  EXPECT_EQ(Peticiones("GET", kBusqueda).size(), 3);
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(importe, 0);
  EXPECT_TRUE(idPago.isEmpty());
}

TEST_F(MercadoPagoCliente, SinDireccionDeLaApiNoSeEnviaNada) {
  UrlApiMercadoPago.clear();
  tMercadoPago mp = Cliente();
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  EXPECT_EQ(mp.CrearOrdenQR(QStringLiteral("R"), 12, 100, 0), QStringLiteral("---"));
  EXPECT_FALSE(mp.Reembolsar(QStringLiteral("5")));
  EXPECT_TRUE(pagos->Pagos().Peticiones().isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("MP: sin dirección de su API (UrlApiMercadoPago)")));
}

}  // namespace
