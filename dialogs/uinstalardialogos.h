#pragma once
// The common dialogs' installer, called once by the start-up: the point-of-sale chooser of the
// first configuration and the deleted-items report the sales menu opens by factory name.

void InstalarDialogosComunes();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosLogin();
void DeclararGanchosPadron();
