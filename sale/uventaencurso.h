#pragma once
// The sale in progress: one instance for the program's life, owned by the main window. It works
// on the main window's in-memory tables (handed to it as the window declares them), holds the
// sale lines in creation order, each under its name, and every per-sale value the sale Parts read
// and write. It tells the screen through IVistaVenta (sale/uvistaventa.h); without a view it runs
// alone. Everything runs on the main thread.

#include "data/currency.h"
#include "data/fechahora.h"
#include "sale/uRengVentas.h"
#include "sale/uvistaventa.h"

#include <QHash>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TGiftcards;
class TMemTable;

// The main window's in-memory tables the sale works on. Productos carries its indexes ixdID,
// ixsCodProducto and ixsEan to ixsEan5; the current row of Clientes is the sale's customer and
// that of Vendedores its seller; tblRenglones has the columns CreaEstructura("Renglones", ...)
// gives it (the local table's and the working columns).
struct TTablasVenta {
  TMemTable& Productos;
  TMemTable& Clientes;
  TMemTable& Vendedores;
  TMemTable& Operadores;
  TMemTable& Promociones;
  TMemTable& ProductosExtendido;
  TMemTable& tblRenglones;
};

// Calls of the sale into work that other pieces build. Each has a defined result while empty.
struct TGanchosVenta {
  // After a line was added or changed, with the lines table on its row: the open table's or
  // delivery's order follows it. Empty: nothing happens.
  std::function<void(TMemTable& Renglones)> SincronizarRenglonConPedido;
  // The deletion of a line (supervisor code, reason, record, kitchen, order, row). Empty: the
  // request is logged and the line stays.
  std::function<void(TRengVentas& Renglon)> EliminarRenglon;
  // The promotions engine over the lines, ending in the totals. Empty: only the totals are
  // recomputed (CalcularTotales); no promotion is applied.
  std::function<void()> AplicarPromociones;
  // After the seller changed: the open table's or delivery's order takes the seller, and the
  // seller is shown (CambioVendedor). Empty: only CambioVendedor runs.
  std::function<void()> ActualizarVendedorEnPedido;
};

// Logs (EscribirLogError) an electronic document the authority approved and that no sale will
// carry: "Comprobante autorizado sin venta: FCB 1 43 CAE 74123456789012".
void RegistrarAutorizacionSinVenta(const QString& TipoComprobante, int PuntoVenta, int Numero, const QString& CAE);
// Whether that document was declared without a sale in this run: a later sale that happens to
// have the same content must not take it back, since the operator abandoned it (thread-safe).
bool AutorizacionDeclaradaSinVenta(const QString& TipoComprobante, int PuntoVenta, int Numero, const QString& CAE);
// Forgets them, as a new run of the program does (tests that start a new authority each).
void OlvidarAutorizacionesSinVenta();

class TVentaEnCurso : public QObject {
public:
  explicit TVentaEnCurso(const TTablasVenta& Tablas, IVistaVenta* Vista = nullptr, QObject* parent = nullptr);
  ~TVentaEnCurso() override;
  TVentaEnCurso(const TVentaEnCurso&) = delete;
  TVentaEnCurso& operator=(const TVentaEnCurso&) = delete;

  TMemTable& Productos;
  TMemTable& Clientes;
  TMemTable& Vendedores;
  TMemTable& Operadores;
  TMemTable& Promociones;
  TMemTable& ProductosExtendido;
  TMemTable& tblRenglones;

  // The screen; a view that does nothing while none is set (the view must outlive the sale or be
  // unset first).
  IVistaVenta& Vista() { return m_vista ? *m_vista : m_vistaNula; }
  void EstablecerVista(IVistaVenta* Vista) { m_vista = Vista; }
  TGanchosVenta Ganchos;

  // --- The lines ---
  // Creates a line over the current row of tblRenglones under the given name and tells the view.
  // Raises when a line of that name is already in the sale.
  TRengVentas* CrearRenglon(const QString& Nombre, bool EditarPrecioUnitario, bool ShowDiscount, bool EditarCantidades,
                            bool PuedeEditar);
  // The lines of the sale, in creation order (a deleted line has left it).
  const std::vector<TRengVentas*>& Renglones() const { return m_orden; }
  // The line of that name; nullptr when none.
  TRengVentas* Renglon(const QString& Nombre) const;
  // The name of the line of a tblRenglones row: "RengVentas" + idRenglon, or + idProducto
  // without hyphens under bAgruparProductosIdenticos.
  static QString NombreRenglon(const QString& idRenglonOProducto);
  QString NombreRenglonDeFila(TDataSet& Fila) const;
  // The line of the current row of a lines table (the sale's or a copy of it); nullptr when none.
  TRengVentas* RenglonDeFila(TDataSet& Fila) const;
  // Takes a line out of the sale at once (Eliminado set, its panel hidden); the object is
  // released after the current event, so a handler of the same event may still read it.
  void QuitarRenglon(TRengVentas& Renglon);

