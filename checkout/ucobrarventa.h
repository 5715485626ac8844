#pragma once
// The sale-closing engine: one TCobrarVenta closes one sale. Its caller (the charge command of
// the main window, the conversion of a pending sale, the HTTP table payment) creates it, fills
// its references and values, runs its named steps and drops it; nothing of it outlives the
// checkout. Everything runs on the main thread.
//
// Saving. The three saving steps build the rows of one document and store them in one
// transaction: GuardarVentasMain starts the document (its Ventas row), GuardarVentasItemsMain
// adds the VentasItems and Ventasstock rows and the stock statements, GuardarMovimientoDeCajaMain
// adds the MovCaja rows and commits the whole document (ConfirmarGuardado). A failure at any
// point stores nothing, leaves the in-memory stock as it was and raises the text of the row kind
// that failed; the in-memory Productos stock moves and the payment coupons print only after the
// commit. An exchange's sale document and credit note are two documents, so two transactions.
//
// The implementation is split by concern: ucobrarventa.cpp (life cycle, hooks, GUIDs),
// ucomprobante.cpp (document type and number), uguardarventa.cpp (the Ventas row and the commit),
// uguardaritems.cpp (items, options and stock), uguardarmovcaja.cpp (cash movements),
// uimpresioncobro.cpp (the print steps, written with the printing work), ucobrarventa_pasos.cpp
// (the check and decision steps), ucobrarventa_pago.cpp (the payment results) and
// uejecutarcobro.cpp with uejecutarcobro_fallos.cpp (the charge and its failure paths), and
// uconversion.cpp (the three operations of converting a saved pending sale).

#include "checkout/ucapturapago.h"
#include "checkout/umediospago.h"
#include "checkout/upasoscobro.h"
#include "checkout/uresultadofe.h"
#include "data/currency.h"
#include "sale/uRengVentas.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IAnfitrionCobro;
class QThread;
class TDataSet;
class TFacturaElectronicaCobro;
class TGiftcards;
class TMemTable;
class TMovcaja;
class TVentaEnCurso;

// The status label the engine writes its progress into (the main window's; none in the test
// sale and the HTTP routes).
class IEtiquetaEstado {
public:
  virtual ~IEtiquetaEstado() = default;
  virtual void SetCaption(const QString& Texto) = 0;
  virtual void Repaint() {}
};

// The payment coupon printed after a provider payment row is stored (Mercado Pago, Unicobros,
// Payway, cash-out): the payment reference, the ticket printer, the status label and whether
// messages are pumped. The printing work installs it; while none is installed each coupon is
// logged and nothing prints.
using TImprimirCuponMercadoPago = std::function<void(const QString& ReferenciaPago, const QString& Impresora,
                                                     IEtiquetaEstado* EtiquetaEstado, bool MostrarEstado)>;
void InstalarImprimirCuponMercadoPago(TImprimirCuponMercadoPago Impresor);

// The engine's hooks into the rest of the program, installed at start-up (InstalarGanchosPrograma)
// and by the tests: the payment lines that the promotions engine's customer promotion reads, and
// the engine's own later steps (the credit limit, the loyalty points, the mall report) into their
// TPasosCobro hooks, keeping the steps other pieces installed there.
void InstalarGanchosCobro();

// The next number of a document that no authority or printer numbers: the highest idNumDoc of
// the local Ventas for that point of sale and document type, plus one (1 when there is none).
// Raises "Error al maxvalortabla desde FS: " + the cause on a database error.
int SiguienteNumeroComprobante(int PuntoVenta, const QString& TipoComprobante);
// The same in the CAEA series: the highest idNumDoc of the local Ventas numbered under the CAEA
// point of sale (idPVCAEA) for that document type, plus one (1 when there is none). The type is
// quoted, the point of sale written as an integer. Raises "Error al maxvalortabla desde FS: " + the cause on a database error.
int SiguienteNumeroComprobanteCAEA(int PuntoVentaCAEA, const QString& TipoComprobante);

