// The stock recalculation on a real encrypted database.
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"

#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimeZone>
#include <map>

namespace {

using TStock = std::map<QString, double>;

// Six products: p1 'P', p2 'I', p3 'R', p4 'S' (no stock), p5 'P' without a count, p6 'p'.
// Counts of 2026-12-01 in deposit 1 (and one in deposit 2) make that the common count date.
class Stock : public EntornoDatos {
protected:
  // Builds the whole fixture again for each test: the database has to be open before the first
  // Ejecutar, and the deposit is set to 1 because the expected figures hold for that deposit
  // alone. Most of the rows below exist to be left out, with quantities such as 50 or 100 that
  // would visibly shift a total if they were counted.
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    idDeposito = 1;
    InstalarValoresStock({});
    Ejecutar("CREATE TABLE Productos (id TEXT(36) NOT NULL, sCodProducto TEXT(20), sNombre TEXT(80), sTipoProducto TEXT(1),"
             " rPrecioU REAL, rStock REAL, bFavorito TEXT(1), idFamilia TEXT(36), sEan TEXT(20), sEan2 TEXT(20),"
             " sEan3 TEXT(20), sEan4 TEXT(20), sEan5 TEXT(20), DeletedOn TEXT(24))");
    // Every product starts at 1000, a figure no calculation here arrives at, so a product that
    // still shows 1000 afterwards was not touched. p6 has a lower-case kind and a NULL family, so
    // it checks the case of the kind and falls outside the family filters.
    Ejecutar("INSERT INTO Productos (id, sCodProducto, sNombre, sTipoProducto, rPrecioU, rStock, bFavorito, idFamilia) VALUES"
             " ('p1','1','Yerba','P',1,1000,'T','f1'), ('p2','2','Insumo','I',1,1000,'F','f1'),"
             " ('p3','3','Receta','R',1,1000,'F','f2'), ('p4','4','Servicio','S',1,1000,'F','f2'),"
             " ('p5','5','Azúcar','P',1,1000,'F','f2'), ('p6','6','Té','p',1,1000,'F',NULL)");
    Ejecutar("CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
             " bActivo TEXT(1), DeletedOn TEXT(24))");
    Ejecutar("CREATE TABLE Familias (id TEXT(36), bFavorito TEXT(1))");
    Ejecutar("INSERT INTO Familias VALUES ('f1','T'), ('f2','F')");
    Ejecutar("CREATE TABLE Stockenfecha (idProducto TEXT(36), idDeposito INTEGER, fStock TEXT(24), rStock REAL)");
    // p1 has two counts, and the newer one (20) must win over the older (10). The 99 of p5 belongs
    // to deposit 2, so in deposit 1 that product starts from 0, as does p6, which has no count at
    // all.
    Ejecutar("INSERT INTO Stockenfecha VALUES ('p1',1,'2026-11-01T00:00:00.000Z',10), ('p1',1,'2026-12-01T00:00:00.000Z',20),"
             " ('p2',1,'2026-12-01T00:00:00.000Z',5), ('p3',1,'2026-12-01T00:00:00.000Z',7),"
             " ('p4',1,'2026-12-01T00:00:00.000Z',3), ('p5',2,'2026-12-01T00:00:00.000Z',99)");
    Ejecutar("CREATE TABLE MovStock (id TEXT(36), bAnulado TEXT(1), bAplicado TEXT(1), InsertedOn TEXT(24), UpdatedOn TEXT(24))");
    Ejecutar("CREATE TABLE MovStockItems (idMovStock TEXT(36), idProducto TEXT(36), idDeposito INTEGER, rCantidad REAL,"
             " iSumaResta INTEGER, InsertedOn TEXT(24), UpdatedOn TEXT(24))");
    Ejecutar("CREATE TABLE Ventas (id TEXT(36), idDeposito INTEGER, bAnulado TEXT(1), iAplicStock INTEGER,"
             " InsertedOn TEXT(24), UpdatedOn TEXT(24))");
    for (const char* t : {"VentasItems", "Ventasstock"})
      Ejecutar(QStringLiteral("CREATE TABLE %1 (idVenta TEXT(36), idProducto TEXT(36), rCantidad REAL, InsertedOn TEXT(24),"
                              " UpdatedOn TEXT(24))").arg(QLatin1String(t)));
    Ejecutar("CREATE TABLE Compras (id TEXT(36), bAnulado TEXT(1), bAfectarStock TEXT(1), iAplicStock INTEGER,"
             " InsertedOn TEXT(24), UpdatedOn TEXT(24))");
    Ejecutar("CREATE TABLE ComprasItems (idCompra TEXT(36), idProducto TEXT(36), idDeposito INTEGER, rCantidad REAL,"
             " InsertedOn TEXT(24), UpdatedOn TEXT(24))");
    Ejecutar("CREATE TABLE Parametros (id INTEGER, fUltimoCalculodeStock TEXT(24))");
    // The stamp starts as NULL, so a test can tell a run that saved its time from one that did
    // not.
    Ejecutar("INSERT INTO Parametros VALUES (1, NULL)");

