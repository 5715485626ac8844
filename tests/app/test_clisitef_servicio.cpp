// The SiTef connector as the main window's service, installed by the start-up: without the
// library it fails with the path and publishes nothing; over the scripted library it is
// configured with the window's parameters, greets the PIN pad, shows the icon and is published,
// which the charge host reports; settings switched off take it away again. And the main window's
// PIN-pad icon, clicked.
#include "app/uarranque.h"
#include "app/uprincipal_cobro.h"
#include "app/uservicios_principal.h"
#include "kit/iconos.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/payments/sitef/libreria_guion.h"
#include "tests/support/candado_programa.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs each test with the CliSiTef settings already filled in, because the services read them when
// InicializarCliSiTef is called inside the test body.
class ServicioCliSiTef : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would run on a half-built environment.
    if (HasFatalFailure()) return;
    CapturarLog();
    InstalarGanchosPrograma();
    ASSERT_TRUE(ServicioInstalado(NombreServicio::CliSiTef).has_value());
    UsarCliSiTef = true;
    CliSiTefServer = QStringLiteral("127.0.0.1");
    CliSiTefComercio = QStringLiteral("00000000");
    CliSiTefTerminal = QStringLiteral("SE000001");
    ClisiTefidMuxi = QStringLiteral("M1");
    // Kept because the setting is a global: the tests need a known shop name, and TearDown puts
    // the old one back.
    m_fantasia = sNombreFantasia;
    sNombreFantasia = QStringLiteral("ALMACEN DEMO");
  }
  void TearDown() override {
    // The published connector is global too, so it is withdrawn here even when a test stops
    // halfway.
    AsignarConectorCliSiTef(nullptr);
    sNombreFantasia = m_fantasia;
    EntornoCobroCompleto::TearDown();
  }
  QStringList Log() const { return m_canal[0]->Textos(); }

private:
  QString m_fantasia;
};

TEST_F(ServicioCliSiTef, SinLaLibreriaNoHayConectorYElRegistroDiceDondeSeLaBusco) {
  // Both tests of this fixture take the lock of this name before touching the library, since this
  // one deletes the file that the other needs.
  const TCandadoCarpetaPrograma candado(kLibreriaCliSiTef + QStringLiteral(".lock"));
  const QString ruta = CarpetaPrograma() + kLibreriaCliSiTef;
  QFile::remove(ruta);
  TServiciosPrincipal servicios;
  servicios.InicializarCliSiTef();
  EXPECT_EQ(ConectorCliSiTef(), nullptr);
  EXPECT_FALSE(servicios.Activo(NombreServicio::CliSiTef));
  EXPECT_FALSE(servicios.Icono(NombreIcono::CliSiTef).Visible);
  // Exactly one line must match, and it must hold the full path that was searched.
  EXPECT_EQ(Log().filter(QStringLiteral("Error Clisitef. No existe la libreria: ") + ruta).size(), 1)
      << Log().join('\n').toStdString();
  TPrincipalCobro anfitrion(*venta);
  EXPECT_FALSE(anfitrion.HayCliSiTef());
}

