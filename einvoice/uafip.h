#pragma once
// The tax authority's client: the access tickets of its services and the queries that ask and
// never authorise.
//
// Access tickets. Every call to the e-invoicing and registry services carries a token and a sign
// that the login service (WSAA) hands out for one named service and a limited time. A point of
// sale gets them by signing a login ticket request (a small XML text) as a CMS message with its
// certificate and private key (PuntosVenta.sAfipCrt / sAfipKey), and keeps them so they are
// reused until they expire, across restarts too. Two groups have a ticket of their own:
//   e-invoicing  "wsfe" ("wsmtxca" with UsarWSMTXCA)  CAE, CAEA, informing, queries
//   registry     "ws_sr_constancia_inscripcion"        the taxpayer lookup
// Each group's ticket lives at three levels: the persisted settings (AFIPTOKEN, AFIPSIGN,
// AFIPEXPIRATION and the ...PERSONA ones, stored encrypted in config.json), the client's cache,
// and the current ticket the request builders read (TokenFE, SignFE, TokenPadron, SignPadron).
//
// Threads. The entry points run on the main thread, on the e-invoice worker and on the token
// thread. One lock guards every level of both groups; one login at a time runs per group, and a
// caller that finds a login of its group under way waits for it and then reuses its ticket. A
// fresh ticket is written to config.json at once, on the main thread, after the login's locks are
// released (a worker queues the save to the main thread and does not wait for it).
//
// Secrets. No token, sign, signed request, key or certificate reaches a log line or an error text:
// texts that may quote an answer have the content of their token, sign and in0 elements blanked.

#include "platform/excepcion.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The certificate or the private key of the point of sale is missing.
class EErrorKeyCrt : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// The login was refused or failed, and no usable ticket of the group is held.
class EErrorTokenSign : public Excepcion {
public:
  using Excepcion::Excepcion;
};

// --- The login ticket request and its signature -------------------------------------------------

// The service names of the two groups.
inline const QString kServicioWSFE = QStringLiteral("wsfe");
inline const QString kServicioWSMTXCA = QStringLiteral("wsmtxca");
inline const QString kServicioPadron = QStringLiteral("ws_sr_constancia_inscripcion");

// The login ticket request: the XML declaration, loginTicketRequest with its header (uniqueId,
// generationTime, expirationTime, indented two spaces) and service, lines separated by CRLF. The
// texts are written as given. What is signed is this text with CRLF after every line, the last
// one too (FirmarLoginTicket adds it).
QString CrearLoginTicketRequest(const QString& UniqueId, const QString& GenerationTime, const QString& ExpirationTime,
                                const QString& Servicio);

// A moment as the request writes it: the UTC reading "yyyy-MM-ddTHH:mm:ss.zzz" followed by "Z".
QString TiempoLoginTicket(const QDateTime& Momento);
// The request's generation time (ten minutes before the moment, a margin for a clock a little
// fast) and expiration time (twelve hours after it).
QString GenerationTimeLoginTicket(const QDateTime& Ahora);
QString ExpirationTimeLoginTicket(const QDateTime& Ahora);

// Builds the request for the service now (the program's clock), with a random unique id from
// 1000000 to 9999998, and signs it: an attached CMS (PKCS#7) signed-data message in text mode with
// the signer's certificate and no signed attributes. Returns its Base64 body, the PEM header and
// footer lines dropped, each line followed by CRLF: the in0 of loginCms. Raises Excepcion when
// the certificate or the key cannot be read (an encrypted key is refused, never asked for) or
// the signature fails; the message never holds the key or the certificate.
QString FirmarLoginTicket(const QString& Llave, const QString& Certificado, const QString& Servicio);

// --- Expiry -------------------------------------------------------------------------------------

// The expiration that stands for "no valid ticket": long past.
inline const QString kExpiracionCentinela = QStringLiteral("2000-01-01T00:00:00.000-03:00");

