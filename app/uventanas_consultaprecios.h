#pragma once
// The price check's window factory (app/uventanas_consultaprecios.cpp).

// Installs "TfrmConsultaDePrecios", which works on the main window's own Productos; once at start-up.
void InstalarVentanasConsultaPrecios();
