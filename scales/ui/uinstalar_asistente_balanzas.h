#pragma once
// Installs the scale set-up assistant's window factory "TfrmWizBalanzas", which the main window's
// scale commands and the settings window's "Asistente de Balanzas" open. Called once at start-up.
void InstalarAsistenteBalanzas();
