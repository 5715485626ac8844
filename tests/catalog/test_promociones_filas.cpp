// The promotion row: the type, kind and payment-media tables the list, the editor and the engine
// share, the bonus rule, the references stored as null, the writer of the columns (with and
// without the optional ones) and the summary of every type and product-side choice.
#include "catalog/upromociones_filas.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "sale/promotions/umotorpromociones.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

namespace {

// The expected texts contain accented letters, so they are decoded explicitly as UTF-8 instead of
// relying on an implicit conversion.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(PromocionesFilas, LasTablasCompartidas) {
  const QStringList& tipos = TiposPromocion();
  // Fatal because the checks below take the first, the last and a middle element, which a shorter
  // list would not have.
  ASSERT_EQ(tipos.size(), kCantidadTiposPromocion);
  EXPECT_EQ(tipos.first(), U("General - Descuento por cliente"));
  // A type is known by its position, and that number is what a promotion row stores in iTipo.
  // Moving an entry would give existing rows another meaning.
  EXPECT_EQ(tipos.at(4), U("Por Producto - Promocion AxB"));
  EXPECT_EQ(tipos.last(), U("Global - Cantidad / Bulto"));
  EXPECT_EQ(NombreTipoPromocion(5), U("Por Producto - Promocion A+B"));
  // One step outside the list at either end: -1 and 10 give an empty name instead of reading past
  // it.
  EXPECT_TRUE(NombreTipoPromocion(-1).isEmpty());
  EXPECT_TRUE(NombreTipoPromocion(10).isEmpty());
  // The order counts as much as the codes: the tick marks are an array indexed by these positions.
  EXPECT_EQ(MediosPagoPromocion().join(','),
            U("EFECTIVO,DEBITO,CREDITO,QR,MPPOINT,CTACTE,GIFTCARD,CLOVER,CHEQUE,TRANSFERENCIA"));
  // Stored data: the ids the engine compares with must never change.
  EXPECT_STREQ(kIdMedioEfectivo, "6bf31da0-c472-445d-8f63-09c8f9d9eeae");
  EXPECT_STREQ(kIdMedioDebito, "f50bfd59-df72-4f42-b1e3-642f4476c7fe");
}

