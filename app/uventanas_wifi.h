#pragma once
// The Wi-Fi window's factory (app/uventanas_wifi.cpp).

// Installs "Tfrmconnectwifi", which the main window's Wi-Fi icon opens; once at start-up.
void InstalarVentanasWifi();
