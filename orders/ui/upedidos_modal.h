#pragma once
// The windows of the orders board and the riders open other windows modally (the record dialog,
// the rider selection, the order view) through one runner, installed at start-up with the
// program's EjecutarModal so that tests answer them without blocking; QDialog::exec while none is
// installed.

#include <QDialog>
#include <functional>

using TEjecutorModalPedidos = std::function<int(QDialog& Ventana)>;
void InstalarEjecutorModalPedidos(TEjecutorModalPedidos Ejecutor);
int EjecutarModalPedidos(QDialog& Ventana);