// The statements that number a stored sale inside the transaction that stores it, so that no
// other sale (another terminal's over HTTP, the screen's) takes the same number between the read
// and the commit: the sale takes the highest idNumDoc of the other sales of its point of sale and
// document type plus one, and its items take the sale's. They run after the sale's rows; the
// number is read back after the commit.
QStringList SentenciasNumeroLocal(const QString& IdVenta, int PuntoVenta, const QString& TipoComprobante);

class TCobrarVenta {
public:
  // Create: clears SinContingencia, Intereses, Comensales, MensajeErrorFE, DocumentoCliente,
  // AfipTerminado and ImpresionTerminada, initialises ResultadoFE (InicializarFEResult), and
  // creates both worker threads unstarted.
  TCobrarVenta();
  // Destroy: frees both threads (waiting for a running one), then RenglonesNegativos and
  // RenglonesPositivos. A document still pending (built, not committed) is dropped unstored.
  ~TCobrarVenta();
  TCobrarVenta(const TCobrarVenta&) = delete;
  TCobrarVenta& operator=(const TCobrarVenta&) = delete;

  // --- References set by the caller (not owned) ---
  IAnfitrionCobro* Principal = nullptr;  // the main window's side of the charge
  TVentaEnCurso* Venta = nullptr;        // the sale in progress: the lines' options
  TMemTable* Clientes = nullptr;         // positioned on the sale's customer
  TMemTable* Empresas = nullptr;
  TMemTable* Renglones = nullptr;  // the lines being documented (tblRenglones, or a copy of an exchange)
  TMemTable* Productos = nullptr;
  TMemTable* ProductosExtendidos = nullptr;
  TMemTable* Vendedores = nullptr;  // positioned on the sale's seller
  TMemTable* Ventas = nullptr;
  TMemTable* VentasItems = nullptr;
  TMemTable* Ventasstock = nullptr;
  TMemTable* MovCaja = nullptr;
  TMemTable* Pedidos = nullptr;
  TGiftcards* GiftCard = nullptr;  // the gift card applied to the sale, or none
  IEtiquetaEstado* EtiquetaEstado = nullptr;

  // --- Sale identity and document ---
  QString IdVenta;
  int TipoOperacion = 0;   // 0 sale, 1 return (credit note), 2 exchange
  QString CondicionVenta;  // "CDO" cash, "CRE" credit
  QString CondicionPago;   // "EFE" when nothing else was chosen
  QString DescripcionCondicionPago;
  QString ReferenciaPago;
  QString TipoComprobante;  // "FCA" .. "NCM", "PSP", "NCP"
  QString PuntoVenta;
  int NumeroComprobante = 0;
  int AplicaStock = 0;  // -1 sale document, +1 credit note
  TFEResult ResultadoFE;
  TQRFE DatosQR;
  QString CUFE, UrlCufe, UrlCufeAlternativa, ProtocoloAutorizacion, FechaProcesamiento;
  QString MensajeErrorFE;
  QString MensajeErrorHilo;

  // --- Customer and associated document ---
  QString NombreCliente;
  QString DomicilioCliente;
  QString DocumentoCliente;  // typed for this sale; empty when none
  QString CodigoAfiliado;
  QString IdVentaAsociada;
  QString TipoComprobanteAsociado;
  int PuntoVentaAsociado = 0;
  int NumeroAsociado = 0;
  QString IdPedido;
  QString IdPedidoDelivery;
  int Mesa = 0;
  int Comensales = 0;
  int ListaDePrecios = 0;

