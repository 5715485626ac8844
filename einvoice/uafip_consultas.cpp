// The queries of the tax authority's client: the last authorised number, one authorised document,
// the service check and the taxpayer registry.

#include "einvoice/uafip.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "einvoice/AFIPConnectorStandalone.h"
#include "einvoice/MTXCAService_proxy.h"
#include "einvoice/personaServiceA5_prod_proxy.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "settings/udatosempresa.h"

namespace {

namespace fe = wsfev1_prod;
namespace a5 = personaServiceA5_prod;

// Each query makes its own proxy and drops it at the end of the calling statement, so callers keep
// the response by value and take references only into that copy.
std::unique_ptr<ServiceSoap> ProxyWSFEv1() {
  return CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
}

// The credentials travel inside the request itself, so a query needs a token and sign obtained
// beforehand; the service check is the one call here that sends none.
fe::FEAuthRequest Auth(const QString& token, const QString& sign, int64_t cuit) {
  fe::FEAuthRequest a;
  a.Token = token;
  a.Sign = sign;
  a.Cuit = cuit;
  return a;
}

QString VerdaderoFalso(bool valor) { return valor ? QStringLiteral("True") : QStringLiteral("False"); }

namespace mtx = MTXCAService;

// Joins the pairs as "code description; code description". An empty array gives an empty text,
// which the caller tests to leave out the colon. The description is substituted last, so a "%1"
// inside it is not taken for a placeholder.
QString TextoCodigosDescripciones(const mtx::ArrayCodigosDescripcionesType& arreglo) {
  QStringList textos;
  for (int i = 0; i < arreglo.Longitud(); ++i)
    textos << QStringLiteral("%1 %2").arg(arreglo.Item(i).codigo).arg(arreglo.Item(i).descripcion);
  return textos.join(QStringLiteral("; "));
}

// The itemised service's document query, through its binding. The dates keep the schema's text
// form; the total is written with a point whatever the locale, as WSFEv1's arrives, so the two
// routes' totals compare alike.
void ConsultarPorWSMTXCA(const QString& token, const QString& sign, int64_t cuit, int32_t ptoVta, int32_t cbteTipo,
                         int64_t cbteNro, TFEConsultarComprobanteResult& r) {
  // Starts as success; an answer without a document or any exception turns it to false.
  r.Exito = true;
  try {
    mtx::ConsultarComprobanteRequestType pedido;
    pedido.authRequest.token = token;
    pedido.authRequest.sign = sign;
    pedido.authRequest.cuitRepresentada = cuit;
    // The schema's field is 16 bits wide; the types CbteTipoAFIP yields, 1 to 53, fit in it.
    pedido.consultaComprobanteRequest.codigoTipoComprobante = static_cast<qint16>(cbteTipo);
    pedido.consultaComprobanteRequest.numeroPuntoVenta = ptoVta;
    pedido.consultaComprobanteRequest.numeroComprobante = cbteNro;
    const mtx::ConsultarComprobanteResponseType respuesta =
        CrearProxyMTXCA(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString())->consultarComprobante(pedido);
    // Type and point of sale are echoed from the request, not read from the answer, and are set
    // before the check below, so they also accompany a query that found nothing.
    r.CbteTipo = cbteTipo;
    r.PtoVta = ptoVta;
    const mtx::ComprobanteType& c = respuesta.comprobante;
    // An answer without the document (its errors instead) reads an empty one: no CAE to hand on
    // as "0", and no query that found what was asked.
    if (c.codigoAutorizacion == 0) {
      // The result belongs to the caller and may still hold an earlier document, so the fields
      // this route fills from the answer are emptied.
      r.Exito = false;
      r.CodAutorizacion.clear();
      r.FchVto.clear();
      r.FchProceso.clear();
      r.ImpTotal.clear();
      r.DocTipo = 0;
      r.DocNro = 0;
      const QString errores = TextoCodigosDescripciones(respuesta.arrayErrores);
      // The service's reasons go to the log only; the caller just sees Exito false.
      EscribirLog(QStringLiteral("FE ConsultarComprobante WSMTXCA: sin comprobante") +
                  (errores.isEmpty() ? QString() : QStringLiteral(": ") + errores));
      return;
    }
    // The code arrives here as a number and is turned into text, the form the other route
    // delivers.
    r.CodAutorizacion = QString::number(c.codigoAutorizacion);
    r.FchVto = TextoFechaSoap(c.fechaVencimiento);
    r.FchProceso = TextoFechaHoraSoap(c.fechaHoraGen);
    r.ImpTotal = TextoImporteSoap(c.importeTotal);
    r.DocTipo = c.codigoTipoDocumento;
    r.DocNro = c.numeroDocumento;
  } catch (const std::exception& e) {
    // Nothing else is reset on an exception, so the remaining fields mean something only when
    // Exito is true.
    r.Exito = false;
    // The request carried the token and sign, so the message passes through OcultarCredenciales
    // before it is written to the log.
    EscribirLog(QStringLiteral("FE ConsultarComprobante WSMTXCA: ") + OcultarCredenciales(MensajeDe(e)));
  } catch (...) {
    r.Exito = false;
  }
}

// Serves both public document queries. Unlike the itemised route, it takes type and point of sale
// from the answer, and it also fills EmisionTipo and Resultado, which that route leaves as they
// were.
void ConsultarPorWSFEv1(const QString& token, const QString& sign, int64_t cuit, int32_t ptoVta, int32_t cbteTipo,
                        int64_t cbteNro, TFEConsultarComprobanteResult& r) {
  r.Exito = true;
  try {
    fe::FECompConsultar_Type pedido;
    pedido.Auth = Auth(token, sign, cuit);
    pedido.FeCompConsReq.CbteTipo = cbteTipo;
    pedido.FeCompConsReq.CbteNro = cbteNro;
    pedido.FeCompConsReq.PtoVta = ptoVta;
    const fe::FECompConsultarResponse respuesta = ProxyWSFEv1()->FECompConsultar(pedido);
    const fe::FECompConsResponse& d = respuesta.FECompConsultarResult.ResultGet;
    r.CodAutorizacion = d.CodAutorizacion;
    r.CbteTipo = d.CbteTipo;
    r.PtoVta = d.PtoVta;
    r.EmisionTipo = d.EmisionTipo;
    r.FchProceso = d.FchProceso;
    r.FchVto = d.FchVto;
    r.Resultado = d.Resultado;
    r.ImpTotal = d.ImpTotal;
    r.DocTipo = d.DocTipo;
    r.DocNro = d.DocNro;
  } catch (const std::exception& e) {
    r.Exito = false;
    EscribirLog(QStringLiteral("FE ConsultarComprobante: ") + OcultarCredenciales(MensajeDe(e)));
  } catch (...) {
    r.Exito = false;
  }
}

bool TieneActividades(const auto& arreglo) { return arreglo.Longitud() > 0; }

}  // namespace

