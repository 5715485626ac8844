// The payment wait window and its worker on two threads (this program is built with
// ThreadSanitizer): the close button while the worker waits on a status answer the gateway holds
// 2 s, Esc while it polls, F10 while a worker runs (a second F10, and an Esc, pressed during the
// retry's wait for the worker included), and the payment window freeing the window while the
// worker has a synchronised call queued. The Payway client against the loopback gateway stands for a real provider; the
// scripted provider holds the worker where a case needs it. In every case no step of the worker
// acts on the window once its outcome is decided, none runs off the main thread, the run has no
// data race, and a deadlock ends the run instead of hanging it.
#include "data/reloj.h"
#include "payments/payway/upayway.h"
#include "payments/ui/uconfirmarpago.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/payments/ui/proveedor_guion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/tsan/vigilante.h"

#include <QApplication>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace {

const char kRutaPagos[] = "/v1/paystore_terminals/terminal_payments/payments";
const char kRutaPago[] = "/v1/paystore_terminals/terminal_payments/payments/[^/]+";
const char kRutaCancelar[] = "/v1/paystore_terminals/terminal_payments/payments/[^/]+/cancellations";
const char kSecreto[] = "secreto-del-cliente";

// One step the worker had the window take.
struct TPaso {
  QString Nombre;
  bool TrasDecision = false;
  bool EnPrincipal = true;
};

// The base window, recording every step of the worker's synchronised calls (main thread only,
// so a step run from the worker is also a race on the record).
class TVentanaVigilada : public TfrmConfirmarPago {
public:
  TVentanaVigilada(std::shared_ptr<IConfirmacionProveedor> Proveedor, std::vector<TPaso>& Pasos, QWidget* Padre)
      : TfrmConfirmarPago(std::move(Proveedor), Padre), m_pasos(Pasos) {}

  void PagoCreado(const TCreacionPago& c) override {
    Anotar("PagoCreado");
    TfrmConfirmarPago::PagoCreado(c);
  }
  void PagoNoCreado(const TCreacionPago& c) override {
    Anotar("PagoNoCreado");
    TfrmConfirmarPago::PagoNoCreado(c);
  }
  void ActualizarEstado(const TConsultaPago& c) override {
    Anotar("ActualizarEstado");
    TfrmConfirmarPago::ActualizarEstado(c);
  }
  void ActualizarConexion(double Calidad) override {
    Anotar("ActualizarConexion");
    TfrmConfirmarPago::ActualizarConexion(Calidad);
  }
  void VerificarPago(const TConsultaPago& c) override {
    Anotar("VerificarPago");
    TfrmConfirmarPago::VerificarPago(c);
  }
  void FinalizarNoAprobado(const QString& Estado) override {
    Anotar("FinalizarNoAprobado");
    TfrmConfirmarPago::FinalizarNoAprobado(Estado);
  }

private:
  void Anotar(const char* Nombre) {
    m_pasos.push_back({QString::fromLatin1(Nombre), Decidida(), QThread::currentThread() == qApp->thread()});
  }
  std::vector<TPaso>& m_pasos;
};

// The Payway client as the wait's provider, as its member gives it: the token first, the
// payment, its state, its cancellation.
class TProveedorPayway : public IConfirmacionProveedor {
public:
  QString Nombre() const override { return QStringLiteral("Payway"); }
  bool Configurado() const override { return TPayway::PaywayConfigurado(); }
  bool Preparar(IContextoConfirmacion&) override { return TPayway::ObtenerAccessToken(); }
  TCreacionPago CrearPago(const TDatosConfirmacion& d, IContextoConfirmacion&) override {
    TCreacionPago c;
    c.IdPago = TPayway::CrearPago(d.MetodoOperacion, d.CantidadCuotas, d.Importe.ADouble());
    return c;
  }
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion&) override {
    TConsultaPago c;
    Currency recibido;
    TPayway::ConsultarPago(IdPago, recibido, c.Estado, c.Resultado);
    c.Ok = true;
    c.ImporteRecibido = recibido.ADouble();
    return c;
  }
  bool CancelarPago(const QString& IdPago) override { return TPayway::CancelarPago(IdPago); }
  TCalidadConexion& Calidad() override { return TPayway::Calidad(); }
};

// The scripted provider that also counts the workers inside it: how many at once, and which
// worker made each call (numbered in the order the workers first called).
class TProveedorHilos : public TProveedorGuion {
public:
  std::atomic<int> Maximo{0};
  // Run when the worker reads the connection ring, the step after a status query's two
  // synchronised calls.
  std::function<void()> AlLeerCalidad;