// The instant an expirationTime text names, read with its offset ("-03:00", "Z"; without one, the
// local time); an invalid QDateTime when the text is not such a date-time.
QDateTime InstanteExpiracion(const QString& Expiracion);
// Whether a ticket expiring at that text is still usable at the moment: up to the very instant
// of its expiration, not a millisecond later. An unreadable text counts as expired. The one
// expiry check of the program: the entry points and the client both ask it.
bool TicketVigente(const QString& Expiracion, const QDateTime& Ahora);

// --- The login ----------------------------------------------------------------------------------

// One login for the service, reusing a ticket of its group whose persisted expiration has not
// passed. True with the token and sign of a usable ticket (a fresh one, or the cached one when
// the call failed but the cache still holds one); false with the error text otherwise (already
// free of credentials). Never raises.
[[nodiscard]] bool ObtenerTokenSign(const QString& Llave, const QString& Certificado, QString& Token, QString& Sign,
                                    QString& Error, const QString& Servicio);

// Blanks the content of every token, sign and in0 element in a text, written plainly or
// entity-escaped, with or without a namespace prefix, in any letter case; an element left open
// loses everything after its start tag.
QString OcultarCredenciales(const QString& Texto);

// The company's routes choose the service name of the e-invoicing group.
QString ServicioFacturaElectronica();

// The entry points. For a configured country other than Argentina they do nothing and return
// false. Otherwise true when the group's current ticket is usable: reused while it has not
// expired ("WSFE: Reusando Token, aun no expiro"), or fresh from the login service. Raise
// EErrorKeyCrt "No están configurados la llave (.key) o el certificado (.crt) de AFIP." without
// certificate or key, and EErrorTokenSign "Error al Obtener Token y Sign ARCA: " + the error when
// no ticket can be had; a failure leaves the persisted ticket as it was. After a fresh e-invoicing
// ticket IniciarSesionFE runs the fortnightly CAEA step (InstalarPasoCAEA).
[[nodiscard]] bool IniciarSesionFE();
[[nodiscard]] bool IniciarSesionPadron();

// Forgets the e-invoicing ticket (cache and persisted settings), only while the point of sale
// invoices in production, so that the next sale logs in again. The forgotten ticket is kept
// aside: while it has not expired, a login refused because the authority still holds it
// ("ns1:coe.alreadyAuthenticated") takes it back instead of failing. The registry ticket is never
// touched.
void LimpiarTokenSignAFIP();

// Empties every group's cache and current ticket, the set-aside ticket and the credentials read
// last (tests; the persisted settings are the settings store's).
void OlvidarTicketsAFIP();

// The current tickets and the point of sale's credentials as the last entry point read them
// (empty until then). Copies, read under the tickets' lock.
QString TokenFE();
QString SignFE();
QString TokenPadron();
QString SignPadron();
QString CertificadoAFIP();
QString LlaveAFIP();

// --- The fortnightly CAEA step -------------------------------------------------------------------

// Run with the new ticket after every fresh e-invoicing ticket, on the caller's thread and outside
// the tickets' locks; its failures are its own (the login stays successful). Until one is
// installed the step only logs that it is missing. An empty function uninstalls it.
using TPasoCAEA = std::function<void(const QString& Token, const QString& Sign)>;
void InstalarPasoCAEA(TPasoCAEA Paso);

// Declares the hooks of this unit; the folder's installer runs it.
void DeclararGanchosAFIP();

// --- Queries ------------------------------------------------------------------------------------

// The authority's number of a document code: FCA 1, FCB 6, FCC 11, FCM 51, NCA 3, NCB 8, NCC 13,
// NCM 53; any other code 1.
int32_t CbteTipoAFIP(const QString& TipoComprobante);

struct TFEConsultarUltimoAutorizadoResult {
  bool Exito = false;    // the query completed
  int32_t PtoVta = 0;    // point of sale as answered
  int32_t CbteTipo = 0;  // document type as answered
  int32_t CbteNro = 0;   // last authorised number (0 when none)
  QString MensajeError;  // the itemised service's error text
};

