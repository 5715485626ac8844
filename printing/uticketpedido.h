#pragma once
// The detail ticket of one order, printed from the delivery board ("DETALLE DEL ENVIO") and from
// the orders board ("DETALLE DEL PEDIDO"): customer, items with quantities and amounts, total and
// comment, as plain text with ESC/POS control codes for the ticket printer /Impresora.
//
// The order's header is read fresh from Pedidos by its id and its items from PedidosItems (in the
// order they are stored), so the ticket never prints a stale copy. The width is that of
// /PapelImpresoraPOS: 42 characters on 80 mm, 32 on 58 mm.
//
// Every data text (names, address, phone, comment) loses its control bytes and is converted to the
// printer's character set (ConvertirTextoImpresora); on the order ticket it first loses its accents
// (QuitarAcentos).

#include "printing/uimpresion.h"

#include <QString>

// Which of the two tickets.
enum class TTipoDetallePedido {
  Envio,   // the delivery board's: "DETALLE DEL ENVIO", with the phone line, job "Comprobante delivery"
  Pedido   // the orders board's: "DETALLE DEL PEDIDO", without accents, job "Comprobante de pedido"
};

// The ticket's lines, each ending with CR LF except the left-alignment command ESC "a" "0". An
// order that does not exist gives an empty list. An error while the items are read ends the item
// lines; the ticket goes on with the total and the comment. Raises only when the order's header
// itself cannot be read.
TListaTrabajo ArmarDetallePedido(TTipoDetallePedido Tipo, const QString& IdPedido);

// Whether the orders board prints the raw ticket: /TipoImpresion not 0, /UsarImpresoraPOS on and
// /Impresora not "<Ninguna>".
bool ImprimeDetallePedido();
// Whether the orders board prints the report instead: /TipoImpresion not 0, /UsarImpresoraPOS off,
// /Impresora not "<Ninguna>" and an installed printer.
bool ImprimePedidoReporte();

// The delivery board's ticket. Nothing when /Impresora is "<Ninguna>". A network printer (the
// /Impresoras list) gets a network job "Comprobante delivery"; an installed printer one raw job
// "Mostrova - Comanda" under the printing-in-progress flag; any other name nothing. The log names
// the path taken; an order that does not exist (or cannot be read) sends no job. Never raises: a
// failing job is logged. Returns the path taken.
TRutaImpresion ImprimirDetalleEnvio(const QString& IdPedido);
// The orders board's ticket, only when ImprimeDetallePedido(); the same paths with the network job
// "Comprobante de pedido". Never raises.
TRutaImpresion ImprimirDetallePedido(const QString& IdPedido);
