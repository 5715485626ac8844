#pragma once
// The embedded HTTP server's installer, called once by the start-up: the declarations of the hooks
// its routes hand over to the main window through (the sale printing, the discount limit).

void InstalarHttpApi();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosTerminalesHTTP();
void DeclararGanchosDatosHTTP();
