// The Mercado Pago Point wait window's worker obtaining a new token while the main thread reads
// the company's credentials directly, as the settings window and the payment window do (this
// program is built with ThreadSanitizer). The worker copies the stored credentials under their
// lock and hands the token it obtained to the main thread, the only one the store accepts it
// from: a worker storing it itself would leave the old token in place. The text assignments run
// inside the uninstrumented Qt library, so the check is the stored value and the thread rule,
// with the sanitizer watching the lock and everything else the two threads share.
#include "payments/ui/ufrmconfirmarmppoint.h"
#include "payments/ui/uventanaspagos.h"
#include "tests/payments/mercadopago_prueba.h"
#include "tests/tsan/vigilante.h"

#include <QApplication>
#include <QTest>
#include <QThread>

namespace {

const QString kRutaIntento = QStringLiteral("/point/services/integrations/v1");

class MPPointHilos : public EntornoMercadoPago {};

}  // namespace

TEST_F(MPPointHilos, ElTokenNuevoSeGuardaEnElHiloPrincipalMientrasEsteLeeLasCredenciales) {
  TVigilante vigilante(60);
  const QString dispositivo = mpDevice_Name;
  mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1234");
  // Client credentials beside the stored token: the worker asks the service for a new token.
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  // The customer never pays: the worker searches until the window closes.
  Encolar("GET", QStringLiteral("/v1/payments/search.*"), Json(R"({"results":[],"paging":{"total":0}})"), 1000000);

  TPedidoVentanaProveedor pedido;
  pedido.Importe = 1000;
  pedido.IdTransaccion = QStringLiteral("1a2b-3c4d");
  int lecturas = 0;
  bool enviado = false;
  bool cambiado = false;
  TVentanasPagos ventanas([&](QDialog& d) {
    auto& v = static_cast<TfrmConfirmarMPPoint&>(d);
    d.show();
    // The main thread reads the plain values, touching nothing the worker or the fake also lock
    // (which would order the accesses for the sanitizer), until the new token is there; then it
    // waits for the intent sent with it.
    cambiado = QTest::qWaitFor(
        [&] {
          ++lecturas;
          return mpAccess_token != kToken && !mpUser_id.isEmpty();
        },
        20000);
    enviado = QTest::qWaitFor([&] { return !Peticiones("POST", kRutaIntento).isEmpty(); }, 20000);
    QTest::keyClick(&v, Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) v.Decidir(mrCancel);
    v.DetenerHilo();
    return d.result();
  });
  ventanas.Registrar(TVentanaProveedor::MPPoint, [](QWidget* padre) { return new TfrmConfirmarMPPoint(padre); });
  const auto r = ventanas.Mostrar(TVentanaProveedor::MPPoint, pedido);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  mpDevice_Name = dispositivo;

  EXPECT_FALSE(r.has_value());
  ASSERT_TRUE(cambiado) << "the new token never reached the company's values";
  ASSERT_TRUE(enviado) << "the worker never sent the intent";
  EXPECT_GT(lecturas, 1);
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  EXPECT_TRUE(c.Access_token.startsWith(QStringLiteral("APP_USR-demo-"))) << c.Access_token.toStdString();
  EXPECT_NE(c.Access_token, kToken);
  EXPECT_FALSE(c.User_id.isEmpty());
  // The client secret went in the token request's body, never in a log line (the fixture checks
  // the lines); the new token is not logged either.
  for (const auto& canal : m_canal)
    if (canal)
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(c.Access_token)) << linea.toStdString();
}
