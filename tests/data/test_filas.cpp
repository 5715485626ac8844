// Local row writes on a real encrypted database: the statements built from a dataset record,
// the audit columns, keys, the sync kind of the table, JSON objects as rows and the refresh of a
// record after a refused update.
#include "tests/support/entorno.h"

#include "data/globales_filas.h"
#include "platform/memtable.h"

namespace {

const QDateTime kAhora(QDate(2024, 5, 6), QTime(12, 30, 15, 250), Qt::UTC);
// The same instant as kAhora, in the form the statements carry it: ISO text in UTC with
// milliseconds, SQL quotes included. Change both together.
const QString kAhoraISO = QStringLiteral("'2024-05-06T12:30:15.250Z'");

// Fixture with a Clientes table that has the audit and sync columns. Tests fill a TMemTable
// record, pass it to a writer, and then check the stored row, the record itself and the error
// text.
class Filas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    Ejecutar("CREATE TABLE Clientes (id TEXT(36), sNombre TEXT(50), rSaldo REAL, iPuntos INTEGER,"
             " sOperadorCreacion TEXT(30), fCreacion TEXT(24), sOperadorModificacion TEXT(30), fModificacion TEXT(24),"
             " InsertedOn TEXT(24), UpdatedOn TEXT(24))");
  }

  // A dataset with the columns in the order given: (name, kind).
  static void Dataset(TMemTable& t, std::initializer_list<std::pair<const char*, TTipoCampo>> campos) {
    // Field order matters: the built statements list their columns in the order of the dataset,
    // and the expected texts depend on it.
    for (const auto& [nombre, tipo] : campos) t.AddFieldDef(nombre, tipo, tipo == TTipoCampo::Texto ? 50 : 0);
    t.CreateTable();
    t.Open();
  }
  // Changes the current record only. For a new row the caller does Append first; without it, the
  // values given replace those of the existing record and the rest stay.
  static void Poner(TMemTable& t, std::initializer_list<std::pair<const char*, QVariant>> valores) {
    t.Edit();
    for (const auto& [nombre, valor] : valores) t.FieldByName(nombre).SetValue(valor);
    t.Post();
  }
  static QString Valor(const QString& sql) {
    const QVariant v = ObtenerValorQueryDesdeFS(sql);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c->Contiene(fragmento)) return true;
    return false;
  }
  // Lines of the debug channel holding the fragment.
  int VecesEnLog(const QString& fragmento) const {
    // Counts lines, not occurrences, and only in the first channel, so a message that several
    // channels receive is not counted more than once.
    int n = 0;
    for (const QString& t : m_canal[0]->Textos()) n += t.contains(fragmento) ? 1 : 0;
    return n;
  }
  // Makes the database refuse writes at the given moment, such as "BEFORE INSERT". The writer then
  // fails with an error that quotes its full statement, which is how the tests read the generated
  // SQL. The trigger has to be dropped before a write can succeed.
  void Frenar(const char* momento) {
    Ejecutar(QStringLiteral("CREATE TRIGGER freno %1 ON Clientes BEGIN SELECT RAISE(ABORT, 'frenado'); END").arg(momento));
  }
};

}  // namespace

