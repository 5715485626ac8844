#pragma once
// The synchronisation's installer, called once by the start-up: the cloud calls into the data
// routines' hooks, and the declarations of the hooks the synchronisation keeps for others.

void InstalarSync();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosTareas();
void DeclararGanchosConfiguracionInicial();
void DeclararGanchosDescarga();
