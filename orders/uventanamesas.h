#pragma once
// What the current table's routines (orders/umesa_actual.h) need of the main window and of the
// windows it opens: controls to show and caption, the sale screen's clearing, the printing of
// pre-bills and kitchen orders, and the windows of other pieces (the table picker, the move and
// split windows, the account choice, the delivery and orders boards, the rider choice, the
// pairing window). The main window implements it (app/umain_mesas*.cpp); tests implement their
// own. Every default has the result given beside it and the ones that stand for a missing window
// log their name, so the routines run headless. Main thread only.

#include <QString>

class IVentanaMesas {
public:
  virtual ~IVentanaMesas() = default;

  // --- The sale screen ---
  // LimpiarVenta of the sale screen (keep the table's stored order or not); false when the
  // clearing failed. Default: false (logged).
  virtual bool LimpiarVenta(bool MantenerMesa);
  // Whether the sale screen is being cleared now. Default: false.
  virtual bool LimpiandoVenta() { return false; }
  // LimpiarForm: the default customer and the waiter labels. Default: logged.
  virtual void LimpiarForm();
  // The waiter assigned to the open table selected (the table-assignment file). Default: logged.
  virtual void SeleccionarVendedorDeMesa();
  // The table button coloured by the open table's state. Default: nothing.
  virtual void PintarBotonMesa() {}
  // The split account new items go to, as the sale screen's clearing names it. Default: nothing.
  virtual void EstablecerCuentaActual(int Cuenta) { (void)Cuenta; }

  // --- Controls ---
  // sbCambioDeMesa and sbComensales shown or hidden.
  virtual void MostrarBotonCambioDeMesa(bool Visible) { (void)Visible; }
  virtual void MostrarBotonComensales(bool Visible) { (void)Visible; }
  // An action of the window enabled or disabled ("actMainCierreDeMesa", "actSepararCuenta").
  virtual void HabilitarAccion(const QString& Accion, bool Habilitada) { (void)Accion, (void)Habilitada; }
  // lblInfo.
  virtual void MostrarInfo(const QString& Texto) { (void)Texto; }
  // A guest's call for the waiter at table Mesa, shown without stopping the till: one notice per
  // table, a new call of the same table refreshing it. Default: the info line.
  virtual void AvisarAtencionMesa(int Mesa, const QString& Texto) {
    (void)Mesa;
    MostrarInfo(Texto);
  }
  // lblNeto, lblImpuestos, lblTotal and lblDescuentos.
  virtual void MostrarTotales(const QString& Neto, const QString& Impuestos, const QString& Total,
                              const QString& Descuentos) {
    (void)Neto, (void)Impuestos, (void)Total, (void)Descuentos;
  }
  // The highlight of sbListPedidos and sbListDelivery (a new order waits) set or ended.
  virtual void ResaltarListaPedidos(bool Resaltar) { (void)Resaltar; }
  virtual void ResaltarListaDelivery(bool Resaltar) { (void)Resaltar; }
  // A notice for the operator shown without stopping the till (an online order's item that could
  // not be loaded). Default: logged.
  virtual void MostrarAviso(const QString& Texto);
  // The screen a window opens over, reported ("pedidos", "Pedidos"). Default: nothing.
  virtual void RegistrarVistaPantalla(const QString& Clave, const QString& Titulo) { (void)Clave, (void)Titulo; }

  // --- The kitchen-order check's timer ---
  virtual bool ComanderaHabilitada() { return false; }
  virtual void HabilitarComandera(bool Habilitada) { (void)Habilitada; }

  // --- Printing (raise what the printing raises) ---
  // The pre-bill of the sale lines, and the one of the table's stored items.
  virtual void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa);
  virtual void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa);
  // The unsent kitchen lines of one order.
  virtual void ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido);
  // The sale lines on screen as a kitchen order on that printer. Default: logged.
  virtual void ImprimirComandaVenta(const QString& Impresora);

  // --- The table picker ---
  // The picker's repaint of every table and of one table. Default: logged.
  virtual void RepintarMesas();
  virtual void RepintarMesa(int Mesa);
  // The picker's repaint posted to the main thread's queue (never run at once). Default: logged.
  virtual void PostearRepintadoMesas();

  // --- The LAN master ---
  // Sends the sale on screen to the LAN master. Raises "Error al enviar el Pedido: " and the
  // reason; while no LAN client is built, always "Error al enviar el Pedido: el envío por LAN no
  // está disponible".
  virtual void EnviarPedidoALAN();

  // --- Windows of other pieces ---
  // The account of the table to work on (0: the whole table); false when the operator cancelled.
  // Default: account 0, true.
  virtual bool SeleccionarCuentaDeMesa(int Mesa, int& Cuenta);
  // The move window over the source table; the destination it reports (the source when nothing
  // moved). Default: nothing moves (logged).
  virtual int MoverMesa(int MesaOrigen);
  // The split window for that many accounts; false when it did not open. Default: false (logged).
  virtual bool AbrirSepararCuenta(int Mesa, int Comensales);
  // The numeric keypad: caption, prompt, in/out text; false on cancel. Default: the modal seam's
  // keypad (PedirTextoModal).
  virtual bool IngresarCodigoNumerico(const QString& Caption, const QString& Prompt, QString& Texto);
  // The comments list editor, modal. Default: logged.
  virtual void AbrirComentarios();
  // The orders board and the delivery board, modal. Default: logged.
  virtual void AbrirPedidos();
  virtual void AbrirDelivery();
  // The rider choice: false unless confirmed; the rider's id and the comment. Default: false.
  virtual bool SeleccionarDelivery(QString& idDelivery, QString& Comentario);
  // The waiters' app pairing window, modal. Default: logged.
  virtual void AbrirEmparejarAppMeseros();
};
