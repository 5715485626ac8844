// The global discount command, the payment plan's coefficient and the discount caps over the sale
// fixture, with the number input and the modal hook answered by the test.
#include "tests/support/venta_prueba.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"

namespace {

// Runs the sale's discount and coefficient operations over real lines and reads the result from
// the lines, the lines table, the messages and the log. `TVistaNumero` takes the place of the
// number dialog, and the promotions hook counts its calls and recalculates the totals, which tells
// an applied discount from a refused or cancelled one. The login and the point-of-sale cap are
// globals, so `SetUp` gives them known values and `TearDown` puts them back to neutral ones.
// Percentages are mostly written as text and converted by `M`, so 12.5 reaches `Currency` without
// passing through a double.
Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

// A view whose number input answers as the test says and keeps what it was asked.
class TVistaNumero : public IVistaVenta {
public:
  // The request is copied into the list, so a test can examine it after the command has returned.
  // The answer stays the same until the test assigns another.
  TRespuestaNumero PedirNumeroDescuento(const TSolicitudNumero& s) override {
    Pedidos.push_back(s);
    return Respuesta;
  }
  TRespuestaNumero Respuesta;
  std::vector<TSolicitudNumero> Pedidos;
};

class Descuentos : public EntornoVenta {
protected:
  // The base `SetUp` has to run first, because `venta` is used straight after it.
  void SetUp() override {
    EntornoVenta::SetUp();
    venta->EstablecerVista(&vista);
    // Stands in for the promotions engine. It still recalculates the totals, so the sale ends with
    // figures that match its lines.
    venta->Ganchos.AplicarPromociones = [this] {
      ++promociones;
      venta->CalcularTotales();
    };
    // The operators table is searched for "admin", the part before the @, so this login finds the
    // row that `TopeOperador` edits.
    UsuarioLogin = QStringLiteral("admin@prueba");
    rTopeDescuento = 100;
  }
  void TearDown() override {
    // The view is a member of this fixture, so the sale's pointer to it is cleared before the base
    // class tears the rest down.
    if (venta) venta->EstablecerVista(nullptr);
    UsuarioLogin.clear();
    rTopeDescuento = 100;
    EntornoVenta::TearDown();
  }
  // The in-memory operator's cap (null when not given).
  void TopeOperador(std::optional<double> tope) {
    // `ASSERT_TRUE` needs a void function and leaves only this helper when it fails; the calling
    // test goes on.
    ASSERT_TRUE(Operadores.Locate("sOperador", "admin"));
    Operadores.Edit();
    // An invalid `QVariant` stands for the null cap, which is not the same as a cap of 0: null
    // counts as 100, as `LimiteDelOperador` checks.
    Operadores.FieldByName("rTopeDescuento").SetValue(tope ? QVariant(*tope) : QVariant());
    Operadores.Post();
  }
  // A braced list is evaluated from left to right, so the lines enter the sale in the order 100,
  // 200, 700 and the returned positions match it.
  std::vector<TRengVentas*> TresRenglones() {
    return {AgregarRenglon("100"), AgregarRenglon("200"), AgregarRenglon("700")};
  }

  TVistaNumero vista;
  int promociones = 0;
};

}  // namespace

