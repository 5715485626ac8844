#pragma once
// The Mercado Pago REST client: the account's token, the till's in-store QR order, payments and
// merchant orders found by the reference the point of sale gave them, the payment coupon, refunds,
// recent transfers; and the account's store and tills, the till's QR image and the Point card
// terminal's payment intents.
//
// Objects are short-lived and belong to one thread: a caller creates one, copies the credentials
// in (CopiaCredencialesMercadoPago, settings/udatosempresa.h), calls a few operations and drops it.
// No operation raises or shows anything: a failure is its default result ("---", "-1", false, an
// empty text, 0). Log lines begin with "MP" and never carry a token or secret (a token in a URL is
// logged as "access_token=***").
//
// Every request goes to UrlApiMercadoPago (the Point intents to UrlPointMercadoPago); while the
// address is blank the client sends nothing and logs so once.
//
// Requests: a new HTTP client for each; "Content-Type" and "Accept" "application/json" unless said
// otherwise. A GET takes only status 200 (any other is a failure "... status code <n>"); an answer
// whose status text says "HOST NAME RESOLUTION" is a failure. Operations that make three attempts
// repeat a failed request at once, up to three in all; the two that act on the other side
// (CrearPagoPoint, a POST, and Reembolsar, a PUT) repeat it only when the failure proves it never
// left (PeticionNoEnviada), so a lost answer never sends a second intent or refund. Amounts go as
// JSON numbers with exactly four decimals (1234.5 is 1234.5000), whatever the locale.

#include "checkout/utarjetas.h"
#include "payments/core/ucalidadconexion.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>

class tMercadoPago {
public:
  // The merchant order's state as ConsultarOrdenComercial reads it.
  struct TPaymentStatus {
    QString Status;        // the order's "status" ("closed" once paid)
    QString StatusDetail;  // its "status_detail"
  };

  // Resets the program-wide connection ring (every slot -1, counter and percentage 0).
  tMercadoPago();

  QString Client_id;
  QString Client_secret;
  QString Access_token;
  QString User_id;
  QString Payment_id;  // the last payment BuscarPagoPorReferencia or ConsultarOrdenComercial found

  // --- Account, QR orders and payments -----------------------------------------------------

  // With no client id but a stored token (mpAccess_token): that token and mpUser_id, true, no
  // request. Otherwise POST "oauth/token" (a form): Access_token and User_id from the answer and
  // VencimientoTokenMP six hours from now; an answer without a token or an unresolved host sets
  // VencimientoTokenMP to now and forgets mpAccess_token (on the main thread). Three attempts.
  // The caller stores a new token (AsignarTokenMercadoPago) itself.
  bool ObtenerAccessToken();
  // The account's brand name ("company.brand_name"); empty when it has none, "---" without an
  // answer. Three attempts.
  QString ObtenerNombreEmpresa();
  // Puts the till's QR order (the till's one pending order, replaced whole) for the amount plus
  // the cash-out; the order's id, "---" when none was made (OrdenQRCreada tells). Three attempts:
  // the PUT replaces the same till's order under the same reference.
  QString CrearOrdenQR(const QString& Referencia, int Caja, double Importe, double ImporteCashOut);
  // Removes the till's pending QR order; the answer's "status", "-1" without an answer. Three
  // attempts.
  QString BorrarOrdenQR(int Caja);
  // The payments of that external reference: the first approved one (its id into Payment_id and
  // IdPago, its amount and "approved"), or else the status and amount of the last result that had
  // them and IdPago unchanged; Estado empty and Importe 0 when nothing answered. Three attempts.
  void BuscarPagoPorReferencia(const QString& Referencia, double& Importe, QString& IdPago, QString& Estado);
  // The merchant orders of that reference, into Estado and Resultado (Estado, FechaAcreditacion,
  // MontoAcreditado); a "closed" one gives its first payment's id. The only operation that feeds
  // the connection ring. Three attempts.
  void ConsultarOrdenComercial(const QString& Referencia, double& ImportePagado, QString& IdPago,
                               TResultMediosDePago& Resultado, TPaymentStatus& Estado);
  // The coupon text of a payment, lines ended by CR LF; empty when the payment is unknown or its
  // answer lacks what the coupon needs. Three attempts.
  QString ObtenerTicketPago(const QString& IdPago);
  // Refunds the whole payment: true when the answer's "status" is "approved".
  bool Reembolsar(const QString& IdPago);
  // The last three minutes' transfers: the whole answer when one of them is a candidate for the
  // amount (EsTransferenciaCandidata), "-1" otherwise. One attempt.
  QString BuscarTransferenciaReciente(double ImporteEsperado);

