#pragma once
// The customer-account windows open other windows modally (the payment, the allocation, the
// statement from a list, the record dialogs) through one runner: the program's EjecutarModal,
// installed at start-up, so that tests answer them without blocking; QDialog::exec while none
// is installed.

#include <QDialog>
#include <functional>

using TEjecutorModalCuentas = std::function<int(QDialog& Ventana)>;
void InstalarEjecutorModalCuentas(TEjecutorModalCuentas Ejecutor);
int EjecutarModalCuentas(QDialog& Ventana);
