// The marketplace thread against the marketplace's stand-in (pagos-local) on loopback, its loop
// driven by the clock and pacing seams: what each pass asks, the heartbeat's cadence, the token
// forgotten on a 401, the state changes' exact bodies, the delivery board's accept reaching the
// platform, and a stop while a pass waits for the main thread.
#include "data/globales_pedidosya.h"
#include "data/reloj.h"
#include "orders/udelivery_datos.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidosya.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "tests/support/delivery_prueba.h"
#include "tools/pagos-local/pagoslocal.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace {

const QString kProveedor = QStringLiteral("pedidosya");
const QString kToken = QStringLiteral("pedidosya-token-demo");  // the stand-in's own token

class PedidosYaHilo : public EntornoDelivery {
protected:
  void SetUp() override {
    EntornoDelivery::SetUp();
    auto d = m_reloj;
    EstablecerReloj([d] {
      std::lock_guard<std::mutex> g(d->Cerrojo);
      return QDateTime::fromMSecsSinceEpoch(d->Ms);
    });
    // Each pause moves the clock by what it asks; the pass count decides when the loop ends.
    EstablecerPausa([d, this](int ms) {
      std::function<void()> tras;
      {
        std::lock_guard<std::mutex> g(d->Cerrojo);
        d->Pausas.push_back(ms);
        d->Ms += ms;
        if (int(d->Pausas.size()) >= m_pasadas && hilo) tras = [this] { hilo->Detener(); };
      }
      if (tras) tras();
    });
    pagos.EstablecerMoverReloj([d](qint64 ms) {
      std::lock_guard<std::mutex> g(d->Cerrojo);
      d->Ms += ms;
    });
    pagos.Iniciar();
    m_urlGuardada = UrlApiPedidosYa;
    UrlApiPedidosYa = pagos.Url(kProveedor);
    EstablecerTokenPedidosYa(kToken);
  }
  void TearDown() override {
    hilo.reset();
    InstalarCambiarEstadoMarketplace({});
    LimpiarTokenPedidosYa();
    UrlApiPedidosYa = m_urlGuardada;
    pagos.Detener();
    RestablecerPausa();
    RestablecerReloj();
    EntornoDelivery::TearDown();
  }

  // A thread whose intake records each order's id; run on this thread for Pasadas passes.
  void Correr(int Pasadas, const QString& Host) {
    hilo = std::make_unique<TPedidosYaThread>(
        [this](const TJsonValor& o) {
          const QString id = JsonValorComoTexto(*JsonMiembro(o, "id"));
          if (id == fallarEn) throw std::runtime_error("falla de prueba");
          procesadas << id;
        },
        Host);
    m_pasadas = Pasadas;
    {
      std::lock_guard<std::mutex> g(m_reloj->Cerrojo);
      m_reloj->Pausas.clear();
    }
    hilo->Execute();
  }
  void Correr(int Pasadas) { Correr(Pasadas, pagos.Url(kProveedor)); }

  static TRespuestaPagos Lista(const QByteArray& Ids) {
    QByteArray datos;
    for (const QByteArray& id : Ids.split(','))
      if (!id.isEmpty()) datos += (datos.isEmpty() ? "" : ",") + QByteArrayLiteral("{\"id\":") + id + "}";
    return TRespuestaPagos{200, QByteArrayLiteral("{\"data\":[") + datos + "]}"};
  }
  QList<TPeticionPagos> Eventos() const { return pagos.Peticiones(kProveedor, "POST", QStringLiteral("/v3/events")); }
  int HeartBeats() const {
    int n = 0;
    for (const TPeticionPagos& p : Eventos()) n += p.Cuerpo == R"({"action":"HEART_BEAT"})";
    return n;
  }
  QList<TPeticionPagos> Listas() const { return pagos.Peticiones(kProveedor, "GET", QStringLiteral("/v3/orders")); }

  struct TRelojDatos {
    std::mutex Cerrojo;
    qint64 Ms = QDateTime(QDate(2026, 3, 10), QTime(12, 0)).toMSecsSinceEpoch();
    std::vector<int> Pausas;
  };
  std::shared_ptr<TRelojDatos> m_reloj = std::make_shared<TRelojDatos>();
  int m_pasadas = 1;
  QString m_urlGuardada;
  TPagosLocal pagos;
  std::unique_ptr<TPedidosYaThread> hilo;
  QStringList procesadas;
  QString fallarEn;
};

