// The SQL layer on its own: a plain (unencrypted) file is enough to check the dataset.
#include "platform/excepcion.h"
#include "platform/sqlbd.h"
#include "platform/sqlbd_pruebas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Googletest builds a new fixture object for each test, so each one starts from its own database
// file with the same two rows, and no change carries over to the next.
class SQLBD : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    conexion.DatabaseName = dir.filePath("prueba.db");
    conexion.Open();
    // Between them the two rows leave a NULL in a memo, an integer, a date and a big integer
    // column, so reads of nulls and of values can be checked on the same fields.
    conexion.ExecuteDirect(
        "CREATE TABLE Productos (id VARCHAR(36) NOT NULL, sNombre VARCHAR(80), sDetalle TEXT, iStock INTEGER,"
        " rPrecioU DOUBLE PRECISION, bActivo BOOLEAN, fAlta DATETIME, iGrande BIGINT);"
        "INSERT INTO Productos VALUES ('a', 'Agua', NULL, 3, 1.5, 'T', '2024-01-01T00:00:00.000Z', 9007199254740993);"
        "INSERT INTO Productos VALUES ('b', 'Café ''doble''', 'con leche', NULL, 2, 'F', NULL, NULL);");
  }
  // Declared before the connection so that it is destroyed after it: the directory is removed once
  // the connection object is gone.
  QTemporaryDir dir;
  TConexionSQL conexion;
};

}  // namespace

TEST_F(SQLBD, LaConsultaLeeTodoAlAbrirConTiposYTamanos) {
  TQuerySQL q;
  q.Database = &conexion;
  // The window count is an expression, so SQLite gives it no declared type; the query still has to
  // report one, and the table below expects EnteroLargo.
  q.SQL = "SELECT id, sNombre, sDetalle, iStock, rPrecioU, bActivo, fAlta, iGrande, count(*) OVER () AS n FROM Productos ORDER BY id";
  q.Open();
  // No statement stays open: the connection can close cleanly while the rows are still readable.
  sqlite3_stmt* pendiente = sqlite3_next_stmt(conexion.Handle(), nullptr);
  // Given a null statement, sqlite3_next_stmt returns the first one the connection still holds, so
  // null here means that all of them were finalized.
  EXPECT_EQ(pendiente, nullptr);
  ASSERT_EQ(q.RecordCount(), 2);

  struct Caso { const char* campo; TTipoCampo tipo; int tamano; bool requerido; };
  // The size comes from the declared length, 36 for VARCHAR(36), and is 0 where none is declared;
  // requerido follows NOT NULL. "SNOMBRE" also checks that the look-up ignores case.
  const Caso casos[] = {
      {"id", TTipoCampo::Texto, 36, true},        {"SNOMBRE", TTipoCampo::Texto, 80, false},
      {"sDetalle", TTipoCampo::Memo, 0, false},   {"iStock", TTipoCampo::Entero, 0, false},
      {"rPrecioU", TTipoCampo::Flotante, 0, false}, {"bActivo", TTipoCampo::Booleano, 0, false},
      {"fAlta", TTipoCampo::FechaHora, 0, false}, {"iGrande", TTipoCampo::EnteroLargo, 0, false},
      {"n", TTipoCampo::EnteroLargo, 0, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    const TCampo f = q.FieldByName(c.campo);
    EXPECT_EQ(f.DataType(), c.tipo);
    EXPECT_EQ(f.Size(), c.tamano);
    EXPECT_EQ(f.Required(), c.requerido);
  }

  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName("sNombre").AsString(), "Agua");
  EXPECT_TRUE(q.FieldByName("sDetalle").IsNull());
  // A null reads as an empty string here, and as 0 for the integer of the second row, so only
  // IsNull tells it from a real value.
  EXPECT_EQ(q.FieldByName("sDetalle").AsString(), "");
  EXPECT_EQ(q.FieldByName("iStock").AsInteger(), 3);
  EXPECT_DOUBLE_EQ(q.FieldByName("rPrecioU").AsFloat(), 1.5);
  EXPECT_EQ(q.FieldByName("rPrecioU").AsString(), "1.5");
  EXPECT_TRUE(q.FieldByName("bActivo").AsBoolean());
  // The value is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992.
  EXPECT_EQ(q.FieldByName("iGrande").AsInteger(), 9007199254740993LL);  // no trip through double
  q.Next();
  EXPECT_EQ(q.FieldByName("sNombre").AsString(), "Café 'doble'");
  EXPECT_EQ(q.FieldByName("iStock").AsInteger(), 0);
  EXPECT_FALSE(q.FieldByName("bActivo").AsBoolean());
  q.Next();
  EXPECT_TRUE(q.Eof());
  // Last comes back from Eof to a real row. RecNo counts from zero, so the second of two rows is
  // 1.
  q.Last();
  EXPECT_EQ(q.RecNo(), 1);
  q.First();
  EXPECT_EQ(q.RecNo(), 0);
  EXPECT_TRUE(q.Bof());
  // A missing column has two answers: FindField returns an empty optional, FieldByName throws.
  EXPECT_FALSE(q.FindField("noexiste").has_value());
  EXPECT_THROW(q.FieldByName("noexiste"), Excepcion);
  EXPECT_THROW(q.FieldByName("sNombre").SetAsString("x"), Excepcion);
}