TEST_F(Descuentos, DescuentoGlobal) {
  const struct {
    const char* caso;
    // What the dialog answers. `refusado` below is the command's own verdict on an accepted value:
    // 100 passes and 100.01 does not.
    bool aceptado;
    double valor;
    const char* descuento;  // on every line afterwards
    bool refusado;
  } casos[] = {
      {"ten per cent on three lines", true, 10, "10", false},
      {"exactly 100 is accepted", true, 100, "100", false},
      {"above 100 is refused", true, 100.01, "0", true},
      {"cancel", false, 30, "0", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Starts each case from an empty sale. The messages and the promotions count are cleared after
    // the restart, so only the command under test can fill them.
    venta->Reiniciar();
    Procesar();
    mensajes.clear();
    promociones = 0;
    const std::vector<TRengVentas*> renglones = TresRenglones();
    // The cancelled case still carries 30, so a command that ignored the cancel would show up as a
    // 30 on the lines.
    vista.Respuesta = {c.aceptado, c.valor};
    venta->actMainDescuentosExecute();
    for (TRengVentas* r : renglones) EXPECT_EQ(r->Discount(), M(c.descuento));
    // A refused or cancelled discount must leave three traces of nothing: 0 on the lines, a zero
    // global percentage and no run of the promotions.
    const bool aplicado = c.aceptado && !c.refusado;
    EXPECT_EQ(venta->PorcentajeDescuentoGlobal, aplicado ? M(c.descuento) : Currency());
    EXPECT_EQ(promociones, aplicado ? 1 : 0);
    if (c.refusado) {
      ASSERT_EQ(mensajes.size(), 1u);
      EXPECT_EQ(mensajes[0].Texto, "El descuento no puede ser mayor a 100.");
      EXPECT_EQ(mensajes[0].Titulo, "Error");
    } else {
      EXPECT_TRUE(mensajes.empty());
    }
  }
}

TEST_F(Descuentos, ElDialogoSePreparaConElPorcentajeYLaBase) {
  rTopeDescuento = 20;
  venta->actMainDescuentosExecute();
  EXPECT_TRUE(vista.Pedidos.empty()) << "no lines: nothing is asked";

  TresRenglones();
  venta->CalcularTotales();
  // Set directly and not applied to the lines, so the totals stay as calculated while the dialog
  // has a percentage to start from.
  venta->PorcentajeDescuentoGlobal = M("12.5");
  venta->actMainDescuentosExecute();
  ASSERT_EQ(vista.Pedidos.size(), 1u);
  // This reference points into the vector, so it is read only before the next command adds a
  // second request.
  const TSolicitudNumero& s = vista.Pedidos[0];
  EXPECT_EQ(s.Titulo, "Descuento Global");
  EXPECT_DOUBLE_EQ(s.Valor, 12.5);
  EXPECT_DOUBLE_EQ(s.LimiteSuperior, 20);
  EXPECT_EQ(s.TextoEdit, CurrencyATexto(2, M("12.5")));
  EXPECT_TRUE(s.BotonDescuento);
  EXPECT_FALSE(s.BotonCantidad || s.BotonPrecio || s.BotonComentario);
  EXPECT_DOUBLE_EQ(s.Cantidad, 1);
  // A final consumer: the total with VAT; a registered customer of a registered company: the net.
  EXPECT_EQ(s.ImporteBase, venta->TotalVenta);
  ElegirCliente("3");
  venta->actMainDescuentosExecute();
  ASSERT_EQ(vista.Pedidos.size(), 2u);
  EXPECT_EQ(vista.Pedidos[1].ImporteBase, venta->TotalNeto);
  // If both totals were equal, the two base checks could not tell which one the command had used.
  EXPECT_NE(venta->TotalNeto, venta->TotalVenta);
}

TEST_F(Descuentos, UnFalloSeMuestraConSuMensaje) {
  TresRenglones();
  // Replaces the fixture's hook, so the failure comes from inside the command, which must catch it
  // and put its own prefix before the exception's text.
  venta->Ganchos.AplicarPromociones = [] { throw Excepcion(QStringLiteral("motor detenido")); };
  vista.Respuesta = {true, 10};
  venta->actMainDescuentosExecute();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "No se puede ingresar descuento. Error: \nmotor detenido");
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
}

// The refresh runs the order hook, which may move the lines table or delete a row: the walk
// finds its row again, and stops when it is gone.
TEST_F(Descuentos, ElRecorridoVuelveASuFilaYSeDetieneSinElla) {
  const std::vector<TRengVentas*> renglones = TresRenglones();
  // Leaves the cursor on the first row after each refresh. A walk that simply advanced from there
  // would land on the second row every time and never give the third its 10.
  venta->Ganchos.SincronizarRenglonConPedido = [](TMemTable& t) { t.First(); };
  venta->AplicarDescuentoGlobal(10);
  for (TRengVentas* r : renglones) EXPECT_EQ(r->Discount(), Currency(10));

  // The first line gets its 5 before the hook deletes its row. The walk then ends, and the other
  // two keep the 10 of the first pass.
  venta->Ganchos.SincronizarRenglonConPedido = [](TMemTable& t) { t.Delete(); };
  venta->AplicarDescuentoGlobal(5);
  EXPECT_EQ(renglones[0]->Discount(), Currency(5));
  EXPECT_EQ(renglones[1]->Discount(), Currency(10));
  EXPECT_EQ(renglones[2]->Discount(), Currency(10));
}

