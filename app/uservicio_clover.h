#pragma once
// The Clover terminal as a service of the main window (NombreServicio::Clover): started from the
// landed parameters of TServiciosPrincipal::ParametrosClover, it builds the connector, binds its
// events to the window's reports and publishes it as the program-wide ConectorClover().

// Installs the service; the program's start-up calls it once (InstalarGanchosPrograma).
void InstalarServicioClover();