// Covers an insert with an empty text key: a GUID is generated, the creation columns are
// overwritten, and a retry after a failure reuses the same key.
TEST_F(Filas, InsertConAuditoriaYGuidDevuelto) {
  TRelojFijo reloj(kAhora);
  TMemTable t;
  // __Marca has no column in Clientes and must be left out of the statement, otherwise the insert
  // would fail. fModificacion is the reverse case: a column the dataset lacks, so the statement
  // does not mention it.
  Dataset(t, {{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}, {"rSaldo", TTipoCampo::Flotante},
              {"iPuntos", TTipoCampo::Entero}, {"__Marca", TTipoCampo::Texto}, {"sOperadorCreacion", TTipoCampo::Texto},
              {"fCreacion", TTipoCampo::Texto}, {"InsertedOn", TTipoCampo::Texto}, {"UpdatedOn", TTipoCampo::Texto}});
  t.Append();
  // The id is left empty so that one is generated. The operator and date given here must lose to
  // the session's operator and the clock.
  Poner(t, {{"sNombre", "O'Brien \"el Pepe\""}, {"rSaldo", 3.5}, {"iPuntos", 7}, {"__Marca", "x"},
            {"sOperadorCreacion", "otro"}, {"fCreacion", "2000-01-01T00:00:00.000Z"}});

  // A refused statement shows the exact text it was given.
  Frenar("BEFORE INSERT");
  QString error;
  // The key is passed as "ID" while the field is "id": names match in any case, and the log line
  // keeps the caller's spelling.
  EXPECT_FALSE(AgregarRegistroLocal("Clientes", "ID", t, error));
  // The new key is written into the record before the statement runs, so it is there even though
  // the insert was refused.
  const QString guid = t.FieldByName("id").AsString();
  ASSERT_EQ(guid.size(), 36);
  // The apostrophe is doubled and the double quotes are left alone, 3.5 is written with four
  // decimals, and the unset UpdatedOn goes in as NULL.
  const QString esperado = "INSERT INTO Clientes ( id,  sNombre,  rSaldo,  iPuntos,  sOperadorCreacion,  fCreacion,  "
                           "InsertedOn,  UpdatedOn) VALUES ( '" + guid + "',  'O''Brien \"el Pepe\"',  3.5000,  7,  'admin',  " +
                           kAhoraISO + ",  " + kAhoraISO + ",  NULL)";
  EXPECT_EQ(error, "Error al Ejecutar Query: " + esperado + "\r\nError Query: frenado") << error.toStdString();
  EXPECT_TRUE(EnLog("admin@prueba: AgregarRegistroLocal/Clientes/ID ERROR:  Error al Ejecutar Query: INSERT INTO"));

  // Stored: the GUID stays the record's key, text intact, the creation stamped anew.
  Ejecutar("DROP TRIGGER freno");
  // The id is now filled, so this second attempt keeps it instead of generating another. Code that
  // already linked other rows to that GUID stays valid.
  ASSERT_TRUE(AgregarRegistroLocal("Clientes", "id", t, error)) << error.toStdString();
  EXPECT_EQ(t.FieldByName("id").AsString(), guid);
  const QString fila = "SELECT %1 FROM Clientes WHERE id=" + QuotedStr(guid);
  EXPECT_EQ(Valor(fila.arg("sNombre")), "O'Brien \"el Pepe\"");
  EXPECT_EQ(Valor(fila.arg("rSaldo")), "3.5");
  EXPECT_EQ(Valor(fila.arg("sOperadorCreacion || '|' || fCreacion || '|' || InsertedOn")),
            "admin|2024-05-06T12:30:15.250Z|2024-05-06T12:30:15.250Z");
  EXPECT_EQ(Valor(fila.arg("UpdatedOn")), "<null>");
}

// With an integer key the number comes from Secuencias. iSecuencia holds the next number to hand
// out: 41 is used for the row and 42 is left for the following one.
TEST_F(Filas, ClaveEnteraTomaLaSecuencia) {
  Ejecutar("CREATE TABLE Secuencias (idTabla TEXT(50), idCampo TEXT(50), iSecuencia INTEGER)");
  Ejecutar("INSERT INTO Secuencias VALUES ('Cajas', 'idCaja', 41)");
  Ejecutar("CREATE TABLE Cajas (idCaja INTEGER, sNombre TEXT(20))");
  TMemTable t;
  Dataset(t, {{"idCaja", TTipoCampo::Entero}, {"sNombre", TTipoCampo::Texto}});
  t.Append();
  // The 5 is there to be replaced: an integer key already in the record is not kept on insert.
  Poner(t, {{"idCaja", 5}, {"sNombre", "Barra"}});
  QString error;
  ASSERT_TRUE(AgregarRegistroLocal("Cajas", "idCaja", t, error)) << error.toStdString();
  // The number taken is also put back into the record, so the caller can refer to the new row.
  EXPECT_EQ(t.FieldByName("idCaja").AsInteger(), 41);
  EXPECT_EQ(Valor("SELECT idCaja FROM Cajas WHERE sNombre='Barra'"), "41");
  EXPECT_EQ(Valor("SELECT iSecuencia FROM Secuencias"), "42");
}

