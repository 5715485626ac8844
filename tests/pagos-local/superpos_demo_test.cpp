// The SuperPos device the stand-in plays without a script: an operation pending until the demo's
// delay has passed on the clock, then approved; cancelled while pending, never once approved;
// and what it refuses.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

class DemoSuperPos : public EntornoDatos {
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

  // Returns the HTTP status and leaves the answer in doc. A body that doesn't parse, such as an
  // empty one, leaves doc as an empty object, so callers can look up members without checking
  // first.
  int Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo, TJsonDocumento& doc) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = pagos->Pagos().Url(QStringLiteral("superpos")) + ruta;
    p.Cuerpo = cuerpo;
    p.Cabeceras = {{"Content-Type", "application/json"}};
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    doc.SetObject();
    if (!JsonParsear(r.Cuerpo, doc)) doc.SetObject();
    return r.Codigo;
  }
  // Starts a QR operation and returns its remoteId. The 202 is checked with EXPECT because gtest's
  // fatal assertions can't be used in a function that returns a value.
  QString Operar() {
    TJsonDocumento doc;
    EXPECT_EQ(Pedir("POST", "/operation", R"({"access_token":"t","amount":12.5,"reference":"R","type":"QR"})", doc),
              202);
    return JsonTexto(doc, QStringLiteral("remoteId"));
  }
  // Returns the operation's status as text; txe is filled only when the caller passes a pointer.
  QString Estado(const QString& id, QString* txe = nullptr) {
    TJsonDocumento doc;
    EXPECT_EQ(Pedir("GET", "/operation/" + id + "?access_token=t", {}, doc), 200);
    if (txe) *txe = JsonTexto(doc, QStringLiteral("txe"));
    return JsonTexto(doc, QStringLiteral("status"));
  }
  // Hands back the status code unchecked, since only a later Estado tells whether the cancellation
  // had any effect.
  int Cancelar(const QString& id) {
    TJsonDocumento doc;
    return Pedir("PUT", "/cancel/" + id + "?access_token=t", {}, doc);
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
};

TEST_F(DemoSuperPos, LaOperacionSeApruebaTrasLaDemoraYSoloSeCancelaPendiente) {
  const QString id = Operar();
  EXPECT_EQ(id, QStringLiteral("sp-1"));
  EXPECT_EQ(Estado(id), QStringLiteral("2"));
  // Checks the exact edge of the delay: at 2999 ms the operation is still "2", and one more
  // millisecond makes 3000 and turns it to "5".
  reloj->Avanzar(2999);
  EXPECT_EQ(Estado(id), QStringLiteral("2"));
  reloj->Avanzar(1);
  QString txe;
  EXPECT_EQ(Estado(id, &txe), QStringLiteral("5"));
  EXPECT_EQ(txe, QStringLiteral("4711"));
  // The device answers 204 even when there is nothing left to cancel, so the status read
  // afterwards is the real check.
  EXPECT_EQ(Cancelar(id), 204);
  EXPECT_EQ(Estado(id), QStringLiteral("5")) << "an approved operation stays approved";

  const QString otra = Operar();
  EXPECT_EQ(Cancelar(otra), 204);
  // 5000 ms is well past the 3000 ms delay: a cancelled operation must stay at "100" and not
  // become approved when its time comes.
  reloj->Avanzar(5000);
  EXPECT_EQ(Estado(otra), QStringLiteral("100"));
}

TEST_F(DemoSuperPos, RechazaLoQueLeFalta) {
  const struct {
    const char* Metodo;
    const char* Ruta;
    const char* Cuerpo;
    int Estado;
  } casos[] = {
      {"POST", "/operation", R"({"amount":1,"reference":"R","type":"QR"})", 401},
      {"POST", "/operation", R"({"access_token":"t","amount":0,"reference":"R","type":"QR"})", 400},
      {"POST", "/operation", R"({"access_token":"t","amount":"5","reference":"R","type":"QR"})", 400},
      {"POST", "/operation", R"({"access_token":"t","amount":5,"reference":" ","type":"QR"})", 400},
      {"POST", "/operation", R"({"access_token":"t","amount":5,"reference":"R","type":"CASH"})", 400},
      {"POST", "/operation", "no es json", 400},
      {"GET", "/operation/sp-1", "", 401},
      {"GET", "/operation/sp-99?access_token=t", "", 404},
      {"PUT", "/cancel/sp-1", "", 401},
      {"PUT", "/cancel/sp-99?access_token=t", "", 404},
  };
  (void)Operar();
  // The operation created just before is sp-1, so the 401 cases on sp-1 fail for the missing
  // access_token and not for an unknown id; sp-99 carries a token and fails for the id alone.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Metodo) + " " + c.Ruta + " " + c.Cuerpo);
    TJsonDocumento doc;
    EXPECT_EQ(Pedir(c.Metodo, QString::fromLatin1(c.Ruta), c.Cuerpo, doc), c.Estado);
    // Each refusal must also explain itself in "message". A body that is not JSON reads as an
    // empty object here and fails this check.
    EXPECT_FALSE(JsonTexto(doc, QStringLiteral("message")).isEmpty());
  }
}

}  // namespace
