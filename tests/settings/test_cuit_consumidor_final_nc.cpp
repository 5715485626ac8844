// The CUIT a credit note to a final consumer carries, kept in config.json: read, saved, and a
// value the printer would refuse replaced by the default with a line in the log.
#include "settings/variables_configuracion.h"
#include "tests/settings/archivo_config_prueba.h"
#include "tests/support/textos_gtest.h"

namespace {

class CUITConsumidorFinalNCConfig : public EntornoArchivoConfig {
protected:
  QString Guardado() {
    const TJsonDocumento doc = Leer();
    const TJsonValor* seccion = JsonMiembro(doc, "prueba");
    return seccion ? JsonTexto(*seccion, QStringLiteral("CUITConsumidorFinalNC")) : QStringLiteral("(sin sección)");
  }
};

TEST_F(CUITConsumidorFinalNCConfig, SeLeeSeGuardaYUnoInvalidoVuelveAlPredeterminado) {
  const struct {
    const char* Seccion;
    const char* Leido;
    bool Aviso;
  } casos[] = {
      {R"("PuertoSerial": "COM1")", "20000000001", false},
      {R"("CUITConsumidorFinalNC": "20123456786")", "20123456786", false},
      {R"("CUITConsumidorFinalNC": "27000000006")", "27000000006", false},
      // A wrong check digit, the dashed form, too short, letters, blank: none reaches a printer.
      {R"("CUITConsumidorFinalNC": "20123456785")", "20000000001", true},
      {R"("CUITConsumidorFinalNC": "20-12345678-6")", "20000000001", true},
      {R"("CUITConsumidorFinalNC": "2012345678")", "20000000001", true},
      {R"("CUITConsumidorFinalNC": "20A23456786")", "20000000001", true},
      {R"("CUITConsumidorFinalNC": "")", "20000000001", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Seccion);
    m_canal[0]->Limpiar();
    CUITConsumidorFinalNC = QStringLiteral("otro");
    Escribir(QByteArray("{\"prueba\": {") + caso.Seccion + "}}");
    TArchivoConfiguracion().CargarConfig();
    EXPECT_EQ(CUITConsumidorFinalNC, QString::fromUtf8(caso.Leido));
    EXPECT_EQ(m_canal[0]->Contiene("CUITConsumidorFinalNC"), caso.Aviso)
        << m_canal[0]->Textos().join('\n').toStdString();

    ASSERT_TRUE(TArchivoConfiguracion().GuardarConfig());
    EXPECT_EQ(Guardado(), QString::fromUtf8(caso.Leido));
  }
}

}  // namespace
