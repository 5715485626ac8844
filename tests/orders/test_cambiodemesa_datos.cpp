// Moving a table's order: the tables offered as free, the dialog's two closing messages, and the
// move itself over the encrypted file, with an empty destination order, a busy destination, a
// phone that replaced the order meanwhile, and a failure at every write.
#include "orders/ucambiodemesa_datos.h"

#include "data/globales_utilidades.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/mesas_prueba.h"

namespace {

// Moves a table's order to another table and compares the stored rows before and after. The offer
// of free tables is worked out from rows that CargarPedidosConMesa read earlier, while
// MoverPedidoDeMesa gets two table numbers and an error text, so tests can change the database
// between the two steps and show that the move goes by what is stored when it runs. Refused and
// failed moves are judged by two Volcado snapshots that must be equal. The fixture sets the table
// count and range before a test and turns the range off after it.
class CambioDeMesa : public EntornoMesas {
protected:
  void SetUp() override {
    EntornoMesas::SetUp();
    // With no range in force the offer covers tables 1 to 6, so filling those six leaves nothing
    // to offer.
    iCantidadDeMesas = 6;
    RangoDeMesas = false;
  }
  void TearDown() override {
    // A test left early, by an exception for instance, may still have a write failure armed, so it
    // is disarmed before the base teardown runs.
    PruebasSQL::DesarmarFalloEscritura();
    RangoDeMesas = false;
    EntornoMesas::TearDown();
  }
  int PedidosEn(int Mesa) { return Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=%1").arg(Mesa)); }
};

TEST(CambioDeMesaOferta, UnaMesaEsLibreSinPedidoOConNetoNuloOCero) {
  // Currency has four decimals, so raw 100 is 0.01, and even that much takes table 3 off the list.
  // Where table 2 has two rows, zero and then 7, the zero row decides and the table stays free.
  const struct {
    const char* caso;
    TPedidosConMesa pedidos;
    QList<int> libres;
  } casos[] = {
      {"sin pedidos", {}, {1, 2, 3}},
      {"neto con importe", {{2, Currency(5)}}, {1, 3}},
      {"neto nulo", {{2, std::nullopt}}, {1, 2, 3}},
      {"neto cero", {{2, Currency()}}, {1, 2, 3}},
      {"un centavo", {{3, Currency::DesdeBruto(100)}}, {1, 2}},
      {"negativo", {{1, Currency(-1)}}, {2, 3}},
      {"fuera del rango", {{9, Currency(5)}}, {1, 2, 3}},
      {"la primera fila decide", {{2, Currency()}, {2, Currency(7)}}, {1, 2, 3}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(MesasLibresParaMover(c.pedidos, 1, 3), c.libres);
  }
}

TEST_F(CambioDeMesa, LaOfertaDaSusDosMensajesOLasMesasLibresDelRango) {
  EXPECT_EQ(OfertaCambioDeMesa(CargarPedidosConMesa()).Error, QStringLiteral("Error: No hay pedidos que mover."));
  // A counter order (table 0) is not an order with a table.
  PedidoEnMesa(0, 5);
  EXPECT_EQ(OfertaCambioDeMesa(CargarPedidosConMesa()).Error, QStringLiteral("Error: No hay pedidos que mover."));

  for (int m = 1; m <= 6; ++m) PedidoEnMesa(m, 20);
  TOfertaCambioDeMesa oferta = OfertaCambioDeMesa(CargarPedidosConMesa());
  EXPECT_TRUE(oferta.Mesas.isEmpty());
  EXPECT_EQ(oferta.Error, QStringLiteral("Error: No hay mas mesas disponibles."));

  // The station's own range, with its source table of no amount offered too.
  Ejecutar(QStringLiteral("update Pedidos set rTotNeto=0 where iMesa=4"));
  // This order has amount 0, so table 12 stays on offer. In the range 3 to 13, tables 3, 5 and 6
  // still hold 20 and drop out, while 4 was set to zero above; that leaves 4 and 7 to 13.
  PedidoEnMesa(12, 0);
  RangoDeMesas = true;
  RangoDeMesasDesde = 3;
  RangoDeMesasHasta = 13;
  oferta = OfertaCambioDeMesa(CargarPedidosConMesa());
  EXPECT_TRUE(oferta.Error.isEmpty());
  EXPECT_EQ(oferta.Mesas, (QList<int>{4, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(CambioDeMesa, TresACuatroDejaUnPedidoEnCuatroConSusItemsYNingunoEnTres) {
  const QString id = PedidoEnMesa(3);
  ItemEnPedido(id, 1, QStringLiteral("600"), 2);
  OpcionEnLinea(id, 1, QStringLiteral("100"));
  QString error;
  ASSERT_TRUE(MoverPedidoDeMesa(3, 4, error)) << error.toStdString();
  EXPECT_EQ(PedidosEn(3), 0);
  ASSERT_EQ(PedidosEn(4), 1);
  // The order keeps its id when it moves. Items and options point to it through idPedido, so they
  // follow without being rewritten.
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=4")), id);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido='%1'").arg(id)), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido='%1'").arg(id)), 1);
  EXPECT_FALSE(Valor(QStringLiteral("select fModificacion from Pedidos")).isEmpty());
  EXPECT_FALSE(Valor(QStringLiteral("select sOperadorModificacion from Pedidos")).isEmpty());
}

TEST_F(CambioDeMesa, UnPedidoVacioEnElDestinoSeBorraConSusOpcionesYQuedaUnPedido) {
  const QString origen = PedidoEnMesa(3);
  ItemEnPedido(origen, 1, QStringLiteral("100"), 1);
  const QString vacio = PedidoEnMesa(4, std::nullopt);
  OpcionEnLinea(vacio, 1, QStringLiteral("700"));  // an option row its item left behind
  QString error;
  ASSERT_TRUE(MoverPedidoDeMesa(3, 4, error)) << error.toStdString();
  ASSERT_EQ(PedidosEn(4), 1);
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=4")), origen);
  // The source order has no options, so zero over the whole table shows that the deleted order's
  // leftover row went with it.
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 0);
  EXPECT_EQ(PedidosEn(3), 0);
}

TEST_F(CambioDeMesa, UnDestinoConItemsSeRechazaYNadaCambia) {
  const QString origen = PedidoEnMesa(3);
  ItemEnPedido(origen, 1, QStringLiteral("100"), 1);
  // Free by the offer's rule (no amount), yet a phone has put an item on it.
  const QString otro = PedidoEnMesa(4, 0);
  ItemEnPedido(otro, 1, QStringLiteral("200"), 1);
  // Taken once both orders are in place, so an equal dump afterwards means that neither table was
  // touched.
  const QStringList antes = Volcado();
  QString error;
  EXPECT_FALSE(MoverPedidoDeMesa(3, 4, error));
  EXPECT_EQ(error, QStringLiteral("Error: No se puede mover el pedido a la mesa seleccionada."));
  EXPECT_EQ(Volcado(), antes);
  // A source without an order gets the same refusal.
  EXPECT_FALSE(MoverPedidoDeMesa(5, 6, error));
  EXPECT_EQ(error, QStringLiteral("Error: No se puede mover el pedido a la mesa seleccionada."));
}

TEST_F(CambioDeMesa, UnPedidoQueUnTelefonoReemplazoMientrasTantoSeMueveIgual) {
  const QString viejo = PedidoEnMesa(3);
  ItemEnPedido(viejo, 1, QStringLiteral("100"), 1);
  const TPedidosConMesa leidos = CargarPedidosConMesa();  // the dialog opens
  // These rows are not handed to the move; they show that the order read at opening is a different
  // one from the order moved below.
  ASSERT_EQ(leidos.size(), 1);
  // The phone's route replaces the table's order with a new row of its own.
  Ejecutar(QStringLiteral("delete from PedidosItems"));
  Ejecutar(QStringLiteral("delete from Pedidos"));
  const QString nuevo = PedidoEnMesa(3, 30);
  ItemEnPedido(nuevo, 1, QStringLiteral("200"), 3);
  QString error;
  ASSERT_TRUE(MoverPedidoDeMesa(3, 5, error)) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=5")), nuevo);
  EXPECT_EQ(PedidosEn(3), 0);
}

// Source and destination are the same order, and it has no items. Treating it as an empty
// destination to delete would lose the very order being moved.
TEST_F(CambioDeMesa, LaMismaMesaReescribeSuNumero) {
  const QString id = PedidoEnMesa(2, 0);
  QString error;
  ASSERT_TRUE(MoverPedidoDeMesa(2, 2, error)) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=2")), id);
}

TEST_F(CambioDeMesa, UnaFallaEnCualquierEscrituraDejaAmbasMesasComoEstaban) {
  const QString origen = PedidoEnMesa(3);
  ItemEnPedido(origen, 1, QStringLiteral("100"), 2);
  OpcionEnLinea(origen, 1, QStringLiteral("100"));
  const QString vacio = PedidoEnMesa(4, 0);
  OpcionEnLinea(vacio, 2, QStringLiteral("700"));
  const QStringList antes = Volcado();
  // The failure is placed at write 1, then 2 and so on, until a move goes through. If a move takes
  // k writes, rounds 1 to k fail and round k + 1 succeeds having counted k, which is less than n.
  // A failed round must leave the data as it was, as the next one starts from it.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // Ends the test if the move keeps failing, as the loop has no other limit.
    ASSERT_LT(n, 20);
    PruebasSQL::ArmarFalloEscritura(n);
    QString error;
    const bool movido = MoverPedidoDeMesa(3, 4, error);
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (movido) {
      EXPECT_LT(escrituras, n);
      break;
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo mover el pedido: "))) << error.toStdString();
    EXPECT_EQ(Volcado(), antes);
  }
  EXPECT_EQ(PedidosEn(4), 1);
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=4")), origen);
  // There were two option rows, one per order; the one left belongs to the order that moved.
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 1);
}

}  // namespace
