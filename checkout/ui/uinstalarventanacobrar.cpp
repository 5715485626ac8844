/*
 * Registers the payment window's factory, installing the payment capture on the way.
 */
#include "checkout/ui/uinstalarventanacobrar.h"

#include "checkout/ui/ucobrar.h"
#include "kit/uventanas.h"

void InstalarVentanaCobrar() { InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro()); }
