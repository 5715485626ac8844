// In-memory copies of local tables on a real encrypted database.
#include "tests/support/entorno.h"

#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

class Memoria : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Productos (id TEXT(36) NOT NULL, sCodProducto TEXT(20), sNombre TEXT(80), sTipoProducto TEXT(1),"
             " rPrecioU REAL, rPrecioU2 REAL, rStock REAL, sEan TEXT(20), sEan2 TEXT(20), sEan3 TEXT(20), sEan4 TEXT(20),"
             " sEan5 TEXT(20), DeletedOn TEXT(24))");
    Ejecutar("CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
             " bActivo TEXT(1), DeletedOn TEXT(24))");
    Ejecutar("INSERT INTO Productos VALUES ('p1', 'A1', 'Zapallo', 'P', 10, 0, 5, '779A', NULL, NULL, NULL, '779E', NULL),"
             " ('p2', 'B2', 'Agua', 'P', 0, 3, 7, NULL, '779B', NULL, NULL, NULL, NULL),"
             " ('p3', 'C3', 'Mano de obra', 'S', 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL),"
             " ('p4', 'D4', 'Borrado', 'P', 1, 1, 1, NULL, NULL, NULL, NULL, NULL, '2024-01-01T00:00:00.000Z')");
    Ejecutar("INSERT INTO Productosextendido VALUES ('e1', 'p1', 'A', 'T', NULL), ('e2', 'p1', 'O', 'T', NULL),"
             " ('e3', 'p1', 'A', 'F', NULL), ('e4', 'p2', 'X', 'T', NULL)");
    iListaDePreciosPredeterminada = 0;
    bNoVerProductosConPrecioCero = false;
  }
  void TearDown() override {
    iListaDePreciosPredeterminada = 0;
    bNoVerProductosConPrecioCero = false;
    EntornoDatos::TearDown();
  }
  static QStringList Columna(TMemTable& t, const char* campo) {
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName(campo).AsString();
    return r;
  }
};

}  // namespace

