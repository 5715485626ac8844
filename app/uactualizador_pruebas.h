#pragma once
// The installation's fault seam, for tests only: proving that an installation is all or nothing
// needs the n-th file move of it to fail on demand. Tests arm it, install, and disarm it; the
// program never arms it.

namespace PruebasActualizador {

// From now on, the n-th move (n >= 1) of an installation's files into or out of the program folder
// fails as a refused rename would; each installation counts from 1 again. 0 disarms.
void ArmarFalloRenombre(int n);
void DesarmarFalloRenombre();
// The moves the last installation asked for (the failed one included).
int RenombresDeLaUltimaInstalacion();

}  // namespace PruebasActualizador
