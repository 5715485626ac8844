#include "app/uservicios_fondo.h"

// Not installed yet: the frame logs "Servicio no disponible: " for it.
void InstalarTokenThread() {}
