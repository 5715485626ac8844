// The defaults of the program-wide settings kept in config.json.
#include "settings/variables_configuracion.h"

const TAjustes& AjustesPredeterminados() {
  static const TAjustes predeterminados;
  return predeterminados;
}
