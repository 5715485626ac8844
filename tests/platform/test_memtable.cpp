// The in-memory tables on their own.
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test four rows with mixed case, an apostrophe, a null stock and prices whose order as
// text differs from their order as numbers.
class MemTable : public ::testing::Test {
protected:
  void SetUp() override {
    t.AddFieldDef("id", TTipoCampo::Texto, 36, true);
    t.AddFieldDef("sNombre", TTipoCampo::Texto, 80);
    t.AddFieldDef("rPrecio", TTipoCampo::Flotante);
    t.AddFieldDef("iStock", TTipoCampo::Entero);
    t.CreateTable();
    t.Open();
    Agregar("1", "Agua mineral", 1.5, 10);
    Agregar("2", "pan", 2.25, QVariant());
    Agregar("3", "Aceite", 10, 0);
    Agregar("4", "Café O'Brien", 7.5, 3);
  }
  // Goes through Append, SetValue and Post as a caller would; SNOMBRE reaches the field sNombre,
  // so field names ignore case.
  void Agregar(const QString& id, const QString& nombre, const QVariant& precio, const QVariant& stock) {
    t.Append();
    t.FieldByName("id").SetValue(id);
    t.FieldByName("SNOMBRE").SetValue(nombre);
    t.FieldByName("rPrecio").SetValue(precio);
    t.FieldByName("iStock").SetValue(stock);
    t.Post();
  }
  // Walks the visible rows in their current order, so it shows the effect of both filter and sort;
  // it leaves the cursor at the end.
  QStringList Ids() {
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName("id").AsString();
    return r;
  }
  TMemTable t;
};

}  // namespace

TEST_F(MemTable, FiltrosConTodosSusOperadores) {
  struct Caso {
    const char* filtro;
    QStringList ids;
  };
  // A doubled quote inside a filter text stands for one quote, and case counts here: *o'b* misses
  // O'Brien while *O'B* finds row 4. In the case with NOT (iStock < 5), IS NOT NULL drops row 2,
  // and of the stocks 10, 0 and 3 only 10 remains.
  const Caso casos[] = {
      {"rPrecio > 2", {"2", "3", "4"}},
      {"rPrecio >= 2.25 AND rPrecio <= 7.5", {"2", "4"}},
      {"iStock = 0", {"3"}},
      {"iStock <> 0", {"1", "4"}},  // null is neither equal nor different
      {"iStock IS NULL", {"2"}},
      {"iStock = NULL", {"2"}},
      {"iStock <> NULL", {"1", "3", "4"}},
      {"iStock IS NOT NULL AND NOT (iStock < 5)", {"1"}},
      {"sNombre LIKE 'A*'", {"1", "3"}},
      {"sNombre LIKE '*o''b*'", {}},
      {"sNombre LIKE '*O''B*'", {"4"}},
      {"sNombre = 'pan' OR id = '3'", {"2", "3"}},
      {"[sNombre] = \"Aceite\"", {"3"}},
      {"(id = '1' OR id = '2') AND rPrecio < 2", {"1"}},
  };
  for (const Caso& c : casos) {
    t.SetFilter(c.filtro);
    t.SetFiltered(true);
    EXPECT_EQ(Ids(), c.ids) << c.filtro;
    EXPECT_EQ(t.RecordCount(), c.ids.size()) << c.filtro;
  }
  t.SetFilterCaseInsensitive(true);
  // The filter is still on from the loop, so SetFilter alone must renew the visible rows; with
  // case ignored, row 4 matches by o'b and row 2 by PAN.
  t.SetFilter("sNombre LIKE '*o''b*' OR sNombre = 'PAN'");
  EXPECT_EQ(Ids(), (QStringList{"2", "4"}));
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 4);

  for (const char* malo : {"rPrecio >", "sNombre = 'sin cerrar", "(id = '1'", "id == = 2", "id LIKE"})
    EXPECT_THROW(t.SetFilter(malo), Excepcion) << malo;
  // Bad syntax throws in SetFilter, but an unknown field passes here, with the filter off, and
  // throws only when it is switched on.
  t.SetFilter("noexiste = 1");
  EXPECT_THROW(t.SetFiltered(true), Excepcion);
}

