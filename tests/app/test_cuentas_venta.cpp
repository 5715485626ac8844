// Looking through the customer accounts from the main window leaves the sale's customer alone:
// the account windows browse the window's own customer table, whose current row the sale shows.
#include "tests/support/main_demo_prueba.h"

#include "accounts/ui/uestadodecuenta.h"
#include "app/umain_cuentas.h"
#include "app/umain_venta.h"

#include <QAction>
#include <QLabel>

class CuentasYVenta : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The window enables the commands whose windows exist when it is made.
    InstalarVentanasCuentas();
    EntornoMainDemo::SetUp();
  }
};

TEST_F(CuentasYVenta, ElEstadoDeCuentaNoCambiaElClienteDeLaVenta) {
  TMemTable* clientes = ventana->Tablas.TablaEnMemoria(QStringLiteral("Clientes"));
  ASSERT_NE(clientes, nullptr);
  ASSERT_TRUE(clientes->Locate(QStringLiteral("sCodCliente"), QStringLiteral("1")));
  QCoreApplication::processEvents();
  QLabel* razon = ventana->PantallaVenta->lblClienteRazonSocial;
  const QString antes = razon->text();
  ASSERT_TRUE(antes.startsWith(QStringLiteral("1 / "))) << antes.toStdString();

  // The operator opens the statement of the credit customer from the status list, then closes both.
  bool abierto = false;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmEstadoDeCuenta*>(&d)) {
      abierto = true;
      e->show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(e->sqlqySaldos.Locate(QStringLiteral("sCodCliente"), QStringLiteral("2")));
      e->btnExtractoDeCuentaClick();
      EXPECT_EQ(clientes->FieldByName(QStringLiteral("sCodCliente")).AsString(), QStringLiteral("2"));
    }
    return int(QDialog::Rejected);
  });
  QAction* accion = ventana->Accion(QStringLiteral("actEstadoDeCuenta"));
  ASSERT_TRUE(accion->isEnabled());
  accion->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(abierto);
  EXPECT_EQ(clientes->FieldByName(QStringLiteral("sCodCliente")).AsString(), QStringLiteral("1"));
  EXPECT_EQ(razon->text(), antes);
}
