#pragma once
// A table's bill paid by Mercado Pago QR from the guest's own phone, over the HTTP server:
//
// - "generar-qr-pago" / "generarqrwebjwt" (EndpointGenerarQRPago): the guest's payment page asks
//   for a link with {"mesa", "total"}; the server puts a QR order on the table's till, lists the
//   payment in PagosQRPendientes and answers the QR image (through the image proxy) with a signed
//   token that lives five minutes;
// - "validar-pago" / "validarpagowebjwt" (ValidarPagoWebJWT): the page asks with {"token"} whether
//   that payment is approved; the first "approved" uses the token up;
// - "abrirpagompqr" (EndpointAbrirPagoMPQR) and "consultarpagompqr" (EndpointConsultarPagoMPQR):
//   the table page opens and follows a payment of its own reference, each request carrying an
//   encrypted proof that must decrypt, under the first 16 characters of "sfecha", to a text whose
//   first 16 characters end with the table number.
//
// The four are open to anyone on purpose (the guest's page holds no secret) and store no sale:
// what bounds them is the bill check. A link or a QR order is placed only for a table with an open
// order (its Pedidos row without idVenta), read under CriticalSectionPedidos, and only for an
// amount within 0.01 of that order's rTotBruto; anything else is refused before Mercado Pago is
// asked or the list is touched. The proof is checked but is not authentication.
//
// Replies are JSON with one blank after each colon and comma, values escaped, status 200 unless a
// route says otherwise below; a body that is not JSON gets ParsearCuerpoHTTP's 400 (but for
// "consultarpagompqr", which always answers). Amounts in replies and tokens are written with a
// point, whatever the locale.

#include "httpapi/uhttprutas.h"

#include <QByteArray>
#include <QString>

class TSecretoInstalacion;

// The fixed part of the links' signing key: 25 letters and digits made at first use from the
// cryptographic generator, kept in "clave_firma_pago_web" of the data folder (readable by the user
// alone) and never logged. Only this server signs and checks links, so no other party needs it.
TSecretoInstalacion& TextoFirmaPagoWeb();
// The links' HMAC key: TextoFirmaPagoWeb followed by the company id (idEmpresa), built on each use.
QString ClaveFirmaPagoWeb();

// The token of a payment link: header, payload and HMAC-SHA-256 signature under ClaveFirmaPagoWeb,
// each as unpadded URL-safe Base64, joined by ".". The payload is
// {"mesa":M,"total":T,"ref":"R","iat":I,"exp":I+300,"nonce":"N"} with the total written "0.00",
// iat the clock's local date and time counted as seconds since 1970 as if it were UTC, and a nonce
// of 16 characters. Raises only when the random generator fails.
QString GenerarJWTPagoMesa(int Mesa, const QString& Referencia, double Total);

// The reference of a new link: "WEB_" + yyyyMMddHHmmss + "_" + table + "_" + 6 random characters.
QString ReferenciaPagoWeb(int Mesa);

// Decrypts the first 16-byte block of the Base64 text Datos with AES-128-CBC, no padding, under the
// first 16 bytes of Clave and the initialisation vector VectorInicialPruebaMesa (16 bytes); the
// block as 16 Latin-1 characters. Raises Excepcion when the key has fewer than 16 characters, the
// vector is not 16 bytes (it is empty until the installation sets it), Datos is not Base64 or
// decodes to fewer than 16 bytes, or the cipher fails.
QString DesencriptarDatosAES(const QString& Datos, const QString& Clave);

// Whether a table page's proof holds: Datos decrypted under the first 16 characters of Fecha gives
// a text whose first 16 characters end with Mesa in decimal. A decryption failure is a mismatch
// (logged; the empty vector only once). Never raises.
bool PruebaDeMesaValida(const QString& Fecha, const QString& Datos, int Mesa);

// The bill of a table: rTotBruto of its open order, read under CriticalSectionPedidos; false when
// the table has no open order (table 0 and below never have one). Raises when the database cannot
// be read.
[[nodiscard]] bool CuentaDeMesa(int Mesa, double& Total);

// "generar-qr-pago": {"mesa": integer, "total": number}. Replies:
// {"error": false, "qr": "http://<local address>:8000/imagenes?url=<till image>", "token": "...",
//  "referencia": "WEB_...", "estado": "pendiente"} once the order is placed and listed;
// {"error": true, "mensaje": "El importe no coincide con la cuenta de la mesa."} for a table without
// an open order or an amount more than 0.01 from its bill (nothing sent, nothing listed);
// {"error": true, "mensaje": "Error al generar QR en MP"} when Mercado Pago gave no order or image.
// A missing or mistyped member raises (the dispatcher's 500).
TRespuestaRuta EndpointGenerarQRPago(TSolicitudHttp& Solicitud);

// "validar-pago": {"token": text}. Replies "token_ya_usado", "token_invalido" (malformed, badly
// signed or expired), "pending", "approved" (the pending payment moves to reported and the token is
// used up), "approved" with "Pago ya procesado anteriormente", "datos_no_coinciden" with the debug
// object, or "referencia_no_encontrada" with the count of listed payments. A missing token raises.
TRespuestaRuta ValidarPagoWebJWT(TSolicitudHttp& Solicitud);

// "abrirpagompqr": {"imesa", "rtotal", "sreferencia", "sfecha", "sdata"}. A missing or mistyped
// member: 400 {"error": ...}, nothing listed. A failed proof: {"error": true, "estado":
// "errorconexion"}. No open order or another amount: {"error": true, "estado": "errorenviarpago",
// "mensaje": "El importe no coincide con la cuenta de la mesa."}. Otherwise the till's pending QR
// order is removed, a new one placed and, once its order and image are known, the payment is
// listed and the reply is {"error": false, "estado": "<QR image through the proxy>"}; else
// {"error": true, "estado": "errorenviarpago"}.
TRespuestaRuta EndpointAbrirPagoMPQR(TSolicitudHttp& Solicitud);

// "consultarpagompqr": the same five members. {"error": false, "estado": "aprobado"} once the
// Mercado Pago thread approved the reference's payment (it is then marked reported), {"error":
// true, "estado": "pendiente"} while it waits, "errorconexion" for a failed proof, and
// "errornoencontrado" for an unknown reference or any failure, a body that is not JSON included.
// Never raises.
TRespuestaRuta EndpointConsultarPagoMPQR(TSolicitudHttp& Solicitud);

// Installs the six routes, open to every caller.
void InstalarRutasPagosQRHTTP(TRutasHttp& Rutas);
