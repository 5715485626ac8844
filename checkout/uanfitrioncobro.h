#pragma once
// The sale host: what the charge needs of the main window beyond the sale in progress. The engine
// reads and changes TVentaEnCurso itself (lines, totals, promotions, coefficient, discount caps,
// affiliate, gift card, bonus percentages, ProcesoEnCurso, PromocionesCongeladas); the host covers
// only what the window owns: its in-memory tables and sale values, its status label and controls,
// the LAN, the PIN pad and the customer display, its copies of the payment amounts, the orders and
// kitchen tickets, the report prints and the clearing of the screen.
//
// Every operation has a defined result in this base class (nothing happens and the call is
// logged, or the stated value), so a host overrides only what it has. The main window implements
// it; the tests use a recording host. Main thread only. The engine calls the host only from
// TCobrarVenta::EjecutarCobro and its steps; an operation that raises takes the failure path of
// the step that called it.

#include <QString>

class IEtiquetaEstado;
class TCobrarVenta;
class TMemTable;

class IAnfitrionCobro {
public:
  virtual ~IAnfitrionCobro() = default;

  // --- Hand-over ---
  // Fills the engine with the window's in-memory tables (Clientes on the sale's customer,
  // Renglones, Ventas, VentasItems, Ventasstock, MovCaja, Productos, ProductosExtendidos opened
  // first, Vendedores, Pedidos, Empresas) and the sale values the window keeps (NombreCliente,
  // DomicilioCliente, EsPSP, FacturadaPrevia, IdPedido, IdPedidoDelivery, Mesa, Comensales,
  // ListaDePrecios, EsCredito, the associated document, RelojDudoso, VentaDePrueba). The engine
  // has already set Venta and TipoOperacion (the program-wide one), and takes the totals, the
  // bonus percentages, the gift card and the affiliate from the sale after this call; a table
  // left unset is taken from the sale in progress. Default: nothing (logged).
  virtual void CargarCobro(TCobrarVenta& Motor);

  // --- Status label, messages, cursor, controls ---
  // The window's status label; nullptr when none (the default, and in a test sale).
  virtual IEtiquetaEstado* EtiquetaEstado() { return nullptr; }
  // Whether the label's captions pump messages (MostrarEstado). Default: false.
  virtual bool MostrarEstado() const { return false; }
  // Lets pending window messages run. Default: nothing.
  virtual void ProcesarMensajes() {}
  // The hourglass cursor on (true) or the default cursor back (false). Default: nothing.
  virtual void CursorOcupado(bool Ocupado) { (void)Ocupado; }
  // Locking suspends the window's commands and disables the charge command and the product
  // buttons; unlocking restores them. Default: nothing.
  virtual void BloquearControles() {}
  virtual void DesbloquearControles() {}

  // --- LAN, PIN pad, customer display ---
  // Sends the sale as an order to the master terminal (a LAN client). Default: logged, nothing
  // is sent.
  virtual void EnviarPedidoEnLAN();
  // Prepares the PIN-pad client. Default: nothing (logged).
  virtual void InicializarCliSiTef();
  // The payment state of the customer display (2: a cash payment is being taken). Default:
  // nothing.
  virtual void EstadoCustomerDisplay(int Estado) { (void)Estado; }
  // Whether the PIN-pad client exists (the mall report needs it). Default: whether the
  // program-wide SiTef connector (settings/uproveedorespago.h) is set.
  virtual bool HayCliSiTef() const;

  // --- Payment amounts and the fiscal document ---
  // Takes copies of the engine's payment amounts after the payment (gift card, cash handed over,
  // card, current-account card, Mercado Pago, transfer, cheque, change, cash-out); the receipt
  // printing reads them. Default: nothing.
  virtual void TomarImportesDePago(const TCobrarVenta& Motor) { (void)Motor; }
  // Sets those copies back to 0 once the sale is closed. Default: nothing.
  virtual void PonerEnCeroImportesDePago() {}
  // Whether a fiscal-printer document is open (set by the fiscal printing steps). Default: false.
  virtual bool ComprobanteFiscalAbierto() const { return false; }

  // --- Orders, reports and kitchen ---
  // Creates the counter order of that kind and caption for the kitchen; it becomes the sale's
  // kitchen order. Default: logged, no order.
  virtual void CrearPedidoGeneral(int Tipo, const QString& Texto);
  // Writes the lines being documented as the items of that order. Default: logged.
  virtual void CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones);
  // The full-page report and the 80 mm raster ticket of the saved document, each under its own
  // conditions and question, with their own failure handling. Default: logged, nothing printed.
  virtual void ImprimirReportesComprobante(TCobrarVenta& Motor);
  // Closes the loaded order or delivery for the saved sale. Default: nothing (logged).
  virtual void ProcesarPedidoDeCierre(TCobrarVenta& Motor);
  // Prints the kitchen order of the sale, with its own guard (a failure shows "No se puede
  // imprimir comanda. Error: " + "\r\n" + the message and goes on). Default: logged.
  virtual void ImprimirComanda(TCobrarVenta& Motor);
  // Marks the loaded order as closed. Default: nothing (logged).
  virtual void ModificarPedidoDeCierre(TCobrarVenta& Motor);
  // Asks the master terminal to clear that table. Default: logged.
  virtual void LimpiarMesaEnLAN(int Mesa);

  // --- The sale's totals while the payment is taken ---
  // Shows the sale's totals (already recomputed) on the sale screen, which hands the new total to
  // the open payment window; false when there is no screen to show them (the default).
  virtual bool MostrarTotales() { return false; }

  // --- Clearing the sale ---
  // The screen emptied, then the sale cleared in its closing form. Default: nothing (logged).
  virtual void LimpiarForm();
  virtual void LimpiarVenta();

  // --- Advice ---
  // The printer advice appended to an error message (the printing library's SugerenciaDeError);
  // empty when none. Default: empty.
  virtual QString SugerenciaDeError(const QString& Error) { (void)Error; return {}; }
};
