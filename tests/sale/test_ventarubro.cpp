// The department sale's amount and the price it leaves on its line.
#include "sale/uventarubro.h"

#include <gtest/gtest.h>

namespace {

Currency M(const char* Texto) { return *Currency::DesdeTexto(QString::fromLatin1(Texto)); }

// The point groups thousands and the comma marks decimals, so "1.234,50" is 1234.5. The sign is
// dropped, and empty or unreadable text counts as 0.
TEST(VentaRubro, ElMontoTipeadoSeTomaPositivo) {
  const struct {
    const char* Texto;
    const char* Monto;
  } casos[] = {
      {"150", "150"}, {"-50", "50"}, {"1.234,50", "1234.5"}, {"0,00", "0"}, {"", "0"}, {"abc", "0"}, {"12,3456", "12.3456"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    EXPECT_EQ(MontoVentaRubro(QString::fromLatin1(c.Texto)), M(c.Monto));
  }
}

// Only with grouping is the line's price added to the new 50, and only when its size exceeds
// 0.001: 150 gives 200, 0.001 still gives 50, 0.0011 gives 50.0011. A negative price counts too:
// -10 gives 40.
TEST(VentaRubro, ElPrecioSeSumaSoloEnLaLineaCompartida) {
  const struct {
    const char* Caso;
    const char* Precio;
    bool Agrupar;
    const char* Esperado;
  } casos[] = {
      {"segunda venta agrupada", "150", true, "200"},
      {"linea nueva agrupada", "0", true, "50"},
      {"precio apenas sobre cero", "0.001", true, "50"},
      {"precio pasado el umbral", "0.0011", true, "50.0011"},
      {"precio negativo agrupado", "-10", true, "40"},
      {"sin agrupar", "150", false, "50"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    EXPECT_EQ(PrecioVentaRubro(M(c.Precio), M("50"), c.Agrupar), M(c.Esperado));
  }
}

}  // namespace
