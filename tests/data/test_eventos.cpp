// Event rows of the table Registro on a real encrypted database: the columns by data model
// version, the station's vital signs and the failures that only reach the log.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"
#include "data/globales_eventos.h"

namespace {

// Fixture for InsertarRegistro, which is given only a code and a message. The other column values
// come from globals set here, chosen so that each conversion shows up in the stored row.
class Eventos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    Ejecutar("CREATE TABLE Registro (id TEXT(36), idEmpresa TEXT(36), code INTEGER, message TEXT(200),"
             " sOperadorCreacion TEXT(30), fCreacion TEXT(24), sHostname TEXT(50), sOS TEXT(50), sInstancia TEXT(50),"
             " idPV INTEGER, sSistemaOperativo TEXT(50), fInicioOS TEXT(24), fInicioAPP TEXT(24), iMemoriaTotal INTEGER,"
             " iMemoriaLibre INTEGER, rTemperaturaActual REAL, rTemperaturaPromedio REAL, rCpuLoadActual REAL,"
             " rCpuLoadPromedio REAL, iAlmacenamientoTotal INTEGER, iAlmacenamientoLibre INTEGER, sVersion TEXT(30),"
             " InsertedOn TEXT(24))");
    idEmpresa = "emp-1";
    idPV = 3;
    NombreEquipo = NombreHost = "caja-1";
    PlataformaEquipo = "Linux-x86_64 (Qt 6.4)";
    VersionPrograma = "1.2.3";
    SistemaOperativo = "Debian GNU/Linux 12 - x86_64";
    // An empty date, which must be stored as NULL in fInicioOS, while the program start below has
    // a value and becomes ISO text.
    FechaHoraInicioSistema = TFechaHora();
    FechaHoraInicioPrograma = TFechaHora::DesdeQDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC));
    // Byte counts are stored in whole KiB, rounded down. The extra 1023 bytes vanish (8388608),
    // 2047 becomes 1 and 1023 becomes 0.
    MemoriaTotal = 8LL * 1024 * 1024 * 1024 + 1023;
    MemoriaLibre = 2047;
    AlmacenamientoTotal = 1024LL * 1024 * 1024 * 100;
    AlmacenamientoLibre = 1023;
    // -1 marks an unknown temperature and is stored as NULL; 45.25 goes in unchanged.
    TemperaturaCPUActual = -1;
    TemperaturaCPUMedia = 45.25;
    // Loads are fractions here and percentages in the table: 0.37 is stored as 37.0. Unlike a
    // temperature, a load of 0 is a real reading and is stored as 0.0.
    CargaCPUActual = 0.37;
    CargaCPUMedia = 0;
  }
  void TearDown() override {
    // These globals outlive the fixture, so values left behind would leak into whichever test runs
    // next in the same process.
    idEmpresa.clear();
    idPV = 0;
    VersionParametros = 0;
    NombreEquipo.clear();
    NombreHost.clear();
    PlataformaEquipo.clear();
    VersionPrograma = kSinInformacionDeVersion;
    SistemaOperativo.clear();
    FechaHoraInicioPrograma = FechaHoraInicioSistema = TFechaHora();
    MemoriaTotal = MemoriaLibre = AlmacenamientoTotal = AlmacenamientoLibre = 0;
    TemperaturaCPUActual = TemperaturaCPUMedia = CargaCPUActual = CargaCPUMedia = 0;
    EntornoDatos::TearDown();
  }
  // There is no WHERE, so the table should hold a single row when this is called. In SQL, joining
  // with || gives NULL as soon as one operand is NULL, which is why nullable columns are wrapped
  // in quote().
  static QString Fila(const QString& columnas) {
    const QVariant v = ObtenerValorQueryDesdeFS("SELECT " + columnas + " FROM Registro");
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c->Contiene(fragmento)) return true;
    return false;
  }
};

