// The statement routine, the query loader and the lookups on a real encrypted database.
#include "tests/support/entorno.h"

#include "data/utabla.h"

#include <QElapsedTimer>
#include <atomic>
#include <thread>

namespace {

// A record class for the test: the table model rows, reduced to what the test stores.
class TModelosPrueba : public TTabla {
public:
  // The cloud's answer in the test carries only id and idtabla, and the Modelos table made there
  // lacks insertedon and updatedon, yet the row must be stored.
  TCampoTexto id, idtabla, insertedon, updatedon;
  const TDescTabla& Descripcion() const override {
    // Built once, on the first call, and shared by all records of the class. It ties each column
    // name to a member pointer, which lets the generic table code reach the fields of whichever
    // record it is given.
    static const TDescTabla d{"Modelos",
                              {Columna("id", &TModelosPrueba::id), Columna("idtabla", &TModelosPrueba::idtabla),
                               Columna("insertedon", &TModelosPrueba::insertedon),
                               Columna("updatedon", &TModelosPrueba::updatedon)}};
    return d;
  }
};

// Opens the program-wide connection and fills Productos with two rows. Product 1 has a barcode in
// the first and the last barcode columns with nulls between them; product 2 has no barcode and a
// null stock, which the lookups use for their null cases.
class Consultas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Productos (id VARCHAR(36), sNombre VARCHAR(80), rPrecioU DOUBLE PRECISION,"
             " sCodProducto VARCHAR(20), sEAN VARCHAR(20), sEAN2 VARCHAR(20), sEAN3 VARCHAR(20),"
             " sEAN4 VARCHAR(20), sEAN5 VARCHAR(20), iStock INTEGER)");
    Ejecutar("INSERT INTO Productos VALUES ('1', 'Agua', 1.5, 'A1', '779001', NULL, NULL, NULL, '779005', 10)");
    Ejecutar("INSERT INTO Productos VALUES ('2', 'Pan', 2.25, 'P1', NULL, NULL, NULL, NULL, NULL, NULL)");
  }

  // A second connection that takes the write lock and keeps it until released.
  struct TBloqueo {
    TConexionSQL* c = nullptr;
    TBloqueo() {
      EXPECT_TRUE(CrearConexion(c));
      // IMMEDIATE takes the write lock at once, without needing a write. With the write-ahead log
      // other connections can still read, but their writes have to wait.
      EjecutarSQLDirecto(c, "BEGIN IMMEDIATE");
    }
    // May be called twice: releasing the connection clears c, so the destructor does nothing after
    // an explicit release.
    void Soltar() {
      if (c) {
        EjecutarSQLDirecto(c, "COMMIT");
        CerrarYLiberarConexion(c);
      }
    }
    ~TBloqueo() { Soltar(); }
  };
};

}  // namespace

TEST_F(Consultas, EjecutarQueryEsperaElBloqueoYLuegoGraba) {
  TBloqueo bloqueo;
  std::thread soltar([&] {
    // Long enough for the UPDATE to meet the lock, and short enough to end before the routine
    // gives up waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    bloqueo.Soltar();
  });
  QString error;
  const bool ok = EjecutarQuery("Productos", "UPDATE Productos SET iStock = 11 WHERE id = '1'", error);
  // Joined before any check, since the thread uses bloqueo by reference and a std::thread
  // destroyed while still joinable ends the program.
  soltar.join();
  EXPECT_TRUE(ok) << error.toStdString();
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='1'"), 11);
}

TEST_F(Consultas, PasadoElLimiteElBloqueoEsUnFalloConElTextoDeSiempre) {
  CapturarLog();
  // Shortens the wait so the failure comes quickly; the lock is held until Soltar, so no retry can
  // succeed.
  iLimiteReintentosBloqueoMs = 300;
  TBloqueo bloqueo;
  QString error;
  const QString sql = "UPDATE Productos SET iStock = 12 WHERE id = '1'";
  EXPECT_FALSE(EjecutarQuery("Productos", sql, error));
  EXPECT_EQ(error, "Error al Ejecutar Query: " + sql + "\r\nError Query: database is locked");
  EXPECT_TRUE(m_canal[1]->Contiene("Error al ejecutar consulta: Error al Ejecutar Query: " + sql));
  bloqueo.Soltar();
  // The stock is still the 10 stored by SetUp, so the statement reported as failed was not applied
  // later.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='1'"), 10);
  // Nothing was left half-done: the next statement goes through.
  EXPECT_TRUE(EjecutarQuery("Productos", sql, error)) << error.toStdString();
}

