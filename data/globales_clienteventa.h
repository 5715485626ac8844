#pragma once
// The customer of the sale on screen as the documents of that sale print it: the name, address
// and document shown in the sale's header, which the operator may overwrite for one sale without
// touching the customer's row. The sale screen writes them; the checkout and the printing read
// them. Main thread only.

#include <QString>

inline QString NombreClienteVenta;
inline QString DomicilioClienteVenta;
inline QString DocumentoClienteVenta;
