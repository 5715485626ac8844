// The log lines of a line's recompute: the texts and amounts as the recompute has always written
// them (negative amounts and fractions of a cent included), in their order, and every line of one
// recompute stamped with one moment.
#include "tests/support/venta_prueba.h"

namespace {

using LogRecalculo = EntornoVenta;

TEST_F(LogRecalculo, LasLineasDeUnRecalculoConSusImportesYUnSoloMomento) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(-2));
  ASSERT_NE(r, nullptr);
  r->SetDiscount(Currency::DesdeBruto(12345));  // 1.2345 %
  Log().Limpiar();
  r->Recalcular();
  const std::vector<TMensajeLog> m = Log().Mensajes();
  QStringList textos;
  for (const TMensajeLog& l : m) textos << l.Texto;
  auto indice = [&](const QString& t) { return textos.indexOf(t); };
  const int inicio = indice(QStringLiteral("========== OnChangeData() =========="));
  const int fin = indice(QStringLiteral("========== FIN OnChangeData() =========="));
  ASSERT_GE(inicio, 0) << textos.join('\n').toStdString();
  ASSERT_GT(fin, inicio);
  // The texts as Currency writes an amount with four decimals, the sign before the digits.
  const Currency neto = Columna(*r, QStringLiteral("rNeto"));
  const Currency descuentos = Columna(*r, QStringLiteral("rDescuentos"));
  ASSERT_LT(neto, Currency());
  const QStringList esperadas{
      QStringLiteral("Producto: GASEOSA COLA 500"),
      QStringLiteral("fPrecioUnit (precio unitario): ") + Currency(10).ATexto(4),
      QStringLiteral("fCantidad: -2.0000"),
      QStringLiteral("UsarPrecioNeto=false, calculando con IVA"),
      QStringLiteral("rNeto final: ") + neto.ATexto(4),
      QStringLiteral("Cálculo IIBB normal:"),
      QStringLiteral("DISCOUNT_CALC - Calculando descuento para GASEOSA COLA 500"),
      QStringLiteral("  discount%: 1.2345"),
      QStringLiteral("  Base para descuento (neto): ") + neto.ATexto(4),
      QStringLiteral("  rDescuentos calculado: ") + descuentos.ATexto(4),
  };
  int anterior = inicio;
  for (const QString& e : esperadas) {
    const int i = textos.indexOf(e, anterior);
    EXPECT_GT(i, anterior) << "missing or out of order: " << e.toStdString() << "\n"
                           << textos.mid(inicio, fin - inicio + 1).join('\n').toStdString();
    if (i > anterior) anterior = i;
  }
  for (int i = inicio; i <= fin; ++i) EXPECT_EQ(m[size_t(i)].Momento, m[size_t(inicio)].Momento) << i;
}

}  // namespace
