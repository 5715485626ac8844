// The promotions panel's content: one entry per promotion id with the sum, the amounts with or
// without VAT, a customer promotion beside the line's own, no promotion, entries without a
// legend, the ticket's sums by description, and the rule of the panel's button.
#include "tests/support/promociones_prueba.h"

#include "data/globales.h"
#include "data/globales_textos.h"

namespace {

// Tests here build lines and promotions, call Correr, and then read the panel states the test view
// collected in vista.Paneles, so what is checked is the text and flags handed to the view.
class Panel : public EntornoPromociones {
protected:
  QString P(const char* codigo) { return IdProducto(QString::fromLatin1(codigo)); }
  // Needs at least one recorded state, as back() on an empty vector is undefined. The reference
  // points into the vector, so it should be read before another run can add a state.
  const TEstadoPanelPromociones& Ultimo() { return vista.Paneles.back(); }
  static QString Importe(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }
};

}  // namespace

TEST_F(Panel, UnaEntradaPorPromocionConLaSuma) {
  // The legend is given in lower case with outer spaces, so the expected DIEZ POR CIENTO proves
  // both trimming and upper-casing.
  const QString id = AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10},
                                         {"sleyendaticket", QStringLiteral(" diez por ciento ")}});
  // Two lines of the same product take the same promotion, which must give one entry with their
  // amounts added, not two entries.
  TRengVentas* a = AgregarRenglon(QStringLiteral("100"), Currency(2));
  TRengVentas* b = AgregarRenglon(QStringLiteral("100"), Currency(3));
  Correr();
  ASSERT_FALSE(vista.Paneles.empty());
  const TEstadoPanelPromociones& e = Ultimo();
  ASSERT_EQ(e.Entradas.size(), 1u);
  EXPECT_EQ(e.Entradas[0].Nombre, QStringLiteral("pnlPromo") + QString(id).remove(QLatin1Char('-')));
  EXPECT_EQ(e.Entradas[0].Leyenda, QStringLiteral("DIEZ POR CIENTO"));
  // The row keeps rPromociones net, so the 21 % VAT is put back before comparing with what the
  // customer reads.
  const double suma =
      (Columna(*a, QStringLiteral("rPromociones")).ADouble() + Columna(*b, QStringLiteral("rPromociones")).ADouble()) *
      1.21;
  EXPECT_EQ(e.Entradas[0].Importe, Importe(suma));
  EXPECT_TRUE(e.TituloVisible);
  EXPECT_FALSE(e.SinPromocionesVisible);
  EXPECT_EQ(e.ColorBoton, kColorBotonConPromociones);
}

TEST_F(Panel, ConOSinIVASegunClienteYEmpresa) {
  // 11 per unit on 11 units is 121 with VAT, 100 net in the line's row.
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rmonto", 11}});
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(11), Currency(20));
  struct Caso {
    const char* cliente;
    double esperado;
  } const casos[] = {{"1", 121}, {"3", 100}};
  // The same line is run again for each customer. Its row stays at 100 net both times, so only the
  // amount shown changes: 100 x 1.21 = 121 for customer 1, the bare 100 for customer 3. A single
  // entry of 100 on the second pass also shows that sums don't carry over between runs.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cliente);
    ElegirCliente(QString::fromLatin1(c.cliente));
    Correr();
    ASSERT_EQ(Columna(*r, QStringLiteral("rPromociones")), Currency(100));
    ASSERT_EQ(Ultimo().Entradas.size(), 1u);
    EXPECT_EQ(Ultimo().Entradas[0].Importe, Importe(c.esperado));
  }
}

TEST_F(Panel, PromocionDelClienteEnSuPropiaEntrada) {
  const QString tipo = AgregarTipoCliente(QStringLiteral("Minorista"));
  AsignarTipoCliente(QStringLiteral("3"), tipo);  // registered: amounts as stored
  // No ticket legend is set here, and the entry is expected to show the description in its place.
  AgregarPromocion(0, {{"cond1itiporef", 1}, {"cond1idref", tipo}, {"bonif1rporcentaje", 10},
                       {"sdescripcion", QStringLiteral("Cliente minorista")}});
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rmonto", 11},
                       {"sleyendaticket", QStringLiteral("Once por unidad")}});
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(11), Currency(20));
  Correr();
  ASSERT_TRUE(r->PromocionCliente.bEncontrada);
  const TEstadoPanelPromociones& e = Ultimo();
  ASSERT_EQ(e.Entradas.size(), 2u);
  EXPECT_EQ(e.Entradas[0].Leyenda, QStringLiteral("CLIENTE MINORISTA"));
  EXPECT_EQ(e.Entradas[0].Importe, Importe(r->PromocionCliente.rImporte));
  EXPECT_EQ(e.Entradas[1].Leyenda, QStringLiteral("ONCE POR UNIDAD"));
  // The row's rPromociones holds both promotions together, so the customer's share is taken off to
  // leave the line's own part; otherwise it would count in both entries.
  EXPECT_EQ(e.Entradas[1].Importe,
            Importe(Columna(*r, QStringLiteral("rPromociones")).ADouble() - r->PromocionCliente.rImporte));
}

