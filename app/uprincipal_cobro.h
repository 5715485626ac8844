#pragma once
// The main window's side of a charge: the sale host of the checkout engine (IAnfitrionCobro), over
// the sale in progress and a few of the window's controls reached through small calls, so that a
// whole charge runs with the real engine and no main window shown. The payment window reads the
// main window through the payment capture's own adapter, which fills it from the sale. The
// charge command itself (Cobrar) is here too: the window's actMainGrabarExecute only calls it.
// Main thread only.
//
// The report documents of a saved sale (the full-page document and the 80 mm roll) go through
// TImpresionReportes; its loaders answer false while the report documents are not installed, so
// nothing prints and the sale closes all the same.

#include "checkout/uanfitrioncobro.h"
#include "checkout/ucobrar_logica.h"
#include "data/currency.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>
#include <memory>

class TListaAcciones;
class TMemTable;
class TVentaEnCurso;

// The in-memory tables the engine is handed (any may be null: the engine then keeps the sale's).
struct TTablasCobro {
  TMemTable *Clientes = nullptr, *Empresas = nullptr, *Renglones = nullptr, *Productos = nullptr,
            *ProductosExtendidos = nullptr, *Vendedores = nullptr, *Ventas = nullptr, *VentasItems = nullptr,
            *Ventasstock = nullptr, *MovCaja = nullptr, *Pedidos = nullptr;
};

// One print of a report document.
struct TTrabajoReporte {
  bool Rollo = false;        // the 80 mm roll document (else the full page)
  QString Impresora;         // empty: the report's own printer (ESC/POS full page)
  bool Crudo = false;        // raw mode: always taken off before a report prints
  int Copias = 1;
  QString Titulo;            // the job title ("Mostrova- Ticket 80mm" for the roll)
};

// The report documents' pieces. While empty: the loaders answer false, the sale loaders do
// nothing, nothing prints (each call logged).
struct TImpresionReportes {
  std::function<void(const QString& IdVenta)> MostrarVentas;
  std::function<bool()> CargarReporte;
  std::function<void(const QString& IdVenta)> CargarVentaParaImprimir;
  std::function<bool()> CargarReporte80mm;
  // Prepares and prints the loaded report; may raise.
  std::function<void(const TTrabajoReporte& Trabajo)> Imprimir;
  std::function<void(const QString& Impresora)> AbrirCajon;  // AbrirCajonESCPOS by default
  std::function<bool(const QString& Impresora)> ExisteImpresora;  // ExisteImpresora by default
};

// Which report documents a saved document prints, from the settings, the point of sale's kind
// (iTipo), the document type and whether the printer is installed. Plain, for the tests.
struct TReportesAImprimir {
  bool PaginaCompleta = false;
  bool Rollo = false;
};
TReportesAImprimir ReportesAImprimir(int TipoImpresion, int iTipo, bool UsarImpresoraPOS,
                                     const QString& ProtocoloImpresoraPOS, const QString& Impresora,
                                     bool ImpresoraInstalada, const QString& TipoComprobante);

// The payment preselection of the customisable panel's card button: the plan's id in the
// button's hint, its sCondPago read from CuotasXCondPago, the card the TiposCondPago row of that
// condition (not deleted). Nothing is set and false is answered when the plan or the card is not
// found (or the hint is not a number).
bool PreseleccionarTarjeta(TVentaEnCurso& Venta, const QString& Hint);

class TPrincipalCobro : public IAnfitrionCobro {
public:
  explicit TPrincipalCobro(TVentaEnCurso& Venta);
  ~TPrincipalCobro() override;

