// The BIND demo the stand-in plays without a script: a withdrawn order is never credited, the
// identity is required, and --apuntar-config writes the BIND identity beside its address.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/pagos-local/apuntar.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DemoBind : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    pagos = std::make_unique<TPagosPrueba>();
  }
  void TearDown() override {
    pagos.reset();
    EntornoDatos::TearDown();
  }

  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {},
                       bool conIdentidad = true) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = pagos->Pagos().Url(QStringLiteral("bind")) + ruta;
    p.Cuerpo = cuerpo;
    if (conIdentidad) p.Cabeceras = {{"x-entidad", "ENT1"}, {"Ocp-Apim-Subscription-Key", "clave"}};
    return THttpCliente().Enviar(p);
  }
  static QString Notificaciones(const QString& orden, const QString& caja = QStringLiteral("C1")) {
    return QStringLiteral("/bindentidad-notificacion/v1/api/v1.201/notificaciones-pagos?TipoDestino=CAJA&KeyDestino=") +
           caja + QStringLiteral("&IdOrdenVentaQr=") + orden;
  }

  std::unique_ptr<TPagosPrueba> pagos;
};

TEST_F(DemoBind, UnaOrdenDadaDeBajaNoSeAcreditaYLaIdentidadSeExige) {
  const QString orden = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta-pendiente");
  const QByteArray cuerpo =
      R"({"codigoCaja":"C1","fechaNegocio":"2025-06-02T13:00:00.000Z","moneda":"ARS","montoTotal":50})";
  EXPECT_EQ(Pedir("POST", orden, cuerpo, false).Codigo, 401);
  EXPECT_EQ(Pedir("POST", orden, R"({"codigoCaja":"C1","montoTotal":0})").Codigo, 400);
  const TRespuestaHttp alta = Pedir("POST", orden, cuerpo);
  ASSERT_EQ(alta.Codigo, 200);
  EXPECT_EQ(alta.Cuerpo, R"({"idOrdenVenta":1001})");
  // Another till's notifications do not hold this order.
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001", QStringLiteral("C2"))).Codigo, 204);
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001")).Codigo, 200);
  const QString baja = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta/1001");
  EXPECT_EQ(Pedir("DELETE", baja).Codigo, 204);
  EXPECT_EQ(Pedir("DELETE", baja).Codigo, 404);
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001")).Codigo, 204);
  EXPECT_EQ(Pedir("PATCH", Notificaciones("7")).Codigo, 204);
  EXPECT_EQ(Pedir("GET", QStringLiteral("/bindentidad-qr/v1/api/v1.201/generacion-qr-estatico?CodigoCaja=")).Codigo,
            400);
}

TEST_F(DemoBind, ApuntarEscribeLaIdentidadDeBind) {
  QTemporaryDir dir;
  const QString archivo = dir.filePath("config.json");
  ApuntarConfiguracionAPagos(archivo, pagos->Pagos());
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(f.readAll(), doc));
  const TJsonValor* local = JsonMiembro(doc, "local");
  ASSERT_TRUE(local);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("UrlApiBind")), pagos->Pagos().UrlBase() + "/bind");
  EXPECT_FALSE(JsonTexto(*local, QStringLiteral("BindEntidad")).isEmpty());
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("BindClaveSuscripcion")).size(), 32);
}

}  // namespace