  // --- Hooks ---
  void SincronizarRenglonConPedido(TMemTable& Renglones);
  void EliminarRenglon(TRengVentas& Renglon);

  // The promotions engine (TGanchosVenta::AplicarPromociones) and the seller-changed hook.
  void AplicarPromociones();
  void ActualizarVendedorEnPedido();

  // --- Totals (sale/utotalesventa.cpp) ---
  // The eight totals from the rows of tblRenglones, with the RG 5329/23 perception of a
  // registered company selling to a registered customer (exact, case-sensitive
  // "Responsable Inscripto"; 3000 or more, lowering TotalVenta for a return or an exchange).
  // Never raises: a row that cannot be read is logged ("Error al calcular totales: ") and shown,
  // the totals keep what was summed before it and get no perception. The table's current row
  // and its controls are restored in every case.
  void CalcularTotales();
  // The caption of the discounts label: minus the discounts and promotions of the lines, with
  // VAT unless prices are net or customer and company are both registered; formatted with the
  // company decimals. Never raises (a failure is logged and gives what was summed).
  QString ObtenerLabelDescuentos();
  // What that caption shows, as a positive amount (the saving the customer sees on the screen).
  Currency DescuentosEnPantalla();

  // --- Global discount, payment coefficient, discount caps (sale/promotions/) ---
  // F6: asks the percentage through the view's number input and applies it to every line
  // (above 100 is refused with a message). Never raises: a failure is shown.
  void actMainDescuentosExecute();
  // Every line's Discount := the percentage, each line refreshed.
  void AplicarDescuentoGlobal(double Porcentaje);
  // Every line's price (and promotion amount) scaled by the payment plan's coefficient; the
  // price before it kept in PrecioSinCoeficiente. ResetearCoeficiente puts those prices back.
  void AplicarCoeficiente(double Coeficiente);
  void ResetearCoeficiente();
  // The logged-in operator's cap from Operadores; 100 when the operator or the cap is missing.
  // Never raises.
  long double LimiteDescuentoOperador();
  // True when no line's discount exceeds the product's, the customer's, the operator's or the
  // point of sale's cap. A missing or null product or customer cap refuses every discount other
  // than 0. Raises the database failures of the cap lookups.
  bool RevisarLimitesDescuento();

  // --- Price list (sale/promotions/ulistaprecios.cpp) ---
  // The screen follows iListaDePreciosActual (the view's ListaDePreciosMostrada).
  void CambiaLista();

  // --- Sale condition, price list, seller (sale/ucondicionventa.cpp, sale/uvendedorventa.cpp) ---
  void actMainCambiarCondVentaExecute();  // F5
  void MostrarCondicionDeVenta();
  void actMainCambiarListaExecute();      // F7
  void CargarComboVendedores();
  // The operator picked the seller of that id in the combo.
  void sbVendedorChange(const QString& idVendedor);
  void CambioVendedor();
  void actMainVendedorExecute();          // F8
  // The waiter's code on the keypad ("Ingrese el código del mesero"), asked again after a code no
  // seller has, until an empty answer or Cancel; nothing while Creando is set. With no seller
  // holding a code it is F8. Raises the database failure of the count of codes.
  void actCodigoVendedorExecute();

  // --- Customer display (sale/udisplaycliente.cpp) ---
  // Asks for a customer-display update: the origin and the time of the request are kept and
  // logged; the one-second clock sends.
  void BroadcastCustomerDisplay(const QString& Origen);

  // --- Options and add-ons ---
  // Hangs every add-on line under its parent (its own panel hidden, a nested row in the parent).
  void VincularAdicionalesAnidados();
  // Copies the add-on lines of a line into its Adicionales list, each once.
  void CargarAdicionalesExistentesEnLista(TRengVentas* Renglon);

  // --- Stock ---
  // The product's rStock (0 when not found) less the quantity of every line of that product in
  // tblRenglones, except the line whose idRenglon is idRenglon (none when empty). The lines
  // table is left unfiltered; the current rows of both tables stay where they were.
  Currency ObtenerStockDisponible(const QString& idProducto, const QString& idRenglon = {}) const;

  // --- The customer of the sale ---
  // sCondicionIVA of the current row of Clientes; empty without a customer.
  QString CondicionIVACliente() const;

  // --- Reset ---
  // Every per-sale value back to its start value and the lines emptied (tblRenglones too, the
  // objects released after the current event); TipoOperacion back to 0. NumeroMesaActual and
  // CuentaActual stay (only the table routines move them), and so do Creando and Inicializado.
  void Reiniciar();

