// Pictures of the delivery board with its three lists and of the order view over the delivery
// fixture, written to build/capturas/ for a look at their layout.
#include "orders/ui/udelivery.h"
#include "orders/ui/uverdelivery.h"

#include "tests/support/capturas_prueba.h"
#include "tests/support/delivery_prueba.h"

#include <QCoreApplication>

namespace {

class CapturaDelivery : public EntornoDelivery {
protected:
  // Builds one order row and hands it to the fixture with its Minutos. Names and addresses go
  // through fromUtf8 because they carry accents, while the ids are plain ASCII. Only an order in
  // state 0 gets a payment note.
  void Pedido(const char* Id, int Tipo, int Estado, int Origen, const char* Nombre, const char* Domicilio, double Distancia,
              double Total, int Minutos) {
    TDeliveryPrueba p;
    p.Id = QString::fromLatin1(Id);
    p.Tipo = Tipo;
    p.Estado = Estado;
    p.Origen = Origen;
    p.Nombre = QString::fromUtf8(Nombre);
    p.Domicilio = QString::fromUtf8(Domicilio);
    p.Telefono = QStringLiteral("+54 9 11 4567-8901");
    p.Observacion = Estado == 0 ? QStringLiteral("Pago con $5000") : QString();
    p.DistanciaGPS = Distancia;
    p.Total = Total;
    Delivery(p, Minutos);
  }
};

TEST_F(CapturaDelivery, TableroYVistaDelPedido) {
  Alcance(30);
  // The five states are spread so that no list is empty: 0, 1 and 4 land in preparation, 2 in sent
  // and 3 in delivered, which gives the counts 3, 1 and 1 checked below.
  Pedido("web-nuevo", 2, 0, 2, "Lucía Fernández", "Av. Corrientes 1234, 5° B", 2.4, 8750, 3);
  Pedido("mostrador", 3, 1, 0, "Juan Pérez", "Mitre 455", -1, 5200, 12);
  Pedido("cocina", 2, 4, 3, "Sean O'Brien", "Belgrano 88", 3.6, 12400.5, 20);
  Pedido("enviado", 3, 2, 2, "Marta Gómez", "San Martín 2001", 1.2, 6300, 40);
  Pedido("entregado", 3, 3, 0, "Carlos Ruiz", "Rivadavia 7780", 0.8, 4100, 90);
  // The two lines add up to the order's total: 2 x 3500 + 1 x 1750 = 8750. Change one and the
  // other has to follow for the picture to stay coherent.
  Item(QStringLiteral("web-nuevo"), QStringLiteral("600"), QStringLiteral("PIZZA MUZZARELLA"), 2, 3500);
  Item(QStringLiteral("web-nuevo"), QStringLiteral("200"), QStringLiteral("AGUA SIN GAS"), 1, 1750);

  TfrmDelivery board;
  board.show();
  // Lets events queued by show() run before the lists are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(board.sqlqyPedidosPreparacion.RecordCount(), 3);
  EXPECT_EQ(board.sqlqyPedidosEnviados.RecordCount(), 1);
  EXPECT_EQ(board.sqlqyPedidosEntregados.RecordCount(), 1);
  board.SeleccionarFila(TListaDelivery::Preparacion, 1);
  EXPECT_TRUE(GuardarCaptura(board, QStringLiteral("delivery")));

  TfrmVerDelivery vista;
  // The order is named before show(), and its two items are expected once the events have run.
  vista.idPedido = QStringLiteral("web-nuevo");
  vista.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(vista.sqlqyPedidosItems.RecordCount(), 2);
  EXPECT_TRUE(GuardarCaptura(vista, QStringLiteral("ver_delivery")));
}

}  // namespace
