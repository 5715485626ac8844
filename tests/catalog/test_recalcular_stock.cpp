// The stock recalculation by scope over the demo account's synchronised database: the product
// lists of the scopes, a family scope without families, a catalogue of 500 products recalculated
// one by one, and the product named when its recalculation fails (the write-failure seam).
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/urecalcularstock.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"

#include <gtest/gtest.h>

namespace {

// Runs the stock recalculation over the demo tables and checks the statements it builds, the
// progress it reports and the writes it makes. The runs by scope go through
// EjecutarRecalculoStock, whose callbacks give the total first and then a step per product, and
// whose result carries the outcome, the count processed and the name of what failed. PruebasSQL
// watches the writes: armed with 0 it only counts them, armed with n it makes the nth fail.
class RecalculoStock : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "Familias", "Stockenfecha", "Ventas", "VentasItems",
                                                  "MovStock", "MovStockItems", "Compras", "ComprasItems"}));
  }
  // Runs even when an ASSERT leaves a test halfway, before its own disarm; without it an armed
  // failure could still hit the writes of the teardown or of the next test.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarGanchoMensaje({});
    EntornoNube::TearDown();
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Productos", Sentencia, error)) << error.toStdString();
  }
  // Gives the first column of the first row. A fatal ASSERT cannot stand in a function that
  // returns a value, so a failed query is recorded and an invalid QVariant returned; no rows give
  // the same, which callers read as "" or 0.
  QVariant Valor(const QString& Sentencia) {
    TMemTable t;
    QString error;
    if (!CargarQueryDesdeFS(Sentencia, t, &error)) {
      ADD_FAILURE() << error.toStdString();
      return {};
    }
    t.First();
    return t.IsEmpty() ? QVariant() : t.Valor(0);
  }
};

TEST_F(RecalculoStock, LasListasDeCadaAlcance) {
  // The 24 hour case takes its expected text from AhoraFH() while the table is built, and the
  // statement under test is made later; with a running clock the two could hold different times.
  TRelojFijo reloj(QDateTime(QDate(2026, 5, 20), QTime(10, 30)));
  struct Caso {
    TAlcanceRecalculo alcance;
    const char* familia;
    bool hayFamilias;
    QString sql;
  };
  // A family scope selects nothing (1=2) when there are no families or none is given, rather than
  // falling back to all the products. The quote in F'1 is doubled so that it stays inside the
  // literal. An empty statement marks a scope that is done in one go.
  const Caso casos[] = {
      {TAlcanceRecalculo::Completo, "", true, "SELECT id from Productos"},
      {TAlcanceRecalculo::Familia, "F'1", true, "SELECT id from Productos Where idFamilia='F''1'"},
      {TAlcanceRecalculo::Familia, "F1", false, "SELECT id from Productos where 1=2"},
      {TAlcanceRecalculo::Familia, "", true, "SELECT id from Productos where 1=2"},
      {TAlcanceRecalculo::ModificadosEn24hs, "", true,
       "SELECT id from Productos " + FiltroProductosConMovimientos(AhoraFH().SumarDias(-1))},
      {TAlcanceRecalculo::CompletoRapido, "", true, ""},
      {TAlcanceRecalculo::Favoritas, "", true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TituloAlcanceRecalculo(c.alcance).toStdString() + " " + c.familia);
    EXPECT_EQ(SentenciaProductosRecalculo(c.alcance, c.familia, c.hayFamilias), c.sql);
    EXPECT_EQ(AlcanceRecalculoDeUnaVez(c.alcance), c.sql.isEmpty());
  }
}

TEST_F(RecalculoStock, DeLaFamiliaSinFamiliasTerminaEnseguida) {
  PruebasSQL::ArmarFalloEscritura(0);  // counts only
  int inicio = -1, pasos = 0;
  const TResultadoRecalculo r = EjecutarRecalculoStock(TAlcanceRecalculo::Familia, QString(), false,
                                                       {[&](int Total) { inicio = Total; }, [&](int) { ++pasos; }});
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(inicio, 0);
  EXPECT_EQ(pasos, 0);
  EXPECT_EQ(r.Procesados, 0);
  // Only the indexes could have been written: no product was recalculated.
  const int escrituras = PruebasSQL::EscriturasContadas();
  PruebasSQL::DesarmarFalloEscritura();
  PruebasSQL::ArmarFalloEscritura(0);
  EXPECT_TRUE(EjecutarRecalculoStock(TAlcanceRecalculo::Familia, QString(), false).Ok);
  EXPECT_EQ(PruebasSQL::EscriturasContadas(), escrituras);
  // The counter runs on from the pass above, so a direct recalculation must raise it; this shows
  // that the equal counts would have differed had a product been recalculated.
  EXPECT_TRUE(RecalcularStock("WHERE Productos.id='x'"));
  EXPECT_GT(PruebasSQL::EscriturasContadas(), escrituras);
}

