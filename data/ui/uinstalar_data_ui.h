#pragma once
// The data module's widget side, installed once by the start-up: the sound player, and the
// declarations of the hooks the kit fills (the themed header, the option picker, the combos).

void InstalarDataUI();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosUI();
