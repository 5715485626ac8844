// Splitting a table's bill: the entries of whole and fractional quantities, the accounts out of
// range, the save that keeps rows, printed units and options, a product gone from the
// catalogue, a table changed meanwhile, and a failure at every write of the save.
#include "orders/usepararcuenta_datos.h"

#include "data/globales_textos.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/variables_configuracion.h"
#include "tests/support/mesas_prueba.h"

namespace {

// Splits a table's bill in the fixture's database and checks the rows that result. Cargar turns
// the item rows into entries per account, Mover shifts entries in memory, and Guardar writes the
// division back, so the calls go in that order. Items gives the saved rows as short texts for
// comparison, and Volcado is compared before and after a save that must change nothing. The write
// failure armed through PruebasSQL is state shared beyond a single test.
class SepararCuenta : public EntornoMesas {
protected:
  // Disarms first, so that a failure left armed by a test that ended early reaches neither the
  // base teardown nor the next test.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoMesas::TearDown();
  }
  // Keeps the order of the account's entries, so a position in this list is the index that Mover
  // takes.
  QStringList Nombres(const TSeparacionCuenta& s, int k) {
    QStringList n;
    for (const auto& e : s.Cuenta(k)) n << e->Nombre;
    return n;
  }
  // The item rows as "line account quantity printed", by line.
  QStringList Items() {
    QStringList r;
    auto f = Filas(QStringLiteral("select * from PedidosItems order by idNumLinea"));
    for (f->First(); !f->Eof(); f->Next())
      r << QStringLiteral("%1 c%2 q%3 i%4")
               .arg(f->FieldByName("idNumLinea").AsInteger())
               .arg(f->FieldByName("iCuenta").AsString(), QString::number(f->FieldByName("rCantidad").AsFloat()),
                    QString::number(f->FieldByName("iCantidadImpreso").AsFloat()));
    return r;
  }
  // Table 7 split in two: a pizza of 3 units with two options, 2 of them printed (line 1); 1.5
  // of a weighed product on account 0 (line 2); a product the catalogue no longer has, on
  // account 5 (line 3); one unit already on account 2 (line 4).
  void MesaSiete() {
    pedido = PedidoEnMesa(7, 100);
    pizza = ItemEnPedido(pedido, 1, QStringLiteral("600"), 3, std::nullopt, 2);
    OpcionEnLinea(pedido, 1, QStringLiteral("100"));
    OpcionEnLinea(pedido, 1, QStringLiteral("700"), 2);
    ItemEnPedido(pedido, 2, QStringLiteral("500"), 1.5, 0);
    ItemEnPedido(pedido, 3, QStringLiteral("999"), 1, 5, 0, QStringLiteral("YA NO EXISTE"));
    ItemEnPedido(pedido, 4, QStringLiteral("200"), 1, 2);
  }
  // Ids remembered by MesaSiete so that tests can check a row is kept and not replaced; they stay
  // empty in tests that don't call it.
  QString pedido, pizza;
};

TEST_F(SepararCuenta, LasUnidadesDanEntradasYLasCuentasFueraDeRangoVanALaUno) {
  MesaSiete();
  TSeparacionCuenta s(7, 2);
  QString error;
  ASSERT_TRUE(s.Cargar(error)) << error.toStdString();
  const QString pizzaUno = QStringLiteral("1 X PRODUCTO 600");
  // The 3 pizzas become three entries of one unit, while 1.5 can't be divided into units and stays
  // a single entry. Accounts 0 and 5 don't exist in a split in two, so both items land on account
  // 1.
  EXPECT_EQ(Nombres(s, 1), (QStringList{pizzaUno, pizzaUno, pizzaUno, FormatearImporte(1.5) + QStringLiteral(" X PRODUCTO 500"),
                                        QStringLiteral("1 X YA NO EXISTE")}));
  EXPECT_EQ(Nombres(s, 2), QStringList{QStringLiteral("1 X PRODUCTO 200")});
  EXPECT_EQ(s.Cuenta(1)[3]->Cantidad, 1.5);
  EXPECT_EQ(s.Cuenta(1)[0]->Precio, 10.0);
  EXPECT_EQ(s.Cuenta(1)[0]->IdProducto, IdProducto(QStringLiteral("600")));
  EXPECT_EQ(s.Cuenta(1)[0]->IdItem, pizza);
  // Asking for an account beyond the two gives an empty list.
  EXPECT_TRUE(s.Cuenta(3).empty());
  // Out of range moves nothing.
  EXPECT_FALSE(s.Mover(1, 9, 2));
  EXPECT_FALSE(s.Mover(1, 0, 3));
  // Index 3 is the 1.5 entry, which moves whole and goes to the end of account 2.
  EXPECT_TRUE(s.Mover(1, 3, 2));
  EXPECT_EQ(Nombres(s, 2).last(), FormatearImporte(1.5) + QStringLiteral(" X PRODUCTO 500"));
}

