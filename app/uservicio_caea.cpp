#include "app/uservicios_fondo.h"

#include "sync/servicios/uinformarcaea.h"

// One run per start: the frame's clock starts it and asks it to stop; its icon states reach the
// frame through Estado.
void InstalarInformarCAEA() {
  InstalarServicio(NombreServicio::InformarCAEA,
                   ServicioDeHilo([](const QVariantMap&, const TAvisosServicio& Avisos) -> std::unique_ptr<THiloServicio> {
                     return std::make_unique<TInformarCAEAThread>(Avisos.Estado);
                   }));
}
