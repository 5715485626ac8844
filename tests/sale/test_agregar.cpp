// Adding the current product to the sale: grouping, department amounts, the price rule, the
// removal marker, negative quantities, the operation kind, the discount caps, the line editor,
// the scale and the promotions timer.
#include "tests/support/mostrador_prueba.h"

#include <gtest/gtest.h>

namespace {

// The tests drive the counter through the pending fields of the sale, as the search does, and then
// look at three places: the returned line, the sale's own lines and the rows of tblRenglones.
class Agregar : public EntornoMostrador {
protected:
  // Both pending fields are written on each call, so what a refused add left in them cannot leak
  // into the next one. The default price of zero means that no price was given. A null result
  // means that no line came out of the call.
  TRengVentas* Agregar1(const QString& Codigo, Currency Cantidad = Currency(1), Currency Precio = Currency(),
                        bool Opciones = false) {
    Elegir(Codigo);
    venta->CantidadAAgregar = Cantidad;
    venta->PrecioAAgregar = Precio;
    return mostrador->AgregarProducto(Opciones);
  }
};

// A grouped line takes its name from the product id, so the second add finds the first line and
// raises it to 2. Without grouping the name comes from the line counter and each add makes its own
// row.
TEST_F(Agregar, AgruparSumaEnUnRenglonYSinAgruparNumeraCadaUno) {
  for (bool agrupar : {true, false}) {
    SCOPED_TRACE(agrupar);
    venta->Reiniciar();
    // Queued calls are delivered here, so nothing left by the restart runs in the middle of the
    // round.
    Procesar();
    bAgruparProductosIdenticos = agrupar;
    TRengVentas* a = Agregar1(QStringLiteral("100"));
    TRengVentas* b = Agregar1(QStringLiteral("100"));
    ASSERT_TRUE(a && b);
    if (agrupar) {
      EXPECT_EQ(a, b);
      EXPECT_EQ(a->Name(), QStringLiteral("RengVentas11111111000000000000000000000100"));
      EXPECT_EQ(a->Quantity(), Currency(2));
      EXPECT_EQ(tblRenglones.RecordCount(), 1);
    } else {
      EXPECT_EQ(a->Name(), QStringLiteral("RengVentas1"));
      EXPECT_EQ(b->Name(), QStringLiteral("RengVentas2"));
      // The row stores the same number the counter reached, which ties the second line object to
      // its table row.
      EXPECT_EQ(Columna(*b, QStringLiteral("idRenglon")), Currency(venta->ContadorRenglones));
      EXPECT_EQ(tblRenglones.RecordCount(), 2);
    }
    // The beep belongs to the add and not to the new line: two adds beep twice even when they end
    // in one line.
    EXPECT_EQ(sonidos.count(QStringLiteral("beep.wav")), 2);
    sonidos.clear();
  }
}

// A department has no units to count, so grouping adds up the money: 100 and then 50 give one unit
// at 150, not two units at either price.
TEST_F(Agregar, ImportesDeRubroSeSumanEnUnaUnidad) {
  bAgruparProductosIdenticos = true;
  Agregar1(QStringLiteral("400"), Currency(1), Currency(100));
  TRengVentas* r = Agregar1(QStringLiteral("400"), Currency(1), Currency(50));
  ASSERT_TRUE(r);
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(r->Quantity(), Currency(1));
  EXPECT_EQ(r->Price(), Currency(150));
  EXPECT_EQ(Columna(*r, QStringLiteral("rTotal")), Currency(150));
}

// A given price replaces the catalogue price of 10 only when it is above 0.10: 0.10 itself still
// gives 10, while 0.11 is kept. A department takes whatever was given, even 0 or 0.05.
TEST_F(Agregar, PrecioDadoSoloPorEncimaDeDiezCentavosSalvoRubro) {
  const struct {
    const char* codigo;
    double dado;
    double esperado;
  } casos[] = {{"100", 0.10, 10}, {"100", 0.11, 0.11}, {"100", 0, 10}, {"400", 0, 0}, {"400", 0.05, 0.05}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.dado));
    TRengVentas* r = Agregar1(QString::fromLatin1(c.codigo), Currency(1), Currency::DesdeDouble(c.dado));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Price(), Currency::DesdeDouble(c.esperado));
    EXPECT_EQ(Columna(*r, QStringLiteral("rPrecioU")), Currency::DesdeDouble(c.esperado));
    // A successful add puts the pending values back to one unit and no price, so the next product
    // does not inherit them.
    EXPECT_EQ(venta->CantidadAAgregar, Currency(1));
    EXPECT_TRUE(venta->PrecioAAgregar.EsCero());
  }
}

