#include "dialogs/uinstalar_pv.h"

#include "data/globales.h"
#include "platform/memtable.h"
#include "dialogs/useleccionarpv.h"
#include "sync/uconfiguracioninicial.h"

void InstalarSeleccionarPV() {
  // Windows live on the main thread only: a worker waits there for the answer.
  ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([](TMemTable& PuntosVenta) {
    return EnHiloPrincipalConResultado([&] { return SeleccionarPuntoDeVentaVentana(PuntosVenta); });
  });
}
