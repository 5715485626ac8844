// The promotions engine over the sale fixture: the validity checks (dates, daily window across
// midnight, weekdays, branch, list, a table sale's load time, missing optional columns), the
// sale-wide kinds 1 and 2, the per-line kinds 3, 6 by product and package (on a table sale each
// row's own daily window), 7 and 9, and whole runs (gift card, frozen promotions, early returns,
// repeatability, a promotion that goes away, a failure inside the run).
#include "tests/support/promociones_prueba.h"

#include "data/globales_fiscal.h"
#include "records/giftcards.h"
#include "sale/urengventas_calculo.h"

namespace {

// Dereferences the parse result without checking it, so it is only for literals that are known to
// parse.
Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

// Shared steps for the engine's tests: a test adds promotion rows and sale lines, sets the clock
// or the sale's state, calls Correr and then compares the lines in memory, their rows in
// tblRenglones and what the view recorded.
class Motor : public EntornoPromociones {
protected:
  // Empties the sale and the promotions.
  void Vaciar() {
    // Line pointers taken before this call belong to the old sale; the table-driven tests take new
    // ones from AgregarRenglon after it.
    venta->Reiniciar();
    // Delivers whatever is still queued before the promotions are emptied, so that late work of
    // one case does not run inside the next.
    Procesar();
    Promociones.EmptyTable();
    // The table cases set this to 4. Left over, it would make the next case a table sale, whose
    // lines are checked by their load time rather than by the clock.
    venta->NumeroMesaActual = 0;
  }
  // Every column of every row of the lines table, in order.
  std::vector<QVariantList> Filas() {
    // Values are taken by column position, so two snapshots compare with a single == and a column
    // added to the table is covered without touching this code. The walk leaves the table's cursor
    // at the end.
    std::vector<QVariantList> filas;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next()) {
      QVariantList f;
      for (int i = 0; i < tblRenglones.FieldCount(); ++i) f.push_back(tblRenglones.Valor(i));
      filas.push_back(f);
    }
    return filas;
  }
  QString P(const char* codigo) { return IdProducto(QString::fromLatin1(codigo)); }
  // The id has digits only, so the way ids of different case are compared plays no part in these
  // tests.
  const QString kFamilia = QStringLiteral("44444444-0000-0000-0000-000000000001");
};

}  // namespace

