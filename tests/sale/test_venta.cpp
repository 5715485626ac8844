// The sale in progress over the sale fixture: its lines by name, the deferred release, the view
// calls, the reset, options and add-ons, the stock a line may still take, and an older local
// table of lines.
#include "tests/support/venta_prueba.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "records/giftcards.h"
#include "settings/udatosempresa.h"

namespace {

// The text must be a valid amount, since the parse result is dereferenced without a check.
// Decimals are written with a point, as in "2.5".
Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

// A view that writes down what it is told.
class TVistaAnotada : public IVistaVenta {
public:
  void RenglonCreado(const QString& n, const TPanelRenglon&) override { Eventos << "creado " + n; }
  void RenglonRefrescado(const QString& n, const TPanelRenglon& p) override {
    Eventos << "refrescado " + n;
    Ultimo = p;
  }
  void RenglonOcultado(const QString& n) override { Eventos << "oculto " + n; }
  void RenglonLiberado(const QString& n) override { Eventos << "liberado " + n; }
  void RestaurarFocoRenglon(const QString& n, const TPanelRenglon&) override { Eventos << "foco " + n; }
  QStringList Eventos;
  TPanelRenglon Ultimo;
};

class Venta : public EntornoVenta {
protected:
  // The base SetUp runs first because the view is attached to the sale it leaves in venta.
  void SetUp() override {
    EntornoVenta::SetUp();
    venta->EstablecerVista(&vista);
  }
  // The view is detached before the base tears down, so nothing the sale does while closing
  // reaches vista. The null check covers a SetUp that ended without a sale.
  void TearDown() override {
    if (venta) venta->EstablecerVista(nullptr);
    EntornoVenta::TearDown();
  }
  TVistaAnotada vista;
};

}  // namespace

TEST_F(Venta, RenglonesPorNombreYPorFila) {
  TRengVentas* a = AgregarRenglon("100");
  TRengVentas* b = AgregarRenglon("200");
  ASSERT_TRUE(a && b);
  // Without grouping, the name is the prefix plus a running number that starts at 1.
  EXPECT_EQ(a->Name(), "RengVentas1");
  EXPECT_EQ(venta->Renglones(), (std::vector<TRengVentas*>{a, b}));
  EXPECT_EQ(venta->Renglon("RengVentas2"), b);
  // RenglonDeFila works from the row the table stands on, so the table has to be moved to the line
  // first.
  IrAFila(*a);
  EXPECT_EQ(venta->RenglonDeFila(tblRenglones), a);
  // A name can belong to one line at a time; creating a second one under it throws instead of
  // replacing the first.
  EXPECT_THROW(venta->CrearRenglon("RengVentas1", true, false, true, true), Excepcion);

  // Grouped identical products: the line is named after the product without its hyphens.
  bAgruparProductosIdenticos = true;
  EXPECT_EQ(venta->NombreRenglonDeFila(tblRenglones), "RengVentas" + IdProducto("100").remove('-'));
  // Both lines were created before grouping was turned on and keep their numbered names, so the
  // product-based name matches neither and the lookup gives null.
  EXPECT_EQ(venta->RenglonDeFila(tblRenglones), nullptr);
  EXPECT_TRUE(vista.Eventos.contains("creado RengVentas1"));
  EXPECT_TRUE(vista.Eventos.contains("refrescado RengVentas2"));
}

TEST_F(Venta, RenglonQuitadoSeLiberaDespuesDelEvento) {
  TRengVentas* a = AgregarRenglon("100");
  ASSERT_NE(a, nullptr);
  // Removal has two stages: the line is marked, hidden and taken out of the list at once, while
  // the object itself lives until the pending events run. That lets a line's own handler remove it
  // and still return through it.
  venta->QuitarRenglon(*a);
  // Still readable in the same event, already out of the sale.
  EXPECT_TRUE(a->Eliminado());
  EXPECT_EQ(a->Concepto(), "GASEOSA COLA 500");
  EXPECT_TRUE(venta->Renglones().empty());
  EXPECT_EQ(venta->Renglon("RengVentas1"), nullptr);
  EXPECT_TRUE(vista.Eventos.contains("oculto RengVentas1"));
  EXPECT_FALSE(vista.Eventos.contains("liberado RengVentas1"));
  // From here on the pointer a must not be used, because the line has been released.
  Procesar();
  EXPECT_TRUE(vista.Eventos.contains("liberado RengVentas1"));
}

