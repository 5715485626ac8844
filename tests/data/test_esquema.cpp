// Local schema additions, model checks and the guarded small queries on a real encrypted database.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"

#include <map>

namespace {

// Fixture for the schema tests. It captures the log and answers every message box with Ok while
// keeping its text, so a test can check both what the user was told and what was logged.
class Esquema : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // These are globals that the code under test reads and writes. They are reset here and again
    // in TearDown so that no test sees the branch or station of another.
    idSucursal = 0;
    idPV = 0;
    idDeposito = 1;
    sPuntosDeVenta.clear();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      m_mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    idSucursal = 0;
    idPV = 0;
    idDeposito = 1;
    sPuntosDeVenta.clear();
    EntornoDatos::TearDown();
  }

  // The column names of a table, in table order.
  static QStringList Columnas(const QString& tabla) {
    // The names come back in lower case, as the expected lists further down show. A failed read is
    // reported but does not stop the test.
    QStringList lista;
    EXPECT_TRUE(CreaEstructuraEnStringList(tabla, lista));
    return lista;
  }
  // A value that cannot be converted becomes 0, so a failed query can look like a count of zero.
  static qint64 Numero(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toLongLong(); }
  // Searches for the fragment in every captured channel. The log is not emptied within a test, so
  // a check that something was not logged must come before the step that logs it.
  bool EnElLog(const QString& fragmento) const {
    for (const auto& canal : m_canal)
      if (canal->Contiene(fragmento)) return true;
    return false;
  }

  QStringList m_mensajes;
};

}  // namespace

TEST_F(Esquema, TablasPropiasYMotivosSembradosUnaSolaVez) {
  AbrirBaseGlobal();
  // The second pass runs against tables that already exist and are filled. The count of 6 below
  // shows that the reasons were not inserted twice.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    EXPECT_TRUE(CrearTablaPedidosItemsEliminados());
    EXPECT_TRUE(CrearTablaMotivosEliminacion());
    EXPECT_TRUE(CrearTablaComentarios());
    EXPECT_TRUE(CrearTablaWhitelist());
    EXPECT_TRUE(CrearTablaPendingDevices());
  }
  for (const char* t : {"PedidosItemsEliminados", "MotivosEliminacion", "Comentarios", "whitelist", "pending_devices"})
    EXPECT_TRUE(ExisteTabla(t)) << t;
  EXPECT_EQ(Numero("SELECT count(*) FROM MotivosEliminacion"), 6);
  // In LIKE each underscore stands for exactly one character, so this checks the shape of a UTC
  // timestamp with milliseconds, such as 2024-01-01T00:00:00.000Z.
  EXPECT_EQ(Numero("SELECT count(*) FROM MotivosEliminacion WHERE InsertedOn LIKE '____-__-__T__:__:__.___Z'"
                   " AND UpdatedOn IS NULL"),
            6);
  // The reason is looked up by a fixed id: the seeded rows carry constant ids, not ones generated
  // on each machine.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sMotivo FROM MotivosEliminacion WHERE id='2de39c77-ca49-4b5f-ae24-c336dcb62879'")
                .toString(),
            "FALTA COCCION");

  // Soft-deleted by the cloud: stays deleted. Gone altogether: comes back.
  Ejecutar("UPDATE MotivosEliminacion SET DeletedOn='2024-01-01T00:00:00.000Z' WHERE sMotivo='PLATO FRIO'");
  Ejecutar("DELETE FROM MotivosEliminacion WHERE sMotivo='DEMORADO'");
  EXPECT_TRUE(CrearTablaMotivosEliminacion());
  // Both counts are needed. Six rows show that the removed reason was inserted again, and one row
  // with DeletedOn shows that the soft-deleted one was neither revived nor duplicated.
  EXPECT_EQ(Numero("SELECT count(*) FROM MotivosEliminacion"), 6);
  EXPECT_EQ(Numero("SELECT count(*) FROM MotivosEliminacion WHERE DeletedOn IS NOT NULL"), 1);
  EXPECT_TRUE(m_mensajes.isEmpty());
}