TEST(PromocionesFilas, MediosDePago) {
  // Builds the tick array from positions. The braces set every mark to false first, so only the
  // listed ones are on.
  auto marcados = [](std::initializer_list<int> Posiciones) {
    TMediosPagoMarcados m{};
    for (int p : Posiciones) m[size_t(p)] = true;
    return m;
  };
  struct Caso {
    const char* nombre;
    bool limitado;
    TMediosPagoMarcados marcados;
    const char* texto;
  } casos[] = {
      {"efectivo y credito", true, marcados({2, 0}), "EFECTIVO,CREDITO"},
      {"mppoint y clover", true, marcados({4, 7}), "MPPOINT,CLOVER"},
      {"ninguno marcado", true, marcados({}), ""},
      {"sin limite con marcados", false, marcados({0, 1, 9}), ""},
      {"todos", true, marcados({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       "EFECTIVO,DEBITO,CREDITO,QR,MPPOINT,CTACTE,GIFTCARD,CLOVER,CHEQUE,TRANSFERENCIA"},
  };
  // The first case ticks 2 before 0 and still expects "EFECTIVO,CREDITO", so the text follows the
  // table's order. "No limit" and "limited with nothing ticked" both give an empty text, and the
  // text alone cannot tell them apart.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString texto = GuardarMediosDePago(c.limitado, c.marcados);
    EXPECT_EQ(texto, QLatin1String(c.texto));
    // Reading back is checked only with the limit on: without it the ticks 0, 1 and 9 are dropped
    // when saving and cannot return.
    if (c.limitado) {
      EXPECT_EQ(CargarMediosDePago(texto), c.marcados);
    }
  }
  // Only exact codes tick: an unknown one and another case are ignored.
  EXPECT_EQ(CargarMediosDePago(QStringLiteral("clover,CLOVER,VALE")), marcados({7}));
  // A null text, as an empty column would give, ticks nothing.
  EXPECT_EQ(CargarMediosDePago(QString()), marcados({}));
}

// A surcharge is a discount with the sign turned, and the value goes to just one of the two fields
// while the other stays at 0. So 10 % of surcharge gives a percentage of -10, and 20 pesos of
// surcharge gives an amount of -20.
TEST(PromocionesFilas, BonificacionYReferencias) {
  struct Caso {
    double valor;
    bool pesos, recargo;
    double porcentaje, monto;
  } casos[] = {
      {10, false, true, -10, 0}, {50, true, false, 0, 50}, {15, false, false, 15, 0}, {20, true, true, 0, -20}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.valor << " pesos " << c.pesos << " recargo " << c.recargo);
    const TBonificacionPromocion b = ValorBonificacion(c.valor, c.pesos, c.recargo);
    EXPECT_EQ(b.Porcentaje, c.porcentaje);
    EXPECT_EQ(b.Monto, c.monto);
  }
  // Anything shorter than a 36-character id becomes null, whether it is empty, the list's "TODAS"
  // entry or a text of 35 characters, one short of the limit.
  for (const QString& corta : {QString(), QStringLiteral("TODAS"), QString(35, QLatin1Char('a'))}) {
    SCOPED_TRACE(corta.toStdString());
    const QVariant v = ReferenciaPromocion(corta);
    EXPECT_TRUE(v.isNull());
  }
  EXPECT_EQ(ReferenciaPromocion(QLatin1String(kIdMedioDebito)).toString(), QLatin1String(kIdMedioDebito));
  // -1 stands for all branches. The whole entry has to be a number, so "7a" is not read as 7 but
  // falls back to -1 as well.
  EXPECT_EQ(SucursalDeEntrada(QStringLiteral("Todas")), -1);
  EXPECT_EQ(SucursalDeEntrada(QStringLiteral("7")), 7);
  EXPECT_EQ(SucursalDeEntrada(QStringLiteral("7a")), -1);
}

// A Promociones table with the columns the editor writes, the optional ones when asked.
void TablaPromociones(TMemTable& t, bool Opcionales) {
  // Dates and yes/no flags are text columns too: the writer stores dates as UTC text and flags as
  // "T" or "F".
  const char* textos[] = {
      "id",         "idEmpresa",  "sDescripcion", "sLeyendaTicket", "fVigenciaDesde", "fVigenciaHasta", "bActivo",
      "bLunes",     "bMartes",    "bMiercoles",   "bJueves",        "bViernes",       "bSabado",        "bDomingo",
      "Cond1idRef", "Cond2idRef", "Bonif1idRef",  "sPromocion",     "DeletedOn",      "UpdatedOn"};
  for (const char* c : textos) t.AddFieldDef(QLatin1String(c), TTipoCampo::Texto, 100);
  for (const char* c : {"iTipo", "Cond1iTipoRef", "Cond2iTipoRef", "Bonif1iTipoRef"})
    t.AddFieldDef(QLatin1String(c), TTipoCampo::Entero);
  for (const char* c : {"Cond1rCantidad", "Cond1rCantidadHasta", "Cond1rMonto", "Cond1rMontoHasta", "Cond2rCantidad",
                        "Bonif1rCantidad", "Bonif1rPorcentaje", "Bonif1rMonto"})
    t.AddFieldDef(QLatin1String(c), TTipoCampo::Flotante);
  // These four are the columns the writer must do without when the table lacks them. The test that
  // compares field counts expects a difference of exactly 4, so a column added here changes that
  // number.
  if (Opcionales) {
    t.AddFieldDef(QStringLiteral("iListaDePrecios"), TTipoCampo::Entero);
    t.AddFieldDef(QStringLiteral("idSucursal"), TTipoCampo::Entero);
    t.AddFieldDef(QStringLiteral("bAplicaSobreElPrecio"), TTipoCampo::Texto, 1);
    t.AddFieldDef(QStringLiteral("sMediosPago"), TTipoCampo::Texto, 200);
  }
  t.CreateTable();
  t.Open();
}

