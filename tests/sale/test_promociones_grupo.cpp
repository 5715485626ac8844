// The group promotion kinds over the sale fixture: kind 4 by product, promotion text and family
// (the fraction branch, a group that already carries more), kind 5 with its partner by product
// and by family (found whatever the case of its id), kind 6 by family (shares, lines already
// promoted, the price lowered once) and kind 8 (the cheapest units, its counting by reference, an
// earlier percentage kept).
#include "tests/support/promociones_prueba.h"

#include "data/globales_balanza.h"

namespace {

class Grupo : public EntornoPromociones {
protected:
  void SetUp() override {
    EntornoPromociones::SetUp();
    bUsarPrecioNeto = true;  // amounts kept as given
  }
  void Vaciar() {
    venta->Reiniciar();
    Procesar();
    Promociones.EmptyTable();
  }
  void TextoDeProducto(const char* codigo, const QString& texto) {
    ASSERT_TRUE(Productos.FindKey(QStringLiteral("ixsCodProducto"), QString::fromLatin1(codigo)));
    Productos.Edit();
    Productos.FieldByName(QStringLiteral("sPromocion")).SetValue(texto);
    Productos.Post();
  }
  void FamiliaDeProducto(const char* codigo, const QString& familia) {
    ASSERT_TRUE(Productos.FindKey(QStringLiteral("ixsCodProducto"), QString::fromLatin1(codigo)));
    Productos.Edit();
    Productos.FieldByName(QStringLiteral("idFamilia")).SetValue(familia);
    Productos.Post();
  }
  QString P(const char* codigo) { return IdProducto(QString::fromLatin1(codigo)); }
  const QString kFamilia = QStringLiteral("44444444-0000-0000-0000-000000000001");
  // Families whose ids have letters, so that their case can differ.
  const QString kFamiliaX = QStringLiteral("aaaaaaaa-0000-0000-0000-00000000000a");
  const QString kFamiliaY = QStringLiteral("bbbbbbbb-0000-0000-0000-00000000000b");
};

struct Linea {
  const char* codigo;
  int cantidad;
  int precio;
};
struct Esperado {
  Currency porc, valor;
  bool identidad;
};

}  // namespace

TEST_F(Grupo, Tipos4y5) {
  struct Caso {
    const char* nombre;
    std::function<void()> promociones;
    std::vector<Linea> lineas;
    std::vector<Esperado> esperado;
  };
  TextoDeProducto("100", QStringLiteral("2X1"));
  TextoDeProducto("200", QStringLiteral("2X1"));
  TextoDeProducto("700", QStringLiteral("2X1"));
  // X in one family, two products of another for Y.
  FamiliaDeProducto("800", kFamiliaX);
  FamiliaDeProducto("300", kFamiliaY);
  FamiliaDeProducto("500", kFamiliaY);
  auto porFamilias = [&](const QString& familiaY) {
    AgregarPromocion(5, {{"cond1itiporef", 5}, {"cond1idref", kFamiliaX}, {"cond1rcantidad", 1},
                         {"cond2itiporef", 5}, {"cond2idref", familiaY}, {"cond2rcantidad", 2},
                         {"bonif1rporcentaje", 20}});
  };
  const std::vector<Caso> casos = {
      {"producto 2+1 en 7 unidades a 100",
       [&] {
         AgregarPromocion(4, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"cond1rcantidad", 2}, {"bonif1rcantidad", 1}});
       },
       {{"200", 7, 100}},
       {{{}, Currency(200), true}}},
      {"texto 2+1 sobre 2 a 50, 1 a 80 y 3 a 100",
       [&] {
         AgregarPromocion(4, {{"cond1itiporef", 7}, {"spromocion", QStringLiteral("2X1")}, {"cond1rcantidad", 2}, {"bonif1rcantidad", 1}});
       },
       {{"200", 1, 80}, {"700", 3, 100}, {"100", 2, 50}},
       {{{}, {}, true}, {{}, {}, true}, {{}, Currency(100), true}}},
      {"familia con B 0,5 en 5 unidades a 100",
       [&] {
         AgregarPromocion(4, {{"cond1itiporef", 5}, {"cond1idref", kFamilia}, {"cond1rcantidad", 1}, {"bonif1rcantidad", 0.5}});
       },
       {{"200", 5, 100}},
       {{{}, Currency(100), true}}},
      {"el grupo ya lleva más que la oferta",
       [&] {
         AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("200")}, {"bonif1rporcentaje", 50}});
         AgregarPromocion(4, {{"cond1itiporef", 7}, {"spromocion", QStringLiteral("2X1")}, {"cond1rcantidad", 2}, {"bonif1rcantidad", 1}});
       },
       {{"200", 3, 100}},
       {{Currency(50), {}, true}}},
      {"A+B: 1 X con 1 Y",
       [&] {
         AgregarPromocion(5, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"cond1rcantidad", 1},
                              {"cond2itiporef", 4}, {"cond2idref", P("200")}, {"cond2rcantidad", 2},
                              {"bonif1rporcentaje", 20}});
       },
       {{"100", 1, 10}, {"200", 1, 100}},
       {{}, {}}},
      {"A+B: 1 X con 2 Y",
       [&] {
         AgregarPromocion(5, {{"cond1itiporef", 4}, {"cond1idref", P("100").toLower()}, {"cond1rcantidad", 1},
                              {"cond2itiporef", 4}, {"cond2idref", P("200")}, {"cond2rcantidad", 2},
                              {"bonif1rporcentaje", 20}});
       },
       {{"100", 1, 10}, {"200", 2, 100}},
       {{Currency(20), {}, true}, {Currency(20), {}, true}}},
      {"A+B por familias: 1 X con 2 Y",
       [&] { porFamilias(kFamiliaY); },
       {{"800", 1, 30}, {"300", 2, 50}},
       {{Currency(20), {}, true}, {Currency(20), {}, true}}},
      // The partner is one line with the quantity, not the family's units added up.
      {"A+B por familias: los 2 Y en dos renglones",
       [&] { porFamilias(kFamiliaY); },
       {{"800", 1, 30}, {"300", 1, 50}, {"500", 1, 20}},
       {{}, {}, {}}},
      // X finds its partner whatever the case of the id; the Y line's own selection compares
      // the ids as they are, so it takes nothing.
      {"A+B por familias: el socio sin distinguir mayúsculas",
       [&] { porFamilias(kFamiliaY.toUpper()); },
       {{"800", 1, 30}, {"300", 2, 50}},
       {{Currency(20), {}, true}, {}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vaciar();
    c.promociones();
    std::vector<TRengVentas*> lineas;
    for (const Linea& l : c.lineas) {
      TRengVentas* r = AgregarRenglon(QString::fromLatin1(l.codigo), Currency(l.cantidad), Currency(l.precio));
      r->sPromocion = QStringLiteral("2X1");  // as the adding routine copies it from the product
      r->Recalcular();
      lineas.push_back(r);
    }
    Correr();
    for (size_t i = 0; i < lineas.size(); ++i) {
      SCOPED_TRACE(i);
      const TRengVentas& r = *lineas[i];
      EXPECT_EQ(r.PromotionPorc(), c.esperado[i].porc);
      EXPECT_EQ(r.PromotionValue(), c.esperado[i].valor);
      EXPECT_EQ(Texto(r, QStringLiteral("idPromocion")).isEmpty(), !c.esperado[i].identidad);
    }
  }
}

