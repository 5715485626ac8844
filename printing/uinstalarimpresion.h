#pragma once
// Installs the printing routines into the checkout (its print interface and its payment-coupon
// seam). The tests call it; the program's start-up calls it through InstalarPrinting.

void InstalarImpresion();
// The printing's installer, called once by the start-up: the routines above and the declarations
// of the hooks the printing keeps.
void InstalarPrinting();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosCupones();