  // --- Amounts ---
  Currency Total, TotalNeto, TotalImpuestos, TotalDescuentos, TotalPromociones, TotalPercepcionIVA;
  Currency Coeficiente = Currency(1);
  Currency Intereses, NetoIntereses;
  Currency PorcentajeBonificacionEfectivo, PorcentajeBonificacionDebito;
  Currency CashOut, ImporteGiftCard, Vuelto;
  Currency TotalEfectivoEntregado;  // the notes handed over in cash lines
  // One total per medium the till counts apart (checkout/umediospago.h), filled from the payment
  // lines; the names below are the same totals, for the callers that want one by name.
  TTotalesPorMedio TotalesPorMedio{};
  Currency& TotalDe(TTotalMedio Medio) { return TotalesPorMedio[std::size_t(Medio)]; }
  Currency TotalDe(TTotalMedio Medio) const { return TotalesPorMedio[std::size_t(Medio)]; }
  Currency& TotalTarjeta = TotalDe(TTotalMedio::Tarjeta);
  Currency& TotalTarjetaCuentaCorriente = TotalDe(TTotalMedio::TarjetaCuentaCorriente);
  Currency& TotalMercadoPago = TotalDe(TTotalMedio::MercadoPago);
  Currency& TotalFiserv = TotalDe(TTotalMedio::Fiserv);
  Currency& TotalClover = TotalDe(TTotalMedio::Clover);
  Currency& TotalQRBind = TotalDe(TTotalMedio::QRBind);
  Currency& TotalSuperPos = TotalDe(TTotalMedio::SuperPos);
  Currency& TotalCheque = TotalDe(TTotalMedio::Cheque);
  Currency& TotalTransferencia = TotalDe(TTotalMedio::Transferencia);
  Currency& TotalUnicobros = TotalDe(TTotalMedio::Unicobros);
  Currency& TotalPayway = TotalDe(TTotalMedio::Payway);
  Currency& TotalPagar20 = TotalDe(TTotalMedio::Pagar20);
  Currency& TotalPagar21 = TotalDe(TTotalMedio::Pagar21);
  Currency& TotalPagar22 = TotalDe(TTotalMedio::Pagar22);
  Currency& TotalPagar23 = TotalDe(TTotalMedio::Pagar23);
  Currency& TotalPagar24 = TotalDe(TTotalMedio::Pagar24);
  int PuntosFidelizacion = 0;

  // --- Flags ---
  bool FacturadaPrevia = false;
  bool EsCredito = false;
  bool Confirmada = false;
  bool EsCAEA = false;
  bool EsPSP = false;
  bool RelojDudoso = false;
  bool VentaDePrueba = false;
  bool SinContingencia = false;
  bool MostrarEstado = false;
  bool AfipTerminado = false;
  bool ImpresionTerminada = false;
  bool SaldoCalculadoLocal = false;
  // No operator is at this screen (a sale handed over by another device): every question the
  // steps would put takes its unattended answer (the print goes ahead, a sale the authority does
  // not authorise is kept as a pending document) and nothing pumps messages. The exchange
  // tickets' count is still asked where the settings say so.
  bool Desatendido = false;

  // --- Owned objects ---
  // The e-invoice thread (TAfipThread, the e-invoicing work) and the print thread
  // (TImprimirThread, checkout/uimprimirthread.h), held through their QThread base so this header
  // needs only their names. Each step that starts one puts its own thread here (the one made at
  // Create is a placeholder that is never started).
  std::unique_ptr<QThread> HiloAfip;
  std::unique_ptr<QThread> HiloImpresion;
  std::unique_ptr<TMemTable> RenglonesPositivos;  // exchange only
  std::unique_ptr<TMemTable> RenglonesNegativos;  // exchange only
  // The e-invoice step's own state for this engine (einvoice/upasofe.h), made at its first use;
  // freed after the threads, which may still read what it holds.
  std::shared_ptr<TFacturaElectronicaCobro> FacturaElectronica;

  // The payment coupon seam, taken from InstalarImprimirCuponMercadoPago at Create.
  TImprimirCuponMercadoPago ImprimirCuponMercadoPago;

  // --- Identity ---
  // IdVenta := a new GUID, drawn again while the in-memory Ventas already holds it.
  void GenerarIdVenta();

