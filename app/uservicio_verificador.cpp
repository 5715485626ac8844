#include "app/uservicios_fondo.h"

#include "sync/servicios/uverificadorprecio.h"

// The price-checker server on the frame's port (9101) and, unless given, every address.
void InstalarVerificadorPrecios() {
  InstalarServicio(NombreServicio::VerificadorPrecios,
                   ServicioDeHilo([](const QVariantMap& P, const TAvisosServicio&) -> std::unique_ptr<THiloServicio> {
                     const QString direccion = P.value(QStringLiteral("Direccion")).toString().trimmed();
                     return std::make_unique<TVerificadorPrecioTCP>(
                         direccion.isEmpty() ? QStringLiteral("0.0.0.0") : direccion,
                         P.value(QStringLiteral("Puerto"), 9101).toInt());
                   }));
}