TEST_F(Venta, EliminarSinProcedimientoDejaElRenglonYLoAnota) {
  TRengVentas* a = AgregarRenglon("100");
  ASSERT_NE(a, nullptr);
  // Eliminar hands the work to the EliminarRenglon hook. With none installed it changes nothing
  // and leaves a log entry.
  a->Eliminar();
  EXPECT_FALSE(a->Eliminado());
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_TRUE(Log().Contiene("la eliminación de renglones no está disponible"));
  TRengVentas* visto = nullptr;
  // This hook only notes which line it was given, which shows that Eliminar passes the very object
  // and not a copy.
  venta->Ganchos.EliminarRenglon = [&](TRengVentas& r) { visto = &r; };
  a->Eliminar();
  EXPECT_EQ(visto, a);
}

TEST_F(Venta, ElCambioDeDatosDelPanelLlamaAlGanchoYDevuelveElFoco) {
  int sincronizados = 0;
  // Installed before the line is added, so the count of 1 checked below covers adding, typing the
  // price and the panel change together. The table must arrive standing on the changed line's row.
  venta->Ganchos.SincronizarRenglonConPedido = [&](TMemTable& t) {
    ++sincronizados;
    EXPECT_EQ(&t, &tblRenglones);
    EXPECT_EQ(t.FieldByName("idRenglon").AsInteger(), 1);
  };
  TRengVentas* a = AgregarRenglon("100");
  ASSERT_NE(a, nullptr);
  a->EscribirEditPrecio(Currency(12));
  // The typed price reaches the rPrecioU column through this call, which also runs the hook.
  a->DatosCambiadosEnPanel(false);
  EXPECT_EQ(Columna(*a, "rPrecioU"), Currency(12));
  EXPECT_EQ(sincronizados, 1);
  a->Refrescar();
  EXPECT_EQ(sincronizados, 2);
  // Giving the focus back is deferred like the release of a line: nothing is seen until the events
  // are processed.
  EXPECT_FALSE(vista.Eventos.contains("foco RengVentas1"));
  Procesar();
  EXPECT_TRUE(vista.Eventos.contains("foco RengVentas1"));
}

TEST_F(Venta, ReiniciarVuelveCadaValorAlInicio) {
  AgregarRenglon("100");
  AgregarRenglon("200");
  // Each value is first moved away from its starting value, otherwise a reset that skipped it
  // would go unnoticed.
  venta->CantidadAAgregar = Currency(5);
  venta->PrecioAAgregar = Currency(7);
  venta->CantidadYaIndicada = true;
  venta->VentaACredito = true;
  venta->CodigoAfiliado = "AF-1";
  venta->TotalVenta = Currency(130);
  venta->NumeroMesaActual = 4;
  venta->idPedidoDelivery = "x";
  venta->GiftCardAplicada = std::make_unique<TGiftcards>();
  venta->ProporcionPromocionCliente = Currency(0);
  venta->PorcentajePromocionEfectivo = Currency(10);
  venta->ProcesoEnCurso = true;
  venta->BroadcastLibre = false;
  venta->Inicializado = true;
  TipoOperacion = 1;
  venta->Reiniciar();
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  EXPECT_TRUE(venta->Renglones().empty());
  // The starting value is not always zero: the quantity to add and the customer promotion
  // proportion go back to 1, and BroadcastLibre goes back to true.
  EXPECT_EQ(venta->CantidadAAgregar, Currency(1));
  EXPECT_TRUE(venta->PrecioAAgregar.EsCero());
  EXPECT_FALSE(venta->CantidadYaIndicada);
  EXPECT_FALSE(venta->VentaACredito);
  EXPECT_TRUE(venta->CodigoAfiliado.isEmpty());
  EXPECT_TRUE(venta->TotalVenta.EsCero());
  EXPECT_EQ(venta->ContadorRenglones, 0);
  EXPECT_FALSE(venta->GiftCardAplicada);
  EXPECT_EQ(venta->ProporcionPromocionCliente, Currency(1));
  EXPECT_TRUE(venta->PorcentajePromocionEfectivo.EsCero());
  EXPECT_FALSE(venta->ProcesoEnCurso);
  EXPECT_TRUE(venta->BroadcastLibre);
  // The operation type is a global and not a member of the sale, yet the reset covers it too.
  EXPECT_EQ(TipoOperacion, 0);
  // The open table stays until the table routines move it; the window's own marks stay.
  EXPECT_EQ(venta->NumeroMesaActual, 4);
  EXPECT_TRUE(venta->Inicializado);
  // The lines dropped by the reset also wait for the events before they are released.
  Procesar();
  EXPECT_TRUE(vista.Eventos.contains("liberado RengVentas2"));
}

