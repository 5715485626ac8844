// The Panama branch of the checkout's e-invoice step: the sale's document sent to the provider
// and its answer read into the engine; a rejected document kept as a pending one with the
// operator's consent (see einvoice/upasofe.h).
#include "einvoice/upasofe.h"

#include "checkout/ucobrarventa.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "einvoice/ufepanama.h"
#include "einvoice/ufepanama_documento.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>

namespace {

// The document, the status and the answer, each under its heading, one line apiece.
void RegistrarIntercambio(const QByteArray& Documento, int Estado, const QString& Respuesta) {
  EscribirLog(QStringLiteral("FACTURA ELECTRONICA PANAMA - JSON ENVIADO"));
  EscribirLog(QString::fromUtf8(Documento));
  EscribirLog(QStringLiteral("FACTURA ELECTRONICA PANAMA - RESPONSE CODE"));
  EscribirLog(QString::number(Estado));
  EscribirLog(QStringLiteral("FACTURA ELECTRONICA PANAMA - JSON RECIBIDO"));
  EscribirLog(Respuesta);
}

}  // namespace

void TFacturaElectronicaCobro::HacerFacturaElectronicaPanama() {
  if (offline) {
    EscribirLog(QStringLiteral("Modo Offline, se OMITE hacer factura electronica"));
    VerificarModoOffline();
    return;
  }
  TVentaFEPanama venta;
  venta.TipoComprobante = Motor.TipoComprobante;
  venta.Total = Motor.Total;
  venta.TotalNeto = Motor.TotalNeto;
  venta.TotalDescuentos = Motor.TotalDescuentos;
  venta.TotalImpuestos = Motor.TotalImpuestos;
  venta.Renglones = Motor.Renglones;
  venta.Clientes = Motor.Clientes;
  const QByteArray documento = ArmarDocumentoFEPanama(venta);

  TResultadoEndpoint resultado;
  EnviarDocumentoPanamaFE(QString::fromUtf8(documento), kOperacionRecepcionFEPanama, resultado);
  if (resultado.CodigoEstado != 200) {
    RegistrarIntercambio(documento, resultado.CodigoEstado, resultado.TextoRespuesta);
    if (!GuardarComoPSP(resultado.TextoRespuesta)) throw Excepcion(resultado.TextoRespuesta);
    return;
  }
  const TRespuestaFEPanama r = LeerRespuestaFEPanama(resultado.TextoRespuesta);
  Motor.NumeroComprobante = r.NumeroComprobante;
  Motor.UrlCufe = r.UrlCufe;
  Motor.UrlCufeAlternativa = r.UrlCufeAlternativa;
  Motor.CUFE = r.CUFE;
  Motor.ProtocoloAutorizacion = r.ProtocoloAutorizacion;
  Motor.FechaProcesamiento = r.FechaProcesamiento;
  // An authorised document without its protocol still documents the sale; the exchange is kept
  // in the log for the reprint's lookup to fill in.
  if (!r.ProtocoloLeido) RegistrarIntercambio(documento, resultado.CodigoEstado, resultado.TextoRespuesta);
}

bool TFacturaElectronicaCobro::GuardarComoPSP(const QString& Respuesta) {
  EscribirLog(Respuesta);
  if (Motor.SinContingencia) return false;
  LimpiarEtiqueta();
  if (!Motor.VentaDePrueba && !Motor.Desatendido &&
      MensajeModal(QCoreApplication::applicationName(),
                   Respuesta + QStringLiteral("\r\n") + QStringLiteral("¿Desea guardar la venta como PSP?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) != TBoton::Si)
    return false;
  // Numbered after the series' highest stored number, so a pending document never repeats one.
  const QString tipo = Motor.TipoOperacion == 1 || Motor.TipoOperacion == 2 ? QStringLiteral("NCP") : QStringLiteral("PSP");
  const int numero = SiguienteNumeroComprobante(Motor.PuntoVenta.toInt(), tipo);
  Motor.EsPSP = true;
  Motor.TipoComprobante = tipo;
  Motor.NumeroComprobante = numero;
  return true;
}
