// The CAE request: the driver that logs in and chooses the service, and the WSFEv1 builder that
// turns a sale into one FECAESolicitar and reads the authority's answer.

#include "einvoice/ucae.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "einvoice/uafip.h"
#include "einvoice/ucae_wsmtxca.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "platform/dataset.h"
#include "settings/udatosempresa.h"

namespace {

namespace fe = wsfev1_prod;

// This text serves both as the dialog's title and as the prefix of the log line for the answer's
// errors, so a change here shows in both places.
const QString kTituloErrorFE = QStringLiteral("Error en Factura electrónica");
const QString kFinLinea = QStringLiteral("\r\n");

// The operator sees it on the main thread, whichever thread asks.
void MostrarErrorFE(const QString& texto) {
  // The lambda can capture by reference because EnHiloPrincipal waits for it to finish, so the
  // worker stands still until the operator closes the dialog.
  EnHiloPrincipal([&] { (void)MensajeModal(kTituloErrorFE, texto, TTipoMensaje::Error); });
}

// Exact, case-sensitive match. The result decides whether the request carries an associated
// invoice, so a new credit note type must be added here and in TipoFacturaAsociada.
bool EsNotaCredito(const QString& tipo) {
  return tipo == QLatin1String("NCA") || tipo == QLatin1String("NCB") || tipo == QLatin1String("NCC") ||
         tipo == QLatin1String("NCM");
}

// The invoice of the same letter a credit note cancels.
int32_t TipoFacturaAsociada(const QString& tipo) {
  // The final return of 1 covers NCA. It would also answer for an unknown type, so call this only
  // after EsNotaCredito has said yes.
  if (tipo == QLatin1String("NCB")) return 6;
  if (tipo == QLatin1String("NCC")) return 11;
  if (tipo == QLatin1String("NCM")) return 51;
  return 1;
}

qint64 NumeroODefecto(const QString& texto, qint64 defecto) {
  // Empty text and text that is not a whole number both leave ok false: "AB123" yields defecto,
  // "30111222" yields 30111222.
  bool ok = false;
  const qint64 n = texto.toLongLong(&ok);
  return ok ? n : defecto;
}

void AsignarReceptor(fe::FEDetRequest& d, TDataSet& clientes, const QString& documentoComprador) {
  // The two fields are filled in place by reference, and a customer without an identity stops the
  // document before anything is sent.
  if (!ReceptorFE(clientes, documentoComprador, d.DocTipo, d.DocNro))
    throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
}

// The amounts as the log shows them, each line by itself between two rules.
void RegistrarImportes(const QString& tipo, int32_t ptoVta, int32_t numero, const TImportesFE& m) {
  const QString raya = QStringLiteral("-------------------------");
  auto linea = [](const char* texto, double valor) { EscribirLog(QLatin1String(texto) + FormatearImporteFE(valor)); };
  EscribirLog(raya);
  EscribirLog(QStringLiteral("FE %1-%2-%3").arg(tipo).arg(ptoVta).arg(numero));
  linea("FE ImpTotal: ", m.Total);
  linea("FE NetoNoGravado: ", m.NoGravado);
  linea("FE Neto: ", m.Neto);
  linea("FE Exento: ", m.Exento);
  linea("FE ImpTrib: ", m.Tributos);
  // A rate the document lacks is logged as zero, because Alicuota returns an empty entry for it.
  linea("FE IVA21: ", m.Alicuota(21).Importe);
  linea("FE IVA105: ", m.Alicuota(10.5).Importe);
  linea("FE BASE Imponible IVA0: ", m.Alicuota(0).BaseImp);
  linea("FE Interno: ", m.ImpuestosInternos);
  linea("FE OtrosTribBaseImp: ", m.ImpuestosInternos + m.Neto + m.RG5329 + m.PercepcionesIVA + m.IIBB);
  const double internoYNeto = m.ImpuestosInternos + m.Neto;
  // Guards the division when the document has neither internal taxes nor net. Otherwise, internal
  // taxes of 50 on a net of 950 are logged as 50 / 1000 x 100 = 5.
  if (internoYNeto == 0) EscribirLog(QStringLiteral("FE OtrosTribAlic (Interno): Valor no definido"));
  else linea("FE OtrosTribAlic (Interno): ", m.ImpuestosInternos / internoYNeto * 100);
  const double internoYPercepcion = m.ImpuestosInternos + m.RG5329;
  if (internoYPercepcion == 0) EscribirLog(QStringLiteral("FE OtrosTribAlic (Otras Percepciones)): Valor no definido"));
  else linea("FE OtrosTribAlic (Otras Percepciones)): ", m.RG5329 / internoYPercepcion * 100);
  linea("FE OtrosTribImporte (Interno): ", m.ImpuestosInternos);
  linea("FE OtrosTribImporte (Otras Percepciones): ", m.RG5329);
  linea("FE IIBB: ", m.IIBB);
  linea("FE Percepcion IVA: ", m.PercepcionesIVA);
  EscribirLog(raya);
}

// How the answer's failures travel out of the reading, before the table of the request turns
// them into what the caller sees.
class EErroresRespuestaFE : public Excepcion {
public:
  using Excepcion::Excepcion;
};

}  // namespace

