#pragma once
// The Panama e-invoice provider's client. In Panama the electronic invoices go to a provider that
// relays them to the tax office, not to the Argentine web services: a POST of any JSON request to
// one of its operations, with retries, and the lookup of an issued document by its CUFE.
//
// The gateway is the setting ServidorFEPanamaProduccion when the point of sale's bFEEnProduccion
// is on, otherwise ServidorFEPanamaPruebas (settings/variables_configuracion.h); an operation's
// address is the gateway, "/mdl18/" and the operation's name. The keys are the point of sale's
// account (DatosFEPanama, settings/udatosempresa.h): apiKey and subscriptionKey travel as headers
// and are never logged; an empty key is sent as an empty header value.
//
// Both routines run on the caller's thread and block it (three attempts of up to 5 s to connect
// and 30 s of silence each, two pauses of 3 s through Pausar, data/reloj.h); they keep no state.

#include <QByteArray>
#include <QString>

struct TResultadoEndpoint {
  int CodigoEstado = 0;    // the HTTP status of the answer; 500 when none came
  QString TextoRespuesta;  // the answer's body as received, or the final error message
};

// A lookup's answer: the processing date and the authorisation protocol, as the provider gives
// them; empty when none was received.
struct TfeConsFEResult {
  QString dFecProc, dProtAut;
};

inline constexpr int kIntentosFEPanama = 3;
inline constexpr int kPausaFEPanamaMs = 3000;
inline constexpr int kConexionFEPanamaMs = 5000;
inline constexpr int kLecturaFEPanamaMs = 30000;

inline const QString kOperacionRecepcionFEPanama = QStringLiteral("feRecepFEDGI");
inline const QString kOperacionConsultaFEPanama = QStringLiteral("feConsFE");
inline const QString kServidorFEPanamaNoConfigurado =
    QStringLiteral("No está configurado el servidor del proveedor de Factura Electrónica de Panamá.");

// The address of an operation at the gateway bFEEnProduccion chooses: the gateway (with
// "https://" in front when it names no scheme, one trailing "/" dropped), "/mdl18/" and the
// operation. Empty when that gateway's setting is empty.
QString DireccionOperacionFEPanama(const QString& Operacion);

// Posts the request to the operation and fills the result; never raises. Any HTTP status is an
// answer, returned after that one attempt (4xx and 5xx too: the caller decides). A transport
// failure is retried up to three attempts in all, with a pause of 3 s after the first and the
// second; when none answers: 500 and "Error al enviar Factura Electronica después de 3 intentos.
// Último error: " + the last failure's text. An empty gateway: 500 and
// kServidorFEPanamaNoConfigurado at once, nothing sent. The request and the answer are not
// logged here (the caller does that); each attempt logs its "PANAMA: " lines.
void EnviarDocumentoPanamaFE(const QString& Request, const QString& Operacion, TResultadoEndpoint& Resultado);

// The JSON text of a lookup: {"gCompanyCode": the company code, "dCUFE": the CUFE}.
QByteArray PeticionConsultaFEPanama(const QString& CompanyCode, const QString& CUFE);

// Looks the document up by its CUFE (operation "feConsFE", the account's companyCode). With
// bFEEnProduccion off it returns at once, sending nothing and leaving the result as the caller
// filled it. Otherwise the result is emptied; a status other than 200 leaves it empty and is no
// error. A 200 answer that is not JSON, or that lacks Data, its first element, dFecProc or
// dProtAut, raises Excepcion (a member read before the missing one keeps its value).
void ConsultarFEPanama(const QString& CUFE, TfeConsFEResult& Resultado);
