/*
 * Gives the Mercado Pago tests a known global state and a local service that records requests and
 * returns queued answers. SetUp builds the clock, then the service, and only then the settings
 * that need its address. Tests queue answers with Encolar, act through the client from Cliente,
 * and read back what was sent with Peticiones and what was logged with EnLog. The client's
 * settings are globals, so TearDown clears them or restores the saved values before the base class
 * finishes.
 */
#pragma once
// The Mercado Pago client's fixture: a private data folder with its log captured, the fixed
// clock, pagos-local with UrlApiMercadoPago and UrlPointMercadoPago at its Mercado Pago routes,
// and the company's credentials set as a stored token. At the end no log line may hold the token
// or the client secret.

#include "payments/mercadopago/umercadopago.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <memory>

class EntornoMercadoPago : public EntornoDatos {
protected:
  static inline const QString kToken = QStringLiteral("TEST-token-mp-7f3a91");
  static inline const QString kUsuario = QStringLiteral("123456789");
  static inline const QString kClientId = QStringLiteral("cliente-mp-4411");
  static inline const QString kSecreto = QStringLiteral("secreto-mp-c0ffee");
  static inline const QString kProveedor = QStringLiteral("mercadopago");

  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
    UrlPointMercadoPago = pagos->Pagos().Url(kProveedor);
    AsignarTokenMercadoPago(kToken, kUsuario);
    mpClient_id.clear();
    mpClient_secret.clear();
    // Saved before the fixed values below replace them, and restored in TearDown.
    m_sucursal = idSucursal;
    m_pv = idPV;
    m_razon = sRazonSocial;
    idSucursal = 3;
    idPV = 12;
    sRazonSocial = QStringLiteral("Kiosco Sur SA");
    AsignarURLQRMercadoPago(QString());
    AsignarEstadoHTTPQRMercadoPago(0);
    AsignarNombreEmpresaMercadoPago(QString());
    AsignarVencimientoTokenMP(QDateTime());
  }
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    // Runs before the base TearDown, while the captured channels can still be read.
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
          EXPECT_FALSE(linea.contains(kSecreto)) << linea.toStdString();
        }
    // The service holds a raw pointer to the clock, so it is destroyed first.
    pagos.reset();
    reloj.reset();
    AsignarTokenMercadoPago(QString(), QString());
    mpClient_id.clear();
    mpClient_secret.clear();
    idSucursal = m_sucursal;
    idPV = m_pv;
    sRazonSocial = m_razon;
    AsignarURLQRMercadoPago(QString());
    AsignarEstadoHTTPQRMercadoPago(0);
    AsignarNombreEmpresaMercadoPago(QString());
    AsignarVencimientoTokenMP(QDateTime());
    // Reached through a static call, the quality record outlives the clients of one test and has
    // to be reset here.
    tMercadoPago::Calidad().Reiniciar(-1);
    EntornoDatos::TearDown();
  }

  // A client carrying the stored token, as the callers make one.
  tMercadoPago Cliente() {
    tMercadoPago mp;
    mp.Access_token = kToken;
    mp.User_id = kUsuario;
    return mp;
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) const {
    return pagos->Pagos().Peticiones(kProveedor, metodo, patron);
  }
  void Encolar(const QByteArray& metodo, const QString& patron, const TRespuestaPagos& r, int veces = 1) {
    pagos->Pagos().Encolar(kProveedor, metodo, patron, r, veces);
  }
  // Sets only the status and the body; the other fields keep the defaults of TRespuestaPagos.
  static TRespuestaPagos Json(const QByteArray& cuerpo, int estado = 200) {
    TRespuestaPagos r;
    r.Estado = estado;
    r.Cuerpo = cuerpo;
    return r;
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;

private:
  int m_sucursal = 0;
  int m_pv = 0;
  QString m_razon;
};
