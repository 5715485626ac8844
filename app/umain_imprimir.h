#pragma once
// The main window's print commands: the report documents and their previews, the ESC/POS quote,
// the reprints of a stored sale and of a cash movement, the print legend and the exchange
// tickets of a stored sale. TImpresionPrincipal holds the documents' objects and the tables the
// stock and cash tabs fill later; TfrmMain::CrearImpresion makes it over the parts it prints from
// (TMarcoImpresion) and installs the handlers on the vocabulary's actions.

#include "platform/memtable.h"
#include "printing/ureimpresionventa.h"
#include "printing/ureportesventa.h"

#include <QLabel>
#include <QPointer>
#include <functional>

class TPantallaVenta;
class TPedidosVenta;
class TVentaEnCurso;
struct TTablasPrincipales;

// What the print commands work on: the window (the previews' and the legend label's parent), the
// in-memory tables and the sales list's selection, the sale on screen, the order store that
// rebuilds a stored sale into it for the exchange ticket, the screen that clears it afterwards and
// the status line.
struct TMarcoImpresion {
  QWidget* Ventana = nullptr;
  TTablasPrincipales* Tablas = nullptr;
  TMemTable* sqlqyVentas = nullptr;
  TMemTable* sqlqyVentasItems = nullptr;
  TVentaEnCurso* Venta = nullptr;
  TPedidosVenta* PedidosVenta = nullptr;
  TPantallaVenta* PantallaVenta = nullptr;
  QLabel* lblInfo = nullptr;
};

class TImpresionPrincipal {
public:
  explicit TImpresionPrincipal(const TMarcoImpresion& Marco);

  TReportesVenta Reportes;
  // The stock-movement and cash-movement lists' selection (their tabs fill them), with the cash
  // tab's boxes and the chosen movement's banknote rows.
  TMemTable sqlqyMovStock, sqlqyMovStockItems, sqlqyMovCaja, sqlqyCajas, sqlqyBilletesXMovCaja;
  QPointer<QLabel> lblLeyendaImpresion;
  // The reprint's hooks: the saved-ticket document (installed here, over the window's sales list
  // and lookups) and those of later work (fiscal drivers, Panama e-invoicing).
  TGanchosReimpresion Ganchos;
  // Shows a report's preview (VistaPreviaReporte by default).
  std::function<void(TReporte& Reporte)> VistaPrevia;

  // --- Handlers ---
  void actMainImprimirVentaExecute();
  void actImprimirGuardarTicketExecute();
  void actMainImprimirPresupuestoExecute();
  void actPresupuesto80mmExecute();
  void actComprobanteEntregaExecute();
  void actMainRemitoExecute();
  void actPresupuestoESCPOSExecute();
  void actMovStockImprimirRemitoExecute();
  void actVentasReimprimirTicketExecute();
  void actReimprimirMovCajaExecute();
  void actLeyendaImpresionExecute();
  void actReimprimirTiqueDeCambioExecute();
  // The exchange-ticket command rebuilds into the sale screen and clears it: only while the screen
  // holds no line, table, delivery or loaded order.
  bool PuedeReimprimirTiqueDeCambio() const;

private:
  void PreviaPresupuesto(bool Cargado);
  TVentaEnPantallaReporte VentaEnPantalla() const;
  const TMarcoImpresion m;
};

// Installs the print windows' factories (the printer assistant "TfrmWizprinters", "TfrmSpooler",
// whose assistant button opens "TfrmWizprinters" while that factory exists, and "TfrmQRMesas")
// and the report preview's modal runner (EjecutarModal).
void InstalarVentanasImpresion();
