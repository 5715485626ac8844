#pragma once
// The operator's discount limit that the HTTP server's "preferencias" serves, read from the main
// window's sale.

// The limit of the logged-in operator (TVentaEnCurso::LimiteDescuentoOperador). The sale finds
// it by moving the window's operators table, which belongs to the main thread, so a caller on
// another thread waits while the main thread reads it; an HTTP connection gives up when its
// server stops. 100 (no limit) while there is no main window, or when the read did not run.
double LimiteDescuentoVentanaPrincipal();

// Installs it as the server's rule (InstalarLimiteDescuentoHTTP); the start-up calls it.
void InstalarLimiteDescuentoVentanaPrincipal();