void SolicitarCAE(const QString& TipoComprobante, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo,
                  int32_t PtoVta, int32_t UltimoNumero, bool MostrarMensajes, int64_t NumeroAsociado,
                  Currency PercepcionRG5329, const QString& DocumentoComprador, TFEResult& Resultado) {
  QString mensaje;
  bool parcial = false;
  InicializarFEResult(Resultado);
  // A refused login ends in a normal return, not an exception, so a caller must look at
  // Resultado.Aprobado even when nothing was raised.
  if (!IniciarSesionFE()) {
    EscribirLog(QStringLiteral("LoginAfipWSFE NO Inicio sesion"));
    return;
  }
  // The builder works on a copy. If it raises, the assignment after the call is skipped and the
  // caller never sees a half-filled result, such as a CAE from an answer that was then refused.
  TFEResult propio = Resultado;
  if (UsarWSMTXCA)
    SolicitarCAEWSMTXCA(mensaje, parcial, TipoComprobante, Renglones, Clientes, CbteTipo, PtoVta, UltimoNumero,
                        MostrarMensajes, NumeroAsociado, PercepcionRG5329, DocumentoComprador, propio);
  else
    SolicitarCAEWSFE(mensaje, parcial, TipoComprobante, Renglones, Clientes, CbteTipo, PtoVta, UltimoNumero,
                     MostrarMensajes, NumeroAsociado, PercepcionRG5329, DocumentoComprador, propio);
  Resultado = propio;

  if (Resultado.Aprobado) {
    // A full approval passes, and so does a partial one that brought a CAE or a due date; only a
    // partial approval with both empty goes on to the exception.
    if (!parcial || !Resultado.CAE.isEmpty() || !Resultado.CAEFchVto.isEmpty()) return;
    EscribirLog(QStringLiteral("Error Al solicitar CAE: APROBADO PARCIAL"));
    if (MostrarMensajes) MostrarErrorFE(QStringLiteral("Error: APROBADO PARCIAL") + kFinLinea + mensaje);
    throw EDocumentoRechazado(QStringLiteral("Aprobado Parcial"));
  }
  // Reached when the builder returned normally without approval, for instance when
  // SolicitarCAEWSFE got a CAE with a result letter other than A, R or P.
  EscribirLog(QStringLiteral("Error Al solicitar CAE: RECHAZADO"));
  if (MostrarMensajes) MostrarErrorFE(QStringLiteral("Error: RECHAZADO") + kFinLinea + mensaje);
  throw EDocumentoRechazado(QStringLiteral("Rechazado"));
}

