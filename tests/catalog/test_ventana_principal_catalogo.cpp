// The catalogue's view of the main window while no main window is installed, and once one is:
// the empty one answers no table and logs every call.
#include "catalog/uventanaprincipalcatalogo.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {

class VentanaPrincipalCatalogoPrueba : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    InstalarVentanaPrincipalCatalogo(nullptr);
  }
  void TearDown() override {
    InstalarVentanaPrincipalCatalogo(nullptr);
    EntornoDatos::TearDown();
  }
  int LineasNoDisponible() {
    int n = 0;
    for (const auto& canal : m_canal)
      if (canal)
        for (const TMensajeLog& m : canal->Mensajes())
          if (m.Texto.startsWith("Ventana principal del catálogo: ") && m.Texto.endsWith(" no está disponible")) ++n;
    return n;
  }
};

// A main window of the test's own: one table, the panels counted.
class TVentanaDePrueba : public TVentanaPrincipalCatalogo {
public:
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return Nombre.compare("Productos", Qt::CaseInsensitive) == 0 ? &Productos : nullptr;
  }
  void CargarPanelAccesoRapido() override { ++Paneles; }
  TMemTable Productos;
  int Paneles = 0;
};

}  // namespace

TEST_F(VentanaPrincipalCatalogoPrueba, SinVentanaNadaOcurreYCadaLlamadaSeAnota) {
  EXPECT_FALSE(HayVentanaPrincipalCatalogo());
  auto v = VentanaPrincipalCatalogo();
  ASSERT_TRUE(v);
  for (const char* t : {"Productos", "ProductosExtendido", "Proveedores", "Promociones", "tblMovCaja", "tblMovStock",
                        "tblMovStockItems"})
    EXPECT_EQ(v->TablaEnMemoria(t), nullptr) << t;
  v->HabilitarRubros();
  v->CargarPanelAccesoRapido();
  EXPECT_EQ(v->FactorEscalaPantalla(), 1.0);
  v->EjecutarSincronizacion();
  v->DetenerScanner();
  v->IniciarScanner(nullptr);
  EXPECT_EQ(LineasNoDisponible(), 7 + 6);
}

TEST_F(VentanaPrincipalCatalogoPrueba, LaVentanaInstaladaRespondeHastaQueSeQuita) {
  auto propia = std::make_shared<TVentanaDePrueba>();
  InstalarVentanaPrincipalCatalogo(propia);
  ASSERT_TRUE(HayVentanaPrincipalCatalogo());
  EXPECT_EQ(VentanaPrincipalCatalogo()->TablaEnMemoria("productos"), &propia->Productos);
  VentanaPrincipalCatalogo()->CargarPanelAccesoRapido();
  EXPECT_EQ(propia->Paneles, 1);
  // What it does not serve yet (the scanner) logs as the empty one does.
  VentanaPrincipalCatalogo()->IniciarScanner(nullptr);
  EXPECT_EQ(LineasNoDisponible(), 1);
  InstalarVentanaPrincipalCatalogo(nullptr);
  EXPECT_EQ(VentanaPrincipalCatalogo()->TablaEnMemoria("Productos"), nullptr);
  EXPECT_EQ(propia->Paneles, 1);
}
