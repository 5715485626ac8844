// The SuperPos wait window and its worker against the loopback device (pagos-local), offscreen,
// through the installed payment windows: the card and QR entries, the statuses that approve,
// refuse or keep the wait, a failed status request, a refused or lost post, the cashier's cancel
// and the close button, and a window without host or token.
#include "payments/ui/ufrmconfirmarsuperpos.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// TearDown searches the captured log for this value after each test, so it has to be text that no
// ordinary log line would contain.
const QString kToken = QStringLiteral("token-superpos-ventana-51c");
const char kOperacion[] = "/operation";
const char kEstado[] = "/operation/.*";
const char kCancelar[] = "/cancel/.*";
const QString kRechazada = QStringLiteral("Solicitud de pago rechazada. ");

// The status travels as a string, not a number: Estado("5") gives {"status":"5","txe":"12"}, and
// the tests compare the window's EstadoPago with that same text.
QByteArray Estado(const char* estado) { return QByteArray(R"({"status":")") + estado + R"(","txe":"12"})"; }

// Fixture in which three parties meet: the test queues the device's answers, the window runs on
// the GUI thread, and its worker posts and polls from another thread. Mostrar opens the window
// through the installed registry, which calls back Ejecutar; that runs the test's script while the
// window is up. Retener(true) parks the worker at its next pause, so a script can look at the
// window or queue answers without racing the polling.
class ConfirmarSuperPos : public EntornoDatos {
protected:
  // The order matters: the loopback device takes a raw pointer to the clock, so the clock comes
  // first, and the host setting can only be filled once the device has an address.
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    TOpcionesDemoPagos opciones;
    // The pauses advance the test clock without real waiting, so a short delay would soon be
    // reached and the device would approve unasked. This one is over eleven days of test time.
    opciones.DemoraPagoMs = 1000000000;  // the demo device never approves by itself here
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, opciones);
    SuperPosHost = pagos->Pagos().Url(QStringLiteral("superpos")).mid(QStringLiteral("http://").size());
    SuperPosAccessToken = kToken;
    // Every pause moves the test clock; while a test holds the worker, its pauses wait until
    // released or the window stops it, so a pending operation is not asked in a tight loop.
    EstablecerPausa([this](int ms) {
      reloj->Avanzar(ms);
      // The GUI thread must not be held: it runs the script that calls Retener(false), so blocking
      // it here would stall the test until the limit below.
      if (QThread::currentThread() == qApp->thread()) return;
      std::unique_lock<std::mutex> l(m_cerrojo);
      // The limit is in real time because the test clock jumps with each pause. It frees the
      // worker even when a failed ASSERT leaves the script before its Retener(false).
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Nothing notifies the condition variable when the window sets Detener, so the flag is read
      // again about every 5 ms. The wait gives up the mutex meanwhile, which lets Retener change
      // m_retener.
      while (m_retener && !UnidadConfirmacion(QStringLiteral("SuperPos"))->Detener.load() &&
             std::chrono::steady_clock::now() < limite)
        m_cv.wait_for(l, std::chrono::milliseconds(5));
    });
    // 250.75 has an exact binary form, so the posted body can be compared as the text 250.75 with
    // no rounding tail.
    pedido.Importe = 250.75;
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { difusiones.push_back(l); };
    InstalarVentanasPagos([this](QDialog& d) { return Ejecutar(d); });
    InstalarVentanaSuperPos();
  }
  // The worker is released first so that none stays parked during the cleanup. The device goes
  // before the clock it points to, and the global settings are cleared so the next test does not
  // inherit them.
  void TearDown() override {
    Retener(false);
    RegistrarVentanaPago(TVentanaProveedor::SuperPos, {});
    InstalarVentanasProveedor(nullptr);
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    pagos.reset();
    reloj.reset();
    SuperPosHost.clear();
    SuperPosAccessToken.clear();
    EntornoDatos::TearDown();
  }

  // The modal runner: shows the window, runs the test's script on it and waits until it closes
  // (closing it with Cancel after 10 s), noting what it showed last.
  int Ejecutar(QDialog& d) {
    auto* v = qobject_cast<TfrmConfirmarSuperPos*>(&d);
    EXPECT_NE(v, nullptr) << "the installed SuperPos window";
    // EXPECT_NE does not stop the function, so the null window has to be turned away here before
    // it is used.
    if (!v) return int(mrCancel);
    d.show();
    if (guion) guion(*v);
    // The wait keeps processing events, which the window needs to receive what its worker reports.
    // A script that already closed the window makes it return at once.
    if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
      ADD_FAILURE() << "the window did not close";
      v->Decidir(mrCancel);
    }
    // Copied while the dialog is still at hand, so a test can check the last text, status and
    // reference after Mostrar has returned.
    textoFinal = v->lblEstado->text();
    estadoFinal = v->EstadoPago;
    referenciaFinal = v->IdTransaccion;
    return d.result();
  }
  std::optional<TRespuestaVentanaProveedor> Mostrar(std::function<void(TfrmConfirmarSuperPos&)> Guion = {}) {
    // The registry passes only the dialog to Ejecutar, so the script reaches it through this
    // member. Calling without a script also drops the one from the previous call.
    guion = std::move(Guion);
    return MostrarVentanaProveedor(TVentanaProveedor::SuperPos, pedido);
  }
  // The flag changes under the mutex, and the lock is gone before the notification, so a woken
  // worker can take it straight away.
  void Retener(bool si) {
    {
      std::lock_guard<std::mutex> l(m_cerrojo);
      m_retener = si;
    }
    m_cv.notify_all();
  }
  // A null thread counts as finished, which is also the state before any worker starts. The tests
  // therefore wait first for a text that shows the worker has run.
  static bool Termino(TfrmConfirmarSuperPos& v) {
    return QTest::qWaitFor([&] { return v.Hilo.isNull() || v.Hilo->isFinished(); }, 5000);
  }
  static bool Muestra(TfrmConfirmarSuperPos& v, const QString& texto) {
    return QTest::qWaitFor([&] { return v.lblEstado->text() == texto; }, 5000);
  }
  // Whether every fragment is in some line of the captured log.
  bool EnLogTodos(std::initializer_list<const char*> fragmentos) const {
    // Each fragment may be in a different captured channel; the first one found in none of them is
    // reported and ends the check.
    for (const char* f : fragmentos) {
      bool hallado = false;
      for (const auto& c : m_canal) hallado = hallado || (c && c->Contiene(QString::fromUtf8(f)));
      if (!hallado) {
        ADD_FAILURE() << "not logged: " << f;
        return false;
      }
    }
    return true;
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("superpos"), metodo);
  }
  void Encolar(const QByteArray& metodo, const char* patron, TRespuestaPagos r, int veces = 1) {
    pagos->Pagos().Encolar("superpos", metodo, QString::fromLatin1(patron), r, veces);
  }

  // Members are destroyed in reverse order, so declaring the clock before the device keeps the
  // pointer valid even if TearDown did not reset them.
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  TPedidoVentanaProveedor pedido;
  std::function<void(TfrmConfirmarSuperPos&)> guion;
  std::vector<int> modos;
  QStringList difusiones;
  QString textoFinal, estadoFinal, referenciaFinal;

