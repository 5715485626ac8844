#pragma once
// The companion browser's download window (app/uventanas_descargarbrowser.cpp).

// Installs the factory "TfrmDescargarBrowser" and the download the browser launcher offers when
// the browser is missing (InstalarVentanaDescargarBrowser); once at start-up.
void InstalarVentanasDescargarBrowser();
