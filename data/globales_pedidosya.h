#pragma once
// The PedidosYa session token of the whole program: the token keeper logs in and keeps it, the
// marketplace's order thread reads it and forgets it when the service refuses it. A small lock of
// its own guards it, so any thread may read or replace it.

#include <QString>

QString TokenPedidosYa();
void EstablecerTokenPedidosYa(const QString& Token);
void LimpiarTokenPedidosYa();