TEST_F(Descuentos, LimitesDeDescuento) {
  Ejecutar("UPDATE Productos SET rTopeDescuento = 20");
  Ejecutar("UPDATE Clientes SET rTopeDescuento = 20");
  rTopeDescuento = 20;
  // Each refusal comes from one cap while the others leave room: 10 against an operator cap of 5
  // fails although product, customer and point of sale allow 20. Equal to the cap is within it, as
  // 5 against 5 and 20 against 20 show. A null cap means 100 for the operator, but on a product or
  // customer it refuses even 1, and on a product a surcharge of -5 too.
  const struct {
    const char* caso;
    const char* usuario;
    std::optional<double> topeOperador;
    const char* sqlPrevio;  // a further change of the stored caps
    double topePuntoDeVenta;
    const char* descuentos[2];  // of the two lines
    bool dentro;
  } casos[] = {
      {"operator cap 5 against 10", "admin@prueba", 5, nullptr, 20, {"10", "0"}, false},
      {"operator cap 5 against 5", "admin@prueba", 5, nullptr, 20, {"5", "5"}, true},
      {"operator missing counts as 100", "nadie@prueba", 5, nullptr, 20, {"20", "0"}, true},
      {"operator with a null cap counts as 100", "admin@prueba", std::nullopt, nullptr, 20, {"20", "0"}, true},
      {"point-of-sale cap", "admin@prueba", 100, nullptr, 5, {"10", "0"}, false},
      {"product with a null cap",
       "admin@prueba",
       100,
       "UPDATE Productos SET rTopeDescuento = NULL WHERE sCodProducto = '100'",
       20,
       {"1", "0"},
       false},
      {"a surcharge on a product with a null cap",
       "admin@prueba",
       100,
       "UPDATE Productos SET rTopeDescuento = NULL WHERE sCodProducto = '100'",
       20,
       {"-5", "0"},
       false},
      {"a line without a discount is never checked",
       "admin@prueba",
       100,
       "UPDATE Productos SET rTopeDescuento = NULL WHERE sCodProducto = '100'",
       20,
       {"0", "15"},
       true},
      {"customer with a null cap",
       "admin@prueba",
       100,
       "UPDATE Clientes SET rTopeDescuento = NULL",
       20,
       {"1", "0"},
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // An earlier case may have left nulls in these columns, so both are restored before the case's
    // own change, and the lines are added only after that.
    Ejecutar("UPDATE Productos SET rTopeDescuento = 20");
    Ejecutar("UPDATE Clientes SET rTopeDescuento = 20");
    if (c.sqlPrevio) Ejecutar(QString::fromLatin1(c.sqlPrevio));
    venta->Reiniciar();
    Procesar();
    UsuarioLogin = QString::fromLatin1(c.usuario);
    TopeOperador(c.topeOperador);
    rTopeDescuento = c.topePuntoDeVenta;
    TRengVentas* a = AgregarRenglon("100");
    TRengVentas* b = AgregarRenglon("200");
    ASSERT_TRUE(a && b);
    // Written straight to the lines, past the global discount command, so that only
    // `RevisarLimitesDescuento` judges them.
    a->SetDiscount(M(c.descuentos[0]));
    b->SetDiscount(M(c.descuentos[1]));
    EXPECT_EQ(venta->RevisarLimitesDescuento(), c.dentro);
  }
}

TEST_F(Descuentos, LimiteDelOperador) {
  TopeOperador(7.5);
  // 7.5 has an exact binary form, so the comparison needs no tolerance.
  EXPECT_EQ(venta->LimiteDescuentoOperador(), 7.5L);
  UsuarioLogin = QStringLiteral("nadie@prueba");
  EXPECT_EQ(venta->LimiteDescuentoOperador(), 100.0L);
  // Back to an operator that exists, so the 100 below comes from the null cap and not from a
  // missing row.
  UsuarioLogin = QStringLiteral("admin@prueba");
  TopeOperador(std::nullopt);
  EXPECT_EQ(venta->LimiteDescuentoOperador(), 100.0L);

  // An operators table without the cap column: logged, 100.
  TMemTable sinTope;
  // Only the operator's name is defined. The table is declared before the sale that receives it
  // and is therefore destroyed after it.
  sinTope.AddFieldDef(QStringLiteral("sOperador"), TTipoCampo::Texto, 50);
  sinTope.CreateTable();
  sinTope.Open();
  sinTope.AgregarFila({QStringLiteral("admin")});
  TVentaEnCurso otra(
      TTablasVenta{Productos, Clientes, Vendedores, sinTope, Promociones, ProductosExtendido, tblRenglones});
  EXPECT_EQ(otra.LimiteDescuentoOperador(), 100.0L);
  EXPECT_TRUE(Log().Contiene("No se puede obtener el limite de descuentos del operador."));
}

TEST_F(Descuentos, CoeficienteYSuReseteo) {
  // With net prices the promotion of 10 is stored as it is and becomes 11. With VAT prices the
  // stored amount is smaller, so the expected value is derived from what was stored.
  for (bool precioNeto : {true, false}) {
    SCOPED_TRACE(precioNeto ? "net prices" : "prices with VAT");
    venta->Reiniciar();
    Procesar();
    bUsarPrecioNeto = precioNeto;
    TRengVentas* r = AgregarRenglon("100", Currency(1), Currency(100));
    ASSERT_NE(r, nullptr);
    r->PrecioUnitSinPromocion = Currency(100);
    r->SetPromotionValue(Currency(10));
    const Currency guardado = r->PromotionValue();
    // A stored amount of zero would let the scaling checks pass without proving anything.
    ASSERT_GT(guardado, Currency());

    venta->AplicarCoeficiente(1.10);
    EXPECT_EQ(r->Price(), Currency(110));
    EXPECT_EQ(r->PrecioSinCoeficiente(), Currency(100));
    EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(100));
    // Scaled as stored: not ignored as a worse amount, not divided by the VAT again.
    EXPECT_NEAR(r->PromotionValue().ADouble(), guardado.ADouble() * 1.10, 0.0001);
    if (precioNeto) {
      EXPECT_EQ(r->PromotionValue(), Currency(11));
    }
    EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(110));
    // The row was recomputed with the new amount.
    EXPECT_EQ(Columna(*r, "rPromociones"), precioNeto ? Currency(11) : r->PromotionValue().Redondear(2));

    venta->ResetearCoeficiente();
    EXPECT_EQ(r->Price(), Currency(100));
    EXPECT_EQ(Columna(*r, "rPrecioU"), Currency(100));
  }
}