TEST_F(Consultas, UnaSentenciaRechazadaDevuelveFalsoConElMensaje) {
  QString error;
  const QString sql = "INSERT INTO NoExiste VALUES (1)";
  EXPECT_FALSE(EjecutarQuery("NoExiste", sql, error));
  EXPECT_EQ(error, "Error al Ejecutar Query: " + sql + "\r\nError Query: no such table: NoExiste");
  // A transaction left open by the failure would take in the next statements and keep them from
  // being committed.
  EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  EXPECT_FALSE(TransaccionGlobal->Active());
}

TEST_F(Consultas, CadaSentenciaQuedaConfirmada) {
  Ejecutar("UPDATE Productos SET iStock = 20 WHERE id = '1'");
  EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  // Another connection sees it at once.
  TConexionSQL* otra = nullptr;
  ASSERT_TRUE(CrearConexion(otra));
  TQuerySQL q;
  // Read through a second connection, because the writing one would see its own change even if it
  // were not committed.
  q.Database = otra;
  q.SQL = "SELECT iStock FROM Productos WHERE id = '1'";
  q.Open();
  EXPECT_EQ(q.Fields(0).AsInteger(), 20);
  CerrarYLiberarConexion(otra);
}

TEST_F(Consultas, VariasSentenciasEnUnaTransaccionSeGuardanTodasONinguna) {
  QString error;
  EXPECT_TRUE(EjecutarQueriesEnTransaccion("Productos", {"UPDATE Productos SET iStock = 1 WHERE id = '1'",
                                                         "UPDATE Productos SET iStock = 2 WHERE id = '2'"},
                                           error));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='2'"), 2);
  EXPECT_FALSE(EjecutarQueriesEnTransaccion("Productos", {"UPDATE Productos SET iStock = 5 WHERE id = '1'",
                                                          "UPDATE NoHay SET x = 1"},
                                            error));
  EXPECT_EQ(error, "Error al Ejecutar Query: UPDATE NoHay SET x = 1\r\nError Query: no such table: NoHay");
  // The first statement was valid and set 5, but the failure of the second undid it, so the 1 of
  // the earlier batch remains.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='1'"), 1);
  EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  // The caller may ask which statement failed.
  int indice = 7;
  EXPECT_FALSE(EjecutarQueriesEnTransaccion("Productos", {"UPDATE Productos SET iStock = 5 WHERE id = '1'",
                                                          "UPDATE NoHay SET x = 1", "UPDATE Productos SET iStock = 6"},
                                            error, &indice));
  // Counts from zero, so 1 is the second statement. The variable starts at 7, a value that neither
  // outcome gives, which shows that the routine writes it.
  EXPECT_EQ(indice, 1);
  EXPECT_TRUE(EjecutarQueriesEnTransaccion("Productos", {"UPDATE Productos SET iStock = 1 WHERE id = '1'"}, error, &indice));
  // Success overwrites the index of the earlier failure with -1, so a reused variable does not
  // keep an old position.
  EXPECT_EQ(indice, -1);
}

TEST_F(Consultas, SinConexionGlobalCadaRutinaAbreLaSuya) {
  LiberarConexionGlobal();
  QString error;
  EXPECT_TRUE(EjecutarQuery("Productos", "UPDATE Productos SET iStock = 3 WHERE id = '2'", error)) << error.toStdString();
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='2'"), 3);
  TQuerySQL q;
  EXPECT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productos ORDER BY id", q));
  // The rows are held by the query itself, which is why they can still be counted and read after
  // the connection that loaded them has gone.
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.Database, nullptr);  // its private connection is gone, the rows stay
  EXPECT_EQ(q.FieldByName("sNombre").AsString(), "Agua");
}

TEST_F(Consultas, CargarQueryDesdeFSConSQLMalo) {
  CapturarLog();
  TQuerySQL q;
  const QString sql = "SELECT nada FROM NoHay";
  // A bad query gives false and two log entries, not an exception, and the same object can load
  // again afterwards.
  EXPECT_FALSE(CargarQueryDesdeFS(sql, q));
  EXPECT_FALSE(q.Active());
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: CargarQueryDesdeFS/" + sql + " ERROR no such table: NoHay"));
  EXPECT_TRUE(m_canal[1]->Contiene("Error Cargando query desde FS: no such table: NoHay\r\n" + sql));
  EXPECT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productos", q));
  EXPECT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(Consultas, LasBusquedasYSuValorDeNoEncontrado) {
  // A null value and a missing row give the same result, so the caller cannot tell them apart.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='2'"), kNoEncontrado);  // null
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("iStock", "Productos", "id='9'"), kNoEncontrado);  // no row
  EXPECT_EQ(ObtenerValorTablaRealDesdeFS("rPrecioU", "Productos", "id='9'"), double(kNoEncontrado));
  EXPECT_DOUBLE_EQ(ObtenerValorTablaRealDesdeFS("rPrecioU", "Productos", "id='2'"), 2.25);
  EXPECT_EQ(ObtenerMaxValorTablaDesdeFS("iStock", "Productos", ""), 10);
  // Differs from the plain lookup: when the only matching value is null the maximum is 0, not
  // kNoEncontrado.
  EXPECT_EQ(ObtenerMaxValorTablaDesdeFS("iStock", "Productos", "id='2'"), 0);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sNombre FROM Productos WHERE id='2'").toString(), "Pan");
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT sNombre FROM Productos WHERE id='9'").isValid());
  // Starts with text, to show that a null column clears the output and does not leave the old
  // value in it.
  QString v = "basura";
  ObtenerValorTablaDesdeFS("sEAN", "Productos", "id='2'", v);
  EXPECT_EQ(v, "");
  try {
    // The value lookups throw on a missing table, where EjecutarQuery and CargarQueryDesdeFS
    // return false.
    ObtenerValorTablaIntDesdeFS("x", "NoHay", "");
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Error valor tabla int desde FS: no such table: NoHay");
  }
}

