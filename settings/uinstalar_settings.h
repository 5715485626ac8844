#pragma once
// The settings store's installer, called once by the start-up: its values into the data routines'
// hooks, and the declarations of the hooks it keeps for the payment, fiscal and keyboard pieces.

void InstalarSettings();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosDatosEmpresa();
void DeclararGanchosProveedoresPago();
void DeclararGanchosArchivoConfiguracion();
void DeclararGanchosImpresoras();
