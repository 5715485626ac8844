// Stands in for the cloud connector's construction until the cloud connector is built: the cloud
// mode gives no connector yet. The file goes when the cloud connector defines the function.
#include "payments/clover/uclover.h"

std::shared_ptr<ICloverTerminal> CrearConectorCloverNube(const QString&, const QString&, const QString&,
                                                        const QString&) {
  return nullptr;
}
