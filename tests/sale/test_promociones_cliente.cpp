// The customer promotion (kind 0) over the sale fixture: the best of the type's and the
// customer's rows, a surcharge met later, a customer without a type, the percentage added to a
// line's, an amount line's record, the affiliate's payments, the line's cap and the affiliate
// promotion that waits for a payment or the affiliate.
#include "tests/support/promociones_prueba.h"

#include "sale/promotions/upromocioncliente.h"

namespace {

class Cliente : public EntornoPromociones {
protected:
  QString PromocionCliente(int ref, const QString& idRef, double porcentaje) {
    return AgregarPromocion(0, {{"cond1itiporef", ref}, {"cond1idref", idRef}, {"bonif1rporcentaje", porcentaje}});
  }
  QString P(const char* codigo) { return IdProducto(QString::fromLatin1(codigo)); }
  QString C(const char* codigo) { return IdCliente(QString::fromLatin1(codigo)); }
};

}  // namespace

TEST_F(Cliente, LaMejorDelTipoYDelCliente) {
  const QString mayorista = AgregarTipoCliente(QStringLiteral("Mayorista"));
  AsignarTipoCliente(QStringLiteral("2"), mayorista);
  PromocionCliente(1, mayorista, 5);
  const QString diez = PromocionCliente(0, C("2"), 10);
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(2));
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(10));
  EXPECT_EQ(r->idPromocion(), diez);
  EXPECT_EQ(venta->PorcentajePromocionCliente, Currency(10));
  EXPECT_EQ(motivosTotales.front(), QStringLiteral("después de aplicar promoción tipo 0"));

  const QString recargo = PromocionCliente(0, C("2"), -3);
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(-3));
  EXPECT_EQ(r->idPromocion(), recargo);

  // Without a customer type nothing applies, not even a row naming the customer.
  AsignarTipoCliente(QStringLiteral("2"), QString());
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());
  EXPECT_TRUE(Columna(*r, QStringLiteral("rPromociones")).EsCero());
}

TEST_F(Cliente, SeSumaALoQueLlevaElRenglon) {
  const QString tipo = AgregarTipoCliente(QStringLiteral("Minorista"));
  AsignarTipoCliente(QStringLiteral("1"), tipo);
  const QString cliente = PromocionCliente(1, tipo, 10);
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 15}});
  const QString monto = AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rmonto", 10}});
  TRengVentas* porcentaje = AgregarRenglon(QStringLiteral("100"), Currency(2));
  TRengVentas* importe = AgregarRenglon(QStringLiteral("200"), Currency(2));
  Correr();
  EXPECT_EQ(porcentaje->PromotionPorc(), Currency(25));
  EXPECT_FALSE(porcentaje->PromocionCliente.bEncontrada);
  // The amount line keeps its promotion and its identity; the customer's share is recorded on it.
  // 10 off each of the two units, net of the 10.5 %: 20 / 1.105.
  EXPECT_EQ(importe->PromotionValue(), *Currency::DesdeTexto(QStringLiteral("18.0995")));
  EXPECT_EQ(importe->idPromocion(), monto);
  EXPECT_EQ(importe->PromotionPorc(), Currency(10));
  ASSERT_TRUE(importe->PromocionCliente.bEncontrada);
  EXPECT_EQ(importe->PromocionCliente.id, cliente);
  // On the rows' basis: the line's amount net of VAT (10.5 %) less the amount it keeps, itself net.
  // (200 / 1.105 - 18.0995) × 10 %.
  EXPECT_NEAR(importe->PromocionCliente.rImporte, 16.2896, 1e-4);
  EXPECT_TRUE(importe->PromocionConImpuestos);
}

TEST_F(Cliente, AfiliadoTopeYEspera) {
  const QString afiliados = AgregarTipoCliente(QStringLiteral("AFILIADOS.txt"));
  const QString comun = AgregarTipoCliente(QStringLiteral("Comun"));
  AsignarTipoCliente(QStringLiteral("1"), afiliados);
  const QString idAfiliado = PromocionCliente(1, afiliados, 10);
  GuardarPromocionEnBase(idAfiliado);
  EXPECT_EQ(ContarPromocionesAfiliado(), 1);
  EXPECT_EQ(ContarPromocionesAfiliado(idAfiliado), 1);
  EXPECT_EQ(ContarPromocionesAfiliado(QStringLiteral("x' OR '1'='1")), 0);
  TRengVentas* r = AgregarRenglon(QStringLiteral("200"), Currency(10));
  r->TopeDescuentoPromociones = Currency(5);

  // No payment and no affiliate yet: the customer promotion waits.
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());

  struct Caso {
    const char* nombre;
    std::vector<TPagoVenta> pagos;
    Currency porc;
    Currency proporcion;
  };
  const QString cc = QStringLiteral("tarjetacuentacorriente");
  const std::vector<Caso> casos = {
      {"600 efectivo y 400 en cuenta", {{QStringLiteral("efectivo"), Currency(600)}, {cc, Currency(400)}}, Currency(10),
       *Currency::DesdeTexto(QStringLiteral("0.6"))},
      {"todo en cuenta", {{cc, Currency(1000)}}, Currency(), Currency(1)},
      {"sin cuenta corriente", {{QStringLiteral("efectivo"), Currency(1000)}}, Currency(10), Currency(1)},
  };
  venta->CodigoAfiliado = QStringLiteral("A-123");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    pagos = c.pagos;
    Correr();
    // The cap of 5 does not stop an affiliate promotion.
    EXPECT_EQ(r->PromotionPorc(), c.porc);
    EXPECT_EQ(venta->ProporcionPromocionCliente, c.proporcion);
  }

  // An ordinary promotion respects the cap; a payment lets it run.
  venta->CodigoAfiliado.clear();
  pagos = {{QStringLiteral("efectivo"), Currency(1000)}};
  AsignarTipoCliente(QStringLiteral("1"), comun);
  PromocionCliente(1, comun, 10);
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency());
  r->TopeDescuentoPromociones = Currency(10);
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(10));
}
