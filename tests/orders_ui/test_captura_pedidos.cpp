// Pictures of the orders board with its product tree and of the riders list, written to
// build/capturas/ (pedidos_board.png, repartidores.png) for a person to look at.
#include "orders/ui/ulistdelivery.h"
#include "orders/ui/upedidos.h"

#include "kit/MostrovaHeader.h"
#include "orders/upedidos_estados.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/pedidosboard_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture; it gives these pictures a suite name of their own.
class CapturaPedidos : public EntornoPedidosBoard {};

// The boards at the size they open at on a shop's screen.
const QSize kTamano(1100, 650);

TEST_F(CapturaPedidos, TableroYRepartidoresEnPNG) {
  struct P {
    const char* nombre;
    int origen, estado;
    double total;
  } pedidos[] = {{"Lucía Fernández", kPedidoOrigenWeb, 0, 3200}, {"Mostrador", 0, 0, 1450.5},
                 {"Mesa LAN 4", kPedidoOrigenRutaHTTP, 1, 980}, {"Carlos Web", kPedidoOrigenWeb, 5, 2100}};
  int minutos = 40;
  for (const P& p : pedidos) {
    TPedidoPrueba t;
    t.Nombre = QString::fromUtf8(p.nombre);
    t.Origen = p.origen;
    t.Estado = p.estado;
    t.Total = p.total;
    t.Domicilio = QStringLiteral("Calle 7 1234");
    // The decrement happens inside the expression, before the multiplication: 40 becomes 30, 20,
    // 10 and 0, so the first order is loaded 1800 seconds ago and the last one right now. A fifth
    // row would get -10 and land 600 seconds in the future.
    t.Carga = Ahora().addSecs(-60 * (minutos -= 10));
    const QString id = AgregarPedido(t);
    // Every order gets the same two lines, whatever total its row above gives.
    AgregarItem(id, QStringLiteral("100"), QStringLiteral("Pizza muzzarella"), 1.5, 1000);
    AgregarItem(id, QStringLiteral("200"), QStringLiteral("Empanada de carne"), 6, 75);
  }
  TfrmPedidos board;
  // The test builds the window directly, so it applies the theme itself before showing it.
  AplicarTemaFormulario(&board);
  board.cbPedidoDesde->setCurrentIndex(int(TPeriodoPedidos::Hoy));
  board.show();
  // Ticked so that the product tree is in the picture too.
  board.chkArbol->setChecked(true);
  EXPECT_TRUE(GuardarCaptura(board, QStringLiteral("pedidos_board"), kTamano));

  AgregarRepartidor(QStringLiteral("1"), QStringLiteral("PEREZ"), QStringLiteral("JUAN"));
  AgregarRepartidor(QStringLiteral("2"), QStringLiteral("GOMEZ"), QStringLiteral("PEDRO"));
  AgregarRepartidor(QStringLiteral("3"), QStringLiteral("SUAREZ"), QStringLiteral("ANA"), false);
  TfrmListDelivery lista;
  AplicarTemaFormulario(&lista);
  lista.show();
  // SUAREZ was added as inactive, so the active-only filter is taken off to have all three riders
  // in the picture.
  lista.chkSoloActivas->setChecked(false);
  EXPECT_TRUE(GuardarCaptura(lista, QStringLiteral("repartidores"), kTamano));
}

}  // namespace
