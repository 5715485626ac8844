// The pending QR payments and the thread that checks them, with the real Mercado Pago client
// against the loopback gateway on the fixed clock: which items a pass asks for and what an
// approval writes, no request without a token, the pause between passes and the stop, and a
// server thread that adds an item while a check waits for its answer.
#include "payments/mercadopago/upagosqrpendientes.h"

#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/payments/mercadopago_prueba.h"
#include "tests/support/servidor_http.h"

#include <QUrlQuery>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

const char kBusqueda[] = "/v1/payments/search";

TMercadoPagoItem Item(int Mesa, double Importe, const QString& Referencia, int Aprobado = kPagoQREnEspera) {
  TMercadoPagoItem i;
  i.Mesa = Mesa;
  i.Importe = Importe;
  i.Referencia = Referencia;
  i.Aprobado = Aprobado;
  return i;
}

// A search answer with one payment.
QByteArray Resultado(const char* Estado, qint64 Id, double Importe) {
  return QStringLiteral(R"({"paging":{"total":1},"results":[{"id":%1,"status":"%2","transaction_amount":%3}]})")
      .arg(Id)
      .arg(QLatin1String(Estado))
      .arg(Importe, 0, 'f', 2)
      .toUtf8();
}

class PagosQRPendientesPrueba : public EntornoMercadoPago {
protected:
  void SetUp() override {
    EntornoMercadoPago::SetUp();
    PagosQRPendientes.Vaciar();
  }
  void TearDown() override {
    PagosQRPendientes.Vaciar();
    EntornoMercadoPago::TearDown();
  }
  // The references the searches asked for, in order.
  QStringList Buscadas() const {
    QStringList r;
    for (const TPeticionPagos& p : Peticiones("GET", kBusqueda)) r << p.Parametro(QStringLiteral("external_reference"));
    return r;
  }
  void EncolarBusqueda(const QByteArray& Cuerpo, int Estado = 200, int Veces = 1) {
    Encolar("GET", kBusqueda, Json(Cuerpo, Estado), Veces);
  }
};

TEST_F(PagosQRPendientesPrueba, UnPasoPreguntaSoloPorLosQueEsperanYUnAprobadoNoVuelveAPreguntarse) {
  PagosQRPendientes.Agregar(Item(3, 1500.5, QStringLiteral("ref-mesa-3")));
  PagosQRPendientes.Agregar(Item(4, 800, QStringLiteral("ref-mesa-4-aprobada"), kPagoQRAprobado));
  PagosQRPendientes.Agregar(Item(5, 200, QStringLiteral("ref-mesa-5-informada"), kPagoQRInformado));
  PagosQRPendientes.Agregar(Item(6, 99.99, QStringLiteral("ref-mesa-6")));
  // The first waiting item's payment is approved (under an amount the check must not copy in);
  // the second's is still pending.
  EncolarBusqueda(Resultado("approved", 88120334455, 1.0));
  EncolarBusqueda(Resultado("pending", 88120334456, 99.99));

  TMercadoPagoThread hilo;
  hilo.ProcesarPagosPendientes();
  EXPECT_EQ(Buscadas(), (QStringList{QStringLiteral("ref-mesa-3"), QStringLiteral("ref-mesa-6")}));
  const TMercadoPagoItem aprobado = *PagosQRPendientes.Item(0);
  EXPECT_EQ(aprobado.Aprobado, kPagoQRAprobado);
  EXPECT_EQ(aprobado.IdPago, QStringLiteral("88120334455"));
  EXPECT_EQ(aprobado.Importe, 1500.5);
  EXPECT_EQ(aprobado.Mesa, 3);
  EXPECT_EQ(PagosQRPendientes.Item(3)->Aprobado, kPagoQREnEspera);
  EXPECT_TRUE(PagosQRPendientes.Item(3)->IdPago.isEmpty());
  // The states the server moved on stay as they were.
  EXPECT_EQ(PagosQRPendientes.Item(1)->Aprobado, kPagoQRAprobado);
  EXPECT_EQ(PagosQRPendientes.Item(2)->Aprobado, kPagoQRInformado);
  // The search carries the token only as its query parameter.
  const QList<TPeticionPagos> p = Peticiones("GET", kBusqueda);
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);

  // The next pass asks only for the one still waiting.
  pagos->Pagos().OlvidarPeticiones();
  hilo.ProcesarPagosPendientes();
  EXPECT_EQ(Buscadas(), QStringList{QStringLiteral("ref-mesa-6")});
  EXPECT_EQ(PagosQRPendientes.Item(0)->IdPago, QStringLiteral("88120334455"));
}

TEST_F(PagosQRPendientesPrueba, SinTokenNoSeHaceNingunaPeticionYLosPagosSiguenEsperando) {
  // Client credentials alone are not a token: the token thread obtains it.
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  AsignarTokenMercadoPago(QString(), QString());
  PagosQRPendientes.Agregar(Item(1, 10, QStringLiteral("ref-sin-token")));
  TMercadoPagoThread hilo;
  hilo.ProcesarPagosPendientes();
  hilo.ProcesarPagosPendientes();
  EXPECT_TRUE(pagos->Pagos().Peticiones().isEmpty());
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQREnEspera);
}

TEST_F(PagosQRPendientesPrueba, UnaBusquedaFallidaDejaElPagoEsperandoParaElPasoSiguiente) {
  PagosQRPendientes.Agregar(Item(2, 450, QStringLiteral("ref-falla")));
  EncolarBusqueda("{}", 500, 3);
  EncolarBusqueda(Resultado("approved", 5001, 450));
  TMercadoPagoThread hilo;
  hilo.ProcesarPagosPendientes();
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQREnEspera);
  hilo.ProcesarPagosPendientes();
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRAprobado);
  EXPECT_EQ(PagosQRPendientes.Item(0)->IdPago, QStringLiteral("5001"));
}