TEST_F(MemTable, IndicesPrimarioSinMayusculasYMantenimiento) {
  t.AddIndex("ixdID", "id", {.Primario = true});
  t.AddIndex("ixsNombre", "sNombre", {.SinMayusculas = true});
  ASSERT_TRUE(t.FindKey("ixsNombre", "PAN"));
  EXPECT_EQ(t.FieldByName("id").AsString(), "2");
  ASSERT_TRUE(t.FindKey("ixdID", "4"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Café O'Brien");
  EXPECT_FALSE(t.FindKey("ixdID", "9"));
  EXPECT_FALSE(t.FindKey("noexiste", "1"));

  t.Append();
  t.FieldByName("id").SetValue("2");
  EXPECT_THROW(t.Post(), Excepcion);  // repeated primary key
  // The refused Post leaves the new record open, so its id can be corrected and posted again
  // without another Append.
  t.FieldByName("id").SetValue("5");
  t.FieldByName("sNombre").SetValue("Yerba");
  t.Post();
  EXPECT_TRUE(t.FindKey("ixsNombre", "yerba"));

  // An edited key moves in the index.
  ASSERT_TRUE(t.FindKey("ixdID", "5"));
  t.Edit();
  t.FieldByName("sNombre").SetValue("Yerba mate");
  t.Post();
  EXPECT_FALSE(t.FindKey("ixsNombre", "yerba"));
  EXPECT_TRUE(t.FindKey("ixsNombre", "YERBA MATE"));

  t.DisableIndexes();
  t.Append();
  t.FieldByName("id").SetValue("6");
  t.Post();
  EXPECT_FALSE(t.FindKey("ixdID", "6"));  // maintenance off
  t.EnableIndexes();
  EXPECT_TRUE(t.FindKey("ixdID", "6"));

  // FindKey left the cursor on row 6, so that is the row deleted.
  t.Delete();
  EXPECT_FALSE(t.FindKey("ixdID", "6"));
  EXPECT_TRUE(t.DeleteIndex("ixsNombre"));
  EXPECT_FALSE(t.HasIndex("ixsNombre"));
}

TEST_F(MemTable, OrdenMarcadoresYLocate) {
  ASSERT_TRUE(t.Locate("id", "3"));
  const TMarcador aceite = t.GetBookmark();
  t.SortOn("sNombre");  // without regard to case
  EXPECT_EQ(Ids(), (QStringList{"3", "1", "4", "2"}));
  // The sort moved Aceite from position 2 to 0, and the bookmark taken before it must still reach
  // that row, so it cannot be a plain position.
  ASSERT_TRUE(t.GotoBookmark(aceite));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Aceite");
  t.SortOn("iStock;rPrecio");
  EXPECT_EQ(Ids(), (QStringList{"2", "3", "4", "1"}));  // null first
  // As text, 10 would come between 1.5 and 2.25 and row 3 would be second.
  t.SortOn("rPrecio");
  EXPECT_EQ(Ids(), (QStringList{"1", "2", "4", "3"}));  // numbers by value, not as text

  EXPECT_TRUE(t.Locate("sNombre", "AGUA MINERAL", true));
  EXPECT_FALSE(t.Locate("sNombre", "AGUA MINERAL", false));
  EXPECT_TRUE(t.Locate("sNombre;rPrecio", QVariantList{"pan", 2.25}));
  EXPECT_EQ(t.FieldByName("id").AsString(), "2");
  t.Delete();
  EXPECT_FALSE(t.GotoBookmark(-5));
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(MemTable, EdicionCampoRequeridoYCancelar) {
  t.Append();
  t.FieldByName("sNombre").SetValue("Sin id");
  try {
    t.Post();
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "El campo id es obligatorio");
  }
  // A failed Post does not drop the record; Cancel does, which brings the count back to 4.
  EXPECT_EQ(t.State(), TEstadoDataSet::Insertando);
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_THROW(t.FieldByName("id").SetValue("x"), Excepcion);  // not in edit

  ASSERT_TRUE(t.Locate("id", "1"));
  t.Edit();
  t.FieldByName("iStock").SetValue(99);
  t.Next();  // moving stores the record, as the platform's tables do
  EXPECT_EQ(t.State(), TEstadoDataSet::Navegando);
  ASSERT_TRUE(t.Locate("id", "1"));
  EXPECT_EQ(t.FieldByName("iStock").AsInteger(), 99);

  // Long texts are kept whole.
  t.Edit();
  // sNombre is declared with size 80, yet 5000 characters must come back uncut.
  const QString largo(5000, QChar('x'));
  t.FieldByName("sNombre").SetValue(largo);
  t.Post();
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), largo);
}

TEST_F(MemTable, CargaDesdeOtroDataSetYAvisos) {
  QTemporaryDir dir;
  TConexionSQL c;
  c.DatabaseName = dir.filePath("x.db");
  c.Open();
  c.ExecuteDirect("CREATE TABLE p (id VARCHAR(36) NOT NULL, sEan VARCHAR(20), rPrecioU DOUBLE);"
                  "INSERT INTO p VALUES ('a', '779', 1.5), ('b', NULL, 2);");
  TQuerySQL q;
  q.Database = &c;
  q.SQL = "SELECT * FROM p";
  q.Open();

  TMemTable m;
  int avisos = 0;
  m.AgregarObservador([&] { ++avisos; });
  m.AddIndex("ixsEan", "sEan", {.SinMayusculas = true});  // kept across the new structure
  // While controls are disabled the observer is not called; EnableControls then gives a single
  // notice for the whole load.
  m.DisableControls();
  m.LoadFromDataSet(q);
  EXPECT_EQ(avisos, 0);
  m.EnableControls();
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(m.FieldCount(), 3);
  // The structure comes from the query: NOT NULL makes id required and VARCHAR(20) gives sEan its
  // size.
  EXPECT_TRUE(m.FieldByName("id").Required());
  EXPECT_EQ(m.FieldByName("sEan").Size(), 20);
  EXPECT_EQ(m.RecordCount(), 2);
  EXPECT_TRUE(m.FindKey("ixsEan", "779"));
  EXPECT_DOUBLE_EQ(m.FieldByName("rPrecioU").AsFloat(), 1.5);
  // A second load replaces the rows.
  m.LoadFromDataSet(q, false, true);
  EXPECT_EQ(m.RecordCount(), 2);
  // EmptyTable drops the rows but keeps the three fields, whereas after Close the table refuses
  // Append.
  m.EmptyTable();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.FieldCount(), 3);
  m.Close();
  EXPECT_EQ(m.RecordCount(), 0);
  EXPECT_THROW(m.Append(), Excepcion);
}