  // --- Per-sale values ---
  Currency CantidadAAgregar = Currency(1);
  Currency PrecioAAgregar;
  bool CantidadYaIndicada = false;
  QString idProductoBuscado;
  bool VentaACredito = false;
  QString idClienteVenta;
  QString idClienteBuscado;
  QString DNIAfiliado;
  QString NombreAfiliado;
  QString CodigoAfiliado;
  // The affiliate data the promotions and the charge read: the affiliate code.
  const QString& DatosAfiliado() const { return CodigoAfiliado; }
  Currency TotalVenta, TotalNeto, TotalImpuestos, TotalDescuentos, TotalPromociones, TotalDescuentosConIVA,
      TotalPromocionesConIVA, TotalPercepcionRG532923;
  int NumeroMesaActual = 0;
  int CuentaActual = 0;  // the split-bill account new table items go to; 0 for the whole table
  QString idPedidoDelivery;
  bool PedidoDeliveryEnPreparacion = false;
  std::unique_ptr<TGiftcards> GiftCardAplicada;
  Currency PorcentajeDescuentoGlobal;
  Currency PorcentajePromocionEfectivo;
  Currency PorcentajePromocionDebito;
  QString LeyendaPromocionEfectivo;
  QString LeyendaPromocionDebito;
  Currency PorcentajePromocionCliente;
  Currency ProporcionPromocionCliente = Currency(1);
  int ContadorRenglones = 0;
  bool PedidoLANPendiente = false;
  // The customer's name and address typed for this sale only (the customer's row never changes).
  QString NombreClienteUnaVenta;
  QString DomicilioClienteUnaVenta;
  // The print legend: while set, the sale document prints the whole sale as one line of this
  // text and quantity.
  QString LeyendaImpresion;
  QString CantidadLeyendaImpresion = QStringLiteral("1");
  // The payment the operator chose before charging, and what the engine hands back.
  QString MedioDePagoPreseleccionado;
  QString TarjetaPreseleccionada;
  int CuotasPreseleccionadas = 0;
  Currency ImportePagado, ImporteVuelto;
  double CoeficientePago = 1;  // the payment plan's factor the payment window reads
  // The order and document links of the sale.
  QString idPedidoACerrar;
  bool PedidoYaFacturado = false;
  int CantidadComensales = 0;
  QString idPedidoComanda;
  QString DocumentoComanda;  // the kitchen ticket of the sale
  bool ComprobanteFiscalAbierto = false;
  // The fiscal document printed for this sale whose save has not committed yet. The printer
  // numbers a document as it prints it, before the sale is stored; when the save then fails the
  // sale stays on screen, and its retry must take this number instead of printing a second
  // document. Cleared by the commit of the sale's save and by the reset (which logs it, since the
  // printer then holds a document that no sale records).
  struct TComprobanteFiscalImpreso {
    QString TipoComprobante;
    QString PuntoVenta;
    QString Cliente;
    Currency Total;
    int Numero = 0;
  };
  std::optional<TComprobanteFiscalImpreso> ComprobanteFiscalImpreso;
  // Logs a kept printed document as one without a sale and forgets it (nothing when none is kept).
  void DescartarComprobanteFiscalImpreso();
  // The authority's approval of this sale's electronic document whose save has not committed
  // yet. The CAE (or the CAEA number) is issued before the sale is stored; when the save then
  // fails the sale stays on screen, and a charge of the same sale (type, point of sale, receiver
  // equal, the total to the cent) takes this approval instead of asking for a second document.
  // Cleared by the commit of the sale's save and by the reset (which logs it, since the authority
  // then holds a document that no sale records).
  struct TAutorizacionSinGuardar {
    QString CAE;        // the CAE, or the CAEA under which the document was numbered
    QString CAEFchVto;  // its due date, yyyymmdd
    int Numero = 0;     // the document number
    bool EsCAEA = false;
    QString TipoComprobante;  // "FCA" ... "NCM"
    int PuntoVenta = 0;       // the point of sale the number belongs to (the sale's, not the CAEA one)
    QString Comprador;        // the receiver as the authority got it: "<DocTipo> <DocNro>" ("99 0": none)
    Currency Total;
  };
  std::optional<TAutorizacionSinGuardar> AutorizacionSinGuardar;
  // Logs a kept approval as a document without a sale and forgets it (nothing when none is kept).
  void DescartarAutorizacionSinGuardar();
  // Busy flags.
  bool AplicandoPromociones = false;
  bool PromocionesCongeladas = false;
  bool AgregandoRenglon = false;
  bool ProcesoEnCurso = false;
  bool ProcesandoEnter = false;
  // Customer-display requests.
  QString OrigenBroadcast;
  TFechaHora SolicitudBroadcast;
  TFechaHora UltimoBroadcast;
  bool BroadcastLibre = true;
  // Around the numbering of new lines.
  QRecursiveMutex CandadoRenglones;
  // The main window keeps these current; the reset leaves them.
  bool Creando = false;
  bool Inicializado = false;

private:
  void LiberarPendientes();

  IVistaVenta* m_vista = nullptr;
  IVistaVenta m_vistaNula;
  std::vector<std::unique_ptr<TRengVentas>> m_renglones;  // owned, in creation order
  std::vector<TRengVentas*> m_orden;
  // The lines of m_orden by their folded name: a promotions run finds the line of every row of
  // the table several times over, and a walk of the lines for each would grow with their square.
  QHash<QString, TRengVentas*> m_porNombre;
  std::vector<std::unique_ptr<TRengVentas>> m_porLiberar;
  bool m_liberacionPendiente = false;
};
