// Role permissions and table rights on a real encrypted database with a few permission rows.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"
#include "settings/upermisos.h"

#include <QDir>

namespace {

// Sets up two roles: admin has R1 and o'brien has R2. Tests that set no login expect the rights of
// admin.
class Permisos : public EntornoDatos {
protected:
  // The base fixture must come first and the global connection must be open before the statements
  // run on it.
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Operadores (id TEXT, sOperador TEXT, idRol TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE PermisosXRol (id TEXT, idRol TEXT, sPermiso TEXT, bPermitido TEXT, idTabla TEXT, "
             "bPuedeEditar TEXT, bPuedeAgregar TEXT, bPuedeEliminar TEXT, DeletedOn TEXT)");
    // The doubled apostrophe is the SQL escape for one, so the stored name is o'brien.
    Ejecutar("INSERT INTO Operadores VALUES ('o1', 'admin', 'R1', NULL), ('o2', 'o''brien', 'R2', NULL)");
    // The rows are of two kinds. p1 to p4 give the rights over a table and have no permission
    // name; p5 to p10 allow or deny a named permission and have no table. p3 and p7 carry a
    // deletion date, so their denials must not count. p10 allows R2 what p5 denies R1, which
    // exposes a query that forgets the role.
    Ejecutar("INSERT INTO PermisosXRol VALUES "
             "('p1', 'R1', NULL, NULL, 'Productos', 'T', 'F', 'F', NULL),"
             "('p2', 'R1', NULL, NULL, 'clientes', 'F', 'T', 'T', NULL),"
             "('p3', 'R1', NULL, NULL, 'Compras', 'F', 'F', 'F', '2024-01-01T00:00:00Z'),"
             "('p4', 'R1', NULL, NULL, 'MovStock', NULL, NULL, NULL, NULL),"
             "('p5', 'R1', 'actVerCajas', 'F', NULL, NULL, NULL, NULL, NULL),"
             "('p6', 'R1', 'actStock', 'T', NULL, NULL, NULL, NULL, NULL),"
             "('p7', 'R1', 'actInventario', 'F', NULL, NULL, NULL, NULL, '2024-01-01T00:00:00Z'),"
             "('p8', 'R1', 'ACTMAYUSCULAS', 'F', NULL, NULL, NULL, NULL, NULL),"
             "('p9', 'R1', 'Cierra_Caja', 'F', NULL, NULL, NULL, NULL, NULL),"
             "('p10', 'R2', 'actVerCajas', 'T', NULL, NULL, NULL, NULL, NULL)");
    // Version 14 turns the checks on; with 13 everything is allowed and no row would matter.
    VersionParametros = 14;
  }
  void TearDown() override {
    // Put back to 0 so that a later test doesn't inherit checks against tables it lacks.
    VersionParametros = 0;
    EntornoDatos::TearDown();
  }
  // Returns the answer and also demands an empty error text, which keeps a plain refusal apart
  // from a failed query: both return false, but the second one fills in the error.
  static bool Puede(const QString& tabla, const QString& operacion, const QString& permiso) {
    QString error;
    const bool r = VerificarPermiso(tabla, operacion, permiso, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return r;
  }
};

}  // namespace

// Table and permission names match in any case, but the operation doesn't: on Productos "INSERT"
// reads bPuedeAgregar, which is F, while "insert" falls through to bPuedeEditar, which is T. With
// a permission given the table rights are skipped, so Productos/INSERT/actStock is allowed
// although adding is denied.
TEST_F(Permisos, DerechosPorTablaYOperacionYPermisosConNombre) {
  const struct {
    const char* tabla;
    const char* operacion;
    const char* permiso;
    bool esperado;
  } casos[] = {
      {"Productos", "UPDATE", "", true},
      {"productos", "INSERT", "", false},
      {"PRODUCTOS", "DELETE", "", false},
      // Any other operation, lower case included, asks for editing.
      {"Productos", "SELECT", "", true},
      {"Productos", "insert", "", true},
      {"Productos", "", "", true},
      {"Clientes", "UPDATE", "", false},
      {"Clientes", "INSERT", "", true},
      {"Clientes", "DELETE", "", true},
      // A deleted row no longer applies; a null right or a missing row allows.
      {"Compras", "INSERT", "", true},
      {"MovStock", "UPDATE", "", true},
      {"Promociones", "INSERT", "", true},
      {"registro", "DELETE", "", true},
      {"", "", "actVerCajas", false},
      {"", "", "ACTVERCAJAS", false},
      {"", "", "actStock", true},
      {"", "", "actInventario", true},
      {"", "", "Cierra_Caja", false},
      {"", "", "actDesconocido", true},
      // A permission takes the place of the table when both are given.
      {"Productos", "INSERT", "actStock", true},
      {"Productos", "UPDATE", "actVerCajas", false},
      // Values from outside stay values.
      {"x') OR 1=1 --", "UPDATE", "", true},
      {"", "", "actVerCajas') OR upper(sPermiso)=upper('actStock", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + "/" + c.operacion + "/" + c.permiso);
    EXPECT_EQ(Puede(c.tabla, c.operacion, c.permiso), c.esperado);
  }
}

// The login is cut at the "@" and the rest is looked up in sOperador. "o'brien@prueba" finds R2
// and p10 allows it; "admin", with no "@" to cut, finds R1 and p5 denies it.
TEST_F(Permisos, ElUsuarioEsLaParteAntesDeLaArrobaAunConApostrofes) {
  UsuarioLogin = QStringLiteral("o'brien@prueba");
  EXPECT_TRUE(Puede("", "", "actVerCajas"));
  UsuarioLogin = QStringLiteral("admin");
  EXPECT_FALSE(Puede("", "", "actVerCajas"));
}

TEST_F(Permisos, ConUnaConexionPropiaCuandoNoHayGlobal) {
  // With the global connection gone the answers must stay the same: the F of p1 for adding, and
  // the three action rows p5, p6 and p8.
  LiberarConexionGlobal();
  EXPECT_FALSE(Puede("Productos", "INSERT", ""));
  QList<TPermisoAccion> acciones;
  EXPECT_TRUE(LeerPermisosAcciones(acciones));
  EXPECT_EQ(acciones.size(), 3);
}

TEST_F(Permisos, ModeloAnteriorALaVersion14LoPermiteTodo) {
  VersionParametros = 13;
  EXPECT_TRUE(Puede("Productos", "INSERT", ""));
  EXPECT_TRUE(Puede("", "", "actVerCajas"));
  // The list starts with an entry to prove that it is emptied even where the call succeeds and has
  // nothing to load.
  QList<TPermisoAccion> acciones{{QStringLiteral("previo"), true}};
  EXPECT_TRUE(LeerPermisosAcciones(acciones));
  EXPECT_TRUE(acciones.isEmpty());
}

TEST_F(Permisos, LosPermisosDeAccionesSonLosVivosQueEmpiezanConAct) {
  QList<TPermisoAccion> acciones;
  ASSERT_TRUE(LeerPermisosAcciones(acciones));
  QStringList vistos;
  for (const auto& a : acciones) vistos << a.Nombre + (a.Permitido ? "=T" : "=F");
  // The query promises no order, so the test sorts. The sort is case-sensitive and puts upper case
  // first, hence ACTMAYUSCULAS before actStock. Its presence also shows that the "act" prefix is
  // matched in any case.
  vistos.sort();
  // actInventario is deleted; Cierra_Caja is not an action; the other role's row is not ours.
  EXPECT_EQ(vistos, QStringList({"ACTMAYUSCULAS=F", "actStock=T", "actVerCajas=F"}));
}

TEST_F(Permisos, SinTablasDePermisosRehusaYLoRegistra) {
  // The capture has to be in place before the failing call, or its log line would be missed.
  CapturarLog();
  Ejecutar("DROP TABLE PermisosXRol");
  QString error;
  // A query that fails refuses, unlike a missing row, which allows. Callers can tell this from a
  // real denial by the error text.
  EXPECT_FALSE(VerificarPermiso("Productos", "UPDATE", "", error));
  EXPECT_FALSE(error.isEmpty());
  // The text names the user, then table, operation and permission split by slashes; the permission
  // is empty here, which leaves the slash before the blank.
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: VerificarPermiso/Productos/UPDATE/ ERROR: "));
  // The event table is allowed without asking the database.
  error.clear();
  EXPECT_TRUE(VerificarPermiso("REGISTRO", "INSERT", "", error));
  EXPECT_TRUE(error.isEmpty());

  // On failure the list is emptied as well, so a caller that ignores the result doesn't go on with
  // old permissions.
  QList<TPermisoAccion> acciones{{QStringLiteral("previo"), true}};
  EXPECT_FALSE(LeerPermisosAcciones(acciones));
  EXPECT_TRUE(acciones.isEmpty());
}

TEST_F(Permisos, SinPoderConectarRehusaConElMensajeDeConexion) {
  // While the global connection lives it would serve the query and the changed path would go
  // unnoticed, so it is released first.
  LiberarConexionGlobal();
  // The database path names a folder: no connection can open it.
  DataModule().ArchivoBaseDatos = Carpeta();
  QString error;
  EXPECT_FALSE(VerificarPermiso("Productos", "UPDATE", "", error));
  EXPECT_EQ(error, QStringLiteral("No se puede conectar a la BD."));
}