TEST_F(Esquema, BaseViejaGanaLasColumnasUnaVezYLaSegundaNoAgregaNada) {
  AbrirBaseGlobal();
  // Each table starts with only an id column, so apart from SEAN3 every other column found later
  // was added by the update.
  const QStringList tablas{"MovCaja",  "TiposCondPago", "Productos", "VentasItems", "Renglones",   "Ventas",
                           "Cajas",    "Familias",      "PedidosItems", "Pedidos",   "Promociones", "Compras",
                           "ComprasItems", "Sucursales", "Operadores"};
  for (const QString& t : tablas) Ejecutar("CREATE TABLE " + t + " (id TEXT(36))");
  Ejecutar("ALTER TABLE Productos ADD COLUMN SEAN3 TEXT(20)");  // already there, other letter case
  // This row must survive the added columns; it is counted again after the update.
  Ejecutar("INSERT INTO Renglones (id) VALUES ('r1')");

  ActualizarEstructuraBD();
  EXPECT_TRUE(m_mensajes.isEmpty()) << m_mensajes.join(" | ").toStdString();
  int agregadas = 0;
  std::map<QString, QStringList> antes;
  for (const QString& t : tablas) {
    antes[t] = Columnas(t);
    // Subtracts the id column. SEAN3 is still counted although it existed before, so the total of
    // 63 means 62 columns added by the update.
    agregadas += int(antes[t].size()) - 1;
  }
  EXPECT_EQ(agregadas, 63);  // sEAN3 was there and is not doubled
  // Compares positions as well as names: columns are appended in the order the update adds them,
  // so reordering its list changes this result.
  EXPECT_EQ(antes["Renglones"].mid(0, 8),
            (QStringList{"id", "rvalorpercepiva", "rvalordgr", "rvaloriva", "besadicional", "sidrenglonpadre",
                         "spromocion", "smediospago"}));
  // filter() is case-sensitive by default, which works here because Columnas gives lower-case
  // names. Two matches would mean the column was added again under another spelling.
  EXPECT_EQ(antes["Productos"].filter("sean3").size(), 1);
  EXPECT_EQ(antes["MovCaja"].last(), "sterminal");
  TQuerySQL q;
  // Reads the declared type from SQLite itself, since a check by name would not notice a wrong
  // length. The ASSERT keeps the next line from reading a query that failed.
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT type FROM pragma_table_info('Operadores') WHERE name='sIdProveedores'", q));
  EXPECT_EQ(q.Fields(0).AsString(), "TEXT(220)");
  EXPECT_TRUE(ExisteTabla("EstadisticasKVS"));
  EXPECT_TRUE(ExisteTablaCampo("ColaEnvioKVS", "Payload"));
  EXPECT_EQ(Numero("SELECT count(*) FROM Renglones"), 1);

  // m_mensajes is never cleared, so the check below covers both runs. Comparing whole column lists
  // also catches a change of order.
  ActualizarEstructuraBD();
  EXPECT_TRUE(m_mensajes.isEmpty());
  for (const QString& t : tablas) EXPECT_EQ(Columnas(t), antes[t]) << t.toStdString();
}

