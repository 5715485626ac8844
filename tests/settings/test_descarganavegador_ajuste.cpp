// The browser download's address is an installation value of config.json: read from "local"
// while the account names none of its own, and saved there.
#include "data/globales_cifrado.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Load and save talk to the tests through the global UrlDescargaNavegador, so it is emptied before
// and after each test to keep a value from leaking into the next.
class AjusteDescargaNavegador : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerClaveCifradoTextos(QStringLiteral("frase-de-las-pruebas"));
    UrlDescargaNavegador.clear();
  }
  void TearDown() override {
    UrlDescargaNavegador.clear();
    EstablecerClaveCifradoTextos(QString());
    EntornoDatos::TearDown();
  }
  // ASSERT_TRUE here leaves only this helper, not the calling test. The file is flushed and closed
  // when f goes out of scope, before a load opens it.
  static void Escribir(const QByteArray& texto) {
    QFile f(ArchivoConfiguracionPrincipal());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  static QJsonObject Leer() {
    QFile f(ArchivoConfiguracionPrincipal());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }
};

TEST_F(AjusteDescargaNavegador, SeLeeYSeGuardaEnLaInstalacion) {
  Escribir(R"({"local": {"UrlDescargaNavegador": "http://127.0.0.1:9/navegador/"}, "prueba": {}})");
  {
    TArchivoConfiguracion a;
    a.CargarConfig();
  }
  EXPECT_EQ(UrlDescargaNavegador, "http://127.0.0.1:9/navegador/");

  // A value different from the one loaded, so finding it in the file proves that GuardarConfig
  // wrote the global.
  UrlDescargaNavegador = "http://127.0.0.2/otro/";
  {
    TArchivoConfiguracion a;
    ASSERT_TRUE(a.GuardarConfig());
  }
  const QJsonObject doc = Leer();
  EXPECT_EQ(doc["local"].toObject()["UrlDescargaNavegador"].toString(), "http://127.0.0.2/otro/");
  EXPECT_FALSE(doc["prueba"].toObject().contains("UrlDescargaNavegador"));

  // A file without it leaves the download off.
  Escribir(R"({"prueba": {}})");
  {
    TArchivoConfiguracion a;
    a.CargarConfig();
  }
  EXPECT_TRUE(UrlDescargaNavegador.isEmpty());
}

}  // namespace