  // --- Document type and number (ucomprobante.cpp) ---
  // The default payment condition ("EFE" when empty), PuntoVenta, DeterminarTipoComprobante and
  // NumeroComprobante (SiguienteNumeroComprobante). Raises the number lookup's failure.
  void InicializarComprobante();
  // TipoComprobante and AplicaStock from TipoOperacion, EsPSP, the company's condition and
  // bEmitirTipoM and the customer's sCondicionIva, compared exactly.
  void DeterminarTipoComprobante();

  // --- Saving (uguardarventa.cpp, uguardaritems.cpp, uguardarmovcaja.cpp) ---
  // Starts the document: builds its Ventas row (any document still pending is dropped). Raises
  // "No se puede Agregar Venta: " + the reason when the row cannot be built, or the lookups'
  // failures; nothing is stored yet. Overwrites TotalNeto and Total with the stored values and
  // sets PuntosFidelizacion.
  void GuardarVentasMain();
  // Adds the document's VentasItems and Ventasstock rows and its stock statements; the three log
  // lines of the option search. Raises "No se puede Agregar VentaItem: " or "No se puede Agregar
  // VentaStock: " + the reason when a row cannot be built, and raises when no document was
  // started.
  void GuardarVentasItemsMain();
  // Adds the document's MovCaja rows (none for a credit sale) and commits the document
  // (ConfirmarGuardado). PrimerComprobante is false only for the credit note of an exchange: its
  // rows other than cash store 0.
  void GuardarMovimientoDeCajaMain(bool PrimerComprobante);
  // GuardarMovimientoDeCajaMain without the commit: the rows are added to the pending document.
  void AgregarMovimientosDeCaja(bool PrimerComprobante);
  // Stores the pending document in one transaction, then moves the in-memory stock and prints the
  // payment coupons. A document that no authority or printer numbers takes its number inside
  // that transaction (SentenciasNumeroLocal), and NumeroComprobante is the stored one afterwards:
  // the provisional number of InicializarComprobante may have been taken meanwhile. On a failure nothing is stored, the in-memory stock stays, and the text of
  // the failing row is raised: "No se puede Agregar Venta: ", "... VentaItem: ", "... VentaStock:
  // " or "... MovCaja: " + the error, or the stock statement's error. Raises when no document was
  // started. A document commits once.
  void ConfirmarGuardado();
  // Whether a document was started and is not committed yet.
  bool HayComprobantePendiente() const { return m_pendiente.Abierto; }
  // The statements the pending document will run, in order (empty when none is pending).
  QStringList SentenciasPendientes() const;

  // --- Print steps (defined in checkout/uimpresioncobro.cpp, with the printing work) ---
  void Imprimir();
  void ImprimirComprobantePOS();
  void ImprimirVales();
  void ImprimirTicketsDeCambio();
  void ImprimirComprobanteCtaCte();
  void ImprimirEnSegundoPlano(int TipoTrabajo);
  void AlTerminarImpresion();

  // --- Steps of the charge sequence (ucobrarventa_pasos.cpp) ---
  bool VerificarErroresComprobante();
  bool TieneRenglones();
  bool RevisarLimitesDescuento(const std::function<bool()>& LimitesCumplidos);
  bool GuardarPedidoEnLAN(const std::function<void()>& EnviarPedido);
  void InicializarCondicionDeVenta();
  bool EsContado() const;
  bool EsVentaFacturadaPrevia() const;
  bool CancelaPorTotalCero();
  void ConfirmarVentaACredito();
  bool TieneProductosParaComanda();
  void CalcularTotales();
  void SepararRenglonesPorSigno();

  // --- The charge (checkout/uejecutarcobro.cpp; the host is checkout/uanfitrioncobro.h) ---
  // The whole charge of the sale in progress (Venta) for the host (Principal): the checks, the
  // payment, the document or an exchange's two documents, the closing and the final clean-up,
  // with every failure handled and shown inside. Never raises. True when a document of the sale
  // was stored (a failure after that has been shown, and the sale cleared all the same).
  bool EjecutarCobro();
  bool CobroDePruebaExitoso = false;  // a test sale: neither CAEA nor PSP
  // The later pieces' steps, copied from the program-wide hooks at creation.
  TPasosCobro Pasos = PasosCobro();

