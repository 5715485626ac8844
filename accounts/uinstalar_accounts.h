#pragma once
// The accounts' installer, called once by the start-up: the declarations of the hooks the receipts
// and the cash-box closing keep for their preview, the fiscal printer and the cash machine.

void InstalarAccounts();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosReciboCuenta();
void DeclararGanchosCierreCajaA4();
void DeclararGanchosCierreCajaImpresion();
void DeclararGanchosCierreCajaBilletes();
