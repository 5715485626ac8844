// The main window's side of converting pending sales: installed while the window lives, over its
// own customers, tables and information label, with the customer picker run through the modal
// seam; taken out when the window closes.
#include "tests/support/main_demo_prueba.h"

#include "accounts/ui/useleccionarcliente.h"
#include "einvoice/uventanaprincipalfe.h"

#include <QLabel>
#include <QPushButton>

namespace {

class ConversionMain : public EntornoMainDemo {};

TEST_F(ConversionMain, LaVentanaSeInstalaAbreElSelectorYSeQuitaAlCerrar) {
  ASSERT_TRUE(HayVentanaPrincipalFE());
  const std::shared_ptr<TVentanaPrincipalFE> fe = VentanaPrincipalFE();
  TMemTable& clientes = ventana->Tablas.Clientes;
  EXPECT_EQ(fe->Clientes(), &clientes);
  EXPECT_EQ(fe->TablaEnMemoria(QStringLiteral("Empresas")), &ventana->Tablas.Empresas);
  EXPECT_EQ(fe->TablaEnMemoria(QStringLiteral("Productos")), &ventana->Tablas.Productos);
  fe->MostrarInformacion(QStringLiteral("Convirtiendo PSP"));
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Convirtiendo PSP"));
  fe->MostrarInformacion(QString());
  EXPECT_EQ(ventana->lblInfo->text(), QString());

  // The picker, captioned as asked, leaves the window's customers on the row the operator took.
  ASSERT_GE(clientes.RecordCount(), 2);
  clientes.First();
  const QString elegido = clientes.ValorEnFila(clientes.RecordCount() - 1, clientes.IndiceCampo(QStringLiteral("id"))).toString();
  QString titulo;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* selector = qobject_cast<TfrmSeleccionarCliente*>(&d);
    if (!selector) return int(QDialog::Rejected);
    titulo = selector->windowTitle();
    selector->show();
    QCoreApplication::processEvents();
    clientes.Last();
    selector->btnAceptar->click();
    return selector->result();
  });
  EXPECT_EQ(fe->SeleccionarCliente(QStringLiteral("Cliente para PSP-1-7")), 1);
  EXPECT_EQ(titulo, QStringLiteral("Cliente para PSP-1-7"));
  EXPECT_EQ(clientes.FieldByName(QStringLiteral("id")).AsString(), elegido);
  // Escape in the picker is a cancel.
  InstalarEjecutorModal([](QDialog& d) {
    d.show();
    QCoreApplication::processEvents();
    QTest::keyClick(&d, Qt::Key_Escape);
    return d.result();
  });
  EXPECT_NE(fe->SeleccionarCliente(QStringLiteral("Cliente para PSP-1-8")), 1);
  fe->DetenerInformarCAEA();

  // Closed, the window is no more reachable: the installed side answers nothing.
  ventana->FormClose();
  EXPECT_FALSE(HayVentanaPrincipalFE());
  EXPECT_EQ(VentanaPrincipalFE()->Clientes(), nullptr);
  ventana.reset();
  EXPECT_EQ(fe->Clientes(), nullptr);
  EXPECT_EQ(fe->SeleccionarCliente(QStringLiteral("Cliente para PSP-1-9")), 2);
}

}  // namespace
