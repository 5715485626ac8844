// The table readers of the HTTP API on a real encrypted database: the JSON parsed back, the
// query opener, and what never leaves the database (secret, audit and internal columns, rows in the log).
#include "tests/support/entorno.h"

#include "data/globales_lectores.h"

namespace {

// Fixture that gives each test the global database with three small tables. Their rows are picked
// so that every reading rule has one row that passes it and one that breaks it: live or deleted,
// with or without an id, plain or secret columns.
class Lectores : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    // Only the first five columns are expected in the JSON. The rest, from rMargenGanancia on, are
    // there to be left out, so a new column that starts to show up in the output breaks the key
    // comparison.
    Ejecutar("CREATE TABLE Productos (id VARCHAR(36), sNombre VARCHAR(80), rPrecioU DOUBLE PRECISION, iStock INTEGER,"
             " sCodProducto VARCHAR(20), rMargenGanancia DOUBLE PRECISION, rStockMinimo DOUBLE PRECISION,"
             " idProveedor VARCHAR(36), sPLUText VARCHAR(20), sDescripcion VARCHAR(200), InsertedOn VARCHAR(30),"
             " UpdatedOn VARCHAR(30), DeletedOn VARCHAR(30), fCreacion VARCHAR(30), sOperadorModificacion VARCHAR(50))");
    // Row 2 has a NULL stock and an empty DeletedOn, which counts as not deleted. Row 3 is
    // deleted, and the last row has a NULL id.
    Ejecutar("INSERT INTO Productos VALUES"
             " ('1', 'Agua', 1.5, 10, 'A1', 30, 2, 'PRV', 'AGUA', 'secreto de costo', '2024-01-01', '2024-01-02', NULL, 'x', 'ana'),"
             " ('2', 'Pan', 2.25, NULL, 'P1', 30, 2, 'PRV', 'PAN', 'd', NULL, NULL, '', 'x', 'ana'),"
             " ('3', 'Borrado', 9, 1, 'B1', 30, 2, 'PRV', 'B', 'd', NULL, NULL, '2024-02-01', 'x', 'ana'),"
             " (NULL, 'Sin id', 9, 1, 'N1', 30, 2, 'PRV', 'N', 'd', NULL, NULL, NULL, 'x', 'ana')");
    Ejecutar("CREATE TABLE Operadores (id VARCHAR(36), sNombre VARCHAR(50), sClave VARCHAR(100), sToken VARCHAR(100),"
             " DeletedOn VARCHAR(30))");
    // The digest and the token are distinctive texts, so a plain substring search finds them if
    // they leak into the JSON or the log.
    Ejecutar("INSERT INTO Operadores VALUES ('op1', 'cajero', 'digesto-c1a5e', 'token-9f3', NULL)");
    Ejecutar("CREATE TABLE Clientes (id VARCHAR(36), sRazonSocial VARCHAR(80), rLimiteCredito DOUBLE PRECISION,"
             " DeletedOn VARCHAR(30))");
    // Inserted out of alphabetical order, so a result sorted by sRazonSocial cannot be mistaken
    // for insertion order.
    Ejecutar("INSERT INTO Clientes VALUES ('c1', 'Zapata', 0, NULL), ('c2', 'O''Hara', 100, NULL), ('c3', 'Alvarez', 5, NULL)");
  }

  // Uses EXPECT because ASSERT needs a function returning void. A parse failure therefore does not
  // stop the caller, which must check IsArray() before indexing.
  static TJsonDocumento Parsear(const QString& texto) {
    TJsonDocumento doc;
    QString error;
    EXPECT_TRUE(JsonParsear(texto.toUtf8(), doc, &error)) << error.toStdString() << ": " << texto.toStdString();
    return doc;
  }
  // Keeps the members in document order, so comparing the list also checks the order of the
  // columns.
  static QStringList Claves(const TJsonValor& objeto) {
    QStringList r;
    for (auto it = objeto.MemberBegin(); it != objeto.MemberEnd(); ++it) r << QString::fromUtf8(it->name.GetString());
    return r;
  }
};

}  // namespace