  // --- What the window hands over (filled once by the window; tests fill their own) ---
  TTablasCobro Tablas;
  QPointer<QLabel> lblInfo;
  TListaAcciones* ListaAcciones = nullptr;
  QPointer<QAction> actMainGrabar;
  QPointer<QWidget> sbProductos;
  TImpresionReportes Reportes;
  // Calls into the window; each does nothing while empty.
  std::function<void()> LimpiarBuscador;  // edtProducto emptied
  std::function<void()> DescartarPromocionesPendientes;  // the sale screen's waiting promotions run cancelled
  std::function<void()> ProcesarMensajesVentana;  // QCoreApplication::processEvents by default
  std::function<void(bool Ocupado)> Cursor;  // the hourglass by default (QApplication)
  std::function<void()> InicializarCliSiTefVentana;
  std::function<void()> EnviarPedidoLAN;
  std::function<void(int Mesa)> LimpiarMesaLAN;
  std::function<void()> LimpiarFormVentana;
  std::function<void()> MostrarTotalesVentana;  // the sale screen's totals shown
  std::function<void()> LimpiarVentaVentana;  // the closing form of the sale screen's clearing
  std::function<void(const QString& IdVenta)> CrearPedidoDelivery;
  // The order store's counter order of the charge and its items (the kind-5 order of a sale with
  // kitchen items); empty: logged, no order.
  std::function<void(int Tipo, const QString& Texto)> CrearPedidoGeneralVentana;
  std::function<void(TMemTable& Renglones)> CrearPedidoItemGeneralDesdeRenglonesVentana;
  std::function<void()> tmrComanderaTimer;
  // The kitchen order printed: document type, number, CAEA, the kitchen printer; may raise.
  std::function<void(const QString& Tipo, int Numero, bool EsCAEA, const QString& Impresora)> ImprimirPorPOSComanda;
  std::function<bool()> RelojDudoso;  // the clock check found the computer's clock off

  // The charge command: empties the product box, runs the engine over this host, and reports a
  // test charge's result in CobroDePruebaExitoso. True when a document of the sale was stored.
  bool Cobrar();
  // The panel's payment buttons: the preselection, then the charge. The card button charges
  // nothing when its plan or card is not found.
  void PagoEfectivo();
  void PagoTarjeta(const QString& Hint);
  void PagoCheque();
  void PagoTransferencia();

  // The payment amounts taken from the engine after the payment (the receipt printing reads them).
  struct TImportes {
    Currency GiftCard, Efectivo, Tarjeta, TarjetaCuentaCorriente, MercadoPago, Transferencia, Cheque, Vuelto, CashOut;
  };
  const TImportes& Importes() const { return m_importes; }
  int EstadoCustomerDisplay() const { return m_estadoCustomerDisplay; }

  // --- IAnfitrionCobro ---
  void CargarCobro(TCobrarVenta& Motor) override;
  IEtiquetaEstado* EtiquetaEstado() override;
  bool MostrarEstado() const override { return true; }
  void ProcesarMensajes() override;
  void CursorOcupado(bool Ocupado) override;
  void BloquearControles() override;
  void DesbloquearControles() override;
  void EnviarPedidoEnLAN() override;
  void InicializarCliSiTef() override;
  void EstadoCustomerDisplay(int Estado) override { m_estadoCustomerDisplay = Estado; }
  void TomarImportesDePago(const TCobrarVenta& Motor) override;
  void PonerEnCeroImportesDePago() override;
  bool ComprobanteFiscalAbierto() const override;
  void ImprimirReportesComprobante(TCobrarVenta& Motor) override;
  void CrearPedidoGeneral(int Tipo, const QString& Texto) override;
  void CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones) override;
  void ProcesarPedidoDeCierre(TCobrarVenta& Motor) override;
  void ImprimirComanda(TCobrarVenta& Motor) override;
  void ModificarPedidoDeCierre(TCobrarVenta& Motor) override;
  void LimpiarMesaEnLAN(int Mesa) override;
  bool MostrarTotales() override;
  void LimpiarForm() override;
  void LimpiarVenta() override;
  QString SugerenciaDeError(const QString& Error) override;

private:
  class TEtiqueta;
  void Preseleccionar(const QString& Medio);
  // Asks PreguntarAlImprimir's question; true to print.
  bool ConfirmarImpresion() const;

  TVentaEnCurso& m_venta;
  std::unique_ptr<TEtiqueta> m_etiqueta;
  TImportes m_importes;
  int m_estadoCustomerDisplay = 7;
};
