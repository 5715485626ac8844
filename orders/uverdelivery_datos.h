#pragma once
// What the order view computes, without a window: the order's header and items, the seller's
// defaults, the distance text against the branch's reach and the chat link to the customer.

#include <QString>
#include <QUrl>
#include <QVariant>

// The header row of the order: Fecha (creation time, "dd/mm/yyyy hh:nn:ss" local), Direccion,
// Telefono, Cliente (the order's own texts, else its customer's; the customer's alone without
// iorigen; an order whose customer row is missing keeps its own), ApellidoVendedor ("Mostrador"
// without a seller row or value), NombreVendedor ("Principal" likewise), TotBruto, TotDescuentos,
// TotImpuestos, TotNeto, Observacion, "Distancia (KM)", "Monto Pago", "Tipo Pago" (as the board's
// lists, "-1", "-1", "Ninguno" without rdistanciagps). No row when the order does not exist.
QString ConsultaEncabezadoVerPedido(const QString& IdPedido);
// The items: Numero, Codigo, Producto, Precio, Cantidad, Descuentos, Total, by line number.
QString ConsultaItemsVerPedido(const QString& IdPedido);

// "Apellido, Nombre"; the surname alone when the name is empty.
QString TextoVendedorVerPedido(const QString& Apellido, const QString& Nombre);

// lbDistancia: "No registrada." for a null distance; the "-1" text when the buyer's place could
// not be found; otherwise the distance and the reach with two decimals and the system's decimal
// separator, inside or outside the limit.
QString TextoDistanciaVerPedido(const QVariant& Distancia, double AlcanceKm);

// The two lines shown when the order cannot be read.
QString TextoPedidoNoEncontrado();

// The chat link: "https://" + the host setting (HostEnlaceWhatsApp) + "/send/?phone=" + the phone
// as typed, percent-encoded as a query value (so "&", "#" or "+" cannot change the address and the
// service receives the same text), + "&text&app_absent=0".
QUrl EnlaceWhatsApp(const QString& Telefono);