private:
  // Guards m_retener, which the GUI thread writes and the worker reads inside its pauses.
  std::mutex m_cerrojo;
  std::condition_variable m_cv;
  bool m_retener = false;
};

// The window is built directly and not shown, so these are its initial texts, before any
// operation. Visibility is checked with isHidden, since isVisible is false for every child of a
// window that is not on screen.
TEST_F(ConfirmarSuperPos, LaVentanaInstaladaTieneSusTextos) {
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::SuperPos));
  TfrmConfirmarSuperPos v;
  EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarSuperPos"));
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("PVS - SuperPos"));
  EXPECT_EQ(v.lblVentasTit2->text(), QStringLiteral("Total:"));
  EXPECT_EQ(v.lblEstado->text(),
            QStringLiteral("Verifique esten configurados los parametros de SuperPos en la configuración."));
  EXPECT_EQ(v.lblEsperandoPago->text(), QStringLiteral("Esperando pago..."));
  EXPECT_EQ(v.actGrabar->text(), QStringLiteral("Ok"));
  EXPECT_EQ(v.actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  ASSERT_NE(v.Footer->Guardar, nullptr);
  EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("Confirmar"));
  EXPECT_TRUE(v.Footer->Guardar->isHidden());
  EXPECT_FALSE(v.TimerConfirmarManual->isActive());
  EXPECT_EQ(v.TimerConfirmarManual->interval(), 20000);
  EXPECT_FALSE(v.actReintentar->isEnabled()) << "the device has no retry";
  EXPECT_TRUE(v.IdPago.isEmpty());
  EXPECT_TRUE(v.EstadoPago.isEmpty());
}