TEST_F(PagosQRPendientesPrueba, ElHiloPasaCadaSegundoYSeDetienePedido) {
  PagosQRPendientes.Agregar(Item(7, 300, QStringLiteral("ref-cada-segundo")));
  EncolarBusqueda(Resultado("pending", 71, 300), 200, 1000);
  TMercadoPagoThread hilo;
  hilo.start();
  ASSERT_TRUE(pagos->Pagos().EsperarPeticiones(3, 20000, kProveedor, "GET", kBusqueda));
  hilo.Detener();
  ASSERT_TRUE(hilo.wait(QDeadlineTimer(20000)));
  // The pause alone moves the fixed clock: the passes are 1000 ms apart on it.
  const QList<TPeticionPagos> p = Peticiones("GET", kBusqueda);
  ASSERT_GE(p.size(), 3);
  for (qsizetype i = 1; i < p.size(); ++i) EXPECT_EQ(p[i - 1].Momento.msecsTo(p[i].Momento), 1000) << i;
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQREnEspera);
}

// The HTTP server's threads add and read items while a check waits for Mercado Pago: the fake
// holds the search's answer until an item added from another thread has been added. A pass that
// held the list's lock across its request would keep the add waiting until the fake gave up.
TEST_F(PagosQRPendientesPrueba, UnAgregadoDesdeOtroHiloNoEsperaLaRespuestaDeUnaBusqueda) {
  constexpr auto kPlazo = std::chrono::seconds(20);
  std::promise<void> llego, agregado;
  std::shared_future<void> llegoF = llego.get_future().share();
  std::shared_future<void> agregadoF = agregado.get_future().share();
  std::atomic<bool> agregadoAntes{false};
  std::atomic<int> busquedas{0};
  TServidorHttpPrueba fake;
  fake.Servidor().Get(kBusqueda, [&](const httplib::Request&, httplib::Response& res) {
    if (busquedas++ == 0) llego.set_value();
    agregadoAntes = agregadoF.wait_for(kPlazo) == std::future_status::ready;
    res.set_content(Resultado("approved", 6006, 120).toStdString(), "application/json");
  });
  fake.Iniciar();
  UrlApiMercadoPago = fake.Url(QString());

  PagosQRPendientes.Agregar(Item(9, 120, QStringLiteral("ref-en-curso")));
  TMercadoPagoThread hilo;
  std::thread paso([&] { hilo.ProcesarPagosPendientes(); });
  ASSERT_EQ(llegoF.wait_for(kPlazo), std::future_status::ready);
  std::thread servidor([&] {
    PagosQRPendientes.Agregar(Item(10, 75, QStringLiteral("ref-agregada")));
    EXPECT_EQ(PagosQRPendientes.BuscarPorReferencia(QStringLiteral("ref-en-curso"))->Aprobado, kPagoQREnEspera);
    agregado.set_value();
  });
  servidor.join();
  paso.join();
  fake.Detener();
  EXPECT_TRUE(agregadoAntes.load());
  EXPECT_EQ(busquedas.load(), 1);
  // The answer is written back under the lock; the item added meanwhile waits for the next pass.
  EXPECT_EQ(PagosQRPendientes.Item(0)->Aprobado, kPagoQRAprobado);
  EXPECT_EQ(PagosQRPendientes.Item(0)->IdPago, QStringLiteral("6006"));
  EXPECT_EQ(PagosQRPendientes.Item(1)->Aprobado, kPagoQREnEspera);
}

}  // namespace

// The list on its own: an approval lands only on the item the pass copied, still waiting.
TEST(ListaPagosQR, UnaAprobacionSoloCaeSobreElMismoPagoTodaviaEnEspera) {
  TMercadoPagoList lista;
  EXPECT_EQ(lista.Agregar(Item(1, 10, QStringLiteral("a"))), 0);
  EXPECT_EQ(lista.Agregar(Item(2, 20, QStringLiteral("b"))), 1);
  const std::vector<TMercadoPagoList::TPendiente> pendientes = lista.Pendientes();
  ASSERT_EQ(pendientes.size(), 2u);
  EXPECT_EQ(pendientes[1].Indice, 1);
  // The server reported "b" while the check was out: the late approval does not undo that.
  EXPECT_TRUE(lista.ModificarPorReferencia(QStringLiteral("b"), [](TMercadoPagoItem& i) {
    i.Aprobado = kPagoQRInformado;
  }));
  EXPECT_FALSE(lista.RegistrarAprobado(1, QStringLiteral("b"), QStringLiteral("77")));
  EXPECT_EQ(lista.Item(1)->Aprobado, kPagoQRInformado);
  EXPECT_TRUE(lista.Item(1)->IdPago.isEmpty());
  // A position holding another reference, or none, is left alone.
  EXPECT_FALSE(lista.RegistrarAprobado(0, QStringLiteral("b"), QStringLiteral("77")));
  EXPECT_FALSE(lista.RegistrarAprobado(5, QStringLiteral("a"), QStringLiteral("77")));
  EXPECT_TRUE(lista.RegistrarAprobado(0, QStringLiteral("a"), QStringLiteral("78")));
  EXPECT_EQ(lista.Item(0)->IdPago, QStringLiteral("78"));
  EXPECT_FALSE(lista.RegistrarAprobado(0, QStringLiteral("a"), QStringLiteral("79")));
  EXPECT_EQ(lista.Item(0)->IdPago, QStringLiteral("78"));
  EXPECT_FALSE(lista.ModificarPorReferencia(QStringLiteral("zz"), [](TMercadoPagoItem&) {}));
}