  // The expected amount lies within ten per cent of the transfer's, bounds included.
  static bool MontoAproximado(double Candidato, double Esperado);
  // A transfer answers for the amount when MontoAproximado holds and no cash movement carries its
  // reference yet (MovCaja.sRefPago).
  static bool EsTransferenciaCandidata(double ImporteTransferencia, const QString& Referencia, double Esperado);

  // --- Stores, tills, QR image and Point intents -------------------------------------------

  // The id of the store of this branch ("suc" + idSucursal); "-1" when there is none or on any
  // failure.
  QString BuscarSucursal();
  // Creates this branch's store at the store-location settings; true when the request completed.
  bool CrearSucursal();
  // The external id of the till ("pv" + number); "-1" when there is none or on any failure.
  QString ObtenerPOS(int Caja);
  // Creates the till in this branch's store; true when the request completed.
  bool CrearPOS(int Caja);
  // The URL of the till's QR image, asked with the object's token (the stored one while it has
  // none); empty on failure. Records the answer's HTTP status in
  // EstadoHTTPQRMercadoPago (0 without an answer).
  QString ObtenerQRCodigo(int Caja);
  // GET of any address into the stream; true on status 200.
  bool DescargarURL(const QString& Url, QIODevice& Flujo);
  // Sends a payment intent to the Point terminal (mpDevice_Name). The reference is changed in
  // place (no "-", upper case): the payment is searched by it later. The intent's id; the whole
  // answer when the service did not open it; "-1" without an answer.
  QString CrearPagoPoint(QString& Referencia, double Importe);
  // Removes whatever intent waits on the device; the answer's "status", "-1" without an answer.
  // Three attempts.
  QString CancelarPagoPoint(const QString& Dispositivo);

  // Whether the API has an address (UrlApiMercadoPago): without one no Mercado Pago medium is
  // offered and nothing is sent (logged once).
  static bool Configurado();

  // The program-wide ring of the merchant-order queries, which the QR window shows.
  static TCalidadConexion& Calidad();
};

// Whether an order id CrearOrdenQR gave names an order: false for "", "---" and "-1". Every
// caller tests it before showing the QR as payable.
bool OrdenQRCreada(const QString& IdOrden);

// The account's store and tills made ready for QR payments, run by the token thread once a
// token is known: the store when missing, a till for every point of sale of the PuntosVenta table
// that has none (each logged: "Verificando PV n", "POS MP n ya existe." ...), URLQRMercadoPago when
// empty, NombreEmpresaMercadoPago when not known yet. Each of the four goes on when another fails;
// the read of the points of sale is tried again on a locked database up to the data layer's bound
// (iLimiteReintentosBloqueoMs), then logged as "Error al consultar PVs: ". The object carries the
// token (Access_token / User_id as ObtenerAccessToken left them, or as the caller set them).
void PrepararCuentaMercadoPago(tMercadoPago& Cliente);

// --- Program-wide values, safe from any thread --------------------------------------------

// The URL of this till's QR image (the token thread sets it; empty until then).
QString URLQRMercadoPago();
void AsignarURLQRMercadoPago(const QString& Url);
// The HTTP status of the last QR image request; 0 before any answer.
int EstadoHTTPQRMercadoPago();
void AsignarEstadoHTTPQRMercadoPago(int Estado);
// The account's brand name; empty while not known.
QString NombreEmpresaMercadoPago();
void AsignarNombreEmpresaMercadoPago(const QString& Nombre);
// When the token is to be renewed (invalid until a token request).
QDateTime VencimientoTokenMP();
void AsignarVencimientoTokenMP(const QDateTime& Momento);
