#pragma once
// The accounts windows' installer, called once by the start-up: the declaration of the seam the
// customers list asks the export file name through, which tests fill.

void InstalarAccountsUI();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosListClientes();