TEST_F(Venta, StockDisponible) {
  TRengVentas* otra = AgregarRenglon("100", Currency(3));
  ASSERT_NE(otra, nullptr);
  const QString id = IdProducto("100");
  // What the other lines already hold is taken off the stock: 10 - 3 = 7 here, and 10 - 3 - 2 = 5
  // once the second line exists.
  EXPECT_EQ(venta->ObtenerStockDisponible(id), Currency(7));
  TRengVentas* propia = AgregarRenglon("100", Currency(2));
  ASSERT_NE(propia, nullptr);
  EXPECT_EQ(venta->ObtenerStockDisponible(id), Currency(5));
  // Passing a line's id leaves its own quantity out, so a line being edited does not compete with
  // itself: 10 - 3 = 7.
  EXPECT_EQ(venta->ObtenerStockDisponible(id, propia->idRengVentas), Currency(7));
  EXPECT_EQ(venta->ObtenerStockDisponible(IdProducto("999")), Currency());
  // A filter on the lines hides nothing from the count, and is left off; both tables stay put.
  IrAFila(*otra);
  // The product table is left on another product on purpose, to show that the stock lookup for 100
  // does not move it.
  Productos.FindKey("ixsCodProducto", QStringLiteral("500"));
  // With this filter respected, only the second line would count and the answer would be 10 - 2 =
  // 8 instead of 5.
  tblRenglones.SetFilter("idRenglon = 2");
  tblRenglones.SetFiltered(true);
  EXPECT_EQ(venta->ObtenerStockDisponible(id), Currency(5));
  EXPECT_FALSE(tblRenglones.Filtered());
  EXPECT_EQ(Productos.FieldByName("sCodProducto").AsString(), "500");
}

TEST_F(Venta, OpcionesConLaCacheConocida) {
  TRengVentas* pizza = AgregarRenglon("600");
  ASSERT_NE(pizza, nullptr);
  // The option count is already held by the line when it has been added; 0 means none and -1 means
  // not known.
  EXPECT_EQ(pizza->CantOpcionalesCache(), 1);
  EXPECT_TRUE(pizza->BasePanel().OpcionesVisible);
  // Known from the row: the table is not asked again.
  Ejecutar("DROP TABLE Productosextendido");
  EXPECT_TRUE(pizza->TieneOpcionales());
  TRengVentas* gaseosa = AgregarRenglon("100");
  ASSERT_NE(gaseosa, nullptr);
  EXPECT_FALSE(gaseosa->TieneOpcionales());

  // Unknown: the table is counted, the id quoted; a table that is gone leaves it unknown.
  IrAFila(*gaseosa);
  // Built straight on the table's current row, so it takes its cached count from whatever row the
  // table stands on. The move to the row has to come before.
  TRengVentas sinCache(*venta, tblRenglones, false, false, true, true);
  EXPECT_EQ(sinCache.CantOpcionalesCache(), 0);
  tblRenglones.Edit();
  // An empty column, unlike a 0, means the count was not worked out yet.
  tblRenglones.FieldByName("__TieneOpcionales").Clear();
  tblRenglones.Post();
  TRengVentas desconocido(*venta, tblRenglones, false, false, true, true);
  // Product 600 does have options, but the count fails with the table gone. The answer is then
  // false, and the cache stays at -1 instead of recording a false 0.
  desconocido.idProducto = IdProducto("600");
  EXPECT_FALSE(desconocido.TieneOpcionales());
  EXPECT_EQ(desconocido.CantOpcionalesCache(), -1);
}