// Checks the update statement, the reload of the record after a refusal, and a second attempt that
// succeeds.
TEST_F(Filas, UpdateConClaveAlFinalYRefrescoAlFallar) {
  TRelojFijo reloj(kAhora);
  Ejecutar("INSERT INTO Clientes (id, sNombre, rSaldo, sOperadorCreacion, fCreacion, UpdatedOn)"
           " VALUES ('k''1', 'Ana', 1, 'creador', '2020-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')");
  TMemTable t;
  // fCreacion is not in the dataset, so the update cannot touch it and the stored 2020 date must
  // survive. The key comes last among the fields, yet it must appear only in the WHERE clause, not
  // in the SET list.
  Dataset(t, {{"sNombre", TTipoCampo::Texto}, {"rSaldo", TTipoCampo::Flotante}, {"sOperadorCreacion", TTipoCampo::Texto},
              {"sOperadorModificacion", TTipoCampo::Texto}, {"fModificacion", TTipoCampo::Texto},
              {"__Marca", TTipoCampo::Texto}, {"id", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"sNombre", "Ana María O'Neil"}, {"rSaldo", 3.5}, {"sOperadorCreacion", "creador"},
            {"sOperadorModificacion", "otro"}, {"__Marca", "x"}, {"id", "k'1"}});

  Frenar("BEFORE UPDATE");
  QString error;
  EXPECT_FALSE(ActualizarRegistroLocal("Clientes", "id", t, error));
  // sOperadorCreacion is sent as the record has it, while the modification columns are stamped:
  // 'otro' becomes 'admin' and the empty date becomes the clock's. The apostrophe is doubled in
  // the key as well as in the name.
  EXPECT_EQ(error, "Error al Ejecutar Query: UPDATE Clientes SET  sNombre='Ana María O''Neil',  rSaldo=3.5000,  "
                   "sOperadorCreacion='creador',  sOperadorModificacion='admin',  fModificacion=" + kAhoraISO +
                   " WHERE id='k''1'\r\nError Query: frenado")
      << error.toStdString();
  // The record shows what is stored again; the error line is written by the statement and the end.
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Ana");
  // The 3.5 that was refused is gone from the record, replaced by the stored 1.
  EXPECT_EQ(t.FieldByName("rSaldo").AsFloat(), 1.0);
  // The refresh only fills fields that have a column, so a working field such as __Marca keeps its
  // value.
  EXPECT_EQ(t.FieldByName("__Marca").AsString(), "x");
  EXPECT_EQ(VecesEnLog("admin@prueba: ActualizarRegistroLocal/Clientes/id ERROR:  Error al Ejecutar Query: UPDATE"), 2);
  EXPECT_TRUE(EnLog("No se puede Actualizar registro local error:Error al Ejecutar Query: UPDATE"));

  Ejecutar("DROP TRIGGER freno");
  // The refresh discarded the edit, so the name has to be set again before retrying. A caller that
  // simply repeated the call would write the old values back.
  Poner(t, {{"sNombre", "Ana María O'Neil"}});
  ASSERT_TRUE(ActualizarRegistroLocal("Clientes", "id", t, error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT sNombre || '|' || sOperadorCreacion || '|' || fCreacion || '|' || sOperadorModificacion || '|' ||"
                  " fModificacion FROM Clientes WHERE id='k''1'"),
            "Ana María O'Neil|creador|2020-01-01T00:00:00.000Z|admin|2024-05-06T12:30:15.250Z");
}

