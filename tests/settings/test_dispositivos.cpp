// The device whitelist's decisions over a real encrypted database with both device tables: the
// three lists from devices pending, authorised, rejected and of an unknown status; the operator's
// answer stored on the fixed clock (a new device, one rejected before); a whitelist write that
// fails keeps the device pending; removals by an address holding a quote.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udispositivos.h"

namespace {

// 2026-03-10 12:00 on the local clock, counted as if it were UTC.
constexpr qint64 kAhora = 1773144000000;

class Whitelist : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    ASSERT_TRUE(CrearTablaWhitelist());
    ASSERT_TRUE(CrearTablaPendingDevices());
    Ejecutar("INSERT INTO whitelist (macAddress, device_name, date_added, last_seen, app_type, app_version, status, "
             "rejected_at) VALUES ('AA:01', 'Caja', 1, 5, 'mozos', '2.1', 'authorized', NULL), "
             "('AA:02', 'Vieja', 2, 6, 'mozos', '1.0', 'rejected', 9), "
             "('AA:03', 'Tablet', 3, 7, 'mozos', '2.2', 'pending', NULL), "
             "('AA:04', 'Rara', 4, 8, 'mozos', '2.2', 'AUTHORIZED', NULL), "
             "('AA:05', 'Sin estado', 4, 8, 'mozos', '2.2', NULL, NULL)");
    Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model, device_name, app_type, app_version, "
             "android_version, first_seen, last_seen, request_count) VALUES "
             "('AA:03', 'Acme', 'T9', '', 'mozos', '2.2', '13', 30, 70, 4), "
             "('AA:02', 'Acme', 'T1', 'Otra vez', 'mozos', '1.1', '12', 31, 71, 1)");
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoDatos::TearDown();
  }
  QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
  // Every whitelist row as mac=status/name/added/seen/rejected, in address order.
  QString Filas() {
    return Valor(QStringLiteral(
        "SELECT group_concat(f, ' ') FROM (SELECT macAddress || '=' || IFNULL(status, 'NULL') || '/' || "
        "IFNULL(device_name, '') || '/' || IFNULL(date_added, 'NULL') || '/' || IFNULL(last_seen, 'NULL') || '/' || "
        "IFNULL(rejected_at, 'NULL') AS f FROM whitelist ORDER BY macAddress)"));
  }
  QString Pendientes() {
    return Valor(QStringLiteral("SELECT IFNULL(group_concat(macAddress, ','), '') FROM "
                                "(SELECT macAddress FROM pending_devices ORDER BY macAddress)"));
  }
  TWhitelist PendienteCargado(const QString& Mac) {
    TMemTable lista, pendientes;
    CargarTablasDispositivos(lista, pendientes);
    for (const TWhitelist& e : ClasificarDispositivos(lista, pendientes).Pendientes)
      if (e.macAddress == Mac) return e;
    ADD_FAILURE() << "sin pendiente " << Mac.toStdString();
    return {};
  }
};

QStringList Macs(const std::vector<TWhitelist>& Lista) {
  QStringList m;
  for (const TWhitelist& e : Lista) m << e.macAddress;
  return m;
}

TEST_F(Whitelist, CadaListaTomaSuEstadoExactoYUnPendienteSaleUnaVez) {
  TMemTable lista, pendientes;
  CargarTablasDispositivos(lista, pendientes);
  const TDispositivosListados l = ClasificarDispositivos(lista, pendientes);
  EXPECT_EQ(Macs(l.Asociados), QStringList{QStringLiteral("AA:01")});
  EXPECT_EQ(Macs(l.Rechazados), QStringList{QStringLiteral("AA:02")});
  // The server's "pending" row of AA:03 is not listed again beside its pending_devices row; AA:02,
  // rejected and asking again, is in both lists as both tables hold it.
  EXPECT_EQ(Macs(l.Pendientes), (QStringList{QStringLiteral("AA:03"), QStringLiteral("AA:02")}));

  const TWhitelist& sinNombre = l.Pendientes.at(0);
  EXPECT_EQ(sinNombre.device_name, QStringLiteral("Acme T9"));
  EXPECT_EQ(sinNombre.date_added, 30);
  EXPECT_EQ(sinNombre.last_seen, 70);
  EXPECT_EQ(sinNombre.status, QStringLiteral("pending"));
  EXPECT_EQ(sinNombre.rejected_at, 0);
  EXPECT_EQ(l.Pendientes.at(1).device_name, QStringLiteral("Otra vez"));
  EXPECT_EQ(l.Rechazados.at(0).rejected_at, 9);
  EXPECT_EQ(l.Asociados.at(0).app_version, QStringLiteral("2.1"));
}