TEST_F(Venta, OpcionesContadasEnLaTabla) {
  TRengVentas* pizza = AgregarRenglon("600");
  ASSERT_NE(pizza, nullptr);
  IrAFila(*pizza);
  tblRenglones.Edit();
  tblRenglones.FieldByName("__TieneOpcionales").Clear();
  tblRenglones.Post();
  // With the table in place the same unknown row leads to a real count, and the result, 1,
  // replaces the -1 in the cache.
  TRengVentas contada(*venta, tblRenglones, false, false, true, true);
  contada.idProducto = IdProducto("600");
  EXPECT_TRUE(contada.TieneOpcionales());
  EXPECT_EQ(contada.CantOpcionalesCache(), 1);
  // An id with a quote is quoted, not pasted.
  TRengVentas raro(*venta, tblRenglones, false, false, true, true);
  // Pasted in raw, the OR would be true for every row and the count would be above zero. As a
  // quoted value it matches no id, so a valid 0 is cached.
  raro.idProducto = "x' OR '1'='1";
  EXPECT_FALSE(raro.TieneOpcionales());
  EXPECT_EQ(raro.CantOpcionalesCache(), 0);
}

TEST_F(Venta, DepartamentoNuncaMuestraOpciones) {
  // A department product with extended rows of its own.
  Ejecutar(
      QStringLiteral("INSERT INTO Productosextendido (id, stipoextendido, idproducto, idproductoextendido, "
                     "rcantidad, bactivo) VALUES ('55555555-0000-0000-0000-000000000900', 'O', '%1', '%2', 1, 'T')")
          .arg(IdProducto("100"), IdProducto("400")));
  TRengVentas* rubro = AgregarRenglon("400", Currency(1), Currency(100));
  ASSERT_NE(rubro, nullptr);
  IrAFila(*rubro);
  tblRenglones.Edit();
  // The cached 1 would show the options for an ordinary product; being a department overrules it,
  // both for a line built from this row and for the original one.
  tblRenglones.FieldByName("__TieneOpcionales").SetValue(1);
  tblRenglones.Post();
  TRengVentas conCache(*venta, tblRenglones, false, false, true, true);
  EXPECT_FALSE(conCache.TieneOpcionales());
  EXPECT_FALSE(conCache.BasePanel().OpcionesVisible);
  EXPECT_FALSE(rubro->TieneOpcionales());
}