    const char* R = "'2026-12-05T10:00:00.000Z'";  // received after the count date
    // A NULL bAnulado counts as not voided, and m4 shows that the flags are accepted in lower
    // case. R already carries its SQL quotes, which is why %1 stands bare in these statements.
    Ejecutar(QStringLiteral("INSERT INTO MovStock VALUES ('m1',NULL,'T',%1,%1), ('m2','F','F',%1,%1),"
                            " ('m3','T','T',%1,%1), ('m4','f','t',%1,%1)").arg(QLatin1String(R)));
    // iSumaResta gives the sign of the quantity: p1 goes from 20 to 24 and p2 from 5 to 2. The
    // NULL quantity must add nothing; if it spread through the sum, p1 would lose its total.
    Ejecutar(QStringLiteral("INSERT INTO MovStockItems VALUES"
                            " ('m1','p1',1,4,1,%1,%1), ('m1','p2',1,3,-1,%1,%1),"
                            " ('m1','p5',2,2,1,%1,%1),"                       // another deposit
                            " ('m1','p4',1,5,1,%1,%1),"                       // a service
                            " ('m1','p3',1,50,1,NULL,NULL),"                  // not sent yet
                            " ('m1','p3',1,50,1,'2026-11-20T00:00:00.000Z',NULL),"  // before the count
                            " ('m1','p1',1,NULL,1,%1,%1),"                    // without a quantity
                            " ('m2','p1',1,100,1,%1,%1),"                     // move not applied
                            " ('m3','p1',1,100,1,%1,%1),"                     // voided move
                            " ('m4','p6',1,1,1,%1,%1)").arg(QLatin1String(R)));
    // Here the deposit is in the sale's header, so v3 (deposit 2) must not lower p2. iAplicStock
    // is the sign: v1 takes 2 from p1, 24 to 22, while the voided v2 would take 10 more.
    Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('v1',1,'F',-1,%1,%1), ('v2',1,'T',-1,%1,%1), ('v3',2,NULL,-1,%1,%1)")
                 .arg(QLatin1String(R)));
    Ejecutar(QStringLiteral("INSERT INTO VentasItems VALUES ('v1','p1',2,%1,%1), ('v2','p1',10,%1,%1), ('v3','p2',10,%1,%1)")
                 .arg(QLatin1String(R)));
    Ejecutar(QStringLiteral("INSERT INTO Ventasstock VALUES ('v1','p3',1,%1,%1), ('v2','p3',10,%1,%1)").arg(QLatin1String(R)));
    Ejecutar(QStringLiteral("INSERT INTO Compras VALUES ('c1',NULL,'T',1,%1,%1), ('c2','F','F',1,%1,%1)").arg(QLatin1String(R)));
    // For purchases the deposit is in the item, so one purchase can feed two deposits: c1 adds 6
    // to p5 here, and its 8 of p2 go to deposit 2. The 50 of c2 stay out because bAfectarStock is
    // 'F'.
    Ejecutar(QStringLiteral("INSERT INTO ComprasItems VALUES ('c1','p5',1,6,%1,%1), ('c1','p2',2,8,%1,%1), ('c2','p1',1,50,%1,%1)")
                 .arg(QLatin1String(R)));
  }
  // Some tests install functions that hold references to their own local variables. Those
  // variables are gone by now, so the functions are replaced before the base class tears down the
  // rest.
  void TearDown() override {
    InstalarValoresStock({});
    idDeposito = 1;
    EntornoDatos::TearDown();
  }

  // Reads the stock back from the database as a map, so one comparison covers all the products,
  // including those that should not have changed. The doubles can be compared exactly because the
  // fixture uses whole numbers.
  static TStock StockActual() {
    TStock r;
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT id, rStock FROM Productos ORDER BY id"), q));
    for (q.First(); !q.Eof(); q.Next()) r[q.FieldByName("id").AsString()] = q.FieldByName("rStock").AsFloat();
    return r;
  }
  // Looks through all the captured channels and stops at the first that contains the text. The
  // text stays until a channel is cleared, so a test that runs several rounds must clear them
  // between rounds.
  bool EnElLog(const QString& texto) const {
    for (const auto& c : m_canal)
      if (c->Contiene(texto)) return true;
    return false;
  }
  // Reads the stamp from the table, while UltimoCalculoStock gives the time held in memory. Tests
  // check both, since a run has to change the two together or neither. A NULL stamp comes back as
  // an empty text.
  static QString UltimoCalculoGuardado() {
    QString v;
    ObtenerValorTablaDesdeFS("fUltimoCalculodeStock", "Parametros", "", v);
    return v;
  }

  // p1: count 20 (the newest of two) + 4 moved - 2 sold; p2: 5 - 3; p3: 7 - 1 optional item;
  // p4 (a service) keeps its count; p5: no count + 6 bought; p6: 0 + 1.
  const TStock kEsperado{{"p1", 22}, {"p2", 2}, {"p3", 6}, {"p4", 3}, {"p5", 6}, {"p6", 1}};
};

}  // namespace

