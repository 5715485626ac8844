#pragma once
// The one log call of the payment clients: a line that begins with the provider's name, written
// without ever raising (a client never raises to its caller, not even for its own log).

#include <QString>

void RegistrarProveedor(const QString& Texto);
// The same for the elapsed-time log (a wait's steps, "in" and "out").
void RegistrarTiempoProveedor(const QString& Texto);