TEST_F(Venta, AdicionalesAnidadosYEnLaLista) {
  TRengVentas* pizza = AgregarRenglon("600");
  TRengVentas* extra = AgregarRenglon("100", Currency(1));
  TRengVentas* queso = AgregarRenglon("500", M("2.5"));
  TRengVentas* huerfano = AgregarRenglon("700", Currency(2));
  ASSERT_TRUE(pizza && extra && queso && huerfano);
  for (TRengVentas* a : {extra, queso, huerfano}) {
    a->bEsAdicional = true;
    // No line has the id 99, which makes the last add-on an orphan; the other two point to the
    // pizza.
    a->idRenglonPadre = a == huerfano ? QStringLiteral("99") : pizza->idRengVentas;
    a->Recalcular();
  }
  // Add-ons lose their own panel and become nested rows of the line whose id they name, in the
  // order of the sale.
  venta->VincularAdicionalesAnidados();
  for (TRengVentas* a : {extra, queso, huerfano}) EXPECT_FALSE(a->BasePanel().Visible);
  const auto& filas = pizza->BasePanel().Anidados;
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].Nombre, "GASEOSA COLA 500");
  EXPECT_EQ(filas[0].TextoCantidad, "1");
  EXPECT_EQ(filas[0].Seccion, TSeccionRenglon::srAdicionales);
  EXPECT_EQ(filas[0].TextoImporte, FormatearCurrency(Currency(10)));
  // A whole quantity is shown bare, a fractional one with two decimals. The amount is for the full
  // quantity: 2.5 units at 20 each give 50.
  EXPECT_EQ(filas[1].TextoCantidad, QStringLiteral("2") + SeparadorDecimal() + QStringLiteral("50"));
  EXPECT_EQ(filas[1].TextoImporte, FormatearCurrency(Currency(50)));
  EXPECT_TRUE(pizza->BasePanel().ContenedorAnidadosVisible);
  EXPECT_TRUE(Log().Contiene("=== VincularAdicionalesAnidados INICIO ==="));
  // The log numbers the lines from 0 while names and ids start at 1, so #1 is RengVentas2.
  EXPECT_TRUE(Log().Contiene(
      "Renglon #1: RengVentas2 | bEsAdicional=True | idRenglonPadre=1 | idRengVentas=2 | RecordCurrent=2"));
  EXPECT_TRUE(Log().Contiene("Total renglones encontrados: 4"));
  // The orphan is shown nowhere but stays in the sale: its row is there for the totals.
  IrAFila(*huerfano);
  EXPECT_EQ(tblRenglones.FieldByName("rTotal").AsFloat(), 20.0);
  EXPECT_EQ(venta->Renglones().size(), 4u);

  venta->CargarAdicionalesExistentesEnLista(pizza);
  // The second call must not add the same items again; the size stays at 2.
  venta->CargarAdicionalesExistentesEnLista(pizza);
  ASSERT_EQ(pizza->Adicionales.size(), 2u);
  EXPECT_EQ(pizza->Adicionales[0]->id, IdProducto("100"));
  EXPECT_EQ(pizza->Adicionales[0]->Tipo, "P");
  EXPECT_EQ(pizza->Adicionales[1]->Cantidad(), 2.5);
  EXPECT_TRUE(pizza->ExisteAdicional(IdProducto("500")));
  EXPECT_FALSE(pizza->ExisteOpcional(IdProducto("500")));
  // A null line is accepted and ignored.
  venta->CargarAdicionalesExistentesEnLista(nullptr);

  pizza->LimpiarAdicionales();
  EXPECT_TRUE(pizza->BasePanel().Anidados.empty());
  EXPECT_FALSE(pizza->BasePanel().ContenedorAnidadosVisible);
  // Clearing a line that has nothing left to clear must also be harmless.
  pizza->LimpiarAdicionales();
}

TEST_F(Venta, TablaLocalAntiguaSoloConLasColumnasDelModelo) {
  // The local table has only the model's columns; the working columns exist only in memory.
  QStringList locales;
  ASSERT_TRUE(CreaEstructuraEnStringList("Renglones", locales));
  EXPECT_FALSE(locales.contains("rsubtotal"));
  EXPECT_FALSE(locales.contains("rvaloriva"));
  ElegirCliente("2");
  TRengVentas* r = AgregarRenglon("200");
  ASSERT_NE(r, nullptr);
  // On the net 100, the 3 percent gives 3. With the 10.5 perception that makes 13.5 withheld, and
  // the total is 100 + 13.5 = 113.5.
  r->SetrPorcDGR(Currency(3));
  r->SetComentario("molida");
  r->idRenglonPadre = "5";
  r->Recalcular();
  const struct {
    const char* columna;
    const char* valor;
  } escritas[] = {{"rSubtotal", "100"}, {"rImpInternos", "0"},    {"rNetoInternos", "100"}, {"rPercepcionIVA", "10.5"},
                  {"rIIBB", "3"},       {"rRetenciones", "13.5"}, {"rValorIVA", "9.5"},     {"rTotal", "113.5"}};
  // Compared as text with four decimals, with the column name added to a failure to tell the cases
  // apart.
  for (const auto& e : escritas) EXPECT_EQ(Columna(*r, e.columna).ATexto(4), M(e.valor).ATexto(4)) << e.columna;
  EXPECT_EQ(Texto(*r, "sComentario"), "molida");
  EXPECT_EQ(Texto(*r, "sIDRenglonPadre"), "5");
  // A parent id alone does not make a line an add-on; the flag is stored separately.
  EXPECT_EQ(Texto(*r, "bEsAdicional"), "F");
  // All those values were written in memory: the local table still has no row.
  EXPECT_EQ(CuentoRegistros("Renglones"), 0);
}
