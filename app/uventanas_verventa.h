#pragma once
// The stored-sale viewer's factory ("TfrmVerVenta"), which the account statement's "Ver Detalle"
// opens through the main window.
void InstalarVentanasVerVenta();