// Each case starts from one line of product 100 and one kind 3 row of 10 % that would apply as it
// stands, then changes a single circumstance. The line must end with exactly 10 % or with nothing.
TEST_F(Motor, VigenciaYChequeos) {
  struct Caso {
    const char* nombre;
    // Runs after the line has been added and before the run, so it may change the line, the clock,
    // the sale or the promotions table.
    std::function<void()> preparar;
    bool aplica;
  };
  // Adds an ordinary row and then edits it, so a case can force any value onto a column, a null
  // included, without building the whole row itself.
  auto promo = [this](TValores extra) {
    const QString id = AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10}});
    EditarPromocion(id, extra);
  };
  // The hours of the two validity dates also form the daily window. Here it starts at 22:00 and
  // ends at 02:00, so it crosses midnight: 23:30 is after the start and 01:00 before the end, both
  // inside, while 03:00 is neither.
  auto noche = [this, promo](int hora, int minuto) {
    promo({{"fvigenciadesde", ISO(2026, 1, 1, 22, 0)}, {"fvigenciahasta", ISO(2026, 12, 31, 2, 0)}});
    FijarHora(2026, 3, 10, hora, minuto);
  };
  // Declared before the cases because their lambdas capture it by reference; the loop gives it the
  // current line before calling preparar.
  TRengVentas* r = nullptr;
  const std::vector<Caso> casos = {
      {"22-02 a las 23:30", [&] { noche(23, 30); }, true},
      {"22-02 a la 01:00", [&] { noche(1, 0); }, true},
      {"22-02 a las 03:00", [&] { noche(3, 0); }, false},
      {"mesa: cargado a las 19 conserva 18-20 a las 20:30",
       [&] {
         promo({{"fvigenciadesde", ISO(2026, 1, 1, 18, 0)}, {"fvigenciahasta", ISO(2026, 12, 31, 20, 0)}});
         venta->NumeroMesaActual = 4;
         // The clock says 20:30, past the end of the 18 to 20 window, but the line was loaded at
         // 19:00. On a table sale that load time decides, so the promotion stays.
         r->fCarga = TFechaHora::Desde(2026, 3, 10, 19, 0);
         FijarHora(2026, 3, 10, 20, 30);
       },
       true},
      {"mostrador: 18-20 a las 20:30",
       [&] {
         promo({{"fvigenciadesde", ISO(2026, 1, 1, 18, 0)}, {"fvigenciahasta", ISO(2026, 12, 31, 20, 0)}});
         FijarHora(2026, 3, 10, 20, 30);
       },
       false},
      {"martes 'F'", [&] { promo({{"bmartes", QStringLiteral("F")}}); }, false},
      {"desde un ms después", [&] { promo({{"fvigenciadesde", ISO(2026, 3, 10, 12, 0, 0, 1)}}); }, false},
      {"desde un ms antes", [&] { promo({{"fvigenciadesde", ISO(2026, 3, 10, 11, 59, 59, 999)}}); }, true},
      {"hasta un ms antes", [&] { promo({{"fvigenciahasta", ISO(2026, 3, 10, 11, 59, 59, 999)}}); }, false},
      {"hasta un ms después", [&] { promo({{"fvigenciahasta", ISO(2026, 3, 10, 12, 0, 0, 1)}}); }, true},
      {"sucursal -1", [&] { promo({{"idsucursal", -1}}); }, true},
      {"sucursal nula", [&] { promo({{"idsucursal", QVariant()}}); }, true},
      {"sucursal propia", [&] { promo({{"idsucursal", 1}}); }, true},
      {"otra sucursal", [&] { promo({{"idsucursal", 2}}); }, false},
      {"lista 0", [&] { promo({{"ilistadeprecios", 0}}); }, true},
      {"lista nula", [&] { promo({{"ilistadeprecios", QVariant()}}); }, true},
      {"otra lista", [&] { promo({{"ilistadeprecios", 2}}); }, false},
      {"borrada", [&] { promo({{"deletedon", ISO(2026, 3, 1, 0, 0)}}); }, false},
      {"inactiva", [&] { promo({{"bactivo", QStringLiteral("F")}}); }, false},
      {"tabla sin columnas opcionales",
       [&] {
         // The columns go before the row is added. The case stays last because Vaciar empties the
         // table without putting columns back, and earlier cases write to idsucursal and
         // ilistadeprecios.
         QuitarColumnas({QStringLiteral("idSucursal"), QStringLiteral("iListaDePrecios"),
                         QStringLiteral("bAplicaSobreElPrecio"), QStringLiteral("sMediosPago")});
         promo({});
       },
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vaciar();
    // Noon of a Tuesday, which the 'bmartes' case needs. The millisecond cases sit on either side
    // of it: a start at 12:00:00.001 is still to come, one at 11:59:59.999 has passed. It is set
    // before the line is added so that fCarga takes the same time; preparar may move the clock
    // afterwards.
    FijarHora(2026, 3, 10, 12, 0);
    r = AgregarRenglon(QStringLiteral("100"), Currency(2));
    r->fCarga = AhoraFH();
    c.preparar();
    Correr();
    EXPECT_EQ(r->PromotionPorc(), c.aplica ? Currency(10) : Currency());
    // The line in memory and its row in the table are checked separately, since a run has to leave
    // both telling the same thing.
    EXPECT_EQ(Columna(*r, QStringLiteral("rPromociones")).EsCero(), !c.aplica);
    EXPECT_EQ(Texto(*r, QStringLiteral("idPromocion")).isEmpty(), !c.aplica);
    // The flag has to be down after a run whether or not a promotion applied.
    EXPECT_FALSE(venta->AplicandoPromociones);
  }
}

