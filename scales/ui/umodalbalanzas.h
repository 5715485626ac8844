#pragma once
// The modal runner of the scale windows. The program installs its EjecutarModal at start-up; a
// test installs its own to answer the windows. While none is installed the kit's EjecutarModal
// runs them. Main thread only.

#include "kit/uventanas.h"

class QDialog;

void InstalarEjecutorModalBalanzas(TEjecutorModal Ejecutor);
// Runs the window modally through the installed runner; its result (mrOk, mrCancel, ...).
int EjecutarModalBalanzas(QDialog& Ventana);