TEST_F(Esquema, ColumnaDeTablaInexistenteAvisaYElRestoSigue) {
  AbrirBaseGlobal();
  // Every table but Familias, which arrives with the first synchronisation.
  for (const char* t : {"MovCaja", "TiposCondPago", "Productos", "VentasItems", "Renglones", "Ventas", "Cajas",
                        "PedidosItems", "Pedidos", "Promociones", "Compras", "ComprasItems", "Sucursales", "Operadores"})
    Ejecutar(QString("CREATE TABLE %1 (id TEXT(36))").arg(t));
  ActualizarEstructuraBD();
  // Comparing the whole list requires exactly one message. The failure is told to the user, and
  // the checks below show that later columns and tables are still created.
  EXPECT_EQ(m_mensajes, QStringList{"No se pudo crear el campo iOrden de la Tabla Familias."});
  EXPECT_TRUE(ExisteTablaCampo("PedidosItems", "iTag"));  // the next one in the list
  EXPECT_TRUE(ExisteTablaCampo("Operadores", "sIdProveedores"));
  EXPECT_TRUE(ExisteTabla("ColaEnvioKVS"));
  EXPECT_FALSE(ExisteTabla("Familias"));
}

TEST_F(Esquema, ExisteTablaCampoIgnoraMayusculasYNoSeDejaInyectar) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Productos (id TEXT(36), sEAN3 TEXT(20), mp_id TEXT(5))");
  // The name must match whole, ignoring case. Quotes, % and _ are ordinary characters: as a LIKE
  // pattern, "sEAN_" would have matched sEAN3.
  struct Caso {
    const char* tabla;
    const char* campo;
    bool esperado;
  } const casos[] = {
      {"Productos", "SEAN3", true},
      {"PRODUCTOS", "sean3", true},
      {"Productos", "sEAN", false},
      {"Productos", "sEAN_", false},   // a wildcard in a name is a plain character
      {"Productos", "mp_id", true},
      {"Productos", "mpXid", false},
      {"Productos", "%", false},
      {"Clientes", "id", false},
      {"x') UNION SELECT 1 --", "id", false},
      {"Productos", "' OR 1=1 --", false},
  };
  for (const Caso& c : casos) {
    // Starts as the wrong answer, so if the call throws, the comparison below fails as well
    // instead of passing by chance.
    bool r = !c.esperado;
    EXPECT_NO_THROW(r = ExisteTablaCampo(c.tabla, c.campo)) << c.tabla << "." << c.campo;
    EXPECT_EQ(r, c.esperado) << c.tabla << "." << c.campo;
  }
  EXPECT_TRUE(ExisteTabla("PRODUCTOS"));

  RealmLogin = "  ";  // no account open: no database is touched
  // The table and column do exist in the open database, so false here can only come from the blank
  // account name.
  EXPECT_FALSE(ExisteTablaCampo("Productos", "sEAN3"));
  EXPECT_FALSE(ExisteTabla("Productos"));
}

TEST_F(Esquema, ExisteTablaCampoSinBaseLevantaSuError) {
  DataModule().ArchivoBaseDatos.clear();  // an account without a database path
  // Unlike the checks at the end of this test, ExisteTablaCampo raises when the database cannot be
  // reached, so "could not look" is not mistaken for "the column is missing".
  try {
    ExisteTablaCampo("Productos", "id");
    ADD_FAILURE() << "no levantó";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Error al veriricar si existe tablaCampo: No conectado a la BD");
  }
  // One failure leaves two log lines: one with the account and the calling function, one with just
  // the table whose structure could not be read.
  EXPECT_TRUE(EnElLog("admin@prueba: ExisteTablaCampo/Productos ERROR (al crear estructura de tabla en memoria) No conectado a la BD"));
  EXPECT_TRUE(EnElLog("Error al crear estructura de tabla en memoria (Productos): No conectado a la BD"));
  // The checks that never raise give their failure values.
  EXPECT_TRUE(EsTablaVacia("Productos"));
  // On error the results look like those of an empty table: EsTablaVacia gives true and the count
  // is 0. Callers cannot tell the two cases apart by the value, only by the log.
  EXPECT_EQ(CuentoRegistros("Productos"), 0);
  EXPECT_FALSE(HayCambiosLocalesPendientes("Productos"));
  EXPECT_FALSE(VerificarIntegridadBD());
  EXPECT_EQ(SucursalInicializada(), -1);
}