TEST_F(ConfirmarSuperPos, AprobadoTrasEstadosPendientesYUnaConsultaFallida) {
  const struct {
    bool QR;
    const char* Tipo;
    QString Texto;
  } casos[] = {{false, "CARD", QStringLiteral("Desliza la tarjeta en el lector para cobrar")},
               {true, "QR", QStringLiteral("Escanee el codigo QR en el dispositivo")}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    pagos->Pagos().OlvidarPeticiones();
    modos.clear();
    difusiones.clear();
    pedido.QR = c.QR;
    Encolar("POST", kOperacion, {.Estado = 202, .Cuerpo = R"({"remoteId":"R-55"})"});
    // Held before the window opens, so the worker parks ahead of its first status request. The
    // four answers can then be queued in order, and exactly four requests are expected.
    Retener(true);
    QString textoEspera;
    const auto r = Mostrar([&](TfrmConfirmarSuperPos& v) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return difusiones.contains(QStringLiteral("SuperPos Pagar")); }, 5000));
      textoEspera = v.lblEstado->text();
      EXPECT_FALSE(v.pbGeneral->isHidden());
      // 0 and 6 are pending, the 404 fails one request, 5 approves.
      Encolar("GET", kEstado, {.Cuerpo = Estado("0")});
      Encolar("GET", kEstado, {.Cuerpo = Estado("6")});
      // The body says 5, the approving status, under a 404. If the body were read regardless of
      // the HTTP status, the payment would be approved at the third request and the count of four
      // below would fail.
      Encolar("GET", kEstado, {.Estado = 404, .Cuerpo = Estado("5")});
      Encolar("GET", kEstado, {.Cuerpo = Estado("5")});
      Retener(false);
    });
    ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
    EXPECT_EQ(textoEspera, c.Texto);
    EXPECT_EQ(r->IdPago, QStringLiteral("R-55")) << "the device's id of the operation is the payment's reference";
    EXPECT_EQ(estadoFinal, QStringLiteral("5"));
    const auto post = Peticiones("POST");
    ASSERT_EQ(post.size(), 1);
    EXPECT_TRUE(post[0].Cuerpo.contains(QByteArray("\"type\":\"") + c.Tipo + "\"")) << post[0].Cuerpo.constData();
    EXPECT_TRUE(post[0].Cuerpo.contains("\"amount\":250.75")) << post[0].Cuerpo.constData();
    // The reference the worker posted is the window's at the end.
    EXPECT_TRUE(post[0].Cuerpo.contains("\"reference\":\"" + referenciaFinal.toUtf8() + "\""));
    const auto consultas = Peticiones("GET");
    ASSERT_EQ(consultas.size(), 4);
    EXPECT_EQ(consultas[0].Ruta, QStringLiteral("/operation/R-55"));
    EXPECT_TRUE(Peticiones("PUT").isEmpty());
    // Approval sets no further display mode; the 7 seen in the other tests comes only when the
    // window ends without a payment.
    EXPECT_EQ(modos, (std::vector<int>{6}));
  }
  EXPECT_TRUE(EnLogTodos({"SuperPos: EnviarPagoExecute in", "SuperPos: EnviarPagoFinish out",
                          "SuperPos: ElPagoEstaAprobadoExecute out resultado=5",
                          "SuperPos: ElPagoEstaAprobadoFinish in result=5"}));
}

