#pragma once
// The modal runner of the account choice and the bill split. The frame's runner (the one tests
// answer) is installed at start-up; while none is, a window runs with QDialog::exec.

#include <functional>

class QDialog;

void InstalarEjecutorModalMesas(std::function<int(QDialog&)> Ejecutor);
int EjecutarModalMesas(QDialog& Ventana);
