// The sale's items, recipe and option stock rows and the stock moves.
#include "tests/support/cobro_prueba.h"

#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"

namespace {

// Fixture for what a stored sale leaves behind: the tests add lines and options, save with an
// engine, and compare the item rows, the Ventasstock rows, the stock in file and memory, and the
// log.
class GuardarItems : public EntornoCobro {
protected:
  // The Ventasstock rows of the engine's sale as (product code, quantity), in line and row order.
  QList<QPair<QString, double>> FilasStock(const TCobrarVenta& m) {
    // The rowid breaks ties within a line, so the rows of one recipe come in the order they were
    // inserted.
    QList<QPair<QString, double>> r;
    for (const QVariantMap& f : Filas(QStringLiteral("SELECT p.scodproducto, s.rcantidad FROM Ventasstock s JOIN "
                                                     "Productos p ON p.id = s.idproducto WHERE s.idventa = ") +
                                      QuotedStr(m.IdVenta) + QStringLiteral(" ORDER BY s.idnumlinea, s.rowid")))
      r << qMakePair(f.value("scodproducto").toString(), f.value("rcantidad").toDouble());
    return r;
  }
};

// Two units of recipe 1000 use 0.5 of component 1001 and 3 of 1002 per unit, hence rows of 1 and
// 6. Stock falls from 50 to 48 for the recipe itself, and from 100 to 99 and 94 for the
// components. The recipe has no Ventasstock row, yet its own stock moves too.
TEST_F(GuardarItems, UnaRecetaEscribeUnItemYUnaFilaDeStockPorComponenteYMueveElStockEnArchivoYEnMemoria) {
  AgregarRenglon(QStringLiteral("1000"), Currency(2));
  AgregarPago(MedioPago::Efectivo, 20).TotalBilletes = 20;
  auto m = NuevoMotor();
  Guardar(*m);

  EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa = ") + QuotedStr(m->IdVenta)), 1);
  const QList<QPair<QString, double>> esperadas = {{QStringLiteral("1001"), 1.0}, {QStringLiteral("1002"), 6.0}};
  EXPECT_EQ(FilasStock(*m), esperadas);
  // A recipe's component rows carry no InsertedOn.
  EXPECT_EQ(Contar(QStringLiteral("Ventasstock"), QStringLiteral("insertedon IS NULL")), 2);
  for (const auto& [codigo, stock] : {std::pair{"1000", 48.0}, std::pair{"1001", 99.0}, std::pair{"1002", 94.0}}) {
    SCOPED_TRACE(codigo);
    EXPECT_DOUBLE_EQ(StockEnArchivo(QString::fromLatin1(codigo)), stock);
    EXPECT_DOUBLE_EQ(StockEnMemoria(QString::fromLatin1(codigo)), stock);
  }
}

// The rows keep positive quantities in a credit note; only the stock move changes sign. From the
// same starting stock, 50 + 2 = 52, 100 + 1 = 101 and 100 + 6 = 106.
TEST_F(GuardarItems, UnaNotaDeCreditoEscribeLasMismasFilasYDevuelveElStock) {
  TipoOperacion = 1;
  AgregarRenglon(QStringLiteral("1000"), Currency(2));
  auto m = NuevoMotor();
  m->TipoOperacion = 1;
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);

  EXPECT_EQ(m->TipoComprobante, QStringLiteral("NCB"));
  const QList<QPair<QString, double>> esperadas = {{QStringLiteral("1001"), 1.0}, {QStringLiteral("1002"), 6.0}};
  EXPECT_EQ(FilasStock(*m), esperadas);
  for (const auto& [codigo, stock] : {std::pair{"1000", 52.0}, std::pair{"1001", 101.0}, std::pair{"1002", 106.0}}) {
    SCOPED_TRACE(codigo);
    EXPECT_DOUBLE_EQ(StockEnArchivo(QString::fromLatin1(codigo)), stock);
    EXPECT_DOUBLE_EQ(StockEnMemoria(QString::fromLatin1(codigo)), stock);
  }
}

// The product type is compared with case, so 1005 is sold as a plain product: its own stock goes
// from 50 to 49 and component 1001 stays at 100.
TEST_F(GuardarItems, UnaRecetaDeTipoEnMinusculaNoSeExpande) {
  AgregarRenglon(QStringLiteral("1005"), Currency(1));
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  EXPECT_TRUE(FilasStock(*m).isEmpty());
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1001")), 100.0);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1005")), 49.0);
}

