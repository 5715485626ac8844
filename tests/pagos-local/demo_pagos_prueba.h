#pragma once
// The fixture of the stand-in's demos: pagos-local on loopback, requests to one provider's routes
// through the project's HTTP client, and the "local" section that --apuntar-config writes.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/pagos-local/apuntar.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class EntornoDemoPagos : public EntornoDatos {
protected:
  explicit EntornoDemoPagos(QString Proveedor) : m_proveedor(std::move(Proveedor)) {}
  void SetUp() override {
    EntornoDatos::SetUp();
    pagos = std::make_unique<TPagosPrueba>();
  }
  void TearDown() override {
    pagos.reset();
    EntornoDatos::TearDown();
  }
  TRespuestaHttp Enviar(const QByteArray& Metodo, const QString& Ruta, const QByteArray& Cuerpo,
                        const TCabecerasHttp& Cabeceras = {}) {
    TPeticionHttp p;
    p.Metodo = Metodo;
    p.Url = pagos->Pagos().Url(m_proveedor) + Ruta;
    p.Cuerpo = Cuerpo;
    p.Cabeceras = Cabeceras;
    return THttpCliente().Enviar(p);
  }
  // The settings file a --apuntar-config of this stand-in writes, parsed; its "local" section
  // through Local().
  void Apuntar() {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("config.json"));
    ApuntarConfiguracionAPagos(archivo, pagos->Pagos());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(JsonParsear(f.readAll(), m_apuntado));
    ASSERT_TRUE(JsonMiembro(m_apuntado, "local"));
  }
  QString Local(const char* Clave) {
    const TJsonValor* local = JsonMiembro(m_apuntado, "local");
    return local ? JsonTexto(*local, QString::fromLatin1(Clave)) : QString();
  }

  std::unique_ptr<TPagosPrueba> pagos;

private:
  QString m_proveedor;
  TJsonDocumento m_apuntado;
};
