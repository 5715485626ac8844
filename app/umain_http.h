#pragma once
// The main window's side of the HTTP server's hand-over calls: TfrmMain installs it at creation
// and removes it at close (with the synchronisation's side).

class TfrmMain;

void InstalarVentanaHTTP(TfrmMain& Ventana);
void QuitarVentanaHTTP(TfrmMain& Ventana);
