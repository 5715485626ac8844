// The credit limit of a credit sale: the customer's available balance (from the cloud, or from
// the local rows when the cloud does not answer) against the sale's total.
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "data/ganchos.h"
#include "data/globales_caja.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/upermisos.h"

namespace {

const QString kPermisoSaldoLocal = QStringLiteral("VENDER_CON_SALDO_LOCAL");

QString Importe(Currency Valor) { return FormatearImporte(Valor.ADouble()); }

// What a locally computed balance leaves out, and what the sale would leave.
QString AdvertenciaSaldoLocal(const QString& Cliente, Currency Saldo, Currency Total) {
  // The caller shows this only when Total is above Saldo, so the last figure is negative.
  return QStringLiteral("⚠️  ADVERTENCIA: Saldo calculado LOCALMENTE\r\n"
                        "(La API no respondió después de 3 intentos con timeout de 5 seg c/u)\r\n\r\n"
                        "Este saldo NO incluye:\r\n"
                        "   • Pagos realizados en otros puntos de venta\r\n"
                        "   • Ventas/pagos no sincronizados aún\r\n\r\n"
                        "Cliente: ") +
         Cliente + QStringLiteral("\r\n") + QStringLiteral("Saldo local: ") + Importe(Saldo) + QStringLiteral("\r\n") +
         QStringLiteral("Venta: ") + Importe(Total) + QStringLiteral("\r\n") + QStringLiteral("Quedaría: ") +
         Importe(Saldo - Total);
}

}  // namespace

// Gives zero without a table, column or current row. The value is only quoted in the error
// message; the decision itself rests on the balance.
Currency TCobrarVenta::ObtenerLimiteCredito() const {
  if (!CobroComun::TieneColumna(Clientes, QStringLiteral("rLimiteCredito")) || Clientes->Eof()) return Currency();
  return CobroComun::Moneda(*Clientes, QStringLiteral("rLimiteCredito"));
}

// Besides returning the balance it refreshes SaldoCalculadoLocal, which
// VerificarErrorLimiteDeCredito reads right afterwards. The double is rounded to four decimals
// before any comparison.
Currency TCobrarVenta::ObtenerSaldo() {
  bool local = false;
  const double saldo = ObtenerSaldoCliente(CobroComun::Texto(Clientes, QStringLiteral("id")), local, true, false);
  const Currency b = Currency::DesdeDouble(saldo, TRedondeo::MitadLejosDeCero);
  SaldoCalculadoLocal = local;
  if (local)
    EscribirLog(QStringLiteral("[CobrarVenta] Saldo local - Cliente: ") +
                CobroComun::Texto(Clientes, QStringLiteral("sRazonSocial")) + QStringLiteral(" - Saldo: ") + Importe(b));
  return b;
}

// True means the sale must stop, and the user has then already seen the error. Sales with a
// condition other than "CRE" are not checked.
bool TCobrarVenta::VerificarErrorLimiteDeCredito() {
  if (CondicionVenta != QLatin1String("CRE")) return false;
  const QString cliente = CobroComun::Texto(Clientes, QStringLiteral("sRazonSocial"));
  // Asked once: the limit error below shows the same balance.
  const Currency saldo = ObtenerSaldo();
  const Currency resto = saldo - Total;
  // Using up the balance exactly is allowed. A balance of 1000 against a sale of 1200 leaves -200
  // and goes on to the checks below.
  if (resto >= Currency()) return false;
  // Only a locally computed balance can be overridden; a shortfall on any other balance goes
  // straight to the error.
  if (SaldoCalculadoLocal) {
    QString error;
    // The permission is tested first, so the question is never put to a user who lacks it. Lacking
    // it or answering no both fall through to the error below.
    if (VerificarPermiso(QString(), QString(), kPermisoSaldoLocal, error) &&
        MensajeModal(QStringLiteral("Advertencia"),
                     AdvertenciaSaldoLocal(cliente, saldo, Total) + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
                         QStringLiteral("¿Continuar con la venta?"),
                     TTipoMensaje::Advertencia, TJuegoBotones::SiNo) == TBoton::Si) {
      // The audit entry is written only for an accepted override, before the sale is let through.
      EscribirLog(QStringLiteral("[Auditoría] VENTA_CON_SALDO_LOCAL - Cliente: ") + cliente + QStringLiteral(" - Saldo: ") +
                  Importe(saldo) + QStringLiteral(" - Venta: ") + Importe(Total));
      return false;
    }
  }
  // Both amounts go into a single arg call, so text inserted for the first marker is not searched
  // for the second.
  MensajeModal(QStringLiteral("Error"),
               QStringLiteral("Error guardando el comprobante: \r\nSe supero el Limite de Credito del cliente ($ %1). "
                              "\r\nEl Saldo negativo incluida la venta actual es de $ %2")
                   .arg(Importe(ObtenerLimiteCredito()), Importe(resto)),
               TTipoMensaje::Error);
  return true;
}
