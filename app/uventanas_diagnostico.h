#pragma once
// The diagnostics window's factory (app/uventanas_diagnostico.cpp).

// Installs "TfrmDiagnostico", which the About window's "Diagnostico" button opens (the button is
// enabled only while the factory is there); once at start-up.
void InstalarVentanasDiagnostico();