// The refresh must search by the key column the update was given, even when the table also has an
// id.
TEST_F(Filas, RefrescoBuscaPorLaClaveDeLaActualizacion) {
  Ejecutar("CREATE TABLE whitelist (id TEXT(36), macAddress TEXT(20), sNombre TEXT(20))");
  // The value 'aa' is the id of one row and the macAddress of the other, so each possible mistake
  // gives a different name: "la del id" if the search used id, "cambiado" if there was no refresh
  // at all.
  Ejecutar("INSERT INTO whitelist VALUES ('aa', 'bb', 'la del id'), ('x', 'aa', 'la de la mac')");
  Ejecutar("CREATE TRIGGER freno BEFORE UPDATE ON whitelist BEGIN SELECT RAISE(ABORT, 'frenado'); END");
  TMemTable t;
  Dataset(t, {{"id", TTipoCampo::Texto}, {"macAddress", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"id", "x"}, {"macAddress", "aa"}, {"sNombre", "cambiado"}});
  QString error;
  EXPECT_FALSE(ActualizarRegistroLocal("whitelist", "macAddress", t, error));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "la de la mac");
}

// Two kinds of failure: an empty key name, reported before anything is written, and a missing
// table, where the outcome depends on the writer called.
TEST_F(Filas, FallosDeClaveYDeTabla) {
  TMemTable t;
  Dataset(t, {{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"id", "n1"}, {"sNombre", "Nuevo"}});
  QString error;
  EXPECT_FALSE(ActualizarInsertarRegistroLocal("Clientes", "", t, error));
  EXPECT_EQ(error, "Error: Campo Clave para actualizacion de registro en blanco.");
  EXPECT_FALSE(ActualizarRegistroLocal("Clientes", "", t, error));
  EXPECT_EQ(error, "Error: Campo Clave para actualizacion de registro en blanco.");
  EXPECT_EQ(Valor("SELECT count(*) FROM Clientes"), "0");

  // The lookup of a missing table fails with its own text.
  EXPECT_FALSE(ActualizarInsertarRegistroLocal("NoExiste", "id", t, error));
  // This writer first looks up whether the key exists in order to choose between insert and
  // update. Here that lookup is what fails, hence a prefix different from that of a failed
  // statement.
  EXPECT_TRUE(error.startsWith("Error al Actualizar/Insertar Registro: ")) << error.toStdString();
  EXPECT_TRUE(EnLog("admin@prueba: ActualizarInsertarRegistroLocal/NoExiste/id ERROR:  "));
  // A refused update whose refresh cannot read the table either leaves as an exception.
  try {
    (void)ActualizarRegistroLocal("NoExiste", "id", t, error);  // raises
    // Reached only if the call returned normally. Without this line the test would pass when no
    // exception was raised.
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    // Callers of ActualizarRegistroLocal must therefore expect both outcomes: false when the
    // refresh works, as in the refused update above, and an exception when it does not.
    EXPECT_TRUE(e.Mensaje().startsWith("Error al actualizar registro desde FS: ")) << e.Mensaje().toStdString();
  }
  // Deleting has no record to refresh, so the same missing table gives just false and a log line.
  EXPECT_FALSE(BorrarRegistroLocal("NoExiste", "id", t, error));
  EXPECT_TRUE(EnLog("admin@prueba: BorrarRegistroLocal/NoExiste/idERROR:  Error al Ejecutar Query: DELETE FROM NoExiste"));
}