TEST_F(Stock, RecalculoCompletoDesdeElConteoComun) {
  EXPECT_TRUE(RecalcularStock());
  EXPECT_EQ(StockActual(), kEsperado);
  EXPECT_TRUE(EnElLog(QStringLiteral("Terminar de actualizar Stock")));
}

// The table of counts is emptied but still exists, so the calculation runs with no lower date
// limit: p1 is 0 + 4 - 2 = 2 and p3 is 50 - 1 = 49. The p3 item with a NULL InsertedOn stays out
// even so; with it p3 would be 99.
TEST_F(Stock, SinConteosCuentaTodoLoRecibido) {
  Ejecutar("DELETE FROM Stockenfecha");
  EXPECT_TRUE(RecalcularStock());
  // Base 0 everywhere; the item received before the old count date now counts (50 for p3).
  EXPECT_EQ(StockActual(), (TStock{{"p1", 2}, {"p2", -3}, {"p3", 49}, {"p4", 0}, {"p5", 6}, {"p6", 1}}));
}

// The rows a filter leaves out must keep their 1000, not drop to 0. Family f1 holds p1 and p2 and
// is also the one favourite family, so the first and third cases expect the same map; p1 is the
// one favourite product.
TEST_F(Stock, LosFiltrosLimitanLosProductos) {
  struct Caso {
    QString filtro;
    TStock esperado;
  };
  const Caso casos[] = {
      {FiltroProductosDeFamilia("f1"), {{"p1", 22}, {"p2", 2}, {"p3", 1000}, {"p4", 1000}, {"p5", 1000}, {"p6", 1000}}},
      {FiltroProductosFavoritos(), {{"p1", 22}, {"p2", 1000}, {"p3", 1000}, {"p4", 1000}, {"p5", 1000}, {"p6", 1000}}},
      {FiltroFamiliasFavoritas(), {{"p1", 22}, {"p2", 2}, {"p3", 1000}, {"p4", 1000}, {"p5", 1000}, {"p6", 1000}}},
      {QStringLiteral("   "), kEsperado},  // a blank filter is no filter
  };
  for (const Caso& c : casos) {
    // Puts the mark back before each filter; otherwise results of the previous case could pass for
    // results of this one.
    Ejecutar("UPDATE Productos SET rStock=1000");
    EXPECT_TRUE(RecalcularStock(c.filtro)) << c.filtro.toStdString();
    EXPECT_EQ(StockActual(), c.esperado) << c.filtro.toStdString();
  }
  // A family id from outside is a literal, never SQL.
  EXPECT_EQ(FiltroProductosDeFamilia("x' OR '1'='1"), QStringLiteral(" WHERE Productos.idFamilia = 'x'' OR ''1''=''1'"));
  Ejecutar("UPDATE Productos SET rStock=1000");
  // No family has that odd id, so the run succeeds without selecting a product and p1 keeps its
  // 1000. Had the quote ended the literal, the OR would have selected all the products.
  EXPECT_TRUE(RecalcularStock(FiltroProductosDeFamilia("x' OR '1'='1")));
  EXPECT_EQ(StockActual().at("p1"), 1000);
}