// Nothing holds the worker here, so it runs through 2, 7 and the final status at once. After that
// the window stays open with the reason until Escape, and that cancel is still sent to the device
// although the operation has already ended.
TEST_F(ConfirmarSuperPos, RechazadaReversadaYCanceladaDetienenLaEsperaConSuTexto) {
  const struct {
    const char* Estado;
    QString Texto;
  } casos[] = {
      {"3", QStringLiteral("Rechazada (La plataforma rechazo el pago)")},
      {"4", QStringLiteral("Reversada (La transacción fue reversada por el operador, o manualmente por el usuario)")},
      {"100", QStringLiteral(
                  "Cancelada (Transacción cancelada por el usuario, nunca llego a la plataforma transaccional).")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Estado);
    pagos->Pagos().OlvidarPeticiones();
    Encolar("POST", kOperacion, {.Estado = 202, .Cuerpo = R"({"remoteId":"R-7"})"});
    Encolar("GET", kEstado, {.Cuerpo = Estado("2")});
    Encolar("GET", kEstado, {.Cuerpo = Estado("7")});  // unknown: recorded, the wait goes on
    Encolar("GET", kEstado, {.Cuerpo = Estado(c.Estado)});
    const auto r = Mostrar([&](TfrmConfirmarSuperPos& v) {
      ASSERT_TRUE(Muestra(v, c.Texto)) << v.lblEstado->text().toStdString();
      ASSERT_TRUE(Termino(v)) << "the polling stops";
      EXPECT_TRUE(v.isVisible()) << "the cashier reads the text";
      EXPECT_FALSE(v.lblEstado->isHidden());
      EXPECT_TRUE(v.pbGeneral->isHidden());
      EXPECT_EQ(v.EstadoPago, QLatin1String(c.Estado));
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    // Read after the worker has finished, so the count is stable: 2, 7 and the final status make
    // three, and a fourth would mean the polling went on.
    EXPECT_EQ(Peticiones("GET").size(), 3);
    const auto puts = Peticiones("PUT");
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].Ruta, QStringLiteral("/cancel/R-7"));
  }
}

// Acceptance needs both a 202 and a remoteId: the 200 case carries an id and the last 202 case has
// none, and both are refused. An empty Texto expects the fixed prefix alone. In the lost case the
// device may already have the operation, so posting again could start a second one.
TEST_F(ConfirmarSuperPos, UnPagoRechazadoOPerdidoNoSeReenviaNiSeConsulta) {
  const struct {
    const char* Nombre;
    TRespuestaPagos Respuesta;
    QString Texto;  // after "Solicitud de pago rechazada. "; "*": the transport's text
  } casos[] = {
      {"200", {.Estado = 200, .Cuerpo = R"({"remoteId":"R-1"})"}, QString()},
      {"401", {.Estado = 401, .Cuerpo = {}}, QStringLiteral("ACCESS_TOKEN invalido")},
      {"500", {.Estado = 500, .Cuerpo = {}}, QStringLiteral("Error desconocido. Reintente en unos momentos.")},
      {"400", {.Estado = 400, .Cuerpo = {}}, QStringLiteral("Error de validación-Verifique campo message.")},
      {"202 sin remoteId", {.Estado = 202, .Cuerpo = "{}"}, QString()},
      {"perdida", {.Estado = 200, .Cuerpo = {}, .Perder = true}, QStringLiteral("*")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    pagos->Pagos().OlvidarPeticiones();
    modos.clear();
    Encolar("POST", kOperacion, c.Respuesta);
    const auto r = Mostrar([&](TfrmConfirmarSuperPos& v) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text().startsWith(kRechazada); }, 5000))
          << v.lblEstado->text().toStdString();
      ASSERT_TRUE(Termino(v));
      if (c.Texto == QLatin1String("*"))
        EXPECT_GT(v.lblEstado->text().size(), kRechazada.size()) << "the transport's failure is told";
      else
        EXPECT_EQ(v.lblEstado->text(), kRechazada + c.Texto);
      EXPECT_TRUE(v.pbGeneral->isHidden());
      EXPECT_TRUE(v.isVisible());
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(Peticiones("POST").size(), 1) << "never posted twice in one window";
    EXPECT_TRUE(Peticiones("GET").isEmpty());
    EXPECT_TRUE(Peticiones("PUT").isEmpty()) << "no operation of this window to cancel";
    // Only 7 is expected: the 6 that goes with a started operation must not appear when the post
    // was not accepted.
    EXPECT_EQ(modos, (std::vector<int>{7}));
  }
}