TEST_F(Esquema, ConteosYCambiosPendientes) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Clientes (id TEXT(36), InsertedOn TEXT(24), UpdatedOn TEXT(24))");
  Ejecutar("CREATE TABLE \"Mi Tabla\" (id TEXT(36), InsertedOn TEXT(24), UpdatedOn TEXT(24))");
  Ejecutar("INSERT INTO Clientes VALUES ('1', 'a', 'b'), ('2', 'a', 'b')");

  EXPECT_FALSE(EsTablaVacia("Clientes"));
  EXPECT_EQ(CuentoRegistros("clientes"), 2);
  EXPECT_FALSE(HayCambiosLocalesPendientes("Clientes"));
  // A row is pending when either stamp is NULL. Row 3 first lacks UpdatedOn; the later UPDATE
  // fills it and clears InsertedOn, so each condition is tested alone.
  Ejecutar("INSERT INTO Clientes VALUES ('3', 'a', NULL)");
  EXPECT_TRUE(HayCambiosLocalesPendientes("Clientes"));
  Ejecutar("UPDATE Clientes SET UpdatedOn='c', InsertedOn=NULL WHERE id='3'");
  EXPECT_TRUE(HayCambiosLocalesPendientes("Clientes"));

  EXPECT_TRUE(EsTablaVacia("Mi Tabla"));  // a name that needs quoting is still one table
  Ejecutar("INSERT INTO \"Mi Tabla\" VALUES ('1', NULL, 'x')");
  EXPECT_EQ(CuentoRegistros("Mi Tabla"), 1);
  EXPECT_TRUE(HayCambiosLocalesPendientes("Mi Tabla"));

  // Missing tables and hostile names end in the failure values, and change nothing.
  const char* malos[] = {"NoExiste", "Clientes; DELETE FROM Clientes", "Clientes\" WHERE 0; DROP TABLE Clientes; --"};
  // The whole text has to be taken as one table name, including the embedded double quote that
  // would otherwise close the identifier.
  for (const char* t : malos) {
    EXPECT_TRUE(EsTablaVacia(t)) << t;
    EXPECT_EQ(CuentoRegistros(t), 0) << t;
    EXPECT_FALSE(HayCambiosLocalesPendientes(t)) << t;
  }
  // Still three rows, so none of the DELETE or DROP fragments was executed.
  EXPECT_EQ(CuentoRegistros("Clientes"), 3);
  EXPECT_TRUE(EnElLog("admin@prueba: EsTablaVacia/NoExiste ERROR:  no such table: NoExiste"));
  EXPECT_TRUE(EnElLog("admin@prueba: CuentoRegistros/NoExiste ERROR: no such table"));
  EXPECT_TRUE(EnElLog("admin@prueba: HayCambiosLocalesPendientes/NoExiste ERROR:  no such table"));
}

TEST_F(Esquema, IntegridadDeLaBase) {
  AbrirBaseGlobal();
  EXPECT_TRUE(VerificarIntegridadBD());
  // Besides testing the check without the global connection, this releases the file before it is
  // overwritten below.
  LiberarConexionGlobal();
  EXPECT_TRUE(VerificarIntegridadBD());  // on a connection of its own

  // A file that is not a database of this key.
  QFile basura(DataModule().ArchivoBaseDatos);
  ASSERT_TRUE(basura.open(QIODevice::WriteOnly | QIODevice::Truncate));
  basura.write(QByteArray(8192, 'x'));
  basura.close();
  // The write-ahead log and its index go too. Left in place, SQLite could still take valid pages
  // from them and hide the damage.
  QFile::remove(DataModule().ArchivoBaseDatos + "-wal");
  QFile::remove(DataModule().ArchivoBaseDatos + "-shm");
  EXPECT_FALSE(VerificarIntegridadBD());
}