TEST(PromocionesFilas, EscribeLasColumnasDeLaFila) {
  // The writer takes the company from this global, not from the promotion, so the test sets a
  // known value and puts the old one back at the end.
  const QString empresaAntes = idEmpresa;
  idEmpresa = QStringLiteral("empresa-1");
  TPromocionEditada p;
  p.iTipo = 5;
  p.sDescripcion = QStringLiteral("Combo");
  p.sLeyendaTicket = QStringLiteral("COMBO");
  // Local times; the row is expected to hold them converted to UTC.
  p.Desde = QDateTime(QDate(2026, 3, 1), QTime(8, 30));
  p.Hasta = QDateTime(QDate(2050, 12, 31), QTime(23, 59));
  // The week starts on Monday: the second entry is Tuesday, expected as "F" below, and the seventh
  // is Sunday, expected as "T".
  p.Dias = {true, false, true, false, true, false, true};
  p.Cond1iTipoRef = kRefProducto;
  // Exactly 36 characters, because a shorter text would not count as a reference and would be
  // stored as null.
  p.Cond1idRef = QString(36, QLatin1Char('a'));
  p.Cond2iTipoRef = kRefProducto;
  p.Cond2idRef = QString(36, QLatin1Char('b'));
  p.Cond1rCantidad = 2;
  p.Cond2rCantidad = 1;
  p.Cond1rMonto = 7;
  // Together with the surcharge flag, and with no amount in pesos asked for, this has to be stored
  // as -10 in the percentage and 0 in the amount.
  p.ValorBonif = 10;
  p.Recargo = true;
  p.iListaDePrecios = 2;
  p.bAplicaSobreElPrecio = true;
  p.idSucursal = 3;
  p.sMediosPago = QStringLiteral("QR");

  TMemTable t;
  TablaPromociones(t, true);
  t.Append();
  // The flag says that the promotion is not deleted. A moment is passed all the same, and the
  // checks at the end of this block show that neither DeletedOn nor UpdatedOn takes it.
  EscribirFilaPromocion(t, p, false, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  t.Post();
  auto v = [&](const char* c) { return t.FieldByName(QLatin1String(c)).AsVariant(); };
  EXPECT_EQ(v("idEmpresa").toString(), QStringLiteral("empresa-1"));
  EXPECT_EQ(v("iTipo").toInt(), 5);
  EXPECT_EQ(v("fVigenciaDesde").toString(), FechaAISOUTC(TFechaHora::Desde(2026, 3, 1, 8, 30)));
  EXPECT_EQ(v("fVigenciaHasta").toString(), FechaAISOUTC(TFechaHora::Desde(2050, 12, 31, 23, 59)));
  EXPECT_EQ(v("bActivo").toString(), QStringLiteral("T"));
  EXPECT_EQ(v("bMartes").toString(), QStringLiteral("F"));
  EXPECT_EQ(v("bDomingo").toString(), QStringLiteral("T"));
  EXPECT_EQ(v("Cond1idRef").toString(), p.Cond1idRef);
  // The bonus has no reference of its own in the edited promotion: its type and id are copied from
  // the first condition.
  EXPECT_EQ(v("Bonif1idRef").toString(), p.Cond1idRef);
  EXPECT_EQ(v("Bonif1iTipoRef").toInt(), kRefProducto);
  EXPECT_EQ(v("Cond2idRef").toString(), p.Cond2idRef);
  // The upper limits are not edited either; they repeat the lower ones, 2 for the quantity and 7
  // for the amount.
  EXPECT_EQ(v("Cond1rCantidadHasta").toDouble(), 2);
  EXPECT_EQ(v("Cond1rMontoHasta").toDouble(), 7);
  EXPECT_EQ(v("Bonif1rPorcentaje").toDouble(), -10);
  EXPECT_EQ(v("Bonif1rMonto").toDouble(), 0);
  // The promotion text was never set, and an empty one is stored as null.
  EXPECT_TRUE(v("sPromocion").isNull());
  EXPECT_EQ(v("iListaDePrecios").toInt(), 2);
  EXPECT_EQ(v("idSucursal").toInt(), 3);
  EXPECT_EQ(v("bAplicaSobreElPrecio").toString(), QStringLiteral("T"));
  EXPECT_EQ(v("sMediosPago").toString(), QStringLiteral("QR"));
  EXPECT_TRUE(v("DeletedOn").isNull());
  EXPECT_TRUE(v("UpdatedOn").isNull());

  // A deleted promotion on a table without the optional columns: the rest is written, and the
  // deletion moment twice.
  TMemTable sin;
  TablaPromociones(sin, false);
  // The same promotion goes on with a few changes. "TODAS" is not an id, so the first condition
  // and the bonus that copies it must both end up null while the reference type stays a family.
  p.Cond1iTipoRef = kRefFamilia;
  p.Cond1idRef = QStringLiteral("TODAS");
  p.sPromocion = QStringLiteral("VERANO");
  const QDateTime ahora(QDate(2026, 3, 2), QTime(9, 0));
  sin.Append();
  EscribirFilaPromocion(sin, p, true, ahora);
  sin.Post();
  // The writer neither fails on the missing columns nor adds them: the table still has four fewer
  // than the full one.
  EXPECT_EQ(sin.FieldCount(), t.FieldCount() - 4);
  EXPECT_EQ(sin.FieldByName(QStringLiteral("Cond1iTipoRef")).AsInteger(), kRefFamilia);
  EXPECT_TRUE(sin.FieldByName(QStringLiteral("Cond1idRef")).IsNull());
  EXPECT_TRUE(sin.FieldByName(QStringLiteral("Bonif1idRef")).IsNull());
  EXPECT_EQ(sin.FieldByName(QStringLiteral("sPromocion")).AsString(), QStringLiteral("VERANO"));
  EXPECT_EQ(sin.FieldByName(QStringLiteral("DeletedOn")).AsString(), FechaAISOUTC(TFechaHora::DesdeQDateTime(ahora)));
  EXPECT_EQ(sin.FieldByName(QStringLiteral("UpdatedOn")).AsString(), FechaAISOUTC(TFechaHora::DesdeQDateTime(ahora)));
  // The checks above are all non-fatal, so a failed one does not keep this line from running.
  idEmpresa = empresaAntes;
}

TEST(PromocionesFilas, ResumenDeCadaTipo) {
  const QString idA(36, QLatin1Char('a')), idB(36, QLatin1Char('b')), idF(36, QLatin1Char('f'));
  // The quantities 3, 2 and 1 differ on purpose, so a summary that used the wrong one would show
  // another number. Each case gets its own copy and cannot affect the next.
  auto base = [&] {
    TDatosResumenPromocion d;
    d.N = 3;
    d.N2 = 2;
    d.M = 1;
    d.Monto = 1500;
    d.Valor = 10;
    d.ClienteId = QStringLiteral("c1");
    d.ClienteNombre = QStringLiteral("Juan Perez");
    d.TipoClienteId = QStringLiteral("t1");
    d.TipoClienteNombre = QStringLiteral("Mayorista");
    d.CondVentaId = QStringLiteral("cv1");
    d.CondVentaNombre = QStringLiteral("Contado");
    d.ProductoAId = idA;
    d.ProductoANombre = QStringLiteral("Agua");
    d.ProductoBId = idB;
    d.ProductoBNombre = QStringLiteral("Pan");
    d.FamiliaId = idF;
    d.FamiliaNombre = QStringLiteral("Bebidas");
    d.TextoPromocion = QStringLiteral("VERANO");
    return d;
  };
  struct Caso {
    // lado is the product side: 0 a product, 1 a family, 2 a product by the pack, 3 a promotion
    // text. It matters for types 3, 4, 6, 7 and 8; the other types are tried with 0.
    int tipo, lado, variante;  // variante: customer, medium or units choice
    const char* texto;
    int kind;
    // An index into refs below, so the two must keep the same order. Some rows are not what the
    // text suggests: type 8 with side 0 says "cualquier producto" and still returns product A,
    // while type 9 returns no reference.
    int ref;  // 0 none, 1 product A, 2 family, 3 customer, 4 customer type, 5 cash, 6 debit, 7 sale condition
  } casos[] = {
      {0, 0, 0, "Al Cliente [Juan Perez]  aplicar un 10% de Descuento", 0, 3},
      {0, 0, 1, "Al Tipo de Cliente [Mayorista]  aplicar un 10% de Descuento", 1, 4},
      {1, 0, 0, "Al Medio de Pago [Efectivo]  aplicar un 10% de Descuento", 2, 5},
      {1, 0, 1, "Al Medio de Pago [Debito]  aplicar un 10% de Descuento", 2, 6},
      {1, 0, 2, "A la Condición de Venta [Contado]  aplicar un 10% de Descuento", 3, 7},
      {2, 0, 0, "Por un monto mayor o igual a [1500]  aplicar un 10% de Descuento", -1, 0},
      {3, 0, 0, "Al Producto [Agua]  aplicar un 10% de Descuento", 4, 1},
      {3, 1, 0, "A la Familia [Bebidas]  aplicar un 10% de Descuento", 5, 2},
      {3, 2, 0, "Al bulto del Producto [Agua]  aplicar un 10% de Descuento", 6, 1},
      {3, 3, 0, "Al Texto Promocion [VERANO]  aplicar un 10% de Descuento", 7, 0},
      {4, 0, 0, "Por Cada 3 UN. Producto [Agua] Bonificar 1 UN.", 4, 1},
      {4, 1, 0, "Por Cada 3 de la Familia [Bebidas] Bonificar 1 UN.", 5, 2},
      {4, 2, 0, "Por Cada 3 BULTO. Producto [Agua] Bonificar 1 UN.", 6, 1},
      {4, 3, 0, "Por Cada 3 del Texto Promocion [VERANO] Bonificar 1 UN.", 7, 0},
      {5, 0, 0, "Por Cada 3 UN. [Agua] + 2 UN. [Pan]  aplicar un 10% de Descuento", 4, 1},
      {6, 0, 0, "Cada 3 UN. Producto [Agua]  aplicar un 10% de Descuento", 4, 1},
      {6, 1, 0, "Cada 3 de la Familia [Bebidas]  aplicar un 10% de Descuento", 5, 2},
      {6, 2, 0, "Cada 3 BULTO. Producto [Agua]  aplicar un 10% de Descuento", 6, 1},
      {6, 3, 0, "Cada 3 del Texto Promocion [VERANO]  aplicar un 10% de Descuento", 7, 0},
      {7, 0, 0, "Cada 1 UN. Producto [Agua]  aplicar un 10% de Descuento", 4, 1},
      {7, 1, 0, "Cada 1 de la Familia [Bebidas]  aplicar un 10% de Descuento", 5, 2},
      {7, 2, 0, "Cada 1 BULTO. Producto [Agua]  aplicar un 10% de Descuento", 6, 1},
      {7, 3, 0, "Cada 1 de Texto Promocion [VERANO]  aplicar un 10% de Descuento", 7, 0},
      {8, 0, 0, "Llevando 3 (o más) de cualquier producto Bonificar 1 de los productos mas baratos.", 4, 1},
      {8, 1, 0, "Llevando 3 (o más) de la Familia [Bebidas] Bonificar 1 de los productos mas baratos.", 5, 2},
      {8, 2, 0, "Llevando 3 (o más) bultos de cualquier producto Bonificar 1 de los productos mas baratos.", 6, 1},
      {8, 3, 0, "Llevando 3 (o más) del Texto Promoción [VERANO] Bonificar 1 de los productos mas baratos.", 7, 0},
      {9, 0, 0, "Llevando 3 (o más) unidades de productos iguales aplicar un 10% de Descuento", 4, 0},
      {9, 0, 1, "Llevando 3 (o más) bultos de productos iguales aplicar un 10% de Descuento", 6, 0},
      {10, 0, 0, "Tipo de promocion no soportada", -1, 0},
  };
  const QString refs[] = {QString(),
                          idA,
                          idF,
                          QStringLiteral("c1"),
                          QStringLiteral("t1"),
                          QLatin1String(kIdMedioEfectivo),
                          QLatin1String(kIdMedioDebito),
                          QStringLiteral("cv1")};
  // Type 10 lies past the last known type and closes the table: it gets a fixed text, kind -1 and
  // an empty reference, not an error.
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << " lado " << c.lado << " variante " << c.variante);
    TDatosResumenPromocion d = base();
    d.iTipo = c.tipo;
    d.LadoProducto = c.lado;
    // The single variant goes into several fields because each type looks at its own: type 0 at
    // the customer choice, type 1 at the medium and type 9 at the units.
    d.Cliente = c.variante;
    d.Unidades = c.variante;
    // For type 1, variant 2 switches from payment medium to sale condition, while variants 0 and 1
    // stay on the medium and choose cash or debit through MedioTipo.
    d.Medio = c.tipo == 1 && c.variante == 2 ? 1 : 0;
    d.MedioTipo = c.variante == 1 ? 1 : 0;
    const TResumenPromocion r = ResumenPromocion(d);
    EXPECT_EQ(r.Texto, U(c.texto));
    EXPECT_EQ(r.Cond1iTipoRef, c.kind);
    EXPECT_EQ(r.Cond1idRef, refs[c.ref]);
    // Only type 5, which joins two products, has a second condition, and it points to product B.
    // For the rest the type is kRefNinguna and the id is empty.
    EXPECT_EQ(r.Cond2iTipoRef, c.tipo == 5 ? kRefProducto : kRefNinguna);
    EXPECT_EQ(r.Cond2idRef, c.tipo == 5 ? idB : QString());
  }
}

