/*
 * Holds the decisions of a payment wait apart from any window: which states end the polling, what
 * text a state shows, whether an approved payment passes its last check, and which outcome stands.
 * The functions keep no state of their own; the outcome lives in one atomic integer where 0 means
 * undecided.
 */
#include "payments/core/uconfirmarpago.h"

#include <cstdlib>

bool EstadoFinalConfirmacion(const QString& Estado) {
  return Estado == QLatin1String("APPROVED") || Estado == QLatin1String("RECHAZADO");
}

TTextoEstado TextoActualizarEstado(const QString& Estado) {
  if (Estado == QLatin1String("APPROVED")) return {QStringLiteral("Pago aprobado, verificando detalles..."), false};
  if (Estado == QLatin1String("CANCELED")) return {QStringLiteral("El proceso de pago fue cancelado"), true};
  if (Estado == QLatin1String("RECHAZADO"))
    return {QStringLiteral("El pago fue rechazado, reintente nuevamente o pruebe otro medio de pago"), true};
  // An unknown state is shown word for word and leaves the pending intent in place.
  return {QStringLiteral("Respuesta no esperada: (") + Estado + QStringLiteral(")"), false};
}

TTextoEstado TextoFinalizarNoAprobado(const QString& Estado) {
  if (Estado == QLatin1String("CANCELED")) return {QStringLiteral("El proceso de pago fue cancelado"), true};
  return {QStringLiteral("Respuesta no esperada: (") + Estado + QStringLiteral(")"), false};
}

namespace {

// "0.00": two decimals with a point, whatever the locale.
QString DosDecimales(double Valor) { return QString::number(Valor, 'f', 2); }

}  // namespace

TVerificacionPago VerificarPagoFinal(const TConsultaPago& Consulta, Currency Importe, bool CompruebaImporte) {
  if (!Consulta.Ok) return {false, QStringLiteral("El pago no fue aprobado. Estado: ") + Consulta.Estado};
  if (Consulta.Estado != QLatin1String("APPROVED"))
    return {false, QStringLiteral("Estado del pago no es APPROVED: ") + Consulta.Estado};
  // Compared in money units of four decimals: as doubles, 1000.01 - 1000.00 falls below 0.01.
  const int64_t diferencia = (Currency::DesdeDouble(Consulta.ImporteRecibido) - Importe).Bruto();
  // The limit is one cent, 100 raw units, in either direction: a raw difference of 99 passes and
  // 100 is refused. Providers whose answer carries no amount skip this test.
  if (CompruebaImporte && !(std::llabs(diferencia) < Currency::DesdeBruto(100).Bruto()))
    return {false, QStringLiteral("El monto recibido no coincide con el esperado. Esperado: $") +
                       DosDecimales(Importe.ADouble()) + QStringLiteral(", Recibido: $") +
                       DosDecimales(Consulta.ImporteRecibido)};
  return {true, {}};
}

bool TDecisionPago::Decidir(int Resultado) {
  int esperado = 0;
  // The exchange succeeds only while the value is still 0, so after Decidir(1) a call to
  // Decidir(2) returns false and 1 stays. A result of 0 is refused because it would read as
  // undecided.
  return Resultado != 0 && m_resultado.compare_exchange_strong(esperado, Resultado);
}

bool VentanaSigueVisible(const std::function<bool()>& Visible) {
  try {
    // The empty test comes first because calling an empty std::function throws, which would turn
    // "shown" into "not shown".
    return !Visible || Visible();
  } catch (...) {
    return false;
  }
}