TEST_F(ServicioCliSiTef, ConLaLibreriaSePublicaSaludaAlPinPadYSeRetiraAlApagarse) {
  const TCandadoCarpetaPrograma candado(kLibreriaCliSiTef + QStringLiteral(".lock"));
  // Declared outside the block below so that the scripted library outlives the services using it,
  // and after the lock so that it is destroyed while the lock is still held.
  TInstalacionGuionCliSiTef guion;
  // Built before a connector exists: its later true and then false show that it looks the
  // connector up at each call.
  TPrincipalCobro anfitrion(*venta);
  {
    TServiciosPrincipal servicios;
    servicios.InicializarCliSiTef();
    ASSERT_NE(ConectorCliSiTef(), nullptr) << Log().join('\n').toStdString();
    EXPECT_TRUE(anfitrion.HayCliSiTef());
    EXPECT_TRUE(servicios.Icono(NombreIcono::CliSiTef).Visible);
    const QStringList llamadas = guion.Guion->Llamadas;
    ASSERT_FALSE(llamadas.isEmpty());
    // Configuration must be the first call, with server, shop and terminal in that order; what
    // follows the CUIT mark is left unchecked.
    EXPECT_TRUE(llamadas[0].startsWith(QStringLiteral("Configura 127.0.0.1|00000000|SE000001|0|[CUIT=")))
        << llamadas[0].toStdString();
    EXPECT_TRUE(llamadas.contains(QStringLiteral("Permanente ALMACEN DEMO")));
    EXPECT_EQ(Log().filter(QStringLiteral("CliSiTef: Pinpad ENCONTRADO")).size(), 1);

    // At the next checkout's set-up only the PIN pad is asked again.
    guion.Guion->Presencia = 0;
    servicios.InicializarCliSiTef();
    // Still one configuration after two calls to InicializarCliSiTef, while the icon goes out
    // because the script now answers that no PIN pad is present.
    EXPECT_EQ(guion.Guion->LlamadasDe(QStringLiteral("Configura")).size(), 1);
    EXPECT_FALSE(servicios.Icono(NombreIcono::CliSiTef).Visible);

    UsarCliSiTef = false;
    servicios.ReaplicarAjustes();
    EXPECT_EQ(ConectorCliSiTef(), nullptr);
    EXPECT_FALSE(anfitrion.HayCliSiTef());
  }
  // A configuration the library refuses publishes nothing.
  UsarCliSiTef = true;
  // The service is switched on again first; otherwise the null connector would prove only that the
  // setting was off.
  guion.Guion->RetornoConfigura = 13;
  TServiciosPrincipal servicios;
  servicios.InicializarCliSiTef();
  EXPECT_EQ(ConectorCliSiTef(), nullptr);
  EXPECT_EQ(Log().filter(QStringLiteral("CliSiTef: Error en configuracion retorno: 13")).size(), 1);
}

}  // namespace

namespace {

class IconoCliSiTef : public EntornoMainDemo {};

TEST_F(IconoCliSiTef, ElClicDiceSiElConectorYSuPinPadEstan) {
  QTemporaryDir carpeta;
  // The scripted library goes into a temporary folder, so this test leaves the program's folder
  // alone and needs no lock.
  TInstalacionGuionCliSiTef guion(carpeta.path() + QLatin1Char('/'));
  auto conector = std::make_shared<TCliSiTefConnectorReal>(carpeta.path());
  // Title and type are checked apart: the absent PIN pad is titled "Error" yet has the type
  // Informacion.
  const struct {
    const char* Caso;
    bool Conector;
    int Presencia;
    QString Titulo, Texto;
    TTipoMensaje Tipo;
  } casos[] = {
      {"no connector", false, 1, "Error", "No esta el conector de Posnet.", TTipoMensaje::Error},
      {"PIN pad present", true, 1, "Información", "Dispositivo Posnet conectado.", TTipoMensaje::Informacion},
      {"PIN pad absent", true, 0, "Error", "El equipo Posnet no esta listo.", TTipoMensaje::Informacion},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // The order matters: the presence is scripted, then IsPresent makes the connector ask for it,
    // and the click must report that answer.
    guion.Guion->Presencia = c.Presencia;
    (void)conector->PinPad()->IsPresent();
    AsignarConectorCliSiTef(c.Conector ? conector : nullptr);
    // Counted after IsPresent, so a higher count at the end could only come from the click.
    const qsizetype llamadas = guion.Guion->Llamadas.size();
    mensajes.clear();
    emit ventana->imgCliSiTef->Click();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, c.Titulo);
    EXPECT_EQ(mensajes[0].Texto, c.Texto);
    EXPECT_EQ(mensajes[0].Tipo, c.Tipo);
    EXPECT_EQ(guion.Guion->Llamadas.size(), llamadas) << "the click answers from the last check";
  }
  AsignarConectorCliSiTef(nullptr);
}

}  // namespace
