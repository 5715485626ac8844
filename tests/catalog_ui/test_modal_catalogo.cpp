// The catalogue's windows run modally through their own runner: the one installed answers them,
// and with none the kit's runner (which tests answer too) takes them.
#include "catalog/ui/umodalcatalogo.h"
#include "tests/support/entorno.h"
#include "tests/support/modales_prueba.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {
class ModalCatalogo : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
  void TearDown() override {
    InstalarEjecutorModalCatalogo({});
    EntornoDatos::TearDown();
  }
};
}  // namespace

TEST_F(ModalCatalogo, ElEjecutorInstaladoYElDelKit) {
  QDialog ventana;
  ventana.setObjectName("TfrmPrueba");
  QString vista;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    vista = d.objectName();
    return 7;
  });
  EXPECT_EQ(EjecutarModalCatalogo(ventana), 7);
  EXPECT_EQ(vista, "TfrmPrueba");

  InstalarEjecutorModalCatalogo({});
  TModalesPrueba kit([](QDialog&) { return 3; });
  EXPECT_EQ(EjecutarModalCatalogo(ventana), 3);
}
