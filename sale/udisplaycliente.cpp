// The request half of the customer-display feed: any part of the sale asks for an update, the
// one-second clock sends at most one document a second.
#include "sale/uventaencurso.h"

#include "data/globales.h"

void TVentaEnCurso::BroadcastCustomerDisplay(const QString& Origen) {
  OrigenBroadcast = Origen;
  EscribirLog(QStringLiteral("BroadcastCustomerDisplay desde: ") + Origen);
  SolicitudBroadcast = AhoraFH();
}
