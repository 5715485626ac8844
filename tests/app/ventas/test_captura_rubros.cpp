// The open-amount line window on the demo account, as the program's start-up installs it: the
// factory gives it over the local database's department products with the demo's "VARIOS"
// preset, the counter's F1 that opens it is on, and the window is
// rendered to build/capturas/rubros.<locale>.png with an amount from the quick buttons.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "backoffice/ui/unuevorubro.h"
#include "data/globales_textos.h"
#include "kit/fuentes.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CapturaRubros : public EntornoMainDemo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
  }
  void TearDown() override {
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& t : canal->Textos()) EXPECT_FALSE(t.contains(QStringLiteral("demo1234"))) << t.toStdString();
    }
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmNuevoRubro"), {});
  }
};

TEST_F(CapturaRubros, LaVentanaDeRubrosSobreLaDemoEnPNG) {
  ASSERT_TRUE(ventana->Comandos);
  QAction* f1 = ventana->Comandos->Accion(QStringLiteral("actRubro"));
  ASSERT_NE(f1, nullptr);
  // The demo has a department product: the department sale is offered.
  EXPECT_TRUE(f1->isEnabled());

  TMemTable& p = ventana->Tablas.Productos;
  ASSERT_TRUE(p.Locate(QStringLiteral("sCodProducto"), QStringLiteral("3001")));
  const QString varios = p.FieldByName(QStringLiteral("id")).AsString();
  auto v = std::unique_ptr<TfrmNuevoRubro>(
      qobject_cast<TfrmNuevoRubro*>(CrearVentana(QStringLiteral("TfrmNuevoRubro"), ventana.get())));
  ASSERT_TRUE(v);
  v->IdProductoPreseleccionado = varios;
  v->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Rubros"));
  EXPECT_EQ(v->IdProductoElegido(), varios);
  QTest::mouseClick(v->btnMonto[2], Qt::LeftButton);
  QTest::mouseClick(v->btnMonto[0], Qt::LeftButton);
  EXPECT_EQ(TextoSinMilesAFloatDef(v->edtNumber->text(), 0),
            v->btnMonto[2]->text().toDouble() + v->btnMonto[0]->text().toDouble());
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("rubros")));
  v->close();
}

}  // namespace