TEST_F(PedidosYaHilo, SinDireccionOSinTokenNoSeEnviaNada) {
  const struct {
    bool conHost, conToken;
  } casos[] = {{false, true}, {true, false}, {false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "host " << c.conHost << " token " << c.conToken);
    Log().Limpiar();
    if (c.conToken) EstablecerTokenPedidosYa(kToken);
    else LimpiarTokenPedidosYa();
    Correr(3, c.conHost ? pagos.Url(kProveedor) : QString());
    EXPECT_TRUE(pagos.Peticiones(kProveedor).isEmpty());
    EXPECT_EQ(m_reloj->Pausas, std::vector<int>(3, TPedidosYaThread::kPausaMs));
    // The missing address is said once per thread.
    int avisos = 0;
    for (const TMensajeLog& m : Log().Mensajes()) avisos += m.Texto.contains(QStringLiteral("UrlApiPedidosYa"));
    EXPECT_EQ(avisos, c.conHost ? 0 : 1);
  }
}

TEST_F(PedidosYaHilo, UnaPasadaLeeLasDosListasYEntregaCadaOrdenEnOrden) {
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista("11,12"));
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista("13"));
  const QDateTime inicio = Ahora();
  Correr(1);
  EXPECT_EQ(procesadas, (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
  const QList<TPeticionPagos> listas = Listas();
  ASSERT_EQ(listas.size(), 2);
  EXPECT_EQ(listas[0].Consulta, QStringLiteral("limit=100"));
  EXPECT_EQ(listas[1].Consulta, QStringLiteral("state=CONFIRMED,REJECTED&limit=100"));
  ASSERT_EQ(HeartBeats(), 1);
  for (const TPeticionPagos& p : pagos.Peticiones(kProveedor)) {
    EXPECT_EQ(p.Cabecera("authorization"), kToken.toUtf8());
    EXPECT_EQ(p.Cabecera("content-type"), "application/json");
    EXPECT_EQ(p.Cabecera("accept"), "application/json");
  }
  EXPECT_EQ(hilo->UltimoHeartBeat(), inicio);
  // The token never reaches the log.
  for (const TMensajeLog& m : Log().Mensajes()) EXPECT_FALSE(m.Texto.contains(kToken)) << m.Texto.toStdString();
}

TEST_F(PedidosYaHilo, LaPrimeraListaFallidaTerminaLaPasada) {
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), TRespuestaPagos{500, "{}"});
  Correr(1);
  EXPECT_EQ(Listas().size(), 1);
  EXPECT_EQ(HeartBeats(), 0);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Exception PedidosYa: ")));
  EXPECT_EQ(m_reloj->Pausas, std::vector<int>{TPedidosYaThread::kPausaMs});
}

TEST_F(PedidosYaHilo, ElHeartBeatCadaDosMinutosYEnCadaPasadaMientrasFalla) {
  // Passes at 0 s, 10 s ... : the first sends it, the next one at 120 s.
  Correr(14);
  EXPECT_EQ(HeartBeats(), 2);

  // Failing on the first three passes: tried on each until one goes through.
  pagos.OlvidarPeticiones();
  pagos.Encolar(kProveedor, "POST", QStringLiteral("/v3/events"), TRespuestaPagos{500, "{}"}, 3);
  Correr(5);
  EXPECT_EQ(Eventos().size(), 4);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Exception de Heart Beat PedidosYA: ")));

  // A pass that took 130 s on the clock is followed at once by a heartbeat.
  pagos.OlvidarPeticiones();
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista(""));
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista(""));
  TRespuestaPagos lenta = Lista("");
  lenta.AvanceRelojMs = 130000;
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), lenta);
  Correr(3);
  EXPECT_EQ(HeartBeats(), 2);  // the first pass's and the one after the slow answer
}

TEST_F(PedidosYaHilo, UnaListaVaciaNoCambiaNadaYUnaOrdenFallidaDetieneLaRespuesta) {
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista(""));
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), Lista("21,22,23"));
  fallarEn = QStringLiteral("22");
  Correr(1);
  EXPECT_EQ(procesadas, QStringList{QStringLiteral("21")});
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Exception de procesar ordenes PedidosYA: falla de prueba")));
  // A body that is not an order list is logged too, and the pass goes on to the heartbeat.
  pagos.OlvidarPeticiones();
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), TRespuestaPagos{200, "no es json"});
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), TRespuestaPagos{200, R"({"otra":1})"});
  Correr(1);
  EXPECT_EQ(Listas().size(), 2);
  EXPECT_EQ(HeartBeats(), 1);
}