TEST_F(Stock, UnaFallaAMitadDejaElStockComoEstaba) {
  // Each statement in turn fails (a trigger raises when it writes its own marker value); the
  // stock, the calculation stamp and the time in memory stay exactly as they were.
  const TStock antes = StockActual();
  // condicion is the WHEN of the trigger, and its value is the one the product reaches in that
  // step: p1 goes 20 after the count, 24 after the moves and 22 after the sales; p3 reaches 6 with
  // the optional item and p5 reaches 6 with the purchase. A change in the fixture or in the order
  // of the steps means new values here.
  struct Caso {
    const char* etiqueta;
    const char* condicion;
  };
  const Caso casos[] = {
      {"Stockenfecha", "OLD.id='p1' AND NEW.rStock=20"},
      {"MovStock", "OLD.id='p1' AND NEW.rStock=24"},
      {"Ventas", "OLD.id='p1' AND NEW.rStock=22"},
      {"VentasStock", "OLD.id='p3' AND NEW.rStock=6"},
      {"Compras", "OLD.id='p5' AND NEW.rStock=6"},
  };
  for (const Caso& c : casos) {
    Ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF rStock ON Productos WHEN %1"
                            " BEGIN SELECT RAISE(ABORT, 'falla provocada'); END").arg(QLatin1String(c.condicion)));
    // The channels are cleared so that the error text found below comes from this round and not
    // from an earlier one.
    for (const auto& canal : m_canal) canal->Limpiar();
    // A null time asks for a calculation of all the products, so the run gets as far as the step
    // under test. By then earlier steps have already written stock, and those writes must be
    // undone too.
    EXPECT_FALSE(ActualizarStock(TFechaHora())) << c.etiqueta;
    EXPECT_EQ(StockActual(), antes) << c.etiqueta;
    EXPECT_TRUE(UltimoCalculoGuardado().isEmpty()) << c.etiqueta;
    EXPECT_TRUE(UltimoCalculoStock().EsNula()) << c.etiqueta;
    EXPECT_TRUE(EnElLog(QStringLiteral("Error al actualizar Stock: ")))
        << c.etiqueta;
    // The name is used again in the next round, and the last run below needs the table without a
    // trigger.
    Ejecutar("DROP TRIGGER falla");
  }
  // The same call now succeeds, which shows that the failed runs left nothing behind that blocks a
  // later one.
  EXPECT_TRUE(ActualizarStock(TFechaHora()));
  EXPECT_EQ(StockActual(), kEsperado);
}

TEST_F(Stock, TablasAusentesSaltanSusSentencias) {
  // Compras itself remains; the missing items table is enough to skip the purchase step. p5 had
  // neither a count nor another source in deposit 1, so it ends at 0, and the run still reports
  // success.
  Ejecutar("DROP TABLE ComprasItems");
  EXPECT_TRUE(RecalcularStock());
  TStock sinCompras = kEsperado;
  sinCompras["p5"] = 0;
  EXPECT_EQ(StockActual(), sinCompras);

  Ejecutar("UPDATE Productos SET rStock=1000");
  Ejecutar("DROP TABLE Stockenfecha");  // without counts nothing runs at all
  EXPECT_TRUE(RecalcularStock());
  EXPECT_EQ(StockActual().at("p1"), 1000);
}