TEST_F(Lectores, ProductosComoArregloConClavesEnMinusculasYTiposDeSQLite) {
  QString json;
  ObtenerTablaComoJSON("Productos", {}, false, json);
  const TJsonDocumento doc = Parsear(json);
  ASSERT_TRUE(doc.IsArray());
  ASSERT_EQ(doc.Size(), 2u);  // the deleted row and the row without id are left out; empty DeletedOn stays
  for (const auto& fila : doc.GetArray())
    EXPECT_EQ(Claves(fila), QStringList({"id", "snombre", "rpreciou", "istock", "scodproducto"}));
  EXPECT_STREQ(doc[0]["id"].GetString(), "1");
  EXPECT_DOUBLE_EQ(doc[0]["rpreciou"].GetDouble(), 1.5);
  EXPECT_TRUE(doc[0]["istock"].IsInt());
  EXPECT_EQ(doc[0]["istock"].GetInt(), 10);
  EXPECT_STREQ(doc[1]["id"].GetString(), "2");
  // A NULL column keeps its key with a JSON null instead of being dropped.
  EXPECT_TRUE(doc[1]["istock"].IsNull());

  // The names are appended after what the list already holds, the table is found whatever its
  // case, and the names keep the schema's case, unlike the lowercased JSON keys.
  QStringList columnas{"previa"};
  ObtenerColumnasParaJSON("productos", columnas);
  EXPECT_EQ(columnas, QStringList({"previa", "id", "sNombre", "rPrecioU", "iStock", "sCodProducto"}));
}

TEST_F(Lectores, UnRegistroFiltrosYResultadosVacios) {
  struct Caso {
    const char* tabla;
    QString filtro;
    bool uno;
    QString esperado;
  };
  // With uno set, the result is a bare object, or an empty text when nothing matches; without it,
  // an array, "[]" when empty. The last filter stays one literal because QuotedStr doubles its
  // quotes, so it matches no client.
  const std::vector<Caso> casos = {
      {"Productos", "sCodProducto = " + QuotedStr("P1"), true, R"({"id":"2","snombre":"Pan","rpreciou":2.25,"istock":null,"scodproducto":"P1"})"},
      {"Productos", "sCodProducto = " + QuotedStr("B1"), false, "[]"},  // deleted
      {"Productos", "sCodProducto = " + QuotedStr("ZZ"), true, ""},
      {"Clientes", {}, false,
       R"([{"id":"c3","srazonsocial":"Alvarez","rlimitecredito":5.0},{"id":"c2","srazonsocial":"O'Hara","rlimitecredito":100.0},)"
       R"({"id":"c1","srazonsocial":"Zapata","rlimitecredito":0.0}])"},
      {"Clientes", "sRazonSocial = " + QuotedStr("O'Hara"), false, R"([{"id":"c2","srazonsocial":"O'Hara","rlimitecredito":100.0}])"},
      {"Clientes", "sRazonSocial = " + QuotedStr("x' OR '1'='1"), false, "[]"},
  };
  for (const auto& c : casos) {
    // Starts with old text so that an empty result proves the output was overwritten.
    QString json = "previo";
    ObtenerTablaComoJSON(c.tabla, c.filtro, c.uno, json);
    EXPECT_EQ(json, c.esperado) << c.tabla << " " << c.filtro.toStdString();
  }
}

TEST_F(Lectores, NuncaSirveSecretosNiEscribeFilasEnElLog) {
  // Must come before the reads, since only lines written after it reach m_canal.
  CapturarLog();
  QString json;
  ObtenerTablaComoJSON("Operadores", {}, false, json);
  const TJsonDocumento doc = Parsear(json);
  ASSERT_TRUE(doc.IsArray());
  ASSERT_EQ(doc.Size(), 1u);
  EXPECT_EQ(Claves(doc[0]), QStringList({"id", "snombre"}));
  EXPECT_FALSE(json.contains("digesto")) << json.toStdString();

  TQuerySQL q;
  AbrirTablaEnQuery("Operadores", q, "sNombre = " + QuotedStr("cajero"));
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("sNombre").AsString(), "cajero");
  EXPECT_FALSE(q.FindField("sClave").has_value());
  EXPECT_FALSE(q.FindField("sToken").has_value());

  ObtenerTablaComoJSON("Productos", {}, false, json);
  // Proves that the query line was captured; without it, the absence checks below would also pass
  // on empty channels.
  bool consulta = false;
  for (const auto& canal : m_canal)
    for (const QString& linea : canal->Textos()) {
      consulta = consulta || linea.startsWith("Query para Json:");
      // The last two values carry JSON double quotes, so the filter 'cajero' in a logged SQL
      // statement does not count as a leaked row.
      for (const char* valor : {"digesto-c1a5e", "token-9f3", "cajero\"", "\"Agua\""})
        EXPECT_FALSE(linea.contains(valor)) << linea.toStdString();
    }
  EXPECT_TRUE(consulta);
  EXPECT_TRUE(m_canal[0]->Contiene("Result Json:") || m_canal[1]->Contiene("Result Json:") || m_canal[2]->Contiene("Result Json:"));
}