// The same call inserts the first time, because the key is not stored yet, and updates the second
// time.
TEST_F(Filas, InsertarOActualizarYBorrar) {
  // A neighbouring row that neither the update nor the delete may touch.
  Ejecutar("INSERT INTO Clientes (id, sNombre) VALUES ('k1', 'Otro')");
  TMemTable t;
  Dataset(t, {{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"id", "o'k"}, {"sNombre", "Uno"}});
  QString error;
  ASSERT_TRUE(ActualizarInsertarRegistroLocal("Clientes", "id", t, error)) << error.toStdString();
  Poner(t, {{"sNombre", "Dos"}});
  ASSERT_TRUE(ActualizarInsertarRegistroLocal("Clientes", "id", t, error)) << error.toStdString();
  // The inner query sorts the rows before they are joined, so the text compared does not depend on
  // storage order.
  EXPECT_EQ(Valor("SELECT group_concat(id || '=' || sNombre, ';') FROM (SELECT * FROM Clientes ORDER BY id)"),
            "k1=Otro;o'k=Dos");
  ASSERT_TRUE(BorrarRegistroLocal("Clientes", "id", t, error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(id) FROM Clientes"), "k1");
}

TEST_F(Filas, NombresQueNoSonIdentificadoresSimples) {
  // A table and a column named by the cloud with quotes and blanks still name only themselves.
  Ejecutar("CREATE TABLE \"Ra\"\"ra; x\" (id TEXT(36), \"s Nombre\" TEXT(20))");
  TMemTable t;
  Dataset(t, {{"id", TTipoCampo::Texto}, {"s Nombre", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"id", "a"}, {"s Nombre", "uno"}});
  QString error;
  // Callers pass the raw name; the writers quote it and double the inner quote, giving "Ra""ra;
  // x". Left unquoted, the semicolon would end the statement. Simple names such as Clientes are
  // written without quotes, as the texts expected in other tests show.
  ASSERT_TRUE(AgregarRegistroLocal("Ra\"ra; x", "id", t, error)) << error.toStdString();
  Poner(t, {{"s Nombre", "dos"}});
  // Runs the lookup and the update with the quoted names; the delete below covers the last of the
  // statement forms.
  ASSERT_TRUE(ActualizarInsertarRegistroLocal("Ra\"ra; x", "id", t, error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(id || '=' || \"s Nombre\") FROM \"Ra\"\"ra; x\""), "a=dos");
  ASSERT_TRUE(BorrarRegistroLocal("Ra\"ra; x", "id", t, error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT count(*) FROM \"Ra\"\"ra; x\""), "0");
}

// The iTipoSincro of the table in Modelos decides where ActualizarRegistro writes: in the cloud
// through the hook, in the local database, or nowhere.
TEST_F(Filas, ActualizarSegunElTipoDeSincronizacion) {
  Ejecutar("CREATE TABLE Modelos (idTabla TEXT(50), iTipoSincro INTEGER)");
  int remotos = 0;
  TGanchosNube ganchos;
  // Stands in for the cloud. It counts its calls and succeeds only if the table and key arrive
  // unchanged. It captures remotos by reference, so it may only be called while this test is
  // running.
  ganchos.ActualizarRegistroRemoto = [&](const QString& tabla, const QString& clave, TDataSet&, QString&) {
    ++remotos;
    return tabla == "Clientes" && clave == "id";
  };
  InstalarGanchosNube(ganchos);
  struct Caso {
    const char* tipo;  // nullptr: no Modelos row
    bool resultado;
    int remotos;
    const char* guardado;
  };
  // Kind 1 goes to the cloud and leaves the local row as it was ("Ana"). Kinds 0, 2 and 3, and a
  // table with no Modelos row, are written locally ("Eva"). An unknown kind such as 7 fails and
  // writes nothing.
  const Caso casos[] = {{"1", true, 1, "Ana"}, {"0", true, 0, "Eva"}, {"2", true, 0, "Eva"},
                        {"3", true, 0, "Eva"}, {nullptr, true, 0, "Eva"}, {"7", false, 0, "Ana"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo ? c.tipo : "sin fila");
    Ejecutar("DELETE FROM Modelos");
    Ejecutar("DELETE FROM Clientes");
    Ejecutar("INSERT INTO Clientes (id, sNombre, UpdatedOn) VALUES ('k1', 'Ana', '2024-01-01T00:00:00.000Z')");
    if (c.tipo) Ejecutar(QStringLiteral("INSERT INTO Modelos VALUES ('Clientes', %1)").arg(c.tipo));
    remotos = 0;
    TMemTable t;
    Dataset(t, {{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}, {"UpdatedOn", TTipoCampo::Texto}});
    t.Append();
    Poner(t, {{"id", "k1"}, {"sNombre", "Eva"}, {"UpdatedOn", "2024-01-01T00:00:00.000Z"}});
    QString error;
    EXPECT_EQ(ActualizarRegistro("Clientes", "id", t, error), c.resultado) << error.toStdString();
    EXPECT_EQ(remotos, c.remotos);
    EXPECT_EQ(Valor("SELECT sNombre FROM Clientes"), c.guardado);
    // Kind 7 makes no remote call either, so the result has to be checked too: a failed call must
    // leave the timestamps alone.
    const bool local = c.remotos == 0 && c.resultado;
    // A local update waits for upload: updatedon emptied in the record and the row.
    EXPECT_EQ(Valor("SELECT UpdatedOn FROM Clientes"), local ? "<null>" : "2024-01-01T00:00:00.000Z");
    EXPECT_EQ(t.FieldByName("UpdatedOn").IsNull(), local);
  }
}

// A JSON object is stored as a row: inserted if its key value is new, updated otherwise.
TEST_F(Filas, ObjetoJSONComoFila) {
  // sNota comes first but accepts NULL, so the key chosen by default must be macAddress, the first
  // NOT NULL column, and not simply the first column.
  Ejecutar("CREATE TABLE Dispositivos (sNota TEXT(20), macAddress TEXT(20) NOT NULL, sNombre TEXT(40), iVersion INTEGER,"
           " rPeso REAL, bActivo TEXT(1))");
  // The document lives only for the duration of the call, which is enough because the row is
  // written before it returns.
  auto guardar = [](const QByteArray& json, const QString& clave, QString& error) {
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(json, doc));
    return GuardarJSONEnTablaLocal("Dispositivos", clave, &doc, error);
  };
  QString error;
  // No key given: the first required column is the key. Members match columns in any case;
  // names that are no column are never used.
  ASSERT_TRUE(guardar(R"({"macaddress": "aa:bb", "SNOMBRE": "Tablet \"A\" d'Ana", "iversion": "3", "rpeso": 1.25,)"
                      R"( "bactivo": true, "x) VALUES (1); DROP TABLE Dispositivos; --": 1})",
                      "", error))
      << error.toStdString();
  // Same macaddress, so the row is updated and the count stays at 1. The version came as the text
  // "3" before and comes as the number 4 now; an INTEGER column accepts both.
  ASSERT_TRUE(guardar(R"({"macaddress": "aa:bb", "snombre": "Tablet B", "iversion": 4})", "", error)) << error.toStdString();
  EXPECT_EQ(Valor("SELECT count(*) FROM Dispositivos"), "1");
  EXPECT_EQ(Valor("SELECT sNombre || '|' || iVersion FROM Dispositivos"), "Tablet B|4");

  // Here the key is named explicitly. No row has sNota 'n1', since the first object did not set
  // it, so this inserts a second row.
  ASSERT_TRUE(guardar(R"({"macaddress": "cc", "snota": "n1", "snombre": "Tablet \"A\" d'Ana", "bactivo": false})", "snota",
                      error))
      << error.toStdString();
  // A JSON false is stored as "F" in the one-character text column.
  EXPECT_EQ(Valor("SELECT sNombre || '|' || bActivo FROM Dispositivos WHERE sNota='n1'"), "Tablet \"A\" d'Ana|F");

  // Text that is not a number is refused for an INTEGER column rather than stored as it is. The
  // message uses the column's spelling in the table, not that of the JSON member.
  EXPECT_FALSE(guardar(R"({"macaddress": "dd", "iversion": "tres"})", "", error));
  EXPECT_EQ(error, "Valor no válido para el campo iVersion: tres");
  // macAddress is both the default key and a required column, so an object without it is refused
  // by name.
  EXPECT_FALSE(guardar(R"({"snombre": "sin mac"})", "", error));
  EXPECT_EQ(error, "El campo macAddress es obligatorio");
  EXPECT_FALSE(GuardarJSONEnTablaLocal("Dispositivos", "", nullptr, error));
  // Still the rows "aa:bb" and "cc": none of the three refused calls stored anything.
  EXPECT_EQ(Valor("SELECT count(*) FROM Dispositivos"), "2");
}