// Kind 1 gives no percentage to the lines; it sets one percentage and one ticket caption on the
// sale for cash and another pair for debit.
TEST_F(Motor, Tipo1SoloCrece) {
  AgregarRenglon(QStringLiteral("100"));
  AgregarPromocion(1, {{"cond1itiporef", 2}, {"bonif1rporcentaje", 5}, {"sleyendaticket", QStringLiteral("CINCO")}});
  const QString diez = AgregarPromocion(1, {{"cond1itiporef", 2},
                                            {"cond1idref", QString::fromLatin1(kIdMedioEfectivo)},
                                            {"bonif1rporcentaje", 10},
                                            {"sleyendaticket", QStringLiteral("DIEZ")}});
  AgregarPromocion(1, {{"cond1itiporef", 2},
                       {"cond1idref", QString::fromLatin1(kIdMedioDebito)},
                       {"bonif1rporcentaje", 7},
                       {"sleyendaticket", QStringLiteral("DEBITO")}});
  // This row and the next must not match: one names another means of payment, the other has a
  // different reference type. Their 50 and 40 are above the expected 10 and 7, so taking either by
  // mistake would show.
  AgregarPromocion(1, {{"cond1itiporef", 2}, {"cond1idref", QStringLiteral("otro")}, {"bonif1rporcentaje", 50}});
  AgregarPromocion(1, {{"cond1itiporef", 3}, {"bonif1rporcentaje", 40}});
  Correr();
  EXPECT_EQ(venta->PorcentajePromocionEfectivo, Currency(10));
  EXPECT_EQ(venta->LeyendaPromocionEfectivo, QStringLiteral("DIEZ"));
  EXPECT_EQ(venta->PorcentajePromocionDebito, Currency(7));
  EXPECT_EQ(venta->LeyendaPromocionDebito, QStringLiteral("DEBITO"));
  // With the winning row gone the best cash row left has 5 %. The next run does not lower the
  // sale's value to it: the 10 and its caption stay, because a kind 1 percentage is replaced only
  // by a higher one.
  ASSERT_TRUE(Promociones.Locate(QStringLiteral("id"), diez));
  Promociones.Delete();
  Correr();
  EXPECT_EQ(venta->PorcentajePromocionEfectivo, Currency(10));
  EXPECT_EQ(venta->LeyendaPromocionEfectivo, QStringLiteral("DIEZ"));
}

TEST_F(Motor, Tipo2PrimeraFilaPorPorcentaje) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("200"), Currency(60));  // 6000
  // The sale of 6000 reaches the thresholds of 1000 and 5000 but not 9000. The 20 % row is
  // therefore out, and of the two left the one with the higher percentage comes first, although it
  // was not the first added.
  AgregarPromocion(2, {{"cond1rmonto", 1000}, {"bonif1rporcentaje", 5}});
  const QString diez = AgregarPromocion(2, {{"cond1rmonto", 5000}, {"bonif1rporcentaje", 10}});
  AgregarPromocion(2, {{"cond1rmonto", 9000}, {"bonif1rporcentaje", 20}});
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(10));
  EXPECT_EQ(r->idPromocion(), diez);
  // The first row of the order fails a check: no kind 2 at all, not the 5 %.
  EditarPromocion(diez, {{"ilistadeprecios", 2}});
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());
  EXPECT_TRUE(r->idPromocion().isEmpty());
  // The version that introduced the global promotion.
  EditarPromocion(diez, {{"ilistadeprecios", 0}});
  // The row is back to list 0, which the list check accepts, so only the version can be what keeps
  // kind 2 from applying here.
  VersionParametros = 10;
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());
}

TEST_F(Motor, Tipo2JustoSobreElUmbralEsEstable) {
  // 6000 with 10 % is 5400, under the threshold: the run must read the sale without its old
  // promotion.
  TRengVentas* r = AgregarRenglon(QStringLiteral("200"), Currency(60));
  AgregarPromocion(2, {{"cond1rmonto", 5500}, {"bonif1rporcentaje", 10}});
  // One run would not show the problem. If the second run measured the sale at 5400 it would drop
  // the promotion, and the third, seeing 6000 again, would bring it back.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Correr();
    EXPECT_EQ(r->PromotionPorc(), Currency(10));
    // The total has to be near 5400, which shows that the discount reached the totals; the margin
    // leaves room for rounding.
    EXPECT_LT(venta->TotalVenta, Currency(5500));
    EXPECT_GT(venta->TotalVenta, Currency(5390));
  }
}