// Maps the internal code to the authority's number by exact, case-sensitive match: "NCB" gives 8.
// A code outside the table gives 1, the same as "FCA".
int32_t CbteTipoAFIP(const QString& TipoComprobante) {
  static const struct {
    const char* codigo;
    int32_t tipo;
  } tabla[] = {{"FCA", 1}, {"FCB", 6}, {"FCC", 11}, {"FCM", 51}, {"NCA", 3}, {"NCB", 8}, {"NCC", 13}, {"NCM", 53}};
  for (const auto& t : tabla)
    if (TipoComprobante == QLatin1String(t.codigo)) return t.tipo;
  return 1;
}

void TAFIPFEv1::UltimoComprobanteAutorizado(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                            const QString& TipoComprobante,
                                            TFEConsultarUltimoAutorizadoResult& Resultado) {
  if (UsarWSMTXCA) {
    try {
      // The whole result is replaced on success. If the call throws, the assignment never happens
      // and the old contents stay, which is why the handlers set Exito and MensajeError
      // themselves.
      Resultado = ConsultarUltimoAutorizadoWSMTXCA(Token, Sign, PtoVta, CUIT, TipoComprobante, bFEEnProduccion);
    } catch (const std::exception& e) {
      Resultado.Exito = false;
      Resultado.MensajeError.clear();
      EscribirLog(QStringLiteral("FE UltimoComprobanteAutorizado WSMTXCA: ") + OcultarCredenciales(MensajeDe(e)));
    } catch (...) {
      Resultado.Exito = false;
      Resultado.MensajeError.clear();
    }
    return;
  }
  Resultado.Exito = true;
  try {
    fe::FECompUltimoAutorizado_Type pedido;
    pedido.Auth = Auth(Token, Sign, CUIT);
    pedido.PtoVta = PtoVta;
    pedido.CbteTipo = CbteTipoAFIP(TipoComprobante);
    const fe::FECompUltimoAutorizadoResponse respuesta = ProxyWSFEv1()->FECompUltimoAutorizado(pedido);
    const fe::FERecuperaLastCbteResponse& r = respuesta.FECompUltimoAutorizadoResult;
    Resultado.PtoVta = r.PtoVta;
    Resultado.CbteTipo = r.CbteTipo;
    // Copied before the errors are examined, so the number may be used only when Exito is true.
    Resultado.CbteNro = r.CbteNro;
    // A refused query answers no number: reading it as 0 would number the next document 1.
    if (r.Errors.Longitud() > 0) {
      Resultado.Exito = false;
      QStringList errores;
      for (int i = 0; i < r.Errors.Longitud(); ++i)
        errores << QStringLiteral("%1 %2").arg(r.Errors.Item(i).Code).arg(r.Errors.Item(i).Msg);
      EscribirLog(QStringLiteral("FE UltimoComprobanteAutorizado: ") + errores.join(QStringLiteral("; ")));
    }
  } catch (const std::exception& e) {
    Resultado.Exito = false;
    EscribirLog(QStringLiteral("FE UltimoComprobanteAutorizado: ") + OcultarCredenciales(MensajeDe(e)));
  } catch (...) {
    Resultado.Exito = false;
  }
}