TEST_F(SQLBD, ConsultaVaciaYErrores) {
  TQuerySQL q;
  q.Database = &conexion;
  // The condition matches no row, but the eight columns are still described.
  q.SQL = "SELECT * FROM Productos WHERE 0";
  q.Open();
  EXPECT_TRUE(q.Eof());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.FieldCount(), 8);
  q.Close();
  q.SQL = "SELECT * FROM NoHay";
  try {
    q.Open();
    FAIL();
  } catch (const Excepcion& e) {
    // The query passes on SQLite's own message with nothing added, unlike ExecuteDirect, which
    // puts "Query failed: " before it.
    EXPECT_EQ(e.Mensaje(), "no such table: NoHay");
  }
  EXPECT_FALSE(q.Active());
  TQuerySQL sinConexion;
  EXPECT_THROW(sinConexion.Open(), Excepcion);
}

TEST_F(SQLBD, ConversionesDeTextoMalFormado) {
  TQuerySQL q;
  q.Database = &conexion;
  q.SQL = "SELECT 'doce' AS t, '12.5' AS d, ' 7 ' AS e";
  q.Open();
  // Text that is no number throws instead of reading as 0, while "12.5" asked as an integer gives
  // 12 and blanks around a number are ignored.
  EXPECT_THROW(q.Fields(0).AsInteger(), Excepcion);
  EXPECT_THROW(q.Fields(0).AsFloat(), Excepcion);
  EXPECT_DOUBLE_EQ(q.Fields(1).AsFloat(), 12.5);
  EXPECT_EQ(q.Fields(1).AsInteger(), 12);
  EXPECT_EQ(q.Fields(2).AsInteger(), 7);
}

TEST_F(SQLBD, ExecSQLComienzaLaTransaccionYCorreVariasSentencias) {
  TTransaccionSQL t(&conexion);
  TQuerySQL q;
  q.Database = &conexion;
  q.Transaction = &t;
  q.SQL = "UPDATE Productos SET iStock = 10; DELETE FROM Productos WHERE id = 'b';";
  // Nothing starts the transaction explicitly: ExecSQL does it on finding one assigned and not
  // active.
  q.ExecSQL();
  // The count adds up the whole batch: two rows updated plus one deleted.
  EXPECT_EQ(q.RowsAffected(), 3);
  EXPECT_TRUE(t.Active());
  // Zero means that SQLite itself is inside a transaction, not just that the object says so.
  EXPECT_EQ(sqlite3_get_autocommit(conexion.Handle()), 0);
  t.Rollback();
  EXPECT_FALSE(t.Active());
  q.SQL = "SELECT count(*) FROM Productos";
  // The query still has t assigned, but opening a SELECT does not begin it, or the Commit below
  // would have something to commit.
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 2);  // rolled back
  EXPECT_THROW(t.Commit(), Excepcion);    // nothing to commit
}

TEST_F(SQLBD, NombreVacioNoAbreUnaBaseTemporal) {
  TConexionSQL c;
  // SQLite takes an empty file name as a request for a private temporary database and would open
  // it without complaint, so the connection has to refuse the name itself.
  EXPECT_THROW(c.Open(), Excepcion);
  EXPECT_FALSE(c.Connected());
}