// Every column after the nine that are always there, with typeof() so NULLs show.
const char* kColumnasVersionadas =
    "quote(idPV) || '|' || quote(sSistemaOperativo) || '|' || quote(fInicioOS) || '|' || quote(fInicioAPP) || '|' ||"
    " quote(iMemoriaTotal) || '|' || quote(iMemoriaLibre) || '|' || quote(rTemperaturaActual) || '|' ||"
    " quote(rTemperaturaPromedio) || '|' || quote(rCpuLoadActual) || '|' || quote(rCpuLoadPromedio) || '|' ||"
    " quote(iAlmacenamientoTotal) || '|' || quote(iAlmacenamientoLibre)";

}  // namespace

// One case per step of the data model: version 0 fills none of the versioned columns, 4 adds idPV,
// and 5 adds the system, memory, temperature, load and storage values.
TEST_F(Eventos, ColumnasSegunLaVersionDelModelo) {
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 6), QTime(12, 30, 15, 250), Qt::UTC));
  struct Caso {
    int version;
    const char* versionadas;
  };
  const Caso casos[] = {
      {0, "NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
      {4, "3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
      {5, "3|'Debian GNU/Linux 12 - x86_64'|NULL|'2024-05-06T08:00:00.000Z'|8388608|1|NULL|45.25|37.0|0.0|104857600|0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.version);
    // Leaves only this case's row for Fila to read.
    Ejecutar("DELETE FROM Registro");
    VersionParametros = c.version;
    ASSERT_TRUE(InsertarRegistro(1, "Login de O'Brien"));
    // The id is generated, so only its length is checked. The apostrophe in the message must come
    // back single, which shows it was escaped in the statement.
    EXPECT_EQ(Fila("length(id) || '|' || idEmpresa || '|' || code || '|' || message || '|' || sOperadorCreacion || '|' ||"
                   " fCreacion || '|' || sHostname || '|' || sOS || '|' || sInstancia || '|' || sVersion"),
              "36|emp-1|1|Login de O'Brien|admin|2024-05-06T12:30:15.250Z|caja-1|Linux-x86_64 (Qt 6.4)|caja-1|1.2.3");
    EXPECT_EQ(Fila(kColumnasVersionadas), c.versionadas);
    EXPECT_EQ(Fila("InsertedOn"), "<null>");  // waits for upload
  }
}

// Both 0 and -1 count as an unknown temperature. The loads must be written with a decimal point,
// since a comma would split one number into two SQL values.
TEST_F(Eventos, TemperaturasDesconocidasYCargaConPunto) {
  VersionParametros = 5;
  TemperaturaCPUActual = 0;
  TemperaturaCPUMedia = -1;
  CargaCPUMedia = 0.125;
  // The statement's numbers, seen through a refused insert.
  Ejecutar("CREATE TRIGGER freno BEFORE INSERT ON Registro BEGIN SELECT RAISE(ABORT, 'frenado'); END");
  EXPECT_FALSE(InsertarRegistro(6, "Fin Sincronizacion con al menos un error"));
  EXPECT_TRUE(EnLog("Error al insertar registro: Error al Ejecutar Query: INSERT INTO Registro ("));
  // The tail of the statement: two unknown temperatures, 0.37 and 0.125 as percentages with four
  // decimals, storage in KiB and the version.
  EXPECT_TRUE(EnLog(", NULL, NULL, 37.0000, 12.5000, 104857600, 0, '1.2.3')"));
  Ejecutar("DROP TRIGGER freno");
  ASSERT_TRUE(InsertarRegistro(6, "x"));
  EXPECT_EQ(Fila("quote(rTemperaturaActual) || quote(rTemperaturaPromedio) || '|' || rCpuLoadActual || '|' ||"
                 " rCpuLoadPromedio"),
            "NULLNULL|37.0|12.5");
}

TEST_F(Eventos, SinTablaRegistroNoSeEscribeNada) {
  Ejecutar("DROP TABLE Registro");
  EXPECT_FALSE(InsertarRegistro(1, "Login"));
  // The failed insert must not have created the table.
  EXPECT_FALSE(ExisteTabla("Registro"));
  // No connection at all: false and a log line, never an exception.
  LiberarConexionGlobal();
  // The folder in this path does not exist, so the database file cannot be opened.
  DataModule().ArchivoBaseDatos = Carpeta() + "/no/existe/base.db";
  EXPECT_FALSE(InsertarRegistro(1, "Login"));
  EXPECT_TRUE(EnLog("Error al insertar registro: "));
}