TEST_F(Whitelist, LaRespuestaDelOperadorSeGuardaConLaHoraLocalYQuitaElPendiente) {
  TRelojFijo reloj(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
  struct Caso {
    const char* Mac;
    bool Autorizar;
    const char* Fila;
  };
  const Caso casos[] = {
      // No name of its own: manufacturer and model.
      {"AA:03", true, "AA:03=authorized/Acme T9/1773144000000/1773144000000/NULL"},
      // Rejected before: the same row turns authorised, rejected_at emptied, fresh stamps.
      {"AA:02", true, "AA:02=authorized/Otra vez/1773144000000/1773144000000/NULL"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mac);
    const TWhitelist p = PendienteCargado(QString::fromLatin1(c.Mac));
    TMemTable lista, pendientes;
    CargarTablasDispositivos(lista, pendientes);
    QString error;
    ASSERT_TRUE(ResolverPendiente(p, c.Autorizar, lista, error)) << error.toStdString();
    EXPECT_TRUE(Filas().contains(QString::fromLatin1(c.Fila))) << Filas().toStdString();
    EXPECT_FALSE(Pendientes().contains(QString::fromLatin1(c.Mac)));
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist")), QStringLiteral("5"));

  // A rejection of a device new to whitelist.
  Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model, app_type, app_version, first_seen) "
           "VALUES ('BB:01', 'Zeta', 'Z1', 'kds', '3.0', 40)");
  TMemTable lista, pendientes;
  CargarTablasDispositivos(lista, pendientes);
  QString error;
  ASSERT_TRUE(ResolverPendiente(PendienteCargado(QStringLiteral("BB:01")), false, lista, error)) << error.toStdString();
  EXPECT_TRUE(Filas().contains(QStringLiteral("BB:01=rejected/Zeta Z1/1773144000000/1773144000000/1773144000000")))
      << Filas().toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT app_type || '/' || app_version FROM whitelist WHERE macAddress = 'BB:01'")),
            QStringLiteral("kds/3.0"));
  EXPECT_EQ(Pendientes(), QString());
}

// The whitelist write and the pending row's delete, each made to fail: a device whose decision
// was not stored stays pending, and nothing is half-written.
TEST_F(Whitelist, UnaEscrituraFallidaDejaElDispositivoPendiente) {
  const QString antes = Filas();
  const TWhitelist p = PendienteCargado(QStringLiteral("AA:03"));
  TMemTable lista, pendientes;
  CargarTablasDispositivos(lista, pendientes);
  QString error;
  PruebasSQL::ArmarFalloEscritura(1);
  EXPECT_FALSE(ResolverPendiente(p, true, lista, error));
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_TRUE(error.contains(QString::fromLatin1(PruebasSQL::kFalloEscrituraProvocado))) << error.toStdString();
  EXPECT_EQ(Filas(), antes);
  EXPECT_EQ(Pendientes(), QStringLiteral("AA:02,AA:03"));

  // The decision stored, the delete refused: the error is told, and the next refresh shows the
  // device in both lists as stored.
  CargarTablasDispositivos(lista, pendientes);
  PruebasSQL::ArmarFalloEscritura(2);
  EXPECT_FALSE(ResolverPendiente(p, true, lista, error));
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Valor(QStringLiteral("SELECT status FROM whitelist WHERE macAddress = 'AA:03'")), QStringLiteral("authorized"));
  EXPECT_EQ(Pendientes(), QStringLiteral("AA:02,AA:03"));
}

TEST_F(Whitelist, EliminarBorraPorLaDireccionCitada) {
  EXPECT_EQ(SentenciaBorrarDeWhitelist(QStringLiteral("O'1")), QStringLiteral("Delete From whitelist where macAddress='O''1'"));
  EXPECT_EQ(SentenciaBorrarDePendientes(QStringLiteral("x' OR '1'='1")),
            QStringLiteral("Delete From pending_devices where macAddress='x'' OR ''1''=''1'"));
  Ejecutar("INSERT INTO whitelist (macAddress, status) VALUES ('O''1', 'pending')");
  Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model) VALUES ('O''1', 'A', 'B')");
  QString error;
  // An address that would widen the statement removes nothing.
  ASSERT_TRUE(EliminarDispositivo(QStringLiteral("x' OR '1'='1"), true, error)) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist")), QStringLiteral("6"));
  // Pending: gone from both tables.
  ASSERT_TRUE(EliminarDispositivo(QStringLiteral("O'1"), true, error)) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist WHERE macAddress = 'O''1'")), QStringLiteral("0"));
  EXPECT_EQ(Pendientes(), QStringLiteral("AA:02,AA:03"));
  // Associated or rejected: from whitelist only, its pending_devices row stays.
  ASSERT_TRUE(EliminarDispositivo(QStringLiteral("AA:02"), false, error)) << error.toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist WHERE macAddress = 'AA:02'")), QStringLiteral("0"));
  EXPECT_EQ(Pendientes(), QStringLiteral("AA:02,AA:03"));
}

TEST_F(Whitelist, UnaTablaQueNoSePuedeLeerLevantaSuError) {
  Ejecutar("DROP TABLE pending_devices");
  TMemTable lista, pendientes;
  try {
    CargarTablasDispositivos(lista, pendientes);
    ADD_FAILURE() << "sin error";
  } catch (const std::exception& e) {
    EXPECT_TRUE(MensajeDe(e).startsWith(QStringLiteral("Error al Cargar query desde FS: "))) << MensajeDe(e).toStdString();
  }
}

}  // namespace