// The marker is not subtracted as a quantity: the line of 3 units goes away whole, and the other
// product stays.
TEST_F(Agregar, LaMarcaDeQuitarEliminaElRenglonDelProducto) {
  bAgruparProductosIdenticos = true;
  Agregar1(QStringLiteral("100"), Currency(3));
  Agregar1(QStringLiteral("200"));
  // Null is the normal result here, since after the removal there is no line to hand back.
  EXPECT_EQ(Agregar1(QStringLiteral("100"), Currency(-99999999)), nullptr);
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->idProducto, IdProducto(QStringLiteral("200")));
  EXPECT_FALSE(tblRenglones.Locate(QStringLiteral("idProducto"), IdProducto(QStringLiteral("100"))));
}

// After a refusal the typed -2 and 5 stay pending; only an accepted add resets them.
TEST_F(Agregar, UnaCantidadNegativaSoloConPermisoYUnRechazoGuardaCantidadYPrecio) {
  // The refused round has to run first, because its check that the table is empty would fail once
  // the other round had added a line.
  for (bool permitir : {false, true}) {
    SCOPED_TRACE(permitir);
    PermitirCantNegativas = permitir;
    TRengVentas* r = Agregar1(QStringLiteral("100"), Currency(-2), Currency(5));
    if (permitir) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Quantity(), Currency(-2));
      EXPECT_EQ(venta->CantidadAAgregar, Currency(1));
    } else {
      EXPECT_EQ(r, nullptr);
      EXPECT_TRUE(tblRenglones.IsEmpty());
      EXPECT_EQ(venta->CantidadAAgregar, Currency(-2));
      EXPECT_EQ(venta->PrecioAAgregar, Currency(5));
    }
  }
}

// The limit is inclusive: with 3 in stock, 4 units are refused and exactly 3 are accepted. The
// refusal leaves the asked quantity pending.
TEST_F(Agregar, SinStockNadaSeAgregaSalvoServiciosYRubros) {
  NoPermitirVentasSinStock = true;
  EXPECT_EQ(Agregar1(QStringLiteral("500"), Currency(4)), nullptr);  // stock 3
  EXPECT_EQ(venta->CantidadAAgregar, Currency(4));
  EXPECT_NE(Agregar1(QStringLiteral("500"), Currency(3)), nullptr);
  EXPECT_NE(Agregar1(QStringLiteral("300"), Currency(4)), nullptr);  // a service has no stock
}

