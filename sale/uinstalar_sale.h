#pragma once
// The sale's installer, called once by the start-up: the declarations of the hooks the sale keeps
// for the pieces above it (the payment lines the promotions read, which the checkout fills).

void InstalarSale();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosPromociones();