  bool Preparar(IContextoConfirmacion& c) override {
    TEntrada e(*this);
    return TProveedorGuion::Preparar(c);
  }
  TCreacionPago CrearPago(const TDatosConfirmacion& d, IContextoConfirmacion& c) override {
    TEntrada e(*this);
    return TProveedorGuion::CrearPago(d, c);
  }
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& d) override {
    TEntrada e(*this);
    return TProveedorGuion::ConsultarPago(IdPago, d);
  }
  TCalidadConexion& Calidad() override {
    if (AlLeerCalidad) AlLeerCalidad();
    return TProveedorGuion::Calidad();
  }
  std::vector<int> Orden() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_orden;
  }

private:
  struct TEntrada {
    explicit TEntrada(TProveedorHilos& p) : P(p) {
      const int dentro = ++P.m_dentro;
      int maximo = P.Maximo.load();
      while (dentro > maximo && !P.Maximo.compare_exchange_weak(maximo, dentro)) {
      }
      thread_local int hilo = 0;
      std::lock_guard<std::mutex> l(P.m_mutex);
      if (hilo == 0) hilo = ++P.m_hilos;
      P.m_orden.push_back(hilo);
    }
    ~TEntrada() { --P.m_dentro; }
    TProveedorHilos& P;
  };
  std::atomic<int> m_dentro{0};
  mutable std::mutex m_mutex;
  int m_hilos = 0;
  std::vector<int> m_orden;
};

class ConfirmarPagoHilos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_cuit = CUITPayway;
    CUITPayway = QStringLiteral("20-12345678-6");
    PaywayTerminalID = QStringLiteral("T-01");
    PaywayClientId = QStringLiteral("cliente-mostrova");
    PaywayClientSecret = QString::fromLatin1(kSecreto);
    TPayway::EstablecerAccessToken(QString());
    TPayway::Calidad().Reiniciar(0);
    // A clock that moves only by the pauses, none of which waits; the gateway's demo leaves a
    // payment pending for an hour of it.
    reloj = std::make_unique<TRelojProveedores>();
    TOpcionesDemoPagos demo;
    demo.DemoraPagoMs = 3600 * 1000;
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, demo);
    pedido.Importe = 1100;
    pedido.Cuotas = 3;
    pedido.TipoPago = QStringLiteral("CARD");
    pedido.IdTransaccion = QStringLiteral("TX-1");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.MostrarEstado = [this](const QString&) {
      pasos.push_back({QStringLiteral("MostrarEstado"), ventana && ventana->Decidida(),
                       QThread::currentThread() == qApp->thread()});
    };
  }
  void TearDown() override {
    pagos.reset();
    reloj.reset();
    TPayway::EstablecerAccessToken(QString());
    CUITPayway = m_cuit;
    // No line shows the client secret or a token the gateway gave.
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(QLatin1String(kSecreto))) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QLatin1String("token-payway-"))) << linea.toStdString();
      }
    EntornoDatos::TearDown();
  }

  QList<TPeticionPagos> Pedidos(const QByteArray& Metodo, const char* Patron) {
    return pagos->Pagos().Peticiones(QStringLiteral("payway"), Metodo, QString::fromLatin1(Patron));
  }
  // The steps taken after the decision or off the main thread.
  QStringList Indebidos() const {
    QStringList r;
    for (const TPaso& p : pasos)
      if (p.TrasDecision || !p.EnPrincipal)
        r << p.Nombre + (p.EnPrincipal ? QStringLiteral(" tras la decisión") : QStringLiteral(" fuera del hilo principal"));
    return r;
  }
  bool Anotado(const char* Texto) const {
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos())
        if (linea.contains(QString::fromUtf8(Texto))) return true;
    return false;
  }

  // The window of the provider through the payment window's factory, as the checkout opens it:
  // the runner shows it and runs Guion on it; unless Guion says the runner returns at once, it
  // then waits for the window to close. The window is freed before this returns.
  std::optional<TRespuestaVentanaProveedor> Mostrar(std::shared_ptr<IConfirmacionProveedor> Proveedor,
                                                    const std::function<bool(TVentanaVigilada&)>& Guion) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TVentanaVigilada&>(d);
      d.show();
      const bool esperar = Guion(v);
      if (esperar && !QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      estadoFinal = v.EstadoPago;
      hilo = v.Hilo;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::Payway, [&](QWidget* padre) {
      auto* v = new TVentanaVigilada(Proveedor, pasos, padre);
      ventana = v;
      return v;
    });
    auto r = ventanas.Mostrar(TVentanaProveedor::Payway, pedido);
    EXPECT_TRUE(ventana.isNull()) << "the payment window frees the wait window";
    EXPECT_TRUE(!hilo || hilo->isFinished()) << "and its worker has ended";
    // Whatever the worker left queued for the main thread runs now, without a window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return r;
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  std::vector<TPaso> pasos;
  QPointer<TfrmConfirmarPago> ventana;
  QPointer<TConfirmarPagoThread> hilo;
  QString estadoFinal, m_cuit;
};

}  // namespace

