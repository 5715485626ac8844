// The whole road of a demo run that prints on the stand-in: --apuntar-config writes the demo
// account's section, the settings load it, the printer set-up configures the driver from it, and
// the driver's start-up reaches the printer.
#include "data/globales.h"
#include "fiscal/LazCF.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/apuntar.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

class ApuntarConfigAlControlador : public EntornoDatos {};

TEST_F(ApuntarConfigAlControlador, LaSeccionDemoLlevaElControladorHastaLaImpresora) {
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::Hasar;
  TSimuladorFiscal simulador(o);
  ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
  const QString archivo = Carpeta() + "/config.json";
  ApuntarConfiguracionAImpresora(archivo, o.Marca, simulador.Puerto());

  RealmLogin = QStringLiteral("demo");  // the demo account's section
  TArchivoConfiguracion a;
  ASSERT_TRUE(a.CargarDesdeArchivo(archivo));
  EXPECT_EQ(TipoImpresion, 2);
  EXPECT_EQ(ProtocoloImpresora, "HASAR SERIAL");
  EXPECT_EQ(PuertoSerial, simulador.Puerto());
  EXPECT_EQ(VelocidadSerial, "9600");

  TLazCFComponente d;
  d.SetTiempos(TTiemposFiscales::Cortos());
  ASSERT_TRUE(ConfigurarImpresora(d));
  EXPECT_EQ(d.Marca(), TLazCFMarca::cfMarcaHasar);
  QString mensaje;
  EXPECT_TRUE(d.Init(mensaje)) << mensaje.toStdString();
  EXPECT_EQ(d.PtoVta(), 3);
}
