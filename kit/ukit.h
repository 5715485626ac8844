#pragma once
// The visual kit's start-up: registers the program's fonts and installs every hook the shared
// utilities and the settings store declared for the kit (the message and text questions, the
// option picker, the window theme, the program's own combo, the keyboard switch).

void InstalarKit();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosEncabezado();
void DeclararGanchosTema();
void DeclararGanchosFormBase();
