// The devices window offscreen over a real encrypted database with devices pending, authorised,
// rejected and of an unknown status: the three lists (saved to build/capturas/dispositivos.png),
// the question on selecting a pending device answered Yes, No or not at all, a whitelist write
// that fails, and Eliminar before any selection and on each list.
#include "settings/ui/udispositivos.h"

#include "data/ganchos.h"
#include "data/globales_esquema.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>

#include <vector>

namespace {

class VentanaDispositivos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    ASSERT_TRUE(CrearTablaWhitelist());
    ASSERT_TRUE(CrearTablaPendingDevices());
    Ejecutar("INSERT INTO whitelist (macAddress, device_name, status, rejected_at) VALUES "
             "('AA:01', 'Caja', 'authorized', NULL), ('AA:02', 'Vieja', 'rejected', 9), "
             "('AA:03', 'Tablet', 'pending', NULL), ('AA:04', 'Rara', 'desconocido', NULL)");
    Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model, first_seen) VALUES "
             "('AA:03', 'Acme', 'T9', 30), ('CC:''7', 'Acme', 'T2', 31)");
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return respuesta;
    });
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarGanchoMensaje({});
    EntornoDatos::TearDown();
  }
  static QStringList Lineas(QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }
  // The operator picks a line; the window answers once the list's change is over.
  static void Elegir(QListWidget* l, int Fila) {
    l->setCurrentRow(Fila);
    QCoreApplication::processEvents();
  }
  QString Estado(const char* Mac) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT IFNULL(status, 'NULL') FROM whitelist WHERE macAddress = '%1'")
                                        .arg(QLatin1String(Mac)))
        .toString();
  }
  QString Cuenta(const char* Tabla) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(Tabla)).toString();
  }

  std::vector<TSolicitudMensaje> mensajes;
  TBoton respuesta = TBoton::Ninguno;
};

TEST_F(VentanaDispositivos, LasTresListasComoEstanGuardadas) {
  TfrmDispositivos v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Dispositivos"));
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("Dispositivos"));
  EXPECT_EQ(Lineas(v.lbAsociados), QStringList{QStringLiteral("AA:01")});
  EXPECT_EQ(Lineas(v.lbRechazados), QStringList{QStringLiteral("AA:02")});
  EXPECT_EQ(Lineas(v.lbPendientes), (QStringList{QStringLiteral("AA:03"), QStringLiteral("CC:'7")}));
  ASSERT_NE(v.Entrada(v.lbPendientes, 0), nullptr);
  EXPECT_EQ(v.Entrada(v.lbPendientes, 0)->device_name, QStringLiteral("Acme T9"));
  EXPECT_EQ(v.actGuardar->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(v.actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_TRUE(mensajes.empty());
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("dispositivos"), QSize(900, 520)));

  // Eliminar with nothing selected yet does nothing.
  v.actEliminar->trigger();
  EXPECT_EQ(Cuenta("whitelist"), QStringLiteral("4"));
  EXPECT_EQ(Cuenta("pending_devices"), QStringLiteral("2"));
  // Guardar closes with OK and Cancelar with Cancel; both keep what was stored.
  v.actGuardar->trigger();
  EXPECT_EQ(v.result(), int(mrOk));
  v.actCancelar->trigger();
  EXPECT_EQ(v.result(), int(mrCancel));
}

