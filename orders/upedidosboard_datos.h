#pragma once
// What the orders board computes, without a window: the list of the orders that belong to no
// table and are neither deliveries nor invoiced (counter orders saved to be charged later, LAN and
// web orders), its filters, the command rules of the selected order, the state changes of web
// orders, the texts of the cloud notice and the product tree's sums.
//
// The list's times are local; the stored times (Pedidos.fCarga, Cajas.fInicio) are UTC texts and
// are compared as instants. Every text from outside goes into the statements as an SQL literal.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The periods of cbPedidoDesde, in the combo's order.
enum class TPeriodoPedidos { CajaAbierta = 0, Hoy = 1, Ayer = 2, Dias30 = 3, Ninguno = -1 };
// "Caja Abierta", "Hoy", "Ayer", "30 días".
QStringList TextosPeriodoPedidos();

struct TFiltroPedidosBoard {
  TPeriodoPedidos Periodo = TPeriodoPedidos::CajaAbierta;
  bool PorVendedor = false;  // only the seller CodVendedor (when the sellers list is not empty)
  QString CodVendedor;
  QString Busqueda;          // free text matched inside Fecha, Cliente, Direccion, Telefono,
                             // sObservacion and Total
};

// The start of a period as a local moment: "Caja Abierta" the opening time of this point of sale's
// open box (ObtenerIdCajaAbierta, which opens a box with balance 0 when none is open); the other
// three the start of today, of yesterday or of the day 30 days ago by the program's clock. Null
// for Ninguno. Raises what the box lookup raises.
QDateTime InicioPeriodoPedidos(TPeriodoPedidos Periodo);

// The list's statement (CargarPedidos'): columns id, iOrigen (only when Pedidos has
// it), iEstado, Origen, Fecha ("dd/mm/yyyy hh:nn:ss" local), sObservacion, Vendedor, Cliente,
// Direccion, Telefono, "Cond. Pago", "Cond. Venta", Total, Neto, Descuentos, Impuestos,
// "Tipo Pago", "Monto Pago", "Distancia (KM)", newest first. An order without its customer row is
// listed with its own texts. Inicio is the period's start (InicioPeriodoPedidos); a null one admits
// no order. Raises nothing.
QString ConsultaPedidosBoard(const TFiltroPedidosBoard& Filtro, const QDateTime& Inicio);
// The items of an order for the items grid: Codigo, Nombre, Cantidad, "Precio U.", Total,
// "Precio Neto", Descuentos, Impuestos, ordered by name.
QString ConsultaItemsPedidoBoard(const QString& IdPedido);
// The active sellers: sCodVendedor and sNombreApellido ("sApellido, sNombre"), by that text.
QString ConsultaVendedoresActivos();

// --- Command rules ---

struct TReglasPedidoBoard {
  bool Aceptar = false;   // "Aceptar Pedido"
  bool Rechazar = false;  // "Rechazar Pedido"
  bool Borrar = false;    // "Borrar (F4)"
  bool Facturar = false;  // "Facturar (F10)"
  bool Retirar = false;   // "Aviso de Retiro"
};
// For the selected row. With an empty list nothing is enabled. Without the iOrigen column only
// delete and charge are, as for any order. Otherwise accept and reject only for a web order
// (origin 2) in state 0; delete and charge for any other origin and for a web order in a state
// above 0 other than 5; the pickup notice only for a web order in state 1.
TReglasPedidoBoard ReglasPedidoBoard(bool ListaVacia, bool TieneOrigen, int Origen, int Estado);

// --- State changes ---

enum class TResultadoCambioPedido {
  Cambiado,      // stored
  NoEncontrado,  // no such order any more: nothing happens
  EstadoNoValido,  // the stored state is not the one the command needs: nothing changed
  ErrorGuardando   // the save failed: Error holds its text, nothing changed
};

// Accept (to state 1) or reject (to state 5, with fAnulacion now) a web order in state 0. The order
// is read by id from the database under the orders lock, only iEstado (and fAnulacion) change in
// that fresh row, and it is saved with ActualizarRegistro, so columns other writers changed since
// the list was loaded stay. Never raises: a failure is ErrorGuardando with its text.
TResultadoCambioPedido AceptarPedidoBoard(const QString& IdPedido, QString& Error);
TResultadoCambioPedido RechazarPedidoBoard(const QString& IdPedido, QString& Error);

// The messages of the board for a failed save and a wrong state.
QString TextoErrorGuardandoPedido(const QString& Error);  // "Error guardando el delivery: " CR LF + text
QString TextoSoloAceptar();   // "Solo puede aceptar un pedido que no haya aceptado previamente." + CR LF
QString TextoSoloRechazar();  // "Solo puede rechazar un pedido que no haya aceptado previamente." + CR LF

// The information shown after an accepted notice: state -1 "... RECHAZADO. Estado del envío: ",
// state 2 "... LISTO. Estado del envío: ", each with the customer and followed by the cloud's text;
// empty for any other state (nothing is shown).
QString TextoNotificacionPedidoBoard(int Estado, const QString& Cliente, const QString& Respuesta);

// --- Product tree ---

struct TNodoProducto {
  QString Nombre;
  double Total = 0;
  QString Texto;  // Nombre + " | " + the total with two decimals
};
// The quantities of every item of the given orders (in the order given), added per product name;
// each running total is kept with two decimals before the next addition. One node per product, in
// the order of their "name=total" texts (letter case ignored). Raises when the items cannot be
// read.
QList<TNodoProducto> ArmarArbolProductos(const QStringList& IdsPedidos);
