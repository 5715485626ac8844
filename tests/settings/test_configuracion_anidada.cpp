// A settings file nested without end, as a damaged disk or a hostile hand may leave it, is taken
// for a damaged file: the store restores its backup and nothing is lost.
#include "settings/uarchivoconfiguracion.h"
#include "tests/support/entorno.h"

#include <QFile>

namespace {

void EscribirArchivo(const QString& archivo, const QByteArray& texto) {
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texto);
}

class ConfiguracionAnidada : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerClaveCifradoTextos(QStringLiteral("frase-de-las-pruebas"));
  }
  void TearDown() override {
    InstalarSeccionConfigLocal({});
    EstablecerClaveCifradoTextos(QString());
    EntornoDatos::TearDown();
  }
};

}  // namespace

TEST_F(ConfiguracionAnidada, SeTomaPorDaniadaYSeRestauraElRespaldo) {
  const QByteArray hondo = "{\"prueba\": " + QByteArray("[").repeated(200000) + QByteArray("]").repeated(200000) + "}";
  const QByteArray respaldo = R"({"prueba": {"Zoom": "125"}})";
  EscribirArchivo(ArchivoConfiguracionPrincipal(), hondo);
  EscribirArchivo(ArchivoConfiguracionRespaldoSimple(), respaldo);
  EXPECT_FALSE(EsArchivoJSONValido(ArchivoConfiguracionPrincipal()));

  int preguntas = 0;
  InstalarGanchoMensaje([&](const TSolicitudMensaje&) { return ++preguntas, TBoton::No; });
  TArchivoConfiguracion().CargarConfig();
  EXPECT_EQ(preguntas, 0);
  EXPECT_EQ(Zoom, 125);
  EXPECT_TRUE(m_canal[0]->Contiene("Configuration restored from simple backup"));
  EXPECT_TRUE(EsArchivoJSONValido(ArchivoConfiguracionPrincipal()));

  // The file store itself refuses the text with the parser's reason.
  TJSONConfig config;
  try {
    config.LoadFromBytes(hondo);
    ADD_FAILURE() << "se aceptó un documento de 200.000 niveles";
  } catch (const EJSONConfigError& e) {
    EXPECT_TRUE(e.Detalle().contains("niveles de anidamiento")) << e.Detalle().toStdString();
  }
}