TEST_F(Panel, SinPromocionesYEntradasSinLeyenda) {
  AgregarRenglon(QStringLiteral("100"), Currency(2));
  // The promotion names product 200 while the sale holds only product 100, so the table has a
  // promotion but no line matches it.
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rporcentaje", 10}});
  Correr();
  ASSERT_FALSE(vista.Paneles.empty());
  EXPECT_TRUE(Ultimo().Entradas.empty());
  EXPECT_TRUE(Ultimo().SinPromocionesVisible);
  EXPECT_FALSE(Ultimo().TituloVisible);
  EXPECT_EQ(Ultimo().ColorBoton, kColorBotonSinPromociones);

  // An element without a legend or without an amount shows no entry but switches the labels.
  PromocionesArray lista;
  SumarPromocionPanel(QStringLiteral("a-1"), lista, 5, QString());
  SumarPromocionPanel(QStringLiteral("b-2"), lista, 0, QStringLiteral("cero"));
  // The title and the button colour follow the list having elements, not the entries drawn: two
  // elements go in, none is displayed, and the panel still counts as having promotions.
  const TEstadoPanelPromociones e = MostrarPanelPromocion(lista);
  EXPECT_TRUE(e.Entradas.empty());
  EXPECT_TRUE(e.TituloVisible);
  EXPECT_FALSE(e.SinPromocionesVisible);
  EXPECT_EQ(e.ColorBoton, kColorBotonConPromociones);
}

TEST(SumasDePromociones, PorIdYPorDescripcion) {
  PromocionesArray panel;
  // Ids are matched trimmed and upper-cased, so both calls reach one element: 10 + 5 = 15. The
  // first legend stays and the later one is ignored.
  SumarPromocionPanel(QStringLiteral(" ab-1 "), panel, 10, QStringLiteral(" dos x uno "));
  SumarPromocionPanel(QStringLiteral("AB-1"), panel, 5, QStringLiteral("otra"));
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0].idPromocion, QStringLiteral("AB-1"));
  EXPECT_EQ(panel[0].sLeyenda, QStringLiteral("DOS X UNO"));
  EXPECT_EQ(panel[0].rImporte, 15);

  PromocionesArray ticket;
  // The ticket's sums are keyed by description instead of id, with the same normalising: 3 + 4 = 7
  // under PROMO BEBIDAS, while Otra opens a second element.
  SumarPromocion(QStringLiteral("Promo Bebidas"), ticket, 3);
  SumarPromocion(QStringLiteral(" PROMO BEBIDAS"), ticket, 4);
  SumarPromocion(QStringLiteral("Otra"), ticket, 1);
  ASSERT_EQ(ticket.size(), 2u);
  EXPECT_EQ(ticket[0].sDescripcion, QStringLiteral("PROMO BEBIDAS"));
  EXPECT_EQ(ticket[0].rImporte, 7);
}

TEST(BotonDePromociones, Regla) {
  struct Caso {
    bool promociones, notificaciones;
    // With the notices showing, both results are false whatever the panel's state. Without them
    // the panel toggles, and the quick buttons show exactly when it ends up hidden.
    bool promocionesDespues, botonesDespues;
  } const casos[] = {
      {false, false, true, false},  // shows the panel
      {true, false, false, true},   // hides it: the quick-access buttons come back
      {false, true, false, false},  // the notices stay, the buttons stay hidden
      {true, true, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.promociones << c.notificaciones);
    const TVisibilidadPromociones v = actMainMostrarPromocionesExecute(c.promociones, c.notificaciones);
    EXPECT_EQ(v.Promociones, c.promocionesDespues);
    EXPECT_EQ(v.Notificaciones, c.notificaciones);
    EXPECT_EQ(v.BotonesRapidos, c.botonesDespues);
    EXPECT_EQ(v.ColorBoton, kColorBotonPresionado);
  }
}