TEST_F(SepararCuenta, SinLaColumnaDeCuentaDaElMensajeDeVersion) {
  // Confirms the column is there at first, so the later false is due to its removal.
  EXPECT_TRUE(PedidosItemsTieneCuenta());
  QuitarColumnasOpcionales();
  EXPECT_FALSE(PedidosItemsTieneCuenta());
  PedidoEnMesa(7);
  TSeparacionCuenta s(7, 2);
  QString error;
  EXPECT_FALSE(s.Cargar(error));
  EXPECT_EQ(error, QStringLiteral("Debe tener la última versión de la base de datos para continuar."));
}

TEST_F(SepararCuenta, ElGuardadoConservaFilasReparteLaPizzaYMantieneLoQueElCatalogoPerdio) {
  MesaSiete();
  const QString opcionesAntes = Valor(QStringLiteral("select group_concat(idProducto || ':' || rCantidad) from PedidosStock"));
  TRengVentas* l = Linea(QStringLiteral("100"));
  ASSERT_NE(l, nullptr);
  // Leaves the sale on table 7 and account 2 with a line loaded, so the checks after the save can
  // see that the account went back to 0 and the lines were emptied.
  venta->NumeroMesaActual = 7;
  venta->CuentaActual = 2;
  UsarSonidos = true;
  TSeparacionCuenta s(7, 2);
  QString error;
  ASSERT_TRUE(s.Cargar(error));
  // Index 2 is the third pizza. Taking it out moves the later entries down one place, so the lost
  // product goes from index 4 to 3.
  ASSERT_TRUE(s.Mover(1, 2, 2));  // one pizza
  ASSERT_TRUE(s.Mover(1, 3, 2));  // the product gone from the catalogue (after the move, index 3)
  ASSERT_TRUE(s.Guardar(*pedidos, error)) << error.toStdString();
  EXPECT_TRUE(UsarSonidos);
  EXPECT_EQ(venta->CuentaActual, 0);
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  // The split stays within one order; accounts are told apart by the items' iCuenta, not by a
  // second row in Pedidos.
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);

  // The pizza keeps its row with 2 units, both printed; the third unit is a new item on line 5
  // with none printed, and the amounts add up to the source's.
  EXPECT_EQ(Items(), (QStringList{QStringLiteral("1 c1 q2 i2"), QStringLiteral("2 c1 q1.5 i0"), QStringLiteral("3 c2 q1 i0"),
                                  QStringLiteral("4 c2 q1 i0"), QStringLiteral("5 c2 q1 i0")}));
  EXPECT_EQ(Valor(QStringLiteral("select id from PedidosItems where idNumLinea=1")), pizza);
  EXPECT_EQ(Valor(QStringLiteral("select sNombre from PedidosItems where idNumLinea=3")), QStringLiteral("YA NO EXISTE"));
  auto nueva = Filas(QStringLiteral("select * from PedidosItems where idNumLinea=5"));
  EXPECT_EQ(nueva->FieldByName("idProducto").AsString(), IdProducto(QStringLiteral("600")));
  EXPECT_EQ(nueva->FieldByName("idPedido").AsString(), pedido);
  EXPECT_EQ(nueva->FieldByName("rPrecioU").AsFloat(), 10.0);
  EXPECT_EQ(nueva->FieldByName("bImpreso").AsString(), QStringLiteral("F"));
  EXPECT_EQ(nueva->FieldByName("id").AsString().size(), 36);
  EXPECT_EQ(Valor(QStringLiteral("select sum(rTotal) from PedidosItems where idProducto='%1'").arg(IdProducto(QStringLiteral("600")))).toDouble(), 30.0);
  // The net is compared with a tolerance because it is a sum of doubles.
  EXPECT_NEAR(Valor(QStringLiteral("select sum(rNeto) from PedidosItems where idProducto='%1'").arg(IdProducto(QStringLiteral("600")))).toDouble(), 24.7935, 1e-9);
  EXPECT_EQ(nueva->FieldByName("rTotal").AsFloat(), 10.0);
  // Each pizza line has the two options.
  EXPECT_EQ(Valor(QStringLiteral("select group_concat(idProducto || ':' || rCantidad) from PedidosStock where idNumLinea=1")), opcionesAntes);
  // The options are copied with their quantities unchanged, not shared out by units: product 700
  // stays at 2 on both lines.
  EXPECT_EQ(Valor(QStringLiteral("select group_concat(idProducto || ':' || rCantidad) from PedidosStock where idNumLinea=5")), opcionesAntes);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 4);

  EXPECT_EQ(ContarItemsConCuenta(7), 5);
  EXPECT_EQ(CuentasDeMesa(7), (QList<std::optional<int>>{1, 2}));
}

