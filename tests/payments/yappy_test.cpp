// The Yappy client against the loopback Yappy API (pagos-local's demo routes, or answers a test
// queues): what it sends, what it reads back, and each failure giving its defined result.
#include "payments/yappy/uyappy.h"

#include "tests/payments/yappy_prueba.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

class YappyCliente : public EntornoYappy {
protected:
  YappyCliente()
      : EntornoYappy(QStringLiteral("clave-api-yappy-9f3"), QStringLiteral("secreto-yappy-77c"),
                     QStringLiteral("GRUPO-1"), QStringLiteral("CAJA-3")) {}
  bool Abrir() {
    TYappy::CopiarCredenciales();
    return TYappy::OpenSession(sYappyDeviceId, QString(), QString(), sYappyGroupId);
  }
  QList<TPeticionPagos> Peticiones() { return pagos->Pagos().Peticiones(QStringLiteral("yappy")); }

};

TEST_F(YappyCliente, UnPagoCompletoEnviaSusCabecerasYCuerposYLeeElEstado) {
  ASSERT_TRUE(TYappy::YappyConfigurado());
  ASSERT_TRUE(Abrir());
  const QString token = TYappy::YappyToken();
  ASSERT_FALSE(token.isEmpty());

  const QString codigo = TYappy::GenerateQR(1500.5, 0, 0, 0);
  EXPECT_TRUE(codigo.startsWith(QStringLiteral("YAPPY-DEMO-"))) << codigo.toStdString();
  const QString transaccion = TYappy::YappyTransactionId();
  ASSERT_FALSE(transaccion.isEmpty());

  // Not paid yet; the demo pays it once its delay has passed.
  EXPECT_EQ(TYappy::GetTransactionStatus(transaccion).Status, QStringLiteral("PENDING"));
  reloj->Avanzar(TOpcionesDemoPagos().DemoraPagoMs);
  const TPaymentStatus pagado = TYappy::GetTransactionStatus(transaccion);
  EXPECT_EQ(pagado.Status, TYappy::kCompletado);
  EXPECT_TRUE(pagado.Error.isEmpty());
  EXPECT_TRUE(TYappy::EsEstadoFinal(pagado.Status));
  EXPECT_TRUE(TYappy::CloseSession());
  EXPECT_EQ(TYappy::YappyToken(), token);  // closing keeps the token

  const QList<TPeticionPagos> p = Peticiones();
  ASSERT_EQ(p.size(), 5);
  EXPECT_EQ(p[0].Metodo, "POST");
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/v1/session/device"));
  EXPECT_EQ(p[0].Cuerpo, R"({"body":{"device":{"id":"CAJA-3","name":"","user":""},"group_id":"GRUPO-1"}})");
  EXPECT_EQ(p[1].Ruta, QStringLiteral("/v1/qr/generate/DYN"));
  EXPECT_EQ(p[1].Cuerpo,
            R"({"body":{"charge_amount":{"sub_total":1500.5,"tax":0,"tip":0,"discount":0,"total":1500.5}}})");
  EXPECT_EQ(p[2].Metodo, "GET");
  EXPECT_EQ(p[2].Ruta, QStringLiteral("/v1/transaction/") + transaccion);
  EXPECT_EQ(p[4].Metodo, "DELETE");
  for (const TPeticionPagos& q : p) {
    EXPECT_EQ(q.Cabecera("content-type"), "application/json");
    EXPECT_EQ(q.Cabecera("accept"), "application/json");
    EXPECT_EQ(q.Cabecera("api-key"), kApiKey.toUtf8());
    EXPECT_EQ(q.Cabecera("secret-key"), kSecretKey.toUtf8());
  }
  // The session is opened without a token; every later request carries it bare.
  EXPECT_TRUE(p[0].Cabecera("authorization").isEmpty());
  for (int i = 1; i < p.size(); ++i) EXPECT_EQ(p[i].Cabecera("authorization"), token.toUtf8());
}

TEST_F(YappyCliente, SobreHttpsConLaAutoridadDeLasPruebas) {
  pagos.reset();
  pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Https);
  ASSERT_TRUE(UrlApiYappy.startsWith(QStringLiteral("https://")));
  ASSERT_TRUE(Abrir());
  EXPECT_FALSE(TYappy::GenerateQR(25, 0, 0, 0).isEmpty());
  EXPECT_TRUE(TYappy::CloseSession());
  EXPECT_EQ(Peticiones().size(), 3);
}

TEST_F(YappyCliente, LosNumerosVanEnSuFormaGeneralMasCortaYElSubtotalDescuentaImpuestoYPropina) {
  const struct {
    double Valor;
    const char* Texto;
  } casos[] = {{1500, "1500"}, {12.5, "12.5"}, {1500.5, "1500.5"},          {0.1 + 0.2, "0.3"},
               {0, "0"},       {-0.0, "0"},    {1234567.891, "1234567.891"}};
  for (const auto& c : casos) EXPECT_EQ(TYappy::TextoNumero(c.Valor), QLatin1String(c.Texto)) << c.Texto;

  ASSERT_TRUE(Abrir());
  EXPECT_FALSE(TYappy::GenerateQR(100, 10.5, 5, 2).isEmpty());
  EXPECT_EQ(Peticiones().last().Cuerpo,
            R"({"body":{"charge_amount":{"sub_total":86.5,"tax":10.5,"tip":5,"discount":2,"total":100}}})");
}