// Only kind 1 turns the money around: 2 units at 10 give a total of -20, while kinds 0 and 2 give
// 20. Every round expects the total of two units, so an add must not join a line of an earlier
// round.
TEST_F(Agregar, ElTipoDeOperacionDaLaDevolucion) {
  // Indexed by TipoOperacion, so the order of the entries matters.
  const TTipoDevolucion esperada[] = {TTipoDevolucion::tdNormal, TTipoDevolucion::tdDevolver,
                                      TTipoDevolucion::tdAgregar};
  for (int tipo : {0, 1, 2}) {
    SCOPED_TRACE(tipo);
    TipoOperacion = tipo;
    TRengVentas* r = Agregar1(QStringLiteral("100"), Currency(2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Devolucion, esperada[tipo]);
    EXPECT_EQ(Columna(*r, QStringLiteral("rTotal")), tipo == 1 ? Currency(-20) : Currency(20));
  }
}

// The promotions cap is the lowest of product, customer and till; the line's cap also takes in the
// operator, and the global discount is cut to it. First case: min(30, 20, 50) = 20, with the
// operator's 10 it is 10, so 15 becomes 10. Second case: min(30, 40, 25) = 25, the operator's 100
// changes nothing, and 15 passes whole.
TEST_F(Agregar, LosCuatroTopesYElDescuentoGlobal) {
  const struct {
    QVariant producto;
    double cliente, puesto, operador, global;
    double promociones, tope, descuento;
  } casos[] = {
      {30.0, 20, 50, 10, 15, 20, 10, 10},
      {30.0, 40, 25, 100, 15, 25, 25, 15},
      {QVariant(), 40, 25, 100, 15, 0, 0, 0},  // a null product cap counts as 0
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.promociones);
    CambiarProducto(QStringLiteral("200"), QStringLiteral("rTopeDescuento"), c.producto);
    Clientes.Edit();
    Clientes.FieldByName(QStringLiteral("rTopeDescuento")).SetValue(c.cliente);
    Clientes.Post();
    rTopeDescuento = c.puesto;
    // Installed again on each pass because it reads the operator cap of the current case.
    mostrador->Ganchos.LimiteDescuentoOperador = [&] { return (long double)c.operador; };
    venta->PorcentajeDescuentoGlobal = Currency::DesdeDouble(c.global);
    TRengVentas* r = Agregar1(QStringLiteral("200"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->TopeDescuentoPromociones, Currency::DesdeDouble(c.promociones));
    EXPECT_EQ(r->TopDiscount, Currency::DesdeDouble(c.tope));
    EXPECT_EQ(r->Discount(), Currency::DesdeDouble(c.descuento));
  }
}

// The editor opens through the event queue, after AgregarProducto has returned, so the
// double-click count is checked both before and after Procesar.
TEST_F(Agregar, ElEditorDeOpcionesSeEncolaSoloSiSePide) {
  int dobles = 0;
  mostrador->Ganchos.RengVentasOnDblClick = [&](TRengVentas&) { ++dobles; };
  for (bool pedir : {false, true}) {
    SCOPED_TRACE(pedir);
    dobles = 0;
    // Put back by hand, since the final check expects the flag to show this round's request and
    // not the previous one.
    mostrador->OpcionesAlAgregar = false;
    ASSERT_TRUE(Agregar1(QStringLiteral("600"), Currency(1), Currency(), pedir));
    EXPECT_EQ(dobles, 0);  // queued, not yet
    Procesar();
    EXPECT_EQ(dobles, pedir ? 1 : 0);
    EXPECT_EQ(mostrador->OpcionesAlAgregar, pedir);
  }
  // A product without options never opens it.
  dobles = 0;
  Agregar1(QStringLiteral("100"), Currency(1), Currency(), true);
  Procesar();
  EXPECT_EQ(dobles, 0);
}

// A negative reading means that the scale could not be read and zero means that nothing was
// weighed. Both raise an exception, and neither may leave a line or a row behind.
TEST_F(Agregar, LaBalanzaDaLaCantidadOElErrorSinDejarFila) {
  UsarBalanza = true;
  double peso = 0;
  int lecturas = 0;
  // The hook captures the weight by reference, so a later assignment to peso changes the next
  // reading without installing it again.
  mostrador->Ganchos.LeerPesoBalanzaSerial = [&](const std::function<void(const QString&)>& progreso) {
    ++lecturas;
    progreso(QStringLiteral("Leyendo balanza..."));
    return peso;
  };
  const struct {
    double peso;
    const char* error;
  } casos[] = {{1.25, ""},
               {-1, "No se puede leer el precio de la balanza. Verifique la configuración y las conexiones."},
               {0, "La cantidad pesada no puede ser cero."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.peso);
    venta->Reiniciar();
    Procesar();
    vista.Grabar.clear();
    peso = c.peso;
    QString error;
    TRengVentas* r = nullptr;
    try {
      r = Agregar1(QStringLiteral("500"));
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    EXPECT_EQ(error, QString::fromUtf8(c.error));
    // Saving is disabled while the scale is read and enabled again afterwards, on the error paths
    // too; otherwise a failed reading would leave the sale impossible to save.
    EXPECT_EQ(vista.Grabar, (std::vector<bool>{false, true}));
    if (*c.error) {
      EXPECT_TRUE(tblRenglones.IsEmpty());
      EXPECT_TRUE(venta->Renglones().empty());
    } else {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Quantity(), Currency::DesdeDouble(1.25));
    }
  }
  EXPECT_GE(vista.AvisosCerrados, 3);

  // An existing line under grouping: the same errors, and the line is not incremented.
  bAgruparProductosIdenticos = true;
  venta->Reiniciar();
  Procesar();
  peso = 2;
  TRengVentas* r = Agregar1(QStringLiteral("500"));
  ASSERT_TRUE(r);
  peso = 0;
  EXPECT_THROW(Agregar1(QStringLiteral("500")), Excepcion);
  // The failed reading must leave the earlier weight of 2 alone, with nothing added for the second
  // attempt.
  EXPECT_EQ(r->Quantity(), Currency(2));

  // A quantity typed with the code skips the scale.
  venta->Reiniciar();
  Procesar();
  lecturas = 0;
  // With this flag set the pending quantity counts as typed, so the add goes through without
  // asking the scale.
  venta->CantidadYaIndicada = true;
  ASSERT_TRUE(Agregar1(QStringLiteral("500")));
  EXPECT_EQ(lecturas, 0);
}

// The adds share one timer of 500 ms. Its tick stops it and only queues the engine, so a burst of
// adds costs a single run.
TEST_F(Agregar, TresAgregadosYUnTickCorrenElMotorUnaVez) {
  int motor = 0;
  mostrador->Ganchos.AplicarPromociones = [&] { ++motor; };
  for (int i = 0; i < 3; ++i) Agregar1(QStringLiteral("100"));
  EXPECT_TRUE(mostrador->tmrPromociones.isActive());
  EXPECT_EQ(mostrador->tmrPromociones.interval(), 500);
  // Called directly instead of waiting for the interval, which keeps the test independent of real
  // time.
  mostrador->tmrPromocionesTimer();
  EXPECT_FALSE(mostrador->tmrPromociones.isActive());
  EXPECT_EQ(motor, 0);  // queued
  Procesar();
  EXPECT_EQ(motor, 1);
}

// Two refusals are covered: a negative quantity without the permission, and an add while
// promotions are being applied to the same lines.
TEST_F(Agregar, UnAgregadoRechazadoNoArrancaElTemporizador) {
  EXPECT_EQ(Agregar1(QStringLiteral("100"), Currency(-1)), nullptr);
  EXPECT_FALSE(mostrador->tmrPromociones.isActive());
  venta->AplicandoPromociones = true;
  EXPECT_EQ(Agregar1(QStringLiteral("100")), nullptr);
  EXPECT_TRUE(tblRenglones.IsEmpty());
}

// The suffix goes in parentheses after the product name and is used up by the first add, so an
// identical second product keeps the plain name.
TEST_F(Agregar, ElSufijoPendienteNombraSoloAlRenglonSiguiente) {
  mostrador->NombreSufijoPendiente = QStringLiteral("sin sal");
  TRengVentas* a = Agregar1(QStringLiteral("100"));
  TRengVentas* b = Agregar1(QStringLiteral("100"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Texto(*a, QStringLiteral("sNombre")), QStringLiteral("GASEOSA COLA 500 (sin sal)"));
  EXPECT_EQ(Texto(*b, QStringLiteral("sNombre")), QStringLiteral("GASEOSA COLA 500"));
}

// Departments show only when an active product of type U exists and the search is not limited to
// barcodes.
TEST_F(Agregar, RubrosSeMuestranConUnProductoUActivo) {
  mostrador->HabilitarRubros();
  EXPECT_EQ(vista.Rubro, std::optional<bool>(true));
  BuscarSoloCodigoDeBarras = true;
  mostrador->HabilitarRubros();
  EXPECT_EQ(vista.Rubro, std::optional<bool>(false));
  // Switched off again before the last step, so that the final false can come only from the
  // deactivated products.
  BuscarSoloCodigoDeBarras = false;
  Ejecutar(QStringLiteral("UPDATE Productos SET bactivo = 'F' WHERE stipoproducto = 'U'"));
  mostrador->HabilitarRubros();
  EXPECT_EQ(vista.Rubro, std::optional<bool>(false));
}

}  // namespace

// A counter made on the sale, as the main window makes it, reaches the sale's own routines: adding
// a product recomputes the sale's totals through its promotions call, and a change of seller
// runs through the counter (the open order follows) before it is shown.
TEST_F(Agregar, ElMostradorSobreLaVentaLlegaASusTotalesYAlVendedor) {
  mostrador.reset();  // the fixture's counter counts the totals instead of computing them
  // The old counter is destroyed before this one is built. Destroying a counter clears its hook on
  // the sale, as the end of the test shows, and a plain assignment would do that after the new
  // counter had set its own.
  mostrador = std::make_unique<TMostradorVenta>(*venta, &vista, &pedidos);
  Procesar();
  ASSERT_NE(Agregar1(QStringLiteral("100"), Currency(2)), nullptr);
  mostrador->tmrPromocionesTimer();
  Procesar();
  EXPECT_GT(venta->TotalVenta, Currency());
  ASSERT_TRUE(venta->Ganchos.ActualizarVendedorEnPedido);
  mostrador.reset();
  // The sale outlives the counter, so a hook left in place would call into a destroyed object.
  EXPECT_FALSE(venta->Ganchos.ActualizarVendedorEnPedido);
}
