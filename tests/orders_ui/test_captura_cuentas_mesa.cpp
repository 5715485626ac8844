// Pictures of the move dialog, the bill split and the account choice over the order fixture,
// written to build/capturas/ for a look at their layout.
#include "orders/ui/ucambiodemesa.h"
#include "kit/uventanas.h"
#include "orders/ui/useleccionacuenta.h"
#include "orders/ui/usepararcuenta.h"

#include "kit/MostrovaLite.h"
#include "data/globales_utilidades.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/mesas_prueba.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

class CapturaCuentasMesa : public EntornoMesas {
protected:
  // The executor installed by the test holds references to that test's locals, so it is emptied
  // here; left in place, a later modal dialog in the same process would reach variables that no
  // longer exist.
  void TearDown() override {
    InstalarEjecutorModal({});
    EntornoMesas::TearDown();
  }
};

TEST_F(CapturaCuentasMesa, MoverSepararYElegirCuenta) {
  iCantidadDeMesas = 12;
  RangoDeMesas = false;
  const QString pedido = PedidoEnMesa(3, 120);
  ItemEnPedido(pedido, 1, QStringLiteral("600"), 3, 1, 3, QStringLiteral("PIZZA MUZZARELLA"));
  ItemEnPedido(pedido, 2, QStringLiteral("200"), 2, 2, 2, QStringLiteral("AGUA SIN GAS"));
  ItemEnPedido(pedido, 3, QStringLiteral("500"), 0.75, 1, 0, QStringLiteral("HELADO (KG)"));
  PedidoEnMesa(5, 40);

  TfrmCambioDeMesa mover;
  mover.MesaOrigen = 3;
  // Shown without a modal loop, so no executor is needed yet and done() ends it by hand.
  mover.show();
  EXPECT_TRUE(GuardarCaptura(mover, QStringLiteral("cambio_de_mesa")));
  mover.done(mrCancel);

  QStringList capturas;
  // Stands in for the modal loop: it gets each dialog opened by the two calls below, takes the
  // picture and returns at once, so nobody has to answer.
  InstalarEjecutorModal([&](QDialog& d) {
    d.resize(d.minimumSize());
    d.show();
    QCoreApplication::processEvents();
    if (auto* s = qobject_cast<TfrmSepararCuenta*>(&d)) {
      s->ListasCuentas[0]->setCurrentRow(1);
      // The name is added only once the picture is saved, so the final comparison catches a dialog
      // that never opened, came out of order or was not written.
      if (GuardarCaptura(*s, QStringLiteral("separar_cuenta"))) capturas << QStringLiteral("separar_cuenta");
    } else if (auto* c = qobject_cast<TfrmSeleccionaCuenta*>(&d)) {
      c->editNumeroDeMesa->Edit->setText(QStringLiteral("2"));
      if (GuardarCaptura(*c, QStringLiteral("selecciona_cuenta"))) capturas << QStringLiteral("selecciona_cuenta");
    }
    // Ending with Cancel is why both calls below must return false.
    return int(mrCancel);
  });
  EXPECT_FALSE(AbrirSepararCuenta(*pedidos, 3, 3));
  int cuenta = 0;
  EXPECT_FALSE(SeleccionarCuentaDeMesa(*pedidos, 3, cuenta));
  EXPECT_EQ(capturas, (QStringList{QStringLiteral("separar_cuenta"), QStringLiteral("selecciona_cuenta")}));
}

}  // namespace