void SolicitarCAEWSFE(QString& Mensaje, bool& AprobadoParcial, const QString& TipoComprobante, TDataSet& Renglones,
                      TDataSet& Clientes, int32_t CbteTipo, int32_t PtoVta, int32_t UltimoNumero, bool MostrarMensajes,
                      int64_t NumeroAsociado, Currency PercepcionRG5329, const QString& DocumentoComprador,
                      TFEResult& Resultado) {
  InicializarFEResult(Resultado);
  AprobadoParcial = false;
  Mensaje.clear();

  fe::FECAESolicitar_Type pedido;
  // Token and sign are read here, after the login made by the caller, so that a session renewed by
  // that login is the one sent.
  pedido.Auth.Token = TokenFE();
  pedido.Auth.Sign = SignFE();
  pedido.Auth.Cuit = CUITEmpresaNumero();
  // One document per request: a single detail is added below, and its first and last numbers are
  // equal.
  pedido.FeCAEReq.FeCabReq.CantReg = 1;
  pedido.FeCAEReq.FeCabReq.CbteTipo = CbteTipo;
  pedido.FeCAEReq.FeCabReq.PtoVta = PtoVta;
  fe::FECAEDetRequest& d = pedido.FeCAEReq.FeDetReq.Agregar();

  if (EsNotaCredito(TipoComprobante)) {
    fe::CbteAsoc& a = d.CbtesAsoc.Agregar();
    a.Tipo = TipoFacturaAsociada(TipoComprobante);
    a.PtoVta = idPV;
    a.Nro = NumeroAsociado;
    a.Cuit = QuitarGuionesYEspacios(CampoClienteFE(Clientes, "sCUIT"));
  }
  d.Concepto = 1;
  AsignarReceptor(d, Clientes, DocumentoComprador);
  d.CbteFch = Ahora().date().toString(QStringLiteral("yyyyMMdd"));
  // The number follows the authority's last one: with UltimoNumero 41 the document asks for 42,
  // and Resultado.Numero is set to the same 42 before any answer arrives.
  d.CbteDesde = d.CbteHasta = qint64(UltimoNumero) + 1;
  Resultado.Numero = UltimoNumero + 1;
  d.CondicionIVAReceptorId = CondicionIVAReceptorId(CampoClienteFE(Clientes, "sCondicionIVA"));

  // Computed once and then used for the limit check, the log and the request, so all three see the
  // same amounts. This and the receiver check stay outside the sending try block, so their
  // exceptions reach the caller with their own types.
  const TImportesFE importes = CalcularImportesFE(TipoComprobante, Renglones, PercepcionRG5329);
  try {
    ComprobarMontoMaximoFE(importes.Total);
  } catch (...) {
    Resultado.Aprobado = false;
    throw;
  }
  // A failure while logging the amounts is swallowed: it must not stop the sale's request.
  try {
    RegistrarImportes(TipoComprobante, PtoVta, Resultado.Numero, importes);
  } catch (...) {
    EscribirLog(QStringLiteral("Error al debugtofile en AfipWSFE"));
  }
  LlenarImportesFE(d, importes);
  // Only an FCA carries this optional entry, and only with the setting on; an NCA goes without it.
  if (TipoComprobante == QLatin1String("FCA") && bUtilizarRG4520) {
    fe::Opcional& o = d.Opcionales.Agregar();
    o.Id = QStringLiteral("5");
    o.Valor = QStringLiteral("02");
  }

  try {
    // The response is held by value because r refers into it; the proxy itself is gone at the end
    // of this statement.
    const fe::FECAESolicitarResponse respuesta =
        CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString())->FECAESolicitar(pedido);
    const fe::FECAEResponse& r = respuesta.FECAESolicitarResult;

    QString lineas;
    auto agregar = [&lineas](const QString& linea) { lineas += linea + kFinLinea; };
    // Errors come before the details: when there is one, no CAE is read and the block always
    // leaves by an exception.
    if (r.Errors.Longitud() > 0) {
      for (int i = 0; i < r.Errors.Longitud(); ++i)
        agregar(QString::number(r.Errors.Item(i).Code) + QStringLiteral(" : ") + r.Errors.Item(i).Msg);
      Resultado.Aprobado = false;
      AprobadoParcial = false;
      Resultado.Error = true;
      Mensaje = lineas;
      if (MostrarMensajes) {
        QString texto = Mensaje;
        if (texto.contains(QLatin1String("No aparecio CUIT en lista de relaciones")))
          texto += QStringLiteral(
              "(Verifique en la configuracion de la empresa, el CUIT sea el mismo que el que se dio de "
              "alta para el certificado.)");
        MostrarErrorFE(texto);
      }
      EscribirLog(kTituloErrorFE + QLatin1Char(' ') + Mensaje);
      // The private type sends this to its own handler, which rewraps it as a transport failure.
      // The general handler would show and log the same text a second time.
      throw EErroresRespuestaFE(Mensaje);
    }

    for (int i = 0; i < r.FeDetResp.Longitud(); ++i) {
      const fe::FECAEDetResponse& det = r.FeDetResp.Item(i);
      // Each pass overwrites the last, which is enough for a request with one detail.
      Resultado.CAE = det.CAE;
      Resultado.CAEFchVto = det.CAEFchVto;
      agregar(QStringLiteral("N°%1; CAE: %2; FVTOCAE: %3").arg(i).arg(det.CAE, det.CAEFchVto));
      for (int j = 0; j < det.Observaciones.Longitud(); ++j)
        agregar(QStringLiteral(" *") + QString::number(det.Observaciones.Item(j).Code) + QStringLiteral(" : ") +
                det.Observaciones.Item(j).Msg);
    }
    const QString& resultado = r.FeCabResp.Resultado;
    bool rechazado = false;
    if (resultado == QLatin1String("A")) {
      Resultado.Aprobado = true;
      EscribirLog(QStringLiteral("FE APROBADA: CAE: ") + Resultado.CAE + QStringLiteral(" FVTOCAE: ") +
                  Resultado.CAEFchVto);
      agregar(QStringLiteral("APROBADA"));
    } else if (resultado == QLatin1String("R")) {
      Resultado.Aprobado = false;
      rechazado = true;
      EscribirLog(QStringLiteral("FE RECHAZADA: ") + lineas);
      agregar(QStringLiteral("RECHAZADA"));
    } else if (resultado == QLatin1String("P")) {
      Resultado.Aprobado = true;
      AprobadoParcial = true;
      EscribirLog(QStringLiteral("FE APROBADA PARCIAL: ") + lineas);
      agregar(QStringLiteral("APROBADA PARCIAL"));
    } else {
      // An unknown letter is only noted in the text; Aprobado is left as it was cleared.
      agregar(resultado);
    }
    agregar(r.FeCabResp.Reproceso);
    // Assigned before the checks below raise, so the caller's Mensaje holds the whole answer even
    // on a rejection. After a transport failure it stays empty.
    Mensaje = lineas;

    if (rechazado) {
      EscribirLog(QStringLiteral("FACTURA ELECTRONICA RECHAZADA: ") + Mensaje);
      throw EDocumentoRechazado(QStringLiteral("Rechazado: ") + Mensaje);
    }
    // Tested after the rejection, so an "R" without a CAE is reported as rejected and not as a
    // missing CAE. A CAE made only of blanks counts as missing.
    if (Resultado.CAE.trimmed().isEmpty())
      throw Excepcion(QStringLiteral("CAE no valido, reintente. (") + Mensaje + QLatin1Char(')'));
  } catch (const EErroresRespuestaFE& e) {
    // The Error flag set in these handlers is visible only to a direct caller; SolicitarCAE drops
    // its copy when the exception passes through.
    Resultado.Error = true;
    throw ETransportExecption(QStringLiteral("Error de Conexión con AFIP. ") + e.Mensaje());
  } catch (const ETransportExecption& e) {
    Resultado.Error = true;
    throw ETransportExecption(ExcepcionConCausa(QStringLiteral("Error de Conexión con AFIP. ") + e.Mensaje(), e));
  } catch (const EDocumentoRechazado& e) {
    Resultado.Error = true;
    throw EDocumentoRechazado(QStringLiteral("Error ") + e.Mensaje());
  } catch (const std::exception& e) {
    // Must stay the last handler: handlers are tried in order, and this base type would take the
    // more specific failures above.
    Resultado.Error = true;
    // The log, the dialog and the new exception all use this filtered text; use it, not the raw
    // message, in anything added here.
    const QString mensaje = OcultarCredenciales(MensajeDe(e));
    EscribirLog(QStringLiteral("Exception al solicitar CAE: ") + mensaje);
    if (MostrarMensajes) MostrarErrorFE(mensaje);
    throw EErrorFEOthers(QStringLiteral("Error Exception en Factura electronica: ") + mensaje);
  }
}

