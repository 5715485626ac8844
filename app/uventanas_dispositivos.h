#pragma once
// The devices window's factory (app/uventanas_dispositivos.cpp).

// Installs "TfrmDispositivos", which the waiters'-app command "actTavolix" opens; once at
// start-up.
void InstalarVentanasDispositivos();
