#pragma once
// Binds the point-of-sale chooser window to the first configuration of the synchronisation.

// Installs the chooser window as the synchronisation's point-of-sale chooser. Called at start-up,
// before the first login; a call from a worker thread shows the window on the main thread.
void InstalarSeleccionarPV();