TEST_F(Consultas, FamiliasQueNoExisteEsVacioYOtraTablaFalla) {
  QString v = "x";
  // Familias is the one table of the two tried here whose absence counts as an empty value, and
  // its name is matched without regard to case.
  EXPECT_NO_THROW(ObtenerValorTablaDesdeFS("sNombre", "fAMILIAS", "", v));
  EXPECT_EQ(v, "");
  try {
    ObtenerValorTablaDesdeFS("sNombre", "Marcas", "", v);
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Error al obtener valor tabla desde FS: no such table: Marcas");
  }
  EXPECT_FALSE(ExisteTabla("Familias"));
  EXPECT_TRUE(ExisteTabla("PRODUCTOS"));
  // With a blank login the answer is false even though the table is there and the connection is
  // open.
  RealmLogin = " ";
  EXPECT_FALSE(ExisteTabla("Productos"));  // no account open
}

TEST_F(Consultas, BuscarPrecioProductoPorCodigoOCualquierBarra) {
  QString nombre;
  double precio = -1;
  // This code is stored only in sEAN5, the last barcode column, so the nulls in the columns before
  // it must not stop the search.
  EXPECT_TRUE(BuscarPrecioProducto("779005", nombre, precio));
  EXPECT_EQ(nombre, "Agua");
  EXPECT_DOUBLE_EQ(precio, 1.5);
  EXPECT_TRUE(BuscarPrecioProducto("P1", nombre, precio));
  EXPECT_EQ(nombre, "Pan");
  EXPECT_FALSE(BuscarPrecioProducto("x' OR '1'='1", nombre, precio));  // quoted, never pasted raw
  // Both outputs are overwritten on a miss, so the name and price of Pan from the previous call do
  // not survive.
  EXPECT_EQ(nombre, "NO ENCONTRADO");
  EXPECT_EQ(precio, 0);
}

TEST_F(Consultas, ListasDeImpuestosYTiposCreanLaTablaDesdeLaNube) {
  std::vector<QString> creadas;
  TGanchosNube nube;
  // Called when the table is missing. It has to run before the filling hook below, whose INSERT
  // needs the table.
  nube.CreaTablaDesdeApi = [&](const QString& t) {
    creadas.push_back(t);
    Ejecutar("CREATE TABLE " + t + " (rPorc DOUBLE PRECISION, sFamilia VARCHAR(20))");
  };
  nube.ActualizarTablaDesdeApi = [&](const QString& t, QString&, QString&, const QString&, const QString&) {
    Ejecutar("INSERT INTO " + t + " VALUES (10.5, 'Bebidas'), (21, 'Almacen'), (NULL, 'Bebidas')");
    return 0;
  };
  InstalarGanchosNube(nube);
  QString lista = "previo|";
  ObtenerPorcentajesImpuestos("", lista);
  const QString sep = QLocale::system().decimalPoint();
  // Values are appended after what the list already held, from highest to lowest, with two
  // decimals and the system's decimal separator. The null percentage is left out, so three rows
  // give two entries.
  EXPECT_EQ(lista, "previo|21" + sep + "00|10" + sep + "50|");
  ASSERT_EQ(creadas.size(), 1u);

  Ejecutar("CREATE TABLE Familias (sFamilia VARCHAR(20))");
  Ejecutar("INSERT INTO Familias VALUES ('Bebidas'), ('Almacen'), ('Bebidas')");
  lista.clear();
  ObtenerTiposTablaDesdeFS("sFamilia", "Familias", "", lista);
  // Ascending order with the repeated value kept; a caller that wants each value once passes
  // DISTINCT as the column, as below.
  EXPECT_EQ(lista, "Almacen|Bebidas|Bebidas|");
  lista.clear();
  ObtenerTiposTablaDesdeFS("DISTINCT(sFamilia)", "Familias", "sFamilia <> 'x'", lista);
  EXPECT_EQ(lista.split('|', Qt::SkipEmptyParts).size(), 2);
}