// Quantities multiply down the tree. Three units with 2 of option 1004 each make 6, and at 0.5 of
// component 1003 per option that adds 3. Stock follows: 100 - 3 = 97 for product 600, 50 - 6 = 44
// for 1004 and 100 - 3 = 97 for 1003.
TEST_F(GuardarItems, UnOpcionalDeUnaRecetaEscribeSuFilaYLaDeSusComponentes) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("600"), Currency(3));
  AgregarOpcional(r->Opcionales, QStringLiteral("1004"), 2);
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);

  const QList<QPair<QString, double>> esperadas = {{QStringLiteral("1004"), 6.0}, {QStringLiteral("1003"), 3.0}};
  EXPECT_EQ(FilasStock(*m), esperadas);
  // Option rows carry their InsertedOn, recipe rows of an option too.
  EXPECT_EQ(Contar(QStringLiteral("Ventasstock"), QStringLiteral("insertedon IS NOT NULL")), 2);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("600")), 97.0);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("1004")), 44.0);
  EXPECT_DOUBLE_EQ(StockEnMemoria(QStringLiteral("1003")), 97.0);
  // The options are not in the lines table; the engine finds them in the sale's component, whose
  // name is "RengVentas" plus the line number.
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Buscando componente: RengVentas1 (frmMain assigned: True)")));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Componente encontrado: RengVentas1, Opcionales.Count=1")));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("  Opcional[0]: OPCION 1004, bEliminar=False, idProducto=") +
                             IdProducto(QStringLiteral("1004")) + QStringLiteral(", idProductoTablaProductos=") +
                             IdProducto(QStringLiteral("1004"))));
}

// Removing an option skips its own row and stock move but not the walk into its nested options.
// Product 100 stays at 10 while the nested 200 is written with 1 * 2 = 2.
TEST_F(GuardarItems, UnOpcionalEliminadoNoEscribeNadaPeroSusOpcionalesAnidadosSi) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("600"), Currency(1));
  TProductoOpcional& eliminado = AgregarOpcional(r->Opcionales, QStringLiteral("100"), 1);
  eliminado.bEliminar = true;
  AgregarOpcional(eliminado.Opcionales, QStringLiteral("200"), 2);
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);

  const QList<QPair<QString, double>> esperadas = {{QStringLiteral("200"), 2.0}};
  EXPECT_EQ(FilasStock(*m), esperadas);
  EXPECT_DOUBLE_EQ(StockEnArchivo(QStringLiteral("100")), 10.0);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("ProcesarOpcionales: Count=1")));
  EXPECT_TRUE(Log().Contiene(QStringLiteral(", bEliminar=True, ")));
}

TEST_F(GuardarItems, UnRenglonSinComponenteEnLaVentaSoloPierdeSusOpcionales) {
  AgregarRenglon(QStringLiteral("100"), Currency(1));
  auto m = NuevoMotor();
  // Without the sale the engine cannot reach the line components. The item comes from the lines
  // table, so it is still stored, and the log records the failed search.
  m->Venta = nullptr;
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems")), 1);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Buscando componente: RengVentas1 (frmMain assigned: False)")));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Componente NO encontrado: RengVentas1")));
}

// With identical products grouped, the name is built from the product id with its dashes removed
// instead of from the line number.
TEST_F(GuardarItems, ConProductosAgrupadosElComponenteSeBuscaPorElProductoSinGuiones) {
  bAgruparProductosIdenticos = true;
  AgregarRenglon(QStringLiteral("100"), Currency(1));
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Buscando componente: RengVentas11111111000000000000000000000100")));
}

// A line at 21 % is marked with 3 and one at 10.5 % with 1.5, half the rate. The line at 27 %
// keeps a null, not a zero. The marks appear because the engine has a perception total.
TEST_F(GuardarItems, LaPercepcionDeIVAMarcaLosRenglonesAl21YAl105YNoAl27) {
  AgregarRenglon(QStringLiteral("100"), Currency(2));  // 21 %
  AgregarRenglon(QStringLiteral("200"), Currency(2));  // 10.5 %
  AgregarRenglon(QStringLiteral("700"), Currency(2));  // 27 %
  auto m = NuevoMotor();
  m->TotalPercepcionIVA = Currency(30);
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  const QList<QVariantMap> items =
      Filas(QStringLiteral("SELECT idnumlinea, rporcotrosimpuestos FROM Ventasitems ORDER BY idnumlinea"));
  ASSERT_EQ(items.size(), 3);
  EXPECT_DOUBLE_EQ(items[0].value("rporcotrosimpuestos").toDouble(), 3.0);
  EXPECT_DOUBLE_EQ(items[1].value("rporcotrosimpuestos").toDouble(), 1.5);
  EXPECT_TRUE(items[2].value("rporcotrosimpuestos").isNull());

  // Outside Argentina nothing is marked.
  sPais = QStringLiteral("Uruguay");
  auto otro = NuevoMotor();
  otro->TotalPercepcionIVA = Currency(30);
  otro->CondicionVenta = QStringLiteral("CRE");
  Guardar(*otro);
  // Limited to the second sale, since the first one's marked rows are still in the table.
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa = ") + QuotedStr(otro->IdVenta) +
                                                      QStringLiteral(" AND rporcotrosimpuestos IS NOT NULL")),
            0);
}

