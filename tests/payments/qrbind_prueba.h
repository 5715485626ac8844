#pragma once
// The BIND client's tests and its window's share this: the installation's BIND identity and the
// point of sale's till and merchant set for the test and restored after it, the loopback providers
// over HTTPS (the tests' CA trusted) on the test clock, and the check that no log line shows the
// subscription key.

#include "payments/bind/uqrbind.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <memory>

class EntornoQRBind : public EntornoDatos {
protected:
  const QString kClave = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015");
  const QString kEntidad = QStringLiteral("ENT0000042");
  const QString kCaja = QStringLiteral("CAJA-7");
  const QString kComercio = QStringLiteral("COM-3");

  // Each path of the API, after the provider's prefix.
  static inline const QString kRutaQR = QStringLiteral("/bindentidad-qr/v1/api/v1\\.201/generacion-qr-estatico");
  static inline const QString kRutaOrden =
      QStringLiteral("/bindentidad-transaction/v1/api/v1\\.201/orden-venta-pendiente");
  static inline const QString kRutaBaja = QStringLiteral("/bindentidad-transaction/v1/api/v1\\.201/orden-venta/.*");
  static inline const QString kRutaNotificaciones =
      QStringLiteral("/bindentidad-notificacion/v1/api/v1\\.201/notificaciones-pagos");
  static inline const QString kRutaContracargo =
      QStringLiteral("/bindentidad-workflow/v1/api/v1\\.201/contracargo-qr-v31");
  static inline const QString kRutaNotificacionesContracargo =
      QStringLiteral("/bindentidad-notificacion/v1/api/v1\\.201/notificaciones-contracargo");

  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_guardados = {UrlApiBind, BindEntidad, BindAplicacion, BindClaveSuscripcion, sQRBindCodigoCaja, sQRBindComercio};
    m_manual = PermitirPagoManualMP;
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Https);
    UrlApiBind = pagos->Pagos().Url(QStringLiteral("bind"));
    BindEntidad = kEntidad;
    BindAplicacion = QStringLiteral("MOSTROVA");
    BindClaveSuscripcion = kClave;
    sQRBindCodigoCaja = kCaja;
    sQRBindComercio = kComercio;
  }
  void TearDown() override {
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kClave)) << linea.toStdString();
    pagos.reset();
    reloj.reset();
    UrlApiBind = m_guardados[0];
    BindEntidad = m_guardados[1];
    BindAplicacion = m_guardados[2];
    BindClaveSuscripcion = m_guardados[3];
    sQRBindCodigoCaja = m_guardados[4];
    sQRBindComercio = m_guardados[5];
    PermitirPagoManualMP = m_manual;
    EntornoDatos::TearDown();
  }

  void Encolar(const QByteArray& metodo, const QString& patron, int estado, const QByteArray& cuerpo = {},
               int veces = 1) {
    TRespuestaPagos r;
    r.Estado = estado;
    r.Cuerpo = cuerpo;
    pagos->Pagos().Encolar(QStringLiteral("bind"), metodo, patron, r, veces);
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) const {
    return pagos->Pagos().Peticiones(QStringLiteral("bind"), metodo, patron);
  }
  // The lines the log holds so far that contain the text.
  QStringList LineasCon(const QString& texto) const {
    QStringList r;
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos())
          if (linea.contains(texto)) r << linea;
    return r;
  }
  // A payment notification of the order, as the service sends it inside "mensaje"."transaccion".
  static QByteArray Notificacion(const QString& Estado, double Importe, const QByteArray& IdOrdenVentaQr,
                                 const QString& Transaccion = QStringLiteral("TRX-9")) {
    QByteArray t = R"({"identificadorOrdenVenta":")" + Transaccion.toUtf8() + R"(","estadoTransaccion":")" +
                   Estado.toUtf8() + R"(","importeBruto":)" + QByteArray::number(Importe, 'f', 2);
    if (!IdOrdenVentaQr.isNull()) t += R"(,"idOrdenVentaQr":")" + IdOrdenVentaQr + R"(")";
    return R"({"mensaje":{"transaccion":)" + t + "}}}";
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;

private:
  QStringList m_guardados;
  bool m_manual = false;
};