TEST_F(PedidosYaHilo, UnRechazoDelTokenLoOlvida) {
  pagos.Encolar(kProveedor, "GET", QStringLiteral("/v3/orders"), TRespuestaPagos{401, "{}"});
  Correr(2);
  EXPECT_TRUE(TokenPedidosYa().isEmpty());
  EXPECT_EQ(pagos.Peticiones(kProveedor).size(), 1);  // the second pass sends nothing
}

TEST_F(PedidosYaHilo, LosCambiosDeEstadoEnvianSuCuerpoExacto) {
  const struct {
    bool (*Enviar)(const QString&);
    const char* id;
    bool enviado;
    const char* cuerpo;
  } casos[] = {
      {&ConfirmarOrdenPedidosYa, "1000001", true, R"({"action":"STATE_CHANGE","order":1000001,"state":"CONFIRMED"})"},
      {&RechazarOrdenPedidosYa, "1000001", true, R"({"action":"STATE_CHANGE","order":1000001,"state":"REJECT"})"},
      {&ConfirmarOrdenPedidosYa, "12a", false, nullptr},
      {&RechazarOrdenPedidosYa, "1,\"x\":2", false, nullptr},
      {&ConfirmarOrdenPedidosYa, "", false, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    pagos.OlvidarPeticiones();
    EXPECT_EQ(c.Enviar(QString::fromLatin1(c.id)), c.enviado);
    const QList<TPeticionPagos> e = Eventos();
    if (!c.cuerpo) {
      EXPECT_TRUE(e.isEmpty());
      continue;
    }
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].Cuerpo, QByteArray(c.cuerpo));
    EXPECT_EQ(e[0].Cabecera("authorization"), kToken.toUtf8());
  }
  // A refusing platform and a missing address give false.
  pagos.Encolar(kProveedor, "POST", QStringLiteral("/v3/events"), TRespuestaPagos{500, "{}"});
  EXPECT_FALSE(ConfirmarOrdenPedidosYa(QStringLiteral("1000001")));
  UrlApiPedidosYa.clear();
  pagos.OlvidarPeticiones();
  EXPECT_FALSE(ConfirmarOrdenPedidosYa(QStringLiteral("1000001")));
  EXPECT_TRUE(Eventos().isEmpty());
}

TEST_F(PedidosYaHilo, AceptarEnElTableroConfirmaEnLaPlataforma) {
  InstalarEstadosPedidosYa();
  Delivery(QStringLiteral("1000001"), kPedidoTipoDelivery, kPedidoEstadoEsperandoAprobacion, kPedidoOrigenMarketplace);
  Delivery(QStringLiteral("1000002"), kPedidoTipoDelivery, kPedidoEstadoEsperandoAprobacion, kPedidoOrigenMarketplace);

  EXPECT_TRUE(AceptarDelivery(QStringLiteral("1000001")).Cambiado());
  ASSERT_EQ(Eventos().size(), 1);
  EXPECT_EQ(Eventos()[0].Cuerpo, R"({"action":"STATE_CHANGE","order":1000001,"state":"CONFIRMED"})");
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='1000001'")).toInt(), kPedidoEstadoEnPreparacion);

  // The stand-in knows no order 1000002: the platform refuses, the order stays as it was.
  EXPECT_EQ(AceptarDelivery(QStringLiteral("1000002")).Resultado, TResultadoDelivery::RechazadoPlataforma);
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='1000002'")).toInt(),
            kPedidoEstadoEsperandoAprobacion);
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(PedidosYaHilo, DetenerMientrasLaPasadaEsperaAlHiloPrincipalTermina) {
  // The thread runs on its own while this (main) thread does not serve its events: its pass waits
  // for the main thread, and the stop request ends that wait.
  RestablecerPausa();
  hilo = std::make_unique<TPedidosYaThread>([this](const TJsonValor&) { procesadas << QStringLiteral("x"); },
                                            pagos.Url(kProveedor));
  hilo->start();
  ASSERT_TRUE(pagos.EsperarPeticiones(1, 30000, kProveedor, "GET"));
  hilo->Detener();
  EXPECT_TRUE(hilo->wait(QDeadlineTimer(30000)));
  EXPECT_TRUE(procesadas.isEmpty());
}

}  // namespace