TEST_F(Memoria, ProductosConSusReglasEIndices) {
  TMemTable t;
  ASSERT_TRUE(CreaEstructura("Productos", t));
  CargarTablaEnMemoria("Productos", t);
  EXPECT_EQ(Columna(t, "sNombre"), (QStringList{"Agua", "Mano de obra", "Zapallo"}));  // by name, no deleted row
  ASSERT_TRUE(t.Locate("id", "p1"));
  EXPECT_EQ(t.FieldByName("__TieneOpcionales").AsInteger(), 2);
  EXPECT_FALSE(t.FindField("__TieneRG532923").has_value());  // the table has no bRG532923

  bNoVerProductosConPrecioCero = true;
  iListaDePreciosPredeterminada = 2;
  CargarTablaEnMemoria("Productos", t);
  EXPECT_EQ(Columna(t, "id"), (QStringList{"p2", "p3"}));  // p1 has list 2 at zero; a service stays

  bNoVerProductosConPrecioCero = false;
  ASSERT_TRUE(RecargarTablaEnMemoria("productos", &t));
  for (const char* ix : {"ixdID", "ixsCodProducto", "ixsEan", "ixsEan2", "ixsEan3", "ixsEan4", "ixsEan5"})
    EXPECT_TRUE(t.HasIndex(ix)) << ix;
  ASSERT_TRUE(t.FindKey("ixsEan", "779a"));  // barcodes without regard to case
  EXPECT_EQ(t.FieldByName("id").AsString(), "p1");
  ASSERT_TRUE(t.FindKey("ixsEan5", "779E"));
  ASSERT_TRUE(t.FindKey("ixsEan2", "779B"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Agua");
  ASSERT_TRUE(t.FindKey("ixsCodProducto", "C3"));
  EXPECT_FALSE(t.FindKey("ixsCodProducto", "c3"));
}

TEST_F(Memoria, RecargaQueFallaDejaLaCopiaAnterior) {
  TMemTable t;
  ASSERT_TRUE(CreaEstructura("Productos", t));
  ASSERT_TRUE(RecargarTablaEnMemoria("Productos", &t));
  ASSERT_TRUE(t.FindKey("ixdID", "p2"));
  Ejecutar("DROP TABLE Productosextendido");  // the product SELECT now fails
  EXPECT_THROW(RecargarTablaEnMemoria("Productos", &t), Excepcion);
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_TRUE(t.FindKey("ixdID", "p2"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Agua");
  EXPECT_FALSE(RecargarTablaEnMemoria("Productos", nullptr));
}

TEST_F(Memoria, ElRefrescoParcialConservaElStockEnMemoria) {
  TMemTable t;
  ASSERT_TRUE(CreaEstructura("Productos", t));
  ASSERT_TRUE(RecargarTablaEnMemoria("Productos", &t));
  ASSERT_TRUE(t.Locate("id", "p1"));
  t.Edit();
  t.FieldByName("rStock").SetValue(99.0);
  t.Post();
  Ejecutar("UPDATE Productos SET sNombre = 'Zapallo anco', rStock = 1 WHERE id = 'p1'");
  Ejecutar("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU) VALUES ('p5', 'E5', 'Nuevo', 2)");
  EXPECT_FALSE(ActualizarRegistrosEnMemoria("Productos", "", &t));
  ASSERT_TRUE(ActualizarRegistrosEnMemoria("Productos", "'p1','p5'", &t));
  ASSERT_TRUE(t.Locate("id", "p1"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Zapallo anco");
  EXPECT_DOUBLE_EQ(t.FieldByName("rStock").AsFloat(), 99.0);
  ASSERT_TRUE(t.Locate("id", "p5"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Nuevo");
  EXPECT_TRUE(t.FieldByName("__TieneOpcionales").IsNull());  // appended without the computed columns
  EXPECT_TRUE(t.FindKey("ixdID", "p5"));
}

// The sale screen's search leaves its filter on the products; a changed row it hides is updated
// where it is, not appended a second time under the same id (which the unique index refuses,
// losing the rest of the refresh), and the search's filter and current row are as they were.
TEST_F(Memoria, ElRefrescoParcialActualizaFilasQueElFiltroOculta) {
  TMemTable t;
  ASSERT_TRUE(CreaEstructura("Productos", t));
  ASSERT_TRUE(RecargarTablaEnMemoria("Productos", &t));
  const int filas = t.RecordCount();
  ASSERT_TRUE(t.Locate("id", "p2"));
  t.SetFilter("id = 'p2'");
  t.SetFiltered(true);
  Ejecutar("UPDATE Productos SET sNombre = 'Zapallo anco' WHERE id = 'p1'");
  Ejecutar("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU) VALUES ('p5', 'E5', 'Nuevo', 2)");
  ASSERT_TRUE(ActualizarRegistrosEnMemoria("Productos", "'p1','p5'", &t));
  EXPECT_TRUE(t.Filtered());
  EXPECT_EQ(t.Filter(), "id = 'p2'");
  EXPECT_EQ(t.FieldByName("id").AsString(), "p2");
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), filas + 1);
  ASSERT_TRUE(t.Locate("id", "p1"));
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "Zapallo anco");
  EXPECT_TRUE(t.FindKey("ixdID", "p5"));
}

TEST_F(Memoria, OrdenDeClientesYTablasLocales) {
  Ejecutar("CREATE TABLE Clientes (id TEXT(36), sCodCliente TEXT(10), sRazonSocial TEXT(80), DeletedOn TEXT(24))");
  Ejecutar("INSERT INTO Clientes VALUES ('a', '9', 'Alfa', NULL), ('b', '2', 'Beta', NULL), ('c', '0', 'Zeta', NULL),"
           " ('d', '1', 'Gama', ''), ('e', '5', 'Abeja', NULL), ('f', '7', 'Borrado', 'x')");
  TMemTable t;
  CargarTablaEnMemoria("Clientes", t);
  EXPECT_EQ(Columna(t, "id"), (QStringList{"c", "d", "b", "e", "a"}));
  CargarTablaEnMemoria("Clientes", t, "sRazonSocial LIKE 'A%'");
  EXPECT_EQ(Columna(t, "id"), (QStringList{"e", "a"}));
  EXPECT_TRUE(SelectDeTabla("Clientes", "", TUsoSelect::Apertura).endsWith(" ORDER BY sRazonSocial"));
  EXPECT_EQ(SelectDeTabla("Impuestos", "x=1", TUsoSelect::ExportacionJson),
            "SELECT * FROM [Impuestos] WHERE ID IS NOT NULL AND (DeletedOn IS NULL or DeletedOn = '' )AND x=1");

  Ejecutar("CREATE TABLE whitelist (sIP TEXT(40), DeletedOn TEXT(24))");
  Ejecutar("INSERT INTO whitelist VALUES ('127.0.0.1', 'x'), ('127.0.0.2', NULL)");
  CargarTablaEnMemoria("whitelist", t);
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(Memoria, CopiaDeDataSets) {
  Ejecutar("CREATE TABLE Notas (id TEXT(36) NOT NULL, sTexto TEXT(5), iCant INTEGER)");
  const QString largo(600, QChar('n'));
  Ejecutar("INSERT INTO Notas VALUES ('1', '" + largo + "', 1), ('2', 'b', 'no es número'), ('3', NULL, 3)");
  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Notas ORDER BY id", q));
  q.MoverA(2);
  TMemTable t;
  CopiarDataSet(t, q, true);
  EXPECT_EQ(q.RecNo(), 2);  // the source is back where it was
  EXPECT_EQ(t.FieldByName("sTexto").Size(), 256);
  ASSERT_TRUE(t.Locate("id", "1"));
  EXPECT_EQ(t.FieldByName("sTexto").AsString(), largo);  // never cut
  ASSERT_TRUE(t.Locate("id", "2"));
  EXPECT_TRUE(t.FieldByName("iCant").IsNull());  // a value that does not convert becomes null
  EXPECT_TRUE(t.HasIndex("ixdID"));

  // A record whose post fails is left out; the others are there.
  TMemTable destino;
  destino.AddFieldDef("id", TTipoCampo::Texto, 36, true);
  destino.CreateTable();
  destino.Open();
  TMemTable origen;
  origen.AddFieldDef("id", TTipoCampo::Texto, 36, true);
  origen.AddFieldDef("x", TTipoCampo::Entero);
  origen.CreateTable();
  origen.Open();
  TQuerySQL conNulo;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT id FROM Notas UNION ALL SELECT NULL", conNulo));
  CopiarDataSet(destino, conNulo, true);
  EXPECT_EQ(destino.RecordCount(), 3);

  origen.Append();
  origen.FieldByName("id").SetValue("r");
  origen.FieldByName("x").SetValue(4);
  origen.Post();
  TMemTable uno;
  CopiarRegistroADataSetMemoria(uno, origen);
  EXPECT_EQ(uno.RecordCount(), 1);
  EXPECT_EQ(uno.FieldByName("x").AsInteger(), 4);
  EXPECT_TRUE(ClasificarTablaEnMemoria(t, "iCant"));
  EXPECT_FALSE(ClasificarTablaEnMemoria(t, "noexiste"));
  VaciarTablaEnMemoria(t);
  EXPECT_TRUE(t.IsEmpty());
}

TEST_F(Memoria, ConsultaMalaNoTocaElDestino) {
  CapturarLog();
  TMemTable t;
  CargarTablaEnMemoria("Productos", t);
  ASSERT_EQ(t.RecordCount(), 3);
  QString error;
  EXPECT_FALSE(CargarQueryDesdeFS("SELECT * FROM NoHay", t, &error));
  EXPECT_EQ(error, "Error al Cargar query desde FS: no such table: NoHay");
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: CargarQueryDesdeFS/SELECT * FROM NoHay ERROR no such table: NoHay"));
  EXPECT_TRUE(m_canal[1]->Contiene("Error Cargando query desde FS: Error al Cargar query desde FS: no such table: NoHay"));
  try {
    CargarTablaEnMemoria("NoHay", t);
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Error al Cargar query desde FS: no such table")) << e.what();
  }
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(Memoria, RecortarTablaRegistro) {
  Ejecutar("CREATE TABLE Registro (id TEXT(36), Message TEXT(50), fCreacion TEXT(24))");
  QStringList filas;
  for (int i = 0; i < 1000; ++i)
    filas << QString("('%1', '%2', '%3')").arg(i).arg(i % 10 < 3 ? (i % 2 ? "Login" : "Logout") : "Venta")
                 .arg(QString("2024-01-01T00:%1").arg(i, 4, 10, QChar('0')));
  Ejecutar("INSERT INTO Registro VALUES " + filas.join(','));
  RecortarTablaRegistro();
  const qint64 quedan = ObtenerValorTablaIntDesdeFS("count(*)", "Registro", "");
  EXPECT_LE(quedan, 400);
  EXPECT_GE(quedan, 200);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Registro", "Message IN ('Login','Logout')"), 200);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Registro", "id='999'"), 1);
}

namespace {

// fallar_contando(): raises the armed message on its first calls, then answers 1; counts calls.
struct TFalloArmado {
  QByteArray Mensaje;
  int Fallos = 0;
  int Llamadas = 0;
};
TFalloArmado g_fallo;

void FallarContando(sqlite3_context* ctx, int, sqlite3_value**) {
  if (++g_fallo.Llamadas <= g_fallo.Fallos) {
    sqlite3_result_error(ctx, g_fallo.Mensaje.constData(), -1);
    return;
  }
  sqlite3_result_int(ctx, 1);
}

}  // namespace

// Only a busy or locked database is worth another attempt: any other failure answers at once,
// though the same statement would succeed if it were run again.
TEST_F(Memoria, CargaDesdeFSReintentaSoloMientrasLaBaseEstaOcupada) {
  ASSERT_EQ(sqlite3_create_function(ConexionGlobal->Handle(), "fallar_contando", 0, SQLITE_UTF8, nullptr, FallarContando,
                                    nullptr, nullptr),
            SQLITE_OK);
  const struct {
    const char* Mensaje;
    bool Carga;
    int Llamadas;
  } casos[] = {
      {"database is locked", true, 3},
      {"database table is locked: Productos", true, 3},
      {"fallo de la prueba", false, 1},
      {"disk I/O error", false, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensaje);
    g_fallo = TFalloArmado{c.Mensaje, 2, 0};
    TMemTable t;
    QString error;
    EXPECT_EQ(CargarQueryDesdeFS("SELECT fallar_contando() AS x", t, &error), c.Carga);
    EXPECT_EQ(g_fallo.Llamadas, c.Llamadas);
    if (c.Carga) {
      EXPECT_TRUE(error.isEmpty());
      EXPECT_EQ(t.FieldByName("x").AsInteger(), 1);
    } else {
      EXPECT_EQ(error, QStringLiteral("Error al Cargar query desde FS: ") + QString::fromUtf8(c.Mensaje));
    }
  }
}

namespace {

// Whether the statement lock was held by another thread than the one asking, the first time
// the trim's trigger called comprobar_bloqueo().
std::atomic<int> g_bloqueoVisto{-1};

void ComprobarBloqueo(sqlite3_context* ctx, int, sqlite3_value**) {
  if (g_bloqueoVisto.load() < 0) {
    bool libre = false;
    std::thread otro([&] {
      libre = CriticalSectionEjecutarQuery.tryLock();
      if (libre) CriticalSectionEjecutarQuery.unlock();
    });
    otro.join();
    g_bloqueoVisto = libre ? 0 : 1;
  }
  sqlite3_result_int(ctx, 1);
}

int RegistrarComprobarBloqueo(sqlite3* db, char**, const sqlite3_api_routines*) {
  return sqlite3_create_function(db, "comprobar_bloqueo", 0, SQLITE_UTF8, nullptr, ComprobarBloqueo, nullptr, nullptr);
}

}  // namespace

// The trim writes on a connection of its own: it holds the statement lock while it does, as
// every other statement of the program does.
TEST_F(Memoria, RecortarTablaRegistroEscribeBajoElBloqueoDeSentencias) {
  Ejecutar("CREATE TABLE Registro (id TEXT(36), Message TEXT(50), fCreacion TEXT(24))");
  QStringList filas;
  for (int i = 0; i < 300; ++i) filas << QString("('%1', 'Venta', '2024-01-01T00:%2')").arg(i).arg(i, 4, 10, QChar('0'));
  Ejecutar("INSERT INTO Registro VALUES " + filas.join(','));
  // Every connection opened from now on knows comprobar_bloqueo(), the trim's own among them.
  using TInicio = void (*)();
  sqlite3_auto_extension(reinterpret_cast<TInicio>(&RegistrarComprobarBloqueo));
  g_bloqueoVisto = -1;
  // The trigger runs on the connection that deletes, so it needs the function there only.
  Ejecutar("CREATE TRIGGER VerBloqueo BEFORE DELETE ON Registro BEGIN SELECT comprobar_bloqueo(); END");
  RecortarTablaRegistro();
  sqlite3_cancel_auto_extension(reinterpret_cast<TInicio>(&RegistrarComprobarBloqueo));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Registro", ""), 200);
  EXPECT_EQ(g_bloqueoVisto.load(), 1);
}

// Every kind of column the cloud's models give a local table, in tables whose columns come in
// many orders: a row read right after the load, after an edit of another row, after its own
// edit, and after a reload into a table left in edit, is the row stored.
TEST_F(Memoria, CadaClaseDeColumnaSeLeeComoSeGuardoEnCualquierOrden) {
  struct TColumna {
    const char* Nombre;
    const char* Tipo;
    const char* Primera;  // the first row's value as SQL, and as AsString reads it
    const char* Leida;
    const char* Editada;  // the value an edit gives, as AsString reads it
  };
  const std::vector<TColumna> columnas = {
      {"id", "TEXT(36) NOT NULL", "'a1'", "a1", "a1"},
      {"sNombre", "TEXT(100)", "'Zapallo'", "Zapallo", "Zapallo grande"},
      {"bActivo", "TEXT(1)", "'T'", "T", "F"},
      {"fAlta", "TEXT(24)", "'2024-05-01T10:00:00.000Z'", "2024-05-01T10:00:00.000Z", "2025-01-02T03:04:05.000Z"},
      {"iCantidad", "INTEGER", "7", "7", "8"},
      {"rPrecio", "REAL", "12.5", "12.5", "13.25"},
      {"oDatos", "BLOB", "x'4142'", "AB", "CD"},
      {"sNota", "TEXT", "'libre'", "libre", "otra"},
      {"DeletedOn", "TEXT(24)", "NULL", "", ""},
  };
  const int n = int(columnas.size());
  for (int giro = 0; giro < 2 * n; ++giro) {
    std::vector<TColumna> orden(columnas.begin(), columnas.end());
    std::rotate(orden.begin(), orden.begin() + giro % n, orden.end());
    if (giro >= n) std::reverse(orden.begin(), orden.end());
    QStringList nombres, definicion, primera, segunda;
    for (const TColumna& c : orden) {
      nombres << c.Nombre;
      definicion << QString("%1 %2").arg(c.Nombre, c.Tipo);
      primera << c.Primera;
      segunda << (QLatin1String(c.Nombre) == QLatin1String("id") ? QString("'b2'") : QString(c.Primera));
    }
    SCOPED_TRACE(nombres.join(',').toStdString());
    Ejecutar("DROP TABLE IF EXISTS Modelo");
    Ejecutar("CREATE TABLE Modelo (" + definicion.join(", ") + ")");
    Ejecutar("INSERT INTO Modelo (" + nombres.join(", ") + ") VALUES (" + primera.join(", ") + "), (" + segunda.join(", ") + ")");

    const auto leer = [&](TMemTable& t, const char* momento, bool editada) {
      SCOPED_TRACE(momento);
      ASSERT_EQ(t.RecordCount(), 2);
      ASSERT_EQ(t.RecNo(), 0);
      // Read in the table's order and in the reverse one.
      for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = 0; i < n; ++i) {
          const TColumna& c = orden[size_t(vuelta == 0 ? i : n - 1 - i)];
          EXPECT_EQ(t.FieldByName(c.Nombre).AsString(), QString::fromUtf8(editada ? c.Editada : c.Leida)) << c.Nombre;
        }
    };
    TMemTable t;
    ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Modelo ORDER BY id", t));
    leer(t, "recién cargada", false);
    // Another row edited, then back.
    t.Next();
    t.Edit();
    t.FieldByName("sNombre").SetValue(QString("Otro"));
    t.Post();
    t.First();
    leer(t, "tras editar otra fila", false);
    // The row itself edited.
    t.Edit();
    for (const TColumna& c : orden) {
      if (QLatin1String(c.Nombre) == QLatin1String("id") || QLatin1String(c.Nombre) == QLatin1String("DeletedOn")) continue;
      const QString v = QString::fromUtf8(c.Editada);
      if (QLatin1String(c.Tipo) == QLatin1String("INTEGER")) t.FieldByName(c.Nombre).SetValue(v.toLongLong());
      else if (QLatin1String(c.Tipo) == QLatin1String("REAL")) t.FieldByName(c.Nombre).SetValue(v.toDouble());
      else if (QLatin1String(c.Tipo) == QLatin1String("BLOB")) t.FieldByName(c.Nombre).SetValue(v.toUtf8());
      else t.FieldByName(c.Nombre).SetValue(v);
    }
    leer(t, "en edición", true);
    t.Post();
    leer(t, "tras grabar", true);
    // Reloaded while an edit is open: the stored row again.
    t.Edit();
    t.FieldByName("sNombre").SetValue(QString("sin grabar"));
    ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Modelo ORDER BY id", t));
    leer(t, "recargada en edición", false);
    // The loaders of the program over the same table.
    TMemTable m;
    ASSERT_TRUE(CreaEstructura("Modelo", m));
    CargarTablaEnMemoria("Modelo", m);
    leer(m, "CargarTablaEnMemoria", false);
    ASSERT_TRUE(RecargarTablaEnMemoria("Modelo", &m));
    leer(m, "RecargarTablaEnMemoria", false);
    ASSERT_TRUE(ActualizarRegistrosEnMemoria("Modelo", "'a1'", &m));
    leer(m, "ActualizarRegistrosEnMemoria", false);
    if (HasFailure()) break;
  }
}
