#include "app/uservicios_fondo.h"

#include "data/globales.h"
#include "sync/servicios/uverificadorprecio.h"

// The price-checker server on the frame's port (9101) and, unless given, every address.
void InstalarVerificadorPrecios() {
  InstalarServicio(NombreServicio::VerificadorPrecios,
                   ServicioDeHilo([](const QVariantMap& P, const TAvisosServicio&) -> std::unique_ptr<THiloServicio> {
                     const QString direccion = P.value(QStringLiteral("Direccion")).toString().trimmed();
                     bool numero = false;
                     int puerto = P.value(QStringLiteral("Puerto"), 9101).toInt(&numero);
                     // A port that is no port would bind a random one (0) or another one
                     // (truncated): the terminals' port is used instead.
                     if (!numero || puerto < 1 || puerto > 65535) {
                       EscribirLog(QStringLiteral("Verificador de precios: puerto no válido (") +
                                   P.value(QStringLiteral("Puerto")).toString() + QStringLiteral("), se usa 9101"));
                       puerto = 9101;
                     }
                     return std::make_unique<TVerificadorPrecioTCP>(
                         direccion.isEmpty() ? QStringLiteral("0.0.0.0") : direccion, puerto);
                   }));
}
