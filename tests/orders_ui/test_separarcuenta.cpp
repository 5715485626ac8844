// The bill split and the account choice as the operator meets them, over the order fixture's
// real database: the columns of accounts with their ">" and "<", a save through the footer, the
// missing-column message, and the account picker's buttons, number field, null account and
// Cancel.
#include "orders/ui/useleccionacuenta.h"
#include "orders/ui/usepararcuenta.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "tests/support/mesas_prueba.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Each test seeds orders in the database, uses Responder to install a callback that plays the
// operator, and then calls the function that opens the window. The callback runs while that call
// is still in progress, so what it does to the dialog decides what the call returns. Checks on
// widgets therefore sit inside the callback, and checks on the database, the account variable and
// the messages come after it. A callback stays installed until the next Responder or TearDown.
class VentanasCuenta : public EntornoMesas {
protected:
  void TearDown() override {
    // The installed executor holds a pointer to this fixture, so it is replaced with an empty one
    // before the fixture goes away.
    InstalarEjecutorModal({});
    EntornoMesas::TearDown();
  }
  // The modal seam shows each window and lets Accion act on it; the runs are counted.
  void Responder(const std::function<void(QDialog&)>& Accion) {
    // Accion is captured by copy because the executor outlives the call to Responder. Events are
    // processed before Accion so that the window is shown when widths and visibility are read.
    // Nothing waits for the dialog to close: if Accion leaves it open, its current result is
    // returned as it stands.
    InstalarEjecutorModal([this, Accion](QDialog& d) {
      ++ventanas;
      d.show();
      QCoreApplication::processEvents();
      if (Accion) Accion(d);
      QCoreApplication::processEvents();
      return d.result();
    });
  }
  static QStringList Textos(QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }
  // Counts over the whole test and is not reset by Responder, so a test that opens three windows
  // ends at 3.
  int ventanas = 0;
};