// The cases cover which promotion a line keeps when several match, how groups and packages are
// counted, and which kinds copy the means of payment. Lines of one case also show that each is
// judged by itself.
TEST_F(Motor, TiposPorRenglon) {
  bUsarPrecioNeto = true;  // amounts kept as given
  struct Linea {
    const char* codigo;
    // Units count per line, not per sale: kind 9 asking for 6 gives its 10 % to lines of 6 and 8
    // units and nothing to one of 5, though together they have 19.
    int cantidad;
    int bulto;
    // The line's discount cap as a percentage: 100 keeps it out of the way and 0 shuts out the
    // promotions tried here.
    int tope;
  };
  struct Esperado {
    Currency porc, valor;
    // Whether the row's smediospago must end up on the line. Kind 3 and kind 6 by package copy it,
    // kind 7 does not.
    bool conMedios;
  };
  struct Caso {
    const char* nombre;
    std::function<void()> promociones;
    std::vector<Linea> lineas;
    // One entry per line, in the same order; the loop indexes it without a bounds check. An entry
    // left as {} means the line takes nothing.
    std::vector<Esperado> esperado;
    // After the lines are added, before the run.
    std::function<void(const std::vector<TRengVentas*>&)> antesDeCorrer = {};
  };
  const QString medios = QStringLiteral("EFECTIVO,DEBITO");
  const std::vector<Caso> casos = {
      {"familia 10 y producto 15",
       [&] {
         AgregarPromocion(3, {{"cond1itiporef", 5}, {"cond1idref", kFamilia}, {"bonif1rporcentaje", 10}});
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 15}});
       },
       {{"100", 1, 1, 100}},
       {{Currency(15), {}, false}}},
      {"producto 15 y familia 10",
       [&] {
         // The same two rows as in the previous case, added the other way round: the 15 % must win
         // in either order.
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 15}});
         AgregarPromocion(3, {{"cond1itiporef", 5}, {"cond1idref", kFamilia}, {"bonif1rporcentaje", 10}});
       },
       {{"100", 1, 1, 100}},
       {{Currency(15), {}, false}}},
      {"bulto de 12 en 24, 30 y 6",
       [&] { AgregarPromocion(3, {{"cond1itiporef", 6}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10}}); },
       {{"100", 24, 12, 100}, {"100", 30, 12, 100}, {"100", 6, 12, 100}},
       {{Currency(10), {}, false}, {}, {}}},
      {"monto 5 en 3 unidades; 6 no reemplaza",
       [&] {
         // The amount is per unit, so 5 over 3 units is 15. The second row would give 18, yet an
         // amount already on the line is not replaced by a larger one.
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rmonto", 5}});
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rmonto", 6}});
       },
       {{"100", 3, 1, 100}},
       {{{}, Currency(15), false}}},
      {"recargo -5 reemplaza un tipo 2 de 10",
       [&] {
         // A negative percentage is a surcharge. It takes the place of the 10 % although it is the
         // lower number, whereas the 5 % of the next case does not.
         AgregarPromocion(2, {{"cond1rmonto", 1}, {"bonif1rporcentaje", 10}});
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", -5}});
       },
       {{"100", 1, 1, 100}},
       {{Currency(-5), {}, false}}},
      {"5 no reemplaza un tipo 2 de 10",
       [&] {
         AgregarPromocion(2, {{"cond1rmonto", 1}, {"bonif1rporcentaje", 10}});
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 5}});
       },
       {{"100", 1, 1, 100}},
       {{Currency(10), {}, false}}},
      {"tipo 6: 3 unidades por 10 en 7 y en 2",
       [&] {
         // The amount comes off once per complete group of 3: 7 units hold two groups, so 20, and
         // the odd unit adds nothing. The line of 2 units has no complete group.
         AgregarPromocion(6, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"cond1rcantidad", 3}, {"bonif1rmonto", 10}});
       },
       {{"100", 7, 1, 100}, {"100", 2, 1, 100}},
       {{{}, Currency(20), false}, {}}},
      {"tipo 6 por bulto: 2 bultos de 6 por 10 en 24 unidades",
       [&] {
         // Counted in packages: 24 units at 6 each are 4 packages, which make two groups of 2 and
         // so 20. The second line is a single package and takes nothing.
         AgregarPromocion(6, {{"cond1itiporef", 6},
                              {"cond1idref", P("100")},
                              {"cond1rcantidad", 2},
                              {"bonif1rmonto", 10},
                              {"smediospago", medios}});
       },
       {{"100", 24, 6, 100}, {"100", 6, 6, 100}},
       {{{}, Currency(20), true}, {}}},
      {"mesa: tipo 6 por bulto, cada fila con su ventana diaria",
       [&] {
         AgregarPromocion(6, {{"cond1itiporef", 6},
                              {"cond1idref", P("100")},
                              {"cond1rcantidad", 1},
                              {"bonif1rmonto", 50},
                              {"fvigenciadesde", ISO(2026, 1, 1, 10, 0)},
                              {"fvigenciahasta", ISO(2026, 12, 31, 12, 0)}});
         AgregarPromocion(6, {{"cond1itiporef", 6},
                              {"cond1idref", P("100")},
                              {"cond1rcantidad", 2},
                              {"bonif1rmonto", 10},
                              {"fvigenciadesde", ISO(2026, 1, 1, 18, 0)},
                              {"fvigenciahasta", ISO(2026, 12, 31, 20, 0)}});
       },
       {{"100", 12, 6, 100}, {"100", 12, 6, 100}},
       // Two packages each: loaded at 19:00 only the evening row counts them (10 per two
       // packages), loaded at 11:00 only the morning row (50 per package).
       {{{}, Currency(10), false}, {{}, Currency(100), false}},
       [&](const std::vector<TRengVentas*>& l) {
         // At 20:30 the clock is outside both rows' windows, so whatever a line takes can come
         // only from its own load time. This has to wait until the lines exist, and it overrides
         // the noon set by the loop.
         venta->NumeroMesaActual = 4;
         l[0]->fCarga = TFechaHora::Desde(2026, 3, 10, 19, 0);
         l[1]->fCarga = TFechaHora::Desde(2026, 3, 10, 11, 0);
         FijarHora(2026, 3, 10, 20, 30);
       }},
      {"tipo 3 copia los medios, tipo 7 no",
       [&] {
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 5}, {"smediospago", medios}});
         AgregarPromocion(7, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rporcentaje", 5}, {"smediospago", medios}});
       },
       {{"100", 1, 1, 100}, {"200", 1, 1, 100}},
       {{Currency(5), {}, true}, {Currency(5), {}, false}}},
      {"tipo 9: 6 unidades de cualquier producto",
       [&] { AgregarPromocion(9, {{"cond1itiporef", 4}, {"cond1rcantidad", 6}, {"bonif1rporcentaje", 10}}); },
       {{"100", 6, 1, 100}, {"200", 8, 1, 100}, {"700", 5, 1, 100}},
       {{Currency(10), {}, false}, {Currency(10), {}, false}, {}}},
      {"tope 0 no toma ninguna",
       [&] {
         // Any of these four rows would apply to 3 units of product 100 if the cap allowed it, so
         // an empty result shows that kinds 3, 6, 7 and 9 all respect the cap.
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 5}});
         AgregarPromocion(6, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"cond1rcantidad", 1}, {"bonif1rmonto", 1}});
         AgregarPromocion(7, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rmonto", 2}});
         AgregarPromocion(9, {{"cond1itiporef", 4}, {"cond1rcantidad", 1}, {"bonif1rporcentaje", 10}});
       },
       {{"100", 3, 1, 0}},
       {{}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vaciar();
    FijarHora(2026, 3, 10, 12, 0);
    c.promociones();
    std::vector<TRengVentas*> lineas;
    for (const Linea& l : c.lineas) {
      TRengVentas* r = AgregarRenglon(QString::fromLatin1(l.codigo), Currency(l.cantidad));
      // Set after adding the line, so that the case's values replace those the line was added
      // with. With 12 per package, a line of 24 is whole packages, 30 leaves a remainder and 6
      // falls short; only the first takes a kind 3 by package.
      r->UnidadesPorBulto = Currency(l.bulto);
      r->TopeDescuentoPromociones = Currency(l.tope);
      lineas.push_back(r);
    }
    if (c.antesDeCorrer) c.antesDeCorrer(lineas);
    Correr();
    for (size_t i = 0; i < lineas.size(); ++i) {
      SCOPED_TRACE(i);
      const TRengVentas& r = *lineas[i];
      const Esperado& e = c.esperado[i];
      EXPECT_EQ(r.PromotionPorc(), e.porc);
      EXPECT_EQ(r.PromotionValue(), e.valor);
      EXPECT_EQ(r.sMediosPago, e.conMedios ? medios : QString());
      // A surcharge counts as a promotion too, hence the test for zero and not for a positive
      // value. The row must have an identity and an amount exactly when the line has a percentage
      // or an amount.
      const bool con = !e.porc.EsCero() || !e.valor.EsCero();
      EXPECT_EQ(Texto(r, QStringLiteral("idPromocion")).isEmpty(), !con);
      EXPECT_EQ(Columna(r, QStringLiteral("rPromociones")).EsCero(), !con);
    }
  }
}

