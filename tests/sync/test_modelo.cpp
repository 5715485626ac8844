// Local tables built from the cloud's model documents.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

// Checks how a model document from the cloud turns into a local table. The first tests look only
// at text: the CREATE TABLE statement, the documents that must be refused and the index
// statements. The last one creates Productos from a local cloud server and compares what SQLite
// reports about the table with the model it came from. The global idEmpresa feeds the default of
// the company column, so it is set before the statement is built and cleared afterwards.
TEST(ModeloSentencia, ColumnasClavesYDefaults) {
  idEmpresa = "7";
  // The member with id 2 comes before the one with id 1 on purpose: the key must follow the order
  // of the members, giving ("idB", "idA"), and not the value of id.
  const QString modelo = R"({"properties":{
      "b": {"postgresql": {"columnName": "idB", "dataType": "integer"}, "id": 2, "required": true},
      "a": {"postgresql": {"columnName": "idA", "dataType": "uuid"}, "id": 1},
      "sinpg": {},
      "largo": {"postgresql": {"columnName": "sNombre", "dataType": "varchar"}, "length": null},
      "corto": {"postgresql": {"columnName": "sCod", "dataType": "varchar", "default": "O'Hara"}, "length": 20},
      "emp": {"postgresql": {"columnName": "idEmpresa", "dataType": "varchar", "default": "otra"}},
      "n": {"postgresql": {"columnName": "iCant", "dataType": "integer", "default": 3.9}},
      "r": {"postgresql": {"columnName": "rPrecio", "dataType": "double precision", "default": 1.5}}
    }})";
  const QString sql = Modelo::SentenciaCrearTablaDesdeModelo("Prueba", modelo);
  // Fragments are searched for as exact text, so their spaces and commas count: "default 3, "
  // shows that 3.9 is cut to 3 and not rounded to 4. The model's own default "otra" for idEmpresa
  // must give way to the '7' set above.
  struct {
    const char* caso;
    const char* fragmento;
  } casos[] = {
      {"inicio", "CREATE TABLE \"Prueba\" ( "},
      {"sin postgresql: su clave y string 100", "\"sinpg\" TEXT(100) NULL "},
      {"length null: 100", "\"sNombre\" TEXT(100) NULL "},
      {"apóstrofo doblado", "\"sCod\" TEXT(20) NULL default 'O''Hara'"},
      {"idEmpresa: el número de la empresa", "\"idEmpresa\" TEXT(100) NULL default '7'"},
      {"entero truncado", "default 3, "},
      {"real", "default 1.5"},
      {"requerido", "\"idB\" INTEGER NOT NULL "},
      {"clave en orden de miembros", ",PRIMARY KEY (\"idB\", \"idA\" ) )"},
  };
  for (const auto& c : casos) EXPECT_TRUE(sql.contains(QString::fromUtf8(c.fragmento))) << c.caso << "\n" << sql.toStdString();
  idEmpresa.clear();
}

TEST(ModeloSentencia, DocumentoInvalidoFalla) {
  // Text that is not JSON, an object without "properties" and an array in place of an object must
  // each raise, so that no statement is built from them.
  for (const char* doc : {"no es json", "{\"otro\":{}}", "[]"})
    EXPECT_THROW(Modelo::SentenciaCrearTablaDesdeModelo("X", doc), std::exception) << doc;
}

TEST(ModeloIndices, ListasFijas) {
  // A table with no indexes of its own gives an empty list, not an error. The names below, in
  // lower case and in capitals, show that the lookup ignores case.
  EXPECT_TRUE(Modelo::SentenciasIndices("Cajas").isEmpty());
  const QStringList ventas = Modelo::SentenciasIndices("ventas");
  // The deposit index is dropped and made again, so it is rebuilt every time.
  EXPECT_LT(ventas.indexOf("DROP INDEX IF EXISTS idx_ventas_iddeposito"),
            ventas.indexOf("CREATE INDEX IF NOT EXISTS idx_ventas_iddeposito ON Ventas (idDeposito)"));
  // The list compares whole statements, so the trailing space is part of the expected text.
  EXPECT_TRUE(Modelo::SentenciasIndices("COMPRAS").contains("DROP INDEX IF EXISTS idx_compras_idsucursal "));
}