TEST_F(VentanaDispositivos, ElegirUnPendientePreguntaYGuardaLaRespuesta) {
  struct Caso {
    TBoton Respuesta;
    const char* Estado;
    int Pendientes;
  };
  const Caso casos[] = {
      // Closed without an answer: nothing changes and the line stays selected.
      {TBoton::Ninguno, "pending", 2},
      {TBoton::No, "rejected", 1},
      {TBoton::Si, "authorized", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.Respuesta));
    Ejecutar("UPDATE whitelist SET status = 'pending' WHERE macAddress = 'AA:03'");
    Ejecutar("INSERT OR IGNORE INTO pending_devices (macAddress, manufacturer, model) VALUES ('AA:03', 'Acme', 'T9')");
    TfrmDispositivos v;
    Elegir(v.lbAsociados, 0);
    mensajes.clear();
    respuesta = c.Respuesta;
    // A pending row filed again comes after the others.
    Elegir(v.lbPendientes, Lineas(v.lbPendientes).indexOf(QStringLiteral("AA:03")));
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Dispositivos"));
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Asociar dispositivo AA:03?"));
    EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
    EXPECT_EQ(v.ListaActual(), v.lbPendientes);
    // Selecting in one list clears the others.
    EXPECT_TRUE(v.lbAsociados->selectedItems().isEmpty());
    EXPECT_EQ(Estado("AA:03"), QString::fromLatin1(c.Estado));
    EXPECT_EQ(v.lbPendientes->count(), c.Pendientes);
    if (c.Respuesta == TBoton::Ninguno) {
      EXPECT_EQ(v.lbPendientes->selectedItems().size(), 1);
    } else {
      const QStringList asociados = Lineas(v.lbAsociados);
      const QStringList rechazados = Lineas(v.lbRechazados);
      EXPECT_EQ(asociados.contains(QStringLiteral("AA:03")), c.Respuesta == TBoton::Si);
      EXPECT_EQ(rechazados.contains(QStringLiteral("AA:03")), c.Respuesta == TBoton::No);
    }
    // The refresh's own changes of the lists ask nothing more.
    EXPECT_EQ(mensajes.size(), 1u);
  }
}

TEST_F(VentanaDispositivos, UnaAutorizacionNoGuardadaDejaElPendienteYDiceElError) {
  TfrmDispositivos v;
  respuesta = TBoton::Si;
  PruebasSQL::ArmarFalloEscritura(1);
  Elegir(v.lbPendientes, 0);
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(mensajes.size(), 2u);
  EXPECT_EQ(mensajes[1].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[1].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[1].Texto.contains(QString::fromLatin1(PruebasSQL::kFalloEscrituraProvocado)))
      << mensajes[1].Texto.toStdString();
  EXPECT_EQ(Estado("AA:03"), QStringLiteral("pending"));
  EXPECT_EQ(Lineas(v.lbPendientes), (QStringList{QStringLiteral("AA:03"), QStringLiteral("CC:'7")}));
  EXPECT_FALSE(Lineas(v.lbAsociados).contains(QStringLiteral("AA:03")));
}

TEST_F(VentanaDispositivos, EliminarQuitaElElegidoDeLaListaActual) {
  TfrmDispositivos v;
  // A pending device whose address holds a quote: gone from both tables (answered without a
  // decision, so the selection stays for Eliminar).
  Elegir(v.lbPendientes, 1);
  ASSERT_EQ(v.lbPendientes->currentItem()->text(), QStringLiteral("CC:'7"));
  v.actEliminar->trigger();
  EXPECT_EQ(Cuenta("pending_devices"), QStringLiteral("1"));
  EXPECT_EQ(Lineas(v.lbPendientes), QStringList{QStringLiteral("AA:03")});
  EXPECT_EQ(v.ListaActual(), nullptr);
  // Once removed, nothing is current: Eliminar again removes nothing.
  v.actEliminar->trigger();
  EXPECT_EQ(Cuenta("whitelist"), QStringLiteral("4"));

  // A rejected device: from whitelist only, through the footer's button.
  Ejecutar("INSERT INTO pending_devices (macAddress, manufacturer, model) VALUES ('AA:02', 'Acme', 'T1')");
  v.CargarDispositivos();
  Elegir(v.lbRechazados, 0);
  v.Footer->Eliminar->click();
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM whitelist WHERE macAddress = 'AA:02'")).toString(),
            QStringLiteral("0"));
  EXPECT_EQ(Cuenta("pending_devices"), QStringLiteral("2"));
  EXPECT_TRUE(Lineas(v.lbRechazados).isEmpty());
}

}  // namespace
