#pragma once
// The table charge route, POST "cobrar-mesa": the waiters' app charges a table's open order.
//
// - "pagos_detalle" with at least one payment: the several-payments charge
//   (EndpointCobrarMesaMultiplesPagos) turns the table's open order into a stored sale with its
//   items and one cash movement per payment, and removes the order.
// - "metodo_pago" "efectivo", or a card ("clover", "sitef", "tarjeta") with its terminal's
//   "referencia": the body goes to the sale routine on the main thread (EndpointImpresionVentas),
//   which checks the caller and stores, prints and releases the table. A card without a reference
//   answers that it waits for the card.
// - "mercadopago", "mp_qr", "qr": after the waiter's pair is checked, the table's till gets a new
//   QR order, the payment waits in PagosQRPendientes, and the reply names the code to show.
//
// The sale branches hold the sale routes' lock (TCandadoVentasHTTP) for their whole run. The
// several-payments charge carries no sale id, so a re-send is told by the local table CobrosHTTP:
// each stored charge writes a row (its key: "venta"."id" when the body has one, else the body's
// SHA-256) in the same transaction as the sale; a body whose table has no open order and whose key
// has a row gets that row's reply. Everything the charge writes (sale, items, movements, the
// order's update and deletes, the CobrosHTTP row) is one transaction: a failure stores nothing.
//
// Replies are JSON texts with status 200.

#include "httpapi/uhttprutas.h"

#include <QList>
#include <QString>

// One payment of a several-payments charge.
struct TPagoDetalle {
  QString Metodo = QStringLiteral("efectivo");
  double Monto = 0;
  QString Referencia;
  QString TarjetaNombre;
  QString Estado = QStringLiteral("PENDIENTE");
};

TRespuestaRuta EndpointCobrarMesa(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointCobrarMesaMultiplesPagos(TSolicitudHttp& Solicitud);

// The payment text a cash movement of that payment stores in sCondPago.
QString CondicionPagoMovimiento(const TPagoDetalle& Pago);
// The sale's payment condition from the sums of the payment groups: "EFE", "CRE", "MP", "TRA",
// "CH1" when only that group is above 0, "MIX" otherwise.
QString CondicionPagoVenta(const QList<TPagoDetalle>& Pagos);

// Creates the charges' table when missing; true when the statement succeeded. Rows older than
// seven days are removed by the charges themselves.
bool CrearTablaCobrosHTTP();

// Installs "cobrar-mesa".
void InstalarRutasCobrarMesaHTTP(TRutasHttp& Rutas);
// The route group of this task's files: "cobrar-mesa", "crear-venta", "cierrex", "cierrez".
void InstalarRutasCobrosHTTP(TRutasHttp& Rutas);
