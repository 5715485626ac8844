#pragma once
// The checkout's installer, called once by the start-up: the checkout's routines into the sale's
// hooks, and the declarations of the steps and seams the checkout keeps for later pieces.

void InstalarCheckout();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosAnfitrionCobro();
void DeclararGanchosCobrarVenta();
void DeclararGanchosImpresionCobro();
void DeclararGanchosImprimirThread();
void DeclararGanchosVentanasProveedor();