  // --- Converting a saved pending sale into an invoice (checkout/uconversion.cpp) ---
  // The caller fills the engine from the saved sale and runs, in order: VerificarClienteEventual,
  // InicializarCondicionDeVenta, InicializarComprobante, the e-invoice step,
  // ActualizarVentaConvertida and Imprimir.

  // True (refused) when the customer's sCondicionIva is "Eventual" or EsPSP is set: an invoice
  // needs an identified customer. Then "No se puede convertir a Factura de Venta si elige un
  // cliente eventual." has been shown (title "Información").
  bool VerificarClienteEventual();
  // Fills Renglones from the saved sale's items (Venta: its row, Items: the item selection of the
  // conversion). Nothing happens when Items is empty. Otherwise Renglones is emptied and one line
  // per item is posted, in the items' order, with idRenglon 1, 2, 3 ... and the item's idProducto,
  // rCantidad, sCodProducto, sTipoProducto, sNombre, rPrecioU, rNeto, rPorcIVA, rDescuentos,
  // rPromociones, rTotal, rImpuestos, rCostoU and sEAN, the money columns rounded to the money
  // unit; where the items carry them, also what the authority must be sent as it was printed:
  // rValorImpInterno, rValorDGR as rIIBB, rValorPercepIVA as rPercepcionIVA, rPorcDGR, and
  // __ValorRG532923 = rPorcOtrosImpuestos x rNeto / 100. Both tables' controls are disabled and
  // the products' filter is off while the lines are written, and restored afterwards, also after
  // an error. An error shows "Error Cargando los items de la venta: " + CRLF + the error (title
  // "Error"); the routine returns normally.
  void CargarRenglonesDesdeVenta(TDataSet& Venta, TDataSet& Items);
  // Rewrites the saved sale (IdVenta) as the new document, in one transaction: its idNumDoc and
  // its items' idNumDoc := NumeroComprobante, its idCliente := the customer's id, its idTipoDoc
  // := TipoComprobante with UpdatedOn null (so it is uploaded again) and, for an electronic
  // document in Argentina, its CAE and CAEFchVto from ResultadoFE. Every value is quoted; each
  // Ventas statement must change exactly one row. Without a customer row nothing is written. On
  // any failure nothing is changed, and "No se pudo guardar la venta convertida (" + type + "-" +
  // point of sale + "-" + number + ", CAE " + CAE + "): " + the error is logged and raised.
  void ActualizarVentaConvertida();

  // --- Payment results (checkout/ucobrarventa_pago.cpp) ---
  TResultadoCobro FormCobrar;  // what the payment window ended with
  bool MostrarFormCobrar();
  void CargarTotalesPorMedioDePago(bool EsVentaDePrueba);
  void CopiarTextoPagoFormCobrar();
  bool HayTarjetaSeleccionada() const;
  void AsignarCondicionDePago();
  void AsignarCoeficienteDePagos();
  bool AplicaAjusteMedioDePago1() const;
  bool AplicaAjusteMedioDePago2() const;
  void AsignarCoeficienteFormCobrar();
  QString ObtenerDescripcionPago() const;
  bool HayRecargoPorCoeficiente() const;
  void AgregarRenglonIntereses();
  void QuitarRenglonIntereses();
  bool HayQueRecalcularTotales() const;

