#pragma once
// The main window's side of the customer-account windows (app/umain_cuentas.cpp).

class QWidget;
class TfrmMain;

// The factories of the statement, the customer and seller lists, the account status and the
// points and gift cards and the receipts' preview; once at start-up.
void InstalarVentanasCuentas();
// The window's account commands (actConfigCambiarPass).
void InstalarComandosCuentas(TfrmMain& Ventana);
// The waiters' table assignment ("TfrmAsignarMesas"), modal over the window that asks for it or
// Padre: true once it was shown; false without its factory, or when its file cannot be read (the
// reason shown, the window not shown, the file left as it is).
bool AbrirAsignarMesas(QWidget* Padre);
