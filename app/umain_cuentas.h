#pragma once
// The main window's side of the customer-account windows (app/umain_cuentas.cpp).

class TfrmMain;

// The factories of the statement, the customer and seller lists, the account status and the
// points and gift cards and the receipts' preview; once at start-up.
void InstalarVentanasCuentas();
// The window's account commands (actConfigCambiarPass).
void InstalarComandosCuentas(TfrmMain& Ventana);
