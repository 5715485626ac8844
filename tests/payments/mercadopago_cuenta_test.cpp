// The Mercado Pago account's store and tills, the till's QR image and the Point terminal's payment
// intents, against pagos-local's Mercado Pago routes; and the hooks the client installs.
#include "tests/payments/mercadopago_prueba.h"

#include "payments/mercadopago/uinstalarmercadopago.h"
#include "platform/json.h"
#include "settings/uproveedorespago.h"

#include <QBuffer>

namespace {

using PruebasHttp::TMomentoFallo;

// Adds to the Mercado Pago fixture what the account setup reads: the tills table, the store's
// address and the name of the Point terminal.
class MercadoPagoCuenta : public EntornoMercadoPago {
protected:
  void SetUp() override {
    EntornoMercadoPago::SetUp();
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, idSucursal INTEGER)"));
    // Till 12 appears twice on purpose: the setup must treat equal numbers as one till and create
    // it once.
    Ejecutar(QStringLiteral("INSERT INTO PuntosVenta VALUES ('a', 12, 3), ('b', 12, 3), ('c', 13, 3)"));
    MercadoPagoCalleNumero = QStringLiteral("1234");
    // The quotes in the street name would break the JSON if they were put into the body unescaped.
    MercadoPagoCalle = QStringLiteral("Av. \"Siempre\" Viva");
    MercadoPagoCiudad = QStringLiteral("Rosario");
    MercadoPagoProvincia = QStringLiteral("Santa Fe");
    MercadoPagoLatitud = -32.9468;
    MercadoPagoLongitud = -60.6393;
    MercadoPagoReferencia = QStringLiteral("Frente a la plaza");
    mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1495357742");
  }
};