TEST_F(VentanasCuenta, LaSeparacionMueveConLasFlechasYGuardaConElFooter) {
  const QString pedido = PedidoEnMesa(7);
  // Two units, both already printed, with no account: this is the line that the split has to break
  // in two.
  ItemEnPedido(pedido, 1, QStringLiteral("100"), 2, std::nullopt, 2);
  ItemEnPedido(pedido, 2, QStringLiteral("200"), 1);
  venta->NumeroMesaActual = 7;
  Responder([&](QDialog& d) {
    // The cast to a reference throws if some other window was opened, so the wrong dialog cannot
    // pass unnoticed.
    auto& v = dynamic_cast<TfrmSepararCuenta&>(d);
    EXPECT_EQ(v.Header->Texto(), QStringLiteral("SEPARAR CUENTA"));
    EXPECT_FALSE(v.Footer->Eliminar->isVisible());
    // A failed ASSERT leaves only this callback, not the test; Guardar is then never clicked.
    ASSERT_EQ(v.ListasCuentas.size(), 3);
    EXPECT_EQ(v.ListasCuentas[0]->width(), 170);
    // The line of two units appears as two rows of one, which is what lets a single unit move.
    EXPECT_EQ(Textos(v.ListasCuentas[0]),
              (QStringList{QStringLiteral("1 X PRODUCTO 100"), QStringLiteral("1 X PRODUCTO 100"), QStringLiteral("1 X PRODUCTO 200")}));
    auto* derecha1 = v.findChild<QAbstractButton*>(QStringLiteral("btnDerecha1"));
    auto* derecha2 = v.findChild<QAbstractButton*>(QStringLiteral("btnDerecha2"));
    auto* izquierda1 = v.findChild<QAbstractButton*>(QStringLiteral("btnIzquierda1"));
    ASSERT_TRUE(derecha1 && derecha2 && izquierda1);
    // The arrows sit between neighbouring columns, so three accounts have ">" only on the first
    // two.
    EXPECT_EQ(v.findChild<QAbstractButton*>(QStringLiteral("btnDerecha3")), nullptr);
    QTest::mouseClick(derecha1, Qt::LeftButton);  // nothing selected: nothing moves
    EXPECT_EQ(v.ListasCuentas[1]->count(), 0);
    // Row 2 is the only unit of product 200. It lands in the empty second column, hence row 0
    // there.
    v.ListasCuentas[0]->setCurrentRow(2);
    QTest::mouseClick(derecha1, Qt::LeftButton);
    v.ListasCuentas[1]->setCurrentRow(0);
    QTest::mouseClick(derecha2, Qt::LeftButton);  // the yerba on to account 3
    v.ListasCuentas[0]->setCurrentRow(0);
    QTest::mouseClick(derecha1, Qt::LeftButton);
    // The second column was emptied by the move to account 3, so the unit that has just arrived is
    // row 0 again.
    v.ListasCuentas[1]->setCurrentRow(0);
    QTest::mouseClick(izquierda1, Qt::LeftButton);  // and that unit back to account 1
    v.ListasCuentas[0]->setCurrentRow(0);
    QTest::mouseClick(derecha1, Qt::LeftButton);
    EXPECT_EQ(Textos(v.ListasCuentas[1]), QStringList{QStringLiteral("1 X PRODUCTO 100")});
    EXPECT_EQ(Textos(v.ListasCuentas[2]), QStringList{QStringLiteral("1 X PRODUCTO 200")});
    QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  });
  EXPECT_TRUE(AbrirSepararCuenta(*pedidos, 7, 3));
  EXPECT_EQ(ventanas, 1);
  EXPECT_EQ(venta->CuentaActual, 0);
  auto items = Filas(QStringLiteral("select idNumLinea, iCuenta, rCantidad, iCantidadImpreso from PedidosItems order by idNumLinea"));
  ASSERT_EQ(items->RecordCount(), 3);
  const int esperado[][4] = {{1, 1, 1, 1}, {2, 3, 1, 0}, {3, 2, 1, 1}};
  for (const auto& e : esperado) {
    SCOPED_TRACE(e[0]);
    EXPECT_EQ(items->FieldByName("idNumLinea").AsInteger(), e[0]);
    EXPECT_EQ(items->FieldByName("iCuenta").AsInteger(), e[1]);
    EXPECT_EQ(items->FieldByName("rCantidad").AsFloat(), e[2]);
    EXPECT_EQ(items->FieldByName("iCantidadImpreso").AsFloat(), e[3]);
    items->Next();
  }
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(VentanasCuenta, CancelarNoGuardaYSinLaColumnaAvisaYCierra) {
  ItemEnPedido(PedidoEnMesa(7), 1, QStringLiteral("100"), 2);
  // The dump taken before the window opens is compared whole afterwards, so a cancelled split may
  // not alter anything it contains.
  const QStringList antes = Volcado();
  Responder([](QDialog& d) { QTest::mouseClick(dynamic_cast<TfrmSepararCuenta&>(d).Footer->Cancelar, Qt::LeftButton); });
  EXPECT_FALSE(AbrirSepararCuenta(*pedidos, 7, 2));
  EXPECT_EQ(Volcado(), antes);

  QuitarColumnasOpcionales();
  Responder({});
  EXPECT_FALSE(AbrirSepararCuenta(*pedidos, 7, 2));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Debe tener la última versión de la base de datos para continuar."));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
}

TEST_F(VentanasCuenta, SinCuentasLaMesaAbreEnteraSinVentana) {
  const QString pedido = PedidoEnMesa(7);
  // Account 0 on one line and a null account on the other both count as not split.
  ItemEnPedido(pedido, 1, QStringLiteral("100"), 1, 0);
  ItemEnPedido(pedido, 2, QStringLiteral("200"), 1, std::nullopt);
  Responder({});
  // The variable starts at 5 before each call, so the 0 read afterwards must have been written by
  // the call.
  int cuenta = 5;
  EXPECT_TRUE(SeleccionarCuentaDeMesa(*pedidos, 7, cuenta));
  EXPECT_EQ(cuenta, 0);
  cuenta = 5;
  EXPECT_TRUE(SeleccionarCuentaDeMesa(*pedidos, 9, cuenta));  // no order at all
  EXPECT_EQ(cuenta, 0);
  // Without the optional columns the table still opens whole; unlike the split, this is not
  // refused.
  QuitarColumnasOpcionales();
  cuenta = 5;
  EXPECT_TRUE(SeleccionarCuentaDeMesa(*pedidos, 7, cuenta));
  EXPECT_EQ(cuenta, 0);
  EXPECT_EQ(ventanas, 0);
}

TEST_F(VentanasCuenta, ElegirCuentaConUnBotonConElNumeroOCancelar) {
  const QString pedido = PedidoEnMesa(7);
  // The accounts are entered as null, 2, 1, 0, out of order and with two that mean the whole
  // table, so the buttons must be both merged and sorted.
  ItemEnPedido(pedido, 1, QStringLiteral("100"), 1, std::nullopt);
  ItemEnPedido(pedido, 2, QStringLiteral("200"), 1, 2);
  ItemEnPedido(pedido, 3, QStringLiteral("300"), 1, 1);
  ItemEnPedido(pedido, 4, QStringLiteral("700"), 1, 0);

  // A click on an account's button.
  Responder([](QDialog& d) {
    auto& v = dynamic_cast<TfrmSeleccionaCuenta&>(d);
    QStringList nombres;
    for (TMesaButton* b : v.Botones) nombres << b->objectName() + QLatin1Char('=') + b->text();
    // The null account and account 0 are one button, "0": the whole table.
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("btnMesa0=0"), QStringLiteral("btnMesa1=1"), QStringLiteral("btnMesa2=2")}));
    EXPECT_TRUE(v.Botones[0]->Grande());
    QTest::mouseClick(v.BotonDeCuenta(2), Qt::LeftButton);
  });
  int cuenta = -1;
  EXPECT_TRUE(SeleccionarCuentaDeMesa(*pedidos, 7, cuenta));
  EXPECT_EQ(cuenta, 2);

  // The number field marks its account's button; Enter on a number without a button does
  // nothing, on one with a button chooses it.
  Responder([](QDialog& d) {
    auto& v = dynamic_cast<TfrmSeleccionaCuenta&>(d);
    QLineEdit* e = v.editNumeroDeMesa->Edit;
    QTest::keyClicks(e, QStringLiteral("1"));
    EXPECT_TRUE(v.BotonDeCuenta(1)->Seleccionado());
    EXPECT_FALSE(v.BotonDeCuenta(2)->Seleccionado());
    // No button stands for 9, so the mark on account 1 has to go and Enter has nothing to choose.
    e->setText(QStringLiteral("9"));
    EXPECT_FALSE(v.BotonDeCuenta(1)->Seleccionado());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(v.isVisible());
    e->setText(QStringLiteral("0"));
    QTest::keyClick(e, Qt::Key_Return);
  });
  cuenta = -1;
  EXPECT_TRUE(SeleccionarCuentaDeMesa(*pedidos, 7, cuenta));
  EXPECT_EQ(cuenta, 0);

  // Cancel stops the switch and leaves the account as it was.
  Responder([](QDialog& d) { QTest::mouseClick(dynamic_cast<TfrmSeleccionaCuenta&>(d).Footer->Cancelar, Qt::LeftButton); });
  // No line of the order is on account 3, so finding 3 afterwards shows that the variable was not
  // written.
  cuenta = 3;
  EXPECT_FALSE(SeleccionarCuentaDeMesa(*pedidos, 7, cuenta));
  EXPECT_EQ(cuenta, 3);
  EXPECT_EQ(ventanas, 3);
}

}  // namespace
