// The checkout's payment state the fiscal documents read (the sale's payment lines and the bonus
// of the medium), defined here because this program links the fiscal routines without the
// checkout's engine, which owns them in the real program.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/utarjetas.h"

TListaTarjetas Tarjetas;
QString DescripcionBonificacionEfectivo;
QString DescripcionBonificacionDebito;
Currency ImporteBonificacionEfectivo;
Currency ImporteBonificacionDebito;
