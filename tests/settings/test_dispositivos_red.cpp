// The devices list and the supervisor's decision over a real encrypted database with the two
// device tables: pending devices first, approval and rejection of one address only, an unknown
// address refused without writing.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"
#include "settings/udispositivosred.h"

namespace {

class DispositivosRed : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    ASSERT_TRUE(CrearTablaWhitelist());
    ASSERT_TRUE(CrearTablaPendingDevices());
    // One device per status. No row sets rejected_at, not even the rejected AA:03, so a 1 in
    // Estados() can only come from a rejection made by the test.
    Ejecutar("INSERT INTO whitelist (macAddress, device_name, status, last_seen, app_type, app_version) VALUES "
             "('AA:01', 'Caja', 'authorized', 5, 'mozos', '2.1'), ('AA:02', 'Tablet', 'pending', 7, 'mozos', '2.2'), "
             "('AA:03', 'Vieja', 'rejected', 1, '', '')");
    Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model) VALUES ('AA:02', 'Acme', 'T9')");
  }
  // Joins the whole table into one text, such as AA:01=authorized/0, where the last digit tells
  // whether rejected_at is set. Comparing all rows at once also catches a change to a device that
  // was not addressed. A NULL status would drop its row from the text.
  QString Estados() {
    return ObtenerValorQueryDesdeFS(
               "SELECT group_concat(f, ',') FROM (SELECT macAddress || '=' || status || '/' || "
               "(rejected_at IS NOT NULL) AS f FROM whitelist ORDER BY macAddress)")
        .toString();
  }
};

TEST_F(DispositivosRed, LosPendientesPrimeroYLaDecisionSoloSobreUnaDireccion) {
  // The leading :: is needed because the fixture has the same name as the function and hides it
  // inside the test.
  const std::vector<TDispositivoRed> lista = ::DispositivosRed();
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0].Mac, QStringLiteral("AA:02"));
  // Maker and model are stored only in the pending_devices row, while the 7 checked next is
  // last_seen from whitelist, so the entry combines both tables.
  EXPECT_EQ(lista[0].Fabricante + QLatin1Char(' ') + lista[0].Modelo, QStringLiteral("Acme T9"));
  EXPECT_EQ(lista[0].UltimaVez, 7);
  EXPECT_EQ(lista[1].Nombre, QStringLiteral("Caja"));
  EXPECT_EQ(TextoEstadoDispositivo(lista[0].Estado), QStringLiteral("Pendiente"));

  QString error;
  EXPECT_TRUE(AprobarDispositivoRed(QStringLiteral("AA:02"), error)) << error.toStdString();
  EXPECT_EQ(Estados(), QStringLiteral("AA:01=authorized/0,AA:02=authorized/0,AA:03=rejected/0"));
  EXPECT_TRUE(RechazarDispositivoRed(QStringLiteral("AA:01"), error)) << error.toStdString();
  EXPECT_EQ(Estados(), QStringLiteral("AA:01=rejected/1,AA:02=authorized/0,AA:03=rejected/0"));
  // A rejected device may be approved after all; its rejection time goes.
  EXPECT_TRUE(AprobarDispositivoRed(QStringLiteral("AA:01"), error));
  EXPECT_EQ(Estados(), QStringLiteral("AA:01=authorized/0,AA:02=authorized/0,AA:03=rejected/0"));

  // Pasted unescaped between quotes, the last address would make the condition true for every row;
  // it has to count as one unknown address.
  for (const char* mac : {"", "ZZ:99", "AA:01' OR '1'='1"}) {
    SCOPED_TRACE(mac);
    EXPECT_FALSE(RechazarDispositivoRed(QString::fromLatin1(mac), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No hay un dispositivo"))) << error.toStdString();
  }
  EXPECT_EQ(Estados(), QStringLiteral("AA:01=authorized/0,AA:02=authorized/0,AA:03=rejected/0"));
}

}  // namespace