TEST_F(MercadoPagoCuenta, LaPreparacionCreaSoloLaSucursalYLasCajasQueFaltan) {
  tMercadoPago mp = Cliente();
  // The store and till 13 exist already.
  ASSERT_TRUE(mp.CrearSucursal());
  ASSERT_TRUE(mp.CrearPOS(13));
  // The requests that built the starting state are forgotten, so the counts below belong to the
  // setup alone.
  pagos->Pagos().OlvidarPeticiones();

  PrepararCuentaMercadoPago(mp);
  EXPECT_TRUE(Peticiones("POST", "/users/.*/stores").isEmpty());
  const auto creadas = Peticiones("POST", "/pos");
  ASSERT_EQ(creadas.size(), 1);
  // The body is compared byte for byte, with its CRLF line ends and member order. The till is tied
  // to its store by external_store_id, which must be the external id the store was created with.
  EXPECT_EQ(creadas[0].Cuerpo, QByteArray("{\r\n\"name\": \"pv12\",\r\n\"fixed_amount\": true,\r\n\"category\": 621102,\r\n"
                                          "\"external_store_id\": \"suc3\",\r\n\"external_id\": \"pv12\"\r\n}"));
  EXPECT_TRUE(creadas[0].Cabecera("Content-Type") != "application/json");
  const auto buscadas = Peticiones("GET", "/users/.*/stores/search");
  ASSERT_EQ(buscadas.size(), 1);
  EXPECT_EQ(buscadas[0].Ruta, QStringLiteral("/users/123456789/stores/search"));
  EXPECT_EQ(buscadas[0].Parametro(QStringLiteral("external_id")), QStringLiteral("suc3"));
  // Till 12 looked up, created, then its QR read; till 13 looked up only.
  EXPECT_EQ(Peticiones("GET", "/pos").size(), 3);
  // The address kept is the one of till 12, the till this setup had to create.
  EXPECT_EQ(URLQRMercadoPago(), pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  EXPECT_EQ(EstadoHTTPQRMercadoPago(), 200);
  EXPECT_EQ(NombreEmpresaMercadoPago(), QStringLiteral("Demo Mostrova"));
  EXPECT_TRUE(EnLog(QStringLiteral("ObtenerPOS: No se encontró el POS 12: ")));
  EXPECT_TRUE(EnLog(QStringLiteral("ObtenerPOS: POS 13 encontrado")));

  // Once ready, a second pass creates nothing and keeps the address and name.
  pagos->Pagos().OlvidarPeticiones();
  // The state is kept outside the client object, in what the free functions return, so a second
  // pass needs just one lookup for each of the two tills.
  PrepararCuentaMercadoPago(mp);
  EXPECT_TRUE(Peticiones("POST").isEmpty());
  EXPECT_TRUE(Peticiones("GET", "/users/me").isEmpty());
  EXPECT_EQ(Peticiones("GET", "/pos").size(), 2);
}

TEST_F(MercadoPagoCuenta, LaSucursalSeCreaConSuUbicacion) {
  tMercadoPago mp = Cliente();
  // The text "-1" is how a search that finds no store answers.
  EXPECT_EQ(mp.BuscarSucursal(), QStringLiteral("-1"));
  ASSERT_TRUE(mp.CrearSucursal());
  const auto p = Peticiones("POST", "/users/.*/stores");
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/users/123456789/stores"));
  // The start is checked as raw text for its layout; the rest is parsed, so that the values count
  // and not their spacing.
  EXPECT_TRUE(p[0].Cuerpo.startsWith("{\r\n\"name\": \"Sucursal 3\",\r\n\"location\": {\r\n\"street_number\": \"1234\",\r\n"));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(p[0].Cuerpo, doc));
  // Reading the street back with its quotes proves that they were escaped on the way out.
  EXPECT_EQ(JsonTexto(doc["location"], QStringLiteral("street_name")), QStringLiteral("Av. \"Siempre\" Viva"));
  // The coordinates must keep their sign and decimals through the text of the body; a decimal
  // comma would not parse.
  EXPECT_DOUBLE_EQ(JsonNumero(doc["location"], QStringLiteral("latitude")), -32.9468);
  EXPECT_DOUBLE_EQ(JsonNumero(doc["location"], QStringLiteral("longitude")), -60.6393);
  EXPECT_EQ(JsonTexto(doc["location"], QStringLiteral("reference")), QStringLiteral("Frente a la plaza"));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("external_id")), QStringLiteral("suc3"));
  EXPECT_FALSE(mp.BuscarSucursal().isEmpty());
  // The search answers in two steps of meaning: non-empty, and other than "-1", is a store that
  // was found.
  EXPECT_NE(mp.BuscarSucursal(), QStringLiteral("-1"));
}

