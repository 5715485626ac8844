#include "einvoice/MTXCAService.h"

#include <mutex>

namespace MTXCAService {

namespace {

const QStringList& TextosResultado() {
  static const QStringList t = {QStringLiteral("A"), QStringLiteral("O"), QStringLiteral("R")};
  return t;
}
const QStringList& TextosSiNo() {
  static const QStringList t = {QStringLiteral("S"), QStringLiteral("N")};
  return t;
}
const QStringList& TextosTipoAutorizacion() {
  static const QStringList t = {QStringLiteral("A"), QStringLiteral("E")};
  return t;
}

// Writing hands the value's text to the writer, which leaves it as it is; reading has the text
// replaced by the answer's, when it holds the element.
template <class E>
void Enumeracion(TDescriptorSoap& d, const char* nombre, E& valor, const QStringList& textos, const char* tipo) {
  QString texto = textos.value(static_cast<int>(valor));
  d.Texto(nombre, texto);
  texto = texto.trimmed();
  if (texto.isEmpty()) return;
  const int indice = textos.indexOf(texto);
  if (indice < 0)
    throw ETransportExecption(QString::fromLatin1(kPrefijoFalloTransporteSoap) +
                              QStringLiteral("El elemento %1 de la respuesta no es un valor de %2: «%3».")
                                  .arg(QString::fromUtf8(nombre), QString::fromLatin1(tipo), texto));
  valor = static_cast<E>(indice);
}

}  // namespace

QString TextoEnumeracion(ResultadoSimpleType valor) { return TextosResultado().value(static_cast<int>(valor)); }
QString TextoEnumeracion(SiNoSimpleType valor) { return TextosSiNo().value(static_cast<int>(valor)); }
QString TextoEnumeracion(CodigoTipoAutorizacionSimpleType valor) {
  return TextosTipoAutorizacion().value(static_cast<int>(valor));
}

void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, ResultadoSimpleType& valor) {
  Enumeracion(d, nombre, valor, TextosResultado(), "ResultadoSimpleType");
}
void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, SiNoSimpleType& valor) {
  Enumeracion(d, nombre, valor, TextosSiNo(), "SiNoSimpleType");
}
void DescribirEnumeracion(TDescriptorSoap& d, const char* nombre, CodigoTipoAutorizacionSimpleType& valor) {
  Enumeracion(d, nombre, valor, TextosTipoAutorizacion(), "CodigoTipoAutorizacionSimpleType");
}

void AuthRequestType::Describir(TDescriptorSoap& d) {
  d.Texto("token", token);
  d.Texto("sign", sign);
  d.Int64("cuitRepresentada", cuitRepresentada);
}

void CodigoDescripcionType::Describir(TDescriptorSoap& d) {
  d.Int16("codigo", codigo);
  d.Texto("descripcion", descripcion);
}

void ComprobanteAsociadoType::Describir(TDescriptorSoap& d) {
  d.Int16("codigoTipoComprobante", codigoTipoComprobante);
  d.Int32("numeroPuntoVenta", numeroPuntoVenta);
  d.Int64("numeroComprobante", numeroComprobante);
  d.Int64("cuit", cuit, kOpcional);
  d.Fecha("fechaEmision", fechaEmision, kOpcional);
}

void PeriodoComprobantesAsociadosType::Describir(TDescriptorSoap& d) {
  d.Fecha("fechaDesde", fechaDesde);
  d.Fecha("fechaHasta", fechaHasta);
}

void OtroTributoType::Describir(TDescriptorSoap& d) {
  d.Int16("codigo", codigo);
  d.Texto("descripcion", descripcion, kOpcional);
  d.Importe("baseImponible", baseImponible);
  d.Importe("importe", importe);
}

void ItemType::Describir(TDescriptorSoap& d) {
  d.Int32("unidadesMtx", unidadesMtx, kOpcional);
  d.Texto("codigoMtx", codigoMtx, kOpcional);
  d.Texto("codigo", codigo, kOpcional);
  d.Texto("descripcion", descripcion);
  d.Importe("cantidad", cantidad, kOpcional);
  d.Int16("codigoUnidadMedida", codigoUnidadMedida);
  d.Importe("precioUnitario", precioUnitario, kOpcional);
  d.Importe("importeBonificacion", importeBonificacion, kOpcional);
  d.Int16("codigoCondicionIVA", codigoCondicionIVA);
  d.Importe("importeIVA", importeIVA, kOpcional);
  d.Importe("importeItem", importeItem);
}

void SubtotalIVAType::Describir(TDescriptorSoap& d) {
  d.Int16("codigo", codigo);
  d.Importe("importe", importe);
}

void DatoAdicionalType::Describir(TDescriptorSoap& d) {
  d.Int16("t", t);
  d.Texto("c1", c1, kOpcional);
  d.Texto("c2", c2, kOpcional);
  d.Texto("c3", c3, kOpcional);
  d.Texto("c4", c4, kOpcional);
  d.Texto("c5", c5, kOpcional);
  d.Texto("c6", c6, kOpcional);
}

void CompradorType::Describir(TDescriptorSoap& d) {
  d.Int16("codigoTipoDocumento", codigoTipoDocumento);
  d.Int64("numeroDocumento", numeroDocumento);
  d.Importe("porcentaje", porcentaje);
}

void ActividadType::Describir(TDescriptorSoap& d) { d.Int64("codigo", codigo); }