// The clock is fixed so the saved times can be compared exactly. The first run takes a null time
// and covers everything; the later ones take the time of the previous run and cover the products
// moved since then.
TEST_F(Stock, ActualizarDosVecesSoloTomaLoQueSeMovio) {
  TRelojFijo reloj(QDateTime(QDate(2026, 12, 21), QTime(12, 0, 0)));
  const TFechaHora T1 = AhoraFH();
  ASSERT_TRUE(ActualizarStock(TFechaHora()));
  EXPECT_EQ(StockActual(), kEsperado);
  EXPECT_EQ(UltimoCalculoStock(), T1);
  EXPECT_EQ(UltimoCalculoGuardado(), FechaAISOUTC(T1));

  // A move received after the first run started, for p1 (kind P) and p4 (a service).
  reloj.Avanzar(60000);
  // The move arrives at T1 + 30 s, between the first run (T1) and the second (T1 + 60 s), so the
  // second must see it and the third must not. FechaAISOUTCSQL already adds the quotes.
  const QString recibido = FechaAISOUTCSQL(T1.SumarSegundos(30));
  Ejecutar(QStringLiteral("INSERT INTO MovStock VALUES ('m5',NULL,'T',%1,%1)").arg(recibido));
  Ejecutar(QStringLiteral("INSERT INTO MovStockItems VALUES ('m5','p1',1,1,1,%1,%1), ('m5','p4',1,1,1,%1,%1)").arg(recibido));
  Ejecutar("UPDATE Productos SET rStock=1000");
  // p1 passes from 1000 to 23, which is 20 + 4 + 1 - 2: the stock is worked out again from the
  // count, not added to the stored figure. p4 also moved, but services are not selected, so it
  // keeps 1000.
  ASSERT_TRUE(ActualizarStock(UltimoCalculoStock()));
  EXPECT_EQ(StockActual(), (TStock{{"p1", 23}, {"p2", 1000}, {"p3", 1000}, {"p4", 1000}, {"p5", 1000}, {"p6", 1000}}));
  EXPECT_EQ(UltimoCalculoStock(), T1.SumarMs(60000));

  // Nothing moved since: the filter selects no product.
  Ejecutar("UPDATE Productos SET rStock=1000");
  // A filter that selects no product differs from an empty filter, which means all of them. With a
  // time the run leaves p1 alone; with a null time the filter text is empty.
  ASSERT_TRUE(ActualizarStock(UltimoCalculoStock()));
  EXPECT_EQ(StockActual().at("p1"), 1000);
  EXPECT_TRUE(FiltroProductosConMovimientos(TFechaHora()).isEmpty());
}

