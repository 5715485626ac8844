// "Multiples Balanzas" on the product list over the demo catalogue opens the sync window with a
// copy of the list's rows, once the scale subsystem is installed.
#include "catalog/ui/uListProductos.h"
#include "scales/uBalanzas.h"
#include "scales/ui/uSincroBalanzas.h"
#include "scales/ui/uinstalar_balanzas.h"
#include "scales/ui/umodalbalanzas.h"
#include "tests/catalog_ui/lista_productos_prueba.h"

#include <QPushButton>

namespace {

class SincroDesdeListaProductos : public EntornoListaProductos {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EntornoListaProductos::SetUp());
    ListaBalanzas().clear();
    InstalarBalanzas();
  }
  void TearDown() override {
    ventana.reset();
    InstalarEjecutorModalBalanzas({});
    ListaBalanzas().clear();
    EntornoListaProductos::TearDown();
  }
};

TEST_F(SincroDesdeListaProductos, MultiplesBalanzasAbreLaSincronizacionConLasFilasDeLaLista) {
  ASSERT_NO_FATAL_FAILURE(Abrir());
  int filas = -1;
  QString encabezado;
  InstalarEjecutorModalBalanzas([&](QDialog& d) {
    if (auto* v = dynamic_cast<TfrmSincroBalanzas*>(&d)) {
      filas = v->TablaProductos.RecordCount();
      encabezado = v->windowTitle();
    }
    return int(mrCancel);
  });
  ASSERT_TRUE(ventana->btnBalanzas->isEnabled());
  ventana->btnBalanzas->click();
  EXPECT_EQ(encabezado, QString::fromUtf8("Sincronización Balanzas"));
  EXPECT_GT(ventana->sqlqyProductos.RecordCount(), 0);
  EXPECT_EQ(filas, ventana->sqlqyProductos.RecordCount());
}

}  // namespace
