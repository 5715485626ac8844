#pragma once
// The Yappy client's tests and its window's share this: the company's Yappy values set for the
// test and restored after it, the loopback providers on the test clock, and the check that no log
// line shows a key or the session's token.

#include "payments/yappy/uyappy.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/udatosempresa.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <memory>

class EntornoYappy : public EntornoDatos {
protected:
  EntornoYappy(QString ApiKey, QString SecretKey, QString Grupo, QString Dispositivo)
      : kApiKey(std::move(ApiKey)), kSecretKey(std::move(SecretKey)), kGrupo(std::move(Grupo)),
        kDispositivo(std::move(Dispositivo)) {}

  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    guardados = {sYappyApiKey, sYappySecretKey, sYappyGroupId, sYappyDeviceId};
    sYappyApiKey = kApiKey;
    sYappySecretKey = kSecretKey;
    sYappyGroupId = kGrupo;
    sYappyDeviceId = kDispositivo;
    TYappy::Olvidar();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
  }
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    const QString token = TYappy::YappyToken();
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          EXPECT_FALSE(linea.contains(kApiKey)) << linea.toStdString();
          EXPECT_FALSE(linea.contains(kSecretKey)) << linea.toStdString();
          if (!token.isEmpty()) {
            EXPECT_FALSE(linea.contains(token)) << linea.toStdString();
          }
        }
    TYappy::Olvidar();
    pagos.reset();
    reloj.reset();
    sYappyApiKey = guardados[0];
    sYappySecretKey = guardados[1];
    sYappyGroupId = guardados[2];
    sYappyDeviceId = guardados[3];
    EntornoDatos::TearDown();
  }

  const QString kApiKey, kSecretKey, kGrupo, kDispositivo;
  QStringList guardados;
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
};