void ComprobanteType::Describir(TDescriptorSoap& d) {
  d.Int16("codigoTipoComprobante", codigoTipoComprobante);
  d.Int32("numeroPuntoVenta", numeroPuntoVenta);
  d.Int64("numeroComprobante", numeroComprobante);
  d.Fecha("fechaEmision", fechaEmision, kOpcional);
  DescribirEnumeracion(d, "codigoTipoAutorizacion", codigoTipoAutorizacion);
  d.Int64("codigoAutorizacion", codigoAutorizacion, kOpcional);
  d.Fecha("fechaVencimiento", fechaVencimiento, kOpcional);
  d.Int16("codigoTipoDocumento", codigoTipoDocumento, kOpcional);
  d.Int64("numeroDocumento", numeroDocumento, kOpcional);
  d.Int16("condicionIVAReceptor", condicionIVAReceptor, kOpcional);
  d.Importe("importeGravado", importeGravado, kOpcional);
  d.Importe("importeNoGravado", importeNoGravado, kOpcional);
  d.Importe("importeExento", importeExento, kOpcional);
  d.Importe("importeSubtotal", importeSubtotal);
  d.Importe("importeOtrosTributos", importeOtrosTributos, kOpcional);
  d.Importe("importeTotal", importeTotal);
  d.Texto("codigoMoneda", codigoMoneda);
  d.Importe("cotizacionMoneda", cotizacionMoneda, kOpcional);
  DescribirEnumeracion(d, "cancelaEnMismaMonedaExtranjera", cancelaEnMismaMonedaExtranjera);
  d.Texto("observaciones", observaciones, kOpcional);
  d.Int16("codigoConcepto", codigoConcepto);
  d.Fecha("fechaServicioDesde", fechaServicioDesde, kOpcional);
  d.Fecha("fechaServicioHasta", fechaServicioHasta, kOpcional);
  d.Fecha("fechaVencimientoPago", fechaVencimientoPago, kOpcional);
  d.FechaHora("fechaHoraGen", fechaHoraGen, kOpcional);
  d.Arreglo("arrayComprobantesAsociados", arrayComprobantesAsociados, kOpcional);
  d.Objeto("periodoComprobantesAsociados", periodoComprobantesAsociados, kOpcional);
  d.Arreglo("arrayOtrosTributos", arrayOtrosTributos, kOpcional);
  d.Arreglo("arrayItems", arrayItems);
  d.Arreglo("arraySubtotalesIVA", arraySubtotalesIVA, kOpcional);
  d.Arreglo("arrayDatosAdicionales", arrayDatosAdicionales, kOpcional);
  d.Arreglo("arrayCompradores", arrayCompradores, kOpcional);
  d.Arreglo("arrayActividades", arrayActividades, kOpcional);
}

void ConsultaComprobanteRequestType::Describir(TDescriptorSoap& d) {
  d.Int16("codigoTipoComprobante", codigoTipoComprobante);
  d.Int32("numeroPuntoVenta", numeroPuntoVenta);
  d.Int64("numeroComprobante", numeroComprobante);
}

void ConsultarComprobanteRequestType::Describir(TDescriptorSoap& d) {
  d.Objeto("authRequest", authRequest);
  d.Objeto("consultaComprobanteRequest", consultaComprobanteRequest);
}

void ConsultarComprobanteResponseType::Describir(TDescriptorSoap& d) {
  d.Objeto("comprobante", comprobante, kOpcional);
  d.Arreglo("arrayObservaciones", arrayObservaciones, kOpcional);
  d.Arreglo("arrayErrores", arrayErrores, kOpcional);
  d.Objeto("evento", evento, kOpcional);
}

}  // namespace MTXCAService

namespace {

// The enumerations, then every class under its own name, the arrays among them.
// clang-format off
const char* const kTiposMTXCA[] = {
    "ResultadoSimpleType", "SiNoSimpleType", "CodigoTipoAutorizacionSimpleType",
    "AuthRequestType", "CodigoDescripcionType", "ComprobanteAsociadoType", "PeriodoComprobantesAsociadosType",
    "OtroTributoType", "ItemType", "SubtotalIVAType", "DatoAdicionalType", "CompradorType", "ActividadType",
    "ComprobanteType", "ConsultaComprobanteRequestType", "ConsultarComprobanteRequestType",
    "ConsultarComprobanteResponseType",
    "ArrayCodigosDescripcionesType", "ArrayComprobantesAsociadosType", "ArrayOtrosTributosType", "ArrayItemsType",
    "ArraySubtotalesIVAType", "ArrayDatosAdicionalesType", "ArrayCompradoresType", "ArrayActividadesType",
};
// clang-format on

}  // namespace

void RegistrarTiposMTXCA() {
  static std::once_flag una;
  std::call_once(una, [] {
    const QString ns = QString::fromLatin1(kEspacioMTXCA);
    for (const char* tipo : kTiposMTXCA)
      RegistrarTipoSoap(ns, QString::fromLatin1(tipo), QStringLiteral("MTXCAService::") + QString::fromLatin1(tipo));
  });
}

const QList<TOperacionSoap>& OperacionesWSMTXCA() {
  static const QList<TOperacionSoap> operaciones = [] {
    TOperacionSoap consultar;
    consultar.Nombre = QStringLiteral("consultarComprobante");
    consultar.ElementoPeticion = QStringLiteral("consultarComprobanteRequest");
    consultar.ElementoRespuesta = QStringLiteral("consultarComprobanteResponse");
    return QList<TOperacionSoap>{consultar};
  }();
  return operaciones;
}
