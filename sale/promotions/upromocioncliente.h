#pragma once
// The affiliate promotions of the local database: the live, active customer (kind 0) promotions
// whose customer type is an affiliate one (its sTipoCliente ends in ".txt"). The promotions
// engine asks it before the customer step and for the affiliate flag of one promotion; the
// operator interface asks it to show the affiliate's identity-number field.

#include <QString>

// How many such promotions there are; only the one of that id when one is given (quoted into
// the statement). 0 when Promociones or TiposCliente is missing. Raises the database failure.
int ContarPromocionesAfiliado(const QString& idPromocion = QString());
