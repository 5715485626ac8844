#pragma once
// A request to the online store's API, as both the price update (catalogue) and the order and
// product downloads (orders) send it: JSON both ways, the store's token as "Authentication"
// ("bearer " + token, never logged) and the integration named in the User-Agent.
#include "platform/httpcliente.h"

#include <QByteArray>
#include <QString>

TPeticionHttp PeticionTiendaNube(const QString& Token, const QString& Aplicacion, const QByteArray& Metodo,
                                 const QString& Url);
