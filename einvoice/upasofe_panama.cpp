// Stand-in of the Panama branch of the e-invoice step until the Panama provider's request is
// built: a Panama document cannot be authorised here, so it is abandoned before anything is
// stored.
#include "checkout/ucobrarventa.h"
#include "checkout/upasoscobro.h"
#include "data/globales.h"
#include "einvoice/upasofe.h"

void TFacturaElectronicaCobro::HacerFacturaElectronicaPanama() {
  EscribirLog(QStringLiteral("HacerFacturaElectronicaPanama: no está disponible en este equipo; no se emite el comprobante"));
  Motor.MensajeErrorFE = kFacturaElectronicaNoDisponible;
}

bool TFacturaElectronicaCobro::GuardarComoPSP(const QString&) { return false; }