TEST_F(Stock, FechasDeLaVentanaDeStock) {
  // The offset is in seconds and depends on the machine. The second date is checked at 0 and at
  // -180 * 60 = -10800 seconds; in other zones just the first day is checked.
  const int offset = QTimeZone::systemTimeZone().standardTimeOffset(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
  // On the 10th the first day is still that of the previous month, and on the 21st it is that of
  // the current one. The window then goes back meses - 1 months more: 31 May with 3 months gives 1
  // May and then 1 March.
  struct Caso {
    QDate hoy;
    int meses;
    const char* primerDia;   // PrimerDiaDeStockISO
    const char* inicioUTC;   // FechaInicioMesesStockISO with no bias
    const char* inicioBsAs;  // ... with a bias of 180 minutes
  };
  const Caso casos[] = {
      {QDate(2026, 12, 10), 1, "'2026-11-01T00:00:00.000Z'", "'2026-11-01T00:00:00.000Z'", "'2026-10-31T21:00:00.000Z'"},
      {QDate(2026, 12, 21), 1, "'2026-12-01T00:00:00.000Z'", "'2026-12-01T00:00:00.000Z'", "'2026-11-30T21:00:00.000Z'"},
      {QDate(2026, 5, 31), 3, "'2026-05-01T00:00:00.000Z'", "'2026-03-01T00:00:00.000Z'", "'2026-02-28T21:00:00.000Z'"},
      {QDate(2026, 3, 31), 2, "'2026-03-01T00:00:00.000Z'", "'2026-02-01T00:00:00.000Z'", "'2026-01-31T21:00:00.000Z'"},
      {QDate(2026, 1, 5), 1, "'2025-12-01T00:00:00.000Z'", "'2025-12-01T00:00:00.000Z'", "'2025-11-30T21:00:00.000Z'"},
  };
  for (const Caso& c : casos) {
    TRelojFijo reloj(QDateTime(c.hoy, QTime(9, 30)));
    const int meses = c.meses;
    // The three functions go by position: the number of months, the reading of the last
    // calculation time and its saving. The ones left empty are not replaced by the test.
    InstalarValoresStock({[meses] { return meses; }, {}, {}});
    EXPECT_EQ(PrimerDiaDeStockISO(), QLatin1String(c.primerDia)) << c.hoy.toString().toStdString();
    if (offset == 0) {
      EXPECT_EQ(FechaInicioMesesStockISO(), QLatin1String(c.inicioUTC)) << c.hoy.toString().toStdString();
    } else if (offset == -180 * 60) {
      EXPECT_EQ(FechaInicioMesesStockISO(), QLatin1String(c.inicioBsAs)) << c.hoy.toString().toStdString();
    }
  }
}

TEST_F(Stock, HiloSinDatosRecalculaEnSuPropioHilo) {
  QThread* hiloGuardado = nullptr;
  // The null time makes the thread calculate all the products. The third function notes which
  // thread saves the result; it writes to a local variable, so the test must wait for the thread
  // before it ends.
  InstalarValoresStock({{}, [] { return TFechaHora(); }, [&](TFechaHora) { hiloGuardado = QThread::currentThread(); }});
  // QPointer turns null when the object is destroyed, so it serves as the end signal; a plain
  // pointer would be left dangling.
  QPointer<TRecalcularStockThread> hilo = new TRecalcularStockThread();
  hilo->start();
  ASSERT_TRUE(EsperarQue([&] { return hilo.isNull(); }, 10000));  // it frees itself
  EXPECT_EQ(StockActual(), kEsperado);
  ASSERT_NE(hiloGuardado, nullptr);
  EXPECT_NE(hiloGuardado, QCoreApplication::instance()->thread());

  // Started through IniciarRecalculoStock.
  Ejecutar("UPDATE Productos SET rStock=1000");
  // Without this reset the value of the first run would satisfy the wait at once. This start
  // returns no thread to watch, so the test waits for the save and then, separately, for the
  // stock.
  hiloGuardado = nullptr;
  IniciarRecalculoStock();
  ASSERT_TRUE(EsperarQue([&] { return hiloGuardado != nullptr; }, 10000));
  EXPECT_TRUE(EsperarQue([&] { return StockActual() == kEsperado; }, 10000));
}

// With a table in memory the save must happen in the main thread. That thread is inside EsperarQue
// at that moment, so the wait has to let it attend to pending work; a wait that blocked would end
// in the time limit.
TEST_F(Stock, HiloConDatosTerminaEnElHiloPrincipal) {
  TMemTable productos;
  ASSERT_TRUE(CreaEstructura("Productos", productos));
  CargarTablaEnMemoria("Productos", productos);
  QThread* hiloGuardado = nullptr;
  InstalarValoresStock({{}, [] { return TFechaHora(); }, [&](TFechaHora) { hiloGuardado = QThread::currentThread(); }});
  // The thread works on the test's own table, which therefore has to live until hilo becomes null.
  QPointer<TRecalcularStockThread> hilo = new TRecalcularStockThread(&productos);
  hilo->start();
  ASSERT_TRUE(EsperarQue([&] { return hilo.isNull(); }, 10000));
  EXPECT_EQ(hiloGuardado, QCoreApplication::instance()->thread());
  EXPECT_EQ(StockActual(), kEsperado);
  // The in-memory copy was reloaded with the new stock.
  ASSERT_TRUE(productos.Locate("id", "p1"));
  EXPECT_EQ(productos.FieldByName("rStock").AsFloat(), 22);
  EXPECT_TRUE(productos.HasIndex("ixsCodProducto"));
}
