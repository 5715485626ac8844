#pragma once
// The current table of the sale screen: switching the screen between the counter and a table's
// order, saving a counter sale as an order, a table's bill request with its pre-bill, the
// pre-bill reprint, moving a table's order, the calls the HTTP server makes when a waiter's phone
// changes a table, the table actions (diners, comments, split bill, delivery order, delivery
// board, waiters' pairing) and the two order timers of the main window (the kitchen-order check
// and the pending-order reminder, orders/ucomandera.h).
//
// It runs over the sale in progress, the order store and the main window's copy of the table
// orders (tblPedidos), and reaches the window and other pieces' windows only through
// IVentanaMesas (orders/uventanamesas.h). One instance beside the order store, for the program's
// life. Main thread only; the guards below are plain fields read and written there, and they stop
// a second command that arrives while the first waits in a dialog.
//
// Values shared with the sale: MesaActual is Venta.NumeroMesaActual, CuentaActual
// Venta.CuentaActual, ProcesoEnCurso Venta.ProcesoEnCurso, CambiosMesaSinEnviar
// Venta.PedidoLANPendiente, Comensales Venta.CantidadComensales, idPedidoDelivery
// Venta.idPedidoDelivery.
//
// Implementation: umesa_actual.cpp (the switch, the save, the orders board), umesa_cierre.cpp
// (bill request, reprint, move, the HTTP callbacks), umesa_acciones.cpp (the table actions),
// ucomandera.cpp (the two timers).

#include "orders/uventanamesas.h"
#include "platform/memtable.h"

#include <QDateTime>
#include <QString>

class TPedidosVenta;
class TVentaEnCurso;

// The messages of these routines, as the operator reads them.
inline constexpr char kErrorLimpiarParaCambioDeMesa[] = "Error al limpiar la venta para cambio de mesa.";
inline constexpr char kErrorEnvioLANNoDisponible[] = "Error al enviar el Pedido: el envío por LAN no está disponible";
inline constexpr char kErrorImprimirComanda[] = "No se puede imprimir comanda. Error: ";
inline constexpr char kMinimoComensalesSeparar[] = "Al menos debe haber 2 comensales para separar cuenta.";
inline constexpr char kErrorVersionEmparejamiento[] = "La versión de la BD no soporta emparejamiento.";

class TMesaActual {
public:
  TMesaActual(TVentaEnCurso& Venta, TPedidosVenta& Pedidos, TMemTable& tblPedidos, IVentanaMesas* Ventana = nullptr);
  TMesaActual(const TMesaActual&) = delete;
  TMesaActual& operator=(const TMesaActual&) = delete;

  TVentaEnCurso& Venta;
  TPedidosVenta& Pedidos;
  TMemTable& tblPedidos;
  IVentanaMesas& Ventana() { return m_ventana ? *m_ventana : m_ventanaNula; }
  void EstablecerVentana(IVentanaMesas* Ventana) { m_ventana = Ventana; }

  // --- Flags of the main window ---
  bool EnMesa = false;           // the screen works on a table (set by whoever starts a switch to one)
  bool CambiandoDeMesa = false;  // a switch started by the bar or the picker runs
  bool CerrandoMesaLAN = false;  // a bill request sends the table to the LAN master
  bool RecargandoMesa = false;   // RecargarMesa reloads the table on screen
  QDateTime UltimoEnvioLAN;      // local time of the last send to the LAN master
  // Set when the window's initialisation has ended; both order timers do nothing before.
  bool InicializacionTerminada = false;
  // The orders the last kitchen-order check selected.
  TMemTable tblPedidosComandas;

  // --- The switch and the save (umesa_actual.cpp) ---
  // Switches the screen to table N (0: the counter). Nothing while ProcesoEnCurso or the sale is
  // being cleared. Raises the LAN send's failure (the screen keeps the previous table).
  void CambiarAMesa(int N);
  // The account of a split table just charged (or dropped) leaves the table: the screen, already
  // cleared, is the counter's, so the next sale belongs to no table and choosing the table again
  // offers the accounts it still has. Nothing when no table is open.
  void DejarMesaTrasCuenta();
  // actMainCierreDeMesa enabled when the sale total rounded to 2 decimals is not 0,
  // actSepararCuenta when a table is open.
  void HabilitarAccionesMesa();
  // Whether the order of table N is in state 7 (bill requested); false below 1 or without order.
  // Never raises (a failed read is false, logged).
  static bool MesaConCuentaPedida(int N);
  // The counter sale saved as a kind-0 order (permission "actGuardarPedido", not empty, asked).
  void actGuardarPedidoExecute();
  // The orders board, its list button's highlight ended.
  void actListPedidosIconExecute();

  // --- Bill request, reprint, move, the HTTP callbacks (umesa_cierre.cpp) ---
  // The pre-bill printer: /Impresora unless it is "<Ninguna>", else /ImpresoraPOSComanda.
  static QString ImpresoraPrecuenta();
  void actMainCierreDeMesaExecute();
  // The bill request of table N on this terminal: state 7 written, the pre-bill of the lines.
  void CerrarMesa(int N);
  // The pre-bill of a table sent to the LAN master with its bill requested, printed from the
  // lines still on screen; a printer failure is shown and the send still counts.
  void ImprimirPrecuentaLAN(int N);
  void CierreDeMesa(int N) { CerrarMesa(N); }
  // The bill request from a waiter's phone: state 7 written under the orders lock, the pre-bill
  // of the table's stored items. Print failures are logged.
  void CerrarMesaEnMain(int N);
  void actMainReImprimirComandaExecute();
  void actMainMoverMesaExecute();
  // The table reloaded when it is on screen; the customer display and the bar follow.
  void RecargarMesa(int N);
  // "dkbell.wav" and the window's notice for the table; returns at once (the notice stays open
  // without blocking the till).
  void AvisarAtencionEnMesa(int N);
  // "chime.wav" and the list button's highlight.
  void AvisarNuevoPedido();
  void AvisarNuevoDelivery();

  // --- Table actions (umesa_acciones.cpp) ---
  void actComensalesExecute();
  // On the working copy of the table's order (rows of "Select * From Pedidos where iMesa=" N):
  // the count asked and stored; false when the table has no order row (or the database no
  // diners column) and when the keypad was cancelled.
  bool PedirComensales(int N, TMemTable& Copia);
  void actComentariosExecute();
  void actSepararCuentaExecute();
  void PedirComensalesParaSeparar(int N, TMemTable& Copia);
  // The split window, then the table switched to again (its new accounts).
  void AbrirSepararCuenta(int Cuentas, int N);
  void actMainHacerDeliveryExecute();
  void actListDeliveryExecute();
  // Raises kErrorVersionEmparejamiento when Parametros.sVersion is below 30.
  void actEmparejarAppMeserosExecute();

  // --- The timers (ucomandera.cpp) ---
  // The kitchen-order check. Never raises; the timer is enabled again on every path.
  void tmrComanderaTimer();
  // The pending-order reminder. Never raises.
  void tmrAvisoPedidosPendientesTimer();

private:
  // The end of every table switch: caption and buttons, promotions and totals, the kitchen.
  void TerminarCambioDeMesa();
  void MostrarCaptionMesa();
  void Informar(const QString& Titulo, const QString& Texto);

  // Set while a delivery order is made: the kitchen-order check then leaves its timer off.
  bool m_comanderaSuspendida = false;
  IVentanaMesas* m_ventana = nullptr;
  IVentanaMesas m_ventanaNula;
};
