#pragma once
// The maintenance windows the About window opens by name: the data wipe ("TfrmBorrarDatos") and
// the re-synchronisation marks ("TfrmSincronismo") (app/uventanas_mantenimiento.cpp).

// Installs both factories; once at start-up. Each window is centred on the main window when one
// exists.
void InstalarVentanasMantenimiento();
