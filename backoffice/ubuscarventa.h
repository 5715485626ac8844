#pragma once
// Finding a stored sale by document type, point of sale and number: here first, then in the
// cloud, where a sale charged on another terminal may wait to be downloaded (it is then stored
// here with its items). The sale finder and the exchange-ticket reader share it.

#include <QString>

// The document's key as the operator typed or the ticket printed it: type in upper case, point of
// sale and number without their leading zeros (an all-zero part is empty).
struct TClaveVenta {
  QString Tipo, PV, Numero;
};
TClaveVenta NormalizarClaveVenta(const QString& Tipo, const QString& PV, const QString& Numero);

// The finder's refusal of a typed key, checked in this order (type, point of sale, number); empty
// when it may be looked up.
QString RechazoClaveVenta(const TClaveVenta& Clave);

// An exchange ticket's barcode read into its key. A code starting with '0' carries the type digit
// second, then four digits of point of sale and the number to the end (12 digits or more); any
// other is 13 digits: the type digit, four of point of sale, eight of number. Error holds the
// length message when the code does not fit its layout; an unknown type digit leaves Tipo empty.
struct TCodigoCambio {
  QString Error;
  TClaveVenta Clave;
};
TCodigoCambio DecodificarCodigoCambio(const QString& Codigo);

// The id of the local sale with that key (by its point of sale, then by its CAEA point of sale);
// empty when there is none or the lookup fails.
QString BuscarVentaLocal(const TClaveVenta& Clave);

// The cloud paths asked for: the sales with that key (by "idpvcaea" when PorCAEA) and a sale's
// items. Built as JSON, so a typed quote cannot change the filter, and percent-encoded.
QString RutaVentasNube(const TClaveVenta& Clave, bool PorCAEA);
QString RutaItemsVentaNube(const QString& IdVenta);

// Asks the cloud for the sale (its point of sale, then its CAEA one) and stores the first found
// in Ventas and its items in VentasItems (a row that cannot be stored is skipped). The sale's id;
// empty when the cloud has none or cannot be reached. Never raises.
QString TraerVentaDeNube(const TClaveVenta& Clave);

// The local lookup, then the cloud's. Never raises.
QString BuscarVenta(const TClaveVenta& Clave);

// "No se encontró la venta." with the key's three lines.
QString TextoVentaNoEncontrada(const TClaveVenta& Clave);
