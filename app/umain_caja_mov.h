#pragma once
// The main window's manual cash movements: the cash tab's "&Nuevo" dialog (actNuevoMovCaja), the
// sale screen's panel keypad (actNuevoMovCajaPanel and the panels' cash buttons), the permission
// pass both share, and the voucher they print. The rules and the sending are the back office's
// (backoffice/ucaja_movimiento.h).

class TfrmMain;
class TPanelItem;

// Puts the handlers on the window's commands and its panels' cash-button hook.
void InstalarMovimientosCaja(TfrmMain& Ventana);

void actNuevoMovCajaExecute(TfrmMain& Ventana);
void actNuevoMovCajaPanelExecute(TfrmMain& Ventana, const TPanelItem& Item);
