// The payment-medium bonuses as adjustment lines. Apart from the other common rules because they
// live in the checkout's engine: a program that prints without that engine links none of it.
#include "fiscal/ucomprobantefiscal_comun.h"

#include "checkout/ubonificacionesmediopago.h"

std::vector<TAjusteMedioPago> AjustesMedioPago() {
  std::vector<TAjusteMedioPago> ajustes;
  const std::pair<const QString*, const Currency*> pares[] = {
      {&DescripcionBonificacionEfectivo, &ImporteBonificacionEfectivo},
      {&DescripcionBonificacionDebito, &ImporteBonificacionDebito},
  };
  for (const auto& [descripcion, importe] : pares)
    if (!descripcion->isEmpty()) ajustes.push_back({descripcion->toUpper(), importe->ADouble()});
  return ajustes;
}
