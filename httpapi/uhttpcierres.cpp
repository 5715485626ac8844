// The fiscal closing routes.
#include "httpapi/uhttpcierres.h"

#include "data/globales.h"
#include "data/globales_impresion.h"
#include "fiscal/ImpresoraFiscal.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "httpapi/uhttpfilas.h"
#include "platform/excepcion.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"

namespace {

// Compared letter by letter with ProtocoloImpresora to choose the HTTP path.
const QString kProtocoloHasarHTTP = QStringLiteral("HASAR 2DA GEN HTTP");
const QString kImprimiendo = QStringLiteral("Ya se esta imprimiendo un documento. Intente mas tarde.");
// Mask applied to the state bits of the printer's answer; when the bit is set the closing is
// reported as failed.
constexpr quint16 kErrorEjecucion = 0x1000;

// Clears the printing flag this route took, on every way out.
struct TImpresionTomada {
  ~TImpresionTomada() { ImpresionEnCurso.store(false); }
};

enum class TCierre { X, Z };

// The caller is checked first, the printing flag is taken next and the printers are used last, so
// a refused caller neither prints nor holds up another document.
TRespuestaRuta Cierre(TSolicitudHttp& Solicitud, TCierre Tipo) {
  TJsonDocumento d;
  // An empty or unreadable body is passed on as null; the caller can then be accepted only by its
  // headers.
  const bool legible = !Solicitud.Cuerpo.trimmed().isEmpty() &&
                       JsonParsear(Solicitud.Cuerpo.toUtf8(), d, nullptr, TOpcionesJson{false, false, kProfundidadCuerpoHTTP});
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, legible ? &d : nullptr)) return {401, kRespuestaNoAutorizado};

  // The success reply is prepared before printing; a failure replaces it in the catch below.
  QString respuesta = Solicitud.Cuerpo.isEmpty() ? QStringLiteral("{}") : Solicitud.Cuerpo;
  // This return comes before TImpresionTomada exists. Were the guard created first, its destructor
  // would clear the flag of the document that is still printing.
  if (!TomarImpresionEnCurso()) return {200, RespuestaExcepcionCierre(kImprimiendo)};
  TImpresionTomada tomada;
  try {
    // A null driver, or one that ConfigurarImpresora does not accept, skips this step without an
    // error. The HTTP step below is decided separately.
    if (TLazCF* driver = DriverImpresoraFiscal(); driver && ConfigurarImpresora(*driver)) {
      if (Tipo == TCierre::X) {
        driver->CierreX();
      } else {
        TCierreZ cierre;
        driver->CierreZ(cierre);
      }
    }
    if (ProtocoloImpresora == kProtocoloHasarHTTP) {
      EstablecerHostImpresoraFiscal(IPImpresora);
      // The parsed answer is a value: it is freed on every way out.
      if (Tipo == TCierre::X) {
        const TJsonDocumento r = TImpresoraFiscal::CerrarJornadaFiscalX();
        // An answer of the wrong shape and one with the error bit end in the same message; the Z
        // branch tells them apart.
        if (!EsRespuestaCerrarJornadaFiscalX(r) || (EstadoFiscalCerrarJornadaFiscalX(r).Bits() & kErrorEjecucion) != 0)
          throw Excepcion(QStringLiteral("No se pudo hacer el Cierre X en la impresora fiscal Hasar."));
      } else {
        const TJsonDocumento r = TImpresoraFiscal::CerrarJornadaFiscalZ();
        // The shape is checked before the state bits are read, so an unusable answer is reported
        // as a possible connection error.
        if (!EsRespuestaCerrarJornadaFiscalZ(r))
          throw Excepcion(QStringLiteral(
              "No se pudo hacer el Cierre Z en la impresora fiscal Hasar. Posible error de conexión."));
        if ((EstadoFiscalCerrarJornadaFiscalZ(r).Bits() & kErrorEjecucion) != 0)
          throw Excepcion(QStringLiteral("No se pudo hacer el Cierre Z en la impresora fiscal Hasar."));
      }
    }
  } catch (const std::exception& e) {
    // The failure travels in the body; the status stays 200.
    respuesta = RespuestaExcepcionCierre(MensajeDe(e));
  }
  return {200, respuesta};
}

}  // namespace

QString RespuestaExcepcionCierre(const QString& Mensaje) {
  TEscritorJson j;
  // The writer supplies the surrounding quotes and escapes the message, so a printer error with
  // quotes in it still gives valid JSON.
  j.Texto(Mensaje);
  return QStringLiteral("{\"error\": ") + QString::fromUtf8(j.Resultado()) + QStringLiteral(", \"error_code\":\"EXCEPTION\"}");
}

TRespuestaRuta EndpointCierreX(TSolicitudHttp& Solicitud) { return Cierre(Solicitud, TCierre::X); }
TRespuestaRuta EndpointCierreZ(TSolicitudHttp& Solicitud) { return Cierre(Solicitud, TCierre::Z); }

void InstalarRutasCierresHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("cierrex"), TAccesoRuta::Mozo, EndpointCierreX);
  Rutas.InstalarPOST(QStringLiteral("cierrez"), TAccesoRuta::Mozo, EndpointCierreZ);
}
