// The device of the dot-matrix printer on LPT1, kept in config.json beside the serial printer's.
#include "settings/variables_configuracion.h"
#include "tests/settings/archivo_config_prueba.h"
#include "tests/support/textos_gtest.h"

namespace {

using DispositivoLPTConfig = EntornoArchivoConfig;

TEST_F(DispositivoLPTConfig, SeLeeSeGuardaYSinClaveEsElPrimerPuertoParalelo) {
  const struct {
    const char* seccion;
    const char* leido;
  } casos[] = {
      {R"("PuertoSerial": "COM1")", "/dev/lp0"},
      {R"("DispositivoLPT": "/dev/usb/lp1")", "/dev/usb/lp1"},
      {R"("DispositivoLPT": "/tmp/lpt con espacios.txt")", "/tmp/lpt con espacios.txt"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.seccion);
    // A value no case expects: without it, a load that left the global untouched could pass on the
    // previous case's result.
    DispositivoLPT = QStringLiteral("otro");
    // The first case gives {"prueba": {"PuertoSerial": "COM1"}}, with no DispositivoLPT, so the
    // load has to supply /dev/lp0 itself.
    Escribir(QByteArray("{\"prueba\": {") + caso.seccion + "}}");
    TArchivoConfiguracion().CargarConfig();
    EXPECT_EQ(DispositivoLPT, QString::fromUtf8(caso.leido));

    // A new object saves, so the value reaches it through the global; in the first case the
    // default ends up written out.
    ASSERT_TRUE(TArchivoConfiguracion().GuardarConfig());
    const TJsonDocumento doc = Leer();
    const TJsonValor* seccion = JsonMiembro(doc, "prueba");
    ASSERT_NE(seccion, nullptr);
    EXPECT_EQ(JsonTexto(*seccion, QStringLiteral("DispositivoLPT")), QString::fromUtf8(caso.leido));
  }
}

}  // namespace
