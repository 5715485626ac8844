/*
 * Fills the table factory by running the three group functions in turn.
 */
#include "records/registros.h"

void RegistrarClasesRegistros() {
  RegistrarRegistrosVentas();
  RegistrarRegistrosCatalogo();
  RegistrarRegistrosOperacion();
}
