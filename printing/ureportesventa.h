#pragma once
// The main window's page documents: the two report objects (frComprobante, frPresupuesto), the
// sources the templates name (frDVentas, frDVentasItems, frDVentas1, frDVentasItems1,
// frDPresupuestoItems, frDMovStockItems, sqlqyMovStock, Empresas, Clientes) and the loaders that
// fill them: the A4 sale document, the stock-movement and current-sale delivery notes, the
// quotes, the delivery receipt and the roll document of a stored sale.
//
// What the templates cannot compute (the letter, the title by kind, "CONTADO" or "CUENTA
// CORRIENTE", the item code, the description with its rate, the letter-A price and subtotal)
// are calculated columns that the loaders add to working copies of the bound sale and items
// (kColumnas... below, the one place that names them). Main thread only.

#include "platform/memtable.h"
#include "platform/ureporte.h"

#include <QString>
#include <functional>
#include <vector>

// --- Calculated columns ---------------------------------------------------------------------

// Of the sale row (frDVentas, frDVentas1).
inline const QString kColLetra = QStringLiteral("Letra");            // third character of idTipoDoc, upper case
inline const QString kColClase = QStringLiteral("Clase");            // first character: F, N or P
inline const QString kColTituloFactura = QStringLiteral("TituloFactura");  // "Factura", "Nota de Crédito", "No válido como factura"
inline const QString kColCondVentaTexto = QStringLiteral("CondVentaTexto");  // "CONTADO" for CDO, else "CUENTA CORRIENTE"
inline const QString kColCuitODNI = QStringLiteral("CuitODNI");      // sCuit, or sDNI when it is empty
// Of the item rows (frDVentasItems, frDVentasItems1).
inline const QString kColCodigo = QStringLiteral("Codigo");          // sEAN when 13 long, else sCodProducto
inline const QString kColDescripcion = QStringLiteral("Descripcion");  // sProducto, + "(" + rPorcIVA + ")" for A
inline const QString kColPrecioUnitario = QStringLiteral("PrecioUnitario");  // A: rNeto / rCantidad, else rPrecioU
inline const QString kColSubtotal = QStringLiteral("Subtotal");      // A: rNeto, else rTotal (roll: rPrecioU x rCantidad)

// The working copy of one sale row with the calculated columns (the source's current row).
void CopiarVentaConCalculadas(TDataSet& Venta, TMemTable& Destino);
// The working copy of the items with the calculated columns, for the sale's letter. Rollo: the
// subtotal of letters other than A is rPrecioU x rCantidad (the roll's rule), else rTotal.
void CopiarItemsConCalculadas(TDataSet& Items, const QString& Letra, bool Rollo, TMemTable& Destino);
// "21", "10,5" (the rate in its shortest form in the system's decimal separator).
QString AlicuotaCorta(double Alicuota);

// --- The sale on the main window --------------------------------------------------------------

// What the documents read of the sale being charged (all empty or zero outside a charge).
struct TPagoReporte {
  QString Nombre;
  double TotalConCoeficiente = 0;
};
struct TVentaEnPantallaReporte {
  bool ProcesoEnCurso = false;     // a charge is running: the printed sale is the one on screen
  QString NombreCliente;           // the current-sale customer name
  double EfectivoEntregado = 0, Vuelto = 0, RetiroEfectivo = 0;
  std::vector<TPagoReporte> Pagos;  // the payment lines (Tarjetas), in order
  TDataSet* Renglones = nullptr;   // tblRenglones
};

class TReportesVenta {
public:
  TReportesVenta();

  TReporte frComprobante, frPresupuesto;

  // The main window's datasets (not owned; any may be null).
  TDataSet* sqlqyVentas = nullptr;
  TDataSet* sqlqyVentasItems = nullptr;
  TDataSet* sqlqyMovStock = nullptr;
  TDataSet* sqlqyMovStockItems = nullptr;
  TDataSet* Empresas = nullptr;
  TMemTable* Clientes = nullptr;
  TMemTable* Promociones = nullptr;  // a reprint's promotion legends by idPromocion
  // The sale loaded for roll printing (CargarVentaParaImprimir fills them).
  TMemTable sqlqyVentas1, sqlqyVentasItems1;

  // The sale on the main window; by default nothing is in progress.
  std::function<TVentaEnPantallaReporte()> VentaEnPantalla;
  // The main window's perception total, read and written by the sale loaders.
  double TotalPercepcion = 0;
  // The plain message box of the A4 and roll loaders' failures (by default the program's
  // message dialog).
  std::function<void(const QString& Mensaje)> MostrarMensaje;
  QString FuenteTema = QStringLiteral("Roboto");  // the theme's regular font
  QString CarpetaPrograma;                        // where "VictorMono-Regular.TTF" may be

  // --- Loaders (true when loaded and filled) ---
  bool CargarReporte(bool ConLogo);
  bool CargarReporteRemito();
  bool CargarReportePresupuesto();
  bool CargarReportePresupuesto80mm();
  bool CargarReporteComprobanteEntrega();
  bool CargarReporteMainRemito();
  bool CargarReporte80mm();
  // Loads one stored sale into sqlqyVentas1 / sqlqyVentasItems1 (logged when it fails).
  void CargarVentaParaImprimir(const QString& IdVenta);

  // frDPresupuestoItems bound to the current sale lines for one preview.
  void VincularPresupuestoItems(TDataSet* Renglones);
  void DesvincularPresupuestoItems();

private:
  void VincularComunes(TReporte& R);
  // Runs a document's filling; a failure is shown through MostrarMensaje and gives false.
  bool LlenarAvisando(const std::function<void()>& Llenar);
  void LlenarA4();
  void LlenarRollo();
  bool CargarPequeno(TReporte& R, const QString& Plantilla, const QString& Logo);
  bool m_conLogo = true;
  TMemTable m_frDVentas, m_frDVentasItems, m_frDVentas1, m_frDVentasItems1, m_pagos;
};

// The letter of a document code (third character, upper case) and its kind (first character).
QString LetraDocumento(const QString& idTipoDoc);
QString ClaseDocumento(const QString& idTipoDoc);
// "Tipo 001" .. "Tipo 053" for the eight fiscal codes; empty for any other.
QString TextoTipoDocumento(const QString& idTipoDoc);
// "%s %16s" and "%s %10s" as the documents use them.
QString FormatoLineaImporte(const QString& Texto, const QString& Importe, int Ancho = 16);