TEST_F(Grupo, Tipo6PorFamilia) {
  AgregarPromocion(6, {{"cond1itiporef", 5}, {"cond1idref", kFamilia}, {"cond1rcantidad", 3}, {"bonif1rmonto", 30}});
  TRengVentas* a = AgregarRenglon(QStringLiteral("100"), Currency(2));
  TRengVentas* b = AgregarRenglon(QStringLiteral("200"), Currency(2));
  Correr();
  // One group of 3 over 4 units: round(3 × 2 / 4) = 2 (ties to even), then the remaining 1.
  EXPECT_EQ(a->PromotionValue(), Currency(20));
  EXPECT_EQ(b->PromotionValue(), Currency(10));

  // A kind 2 applied earlier in the run leaves every line out of the group.
  AgregarPromocion(2, {{"cond1rmonto", 1}, {"bonif1rporcentaje", 1}});
  Correr();
  for (TRengVentas* r : {a, b}) {
    EXPECT_EQ(r->PromotionPorc(), Currency(1));
    EXPECT_EQ(r->PromotionValue(), Currency());
  }
}

TEST_F(Grupo, Tipo6BajaElPrecioUnaSolaVez) {
  AgregarPromocion(6, {{"cond1itiporef", 5},
                       {"cond1idref", kFamilia},
                       {"cond1rcantidad", 3},
                       {"bonif1rmonto", 30},
                       {"baplicasobreelprecio", QStringLiteral("T")}});
  TRengVentas* r = AgregarRenglon(QStringLiteral("200"), Currency(3));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Correr();
    EXPECT_EQ(r->Price(), Currency(90));
    EXPECT_EQ(r->PrecioUnitSinPromocion, Currency(100));
    EXPECT_EQ(Columna(*r, QStringLiteral("rPrecioU")), Currency(90));
  }
}

TEST_F(Grupo, Tipo8ElMasBarato) {
  TextoDeProducto("100", QStringLiteral("LLEVA3"));
  struct Caso {
    const char* nombre;
    int ref;
    std::vector<Linea> lineas;
    std::vector<Currency> valores;
  };
  const std::vector<Caso> casos = {
      {"3x1 en unidades a 30, 10 y 20", 4, {{"800", 1, 30}, {"100", 1, 10}, {"700", 1, 20}}, {{}, Currency(10), {}}},
      {"seis unidades, producto", 4, {{"100", 6, 10}}, {Currency(10)}},
      {"seis unidades, bulto", 6, {{"100", 6, 10}}, {Currency(10)}},
      {"seis unidades, familia", 5, {{"100", 6, 10}}, {Currency(20)}},
      {"seis unidades, texto", 7, {{"100", 6, 10}}, {Currency(20)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Vaciar();
    AgregarPromocion(8, {{"cond1itiporef", c.ref},
                         {"cond1idref", c.ref == 5 ? kFamilia : P("999")},
                         {"spromocion", QStringLiteral("LLEVA3")},
                         {"cond1rcantidad", 3},
                         {"bonif1rcantidad", 1}});
    std::vector<TRengVentas*> lineas;
    for (const Linea& l : c.lineas)
      lineas.push_back(AgregarRenglon(QString::fromLatin1(l.codigo), Currency(l.cantidad), Currency(l.precio)));
    Correr();
    for (size_t i = 0; i < lineas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lineas[i]->PromotionValue(), c.valores[i]);
    }
  }

  // An earlier percentage stays beside the free units.
  Vaciar();
  AgregarPromocion(3, {{"cond1itiporef", 4}, {"cond1idref", P("100")}, {"bonif1rporcentaje", 10}});
  const QString id = AgregarPromocion(8, {{"cond1itiporef", 4}, {"cond1rcantidad", 3}, {"bonif1rcantidad", 1}});
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(3));
  Correr();
  EXPECT_EQ(r->PromotionPorc(), Currency(10));
  EXPECT_EQ(r->PromotionValue(), Currency(10));
  EXPECT_EQ(r->idPromocion(), id);
}
