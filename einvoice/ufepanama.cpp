// The Panama e-invoice provider's client (see einvoice/ufepanama.h).

#include "einvoice/ufepanama.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

// Posts JSON requests to the provider's gateway and reads the lookup of one document.
// ConsultarFEPanama builds its body with PeticionConsultaFEPanama and hands it to
// EnviarDocumentoPanamaFE, which gets the address from DireccionOperacionFEPanama and repeats
// IntentoFEPanama until an attempt brings an HTTP answer. Transport failures travel as exceptions
// only as far as that loop, which turns them into a code and a text; a malformed lookup answer is
// raised to the caller instead. The address is fixed once per send, while the keys are read from
// the global account data at each attempt.
const QString kPrefijo = QStringLiteral("PANAMA: ");

// One attempt with a client and a body of its own; raises on a transport failure.
TRespuestaHttp IntentoFEPanama(const QString& Direccion, const QString& Request) {
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = Direccion;
  p.TiempoConexionMs = kConexionFEPanamaMs;
  p.TiempoLecturaMs = kLecturaFEPanamaMs;
  p.Cabeceras = {{"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"api-key", DatosFEPanama.apiKey.toUtf8()},
                 {"ocp-apim-subscription-key", DatosFEPanama.subscriptionKey.toUtf8()}};
  p.Cuerpo = Request.toUtf8();
  return THttpCliente().Enviar(p);
}

// The member as text (a number as its shortest text, null as empty); raises when it is missing.
QString TextoRequerido(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  if (!v)
    throw Excepcion(QStringLiteral("La consulta de Factura Electrónica de Panamá no trae %1.").arg(QLatin1String(Clave)));
  return JsonValorComoTexto(*v);
}

}  // namespace

QString DireccionOperacionFEPanama(const QString& Operacion) {
  QString pasarela = (bFEEnProduccion ? ServidorFEPanamaProduccion : ServidorFEPanamaPruebas).trimmed();
  if (pasarela.isEmpty()) return QString();
  if (!pasarela.contains(QStringLiteral("://"))) pasarela = QStringLiteral("https://") + pasarela;
  // Only one slash is dropped, because the path added next brings its own: "host/" with feConsFE
  // ends in "host/mdl18/feConsFE".
  if (pasarela.endsWith(QLatin1Char('/'))) pasarela.chop(1);
  return pasarela + QStringLiteral("/mdl18/") + Operacion;
}

void EnviarDocumentoPanamaFE(const QString& Request, const QString& Operacion, TResultadoEndpoint& Resultado) {
  const QString direccion = DireccionOperacionFEPanama(Operacion);
  if (direccion.isEmpty()) {
    Resultado.CodigoEstado = 500;
    Resultado.TextoRespuesta = kServidorFEPanamaNoConfigurado;
    EscribirLog(kPrefijo + QStringLiteral("FALLO DEFINITIVO - ") + Resultado.TextoRespuesta);
    return;
  }
  bool exito = false;
  QString ultimoError;
  // Success means that Enviar returned without raising, whatever the status: an answer of 503 sets
  // exito and ends the loop just as 200 does.
  for (int intento = 1; intento <= kIntentosFEPanama && !exito; ++intento) {
    EscribirLog(kPrefijo + QStringLiteral("Intento %1/%2 - URL: ").arg(intento).arg(kIntentosFEPanama) + direccion);
    try {
      const TRespuestaHttp r = IntentoFEPanama(direccion, Request);
      Resultado.CodigoEstado = r.Codigo;
      Resultado.TextoRespuesta = QString::fromUtf8(r.Cuerpo);
      exito = true;
      EscribirLog(kPrefijo + QStringLiteral("Intento %1 exitoso - Código: %2").arg(intento).arg(r.Codigo));
    } catch (const std::exception& e) {
      ultimoError = MensajeDe(e);
      EscribirLog(kPrefijo + QStringLiteral("Intento %1 falló - Error: ").arg(intento) + ultimoError);
      // No pause follows the last attempt, so three failures wait twice, 6 seconds in all, on top
      // of their own timeouts.
      if (intento < kIntentosFEPanama) {
        EscribirLog(kPrefijo + QStringLiteral("Esperando %1 segundos antes de reintentar...").arg(kPausaFEPanamaMs / 1000));
        Pausar(kPausaFEPanamaMs);
      }
    }
  }
  if (exito) return;
  // This 500 is made here, so the code alone does not tell it from a 500 sent by the server; the
  // text does. ultimoError holds only the last attempt's message, as each failure overwrites the
  // one before.
  Resultado.CodigoEstado = 500;
  Resultado.TextoRespuesta =
      QStringLiteral("Error al enviar Factura Electronica después de %1 intentos. Último error: ").arg(kIntentosFEPanama) +
      ultimoError;
  EscribirLog(kPrefijo + QStringLiteral("FALLO DEFINITIVO - ") + Resultado.TextoRespuesta);
}

QByteArray PeticionConsultaFEPanama(const QString& CompanyCode, const QString& CUFE) {
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("gCompanyCode")).Texto(CompanyCode);
  j.Clave(QStringLiteral("dCUFE")).Texto(CUFE);
  j.TerminarObjeto();
  return j.Resultado();
}

void ConsultarFEPanama(const QString& CUFE, TfeConsFEResult& Resultado) {
  // This return has to come before the reset below, or the values the caller filled in would be
  // lost.
  if (!bFEEnProduccion) return;
  Resultado = TfeConsFEResult{};
  TResultadoEndpoint r;
  EnviarDocumentoPanamaFE(QString::fromUtf8(PeticionConsultaFEPanama(DatosFEPanama.companyCode, CUFE)),
                          kOperacionConsultaFEPanama, r);
  // A send that failed for good also ends here, since it arrives as 500: the caller sees an empty
  // result and no exception.
  if (r.CodigoEstado != 200) return;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(r.TextoRespuesta.toUtf8(), doc, &error))
    throw Excepcion(QStringLiteral("La consulta de Factura Electrónica de Panamá no es válida: ") + error);
  const TJsonValor* datos = JsonMiembro(doc, "Data");
  // The order of the tests matters: the value must be known to be an array, and not an empty one,
  // before its first element is read.
  if (!datos || !datos->IsArray() || datos->Empty() || !(*datos)[0].IsObject())
    throw Excepcion(QStringLiteral("La consulta de Factura Electrónica de Panamá no trae Data."));
  const TJsonValor& primero = (*datos)[0];
  Resultado.dFecProc = TextoRequerido(primero, "dFecProc");
  Resultado.dProtAut = TextoRequerido(primero, "dProtAut");
}
