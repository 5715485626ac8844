#pragma once
// The sales tab without its widgets: the list's statement, which commands a listed sale allows,
// the columns its exports write, cancelling a stored sale and paying a sale sold on credit.

#include "accounts/ucuentacorriente.h"
#include "data/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TMemTable;

// --- The list ----------------------------------------------------------------------------------

// What the filter panel holds when the list is asked for.
struct TFiltroVentas {
  bool VerVentas = true;  // the operator holds "actVerVentas"
  QString IdVenta;        // one sale; empty: the filters below
  QDate Desde, Hasta;     // local days, both whole
  int Estado = -1;        // -1 unticked; 0 "Anuladas", 1 "No Anuladas"
  int Condicion = -1;     // -1 unticked; 0 "Contado", 1 "Credito"
  bool SoloEstePV = false;
  int PuntoVenta = 0;   // this point of sale's number
  QString CampoBuscar;  // the column a title click chose; empty: the customer's name
  QString TextoBuscar;
  int LimiteSinPermiso = 10;          // CantidadDeVentasSinPermisos (kept within 1..10)
  bool ClientesConProvincia = false;  // the main window's Clientes has sProvincia
};
// The whole statement of the sales list. Deleted sales are never listed; an id lists that one sale
// whatever the right to see sales. The search goes on the listed value of CampoBuscar (one of the
// list's columns; anything else, or empty, searches the customer's name).
QString SentenciaListaVentas(const TFiltroVentas& Filtro);

// The values of the listed sale the tab's commands read (as listed: amounts of a credit note are
// negative there, the point of sale is the CAEA one when it has one).
struct TFilaVenta {
  QString Id, idTipoDoc, bAnulado, sCondVenta, CAE, sRazonSocial, sEmail, idCliente;
  int idPV = 0;
  qint64 idNumDoc = 0;
  int iAplicStock = -1;
  Currency rTotBruto;
  std::optional<Currency> rTotSaldo;
  bool ConCamposCAEA = false;  // the list has idPVCAEA and fCAEAInformado
  int idPVCAEA = 0;
  bool CAEAInformado = false;
};
// The current row of the list; a default row when the table is closed or empty.
TFilaVenta FilaVentaActual(const TMemTable& Ventas);

// Which of the row's commands show.
struct TComandosFilaVenta {
  bool Anular = false, ConvertirPSP = false, Reimprimir = false, EnviarPorCorreo = false, InformarCAEA = false,
       Exportar = false, ReimprimirComandera = false, PagarACredito = false, GenerarNC = false, GenerarNCVenta = false;
};
// Login: the operator's login name; TipoPuntoVenta: PuntosVenta.iTipo of this point of sale.
TComandosFilaVenta ComandosFilaVenta(const TFilaVenta& Fila, const QString& Login, int TipoPuntoVenta);

// The columns the two exports write, in order.
const QStringList& CamposExportarVentas();
const QStringList& CamposExportarVentasItems();

// --- Cancelling ---------------------------------------------------------------------------------

// The refusal of a fiscal document at a fiscal-printer (2) or electronic-invoice (3) point of
// sale; empty when it may be cancelled.
QString RechazoAnularVenta(const QString& TipoDoc, int TipoPuntoVenta);

struct TResultadoAnulacion {
  bool Anulada = false;
  QString Error;  // the reason, without the operator's prefix; "El comprobante ya está anulado."
};
// Cancels the stored sale in one transaction: the sale, the stock the charge took from its
// products and from their recipe components and options, and one reversing movement per movement
// of the sale not annulled, in this point of sale's open box (taken first, opened at 0 when there
// is none). After the commit the in-memory Productos (when given) takes back the same stock as the
// file: the stored lines count, not the listed Items, so the two cannot part. Refused: a fiscal
// document at a point of sale of kind 2 or 3 (iTipo), and a sale already cancelled ("El
// comprobante ya está anulado."). Nothing is written when it fails. Never raises.
TResultadoAnulacion AnularVentaGuardada(const TFilaVenta& Venta, const TMemTable& Items, const QString& Login,
                                        TMemTable* Productos);

// --- Paying a credit sale -----------------------------------------------------------------------

// What the payment window gave back.
struct TPagoVentaCredito {
  double Efectivo = 0, Tarjeta = 0, MercadoPago = 0, Clover = 0;
  QString NombreTarjeta;   // the chosen card when the card amount is above 0
  QString ReferenciaPago;  // the Mercado Pago reference
};
// The account payment (AplicarPagoVenta) with the sales tab's arguments: the kind of iTipo 2 ("Pago
// Contado" when unnamed), no customer, the media in the order Mercado Pago (its reference in
// sRefPago), Clover, card, cash; after the commit the movements join TblMovCaja. A sale owing
// nothing does nothing. Never raises.
TResultadoPagoCuenta PagarVentaACredito(const TFilaVenta& Venta, const TPagoVentaCredito& Pago, TMemTable* TblMovCaja);
