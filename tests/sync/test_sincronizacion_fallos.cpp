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
