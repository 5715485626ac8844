#pragma once
// The tables' windows installer, called once by the start-up: the move dialog by factory name.

void InstalarVentanasPedidos();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosVerDelivery();
