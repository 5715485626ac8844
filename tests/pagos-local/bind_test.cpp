// The BIND demo the stand-in plays without a script: a withdrawn order is never credited, the
// identity is required, and --apuntar-config writes the BIND identity beside its address.
#include "tests/pagos-local/demo_pagos_prueba.h"

namespace {

class DemoBind : public EntornoDemoPagos {
protected:
  DemoBind() : EntornoDemoPagos(QStringLiteral("bind")) {}
  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {},
                       bool conIdentidad = true) {
    return Enviar(metodo, ruta, cuerpo,
                  conIdentidad ? TCabecerasHttp{{"x-entidad", "ENT1"}, {"Ocp-Apim-Subscription-Key", "clave"}} : TCabecerasHttp{});
  }
  static QString Notificaciones(const QString& orden, const QString& caja = QStringLiteral("C1")) {
    return QStringLiteral("/bindentidad-notificacion/v1/api/v1.201/notificaciones-pagos?TipoDestino=CAJA&KeyDestino=") +
           caja + QStringLiteral("&IdOrdenVentaQr=") + orden;
  }
};

TEST_F(DemoBind, UnaOrdenDadaDeBajaNoSeAcreditaYLaIdentidadSeExige) {
  const QString orden = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta-pendiente");
  const QByteArray cuerpo =
      R"({"codigoCaja":"C1","fechaNegocio":"2025-06-02T13:00:00.000Z","moneda":"ARS","montoTotal":50})";
  // The body is the same one accepted below, so only the absent identity can explain the 401.
  EXPECT_EQ(Pedir("POST", orden, cuerpo, false).Codigo, 401);
  EXPECT_EQ(Pedir("POST", orden, R"({"codigoCaja":"C1","montoTotal":0})").Codigo, 400);
  const TRespuestaHttp alta = Pedir("POST", orden, cuerpo);
  ASSERT_EQ(alta.Codigo, 200);
  EXPECT_EQ(alta.Cuerpo, R"({"idOrdenVenta":1001})");
  // Another till's notifications do not hold this order.
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001", QStringLiteral("C2"))).Codigo, 204);
  // While the order stands, its own till gets 200; 204 is the answer when there is nothing to
  // report.
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001")).Codigo, 200);
  const QString baja = QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta/1001");
  EXPECT_EQ(Pedir("DELETE", baja).Codigo, 204);
  EXPECT_EQ(Pedir("DELETE", baja).Codigo, 404);
  // Once removed, the order answers like number 7, which was never created here.
  EXPECT_EQ(Pedir("PATCH", Notificaciones("1001")).Codigo, 204);
  EXPECT_EQ(Pedir("PATCH", Notificaciones("7")).Codigo, 204);
  EXPECT_EQ(Pedir("GET", QStringLiteral("/bindentidad-qr/v1/api/v1.201/generacion-qr-estatico?CodigoCaja=")).Codigo,
            400);
}

TEST_F(DemoBind, ApuntarEscribeLaIdentidadDeBind) {
  // An ASSERT that fails inside Apuntar returns only from Apuntar; this wrapper stops the test
  // too, before Local reads a document that was not loaded.
  ASSERT_NO_FATAL_FAILURE(Apuntar());
  EXPECT_EQ(Local("UrlApiBind"), pagos->Pagos().UrlBase() + "/bind");
  EXPECT_FALSE(Local("BindEntidad").isEmpty());
  EXPECT_EQ(Local("BindClaveSuscripcion").size(), 32);
}

}  // namespace