bool ReceptorFE(TDataSet& Clientes, const QString& DocumentoComprador, qint32& DocTipo, qint64& DocNro) {
  const QString cuit = CampoClienteFE(Clientes, "sCUIT");
  const QString documento = CampoClienteFE(Clientes, "sDocumento");
  // A typed document wins even over a valid CUIT, and always travels as type 96.
  if (!DocumentoComprador.isEmpty()) {
    DocTipo = 96;
    DocNro = NumeroODefecto(DocumentoComprador, 99999999);
  } else if (cuit.size() > 10 && ValidarCUIT(cuit)) {
    DocTipo = 80;
    DocNro = CUITANumero(cuit);
  } else if (documento.size() >= 4) {
    // Also the path of a customer whose CUIT is too short or fails validation. Text of four or
    // more characters that is not a number becomes 99999999.
    DocTipo = 96;
    DocNro = NumeroODefecto(documento, 99999999);
  } else {
    // Both outputs keep whatever the caller had in them.
    return false;
  }
  // Applies to all three branches. A final consumer whose document could not be read as a number
  // got 99999999 above and leaves here as 99 and 0; under another VAT condition it stays 96 and
  // 99999999.
  QuitarDocumentoGenericoFE(DocTipo, DocNro, CampoClienteFE(Clientes, "sCondicionIVA"));
  return true;
}