// Printed units go to account 1 first, up to what it holds, and the rest to account 2. With 2
// printed and a split of 1 and 2, account 1 gets 1 and account 2 the remaining 1. A null printed
// quantity counts as 0.
TEST_F(SepararCuenta, LasUnidadesImpresasSeDanEnOrdenDeCuenta) {
  const struct {
    const char* caso;
    std::optional<double> impreso;
    int enLaUno;  // of 3 units, the rest go to account 2
    QStringList items;
  } casos[] = {
      {"2 impresas, 2 y 1", 2.0, 2, {QStringLiteral("1 c1 q2 i2"), QStringLiteral("2 c2 q1 i0")}},
      {"2 impresas, 1 y 2", 2.0, 1, {QStringLiteral("1 c1 q1 i1"), QStringLiteral("2 c2 q2 i1")}},
      {"todas impresas", 3.0, 1, {QStringLiteral("1 c1 q1 i1"), QStringLiteral("2 c2 q2 i2")}},
      {"ninguna", 0.0, 2, {QStringLiteral("1 c1 q2 i0"), QStringLiteral("2 c2 q1 i0")}},
      {"nula", std::nullopt, 2, {QStringLiteral("1 c1 q2 i0"), QStringLiteral("2 c2 q1 i0")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Ejecutar(QStringLiteral("delete from PedidosItems"));
    Ejecutar(QStringLiteral("delete from Pedidos"));
    ItemEnPedido(PedidoEnMesa(7), 1, QStringLiteral("100"), 3, 0, c.impreso);
    TSeparacionCuenta s(7, 2);
    QString error;
    ASSERT_TRUE(s.Cargar(error));
    // The index stays fixed because each move brings the next entry down to it: with one unit left
    // in account 1, index 1 is moved twice.
    for (int i = c.enLaUno; i < 3; ++i) ASSERT_TRUE(s.Mover(1, c.enLaUno, 2));
    ASSERT_TRUE(s.Guardar(*pedidos, error)) << error.toStdString();
    EXPECT_EQ(Items(), c.items);
  }
}

TEST_F(SepararCuenta, DosEntradasDeUnItemEnOtraCuentaSonUnItemDeDos) {
  const QString id = ItemEnPedido(PedidoEnMesa(7), 1, QStringLiteral("200"), 2);
  TSeparacionCuenta s(7, 3);
  QString error;
  ASSERT_TRUE(s.Cargar(error));
  ASSERT_TRUE(s.Mover(1, 0, 2));
  ASSERT_TRUE(s.Mover(1, 0, 2));
  ASSERT_TRUE(s.Guardar(*pedidos, error)) << error.toStdString();
  // Both units left account 1, so they join again in a single row. That row changes account and
  // keeps its id, with no delete and insert.
  EXPECT_EQ(Items(), QStringList{QStringLiteral("1 c2 q2 i0")});
  EXPECT_EQ(Valor(QStringLiteral("select id from PedidosItems")), id);
}

TEST_F(SepararCuenta, UnaMesaQueCambioMientrasTantoSeRechazaSinTocarNada) {
  MesaSiete();
  TSeparacionCuenta s(7, 2);
  QString error;
  ASSERT_TRUE(s.Cargar(error));
  ASSERT_TRUE(s.Mover(1, 0, 2));
  // A phone adds a unit to the pizza meanwhile.
  Ejecutar(QStringLiteral("update PedidosItems set rCantidad=4 where idNumLinea=1"));
  // Taken after the other writer's change, so the comparison shows both that the split was not
  // applied and that the change was not undone.
  const QStringList antes = Volcado();
  // The save finds 4 units where 3 were loaded. Going on would spread the old 3 and lose the added
  // unit.
  EXPECT_FALSE(s.Guardar(*pedidos, error));
  EXPECT_EQ(error, QStringLiteral("Error al separar la cuenta: La mesa cambió mientras se separaba la cuenta. Vuelva a abrir la ventana."));
  EXPECT_EQ(Volcado(), antes);
}

TEST_F(SepararCuenta, UnaFallaEnCualquierEscrituraDejaLaMesaComoEstaba) {
  MesaSiete();
  const QStringList antes = Volcado();
  int n = 1;
  // Each pass makes write number n fail, starting with the first, until n is beyond the writes a
  // save makes and the save succeeds. That covers every write without knowing their number
  // beforehand.
  for (;; ++n) {
    SCOPED_TRACE(n);
    // Ends the loop if the save never succeeds.
    ASSERT_LT(n, 40);
    // Loaded afresh on each pass, which works because the failed save before it left the table as
    // it was.
    TSeparacionCuenta s(7, 2);
    QString error;
    ASSERT_TRUE(s.Cargar(error));
    ASSERT_TRUE(s.Mover(1, 2, 2));
    ASSERT_TRUE(s.Mover(1, 0, 2));
    PruebasSQL::ArmarFalloEscritura(n);
    const bool guardado = s.Guardar(*pedidos, error);
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (guardado) {
      // A save may succeed only if the armed write was never reached; otherwise a failure was
      // swallowed.
      EXPECT_LT(escrituras, n);
      break;
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error al separar la cuenta: "))) << error.toStdString();
    // Not even the writes made before the failing one may remain, so the whole save has to be
    // undone together.
    EXPECT_EQ(Volcado(), antes);
  }
  // The pizza (two units to account 2), its options on the new line, the rest in account 1.
  EXPECT_GT(n, 4);
  EXPECT_EQ(Items(), (QStringList{QStringLiteral("1 c1 q1 i1"), QStringLiteral("2 c1 q1.5 i0"), QStringLiteral("3 c1 q1 i0"),
                                  QStringLiteral("4 c2 q1 i0"), QStringLiteral("5 c2 q2 i1")}));
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 4);
}

TEST_F(SepararCuenta, UnaMesaSinCuentasCuentaCero) {
  const QString id = PedidoEnMesa(7);
  ItemEnPedido(id, 1, QStringLiteral("100"), 1, 0);
  ItemEnPedido(id, 2, QStringLiteral("200"), 1, std::nullopt);
  // Neither account 0 nor a null account counts as an account assigned to an item.
  EXPECT_EQ(ContarItemsConCuenta(7), 0);
  // The two are still listed as separate values, null first, so a caller must handle an empty
  // optional.
  EXPECT_EQ(CuentasDeMesa(7), (QList<std::optional<int>>{std::nullopt, 0}));
  // A table without an order gives 0 and an empty list, not an error.
  EXPECT_EQ(ContarItemsConCuenta(8), 0);
  EXPECT_TRUE(CuentasDeMesa(8).isEmpty());
}

}  // namespace
