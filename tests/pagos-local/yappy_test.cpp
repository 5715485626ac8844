// The Yappy demo the stand-in plays without a script: a session, a code, and the code paid once
// the demo's delay has passed on the clock.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

class DemoYappy : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    reloj = std::make_unique<TRelojProveedores>();
    TOpcionesDemoPagos opciones;
    opciones.DemoraPagoMs = 3000;
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, opciones);
  }
  void TearDown() override {
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }

  // The answer's status and its "body" member read as JSON (null when it has none).
  int Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo, TJsonDocumento& doc,
            bool conClaves = true) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = UrlApiYappy + ruta;
    p.Cuerpo = cuerpo;
    p.Cabeceras = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // Both keys are left out together when conClaves is false, to try a session request without
    // them.
    if (conClaves) p.Cabeceras += {{"api-key", "clave-api"}, {"secret-key", "clave-secreta"}};
    // Once a session is opened its token goes with every request, even after the session is
    // closed, until a test or a new session replaces it.
    if (!token.isEmpty()) p.Cabeceras.append({"authorization", token});
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    doc.SetObject();
    if (!JsonParsear(r.Cuerpo, doc)) doc.SetObject();
    return r.Codigo;
  }
  // Reads a text field from inside "body"; an answer without that member gives an empty string.
  QString Campo(TJsonDocumento& doc, const char* nombre) {
    const TJsonValor* cuerpo = JsonMiembro(doc, "body");
    return cuerpo ? JsonTexto(*cuerpo, QString::fromLatin1(nombre)) : QString();
  }
  // Being void it can use fatal assertions, but those only leave this helper: the calling test
  // goes on.
  void AbrirSesion() {
    TJsonDocumento doc;
    ASSERT_EQ(Pedir("POST", "/v1/session/device", kSesion, doc), 200);
    token = Campo(doc, "token").toUtf8();
    ASSERT_FALSE(token.isEmpty());
  }
  // Builds the charge with the same figure as subtotal and total and returns the transaction id.
  // QByteArray::number keeps six significant digits by default: 1500.5 goes out intact, but
  // 12345.67 would be sent as 12345.7.
  QString GenerarQR(double total) {
    TJsonDocumento doc;
    const QByteArray cuerpo = R"({"body":{"charge_amount":{"sub_total":)" + QByteArray::number(total) +
                              R"(,"tax":0,"tip":0,"discount":0,"total":)" + QByteArray::number(total) + "}}}";
    EXPECT_EQ(Pedir("POST", "/v1/qr/generate/DYN", cuerpo, doc), 200);
    EXPECT_FALSE(Campo(doc, "hash").isEmpty());
    return Campo(doc, "transactionId");
  }
  QString Estado(const QString& id) {
    TJsonDocumento doc;
    EXPECT_EQ(Pedir("GET", "/v1/transaction/" + id, {}, doc), 200);
    return Campo(doc, "status");
  }

  static constexpr const char* kSesion =
      R"({"body":{"device":{"id":"CAJA-1","name":"","user":""},"group_id":"GRUPO-1"}})";
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  QByteArray token;
};

}  // namespace

TEST_F(DemoYappy, ElCodigoSePagaCuandoPasaLaDemora) {
  AbrirSesion();
  const QString id = GenerarQR(1500.5);
  EXPECT_EQ(Estado(id), "PENDING");
  // One millisecond short of the 3000 ms delay the code must still be pending; the next step
  // reaches it exactly.
  reloj->Avanzar(2999);
  EXPECT_EQ(Estado(id), "PENDING");
  reloj->Avanzar(1);
  EXPECT_EQ(Estado(id), "COMPLETED");
  // Each code has its own time.
  const QString otro = GenerarQR(10);
  EXPECT_NE(otro, id);
  // Created with the clock at 3000, this code is not due until 6000, although the first one is
  // already paid.
  EXPECT_EQ(Estado(otro), "PENDING");
  EXPECT_EQ(Estado(id), "COMPLETED");
}

// Closing the session leaves its unpaid code expired and its token refused.
TEST_F(DemoYappy, CerrarLaSesionVenceLoQueNoSePago) {
  AbrirSesion();
  const QString pagado = GenerarQR(10);
  // Brings the first code to its delay before the second one exists, so at closing time one is
  // paid and the other has waited 0 ms.
  reloj->Avanzar(3000);
  const QString pendiente = GenerarQR(20);
  TJsonDocumento doc;
  EXPECT_EQ(Pedir("DELETE", "/v1/session/device", {}, doc), 200);
  // Sent with the closed session's token, so even a paid code can't be read until a new session is
  // opened.
  EXPECT_EQ(Pedir("GET", "/v1/transaction/" + pagado, {}, doc), 401);
  AbrirSesion();
  EXPECT_EQ(Estado(pagado), "COMPLETED");
  EXPECT_EQ(Estado(pendiente), "EXPIRED");
  // More than three times the delay: an expired code must not turn into a paid one later.
  reloj->Avanzar(10000);
  EXPECT_EQ(Estado(pendiente), "EXPIRED");
}

// What a session and a code need, and what the demo refuses.
TEST_F(DemoYappy, RechazaLoQueLeFalta) {
  TJsonDocumento doc;
  EXPECT_EQ(Pedir("POST", "/v1/session/device", kSesion, doc, false), 401);
  EXPECT_EQ(Pedir("POST", "/v1/session/device", R"({"body":{"device":{"id":""},"group_id":"G"}})", doc), 400);
  // No session has been opened yet, so this is refused for the missing token; the two amounts
  // below are tried after AbrirSesion, so that the amount is the only reason left.
  EXPECT_EQ(Pedir("POST", "/v1/qr/generate/DYN", R"({"body":{"charge_amount":{"total":10}}})", doc), 401);
  AbrirSesion();
  EXPECT_EQ(Pedir("POST", "/v1/qr/generate/DYN", R"({"body":{"charge_amount":{"total":0}}})", doc), 400);
  // An amount sent as text is refused even though its digits would be valid as a number.
  EXPECT_EQ(Pedir("POST", "/v1/qr/generate/DYN", R"({"body":{"charge_amount":{"total":"10"}}})", doc), 400);
  EXPECT_EQ(Pedir("GET", "/v1/transaction/NOEXISTE", {}, doc), 404);
  // Overwrites the good token with one the demo didn't issue; the keys are still sent, so the
  // token alone causes the 401.
  token = "sesion-ajena";
  EXPECT_EQ(Pedir("DELETE", "/v1/session/device", {}, doc), 401);
}
