#include "app/uservicios_fondo.h"

#include "sync/servicios/utokenthread.h"

// The token keeper takes no parameters: it reads what it needs on the main thread at each pass.
void InstalarTokenThread() {
  InstalarServicio(NombreServicio::Token, ServicioDeHilo([](const QVariantMap&, const TAvisosServicio&) {
                     return std::unique_ptr<THiloServicio>(std::make_unique<TTokenThread>());
                   }));
}
