#include "einvoice/MTXCAService_proxy.h"

#include "einvoice/uservicios_afip.h"

using namespace MTXCAService;

namespace {

void DeclararMTXCA() {
  RegistrarDescripcionServicio(QStringLiteral("MTXCASERVICE"), QStringLiteral("MTXCAService"),
                               QString::fromLatin1(kServicioMTXCA), OperacionesWSMTXCA());
}

}  // namespace

TMTXCAServicePortType_Proxy::TMTXCAServicePortType_Proxy(TServicioSoap servicio, const QString& direccion,
                                                         QString formato, QString transporte)
    : TProxySoap(std::move(servicio), direccion), m_formato(std::move(formato)), m_transporte(std::move(transporte)) {}

ConsultarComprobanteResponseType TMTXCAServicePortType_Proxy::consultarComprobante(
    const ConsultarComprobanteRequestType& p) {
  return Llamar<ConsultarComprobanteResponseType>(QStringLiteral("consultarComprobante"), p);
}

void RegistrarDescripcionMTXCA() {
  DeclararMTXCA();
  RegistrarServicioMTXCA(true);
}

std::unique_ptr<MTXCAServicePortType> CrearProxyMTXCA(const QString& formato, const QString& transporte,
                                                      const QString& direccion) {
  const QString nombre = QString::fromLatin1(kServicioMTXCA);
  // The description is fixed: a proxy made before the start-up's declaration still has it.
  if (RecursoDescripcionServicio(nombre).isEmpty()) DeclararMTXCA();
  TServicioSoap servicio = ServicioSoapRegistrado(nombre);
  const QString destino = direccion.isEmpty() ? servicio.Direccion : direccion;
  const QString formatoCompleto = formato + QStringLiteral("Style=") + servicio.Estilo;
  return std::make_unique<TMTXCAServicePortType_Proxy>(std::move(servicio), destino, formatoCompleto,
                                                       transporte + QStringLiteral("address=") + destino);
}