TEST_F(Descuentos, CoeficienteSobreUnPrecioPromocionado) {
  TRengVentas* r = AgregarRenglon("100", Currency(1), Currency(100));
  ASSERT_NE(r, nullptr);
  r->PrecioUnitSinPromocion = Currency(100);
  r->PromocionAplicaSobreElPrecio = true;
  r->SetPromotionPorc(Currency(10));
  // 100 less 10% is 90. The coefficient works on that promoted price, 90 x 1.10 = 99, and leaves
  // the price without promotion at 100.
  ASSERT_EQ(r->Price(), Currency(90));

  venta->AplicarCoeficiente(1.10);
  EXPECT_EQ(r->Price(), Currency(99));
  EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(100));
  venta->ResetearCoeficiente();
  EXPECT_EQ(r->Price(), Currency(90));
  EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(100));

  // A second reset, or a line the coefficient never reached, keeps its price.
  TRengVentas* nuevo = AgregarRenglon("200");
  ASSERT_NE(nuevo, nullptr);
  // Dividing by 1.10 again would bring 90 down to about 81.82, and would take the new line from
  // 100 to about 90.91.
  venta->ResetearCoeficiente();
  EXPECT_EQ(r->Price(), Currency(90));
  EXPECT_EQ(nuevo->Price(), Currency(100));
}
