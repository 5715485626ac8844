#pragma once
// The shared data module's installer, called once by the start-up before any other folder's: it
// declares the hooks the data routines keep for the higher subsystems (the questions, the cloud
// calls, the restart, the backups, the retention, the stock values), which those subsystems fill.

void InstalarData();

// Each Declarar… below declares the hooks stored in one unit of the folder (it lives beside them);
// the folder's installer runs them all, so the declarations reach the program with the installer
// the start-up calls, whichever of the folder's files the program otherwise links.
void DeclararGanchosMensajesYNube();
void DeclararGanchosBackup();
void DeclararGanchosProcesos();
void DeclararGanchosEquipo();
void DeclararGanchosRetencion();
void DeclararGanchosStock();
