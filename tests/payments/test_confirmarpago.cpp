// The rules of a payment wait that need no window: the state texts, the final verification and
// the outcome decided once.
#include "payments/core/uconfirmarpago.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Checks the decision rules of a payment wait as plain functions and one small object, with no
// provider or network. State names map to a message and a flag for forgetting the intention, a
// final query is accepted or refused with a reason, and TDecisionPago keeps the first outcome
// offered to it, even when threads compete.
TEST(ConfirmarPagoReglas, TextoDeCadaEstadoYSiOlvidaLaIntencion) {
  const struct {
    const char* estado;
    const char* texto;
    bool vaciar;
  } casos[] = {
      {"APPROVED", "Pago aprobado, verificando detalles...", false},
      {"CANCELED", "El proceso de pago fue cancelado", true},
      {"RECHAZADO", "El pago fue rechazado, reintente nuevamente o pruebe otro medio de pago", true},
      {"PROCESSING", "Respuesta no esperada: (PROCESSING)", false},
  };
  for (const auto& c : casos) {
    const TTextoEstado t = TextoActualizarEstado(QString::fromUtf8(c.estado));
    EXPECT_EQ(t.Texto, QString::fromUtf8(c.texto)) << c.estado;
    EXPECT_EQ(t.VaciarIntencion, c.vaciar) << c.estado;
  }
  EXPECT_EQ(TextoFinalizarNoAprobado(QStringLiteral("CANCELED")).Texto,
            QStringLiteral("El proceso de pago fue cancelado"));
  // The same state reads differently here: RECHAZADO has its own message while the state is being
  // updated, but counts as unexpected at this point.
  EXPECT_EQ(TextoFinalizarNoAprobado(QStringLiteral("RECHAZADO")).Texto,
            QStringLiteral("Respuesta no esperada: (RECHAZADO)"));
  EXPECT_TRUE(EstadoFinalConfirmacion(QStringLiteral("APPROVED")));
  EXPECT_TRUE(EstadoFinalConfirmacion(QStringLiteral("RECHAZADO")));
  EXPECT_FALSE(EstadoFinalConfirmacion(QString()));
  // CANCELED empties the intention in the table above, yet it is not a final state for the
  // confirmation.
  EXPECT_FALSE(EstadoFinalConfirmacion(QStringLiteral("CANCELED")));
}

TEST(ConfirmarPagoReglas, VerificacionFinalPorEstadoYPorImporte) {
  auto consulta = [](bool ok, const char* estado, double recibido) {
    TConsultaPago c;
    c.Ok = ok;
    c.Estado = QString::fromUtf8(estado);
    c.ImporteRecibido = recibido;
    return c;
  };
  const Currency importe = Currency::DesdeDouble(1000.00);
  // The amount matters only when compruebaImporte is set: APPROVED with 0 received passes without
  // it and fails with it. Differences of 0.004 and 0.005 from 1000.00 are accepted, while a whole
  // cent, 1000.01, is refused with both amounts in the reason.
  const struct {
    TConsultaPago consulta;
    bool compruebaImporte;
    bool aceptado;
    const char* motivo;
  } casos[] = {
      {consulta(true, "APPROVED", 0), false, true, ""},  // the amount is not in the answer
      {consulta(false, "RECHAZADO", 0), false, false, "El pago no fue aprobado. Estado: RECHAZADO"},
      {consulta(true, "RECHAZADO", 0), false, false, "Estado del pago no es APPROVED: RECHAZADO"},
      {consulta(true, "APPROVED", 1000.004), true, true, ""},
      {consulta(true, "APPROVED", 999.995), true, true, ""},
      {consulta(true, "APPROVED", 1000.01), true, false,
       "El monto recibido no coincide con el esperado. Esperado: $1000.00, Recibido: $1000.01"},
      {consulta(true, "APPROVED", 0), true, false,
       "El monto recibido no coincide con el esperado. Esperado: $1000.00, Recibido: $0.00"},
  };
  for (const auto& c : casos) {
    const TVerificacionPago v = VerificarPagoFinal(c.consulta, importe, c.compruebaImporte);
    EXPECT_EQ(v.Aceptado, c.aceptado) << c.motivo;
    EXPECT_EQ(v.Motivo, QString::fromUtf8(c.motivo));
  }
}

TEST(ConfirmarPagoReglas, LaPrimeraDecisionQuedaAunqueLleguenOtrasDesdeVariosHilos) {
  TDecisionPago d;
  EXPECT_FALSE(d.Decidida());
  // Zero stands for undecided, so offering it is refused and leaves the object open for the 2 that
  // follows.
  EXPECT_FALSE(d.Decidir(0)) << "no outcome is not a decision";
  EXPECT_TRUE(d.Decidir(2));
  EXPECT_FALSE(d.Decidir(1));
  EXPECT_EQ(d.Resultado(), 2);

  TDecisionPago carrera;
  std::atomic<int> ganadores{0};
  std::vector<std::thread> hilos;
  for (int i = 0; i < 8; ++i)
    hilos.emplace_back([&, i] {
      // The threads offer 1 and 2 alternately, four of each, and the counter is atomic because
      // they may all reach it at once.
      if (carrera.Decidir(1 + i % 2)) ++ganadores;
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(ganadores.load(), 1);
  // Which value wins depends on scheduling, so either is accepted; only the single winner is
  // certain.
  EXPECT_TRUE(carrera.Resultado() == 1 || carrera.Resultado() == 2);
}