TEST_F(Motor, GiftCardYCongeladas) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(2));
  const QString id =
      AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10}});
  // The promotion row is valid, so the gift card alone explains the empty result; the run after
  // the reset below confirms it by giving the 10 %.
  venta->GiftCardAplicada = std::make_unique<TGiftcards>();
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());
  EXPECT_TRUE(Columna(*r, QStringLiteral("rPromociones")).EsCero());

  venta->GiftCardAplicada.reset();
  Correr();
  ASSERT_EQ(r->PromotionPorc(), Currency(10));
  // Once the payment is accepted the charged promotions stay, whatever the rows say.
  venta->PromocionesCongeladas = true;
  // An ordinary run would now remove the 10 %, because the inactive row no longer passes the
  // checks. That it stays shows that the freeze came first.
  EditarPromocion(id, {{"bactivo", QStringLiteral("F")}});
  // Emptied so that the check below sees only the frozen run, which must not refresh the totals at
  // all.
  motivosTotales.clear();
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(10));
  EXPECT_TRUE(motivosTotales.empty());
  EXPECT_FALSE(venta->AplicandoPromociones);
}

// Two early returns are compared. Without lines the run shows no panel and refreshes no totals;
// without customers it shows no panel either but does end with the closing refresh.
TEST_F(Motor, SinRenglonesOSinClientesSoloLaCapaExterior) {
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10}});
  // Cleared first, so that the text found afterwards must have been written by this run, which had
  // nothing else to do.
  venta->OrigenBroadcast.clear();
  Correr();
  EXPECT_EQ(vista.Paneles.size(), 0u);
  EXPECT_EQ(vista.Inicios, 0);
  EXPECT_TRUE(motivosTotales.empty());  // no lines: no totals display
  EXPECT_EQ(venta->OrigenBroadcast, QStringLiteral("Desde Aplicar Promociones"));

  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(2));
  // A complete run for contrast: it opens one panel, and each start is matched by an end. The
  // counts stay as they are in the next run, which returns early.
  Correr();
  EXPECT_EQ(vista.Paneles.size(), 1u);
  EXPECT_EQ(vista.Fines, vista.Inicios);
  ASSERT_EQ(r->PromotionPorc(), Currency(10));
  // An empty customers table stops the run before it clears the old promotions, so the line keeps
  // the 10 % it had.
  Clientes.EmptyTable();
  motivosTotales.clear();
  Correr();
  EXPECT_EQ(vista.Paneles.size(), 1u);
  EXPECT_EQ(vista.Fines, vista.Inicios);
  EXPECT_EQ(r->PromotionPorc(), Currency(10));  // not cleared either
  EXPECT_EQ(motivosTotales, std::vector<QString>{QStringLiteral("después de Aplicar Promociones")});
}

