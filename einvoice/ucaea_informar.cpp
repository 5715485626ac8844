// The informing of a document issued under a CAEA: the authority's last number, the request
// FECAEARegInformativo with the amounts of the CAE request, and the answer's lines.

#include "einvoice/ucaea.h"

#include "data/currency.h"
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "einvoice/uafip.h"
#include "einvoice/ucae.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "platform/dataset.h"

namespace {

namespace fe = wsfev1_prod;

const QString kFinLinea = QStringLiteral("\r\n");
// Cuit sent for the associated document when the customer's own fails ValidarCUIT, as it does for
// a customer identified only by a document.
const QString kCuitAsociadoGenerico = QStringLiteral("20222222223");

// Only these three types get a CbtesAsoc entry. For any other type, "NCM" included, the caller's
// TipoAsociado, PtoVtaAsociado and NumeroAsociado are ignored.
bool LlevaComprobanteAsociado(const QString& tipo) {
  return tipo == QLatin1String("NCA") || tipo == QLatin1String("NCB") || tipo == QLatin1String("NCC");
}

// The RG 5329/23 perception the rows charged, read by position so the current row stays put.
Currency PercepcionRG5329DeRenglones(TDataSet& renglones) {
  const int columna = renglones.IndiceCampo(QStringLiteral("__ValorRG532923"));
  Currency suma;
  // Rows without the column charge no perception, so the sum is zero rather than an error.
  if (columna < 0) return suma;
  for (int f = 0; f < renglones.RecordCount(); ++f) {
    const QVariant v = renglones.ValorEnFila(f, columna);
    // InformarCAEAVenta fills this column only when the stored items carry rPorcOtrosImpuestos, so
    // a null counts as nothing charged. With a rate of 3 on an rNeto of 1000 the row brings 30.
    if (!v.isNull()) suma += Currency::DesdeDouble(v.toDouble());
  }
  // The sign is dropped from the sum, not from each row: rows of -30 and 10 give 20, not 40.
  return suma.Abs();
}

// The receiver: a CUIT (any text longer than ten characters), else a document of at least four
// characters; the placeholder numbers of a final consumer travel as no document at all.
void AsignarReceptor(fe::FEDetRequest& d, TDataSet& clientes, TFEResult& resultado) {
  const QString cuit = CampoClienteFE(clientes, "sCUIT");
  const QString documento = CampoClienteFE(clientes, "sDocumento");
  // Only the length is tested here, so a CUIT passes with or without hyphens (13 or 11
  // characters). A text of ten or fewer falls through to the document.
  if (cuit.size() > 10) {
    d.DocTipo = 80;
    d.DocNro = CUITANumero(cuit);
  } else if (documento.size() >= 4) {
    // A document with anything but digits, such as "12.345.678", does not convert: it raises
    // nothing and leaves DocNro at 0 with DocTipo 96.
    bool numero = false;
    d.DocTipo = 96;
    d.DocNro = documento.toLongLong(&numero);
    if (!numero) d.DocNro = 0;
  } else {
    resultado.Aprobado = false;
    throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
  }
  // Has to run last, because it works on the DocTipo and DocNro chosen above.
  QuitarDocumentoGenericoFE(d, CampoClienteFE(clientes, "sCondicionIVA"));
}

void RegistrarImportes(const QString& tipo, int32_t ptoVta, int32_t numero, const TImportesFE& m) {
  const QString raya = QStringLiteral("-------------------------");
  auto linea = [](const char* texto, double valor) { EscribirLog(QLatin1String(texto) + FormatearImporteFE(valor)); };
  EscribirLog(raya);
  EscribirLog(QStringLiteral("FE CAEA %1-%2-%3").arg(tipo).arg(ptoVta).arg(numero));
  linea("FE CAEA ImpTotal: ", m.Total);
  linea("FE CAEA  ImpTotConc: ", m.NoGravado);
  linea("FE CAEA  Neto: ", m.Neto);
  linea("FE CAEA  Exento: ", m.Exento);
  linea("FE CAEA  ImpTrib: ", m.Tributos);
  linea("FE CAEA  IVA21: ", m.Alicuota(21).Importe);
  linea("FE CAEA  IVA105: ", m.Alicuota(10.5).Importe);
  linea("FE CAEA  BASE Imponible IVA0: ", m.Alicuota(0).BaseImp);
  linea("FE CAEA  OtrosTribBaseImp: ", m.BaseTributos);
  linea("FE OtrosTribImporte (Interno): ", m.ImpuestosInternos);
  linea("FE OtrosTribImporte (Otras Percepciones): ", m.RG5329);
  EscribirLog(raya);
}

// WSFEv1's last number of the point of sale and type, which the informing always asks (a CAEA
// document is informed through WSFEv1 whichever service authorises the CAE documents). False on
// any failure, an answer with Errors included: its number is no number.
bool UltimoAutorizadoWSFEv1(int32_t ptoVta, int32_t tipo, fe::FERecuperaLastCbteResponse& ultimo) {
  try {
    fe::FECompUltimoAutorizado_Type pedido;
    pedido.Auth.Token = TokenFE();
    pedido.Auth.Sign = SignFE();
    pedido.Auth.Cuit = CUITEmpresaNumero();
    pedido.PtoVta = ptoVta;
    pedido.CbteTipo = tipo;
    // The proxy is a temporary that ends with this statement, so the answer is kept in the
    // caller's ultimo. It is filled even when it carries Errors, so ultimo may be read only after
    // a true result.
    ultimo = CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString())
                 ->FECompUltimoAutorizado(pedido)
                 .FECompUltimoAutorizadoResult;
    if (ultimo.Errors.Longitud() == 0) return true;
    QStringList errores;
    for (int i = 0; i < ultimo.Errors.Longitud(); ++i)
      errores << QStringLiteral("%1 %2").arg(ultimo.Errors.Item(i).Code).arg(ultimo.Errors.Item(i).Msg);
    EscribirLog(QStringLiteral("FE CAEA UltimoComprobanteAutorizado: ") + errores.join(QStringLiteral("; ")));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("FE CAEA UltimoComprobanteAutorizado: ") + OcultarCredenciales(MensajeDe(e)));
  } catch (...) {
    EscribirLog(QStringLiteral("FE CAEA UltimoComprobanteAutorizado: error desconocido"));
  }
  return false;
}

}  // namespace