struct TFEConsultarComprobanteResult {
  bool Exito = false;       // the query completed
  QString Resultado;        // "A", "R" ... as answered
  QString CodAutorizacion;  // the CAE
  QString EmisionTipo;      // how the authorisation was given
  QString FchVto;           // the CAE's due date
  QString FchProceso;       // when the authority processed it
  int32_t PtoVta = 0;
  int32_t CbteTipo = 0;
  QString ImpTotal;         // the document's total, a point as decimal separator
  int32_t DocTipo = 0;      // the receiver's document type (80 CUIT, 96 DNI, 99 none)
  int64_t DocNro = 0;       // the receiver's document number
};

struct A5Result {
  QString Nombre;     // first names
  QString Apellido;   // surname, or the company name when the surname is blank
  QString Direccion;  // fiscal address
  QString Localidad;
  QString Provincia;  // the province's name
  QString RazonSocial;
  bool Monotributo = false;           // activities in the simplified regime
  bool ResponsableInscripto = false;  // activities in the general regime
  bool ConsumidorFinal = false;       // none of the other three
  bool Exento = false;                // "IVA EXENTO" among the general-regime taxes
  QStringList ErrorConstancia;        // the registry's own error texts, when it sent any
};

class TAFIPFEv1 {
public:
  // Makes sure the cryptographic library is loaded, then ObtenerTokenSign. Every login goes
  // through it. Never raises.
  [[nodiscard]] static bool IniciarSesion(const QString& Llave, const QString& Certificado, QString& Token,
                                          QString& Sign, QString& Error, const QString& Servicio);

  // The last number the authority authorised for the point of sale and document code (0 when
  // none). With UsarWSMTXCA it is the itemised client's answer (ConsultarUltimoAutorizadoWSMTXCA,
  // einvoice/AFIPConnectorStandalone.h, at the endpoint of bFEEnProduccion), its MensajeError
  // included. Failure (any exception, an answer with Errors) is Exito false; never raises.
  static void UltimoComprobanteAutorizado(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                          const QString& TipoComprobante,
                                          TFEConsultarUltimoAutorizadoResult& Resultado);
  // One authorised document. Exito false on any failure, the fields copied before it kept; never
  // raises. ConsultarComprobanteWSFE takes the document code and always asks WSFEv1.
  // With UsarWSMTXCA the itemised service's binding answers (einvoice/MTXCAService_proxy.h):
  // CodAutorizacion the CAE in decimal, FchVto "yyyy-MM-dd" and FchProceso an xsd:dateTime
  // ("2024-05-10T10:15:30-03:00") as the service writes them, ImpTotal with a point and at least
  // two decimals ("1210.50"), CbteTipo and PtoVta as asked, DocTipo and DocNro the receiver's
  // (codigoTipoDocumento, numeroDocumento); Resultado and EmisionTipo stay empty.
  // An answer without the document is Exito false with every text empty.
  static void ConsultarComprobante(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                   int32_t CbteTipo, int64_t CbteNro, TFEConsultarComprobanteResult& Resultado);
  static void ConsultarComprobanteWSFE(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                       const QString& TipoComprobante, int64_t CbteNro,
                                       TFEConsultarComprobanteResult& Resultado);
  // The service check: true when the call was answered, each flag true when its server answered
  // "OK". Logged as "FEDummy=True; appserver=True; authserver=True; dbserver=True". Never raises.
  static bool FEDummy(bool& AppServer, bool& AuthServer, bool& DbServer);
  // The registry's record of a tax number, asked on behalf of the company's CUIT with the
  // registry ticket. Parts the answer lacks read empty. Raises what the call raises (transport
  // failures, faults).
  static void ConsultarPadron(const QString& Token, const QString& Sign, int64_t CUIT, A5Result& Resultado);
  // The fortnight's CAEA through WSFEv1 (FECAEAConsultar / FECAEASolicitar): einvoice/ucaea.h.
  [[nodiscard]] static bool ConsultarCAEA(const QString& Token, const QString& Sign, int64_t CUIT, int32_t Periodo,
                                          int16_t Orden, QString& CAEA, QString& Vigencia, QString& Error);
  [[nodiscard]] static bool SolicitarCAEA(const QString& Token, const QString& Sign, int64_t CUIT, int32_t Periodo,
                                          int16_t Orden, QString& CAEA, QString& Vigencia, QString& Error);
};