TEST_F(Consultas, SinNubeLasListasFallanConUnMensajeClaro) {
  QString lista;
  try {
    // No hooks are installed in this test and the tax table does not exist, so the list cannot be
    // had and the call must throw.
    ObtenerPorcentajesImpuestos("", lista);
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains("no está disponible")) << e.what();
  }
}

TEST_F(Consultas, SellosDeSincronizacionEnModelos) {
  // Without Modelos the structure stamp is a no-op that succeeds.
  EXPECT_TRUE(ActualizarUltimaModificacionDDL("Productos", "x"));
  Ejecutar("CREATE TABLE Modelos (id VARCHAR(36), idTabla VARCHAR(40), UltimaModificacionDML VARCHAR(30),"
           " UltimaModificacionDDL VARCHAR(30))");
  Ejecutar("INSERT INTO Modelos VALUES ('m1', 'Productos', NULL, NULL)");
  EXPECT_TRUE(ActualizarUltimaModificacionDML("Productos", "2024-01-01T00:00:00.000Z"));
  EXPECT_TRUE(ActualizarUltimaModificacionDDL("Productos", "2024-02-02T00:00:00.000Z"));
  QString v;
  // The first argument goes into the SELECT as an expression, so one lookup reads both stamps.
  // Joining with a null gives null in SQL, so the result is complete only if both were written.
  ObtenerValorTablaDesdeFS("UltimaModificacionDML || '/' || UltimaModificacionDDL", "Modelos", "idTabla='Productos'", v);
  EXPECT_EQ(v, "2024-01-01T00:00:00.000Z/2024-02-02T00:00:00.000Z");

  // A table without its row: the row is asked of the cloud and stored through the JSON upsert.
  QString filtroPedido;
  TGanchosNube nube;
  nube.ObtenerDatosTablaDesdeApi = [&](const QString& tabla, const QString& filtro) {
    filtroPedido = tabla + " " + filtro;
    TJsonDocumento d;
    // Answers with one row for Ventas and an empty list for Vacia, so both outcomes of asking the
    // cloud are covered.
    EXPECT_TRUE(JsonParsear(filtro.contains("Vacia") ? "[]" : "[{\"id\":\"m2\",\"idtabla\":\"Ventas\"}]", d));
    return d;
  };
  InstalarGanchosNube(nube);
  // Tells the upsert which record class to build from a JSON node of Modelos.
  RegistrarClaseTabla("Modelos", [](const TJsonValor& nodo) -> std::unique_ptr<TTabla> {
    return CrearRegistroDesdeJson<TModelosPrueba>(nodo);
  });
  EXPECT_TRUE(ActualizarUltimaModificacionDML("Ventas", "s"));
  EXPECT_EQ(filtroPedido, "Modelos {\"idtabla\": \"Ventas\"}");
  QString guardado;
  ObtenerValorTablaDesdeFS("id", "Modelos", "idTabla='Ventas'", guardado);
  EXPECT_EQ(guardado, "m2");
  try {
    (void)ActualizarUltimaModificacionDML("Vacia", "s");  // raises
    FAIL();
  } catch (const Excepcion& e) {
    // An empty answer from the cloud is an error and not a silent success, because there would be
    // no row to hold the stamp.
    EXPECT_EQ(e.Mensaje(), "Error al Actaulizar Modelo DML desde FS: Error al cargar datos remotos para estado de sincronizacion");
  }
}

TEST_F(Consultas, HilosQueEscribenYLeenALaVezSobreLaConexionCompartida) {
  Ejecutar("CREATE TABLE Movimientos (n INTEGER)");
  // Atomic because the four threads count their failures in the same variable.
  std::atomic<int> fallos{0};
  std::vector<std::thread> hilos;
  for (int h = 0; h < 4; ++h)
    hilos.emplace_back([&, h] {
      for (int i = 0; i < 50; ++i) {
        QString error;
        // Each thread writes its own range, 0 to 49, 1000 to 1049 and so on. SQLite lets one
        // connection write at a time, so a write that finds the lock taken has to wait for it and
        // not fail.
        if (!EjecutarQuery("Movimientos", QString("INSERT INTO Movimientos VALUES (%1)").arg(h * 1000 + i), error)) ++fallos;
        TQuerySQL q;
        if (!CargarQueryDesdeFS("SELECT count(*) FROM Movimientos", q)) ++fallos;
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(fallos.load(), 0);
  // 4 threads with 50 inserts each: a total of 200 shows that no row reported as written was lost.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Movimientos", ""), 200);
}
