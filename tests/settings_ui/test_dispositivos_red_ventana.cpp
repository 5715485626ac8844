// The devices window offscreen over a real encrypted database: the list as stored, a pending
// device approved with its button, a rejection asked first and the buttons following the
// selected row's state.
#include "settings/ui/udispositivosred_ventana.h"

#include "data/ganchos.h"
#include "data/globales_esquema.h"
#include "tests/support/entorno.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

class VentanaDispositivosRed : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    ASSERT_TRUE(CrearTablaWhitelist());
    ASSERT_TRUE(CrearTablaPendingDevices());
    Ejecutar("INSERT INTO whitelist (macAddress, device_name, status) VALUES ('AA:01', 'Caja', 'authorized'), "
             "('AA:02', 'Tablet', 'pending')");
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    EntornoDatos::TearDown();
  }
  QString Estado(const char* Mac) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT status FROM whitelist WHERE macAddress = '%1'").arg(QLatin1String(Mac)))
        .toString();
  }
};

TEST_F(VentanaDispositivosRed, UnSupervisorAutorizaORechazaElSeleccionado) {
  TfrmDispositivosRed v;
  ASSERT_EQ(v.Grilla->rowCount(), 2);
  EXPECT_EQ(v.Grilla->item(0, 0)->text(), QStringLiteral("Pendiente"));
  EXPECT_EQ(v.Grilla->item(0, 2)->text(), QStringLiteral("AA:02"));
  // Nothing selected: nothing to decide.
  EXPECT_FALSE(v.btnAprobar->isEnabled());
  EXPECT_FALSE(v.btnRechazar->isEnabled());

  v.Grilla->selectRow(0);
  EXPECT_TRUE(v.btnAprobar->isEnabled());
  v.btnAprobar->click();
  EXPECT_EQ(Estado("AA:02"), QStringLiteral("authorized"));
  EXPECT_EQ(Estado("AA:01"), QStringLiteral("authorized"));
  // The list was read again and the same device stays selected, now approved.
  EXPECT_EQ(v.MacSeleccionada(), QStringLiteral("AA:02"));
  EXPECT_FALSE(v.btnAprobar->isEnabled());
  EXPECT_TRUE(v.btnRechazar->isEnabled());

  // A rejection is asked first; answered No, nothing changes.
  QStringList preguntas;
  TBoton respuesta = TBoton::No;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    preguntas << s.Texto;
    return respuesta;
  });
  v.btnRechazar->click();
  EXPECT_EQ(Estado("AA:02"), QStringLiteral("authorized"));
  ASSERT_EQ(preguntas.size(), 1);
  EXPECT_TRUE(preguntas[0].contains(QStringLiteral("AA:02")));
  respuesta = TBoton::Si;
  v.btnRechazar->click();
  EXPECT_EQ(Estado("AA:02"), QStringLiteral("rejected"));
  EXPECT_EQ(v.Grilla->item(1, 0)->text(), QStringLiteral("Rechazado"));
}

}  // namespace
