// The printer assistant reached from the real main window over the demo account, installed as the
// start-up installs it: the "Impresoras" command, the settings window's assistant button and the
// print-job window's button each open it.
#include "app/umain_imprimir.h"
#include "printing/ui/uspooler_ui.h"
#include "printing/ui/uwizprinters.h"
#include "settings/ui/uConfig.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/modales_prueba.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

class AsistenteImpresorasMain : public EntornoMainDemo {
protected:
  const QStringList kFabricas{QStringLiteral("TfrmWizprinters"), QStringLiteral("TfrmSpooler"),
                              QStringLiteral("TfrmQRMesas")};
  void SetUp() override {
    for (const QString& f : kFabricas)
      if (!HayFabricaVentana(f)) nuevas << f;
    InstalarVentanasImpresion();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    for (const QString& f : nuevas) InstalarFabricaVentana(f, {});
  }
  QStringList nuevas;  // the factories this test installed, removed again
};

TEST_F(AsistenteImpresorasMain, LosTresCaminosAbrenElAsistente) {
  ASSERT_TRUE(HayFabricaVentana(QStringLiteral("TfrmWizprinters")));
  QStringList abiertos;
  TModalesPrueba modales([&](QDialog& d) {
    if (auto* c = qobject_cast<TfrmConfig*>(&d)) {
      abiertos << QStringLiteral("config");
      EXPECT_TRUE(c->Button2->isEnabled());
      c->Button2->click();
      return int(mrCancel);
    }
    if (auto* s = qobject_cast<TfrmSpooler*>(&d)) {
      abiertos << QStringLiteral("spooler");
      EXPECT_TRUE(s->btnPopup->isEnabled());
      s->btnPopup->click();
      s->actOKExecute();
      return s->result();
    }
    if (auto* w = qobject_cast<TfrmWizprinters*>(&d)) {
      abiertos << QStringLiteral("asistente");
      w->actOK->trigger();
      return w->result();
    }
    return int(mrCancel);
  });
  for (const char* comando : {"actImpresoras", "actConfigOpciones", "actSpooler"}) {
    SCOPED_TRACE(comando);
    QAction* a = ventana->Accion(QLatin1String(comando));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  EXPECT_EQ(abiertos, (QStringList{"asistente", "config", "asistente", "spooler", "asistente"}));
  EXPECT_EQ(ventana->Accion(QStringLiteral("actImpresoras"))->text(), QStringLiteral("Impresoras"));
}

}  // namespace
