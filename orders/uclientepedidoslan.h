#pragma once
// The sending side of a LAN client terminal: the sale on screen sent as an order to the master
// terminal's HTTP server (POST "pedidosmesas"), and the request that clears a table there after
// this terminal charged it (POST "limpiarmesa"). The master keeps every table order; this
// terminal writes none of its own.
//
// The master is "http://" + IPMostrova + ":8000" (an address that already names a port is used as
// written). Every request carries the shop's LAN pair (ServicioLANId, ServicioLANCodigo), which
// the master checks; an empty code fails before anything is sent, since no pair passes then.
//
// A send blocks the main thread for at most 5 s to connect and 30 s in all. A send that failed
// may still have been stored by the master (its answer lost): so the order id, and the item id of
// every line that has none (written into the line's __idObject), are drawn once and kept until a
// send succeeds and the sale is cleared, and sending again names the same order and items.
//
// Works over the sale in progress, the order store (MesaLANConCuentaPedida) and the current
// table (CerrandoMesaLAN, UltimoEnvioLAN, and the window through TMesaActual::Ventana()). Main
// thread only.

#include <QByteArray>
#include <QString>

class TMesaActual;

// The operator's texts of the send.
inline constexpr char kPrefijoErrorEnvioLAN[] = "Error al enviar el Pedido: ";
inline constexpr char kErrorLANSinCodigo[] = "Falta el código LAN de esta terminal (Configuración, Pedidos en LAN).";
inline constexpr char kErrorLANRechazado[] =
    "El punto de venta principal rechazó la identidad o el código LAN de esta terminal.";
inline constexpr char kImprimiendoComandaLAN[] = "Imprimiendo comanda";

class TClientePedidosLAN {
public:
  explicit TClientePedidosLAN(TMesaActual& Mesas);
  TClientePedidosLAN(const TClientePedidosLAN&) = delete;
  TClientePedidosLAN& operator=(const TClientePedidosLAN&) = delete;

  // The table on screen (NumeroMesaActual not 0) or the counter sale sent; then
  // PedidoLANPendiente cleared and UltimoEnvioLAN set to now (clock seam). Raises what the send
  // raises and then leaves both as they were.
  void EnviarPedidoALAN();
  // The table's order sent; then NumeroMesaActual := 0 and the sale cleared (LimpiarVenta(false)).
  // Raises "Error al enviar el Pedido: " + the reason, and nothing after the send runs: the sale
  // stays.
  void EnviarMesaALAN(int Mesa);
  // The counter sale sent as an order (table "0"); raises as EnviarMesaALAN. Then, under
  // /TipoImpresion 1 and /UsarImpresoraPOS, /CantidadDeCopias copies of the "PSP" document on
  // /Impresora (a copy that finds another document printing raises kYaSeEstaImprimiendo, the
  // sale stays); under /UsarImpresoraPOSComanda and /ImprimirComandaAlCerrarTicket the kitchen
  // order on /ImpresoraPOSComanda (a failure is shown, the send still counts); then the sale is
  // cleared.
  void EnviarVentaMostradorALAN();
  // Asks the master to clear the table. Never raises: a failure (no code, the master unreachable
  // or refusing) is shown in a plain message box and the caller goes on; nothing repeats.
  void LimpiarMesaEnLAN(int Mesa);

  // The order message of the sale on screen for that table (0: the counter), with the kept ids
  // (drawn now when none are kept; the lines' new item ids are written into __idObject).
  QByteArray MensajePedido(int Mesa);
  // The clear message of a table.
  static QByteArray MensajeLimpiarMesa(int Mesa);
  // The master's address of a route ("pedidosmesas").
  static QString UrlMaestro(const QString& Ruta);
  // The order id kept for the next send; empty when none is kept.
  const QString& IdPedidoPendiente() const { return m_idPedido; }

private:
  // Builds and posts the order; raises the reason with the operator's prefix.
  void EnviarPedido(int Mesa);
  void ImprimirDocumentoMostrador();
  void ImprimirComandaMostrador();
  // The sale was cleared after a send: the next one draws new ids.
  void OlvidarIds();

  TMesaActual& m_mesas;
  QString m_idPedido;  // the order id kept for the next send
  int m_mesaPedido = -1;  // the table it was drawn for
};

// The master's reply checked: the three refusals of the order route by their text anywhere in the
// reply, a status outside 2xx (401: the pair was refused), a JSON object with a member "error".
// Raises (Excepcion) the reason without prefix; nothing for an accepted reply.
void RevisarRespuestaMaestroLAN(int Codigo, const QByteArray& Cuerpo);