// The first argument chooses the target: false appends a new record to the destination, true
// overwrites its current one.
TEST_F(Filas, CopiaEntreDatasetsPorNombre) {
  TMemTable origen, destino;
  // Fields pair up by name in any case (ID with id). iPuntos changes from text to integer on the
  // way, and sSobra has no counterpart and is skipped.
  Dataset(origen, {{"ID", TTipoCampo::Texto}, {"iPuntos", TTipoCampo::Texto}, {"sSobra", TTipoCampo::Texto}});
  Dataset(destino, {{"id", TTipoCampo::Texto}, {"iPuntos", TTipoCampo::Entero}, {"sNombre", TTipoCampo::Texto}});
  origen.Append();
  Poner(origen, {{"ID", "a"}, {"iPuntos", "12"}, {"sSobra", "x"}});
  CopiarRegistroEntreDataSets(false, origen, destino);
  // The source has no sNombre, so the overwriting copy below must leave this value in place.
  Poner(destino, {{"sNombre", "queda"}});
  Poner(origen, {{"iPuntos", "13"}});
  CopiarRegistroEntreDataSets(true, origen, destino);
  ASSERT_EQ(destino.RecordCount(), 1);
  // Comparing variants also checks the type: the text "13" must have become a 64-bit integer.
  EXPECT_EQ(destino.FieldByName("iPuntos").AsVariant(), QVariant(qint64(13)));
  EXPECT_EQ(destino.FieldByName("sNombre").AsString(), "queda");
  CopiarRegistroEntreDataSets(false, origen, destino);
  EXPECT_EQ(destino.RecordCount(), 2);
}