  // --- Credit limit, loyalty points and the mall report (ucobrarventa_limite.cpp,
  // ucobrarventa_puntos.cpp, ucobrarventa_centrocomercial.cpp); InstalarGanchosCobro installs
  // them into their TPasosCobro hooks ---
  // True when the sale must stop: a credit sale ("CRE") whose total takes the customer's
  // available balance (ObtenerSaldo, asked once) below zero. A balance from the cloud stops at
  // once; a balance computed locally lets an operator whose role grants "VENDER_CON_SALDO_LOCAL"
  // go on after a warning (Yes writes the audit line). When the sale stops the limit error has
  // been shown. Any other condition: false, nothing asked. Raises only what the customer table
  // raises.
  bool VerificarErrorLimiteDeCredito();
  // The customer's rLimiteCredito (0 when null or missing).
  Currency ObtenerLimiteCredito() const;
  // The customer's available balance, the limit included, rounded to money; sets
  // SaldoCalculadoLocal (and logs the local balance) when the cloud did not give it.
  Currency ObtenerSaldo();
  // Sends the sale's loyalty-point movement (a TMovpuntos) to the cloud when it earned points and
  // no gift card paid part of it: +1 for a sale, -1 for a return. When the send fails the
  // operator sees "No se pudieron guardar los puntos de fidelización. Error: " + the cause, and the
  // movement, with its own id, is stored as an unsent row of the local MovPuntos table (when the
  // table exists), which the synchronisation uploads. Never raises.
  void GuardarPuntosFidelizacion();
  // The mall sales report of the sale just closed: every value a string, amounts "0.00", the
  // payment entries of the payment lines and totals. Written indented (tab, ": ") to the file of
  // the setting ArchivoInformeCentroComercial (a relative name lies in the data folder); a failed
  // write is logged and otherwise ignored. Texto receives the compact text. Raises what reading
  // the engine's tables raises.
  void GenerarJSONVentaCentroComercial(QString& Texto);
  // Builds the report and hands it to the PIN-pad library (EnviaInformacoesSiTef of the
  // program-wide SiTef connector); raises "Resultado con Error informado por la libreria (" + the
  // code + ")" on a result other than 0. Without a connector nothing is built or sent (logged).
  void InformarVentaCentroComercial();

private:
  // What a statement of the pending document stores, for the failure's text.
  enum class TTipoFila { Venta, VentaItem, VentaStock, Stock, MovCaja };
  struct TSentencia {
    QString Sql;
    TTipoFila Tipo;
    QString Guardia;  // the cash-movement guard's name ("tarjeta", "efectivo" ...)
  };
  struct TMovimientoStock {
    QString idProducto;
    double Cantidad;  // already signed by AplicaStock
  };
  struct TComprobantePendiente {
    bool Abierto = false;
    std::vector<TSentencia> Sentencias;
    std::vector<TMovimientoStock> Stock;
    int Cupones = 0;    // payment coupons to print after the commit
    QSet<QString> Ids;  // the GUIDs drawn for its rows
    QString IdVenta;    // the document's Ventas row
  };

  // A GUID that neither the in-memory table nor the pending document holds.
  QString NuevoId(TMemTable* Tabla);
  void Agregar(QString Sql, TTipoFila Tipo, QString Guardia = {});
  void ComprobarPendiente(const char* Paso) const;
  // The status label's caption, repainted, with messages pumped under MostrarEstado.
  void MostrarEnEtiqueta(const QString& Texto);

  // The per-line work of the item rows (uguardaritems.cpp).
  struct TLineaGuardada {
    QString idRenglon;
    int NumLinea = 0;
    double Cantidad = 0;
  };
  void AgregarMovimientoStock(const QString& idProducto, double Cantidad);
  // The product's sTipoProducto in the in-memory Productos (filter off); empty when not found.
  QString TipoProductoEnMemoria(const QString& idProducto);
  void ExpandirReceta(const QString& idProducto, const TLineaGuardada& Linea, double Factor, bool ConInsertedOn);
  void ProcesarOpcionales(const TListaOpcionales& Opcionales, const TLineaGuardada& Linea);
  void AgregarVentaStock(const QString& idProducto, const TLineaGuardada& Linea, double Cantidad, bool ConInsertedOn);

  // The cash-movement rows (uguardarmovcaja.cpp): draws the row's id and adds its INSERT; a row that cannot
  // be built logs the guard's line and raises "No se puede Agregar MovCaja: " + the reason.
  void AgregarMovCaja(TMovcaja& Fila, const QString& Guardia);

  TComprobantePendiente m_pendiente;
};
