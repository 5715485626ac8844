// The device of the dot-matrix printer on LPT1, kept in config.json beside the serial printer's.
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <QFile>

namespace {

class DispositivoLPTConfig : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerClaveCifradoTextos(QStringLiteral("frase-de-las-pruebas"));
  }
  void TearDown() override {
    EstablecerClaveCifradoTextos(QString());
    EntornoDatos::TearDown();
  }
  void Escribir(const QByteArray& Texto) {
    QFile f(ArchivoConfiguracionPrincipal());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
  }
  TJsonDocumento Leer() {
    QFile f(ArchivoConfiguracionPrincipal());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(f.readAll(), doc));
    return doc;
  }
};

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
    DispositivoLPT = QStringLiteral("otro");
    Escribir(QByteArray("{\"prueba\": {") + caso.seccion + "}}");
    TArchivoConfiguracion().CargarConfig();
    EXPECT_EQ(DispositivoLPT, QString::fromUtf8(caso.leido));

    ASSERT_TRUE(TArchivoConfiguracion().GuardarConfig());
    const TJsonDocumento doc = Leer();
    const TJsonValor* seccion = JsonMiembro(doc, "prueba");
    ASSERT_NE(seccion, nullptr);
    EXPECT_EQ(JsonTexto(*seccion, QStringLiteral("DispositivoLPT")), QString::fromUtf8(caso.leido));
  }
}

}  // namespace