TEST_F(ConfirmarPagoHilos, CerrarMientrasElHiloEsperaUnaRespuestaDemoradaNoTrabaNiActua) {
  TVigilante vigilante(60);
  // The first status query is answered after 2 s of real time.
  pagos->Pagos().Encolar(
      QStringLiteral("payway"), "GET", QString::fromLatin1(kRutaPago),
      {.Cuerpo = R"({"payment_data":{"payment_status":"PAYMENT_REQUEST"}})", .DemoraMs = 2000});
  int sinResponderAlCerrar = -1;
  const auto r = Mostrar(std::make_shared<TProveedorPayway>(), [&](TVentanaVigilada& v) {
    // Arrived at the gateway: the worker is inside the held query.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Pedidos("GET", kRutaPago).isEmpty(); }, 10000));
    v.close();
    // The close did not wait for the worker's answer.
    const auto consultas = Pedidos("GET", kRutaPago);
    sinResponderAlCerrar = consultas.isEmpty() ? -1 : consultas[0].Estado;
    EXPECT_TRUE(v.Decidida());
    return true;
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(sinResponderAlCerrar, 0) << "the held answer had not come when the window closed";
  EXPECT_EQ(modos, (std::vector<int>{3, 7}));
  EXPECT_TRUE(Indebidos().isEmpty()) << Indebidos().join(QStringLiteral(", ")).toStdString();
  ASSERT_FALSE(pasos.empty());
  EXPECT_EQ(pasos.front().Nombre, QStringLiteral("PagoCreado"));
  // One payment, one query (answered once its 2 s were up, before the window was freed) and the
  // close's one cancellation; the worker asked nothing after the decision.
  EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 1);
  const auto consultas = Pedidos("GET", kRutaPago);
  ASSERT_EQ(consultas.size(), 1);
  EXPECT_EQ(consultas[0].Estado, 200);
  EXPECT_EQ(Pedidos("PUT", kRutaCancelar).size(), 1);
}

TEST_F(ConfirmarPagoHilos, EscMientrasElHiloConsultaCancelaYElHiloNoPreguntaMas) {
  TVigilante vigilante(60);
  int consultasAlDecidir = 0;
  const auto r = Mostrar(std::make_shared<TProveedorPayway>(), [&](TVentanaVigilada& v) {
    // The demo keeps the payment pending; the worker asks again after every pause, which waits
    // for nothing, so the cancel on this thread meets its queries on the worker.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pedidos("GET", kRutaPago).size() >= 3; }, 10000));
    QTest::keyClick(&v, Qt::Key_Escape);
    consultasAlDecidir = int(Pedidos("GET", kRutaPago).size());
    EXPECT_TRUE(v.Decidida());
    return true;
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(modos, (std::vector<int>{7}));
  EXPECT_TRUE(Indebidos().isEmpty()) << Indebidos().join(QStringLiteral(", ")).toStdString();
  // At most the query already on its way when the cashier cancelled.
  EXPECT_LE(int(Pedidos("GET", kRutaPago).size()), consultasAlDecidir + 1);
  EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 1);
  EXPECT_EQ(Pedidos("PUT", kRutaCancelar).size(), 1);
}

TEST_F(ConfirmarPagoHilos, ReintentarEsperaAlHiloYSoloCorreUnoPorVez) {
  TVigilante vigilante(60);
  auto proveedor = std::make_shared<TProveedorHilos>();
  for (int i = 1; i <= 8; ++i) proveedor->Creaciones.push_back(Creado(qPrintable(QStringLiteral("P-%1").arg(i))));
  // While Retener is set, the next status query holds its worker until Soltar.
  std::atomic<bool> retener{false};
  QSemaphore retenido, soltar;
  proveedor->AlConsultar = [&] {
    if (!retener.exchange(false)) return;
    retenido.release();
    soltar.acquire();
  };
  const auto consultas = [&] { return proveedor->Cuenta(QStringLiteral("Consultar:")); };
  const auto r = Mostrar(proveedor, [&](TVentanaVigilada& v) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return consultas() >= 2; }, 10000));
    // F10 three times while the worker polls: each waits for the running worker before the next.
    for (int i = 0; i < 3; ++i) {
      const QPointer<TConfirmarPagoThread> anterior = v.Hilo;
      const int antes = consultas();
      v.actReintentar->trigger();
      EXPECT_TRUE(!anterior || anterior->isFinished()) << "retry " << i;
      EXPECT_NE(v.Hilo.data(), anterior.data());
      EXPECT_TRUE(QTest::qWaitFor([&] { return consultas() >= antes + 2; }, 10000));
    }
    // F10 again while the worker is held inside a query, and a second F10 pressed while the
    // first one waits for that worker: still one worker after both.
    retener = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return retenido.available() > 0; }, 10000));
    QTimer::singleShot(0, &v, [&] {
      QTimer::singleShot(0, &v, [&] { soltar.release(); });
      v.actReintentar->trigger();
    });
    v.actReintentar->trigger();
    const int antes = consultas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return consultas() >= antes + 5; }, 10000));
    v.close();
    return true;
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(proveedor->Maximo.load(), 1) << "two workers inside the provider at once";
  // The workers' calls never interleave: once a worker has called, the earlier ones are done.
  const std::vector<int> orden = proveedor->Orden();
  EXPECT_TRUE(std::is_sorted(orden.begin(), orden.end()));
  ASSERT_FALSE(orden.empty());
  EXPECT_EQ(orden.back(), 5) << "the first worker, three retries, one for the two last presses";
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Preparar")), 5);
  // Each worker's payment under a reference of its own.
  std::set<QString> referencias;
  for (const QString& l : proveedor->Llamadas())
    if (l.startsWith(QLatin1String("Crear:"))) referencias.insert(l.section(QLatin1Char(':'), 1, 1));
  EXPECT_EQ(referencias.size(), 5u);
  EXPECT_TRUE(Indebidos().isEmpty()) << Indebidos().join(QStringLiteral(", ")).toStdString();
}

