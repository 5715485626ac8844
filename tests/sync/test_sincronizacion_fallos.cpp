// The synchronisation's rebuild of a table whose cloud structure changed, with its n-th database
// write failing (the write-failure seam), for every n the rebuild reaches: whatever write fails,
// the next run completes the rebuild and every local row is still there.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "platform/sqlbd_pruebas.h"
#include "sync/udescarga.h"
#include "sync/usincronizacion.h"

#include <cstdio>

namespace {

class SincronizacionFallos : public EntornoNube {
protected:
  void SetUp() override {
    EntornoNube::SetUp();
    IniciarNube("modelo-cambiado");
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    CancelarSincronizacion = false;
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoNube::TearDown();
  }
  static bool Correr() {
    std::atomic<int> progreso{0};
    return Sincronizacion(progreso, nullptr);
  }
  static QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
};

const char* const kTablas[] = {"Ventas", "VentasItems", "MovCaja"};
const QString kSelloViejo = QStringLiteral("2000-01-01T00:00:00.000Z");

}  // namespace

// The failures that once lost rows: the write that creates the new Ventas (after the old table
// was renamed to "Ventas-copia"), after which the next run created the missing table as a new
// one and never put the copy back; and the restoring INSERT, after which the copy holding the
// rows was dropped by the next rebuild.
TEST_F(SincronizacionFallos, ReconstruirConLaEscrituraNFallidaNoPierdeFilasLocales) {
  ASSERT_TRUE(InicializarModelo());
  QString nota, ids;
  ASSERT_GT(Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString()), 0);
  Correr();
  // Rows already accepted by the cloud, which no download would bring back here.
  for (const char* tabla : kTablas)
    for (const char* id : {"fila-1", "fila-2"})
      Ejecutar(QString("INSERT INTO %1 (id, InsertedOn, UpdatedOn) VALUES ('%2', "
                       "'2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')")
                   .arg(tabla, id));
  const int productos = CuentoRegistros("Productos");

  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(n);
    // The local structure stamps of an older model: the run rebuilds the three tables.
    Ejecutar("UPDATE Modelos SET UltimaModificacionDDL = " + QuotedStr(kSelloViejo) +
             " WHERE idTabla IN ('Ventas', 'VentasItems', 'MovCaja')");
    PruebasSQL::ArmarFalloEscritura(n);
    Correr();
    const bool alcanzada = PruebasSQL::EscriturasContadas() >= n;
    PruebasSQL::DesarmarFalloEscritura();

    // The next run recovers.
    EXPECT_TRUE(Correr());
    for (const char* tabla : kTablas) {
      SCOPED_TRACE(tabla);
      ASSERT_TRUE(ExisteTabla(tabla));
      // A lost row stays lost: the later n would only repeat this failure.
      ASSERT_EQ(Valor(QString("SELECT count(*) FROM %1 WHERE id IN ('fila-1', 'fila-2')").arg(tabla)), "2");
      EXPECT_NE(Valor(QString("SELECT UltimaModificacionDDL FROM Modelos WHERE idTabla = '%1'").arg(tabla)), kSelloViejo);
    }
    EXPECT_EQ(CuentoRegistros("Productos"), productos);
    if (!alcanzada || HasFatalFailure()) break;
  }
  // The rebuild has writes to fail at all.
  EXPECT_GT(n, 3);
  std::fprintf(stderr, "escrituras de la reconstrucción probadas: %d\n", n - 1);
}

namespace {

// The sales table of the fixture with two rows the cloud already took, rebuilt by the next run.
// The demo account's own sales, which the first run brings, are left out of what is compared.
class ReconstruccionVentas : public SincronizacionFallos {
protected:
  void SetUp() override {
    SincronizacionFallos::SetUp();
    ASSERT_TRUE(InicializarModelo());
    Correr();
    Sembradas().clear();
    Sembradas() = Ids("Ventas");
    for (const char* id : {"fila-1", "fila-2"})
      Ejecutar(QString("INSERT INTO Ventas (id, InsertedOn, UpdatedOn) VALUES ('%1', '2024-01-01T00:00:00.000Z', "
                       "'2024-01-01T00:00:00.000Z')")
                   .arg(id));
  }
  static void Envejecer() {
    Ejecutar("UPDATE Modelos SET UltimaModificacionDDL = " + QuotedStr(kSelloViejo) + " WHERE idTabla = 'Ventas'");
  }
  static QStringList& Sembradas() {
    static QStringList s;
    return s;
  }
  static QStringList Ids(const QString& tabla) {
    QStringList r;
    if (!ExisteTabla(tabla)) return r;
    TQuerySQL q;
    if (!CargarQueryDesdeFS("SELECT id FROM \"" + tabla + "\" ORDER BY id", q)) return {"<error>"};
    for (int i = 0; i < q.RecordCount(); ++i)
      if (const QString id = q.ValorEnFila(i, 0).toString(); !Sembradas().contains(id)) r << id;
    return r;
  }
  static QString Registradas() {
    if (!ExisteTabla("ReconstruccionTablas")) return "0";
    return Valor("SELECT count(*) FROM ReconstruccionTablas");
  }
  static void Ejecutar(const QString& sql) {
    QString error;
    ASSERT_TRUE(EjecutarQuery(QString(), sql, error)) << error.toStdString();
  }
};

}  // namespace