// Rows of kinds 2, 3, 5, 6, 7, 8 and 9 compete for three lines, so that a run which built on the
// results of the previous one would be likely to change some column.
TEST_F(Motor, DosCorridasIgualesYUnaPromocionQueSeVa) {
  AgregarRenglon(QStringLiteral("100"), Currency(6));
  TRengVentas* b = AgregarRenglon(QStringLiteral("200"), Currency(3));
  AgregarRenglon(QStringLiteral("700"), Currency(7));
  const QString umbral = AgregarPromocion(2, {{"cond1rmonto", 100}, {"bonif1rporcentaje", 3}});
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 15}});
  const QString fijo = AgregarPromocion(7, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rmonto", 4}});
  AgregarPromocion(6, {{"cond1itiporef", 4}, {"cond1idref", P("700")}, {"cond1rcantidad", 3}, {"bonif1rmonto", 2}});
  AgregarPromocion(9, {{"cond1itiporef", 4}, {"cond1rcantidad", 6}, {"bonif1rporcentaje", 20}});
  AgregarPromocion(5, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"cond1rcantidad", 1},
                       {"cond2itiporef", 4}, {"cond2idref", P("700")}, {"cond2rcantidad", 2},
                       {"bonif1rporcentaje", 25}});
  AgregarPromocion(8, {{"cond1itiporef", 4}, {"cond1rcantidad", 3}, {"bonif1rcantidad", 1}});
  AgregarPromocion(6, {{"cond1itiporef", 5}, {"cond1idref", kFamilia}, {"cond1rcantidad", 4}, {"bonif1rmonto", 8}});
  Correr();
  // Whole rows are compared rather than a few fields, so a drift in any column of any line fails
  // the test.
  const auto primera = Filas();
  const Currency total = venta->TotalVenta;
  Correr();
  EXPECT_EQ(Filas(), primera);
  EXPECT_EQ(venta->TotalVenta, total);

  // The fixed amount goes away: the line is left with the kind 2 alone, and its row and the
  // totals with it.
  const Currency antes = Columna(*b, QStringLiteral("rPromociones"));
  ASSERT_TRUE(Promociones.Locate(QStringLiteral("id"), fijo));
  Promociones.Delete();
  Correr();
  EXPECT_EQ(b->PromotionValue(), Currency());
  EXPECT_EQ(b->PromotionPorc(), Currency(3));
  EXPECT_LT(Columna(*b, QStringLiteral("rPromociones")), antes);
  EXPECT_LT(total, venta->TotalVenta);
  // A row edited between runs is read again (the engine keeps the rows while the table is unchanged).
  EditarPromocion(umbral, {{"bonif1rporcentaje", 4}});
  Correr();
  EXPECT_EQ(b->PromotionPorc(), Currency(4));
  Promociones.EmptyTable();
  AgregarPromocion(0, {});  // a row keeps the run going past its early return
  // Nothing gives a discount any more, yet the run still has to write: the 4 % left by the
  // previous run must disappear from the row and from the sale's total.
  Correr();
  EXPECT_TRUE(Columna(*b, QStringLiteral("rPromociones")).EsCero());
  EXPECT_TRUE(venta->TotalPromociones.EsCero());
}

