#include "app/uservicios_fondo.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "settings/variables_configuracion.h"
#include "sync/servicios/uzeroconfig.h"

#include <QMutexLocker>

// The discovery takes its settings as they are when it starts (the frame restarts it when they
// change) and hands every new master to the frame, which writes IPMostrova on the main thread.
void InstalarDescubrimientoLAN() {
  InstalarServicio(NombreServicio::DescubrimientoLAN,
                   ServicioDeHilo([](const QVariantMap&, const TAvisosServicio& Avisos) -> std::unique_ptr<THiloServicio> {
                     TParametrosDescubrimiento p;
                     {
                       // The synchronisation reloads the company row under this lock.
                       QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
                       p.IdEmpresa = idEmpresa;
                     }
                     p.Manual = PedidosEnLANManual;
                     p.Direccion = DireccionDescubrimientoLAN.trimmed();
                     p.Puerto = PuertoDescubrimientoLAN;
                     p.MaestroActual = IPMostrova.trimmed();
                     auto dato = Avisos.Dato;
                     return std::make_unique<TZeroConfig>(p, [dato](const QString& Direccion) {
                       if (dato) dato(Direccion);
                     });
                   }));
}