// The items repeat the type, point of sale and number of their sale, so the expected values are
// taken from the engine after saving. Only the service line fills sconcepto, with the product's
// name; the ordinary product leaves it null.
TEST_F(GuardarItems, LasColumnasDelItemSalenDelRenglon) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("300"), Currency(2));  // a service: its name is the concept
  (void)r;
  AgregarRenglon(QStringLiteral("100"), Currency(1));
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  const QList<QVariantMap> items = Filas(QStringLiteral(
      "SELECT idnumlinea, idtipodoc, idpv, idnumdoc, rcantidad, rpreciou, rtotal, sconcepto, soperadorcreacion, "
      "updatedon FROM Ventasitems ORDER BY idnumlinea"));
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].value("idtipodoc").toString(), m->TipoComprobante);
  EXPECT_EQ(items[0].value("idpv").toInt(), kPuntoVenta);
  EXPECT_EQ(items[0].value("idnumdoc").toInt(), m->NumeroComprobante);
  EXPECT_DOUBLE_EQ(items[0].value("rcantidad").toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(items[0].value("rpreciou").toDouble(), 50.0);
  EXPECT_EQ(items[0].value("sconcepto").toString(), QStringLiteral("SERVICIO TECNICO"));
  EXPECT_TRUE(items[1].value("sconcepto").isNull());
  EXPECT_EQ(items[0].value("soperadorcreacion").toString(), QStringLiteral("admin"));
  EXPECT_TRUE(items[0].value("updatedon").isNull());
}

TEST_F(GuardarItems, SinLasColumnasOpcionalesElItemSeGuardaSinEllas) {
  // The columns must be gone before the sale is saved. The wrapper is needed because a fatal
  // assertion inside the helper would leave only the helper and let this test go on.
  ASSERT_NO_FATAL_FAILURE(QuitarColumnasOpcionales());
  ElegirCliente(QStringLiteral("3"));
  AgregarRenglon(QStringLiteral("100"), Currency(200));
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  // A missing optional column has to be left out of the insert; naming it would make the statement
  // fail and no sale would be stored.
  ASSERT_NO_THROW(Guardar(*m));
  EXPECT_EQ(Contar(QStringLiteral("Ventasitems")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
}

// The internal tax is held per unit in the line and stored for the whole line: 1.5 * 3 = 4.5. The
// other two taxes are already line amounts, so 0.25 and 0.9 are stored unchanged.
TEST_F(GuardarItems, ConLasColumnasOpcionalesSeGuardanImpuestoInternoComentarioIIBBYPercepcion) {
  AgregarRenglon(QStringLiteral("100"), Currency(3));
  ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), 1));
  tblRenglones.Edit();
  tblRenglones.FieldByName(QStringLiteral("rValorImpInterno")).SetValue(1.5);
  tblRenglones.FieldByName(QStringLiteral("sComentario")).SetValue(QStringLiteral("sin hielo"));
  tblRenglones.FieldByName(QStringLiteral("rIIBB")).SetValue(0.25);
  tblRenglones.FieldByName(QStringLiteral("rPercepcionIVA")).SetValue(0.9);
  tblRenglones.Post();
  auto m = NuevoMotor();
  m->CondicionVenta = QStringLiteral("CRE");
  Guardar(*m);
  const QVariantMap item =
      Filas(QStringLiteral("SELECT rvalorimpinterno, scomentario, rvalordgr, rvalorpercepiva FROM Ventasitems"))
          .value(0);
  EXPECT_DOUBLE_EQ(item.value("rvalorimpinterno").toDouble(), 4.5);
  EXPECT_EQ(item.value("scomentario").toString(), QStringLiteral("sin hielo"));
  EXPECT_DOUBLE_EQ(item.value("rvalordgr").toDouble(), 0.25);
  EXPECT_DOUBLE_EQ(item.value("rvalorpercepiva").toDouble(), 0.9);
}

}  // namespace