TEST_F(ConfirmarPagoHilos, EscDuranteLaEsperaDeReintentarDecideYNoIniciaOtroHilo) {
  TVigilante vigilante(60);
  auto proveedor = std::make_shared<TProveedorHilos>();
  proveedor->Creaciones = {Creado("P-1"), Creado("P-2")};
  QSemaphore enConsulta, seguir;
  proveedor->AlConsultar = [&] {
    enConsulta.release();
    seguir.acquire();
  };
  const auto r = Mostrar(proveedor, [&](TVentanaVigilada& v) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return enConsulta.available() > 0; }, 10000));
    // F10 waits for the held worker; the cashier's Esc arrives during that wait and decides.
    QTimer::singleShot(0, &v, [&] {
      QTest::keyClick(&v, Qt::Key_Escape);
      seguir.release(100);
    });
    v.actReintentar->trigger();
    EXPECT_TRUE(v.Decidida());
    return true;
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Preparar")), 1) << "the retry started no worker after the decision";
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Crear:")), 1);
  EXPECT_EQ(modos, (std::vector<int>{7}));
  EXPECT_TRUE(Indebidos().isEmpty()) << Indebidos().join(QStringLiteral(", ")).toStdString();
}

TEST_F(ConfirmarPagoHilos, LaVentanaLiberadaConUnaLlamadaPendienteNoSeToca) {
  TVigilante vigilante(60);
  auto proveedor = std::make_shared<TProveedorHilos>();
  proveedor->Creaciones = {Creado("P-9")};
  proveedor->Consultas = {Consulta(true, "APPROVED"), Consulta(true, "APPROVED")};
  QSemaphore enConsulta, seguir, enCalidad;
  proveedor->AlConsultar = [&] {
    enConsulta.release();
    seguir.acquire();
  };
  proveedor->AlLeerCalidad = [&] { enCalidad.release(); };
  const auto r = Mostrar(proveedor, [&](TVentanaVigilada& v) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return enConsulta.available() > 0; }, 10000));
    // The close button decides while the worker holds an approval it has not handed over.
    v.close();
    seguir.release(10);
    // This thread runs no event until the worker has given up the call that hands the approval
    // over and gone on to its next step: that call stays queued here, and the runner returns,
    // so the payment window stops the worker and frees the window with it still queued.
    EXPECT_TRUE(enCalidad.tryAcquire(1, 10000));
    return false;
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_TRUE(Anotado("Llamada al hilo principal abandonada: Guion ActualizarEstado"));
  EXPECT_TRUE(Indebidos().isEmpty()) << Indebidos().join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Consultar:")), 1) << "no verification after the decision";
  EXPECT_EQ(modos, (std::vector<int>{3, 7}));
}