TEST_F(ConfirmarSuperPos, CancelarYCerrarCancelanLaOperacionEnElDispositivo) {
  pedido.QR = true;
  for (const bool cerrar : {false, true}) {
    SCOPED_TRACE(cerrar ? "close button" : "Cancelar");
    pagos->Pagos().OlvidarPeticiones();
    modos.clear();
    difusiones.clear();
    // The operation has to be still pending when the cashier leaves. The parked worker gets out of
    // its pause through the Detener flag, not through a release by the script.
    Retener(true);
    bool guardada = false;
    const auto r = Mostrar([&](TfrmConfirmarSuperPos& v) {
      ASSERT_TRUE(Muestra(v, QStringLiteral("Escanee el codigo QR en el dispositivo")));
      if (!cerrar) {
        guardada = GuardarCaptura(v, QStringLiteral("confirmar_superpos"));
        EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_superpos")).toStdString();
        v.actCancelar->trigger();
      } else {
        v.close();
      }
    });
    Retener(false);
    EXPECT_FALSE(r.has_value());
    const auto post = Peticiones("POST");
    ASSERT_EQ(post.size(), 1);
    const auto puts = Peticiones("PUT");
    ASSERT_EQ(puts.size(), 1);
    // No answer is queued for the post, so the device numbers the operations itself.
    // OlvidarPeticiones forgets the requests but not that counter, so the first round cancels sp-1
    // and the second sp-2.
    EXPECT_EQ(puts[0].Ruta, QStringLiteral("/cancel/sp-") + QString::number(cerrar ? 2 : 1));
    EXPECT_EQ(modos, (std::vector<int>{6, 7}));
    EXPECT_EQ(difusiones, (QStringList{QStringLiteral("SuperPos Pagar"), QStringLiteral("SuperPos Cancelar")}));
  }
}

TEST_F(ConfirmarSuperPos, SinHostOTokenNoSeEnviaNadaYCancelarCierra) {
  for (const bool sinHost : {true, false}) {
    SCOPED_TRACE(sinHost ? "no host" : "no token");
    // The host comes from the running device's address, so it is saved and put back after each
    // round; otherwise the token round would also lack a host and prove nothing about the token.
    const QString host = SuperPosHost;
    // Blanks rather than an empty text: a host made only of spaces must count as not configured.
    if (sinHost) SuperPosHost = QStringLiteral("  ");
    else SuperPosAccessToken.clear();
    const auto r = Mostrar([&](TfrmConfirmarSuperPos& v) {
      // Leaves a worker time to start, so the null Hilo and the unchanged hint show that none did,
      // not that the check came too early.
      QTest::qWait(20);
      EXPECT_EQ(v.lblEstado->text(),
                QStringLiteral("Verifique esten configurados los parametros de SuperPos en la configuración."));
      EXPECT_TRUE(v.Hilo.isNull());
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    SuperPosHost = host;
    SuperPosAccessToken = kToken;
  }
  EXPECT_TRUE(Peticiones().isEmpty());
}

}  // namespace
