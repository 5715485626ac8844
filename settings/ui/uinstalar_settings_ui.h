#pragma once
// The settings windows' installer, called once by the start-up: the declarations of the seams the
// settings window reads the computer through (its serial ports, its screen), which tests fill.

void InstalarSettingsUI();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosConfig();