TEST_F(MercadoPagoCuenta, ElEstadoDelQRSeGuardaTambienSinRespuestaOConRechazo) {
  tMercadoPago mp = Cliente();
  // The name fails to resolve before anything is sent, so there is no HTTP status and 0 is stored.
  // The service never sees this request, which is why the count further down is 1 for two calls.
  PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/pos", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  EXPECT_TRUE(mp.ObtenerQRCodigo(12).isEmpty());
  EXPECT_EQ(EstadoHTTPQRMercadoPago(), 0);
  Encolar("GET", "/pos", Json(R"({"error":"bad_request","status":400})", 400));
  EXPECT_TRUE(mp.ObtenerQRCodigo(12).isEmpty());
  EXPECT_EQ(EstadoHTTPQRMercadoPago(), 400);
  EXPECT_TRUE(EnLog(QStringLiteral("Obtener QR Codigo HTTP: 400")));
  // One attempt each.
  EXPECT_EQ(Peticiones("GET", "/pos").size(), 1);

  // The image itself.
  ASSERT_TRUE(mp.CrearSucursal());
  // The store is created first because the till refers to it.
  ASSERT_TRUE(mp.CrearPOS(12));
  const QString url = mp.ObtenerQRCodigo(12);
  ASSERT_FALSE(url.isEmpty());
  // The image is written to a device that the caller has already opened.
  QBuffer imagen;
  imagen.open(QIODevice::WriteOnly);
  EXPECT_TRUE(mp.DescargarURL(url, imagen));
  // The PNG signature is checked so that an error page saved as an image would not pass.
  EXPECT_TRUE(imagen.data().startsWith("\x89PNG"));
  QBuffer nada;
  nada.open(QIODevice::WriteOnly);
  EXPECT_FALSE(mp.DescargarURL(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/no-existe"), nada));
  // An address that names a local file gives false, just as a path the service doesn't have.
  EXPECT_FALSE(mp.DescargarURL(QStringLiteral("file:///etc/passwd"), nada));
}

// A correct answer with an empty list is treated like a till not found, and the log carries the
// whole answer.
TEST_F(MercadoPagoCuenta, ObtenerPOSConResultadosVaciosDaMenosUno) {
  Encolar("GET", "/pos", Json(R"({"results":[],"paging":{"total":0}})"));
  tMercadoPago mp = Cliente();
  EXPECT_EQ(mp.ObtenerPOS(12), QStringLiteral("-1"));
  EXPECT_TRUE(EnLog(QStringLiteral(R"(ObtenerPOS: No se encontró el POS 12: {"results":[],"paging":{"total":0}})")));
}

// --- Point intents ----------------------------------------------------------------------------

const char kIntentos[] = "/point/services/integrations/v1";

// Follows one terminal through an intent, a refusal while it is busy, a cancel and a new intent.
TEST_F(MercadoPagoCuenta, ElIntentoPointCambiaLaReferenciaYCortaLaDescripcion) {
  tMercadoPago mp = Cliente();
  // The argument is changed by the call: hyphens are removed and letters made capitals, so 1a2b-3c
  // becomes 1A2B3C. The caller must keep the new value, since the payment is later searched by it.
  QString referencia = QStringLiteral("1a2b-3c");
  const QString id = mp.CrearPagoPoint(referencia, 1234.5);
  EXPECT_EQ(referencia, QStringLiteral("1A2B3C"));
  EXPECT_FALSE(id.isEmpty());
  // toLongLong gives 0 for text that is no number, so this rules out an error body as well as
  // "-1".
  EXPECT_GT(id.toLongLong(), 0);
  const auto p = Peticiones("POST", kIntentos);
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
  // The amount goes with four decimals, 1234.5 as 1234.5000, and the description is cut to 18
  // characters, which here falls inside the business name.
  EXPECT_EQ(p[0].Cuerpo, QByteArray(R"({"amount":1234.5000,"description":"COMPRA EN Kiosco S",)"
                                    R"("device_name":"PAX_A910__SMARTPOS1495357742","cc_type":"credit_card",)"
                                    R"("external_reference":"1A2B3C"})"));
  EXPECT_TRUE(EnLog(QStringLiteral("MP Point Post: ")));

  // The device holds that intent: a second is refused and its answer handed over as it came.
  QString otra = QStringLiteral("x-y");
  // A caller can't take a non-empty result for success: a refusal comes back as the service's own
  // text.
  const QString rechazo = mp.CrearPagoPoint(otra, 10);
  EXPECT_TRUE(rechazo.contains(QStringLiteral("device_busy"))) << rechazo.toStdString();
  EXPECT_EQ(Peticiones("POST", kIntentos).size(), 2);

  // Cancelled, the device takes a new one; the cancelled payment is never made.
  EXPECT_EQ(mp.CancelarPagoPoint(mpDevice_Name), QStringLiteral("CANCELED"));
  const auto b = Peticiones("DELETE");
  ASSERT_EQ(b.size(), 1);
  EXPECT_EQ(b[0].Ruta, QStringLiteral("/point/services/integrations/v1/attempt/device/PAX_A910__SMARTPOS1495357742"));
  // Ten seconds on the test clock leave time for an approval, so the empty status means that the
  // cancelled intent produced no payment.
  reloj->Avanzar(10000);
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("1A2B3C"), importe, idPago, estado);
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_GT(mp.CrearPagoPoint(otra, 10).toLongLong(), 0);
}

// What happens after a failure depends on whether the request may have arrived. With the answer
// lost, the terminal may already hold the intent, so it is not repeated and the result is "-1".
TEST_F(MercadoPagoCuenta, UnIntentoConSuRespuestaPerdidaNoSeEnviaDosVeces) {
  pagos->Pagos().PerderRespuesta(kProveedor, "POST", kIntentos, 1);
  tMercadoPago mp = Cliente();
  QString referencia = QStringLiteral("abc-1");
  EXPECT_EQ(mp.CrearPagoPoint(referencia, 50), QStringLiteral("-1"));
  EXPECT_EQ(Peticiones("POST", kIntentos).size(), 1);
  // Never sent: tried again.
  PruebasHttp::ArmarFalloPeticion("POST", "/mercadopago/point/.*", 1, TTipoFallo::TiempoAgotadoConexion,
                                  TMomentoFallo::AntesDeEnviar);
  // The terminal still holds the intent whose answer was lost, so it must be freed first. The
  // fault armed above applies to POST and leaves this DELETE alone.
  EXPECT_EQ(mp.CancelarPagoPoint(mpDevice_Name), QStringLiteral("CANCELED"));
  QString otra = QStringLiteral("abc-2");
  EXPECT_GT(mp.CrearPagoPoint(otra, 50).toLongLong(), 0);
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  // The service saw the intent with the lost answer and the final successful one. The attempt that
  // timed out while connecting never arrived, so repeating it could not charge twice.
  EXPECT_EQ(Peticiones("POST", kIntentos).size(), 2);
}

// With no address set, both calls give "-1" and log the reason without sending anything.
TEST_F(MercadoPagoCuenta, SinDireccionDelPointNoSeEnviaElIntento) {
  UrlPointMercadoPago.clear();
  tMercadoPago mp = Cliente();
  QString referencia = QStringLiteral("a-b");
  EXPECT_EQ(mp.CrearPagoPoint(referencia, 5), QStringLiteral("-1"));
  EXPECT_EQ(mp.CancelarPagoPoint(mpDevice_Name), QStringLiteral("-1"));
  EXPECT_TRUE(pagos->Pagos().Peticiones().isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("MP: sin dirección de su API (UrlPointMercadoPago)")));
}