TEST_F(Esquema, SucursalYPuntosDeVentaDeLaConfiguracion) {
  AbrirBaseGlobal();
  EXPECT_EQ(SucursalInicializada(), -1);  // no Configuracion table: no log line
  EXPECT_EQ(PuntoDeVentaInicializado(), -1);
  EXPECT_EQ(PuntosDeVentaInicializados(), "");
  // Has to run before the incomplete database below, which does write an ERROR line.
  EXPECT_FALSE(EnElLog("ERROR"));

  Ejecutar("CREATE TABLE Configuracion (id TEXT(36), idSucursal INTEGER, idPV INTEGER)");
  EXPECT_EQ(SucursalInicializada(), -1);  // no row yet
  Ejecutar("INSERT INTO Configuracion VALUES ('c', 3, 7)");
  Ejecutar("CREATE TABLE PuntosVenta (id TEXT(36), idPV INTEGER, idSucursal INTEGER, idPVCAEA TEXT(10))");
  EXPECT_EQ(PuntosDeVentaInicializados(), "");  // the branch has no points of sale: incomplete
  EXPECT_TRUE(EnElLog("PuntosDeVentaInicializados ERROR:  Base de datos incompleta"));

  EXPECT_EQ(SucursalInicializada(), 3);
  // SucursalInicializada also stores the branch it read in the global, besides returning it.
  EXPECT_EQ(idSucursal, 3);
  EXPECT_EQ(PuntoDeVentaInicializado(), 7);
  // Points 7 and 8 belong to branch 3, the configured one. Point 9 belongs to branch 4 and must
  // stay out of the list.
  Ejecutar("INSERT INTO PuntosVenta VALUES ('a', 7, 3, '12'), ('b', 8, 3, 'x'), ('c', 9, 4, NULL)");
  EXPECT_EQ(PuntosDeVentaInicializados(), "7,8");

  // The column is text: '12' gives 12, while 'x', NULL and a station without a row all give 0.
  // Dropping the table below gives 0 as well, so 0 means no usable number.
  struct Caso {
    int pv;
    int esperado;
  } const casos[] = {{7, 12}, {8, 0}, {9, 0}, {99, 0}};
  for (const Caso& c : casos) {
    idPV = c.pv;
    EXPECT_EQ(ObtenerPVCAEA(), c.esperado) << c.pv;
  }
  Ejecutar("DROP TABLE PuntosVenta");
  EXPECT_EQ(ObtenerPVCAEA(), 0);
}

TEST_F(Esquema, VendedorDeLaMesa) {
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerVendedorMesa(5), "");  // no Pedidos table yet
  Ejecutar("CREATE TABLE Pedidos (id TEXT(36), iMesa INTEGER, idVendedor TEXT(36))");
  Ejecutar("INSERT INTO Pedidos VALUES ('p1', 5, 'v1'), ('p2', 6, 'v2')");
  EXPECT_EQ(ObtenerVendedorMesa(5), "v1");
  EXPECT_EQ(ObtenerVendedorMesa(6), "v2");
  // A table without an order gives the same empty text as a database without Pedidos.
  EXPECT_EQ(ObtenerVendedorMesa(7), "");
}

TEST_F(Esquema, CodigoDeErrorDeLaNube) {
  // Three outcomes: a text code is returned as it is; a code that is present but not text gives an
  // empty string; with no code, or a reply that is not the expected object, the raw reply is
  // returned after a fixed prefix.
  struct Caso {
    const char* respuesta;
    const char* esperado;
  } const casos[] = {
      {R"({"error":{"code":"E12","message":"x"}})", "E12"},
      {R"({"error":{"code":401}})", ""},
      {R"({"error":{"code":null}})", ""},
      {"no es json", "Error no identificado.no es json"},
      {R"({"error":{}})", R"(Error no identificado.{"error":{}})"},
      {R"({"error":"texto"})", R"(Error no identificado.{"error":"texto"})"},
      {"[1,2]", "Error no identificado.[1,2]"},
      {"", "Error no identificado."},
  };
  for (const Caso& c : casos) EXPECT_EQ(CodigoErrorEnApi(c.respuesta), c.esperado) << c.respuesta;
  EXPECT_TRUE(EnElLog("Error de JSON / DescripcionErrorEnApi:"));
}

