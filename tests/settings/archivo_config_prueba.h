#pragma once
// A data folder whose main settings file a test writes by hand and reads back after the program
// saved it, with the texts' encryption key the settings tests use.
#include "platform/json.h"
#include "settings/uarchivoconfiguracion.h"
#include "tests/support/entorno.h"

#include <QFile>

class EntornoArchivoConfig : public EntornoDatos {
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