TEST_F(RecalculoStock, QuinientosProductosCompletoAvanzanQuinientosPasos) {
  const int hay = Valor("SELECT COUNT(*) FROM Productos").toInt();
  ASSERT_GT(hay, 0);
  ASSERT_LT(hay, 500);
  QStringList filas;
  // Fills up to 500 whatever the demo holds: with 40 products there, i runs from 40 to 499 and
  // adds 460. arg(i) replaces each %1 in the row, so id, code and name share the number.
  for (int i = hay; i < 500; ++i) filas << QStringLiteral("('REC-%1', 'R%1', 'RECALCULO %1', 'P', 0, 'T')").arg(i);
  Sql("INSERT INTO Productos (id, sCodProducto, sNombre, sTipoProducto, rStock, bActivo) VALUES " + filas.join(", "));
  ASSERT_TRUE(ActualizarStock(TFechaHora()));
  const QString id =
      Valor("SELECT idProducto FROM Stockenfecha WHERE rStock > 0 ORDER BY idProducto LIMIT 1").toString();
  ASSERT_FALSE(id.isEmpty());
  const double correcto = Valor("SELECT rStock FROM Productos WHERE id=" + QuotedStr(id)).toDouble();
  Sql("UPDATE Productos SET rStock=999 WHERE id=" + QuotedStr(id));

  int total = -1;
  QList<int> pasos;
  const TResultadoRecalculo r = EjecutarRecalculoStock(TAlcanceRecalculo::Completo, QString(), true,
                                                       {[&](int Total) { total = Total; }, [&](int n) { pasos << n; }});
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(total, 500);
  EXPECT_EQ(r.Procesados, 500);
  ASSERT_EQ(pasos.size(), 500);
  EXPECT_EQ(pasos.first(), 1);
  EXPECT_EQ(pasos.last(), 500);
  EXPECT_EQ(Valor("SELECT rStock FROM Productos WHERE id=" + QuotedStr(id)).toDouble(), correcto);
}

TEST_F(RecalculoStock, ElPrimerFalloNombraSuProductoOElAlcance) {
  // Read with the full scope's own unordered statement, so that the first row here is the first
  // product that scope recalculates; an ORDER BY could name another.
  const QString primero = Valor("SELECT id FROM Productos").toString();
  const QString familia = Valor(
                              "SELECT idFamilia FROM Productos WHERE idFamilia IS NOT NULL AND idFamilia <> '' "
                              "ORDER BY sCodProducto LIMIT 1")
                              .toString();
  ASSERT_FALSE(familia.isEmpty());
  const QString primeroFamilia = Valor("SELECT id from Productos Where idFamilia=" + QuotedStr(familia)).toString();
  auto nombre = [&](const QString& Id) {
    return Valor("SELECT sNombre FROM Productos WHERE id=" + QuotedStr(Id)).toString();
  };
  struct Caso {
    TAlcanceRecalculo alcance;
    QString familia;
    QString nombre;
    int procesados;
  };
  const Caso casos[] = {
      {TAlcanceRecalculo::Completo, "", nombre(primero), 1},
      {TAlcanceRecalculo::Familia, familia, nombre(primeroFamilia), 1},
      {TAlcanceRecalculo::CompletoRapido, "", QString::fromUtf8("Completo (Rápido)"), 0},
      {TAlcanceRecalculo::Favoritas, "", "Familia Favoritas", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TituloAlcanceRecalculo(c.alcance).toStdString());
    ASSERT_FALSE(c.nombre.isEmpty());
    PruebasSQL::ArmarFalloEscritura(0);
    // The index statements come first; the product's own recalculation is the write after them.
    (void)EjecutarRecalculoStock(TAlcanceRecalculo::Familia, QString(), false);
    const int indices = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    // If the index statements make 4 writes, the 5th fails. The product scopes then report 1
    // processed, since the failing product is counted, while the scopes done in one go report 0
    // and their own title.
    PruebasSQL::ArmarFalloEscritura(indices + 1);
    const TResultadoRecalculo r = EjecutarRecalculoStock(c.alcance, c.familia, true);
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Fallido, c.nombre);
    EXPECT_EQ(r.Procesados, c.procesados);
    EXPECT_EQ(MensajeFalloRecalculo(r), "No se puede recalcular stock del producto: " + c.nombre);
  }
}

TEST_F(RecalculoStock, CadaProductoSembradoTieneSuConteoDelPrimerDiaDeStock) {
  // Goes into the statements below without QuotedStr, so it has to arrive as a complete SQL
  // literal.
  const QString dia = PrimerDiaDeStockISO();
  const int productos = Valor("SELECT COUNT(*) FROM Productos WHERE DeletedOn IS NULL").toInt();
  ASSERT_GT(productos, 0);
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT idProducto) FROM Stockenfecha WHERE idDeposito=1 AND fStock=" + dia).toInt(),
            productos);
  // A product counted later keeps that count as its stock: the first day's is older.
  const QString id =
      Valor("SELECT idProducto FROM Stockenfecha WHERE rStock > 0 AND fStock > " + dia + " ORDER BY idProducto LIMIT 1")
          .toString();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(
      Valor("SELECT rStock FROM Stockenfecha WHERE idProducto=" + QuotedStr(id) + " AND fStock=" + dia).toDouble(),
      Valor("SELECT rStock FROM Stockenfecha WHERE idProducto=" + QuotedStr(id) + " AND fStock > " + dia).toDouble());
}

}  // namespace
