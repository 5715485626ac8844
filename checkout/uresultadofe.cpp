/*
 * Resets a result in place, so no earlier approval or CAE lingers.
 */
#include "checkout/uresultadofe.h"

void InicializarFEResult(TFEResult& Resultado) {
  Resultado.Aprobado = false;
  Resultado.Error = false;
  Resultado.Numero = -1;
  Resultado.CAE.clear();
  Resultado.CAEFchVto.clear();
  Resultado.MensajeError.clear();
}