// Error texts quote the whole statement and end up in the log, so the value of sClave must be
// taken out of both.
TEST_F(Filas, UnaClaveRechazadaNoLlegaAlLog) {
  Ejecutar("CREATE TABLE Operadores (id TEXT(36), sClave TEXT(64))");
  Ejecutar("CREATE TRIGGER freno BEFORE INSERT ON Operadores BEGIN SELECT RAISE(ABORT, 'frenado'); END");
  TMemTable t;
  Dataset(t, {{"id", TTipoCampo::Texto}, {"sClave", TTipoCampo::Texto}});
  t.Append();
  Poner(t, {{"id", "op1"}, {"sClave", "resumen-secreto"}});
  QString error;
  EXPECT_FALSE(AgregarRegistroLocal("Operadores", "id", t, error));
  EXPECT_FALSE(error.contains("resumen-secreto")) << error.toStdString();
  // Only the sensitive value is hidden; the row's key stays in the message, so the failure can
  // still be traced to its record.
  EXPECT_TRUE(error.contains("'op1'"));
  EXPECT_FALSE(EnLog("resumen-secreto"));
  // Shows that the failure was logged, so the absence checked above is not just the result of an
  // empty log.
  EXPECT_TRUE(EnLog("admin@prueba: AgregarRegistroLocal/Operadores/id ERROR:  "));
}