namespace {

class ModeloContraNube : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    IniciarNube("demo");
    // The current hooks are saved before the download hooks replace them; saved any later,
    // TearDown would put back the wrong ones.
    guardados = GanchosNube();
    InstalarGanchosDescarga();
  }
  void TearDown() override {
    InstalarGanchosNube(guardados);
    EntornoNube::TearDown();
  }
  TGanchosNube guardados;
};

}  // namespace

TEST_F(ModeloContraNube, TablaCreadaTieneLasColumnasYLaClaveDelModelo) {
  // Modelos has to exist and hold rows first, because the structure and data stamps of Productos
  // are read from its row there at the end of the test.
  Modelo::CreaTablaDesdeApi("Modelos");
  QString nota, ids;
  ASSERT_GT(Descarga::ActualizarTablaDesdeApi("Modelos", nota, ids), 0);
  Modelo::CreaTablaDesdeApi("Productos");
  ASSERT_TRUE(ExisteTabla("Productos"));

  // The expected columns come from the model as the server gives it, so the test needs no fixed
  // list and follows changes in the model.
  const QString doc = Modelo::ObtenerEstructuraTablaDesdeApi("Productos");
  TJsonDocumento modelo;
  ASSERT_TRUE(JsonParsear(doc.toUtf8(), modelo)) << doc.left(200).toStdString();
  QStringList columnasModelo, claveModelo;
  for (auto m = modelo["properties"].MemberBegin(); m != modelo["properties"].MemberEnd(); ++m) {
    const TJsonValor* pg = JsonMiembro(m->value, "postgresql");
    // A member without a columnName goes by its own name, the same fallback the statement test
    // checks with "sinpg". Names are compared in lower case on both sides.
    const QString nombre = pg && JsonMiembro(*pg, "columnName") ? JsonTexto(*pg, "columnName") : QString::fromUtf8(m->name.GetString());
    columnasModelo << nombre.toLower();
    // An id of 1 or more marks a member of the key; its value is not used for the order.
    if (JsonEntero(m->value, "id") >= 1) claveModelo << nombre.toLower();
  }
  TQuerySQL q;
  // SQLite lists the columns in the order they were defined, with pk at 0 outside the key and at
  // the 1-based key position otherwise. The key is therefore gathered in column order here, which
  // matches the member order of claveModelo.
  ASSERT_TRUE(CargarQueryDesdeFS("PRAGMA table_info(\"Productos\")", q));
  QStringList columnas, clave;
  for (q.First(); !q.Eof(); q.Next()) {
    columnas << q.FieldByName("name").AsString().toLower();
    if (q.FieldByName("pk").AsInteger() > 0) clave << q.FieldByName("name").AsString().toLower();
  }
  EXPECT_EQ(columnas, columnasModelo);
  // Two empty keys would also compare equal, so the key must be shown to exist first.
  EXPECT_FALSE(clave.isEmpty());
  EXPECT_EQ(clave, claveModelo);

  // The structure stamp is the cloud's, and the data stamp is empty so a full download follows.
  QString ddl, dml;
  ObtenerValorTablaDesdeFS("UltimaModificacionDDL", "Modelos", "idTabla = 'Productos'", ddl);
  ObtenerValorTablaDesdeFS("UltimaModificacionDML", "Modelos", "idTabla = 'Productos'", dml);
  EXPECT_FALSE(ddl.isEmpty());
  EXPECT_TRUE(dml.isEmpty());
  // The product indexes exist.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='idx_productos_sean'").toInt(), 1);
}