// The row takes 50 off the price itself, and the product costs 10, so the run throws. The
// exception must reach the caller, but only after the run has undone its own temporary state.
TEST_F(Motor, UnaFallaDentroDeLaCorridaCierraYLlegaAlLlamador) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(2));
  AgregarPromocion(3, {{"cond1itiporef", 4},
                       {"cond1idref", P("100")},
                       {"bonif1rmonto", 50},
                       {"baplicasobreelprecio", QStringLiteral("T")}});
  EXPECT_THROW(Correr(), Excepcion);
  // The closing steps hold on the failing path as well: the flag is down, the table's controls are
  // enabled again, the panel's start has its end and the closing totals refresh has taken place.
  EXPECT_FALSE(venta->AplicandoPromociones);
  EXPECT_FALSE(tblRenglones.ControlsDisabled());
  EXPECT_EQ(vista.Paneles.size(), 1u);
  EXPECT_EQ(vista.Fines, vista.Inicios);
  EXPECT_EQ(motivosTotales, std::vector<QString>{QStringLiteral("después de Aplicar Promociones")});
  // The price is as before the run; the failed reduction left nothing half applied.
  EXPECT_EQ(r->Price(), M("10"));
}

TEST_F(Motor, UnEscaneoDuranteLaCorridaSeAgregaDespues) {
  AgregarRenglon(QStringLiteral("100"));
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rporcentaje", 10}});
  // Starts as true so that the EXPECT_FALSE below passes only if the queued call really ran and
  // found the flag down.
  bool aplicandoAlAgregar = true;
  // A scan arrives while the run is under way: the run does not take it in.
  motor->Ganchos.PagosVenta = [&] {
    // The hook is called from within the run. A queued connection posts the work to the sale's
    // event loop instead of doing it here, as a direct call would, adding the line in the middle
    // of the run.
    QMetaObject::invokeMethod(
        venta.get(),
        [&] {
          aplicandoAlAgregar = venta->AplicandoPromociones;
          AgregarRenglon(QStringLiteral("200"));
          // The new line gets its promotion from this second run, since the one under way when the
          // scan arrived did not see it.
          Correr();
        },
        Qt::QueuedConnection);
    // The hook works once. The run started by the queued call would otherwise queue another scan,
    // and so on.
    motor->Ganchos.PagosVenta = nullptr;
    return std::vector<TPagoVenta>();
  };
  Correr();
  // Still one line: the scan is waiting, and the run ended without letting it in. Procesar then
  // delivers it.
  EXPECT_EQ(venta->Renglones().size(), 1u);
  Procesar();
  ASSERT_EQ(venta->Renglones().size(), 2u);
  EXPECT_FALSE(aplicandoAlAgregar);
  // The promotion names product 200 only, so the 10 % on the last line proves that the later run
  // took the scanned line into account.
  EXPECT_EQ(venta->Renglones().back()->PromotionPorc(), Currency(10));
}
