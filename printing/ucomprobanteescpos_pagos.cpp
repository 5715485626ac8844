// The ticket document's payments section (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales_caja.h"
#include "printing/uescpos.h"

// A credit sale prints no received amounts, and neither does operation 2. The transparency section
// runs in both branches, and the closing dashes are common to all cases.
void SeccionPagos(TTicketEnArmado& T, const TArgumentosComprobanteESCPOS& A, const TTotalesTicket& Tot) {
  if (A.EsCredito) {
    T.X << Linea(QStringLiteral("EN CUENTA CORRIENTE"));
    (void)SeccionTransparencia(T, Tot);
  } else {
    (void)SeccionTransparencia(T, Tot);
    if (A.TipoOperacion != 2) {
      const int L = T.L;
      T.X << Linea(QStringLiteral("RECIBI(MOS)"))
          << Linea(QStringLiteral("EFECTIVO: ") + BlancosTicket(L - 32) + TextoMoneda(A.Efectivo));
      if (A.Tarjeta > 0) T.X << Linea(QStringLiteral("TARJETA: ") + BlancosTicket(L - 32) + TextoMoneda(A.Tarjeta));
      // The cash withdrawn is added to this line because it was charged through the same means:
      // 5000 plus 1000 withdrawn shows 6000.
      if (A.MercadoPago + A.CashOut > 0)
        T.X << Linea(QStringLiteral("MERCADO PAGO: ") + TextoMoneda(A.MercadoPago + A.CashOut));
      if (A.QRBind > 0) T.X << Linea(QStringLiteral("QR Bind: ") + TextoMoneda(A.QRBind));
      if (A.SuperPos > 0) T.X << Linea(QStringLiteral("SuperPos: ") + TextoMoneda(A.SuperPos));
      if (A.Clover > 0) T.X << Linea(QStringLiteral("TARJETA: ") + TextoMoneda(A.Clover));
      if (A.Cheque > 0) T.X << Linea(QStringLiteral("CHEQUE: ") + TextoMoneda(A.Cheque));
      if (A.Transferencia > 0) T.X << Linea(QStringLiteral("TRANSFERENCIA: ") + TextoMoneda(A.Transferencia));
      double otros = 0;
      for (int i = 0; i < 5; ++i) {
        // The five configurable payments map to condition types 20 to 24. Their sum is kept for
        // the change below.
        otros += A.Pagar[i];
        if (A.Pagar[i] > 0) T.X << Linea(DescripcionTipoCondPago(20 + i) + QStringLiteral(": ") + TextoMoneda(A.Pagar[i]));
      }
      // Change is printed only when cash was handed over, and is everything received less the
      // total: 600 in cash and 400 by card against 900 gives 100. A new means of payment must be
      // added to this sum too, or the change comes out short.
      if (A.Efectivo > 0)
        T.X << Linea(QStringLiteral("SU VUELTO:") + BlancosTicket(L - 32) +
                     TextoMoneda(A.Efectivo + A.MercadoPago + A.Tarjeta + A.Clover + A.Cheque + A.Transferencia +
                                 A.QRBind + A.SuperPos + A.TarjetaCuentaCorriente + otros - A.Total));
    }
  }
  T.X << EscPos::Izquierda << LineaGuiones();
}
