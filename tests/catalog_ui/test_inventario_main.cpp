// The stock count on the real main window over the demo account: "Inventario" opens it with the
// frame's stock-move tables and products, and a count saved with OK is followed by the notice,
// the pause and the background recalculation that brings the frame's products to the count.
// The screen is rendered to build/capturas/inventario.png.
#include "catalog/ui/uInventario.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/espera_prueba.h"

#include "app/ucomandos.h"
#include "kit/fuentes.h"
#include "kit/uaviso.h"

#include <QAction>
#include <QLabel>
#include <cmath>

namespace {

class InventarioMain : public EntornoMainCatalogo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoMainCatalogo::SetUp();
    // The save's question is answered Yes.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    });
  }
  double StockEnMemoria(const QString& Codigo) {
    TMemTable& p = ventana->Tablas.Productos;
    TFiltroLevantado sinFiltro(p);
    if (!p.Locate("sCodProducto", Codigo)) return -999999;
    return p.FieldByName("rStock").AsFloat();
  }
};

TEST_F(InventarioMain, InventarioAbreLaVentanaYAlAceptarRecalculaElStock) {
  QAction* a = ventana->Accion(QStringLiteral("actInventario"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Inventario");
  ASSERT_TRUE(a->isEnabled());
  QList<int> esperas;
  QStringList avisos;
  ventana->Comandos->Esperar = [&](int Ms) {
    esperas << Ms;
    avisos << (::frmAviso && ::frmAviso->isVisible() ? ::frmAviso->lblInfo->text() : QStringLiteral("sin aviso"));
  };
  double contado = 0;
  int abiertas = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmInventario*>(&d);
    if (!v) return int(mrCancel);
    ++abiertas;
    EXPECT_EQ(v->MovStock, ventana->Tablas.TablaEnMemoria("tblMovStock"));
    EXPECT_EQ(v->MovStockItems, ventana->Tablas.TablaEnMemoria("tblMovStockItems"));
    EXPECT_EQ(v->Productos, &ventana->Tablas.Productos);
    EXPECT_NE(v->MovStock, nullptr);
    v->resize(1100, 650);
    v->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("inventario")));
    // Product 1 counted four units above its stock.
    TFiltroLevantado sinFiltro(v->sqlqyProductos);
    if (!v->sqlqyProductos.Locate("Codigo", "1")) {
      ADD_FAILURE() << "sin producto 1";
      return int(mrCancel);
    }
    const double stock = v->sqlqyProductos.FieldByName("Stock").AsFloat();
    contado = stock + 4;
    EXPECT_TRUE(v->IngresarConteo(v->sqlqyProductos.RecNo(), QString::number(int(contado))));
    contado = int(contado);
    v->actGrabar->trigger();
    return v->result();
  });
  a->trigger();
  ASSERT_EQ(abiertas, 1);
  EXPECT_EQ(esperas, QList<int>{200});
  EXPECT_EQ(avisos, QStringList{"Recalculando stock..."});
  EXPECT_TRUE(EsperarQue([&] { return std::abs(StockEnMemoria("1") - contado) < 1e-6; }, 15000))
      << StockEnMemoria("1") << " " << contado;
}

TEST_F(InventarioMain, CancelarNoRecalcula) {
  QList<int> esperas;
  ventana->Comandos->Esperar = [&](int Ms) { esperas << Ms; };
  int abiertas = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    if (qobject_cast<TfrmInventario*>(&d)) ++abiertas;
    return int(mrCancel);
  });
  ventana->Accion(QStringLiteral("actInventario"))->trigger();
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(esperas.isEmpty());
}

}  // namespace