// The write-failure seam: only write statements count, through a query and through the direct
// runner alike; the n-th does not run and fails as SQLite's own failure would, and disarmed
// nothing fails.
TEST_F(SQLBD, ElFalloDeEscrituraProvocadoCuentaSoloEscrituras) {
  // Reads through the same connection, so it also sees rows not yet committed. The fixture's 'a'
  // and 'b' do not match the pattern.
  auto cuenta = [&] {
    TQuerySQL q;
    q.Database = &conexion;
    q.SQL = "SELECT count(*) FROM Productos WHERE id LIKE 'x%'";
    q.Open();
    return q.Fields(0).AsInteger();
  };
  PruebasSQL::ArmarFalloEscritura(3);
  TTransaccionSQL t(&conexion);
  TQuerySQL q;
  q.Database = &conexion;
  q.Transaction = &t;
  // The insert of x1 is write 1, the SELECT does not count, the UPDATE is write 2 and the insert
  // of x2 is write 3, which fails; x3 is never reached.
  q.SQL = "INSERT INTO Productos (id) VALUES ('x1'); SELECT 1; UPDATE Productos SET iStock = 4 WHERE id = 'x1';"
          " INSERT INTO Productos (id) VALUES ('x2'); INSERT INTO Productos (id) VALUES ('x3')";
  try {
    q.ExecSQL();
    FAIL() << "the third write ran";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), PruebasSQL::kFalloEscrituraProvocado);
  }
  EXPECT_EQ(PruebasSQL::EscriturasContadas(), 3);  // BEGIN and the SELECT are not writes
  EXPECT_EQ(cuenta(), 1);
  // The failure does not undo the earlier writes: x1 stays in the open transaction until this
  // call.
  t.Rollback();
  EXPECT_EQ(cuenta(), 0);

  // Arming again restarts the count, so x4 is write 1 and x5 fails as write 2.
  PruebasSQL::ArmarFalloEscritura(2);
  try {
    conexion.ExecuteDirect("INSERT INTO Productos (id) VALUES ('x4'); INSERT INTO Productos (id) VALUES ('x5');"
                           " INSERT INTO Productos (id) VALUES ('x6')");
    FAIL() << "the second direct write ran";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QString("Query failed: ") + PruebasSQL::kFalloEscrituraProvocado);
  }
  EXPECT_EQ(cuenta(), 1);  // the direct runner commits statement by statement, as sqlite3_exec does

  PruebasSQL::DesarmarFalloEscritura();
  q.SQL = "INSERT INTO Productos (id) VALUES ('x7'); INSERT INTO Productos (id) VALUES ('x8')";
  EXPECT_NO_THROW(q.ExecSQL());
  t.Commit();
  // x4 from the direct runner plus x7 and x8; the last ExecSQL began the rolled-back transaction
  // anew, which gives Commit its work.
  EXPECT_EQ(cuenta(), 3);
  EXPECT_EQ(PruebasSQL::EscriturasContadas(), 2);  // counting stopped with the disarming
}

TEST(TipoDeclarado, SeLeeComoLaCapaDeDatos) {
  struct Caso { const char* decl; TTipoCampo tipo; int tamano; };
  // Case does not matter, and the number in parentheses is a size only for text: "character
  // varying(120)" gives 120, but "numeric(10,2)" gives 0.
  const Caso casos[] = {{"character varying(120)", TTipoCampo::Texto, 120}, {"CHAR(1)", TTipoCampo::Texto, 1},
                        {"text", TTipoCampo::Memo, 0},          {"int", TTipoCampo::Entero, 0},
                        {"bigint", TTipoCampo::EnteroLargo, 0}, {"double precision", TTipoCampo::Flotante, 0},
                        {"numeric(10,2)", TTipoCampo::Flotante, 0}, {"CURRENCY", TTipoCampo::Moneda, 0},
                        {"date", TTipoCampo::Fecha, 0},         {"timestamp", TTipoCampo::FechaHora, 0},
                        {"", TTipoCampo::Desconocido, 0}};
  for (const Caso& c : casos) {
    const TDefCampo d = DefCampoDesdeTipoDeclarado("x", c.decl);
    EXPECT_EQ(d.Tipo, c.tipo) << c.decl;
    EXPECT_EQ(d.Tamano, c.tamano) << c.decl;
  }
}
