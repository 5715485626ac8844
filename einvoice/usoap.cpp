#include "einvoice/usoap.h"

const TOperacionSoap* TServicioSoap::Operacion(const QString& nombre) const {
  for (const auto& op : Operaciones)
    if (op.Nombre == nombre) return &op;
  return nullptr;
}

ESOAPException::ESOAPException(QString codigoFalla, QString textoFalla)
    : Excepcion(codigoFalla + QStringLiteral(" - ") + textoFalla), m_codigo(std::move(codigoFalla)),
      m_texto(std::move(textoFalla)) {}

void RegistrarTipoSoap(const QString&, const QString&, const QString&) {}
QString ClaseTipoSoap(const QString&, const QString&) { return {}; }

bool SoloLoopbackAfip() { return qEnvironmentVariable("MOSTROVA_SOLO_LOOPBACK") == QLatin1String("1"); }

void ComprobarDestinoAfip(const QString&) {}

QByteArray EscribirSobreSoap(const TServicioSoap&, const QString&, const TObjetoSoap&) {
  throw Excepcion(QStringLiteral("Sin implementar"));
}

void LeerSobreSoap(const TServicioSoap&, const QByteArray&, const QString&, TObjetoSoap&) {
  throw Excepcion(QStringLiteral("Sin implementar"));
}

TProxySoap::TProxySoap(TServicioSoap servicio, const QString& direccion) : m_servicio(std::move(servicio)) {
  if (!direccion.isEmpty()) m_servicio.Direccion = direccion;
}

void TProxySoap::Llamar(const QString&, const TObjetoSoap&, TObjetoSoap&) const {
  throw Excepcion(QStringLiteral("Sin implementar"));
}
