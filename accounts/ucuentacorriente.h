#pragma once
// A customer's current account without its window: the local statement, paying an account sale,
// recording a collection and annulling a payment or collection. Every command that writes runs
// its statements in one transaction: it is stored whole or not at all, and the receipts are
// printed only after the commit (accounts/urecibocuenta.h).
//
// Balances follow the program's rule: the sum of rSaldoDisponible over the customer's movements
// plus rTotSaldo x iAplicStock over its sales; a sale with an open balance has fCancelacion NULL
// and every changed row gets UpdatedOn NULL, so the next synchronisation uploads it.

#include "printing/urecibos.h"

#include <QString>
#include <optional>
#include <vector>

class TListaTarjetas;
class TMemTable;

// --- The statement ---------------------------------------------------------------------------

inline const QString kTipoVenta = QStringLiteral("Venta");
inline const QString kTipoVentaCuentaCorriente = QStringLiteral("Venta en Cuenta Corriente");
inline const QString kTipoNotaCredito = QStringLiteral("Nota de Crédito");
inline const QString kTipoCobranza = QStringLiteral("Cobranza de Cuenta Corriente");
inline const QString kTipoCancelarFactura = QStringLiteral("Cancelar Factura en Cuenta Corriente");

// The local statement of one customer: the UNION of its sales and its movements, not annulled
// (a NULL bAnulado is not annulled), ordered by fCarga DESC. Without MostrarSaldoCero each part
// keeps rows whose saldo <> 0; without MostrarContado the sales part keeps "CRE" sales only.
QString ConsultaExtracto(const QString& IdCliente, bool MostrarSaldoCero, bool MostrarContado);

// Which commands the row's tipo allows.
struct TBotonesExtracto {
  bool Pagar = false, AnularPago = false, AsignarSaldo = false, VerDetalle = false;
};
TBotonesExtracto BotonesPorTipo(const QString& Tipo, std::optional<double> TotSaldo);

// --- Paying an account sale ------------------------------------------------------------------

// The statement row being paid.
struct TVentaCuenta {
  QString Id, Tipo, CondVenta, RazonSocial;
  std::optional<double> TotSaldo;
  double TotBruto = 0;
};
// 0 for a cash sale ("CDO"), rTotBruto when rTotSaldo is NULL, else rTotSaldo; four decimals.
double AdeudadoVenta(const TVentaCuenta& Venta);
// The texts that stop a payment before the payment window opens; empty when it may go on.
QString ValidarVentaAPagar(const TVentaCuenta& Venta);
inline QString TituloPagoCuenta(const QString& RazonSocial) {
  return QStringLiteral("¿Confirma realizar pago al comprobante a ") + RazonSocial + QStringLiteral("?");
}

// The five medium totals of the payment lines; other media neither count nor write movements.
struct TTotalesPagoCuenta {
  double Efectivo = 0, Tarjeta = 0, MercadoPago = 0, Transferencia = 0, Cheque = 0;
  double Pagado() const { return Efectivo + Tarjeta + MercadoPago + Transferencia + Cheque; }
  bool HayPago() const { return Efectivo > 0 || Tarjeta > 0 || MercadoPago > 0 || Transferencia > 0 || Cheque > 0; }
};
TTotalesPagoCuenta TotalesPagoCuenta(const TListaTarjetas& Pagos);

struct TResultadoPagoCuenta {
  bool Aplicado = false;
  QString Error;                      // the operator's text of the refusal or failure
  std::vector<TDatosRecibo> Recibos;  // one per movement written, in order
};
// One movement of a payment, in the order it is written.
struct TMovimientoPagoCuenta {
  QString CondPago;
  double Importe = 0;
  QString RefPago;      // sRefPago (written only when MovCaja has it)
  QString IdCuotas;     // the instalment plan of a card line
  QString TextoError;   // what precedes the database's error when this movement is refused
};
// A payment against a sale, as each window fills it.
struct TArgumentosPagoCuenta {
  TVentaCuenta Venta;
  double Pagado = 0;             // what lowers the balance (and is checked against it)
  bool HayPago = false;          // without it nothing is written and nothing is refused
  QString IdCliente;             // empty: the movements carry no customer
  int TipoMovCaja = 7;           // TiposMovCaja.iTipo of the movements' kind (the smallest id)
  QString NombreTipoMovCaja = QStringLiteral("Pago Contado");  // when that kind has no name
  std::vector<TMovimientoPagoCuenta> Movimientos;
  QString ErrorVenta = QStringLiteral("No se Puede aplicar pago al comprobante. Error\r\n");
  TMemTable* TblMovCaja = nullptr;  // new ids are unique against it
  bool AgregarATabla = false;       // after the commit the movements join TblMovCaja too
};
// Checks the overpayment (Pagado more than 0.25 over the owed amount is refused: "El Pago no
// puede ser mayor al monto adeudado."), then stores in one transaction the sale's new balance (0
// and fCancelacion now when it is covered) and the movements, in the open box, each with its own
// GUID. A failure stores nothing and gives the failing statement's text and the database's error.
// Never raises.
TResultadoPagoCuenta AplicarPagoVenta(const TArgumentosPagoCuenta& Argumentos);

// Checks the overpayment (more than 0.25 over the owed amount is refused), then stores in one
// transaction the sale's new balance (0 and fCancelacion now when it is covered) and one movement
// per paid part: cash, each "tarjeta", "cheque" and "transferencia" line in list order, and
// Mercado Pago (with its reference when MovCaja has sRefPago). TblMovCaja, when given, keeps new
// ids unique against the main window's movements. Never raises.
TResultadoPagoCuenta AplicarPagoCuenta(const TVentaCuenta& Venta, const QString& IdCliente, const TListaTarjetas& Pagos,
                                       const QString& RefMercadoPago, TMemTable* TblMovCaja);

// --- Collections -----------------------------------------------------------------------------

// The media of the collection window, in order; the first is cash.
QStringList MediosCobranza();
inline QString TituloCobranza(const QString& RazonSocial) {
  return QStringLiteral("¿Confirma realizar Cobranza de Cuenta Corriente a ") + RazonSocial + QStringLiteral("?");
}
struct TResultadoCobranza {
  bool Aplicada = false;
  QString Error;
  TDatosRecibo Recibo;
};
// Appends the collection to TblMovCaja (rImporte and rSaldoDisponible the typed amount,
// "EFECTIVO" for the first medium, else the medium's text and the reference) and stores it with
// AgregarRegistro("MovCaja", "id", ...); a refused row leaves the in-memory table as it was.
// Failure: "No se puede Agregar MovCaja: " + error. Never raises.
TResultadoCobranza RegistrarCobranza(const QString& IdCliente, const QString& RazonSocial, int IndiceMedio,
                                     const QString& TextoMedio, const QString& Monto, const QString& Referencia,
                                     TMemTable& TblMovCaja);

// --- Annulment -------------------------------------------------------------------------------

// Marks the movement annulled and gives its sale back what the movement took: rImporte divided by
// the coefficient of its instalment plan (1 without one), never above the sale's rTotBruto, with
// fCancelacion cleared; both in one transaction. A collection changes no sale. An already
// annulled movement is refused. Failures: "No se puede Anular MovCaja: " or "No se puede devolver
// el saldo a la venta: " + error. Never raises.
bool AnularMovimientoCuenta(const QString& IdMovimiento, QString& Error);

struct TTipoMovCuenta {
  QString Id, Nombre;
};
// The TiposMovCaja row of that kind (7: the account's) with the smallest id, and its name
// (Defecto when empty).
TTipoMovCuenta TipoMovCajaCuenta(const QString& Defecto, int Tipo = 7);