TEST_F(YappyCliente, CadaFalloDaSuResultadoSinLanzar) {
  // Without a session: no code, no status, no close, and nothing sent.
  EXPECT_TRUE(TYappy::GenerateQR(10, 0, 0, 0).isEmpty());
  EXPECT_EQ(TYappy::GetTransactionStatus(QStringLiteral("X")).Error, QStringLiteral("No token available"));
  EXPECT_FALSE(TYappy::CloseSession());
  EXPECT_TRUE(Peticiones().isEmpty());

  // A session refused leaves no token.
  pagos->Pagos().Encolar("yappy", "POST", "/v1/session/device", {.Estado = 500, .Cuerpo = "{}"});
  EXPECT_FALSE(Abrir());
  EXPECT_TRUE(TYappy::YappyToken().isEmpty());

  ASSERT_TRUE(Abrir());
  const QString token = TYappy::YappyToken();
  // A second session refused keeps the first one's token.
  pagos->Pagos().Encolar("yappy", "POST", "/v1/session/device", {.Estado = 401, .Cuerpo = "{}"});
  EXPECT_FALSE(Abrir());
  EXPECT_EQ(TYappy::YappyToken(), token);

  // A code made on the other side whose answer is lost: no code to show, the failure swallowed.
  pagos->Pagos().PerderRespuesta("yappy", "POST", "/v1/qr/generate/DYN");
  EXPECT_TRUE(TYappy::GenerateQR(10, 0, 0, 0).isEmpty());
  EXPECT_TRUE(pagos->Pagos().EsperarPeticiones(1, 5000, "yappy", "POST", "/v1/qr/generate/DYN"));
  EXPECT_TRUE(TYappy::YappyTransactionId().isEmpty());
  // An amount that is no number is not sent.
  EXPECT_TRUE(TYappy::GenerateQR(std::nan(""), 0, 0, 0).isEmpty());
  EXPECT_EQ(pagos->Pagos().Peticiones("yappy", "POST", "/v1/qr/generate/DYN").size(), 1);

  // A status query answered other than 200, or timed out: "Connection error", no state.
  ASSERT_FALSE(TYappy::GenerateQR(10, 0, 0, 0).isEmpty());
  const QString id = TYappy::YappyTransactionId();
  pagos->Pagos().Encolar("yappy", "GET", "/v1/transaction/.*", {.Estado = 429, .Cuerpo = "{}"});
  TPaymentStatus s = TYappy::GetTransactionStatus(id);
  EXPECT_TRUE(s.Status.isEmpty());
  EXPECT_EQ(s.Error, QStringLiteral("Connection error"));
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::TiempoAgotadoLectura,
                                  PruebasHttp::TMomentoFallo::TrasLaRespuesta);
  s = TYappy::GetTransactionStatus(id);
  EXPECT_TRUE(s.Status.isEmpty());
  EXPECT_EQ(s.Error, QStringLiteral("Connection error"));

  // Closing refused (500), then accepted (200).
  pagos->Pagos().Encolar("yappy", "DELETE", "/v1/session/device", {.Estado = 500, .Cuerpo = "{}"});
  EXPECT_FALSE(TYappy::CloseSession());
  EXPECT_TRUE(TYappy::CloseSession());
}

TEST_F(YappyCliente, SinDispositivoOSinDireccionNoEstaConfiguradoYNoSeEnviaNada) {
  const struct {
    QString* Ajuste;
    const char* Nombre;
  } casos[] = {{&sYappyApiKey, "api key"},
               {&sYappySecretKey, "secret key"},
               {&sYappyGroupId, "group"},
               {&sYappyDeviceId, "device"},
               {&UrlApiYappy, "UrlApiYappy"}};
  for (const auto& c : casos) {
    const QString antes = *c.Ajuste;
    *c.Ajuste = QStringLiteral("  ");
    EXPECT_FALSE(TYappy::YappyConfigurado()) << c.Nombre;
    *c.Ajuste = antes;
    EXPECT_TRUE(TYappy::YappyConfigurado()) << c.Nombre;
  }
  // Without the API's address nothing leaves, and the fact is logged once.
  for (const auto& c : m_canal)
    if (c) c->Limpiar();
  UrlApiYappy.clear();
  EXPECT_FALSE(TYappy::YappyConfigurado());
  EXPECT_FALSE(Abrir());
  EXPECT_TRUE(Peticiones().isEmpty());
  int avisos = 0;
  for (const auto& c : m_canal)
    if (c)
      for (const QString& t : c->Textos()) avisos += t.contains(QStringLiteral("UrlApiYappy")) ? 1 : 0;
  EXPECT_EQ(avisos, 1);
}

}  // namespace
