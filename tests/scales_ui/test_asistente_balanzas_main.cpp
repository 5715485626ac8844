// The set-up assistant reached from the real main window over the demo account, installed as the
// start-up installs it: the two scale commands and the settings window's "Asistente de Balanzas".
#include "scales/ui/uWizBalanzas.h"
#include "scales/ui/uinstalar_asistente_balanzas.h"
#include "settings/ui/uConfig.h"
#include "tests/support/main_demo_prueba.h"

#include <QAction>
#include <QPushButton>

namespace {

// Registers the assistant's window factory before the base fixture's set-up and clears it after
// the base tear-down. The modal executor is cleared there too, because the one the test installs
// captures a local list by reference and must not outlive the test body.
class AsistenteBalanzasMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarAsistenteBalanzas();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarEjecutorModal({});
    InstalarFabricaVentana(QStringLiteral("TfrmWizBalanzas"), {});
  }
};

TEST_F(AsistenteBalanzasMain, LosComandosDeBalanzasYLaConfiguracionAbrenElAsistente) {
  QStringList abiertos;
  // Handles each dialog at once instead of running a modal loop. It is re-entered: clicking
  // Button3 opens the assistant while the settings call is still on the stack, which is why
  // "config" is noted before its click.
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* c = qobject_cast<TfrmConfig*>(&d)) {
      abiertos << QStringLiteral("config");
      EXPECT_TRUE(c->Button3->isEnabled());
      c->Button3->click();
      return int(mrCancel);
    }
    if (auto* w = qobject_cast<TfrmWizBalanzas*>(&d)) {
      abiertos << QStringLiteral("asistente");
      EXPECT_EQ(w->PaginaActual(), w->tsPaso1);
      w->actOK->trigger();
      return w->result();
    }
    // An unexpected dialog is cancelled, so it cannot block the test.
    return int(mrCancel);
  });
  QAction* asistente = ventana->Accion(QStringLiteral("actAsistenteDeBalanzas"));
  QAction* balanzas = ventana->Accion(QStringLiteral("actBalanzas"));
  ASSERT_TRUE(asistente && balanzas);
  EXPECT_TRUE(asistente->shortcuts().contains(QKeySequence(QStringLiteral("Shift+F8"))));
  for (QAction* a : {asistente, balanzas}) {
    SCOPED_TRACE(a->objectName().toStdString());
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  QAction* config = ventana->Accion(QStringLiteral("actConfigOpciones"));
  ASSERT_TRUE(config && config->isEnabled());
  config->trigger();
  // Two entries come from the loop over both commands; the last pair is the settings window and
  // the assistant nested in it.
  EXPECT_EQ(abiertos, (QStringList{"asistente", "asistente", "config", "asistente"}));
}

}  // namespace