TEST_F(Lectores, AbrirTablaEnQueryConElOrdenYElFiltroDelCargador) {
  TQuerySQL q;
  AbrirTablaEnQuery("Clientes", q, {});
  QStringList nombres;
  for (q.First(); !q.Eof(); q.Next()) nombres << q.FieldByName("sRazonSocial").AsString();
  EXPECT_EQ(nombres, QStringList({"Alvarez", "O'Hara", "Zapata"}));

  // Agua (1.5) fails the filter and Pan (2.25) passes. The row without id also costs 9, so a count
  // of 1 shows that it is left out too.
  AbrirTablaEnQuery("Productos", q, "rPrecioU > 2");
  ASSERT_EQ(q.RecordCount(), 1);  // the deleted one (9) is not among them
  EXPECT_EQ(q.FieldByName("sNombre").AsString(), "Pan");
  EXPECT_TRUE(q.FindField("UpdatedOn").has_value());  // the route sees the sync columns, not the secrets
}

TEST_F(Lectores, EntradasMalasFallanConMensaje) {
  QString json;
  TQuerySQL q;
  QStringList columnas;
  // A name that closes a bracket, one with a double quote and an empty one: each of the three
  // readers must refuse them.
  for (const char* tabla : {"Productos]; DROP TABLE Productos; --", "Productos\"", ""}) {
    EXPECT_THROW(ObtenerTablaComoJSON(tabla, {}, false, json), Excepcion) << tabla;
    EXPECT_THROW(AbrirTablaEnQuery(tabla, q, {}), Excepcion) << tabla;
    EXPECT_THROW(ObtenerColumnasParaJSON(tabla, columnas), Excepcion) << tabla;
  }
  EXPECT_TRUE(ExisteTabla("Productos"));
  EXPECT_THROW(ObtenerTablaComoJSON("NoExiste", {}, false, json), Excepcion);
  // A try block instead of EXPECT_THROW, because the message itself is compared.
  try {
    AbrirTablaEnQuery("NoExiste", q, {});
    ADD_FAILURE() << "debió fallar";
  } catch (const Excepcion& e) {
    EXPECT_EQ(MensajeDe(e), "Error al abrir la tabla NoExiste");
  }
}

TEST_F(Lectores, SinConexionPosible) {
  // The open connection is dropped first, so the reader has to open one with the new path. SQLite
  // does not create missing folders, so that opening fails.
  LiberarConexionGlobal();
  DataModule().ArchivoBaseDatos = Carpeta() + "/no/existe/la/carpeta/bd.db";
  QStringList columnas;
  try {
    ObtenerColumnasParaJSON("Productos", columnas);
    ADD_FAILURE() << "debió fallar";
  } catch (const Excepcion& e) {
    EXPECT_EQ(MensajeDe(e), "No se puede conectar a la BD.");
  }
  // A failed call leaves the caller's list untouched.
  EXPECT_TRUE(columnas.isEmpty());
}