TEST(PromocionesFilas, ColaDeLaBonificacion) {
  // One object is changed step by step, so the surcharge and the 12.5 set in the second step are
  // still in force in the loop at the end.
  TDatosResumenPromocion d;
  d.iTipo = 3;
  d.ProductoANombre = QStringLiteral("Agua");
  d.Valor = 50;
  d.EnPesos = true;
  // An amount in pesos is written with the "$ " sign and the shared money format, where a
  // percentage goes in plain.
  EXPECT_EQ(ResumenPromocion(d).Texto,
            QStringLiteral("Al Producto [Agua]  aplicar $ ") + FormatearImporte(50) + QStringLiteral(" de Descuento"));
  d.Recargo = true;
  d.Valor = 12.5;
  d.EnPesos = false;
  // The decimals of the percentage are kept, with a point, and the surcharge flag changes only the
  // last word.
  EXPECT_EQ(ResumenPromocion(d).Texto, QStringLiteral("Al Producto [Agua]  aplicar un 12.5% de Recargo"));
  // Types 1 and 5 always take the percentage form.
  for (int tipo : {1, 5}) {
    SCOPED_TRACE(tipo);
    d.iTipo = tipo;
    // Set again because the step before turned it off; with the amount in pesos requested, these
    // two types must still write "12.5%".
    d.EnPesos = true;
    EXPECT_TRUE(ResumenPromocion(d).Texto.endsWith(QStringLiteral(" aplicar un 12.5% de Recargo")));
  }
}

}  // namespace
