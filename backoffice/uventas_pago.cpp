// Paying a credit sale from the sales list: the account payment with the list's arguments.
#include "backoffice/uventas.h"

#include "data/globales.h"
#include "data/globales_caja.h"
#include "platform/excepcion.h"

namespace {

// The name of the first payment condition of that kind; the medium's own name when there is none
// or the conditions cannot be read (an older installation without the table).
QString CondPagoDe(int Tipo, const QString& Defecto) {
  try {
    const QString d = DescripcionTipoCondPago(Tipo);
    return d.trimmed().isEmpty() ? Defecto : d;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Error al leer la condición de pago ") + QString::number(Tipo) +
                     QStringLiteral(": ") + MensajeDe(e));
    return Defecto;
  }
}

}  // namespace

TResultadoPagoCuenta PagarVentaACredito(const TFilaVenta& Venta, const TPagoVentaCredito& Pago, TMemTable* TblMovCaja) {
  TArgumentosPagoCuenta a;
  a.Venta.Id = Venta.Id;
  a.Venta.CondVenta = Venta.sCondVenta;
  a.Venta.RazonSocial = Venta.sRazonSocial;
  a.Venta.TotBruto = Venta.rTotBruto.ADouble();
  if (Venta.rTotSaldo) a.Venta.TotSaldo = Venta.rTotSaldo->ADouble();
  // Nothing owed (a cash sale, a settled one, a credit note listed negative): nothing to do.
  if (Venta.Id.isEmpty() || AdeudadoVenta(a.Venta) <= 0) return {};
  a.Pagado = Pago.Efectivo + Pago.Tarjeta + Pago.MercadoPago + Pago.Clover;
  a.HayPago = Pago.Efectivo > 0 || Pago.Tarjeta > 0 || Pago.MercadoPago > 0 || Pago.Clover > 0;
  // The movements are the sale's own payments: no customer, the kind of the till's payments.
  a.TipoMovCaja = 2;
  a.NombreTipoMovCaja = QStringLiteral("Pago Contado");
  a.TblMovCaja = TblMovCaja;
  a.AgregarATabla = true;
  const QString error = QStringLiteral("No se puede Agregar MovCaja: ");
  // The closing counts each movement under its medium, so Mercado Pago and Clover carry their
  // payment conditions' names.
  if (Pago.MercadoPago > 0)
    a.Movimientos.push_back(
        {CondPagoDe(3, QStringLiteral("MERCADO PAGO")), Pago.MercadoPago, Pago.ReferenciaPago.trimmed(), {}, error});
  if (Pago.Clover > 0) a.Movimientos.push_back({CondPagoDe(9, QStringLiteral("CLOVER")), Pago.Clover, {}, {}, error});
  if (Pago.Tarjeta > 0) a.Movimientos.push_back({Pago.NombreTarjeta, Pago.Tarjeta, {}, {}, error});
  if (Pago.Efectivo > 0) a.Movimientos.push_back({QStringLiteral("EFECTIVO"), Pago.Efectivo, {}, {}, error});
  return AplicarPagoVenta(a);
}
