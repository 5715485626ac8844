// The first login of an account downloads its stock counts and recomputes every product's stock
// from them before the sale screen loads the products: the counted products sell within stock.
#include "tests/support/ingreso_prueba.h"

#include "data/globales.h"

namespace {

class LoginStock : public EntornoIngreso {};

}  // namespace

TEST_F(LoginStock, PrimerIngresoDejaElStockContadoDeCadaProducto) {
  IniciarNubeEnConfiguracion();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  QString conteos, stock;
  ObtenerValorTablaDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Stockenfecha"), QString(), conteos);
  EXPECT_GT(conteos.toInt(), 0);
  ObtenerValorTablaDesdeFS(QStringLiteral("rStock"), QStringLiteral("Productos"), QStringLiteral("sCodProducto='1001'"), stock);
  EXPECT_DOUBLE_EQ(stock.toDouble(), 12.5) << stock.toStdString();
}
