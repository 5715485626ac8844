#pragma once
// The payment-medium bonuses of the charge in progress, which printing reads: the description the
// checkout keeps when the cash or debit bonus applies (empty otherwise) and the amount the payment
// window took off. The checkout sets the descriptions, the payment window the amounts. The
// promotions' legends that the payment window shows are the sale's (LeyendaPromocionEfectivo,
// LeyendaPromocionDebito), not these. Main thread only.

#include "data/currency.h"

#include <QString>

extern QString DescripcionBonificacionEfectivo;
extern QString DescripcionBonificacionDebito;
extern Currency ImporteBonificacionEfectivo;
extern Currency ImporteBonificacionDebito;
