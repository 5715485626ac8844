#pragma once
// The real main window over the demo account with the catalogue's windows installed as the
// start-up installs them, before the window makes its commands; the modal runner a test answers
// with is taken back afterwards.

#include "app/umain.h"
#include "catalog/ui/umodalcatalogo.h"
#include "tests/support/main_demo_prueba.h"

class EntornoMainCatalogo : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarVentanasCatalogo();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarEjecutorModalCatalogo({});
  }
};