namespace {

// A stand-in of the cloud for a fresh machine: it configures the terminal, creates tables from
// its "model" and downloads their rows.
class NubeFalsa {
public:
  // Keys are in lower case because the hooks lower the requested name before looking it up. at()
  // throws for an unlisted table, so an unexpected request fails the test instead of passing
  // unnoticed.
  std::map<QString, QString> creaciones{
      {"modelos", "CREATE TABLE Modelos (id TEXT(36), idTabla TEXT(50), UltimaModificacionDML TEXT(24))"},
      {"empresas", "CREATE TABLE Empresas (id TEXT(36), sRazonSocial TEXT(100), DeletedOn TEXT(24))"},
      {"puntosventa", "CREATE TABLE PuntosVenta (id TEXT(36), idPV INTEGER, idSucursal INTEGER, DeletedOn TEXT(24))"},
      {"depositoxptovta", "CREATE TABLE DepositoXPtoVta (id TEXT(36), idPV INTEGER, idDeposito INTEGER, DeletedOn TEXT(24))"},
  };
  // The Modelos rows, which include Modelos itself, decide which tables the code asks for next and
  // in what order.
  std::map<QString, QString> filas{
      {"modelos", "INSERT INTO Modelos VALUES ('m1','Modelos','x'),('m2','Empresas','x'),('m3','PuntosVenta','x'),"
                  "('m4','DepositoXPtoVta','x')"},
      {"empresas", "INSERT INTO Empresas VALUES ('e1','La Esquina',NULL)"},
      {"puntosventa", "INSERT INTO PuntosVenta VALUES ('p1',5,2,NULL),('p2',6,2,NULL),('p3',9,1,NULL)"},
      {"depositoxptovta", "INSERT INTO DepositoXPtoVta VALUES ('d1',6,4,NULL),('d2',5,3,NULL)"},
  };
  bool configura = true;
  // Record the requests in order, in the letter case they were made.
  QStringList creadas, descargadas;
  int configuraciones = 0;

  // The hooks capture this, so the object must still exist, at the same address, whenever one of
  // them is called.
  TGanchosNube Ganchos() {
    TGanchosNube g;
    g.InicializarConfiguracion = [this] {
      ++configuraciones;
      // The attempt is counted before refusing, and no Configuracion table is left behind.
      if (!configura) return false;
      Ejecutar("CREATE TABLE Configuracion (id TEXT(36), idSucursal INTEGER, idPV INTEGER)");
      Ejecutar("INSERT INTO Configuracion VALUES ('c', 2, 5)");
      return true;
    };
    g.CreaTablaDesdeApi = [this](const QString& t) {
      creadas << t;
      Ejecutar(creaciones.at(t.toLower()));
    };
    g.ActualizarTablaDesdeApi = [this](const QString& t, QString&, QString&, const QString&, const QString&) {
      descargadas << t;
      Ejecutar(filas.at(t.toLower()));
      // Reports 1 whatever the statement did, even when a test replaces it with one that inserts
      // nothing.
      return 1;
    };
    return g;
  }

private:
  static void Ejecutar(const QString& sql) {
    QString error;
    // Turns the returned error into an exception, so a mistake in the sample SQL does not go
    // unseen.
    if (!EjecutarQuery(QString(), sql, error)) throw Excepcion(error);
  }
};

}  // namespace