void InformarComprobanteCAEA(const QString& TipoComprobante, int32_t PtoVta, TDataSet& Renglones, TDataSet& Clientes,
                             const QString& CAEA, const QString& FechaHoraGeneracion, QString& Respuesta,
                             int32_t& Numero, const QString& TipoAsociado, int32_t PtoVtaAsociado,
                             int64_t NumeroAsociado, TFEResult& Resultado) {
  // Both outputs are reset before the first return, so an early exit cannot show a previous
  // document's answer. Numero is not reset: until the last number is known it keeps the caller's
  // value.
  InicializarFEResult(Resultado);
  Respuesta.clear();
  if (PtoVta == -1) return;
  // The login comes before any request is built, since TokenFE and SignFE are read for both calls
  // below.
  if (!IniciarSesionFE()) return;

  fe::FERecuperaLastCbteResponse ultimo;
  if (!UltimoAutorizadoWSFEv1(PtoVta, CbteTipoAFIP(TipoComprobante), ultimo)) {
    Resultado.Aprobado = false;
    return;
  }

  fe::FECAEARegInformativo_Type pedido;
  pedido.Auth.Token = TokenFE();
  pedido.Auth.Sign = SignFE();
  pedido.Auth.Cuit = CUITEmpresaNumero();
  fe::FECAEACabRequest& cab = pedido.FeCAEARegInfReq.FeCabReq;
  cab.CantReg = 1;
  // Point of sale and type are taken from the answer that gave the last number, so the header and
  // the number below belong to the same series.
  cab.PtoVta = ultimo.PtoVta;
  cab.CbteTipo = ultimo.CbteTipo;
  fe::FECAEADetRequest& d = pedido.FeCAEARegInfReq.FeDetReq.Agregar();
  d.CAEA = CAEA;
  if (!FechaHoraGeneracion.isEmpty()) d.CbteFchHsGen = FechaHoraGeneracion;
  d.Concepto = 1;
  AsignarReceptor(d, Clientes, Resultado);
  // "20250314153000" gives "20250314"; an empty date-time gives an empty CbteFch.
  d.CbteFch = FechaHoraGeneracion.left(8);
  // One document is informed, so the range starts and ends on the same number: after a last number
  // of 41 both are 42.
  d.CbteDesde = d.CbteHasta = qint64(ultimo.CbteNro) + 1;
  Resultado.Numero = ultimo.CbteNro + 1;
  // Set before sending, so a rejected or failed informing also leaves a number here. It counts as
  // the document's number only when Resultado.Aprobado is true; InformarCAEAVenta checks that
  // before renumbering the sale.
  Numero = Resultado.Numero;

  const TImportesFE importes = CalcularImportesFE(TipoComprobante, Renglones, PercepcionRG5329DeRenglones(Renglones));
  try {
    // The limit is checked before anything is sent. The bare rethrow keeps the exception's type
    // for the caller.
    ComprobarMontoMaximoFE(importes.Total);
  } catch (...) {
    Resultado.Aprobado = false;
    throw;
  }
  // Logged ahead of the call, so the amounts are on record even if the call fails.
  RegistrarImportes(TipoComprobante, PtoVta, Resultado.Numero, importes);
  LlenarImportesFE(d, importes);

  if (LlevaComprobanteAsociado(TipoComprobante)) {
    const QString cuit = CampoClienteFE(Clientes, "sCUIT");
    fe::CbteAsoc& a = d.CbtesAsoc.Agregar();
    // A valid CUIT travels without its hyphens and spaces.
    a.Cuit = ValidarCUIT(cuit) ? QuitarGuionesYEspacios(cuit) : kCuitAsociadoGenerico;
    a.Nro = NumeroAsociado == 0 ? 1 : NumeroAsociado;
    a.PtoVta = PtoVtaAsociado == 0 ? idPV : PtoVtaAsociado;
    a.Tipo = CbteTipoAFIP(TipoAsociado);
  }
  d.CondicionIVAReceptorId = CondicionIVAReceptorId(CampoClienteFE(Clientes, "sCondicionIVA"));

  try {
    const fe::FECAEARegInformativoResponse respuesta =
        CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString())->FECAEARegInformativo(pedido);
    // A reference into respuesta, which is a named local and so outlives every use of r below.
    const fe::FECAEAResponse& r = respuesta.FECAEARegInformativoResult;

    QString lineas;
    auto agregar = [&lineas](const QString& linea) { lineas += linea + kFinLinea; };
    // An answer with Errors is no informed document, whatever result it also carries.
    const bool conErrores = r.Errors.Longitud() > 0;
    // Errors come first as "code : message"; observations follow with a leading " *", which tells
    // the two apart in the joined text.
    for (int i = 0; i < r.Errors.Longitud(); ++i)
      agregar(QString::number(r.Errors.Item(i).Code) + QStringLiteral(" : ") + r.Errors.Item(i).Msg);
    for (int i = 0; i < r.FeDetResp.Longitud(); ++i) {
      const fe::FECAEADetResponse& det = r.FeDetResp.Item(i);
      for (int j = 0; j < det.Observaciones.Longitud(); ++j)
        agregar(QStringLiteral(" *") + QString::number(det.Observaciones.Item(j).Code) + QStringLiteral(" : ") +
                det.Observaciones.Item(j).Msg);
    }
    const QString& resultado = r.FeCabResp.Resultado;
    Resultado.Aprobado = false;
    // Error marks an answer with Errors, not a rejection: an "R" with observations alone leaves
    // both Aprobado and Error false.
    Resultado.Error = conErrores;
    // Copied before the result word is appended, so for a rejection Mensaje holds only the reasons
    // while Respuesta also ends up with "RECHAZADA".
    Resultado.Mensaje = lineas;
    if (resultado == QLatin1String("A")) {
      Resultado.Aprobado = !conErrores;
      EscribirLog(QStringLiteral("FE CAEA APROBADA: ") + lineas);
      agregar(QStringLiteral("APROBADA"));
    } else if (resultado == QLatin1String("R")) {
      EscribirLog(QStringLiteral("FE CAEA RECHAZADA: ") + lineas);
      agregar(QStringLiteral("RECHAZADA"));
    } else if (resultado == QLatin1String("P")) {
      agregar(QStringLiteral("APROBADA PARCIAL"));
      EscribirLog(QStringLiteral("FE CAEA APROBADA PARCIAL"));
    } else if (!resultado.isEmpty()) {
      // A result other than A, R or P is passed on as received and stays not approved.
      agregar(resultado);
    }
    if (!r.FeCabResp.Reproceso.isEmpty()) agregar(r.FeCabResp.Reproceso);
    // Assigned last, so if reading the answer throws, Respuesta stays empty as cleared at the
    // start.
    Respuesta = lineas;
  } catch (const std::exception& e) {
    // The same filtered text goes to the log and to Mensaje, which InformarCAEAVenta puts in its
    // own message.
    const QString mensaje = OcultarCredenciales(MensajeDe(e));
    Resultado.Aprobado = false;
    Resultado.Error = true;
    Resultado.Mensaje = mensaje;
    EscribirLog(QStringLiteral("Exception al solicitar CAEA: ") + mensaje);
  } catch (...) {
    Resultado.Aprobado = false;
    Resultado.Error = true;
    Resultado.Mensaje = QStringLiteral("Error desconocido");
    EscribirLog(QStringLiteral("Exception al solicitar CAEA: error desconocido"));
  }
}