// --- Hooks ------------------------------------------------------------------------------------

TEST_F(MercadoPagoCuenta, ElReembolsoInstaladoUsaElTokenGuardado) {
  // The table of providers is shared by the whole program, so it is saved here and put back at the
  // end.
  const TProveedoresPago guardados = ProveedoresPago();
  InstalarProveedoresMercadoPago();
  tMercadoPago mp = Cliente();
  // A refund needs a payment that was approved: the order is created, the clock moves 5 s and the
  // search by reference then gives the payment's id.
  ASSERT_TRUE(OrdenQRCreada(mp.CrearOrdenQR(QStringLiteral("REF-H"), 12, 100, 0)));
  reloj->Avanzar(5000);
  double importe = 0;
  QString id, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("REF-H"), importe, id, estado);
  ASSERT_EQ(estado, QStringLiteral("approved"));
  QString error;
  // The hook takes no token from its caller, just the payment id. A second refund of the same
  // payment is refused, with the reason in error.
  EXPECT_TRUE(MercadoPagoReembolsar(id, error));
  EXPECT_FALSE(MercadoPagoReembolsar(id, error));
  EXPECT_FALSE(error.isEmpty());
  // Other providers' members are kept.
  EXPECT_EQ(bool(ProveedoresPago().PaywayReversar), bool(guardados.PaywayReversar));
  InstalarProveedoresPago(guardados);
}

}  // namespace