// Two writes of the rebuild failing, for every pair the rebuild reaches (a step and then its
// undo, a step and the next run's first writes ...): the run after that ends the rebuild, and the
// rows are in the table, never only in its copy.
TEST_F(ReconstruccionVentas, DosEscriturasFallidasNoDejanFilasSoloEnLaCopia) {
  Envejecer();
  PruebasSQL::ArmarFalloEscritura(0);
  ASSERT_TRUE(Correr());
  const int escrituras = PruebasSQL::EscriturasContadas();
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_GT(escrituras, 5);
  std::fprintf(stderr, "pares de escrituras probados sobre %d\n", escrituras);
  for (int n = 1; n <= escrituras; ++n) {
    for (int m = n + 1; m <= escrituras + 1; ++m) {
      SCOPED_TRACE(QString("%1 y %2").arg(n).arg(m).toStdString());
      Envejecer();
      PruebasSQL::ArmarFalloEscritura(n, m);
      Correr();
      // A run that ended before its m-th write is the run of every later m too.
      const bool alcanzada = PruebasSQL::EscriturasContadas() >= m;
      PruebasSQL::DesarmarFalloEscritura();
      EXPECT_TRUE(Correr());
      ASSERT_EQ(Ids("Ventas"), (QStringList{"fila-1", "fila-2"}));
      ASSERT_EQ(Registradas(), "0");
      ASSERT_NE(Valor("SELECT UltimaModificacionDDL FROM Modelos WHERE idTabla = 'Ventas'"), kSelloViejo);
      if (!alcanzada) break;
    }
  }
}

// A run stopped between the steps (the process killed) leaves its step recorded: the next run
// undoes a rebuild whose rows were not yet put back and finishes one whose rows were.
TEST_F(ReconstruccionVentas, UnaReconstruccionInterrumpidaSeDeshaceOSeTermina) {
  const QString ddl = Valor("SELECT UltimaModificacionDDL FROM Modelos WHERE idTabla = 'Ventas'");
  // Killed after the copy, before the new table took the rows; a sale was stored meanwhile into
  // the new, empty table.
  Ejecutar("CREATE TABLE ReconstruccionTablas (Tabla TEXT PRIMARY KEY NOT NULL, Paso INTEGER NOT NULL, "
           "DdlAnterior TEXT, DmlAnterior TEXT, FilasConservadas INTEGER)");
  Ejecutar("ALTER TABLE Ventas RENAME TO \"Ventas-copia\"");
  Ejecutar("CREATE TABLE Ventas AS SELECT * FROM \"Ventas-copia\" WHERE 0");
  Ejecutar("INSERT INTO Ventas (id) VALUES ('fila-3')");
  Ejecutar("INSERT INTO ReconstruccionTablas VALUES ('Ventas', 1, " + QuotedStr(ddl) + ", NULL, NULL)");
  EXPECT_TRUE(Correr());
  EXPECT_EQ(Ids("Ventas"), (QStringList{"fila-1", "fila-2", "fila-3"}));
  EXPECT_EQ(Registradas(), "0");
  EXPECT_FALSE(ExisteTabla("Ventas-copia"));

  // Killed after the rows were put back: the new table is kept as it is.
  Ejecutar("CREATE TABLE \"Ventas-copia\" AS SELECT * FROM Ventas");
  Ejecutar("DELETE FROM Ventas WHERE id = 'fila-3'");
  Ejecutar("INSERT INTO ReconstruccionTablas VALUES ('Ventas', 2, NULL, NULL, 1)");
  EXPECT_TRUE(Correr());
  EXPECT_EQ(Ids("Ventas"), (QStringList{"fila-1", "fila-2"}));
  EXPECT_EQ(Registradas(), "0");
}

// A copy left by an old rebuild that ended is not the record of a rebuild: a table created again
// for another reason (here, removed by hand) starts empty instead of taking the old rows.
TEST_F(ReconstruccionVentas, UnaCopiaViejaNoVuelveAUnaTablaCreadaDeNuevo) {
  Envejecer();
  ASSERT_TRUE(Correr());
  ASSERT_EQ(Registradas(), "0");
  Ejecutar("DROP TABLE IF EXISTS \"Ventas-copia\"");
  Ejecutar("CREATE TABLE \"Ventas-copia\" AS SELECT * FROM Ventas");
  Ejecutar("INSERT INTO \"Ventas-copia\" (id) VALUES ('vieja')");
  Ejecutar("DROP TABLE Ventas");
  EXPECT_TRUE(Correr());
  ASSERT_TRUE(ExisteTabla("Ventas"));
  EXPECT_EQ(Ids("Ventas"), QStringList());
}