// UsarWSMTXCA picks the route; both fill the same result type, and neither lets an exception out.
void TAFIPFEv1::ConsultarComprobante(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                     int32_t CbteTipo, int64_t CbteNro, TFEConsultarComprobanteResult& Resultado) {
  if (UsarWSMTXCA) {
    ConsultarPorWSMTXCA(Token, Sign, CUIT, PtoVta, CbteTipo, CbteNro, Resultado);
    return;
  }
  ConsultarPorWSFEv1(Token, Sign, CUIT, PtoVta, CbteTipo, CbteNro, Resultado);
}

// Asks WSFEv1 whatever UsarWSMTXCA says, and takes the letter code instead of the number.
void TAFIPFEv1::ConsultarComprobanteWSFE(const QString& Token, const QString& Sign, int64_t CUIT, int32_t PtoVta,
                                         const QString& TipoComprobante, int64_t CbteNro,
                                         TFEConsultarComprobanteResult& Resultado) {
  ConsultarPorWSFEv1(Token, Sign, CUIT, PtoVta, CbteTipoAFIP(TipoComprobante), CbteNro, Resultado);
}

// The return value tells whether the call completed, and the three flags what each server
// answered: true with DbServer false means the service replied but its database did not report
// "OK".
bool TAFIPFEv1::FEDummy(bool& AppServer, bool& AuthServer, bool& DbServer) {
  bool resultado = true;
  // Cleared before the call, so a failure leaves all three false instead of the caller's old
  // values.
  AppServer = AuthServer = DbServer = false;
  try {
    const fe::FEDummyResponse respuesta = ProxyWSFEv1()->FEDummy(fe::FEDummy_Type());
    const fe::DummyResponse& r = respuesta.FEDummyResult;
    AppServer = r.AppServer == QLatin1String("OK");
    AuthServer = r.AuthServer == QLatin1String("OK");
    DbServer = r.DbServer == QLatin1String("OK");
  } catch (...) {
    resultado = false;
  }
  // Reached on success and on failure alike, so each check leaves one line in the log.
  EscribirLog(QStringLiteral("FEDummy=") + VerdaderoFalso(resultado) + QStringLiteral("; appserver=") +
              VerdaderoFalso(AppServer) + QStringLiteral("; authserver=") + VerdaderoFalso(AuthServer) +
              QStringLiteral("; dbserver=") + VerdaderoFalso(DbServer));
  return resultado;
}

// CUIT is the taxpayer looked up, not the one represented as in the other queries; the represented
// one comes from CUITEmpresaNumero. Exceptions are not caught here and reach the caller.
void TAFIPFEv1::ConsultarPadron(const QString& Token, const QString& Sign, int64_t CUIT, A5Result& Resultado) {
  a5::getPersona_v2 pedido;
  pedido.token = Token;
  pedido.sign = Sign;
  pedido.cuitRepresentada = CUITEmpresaNumero();
  pedido.idPersona = CUIT;
  const a5::getPersona_v2Response respuesta =
      CrearProxyPadronA5(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString())->getPersona_v2(pedido);
  const a5::personaReturn& p = respuesta.personaReturn;
  // Reset only once the call has returned, so an exception leaves the caller's result untouched.
  // The reset is needed because Exento is only ever set to true below and ErrorConstancia is
  // appended to.
  Resultado = A5Result();
  Resultado.Nombre = p.datosGenerales.nombre;
  Resultado.RazonSocial = p.datosGenerales.razonSocial;
  // A blank surname, spaces included, falls back to the company name, so Apellido can serve as a
  // display name for either kind of taxpayer.
  Resultado.Apellido =
      p.datosGenerales.apellido.trimmed().isEmpty() ? p.datosGenerales.razonSocial : p.datosGenerales.apellido;
  Resultado.Direccion = p.datosGenerales.domicilioFiscal.direccion;
  Resultado.Localidad = p.datosGenerales.domicilioFiscal.localidad;
  Resultado.Provincia = p.datosGenerales.domicilioFiscal.descripcionProvincia;
  // The tax condition is inferred from which regime lists at least one activity.
  Resultado.Monotributo = TieneActividades(p.datosMonotributo.actividad);
  Resultado.ResponsableInscripto = TieneActividades(p.datosRegimenGeneral.actividad);
  // One tax with exactly this description is enough. Exento does not exclude ResponsableInscripto:
  // a taxpayer with general activities and this tax gets both.
  for (int i = 0; i < p.datosRegimenGeneral.impuesto.Longitud(); ++i)
    if (p.datosRegimenGeneral.impuesto.Item(i).descripcionImpuesto == QLatin1String("IVA EXENTO"))
      Resultado.Exento = true;
  // What remains when no other condition holds, so it must follow the loop that sets Exento. An
  // answer with no activities and no exempt tax gives true, even if it brought errors, so
  // ErrorConstancia should be read alongside it.
  Resultado.ConsumidorFinal = !Resultado.Monotributo && !Resultado.ResponsableInscripto && !Resultado.Exento;
  for (int i = 0; i < p.errorConstancia.error.Longitud(); ++i)
    Resultado.ErrorConstancia << p.errorConstancia.error.Item(i);
}