TEST_F(Esquema, MaquinaNuevaInicializaElModeloDesdeLaNube) {
  AbrirBaseGlobal();
  EXPECT_FALSE(ElModeloEstaOK());
  // The log writes the result as 0 for false and -1 for true, which the checks below rely on.
  EXPECT_FALSE(InicializarModelo());  // no cloud installed: a clean failure
  EXPECT_TRUE(EnElLog("admin@prueba: InicializarModelo 0"));

  NubeFalsa nube;
  InstalarGanchosNube(nube.Ganchos());
  idPV = 5;
  ASSERT_TRUE(InicializarModelo());
  EXPECT_TRUE(EnElLog("admin@prueba: InicializarModelo -1"));
  EXPECT_EQ(nube.configuraciones, 1);
  // Modelos has to come first, since its downloaded rows name the other three tables.
  EXPECT_EQ(nube.creadas, (QStringList{"Modelos", "Empresas", "PuntosVenta", "DepositoXPtoVta"}));
  EXPECT_EQ(nube.descargadas, nube.creadas);
  EXPECT_EQ(idSucursal, 2);
  // Branch 2 comes from the downloaded configuration. Point 9 belongs to branch 1 and is left out.
  EXPECT_EQ(sPuntosDeVenta, "5,6");
  // Station 5 matches row d2, whose deposit is 3; the first row, d1, belongs to station 6.
  EXPECT_EQ(idDeposito, 3);
  // The other tables' marks are emptied, so each is downloaded in full next time.
  EXPECT_EQ(Numero("SELECT count(*) FROM Modelos WHERE UltimaModificacionDML=''"), 3);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT UltimaModificacionDML FROM Modelos WHERE idTabla='Modelos'").toString(), "x");

  EXPECT_TRUE(ElModeloEstaOK());
  EXPECT_TRUE(EnElLog("admin@prueba: ElModeloEstaOK -1"));

  // A later login only refreshes what is empty.
  nube.creadas.clear();
  nube.descargadas.clear();
  Ejecutar("DELETE FROM DepositoXPtoVta");
  // A value that no row holds, so the 3 expected below proves the deposit was read again after the
  // download.
  idDeposito = 8;
  ASSERT_TRUE(InicializarModelo());
  // Still 1 from the first run: with a configuration present, the cloud is not asked for it again.
  EXPECT_EQ(nube.configuraciones, 1);
  EXPECT_TRUE(nube.creadas.isEmpty());
  EXPECT_EQ(nube.descargadas, QStringList{"DepositoXPtoVta"});
  EXPECT_EQ(idDeposito, 3);

  // A station without a row of its own takes deposit 1; a table with no rows leaves it alone.
  idPV = 77;
  ASSERT_TRUE(InicializarModelo());
  EXPECT_EQ(idDeposito, 1);
  nube.filas["depositoxptovta"] = "SELECT 1";  // the cloud has no deposits either
  Ejecutar("DELETE FROM DepositoXPtoVta");
  // Again a marker value: 8 must survive, which separates "table empty, keep the deposit" from "no
  // row for this station, use 1".
  idDeposito = 8;
  ASSERT_TRUE(InicializarModelo());
  EXPECT_EQ(idDeposito, 8);

  // A model that names a table the machine lacks is not OK.
  Ejecutar("INSERT INTO Modelos VALUES ('m5','Clientes','x')");
  EXPECT_FALSE(ElModeloEstaOK());
  EXPECT_TRUE(EnElLog("admin@prueba: ElModeloEstaOK 0"));
}

TEST_F(Esquema, SinConfiguracionDeLaNubeNoSeInicializa) {
  AbrirBaseGlobal();
  NubeFalsa nube;
  nube.configura = false;
  InstalarGanchosNube(nube.Ganchos());
  EXPECT_FALSE(InicializarModelo());
  EXPECT_TRUE(EnElLog("No se puede Inicializar configuracion. Puede que haya problemas con Internet."));
  // Configuration comes before any table. When it fails, nothing is requested or created, so a
  // later attempt starts from the same state.
  EXPECT_TRUE(nube.creadas.isEmpty());
  EXPECT_FALSE(ExisteTabla("Modelos"));
}
