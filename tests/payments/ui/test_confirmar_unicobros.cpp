// The Unicobros wait window and its worker against the loopback gateway (pagos-local), offscreen,
// through the installed payment windows: the coupon's codes and what the window does with them,
// the amount check, a terminal not configured, a send refused, lost or without a resolved host,
// the retry that clears the terminal before its one new send, a coupon query that times out, and
// the cashier's cancel with the gateway confirming it or not.
#include "payments/ui/ufrmconfirmarunicobros.h"

#include "kit/ureproductorcuadros.h"
#include "payments/ui/uventanaspagos.h"
#include "payments/unicobros/uconfirmarunicobros.h"
#include "payments/unicobros/uunicobros.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using PruebasHttp::TMomentoFallo;

// Both values are distinctive because TearDown searches every captured log line for them; a word
// that also turns up in ordinary log text would make that check fail for no reason.
const QString kApiKey = QStringLiteral("clave-api-unicobros-7c3");
const QString kToken = QStringLiteral("token-acceso-unicobros-9f1");
// The pattern accepts any transaction id after the fixed path, so a queued coupon answer serves
// whichever attempt asks next, including a retry under a new id.
const char kCupon[] = "/2\\.0/transactions/coupons/.*";
// Sending an operation (POST) and clearing it (DELETE) share this path, so the method given to
// Encolar decides which one an answer is for. The single wildcard segment holds company and device
// joined, as in EMP7SN-0042.
const char kOperacion[] = "/p/pos/[^/]+/operation";
const QString kCancelarManual =
    QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo.");

// A coupon answer with one element.
QByteArray Cupon(const char* estado, const char* total = "1000") {
  // The status goes in as a JSON string but the total as a bare number, so its digits reach the
  // parser exactly as the test wrote them: Cupon("303", "999.995") yields "status":"303" and
  // "total":999.995.
  return QStringLiteral(R"({"data":[{"id":"cup-9","status":"%1","total":%2,"installment_count":3,)"
                        R"("source":{"name":"MASTERCARD"},"updated":"2025-06-02T13:00:00.000Z",)"
                        R"("card_number":"5399XXXXXXXX1234"}]})")
      .arg(QLatin1String(estado), QLatin1String(total))
      .toUtf8();
}

// One pause as the pacing seam saw it.
struct TPausa {
  // The equality operator lets a test compare a whole vector of pauses, which checks their order,
  // length and thread at once.
  int Ms = 0;
  bool Principal = false;  // made on the main thread
  bool operator==(const TPausa&) const = default;
};

// Fixture that plays the gateway, the clock and the cashier around one real window. Mostrar opens
// it through the installed factory, Ejecutar acts as the modal loop and runs the test's script,
// and the pause hook can freeze the worker at a known point, so a test can inspect the window
// without racing it.
class ConfirmarUnicobros : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    sUnicobrosApiKey = kApiKey;
    sUnicobrosAccessToken = kToken;
    // The credentials live in two places, the settings globals and the client class. Both are set
    // here and both cleared in TearDown, or a later test would start with this one's.
    TUnicobrosReal::EstablecerCredenciales(kApiKey, kToken);
    // The connection quality record is shared by the whole process, and one test compares it
    // exactly, so earlier results must not remain.
    TUnicobrosReal::Calidad().Reiniciar();
    UnicobrosDeviceCompany = QStringLiteral("EMP7");
    UnicobrosDevice = QStringLiteral("SN-0042");
    paymentIntentId.clear();
    // The clock must exist before the gateway, which receives a raw pointer to it.
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    // Every pause moves the test clock and is recorded; while a test holds the worker, the
    // worker's pause between two coupon queries waits until released or the attempt is stopped.
    EstablecerPausa([this](int ms) {
      // The hook does not sleep for the requested time; it only moves the test clock, so long
      // waits cost almost nothing in real time while time limits still see them pass.
      reloj->Avanzar(ms);
      const bool principal = QThread::currentThread() == qApp->thread();
      std::unique_lock<std::mutex> l(m_cerrojo);
      m_pausas.push_back({ms, principal});
      // A pause on the main thread must never be held: that thread runs the test's script, which
      // is what releases the worker, so holding it would stall both. The worker's other pauses,
      // such as the 1000 ms after clearing the terminal, also pass straight through.
      if (principal || !m_retener || ms != kPausaEstadoMs) return;
      ++m_retenidas;
      // The limit uses the real clock because the test clock stands still while the worker is
      // held. After 10 s the worker goes on even if a failed assertion skipped the release.
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Retener does not notify m_cv, so the 5 ms timeout is what makes the loop look again at its
      // conditions. wait_for gives up the mutex meanwhile, which lets the main thread call Retener
      // and Retenido. Checking Detener lets a retry or a cancel end a held worker without
      // releasing the hold first.
      while (m_retener && !UnidadConfirmacion(QStringLiteral("Unicobros"))->Detener.load() &&
             std::chrono::steady_clock::now() < limite)
        m_cv.wait_for(l, std::chrono::milliseconds(5));
      --m_retenidas;
    });
    // Equals the default total of Cupon, so the amount check passes unless a test asks for another
    // total.
    pedido.Importe = 1000;
    pedido.IdTransaccion = QStringLiteral("TX-1");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { difusiones.push_back(l); };
    InstalarVentanasPagos([this](QDialog& d) { return Ejecutar(d); });
    InstalarVentanaUnicobros();
  }
  void TearDown() override {
    // Comes first so that a worker still held in the hook can run on before the gateway and the
    // clock it uses are destroyed.
    Retener(false);
    PruebasHttp::DesarmarFallosPeticion();
    RegistrarVentanaPago(TVentanaProveedor::Unicobros, {});
    InstalarVentanasProveedor(nullptr);
    // Has to run before the base TearDown, while the captured channels can still be read.
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          EXPECT_FALSE(linea.contains(kApiKey)) << linea.toStdString();
          EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
        }
    // Reverse order of creation: the gateway holds a pointer to the clock and so must go first.
    pagos.reset();
    reloj.reset();  // puts the clock and the pacing back
    sUnicobrosApiKey.clear();
    sUnicobrosAccessToken.clear();
    TUnicobrosReal::EstablecerCredenciales(QString(), QString());
    TUnicobrosReal::Calidad().Reiniciar();
    EntornoDatos::TearDown();
  }

  // The modal runner: shows the window, runs the test's script on it and waits until it closes
  // (closing it with Cancel after 10 s), noting what it showed last.
  int Ejecutar(QDialog& d) {
    auto* v = qobject_cast<TfrmConfirmarUnicobros*>(&d);
    EXPECT_NE(v, nullptr) << "the installed Unicobros window";
    if (!v) return int(mrCancel);
    d.show();
    if (guion) guion(*v);
    // qWaitFor keeps processing events while it waits, so the window goes on receiving what the
    // worker posts to the main thread. Windows that a script has already closed pass at once.
    if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
      ADD_FAILURE() << "the window did not close";
      v->Decidir(mrCancel);
    }
    // Copied here because the tests check these values after Mostrar has returned, when they no
    // longer have the window at hand.
    textoFinal = v->lblEstado->text();
    estadoFinal = v->EstadoPago;
    importeRecibido = v->ImporteRecibido;
    return d.result();
  }
  // Returns a value only for an approved payment; a rejection, a cancel or a mismatched amount
  // gives an empty optional. The script is replaced on each call, so calling without one also
  // drops the script of an earlier call.
  std::optional<TRespuestaVentanaProveedor> Mostrar(std::function<void(TfrmConfirmarUnicobros&)> Guion = {}) {
    guion = std::move(Guion);
    return MostrarVentanaProveedor(TVentanaProveedor::Unicobros, pedido);
  }

  // Setting false frees a held worker at its next check, about 5 ms later, not at once.
  void Retener(bool si) {
    std::lock_guard<std::mutex> l(m_cerrojo);
    m_retener = si;
  }
  // Waits until the worker sits in its pause between two coupon queries.
  bool Retenido() {
    return QTest::qWaitFor(
        [&] {
          std::lock_guard<std::mutex> l(m_cerrojo);
          return m_retenidas > 0;
        },
        5000);
  }
  // Returns a copy taken under the lock, since the worker may be adding a pause while the test
  // reads.
  std::vector<TPausa> Pausas() {
    std::lock_guard<std::mutex> l(m_cerrojo);
    return m_pausas;
  }
  void OlvidarPausas() {
    std::lock_guard<std::mutex> l(m_cerrojo);
    m_pausas.clear();
  }
  // Counts only main thread pauses, which separates the waits between cancel attempts from the
  // worker's own 1000 ms pauses.
  int PausasPrincipales(int ms) {
    int n = 0;
    for (const TPausa& p : Pausas()) n += p.Principal && p.Ms == ms;
    return n;
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("unicobros"), metodo, patron);
  }
  // The methods in the order the gateway received them, which lets a test state a whole exchange,
  // for instance DELETE, POST, GET, in one comparison.
  QStringList Metodos() {
    QStringList m;
    for (const TPeticionPagos& p : Peticiones()) m << QString::fromLatin1(p.Metodo);
    return m;
  }

  // Declared before the gateway so that, even without the resets in TearDown, members destroyed in
  // reverse order would free the gateway first.
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  TPedidoVentanaProveedor pedido;
  std::function<void(TfrmConfirmarUnicobros&)> guion;
  std::vector<int> modos;
  QStringList difusiones;
  QString textoFinal, estadoFinal;
  Currency importeRecibido;

private:
  // Guards the three fields below, which both the worker, through the pause hook, and the main
  // thread use.
  std::mutex m_cerrojo;
  std::condition_variable m_cv;
  bool m_retener = false;
  int m_retenidas = 0;
  std::vector<TPausa> m_pausas;
};

TEST_F(ConfirmarUnicobros, LaVentanaInstaladaTieneSusTextos) {
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::Unicobros));
  TfrmConfirmarUnicobros v;
  EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarUnicobros"));
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Esperando confirmación de Unicobros"));
  EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Unicobros en la "
                                                "página de configuración de su Empresa."));
  // The provider asks for the amount check, which the coupon total test further down depends on.
  EXPECT_TRUE(v.ProveedorUnicobros().CompruebaImporte());
}

TEST_F(ConfirmarUnicobros, ElCuponSoloSeLeeConLaVentanaVisibleYSuIntentoEnCurso) {
  UnicobrosDevice = QStringLiteral("<Ninguna>");  // shown, the window starts no worker of its own
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon("303")}, 3);
  TfrmConfirmarUnicobros v;
  TConfirmarUnicobrosThread hilo(v);  // hands the provider its test; never started
  TDatosConfirmacion datos;
  datos.IdTransaccion = QStringLiteral("TX-V");
  TConfirmacionUnicobros& proveedor = v.ProveedorUnicobros();
  const TConsultaPago oculta = proveedor.ConsultarPago(QString(), datos);
  EXPECT_FALSE(oculta.Ok);
  EXPECT_TRUE(oculta.Estado.isEmpty());
  EXPECT_TRUE(oculta.Resultado.Tarjeta.isEmpty());
  v.show();
  const TConsultaPago visible = proveedor.ConsultarPago(QString(), datos);
  EXPECT_TRUE(visible.Ok);
  EXPECT_EQ(visible.Estado, QStringLiteral("APPROVED"));
  EXPECT_EQ(visible.IdPago, QStringLiteral("cup-9"));
  EXPECT_EQ(visible.Resultado.Tarjeta, QStringLiteral("MASTERCARD"));
  EXPECT_DOUBLE_EQ(visible.ImporteRecibido, 1000);
  v.Unidad()->Detener.store(true);  // the attempt stopped (retried, decided) while still shown
  EXPECT_TRUE(proveedor.ConsultarPago(QString(), datos).Estado.isEmpty());
  // All three calls reached the gateway, the hidden and the stopped one included: the window's
  // state decides whether an answer is used, not whether the query is sent. That is why three
  // answers were queued.
  EXPECT_EQ(Peticiones("GET").size(), 3);
  EXPECT_EQ(Peticiones("GET")[0].Ruta, QStringLiteral("/2.0/transactions/coupons/TX-V"));
}

// An approval takes two 303 answers, one for the polling loop and one for the verification. A 610
// ends the attempt on its first answer, with no verification, so its case expects a single GET.
TEST_F(ConfirmarUnicobros, LosCodigosDelCuponDecidenLaVentana) {
  const struct {
    std::vector<const char*> Estados;  // the coupon answers in order, the verification's last
    bool Ok;
    const char* Texto;  // the status label at the end, when not approved
  } casos[] = {
      {{"303", "303"}, true, ""},
      // 604 is no code of the gateway's tables: still pending, asked again.
      {{"604", "604", "303", "303"}, true, ""},
      {{"610"}, false, "Respuesta no esperada: (RECHAZADO)"},
  };
  int caso = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Estados.front());
    pedido.IdTransaccion = QStringLiteral("TX-%1").arg(++caso);
    // The gateway lives through all the cases, so its request log is emptied to make the exact
    // method list below cover one case only.
    pagos->Pagos().OlvidarPeticiones();
    for (const char* e : c.Estados) pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(e)});
    const auto r = Mostrar();
    ASSERT_EQ(r.has_value(), c.Ok) << textoFinal.toStdString();
    // The terminal cleared, one send, then one query per answer.
    QStringList esperados = {QStringLiteral("DELETE"), QStringLiteral("POST")};
    for (size_t i = 0; i < c.Estados.size(); ++i) esperados << QStringLiteral("GET");
    EXPECT_EQ(Metodos(), esperados);
    const QList<TPeticionPagos> post = Peticiones("POST");
    ASSERT_EQ(post.size(), 1);
    EXPECT_EQ(post[0].Ruta, QStringLiteral("/p/pos/EMP7SN-0042/operation"));
    EXPECT_EQ(post[0].Cuerpo,
              QStringLiteral(R"({"total":1000,"currency":"ARS","reference":"%1"})").arg(pedido.IdTransaccion).toUtf8());
    EXPECT_EQ(Peticiones("GET").last().Ruta, QStringLiteral("/2.0/transactions/coupons/") + pedido.IdTransaccion);
    if (c.Ok) {
      EXPECT_EQ(r->IdPago, QStringLiteral("cup-9")) << "the coupon's id, not the operation's";
      EXPECT_EQ(r->Resultado.Tarjeta, QStringLiteral("MASTERCARD"));
      EXPECT_EQ(r->Resultado.Cuotas, 3);
      // The result keeps the gateway's raw code, while the window's EstadoPago, checked below,
      // holds the translated APPROVED.
      EXPECT_EQ(r->Resultado.Estado, QStringLiteral("303"));
      EXPECT_EQ(r->Resultado.UltimosDigitos, QStringLiteral("1234"));
      EXPECT_EQ(r->Resultado.FechaAcreditacion, QStringLiteral("2025-06-02T13:00:00.000Z"));
      EXPECT_EQ(importeRecibido, Currency::DesdeDouble(1000));
      EXPECT_EQ(estadoFinal, QStringLiteral("APPROVED"));
    } else {
      EXPECT_EQ(textoFinal, QLatin1String(c.Texto));
      EXPECT_EQ(estadoFinal, QStringLiteral("RECHAZADO"));
    }
  }
  // Three cases made one send each, and the gateway numbers its operations across them. The
  // rejected third one still leaves its id in the global.
  EXPECT_EQ(paymentIntentId, QStringLiteral("uni-op-3"));
}

TEST_F(ConfirmarUnicobros, UnCuponPendienteDejaLaVentanaListaParaPagarSinTexto) {
  // The demo gateway answers a pending code until its delay has passed; the worker is held
  // between two queries.
  Retener(true);
  const auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(Retenido());
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.IdIntencionDePago, QStringLiteral("uni-op-1"));
    EXPECT_EQ(paymentIntentId, QStringLiteral("uni-op-1"));
    EXPECT_TRUE(v.EstadoPago.isEmpty());
    // The label is hidden but keeps the text of the initial phase, so visibility and text are
    // checked separately.
    EXPECT_TRUE(v.lblEstado->isHidden());
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Inicializando Unicobros... espere..."))
        << "the ready-to-pay screen writes no status text";
    EXPECT_FALSE(v.pbGeneral->isHidden());
    EXPECT_EQ(modos, (std::vector<int>{1}));
    EXPECT_EQ(difusiones, (QStringList{QString()}));
    // Queued before the release; otherwise the freed worker could ask first and get the demo
    // gateway's pending answer. Two are needed, for the loop and for the verification.
    pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon("303")}, 2);
    Retener(false);
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("cup-9"));
}

// Expected is 1000.00: differences of 0.004 and 0.005 are accepted, and one of 0.01 is refused.
TEST_F(ConfirmarUnicobros, ElMontoDelCuponDebeCoincidirConElCobrado) {
  const struct {
    const char* Total;
    bool Ok;
  } casos[] = {{"1000.004", true}, {"999.995", true}, {"1000.01", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Total);
    pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon("303", c.Total)}, 2);
    const auto r = Mostrar();
    EXPECT_EQ(r.has_value(), c.Ok);
    // After an accepted check the window holds the coupon's own total, such as 1000.004, not the
    // amount requested. After a mismatch it stays at zero, and the received figure appears only in
    // the message.
    EXPECT_EQ(importeRecibido, c.Ok ? Currency::DesdeDouble(QByteArray(c.Total).toDouble()) : Currency());
    if (!c.Ok) {
      EXPECT_EQ(textoFinal, QStringLiteral("El monto recibido no coincide con el esperado. Esperado: $1000.00, "
                                           "Recibido: $1000.01"));
    }
  }
}

TEST_F(ConfirmarUnicobros, SinTerminalElegidaNoSeEnviaNadaYEscCierra) {
  UnicobrosDevice = QStringLiteral("<Ninguna>");
  const auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    // Lets pending events run, so a worker started by showing the window would be noticed by the
    // null check below.
    QTest::qWait(20);
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Unicobros en la "
                                                  "página de configuración de su Empresa."));
    EXPECT_TRUE(v.Hilo.isNull());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED")) << "not configured counts as cancelled";
  // Mode 1, sent when a payment is ready, never appears because no operation was created. The
  // empty request list below also rules out the initial DELETE.
  EXPECT_EQ(modos, (std::vector<int>{7}));
  EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(ConfirmarUnicobros, UnEnvioRechazadoMuestraElMensajeDelGateway) {
  pagos->Pagos().Encolar("unicobros", "POST", kOperacion,
                         {.Estado = 400, .Cuerpo = R"({"error":"POS_BUSY","message":"Terminal ocupada"})"});
  const auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Error: Terminal ocupada"));
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.pbGeneral->isHidden());
    EXPECT_TRUE(v.imgWifiGrande->isHidden());
    EXPECT_EQ(v.ProveedorUnicobros().UltimoError(), QStringLiteral("Terminal ocupada"));
    QTest::keyClick(&v, Qt::Key_Escape);  // the demo gateway confirms the cancel
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  // The last DELETE comes from Esc: the terminal is cleared again even though the send was
  // refused.
  EXPECT_EQ(Metodos(), (QStringList{QStringLiteral("DELETE"), QStringLiteral("POST"), QStringLiteral("DELETE")}));
}

TEST_F(ConfirmarUnicobros, UnReintentoRechazadoMuestraSuErrorTrasUnIntentoListoParaPagar) {
  Retener(true);
  const auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(Retenido());
    ASSERT_FALSE(v.IdIntencionDePago.isEmpty());
    // The first attempt's POST has already been answered at this point, so the refusal falls on
    // the retry's send.
    pagos->Pagos().Encolar("unicobros", "POST", kOperacion,
                           {.Estado = 400, .Cuerpo = R"({"error":"POS_BUSY","message":"Terminal ocupada"})"});
    v.actReintentar->trigger();  // stops the held worker first
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Error: Terminal ocupada"));
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.pbGeneral->isHidden());
    // The id of the first attempt must not survive a refused retry, or the window would still
    // point to an operation it has replaced.
    EXPECT_TRUE(v.IdIntencionDePago.isEmpty());
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  // The first three are the original attempt, whose single GET shows that the stopped worker asked
  // nothing more. The next two are the retry, and the last is the cancel on closing.
  EXPECT_EQ(Metodos(), (QStringList{QStringLiteral("DELETE"), QStringLiteral("POST"), QStringLiteral("GET"),
                                    QStringLiteral("DELETE"), QStringLiteral("POST"), QStringLiteral("DELETE")}));
  EXPECT_EQ(modos, (std::vector<int>{1, 3, 7})) << "the failed retry does not tell the customer to pay";
}

TEST_F(ConfirmarUnicobros, UnNombreSinResolverMuestraLaPantallaSinConexion) {
  PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_TRUE(v.SinConexion);
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Sin conexión a internet. Por favor reintente."));
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_FALSE(v.imgWifiGrande->isHidden());
    EXPECT_TRUE(v.imgMP1->isHidden());
    EXPECT_TRUE(v.lblEsperandoPago->isHidden());
    EXPECT_EQ(v.lblConexion->text(), QStringLiteral("Sin conexión"));
    EXPECT_FALSE(v.pnlConexion->isHidden());
    v.close();
  });
  // The fault is armed for POST only and strikes before sending, so it is counted once while the
  // gateway's log shows no POST.
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  EXPECT_TRUE(Peticiones("POST").isEmpty()) << "the request never left";
}

TEST_F(ConfirmarUnicobros, UnaRespuestaPerdidaNoReenviaYElReintentoLimpiaElTerminalAntes) {
  // The gateway receives and records this request, but its answer never arrives. The client
  // therefore cannot tell whether the terminal has the payment.
  pagos->Pagos().PerderRespuesta("unicobros", "POST", kOperacion);
  QString primera, segunda;
  const auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    const QString error = v.ProveedorUnicobros().UltimoError();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Error: ") + error);
    EXPECT_FALSE(v.SinConexion);
    // The sends are counted only once the worker has ended, since until then another could still
    // follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.Hilo.isNull(); }, 5000)) << "the worker ends after the failure";
    EXPECT_EQ(Peticiones("POST").size(), 1) << "a send that may have reached the terminal is not sent again";
    primera = v.IdTransaccion;
    // F10: the terminal's operation (the lost payment) is cancelled before the one new send,
    // which the demo gateway then approves once its delay has passed on the test clock.
    v.actReintentar->trigger();
    // Read right after the trigger, so the retry must assign its new transaction id before the
    // action returns.
    segunda = v.IdTransaccion;
  });
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_NE(primera, segunda);
  const QStringList metodos = Metodos();
  // Four requests for the two sends and at least two coupon queries. The exact number depends on
  // how many pending answers come before the demo gateway's delay runs out, so only the first four
  // are compared in order.
  ASSERT_GE(metodos.size(), 6);
  EXPECT_EQ(metodos.mid(0, 4), (QStringList{QStringLiteral("DELETE"), QStringLiteral("POST"), QStringLiteral("DELETE"),
                                            QStringLiteral("POST")}));
  EXPECT_EQ(metodos.count(QStringLiteral("POST")), 2);
  const QList<TPeticionPagos> post = Peticiones("POST");
  EXPECT_TRUE(post[0].Perdida);
  EXPECT_TRUE(post[0].Cuerpo.contains(primera.toUtf8()));
  EXPECT_TRUE(post[1].Cuerpo.contains(segunda.toUtf8()));
  EXPECT_EQ(Peticiones("DELETE")[1].Ruta, QStringLiteral("/p/pos/EMP7SN-0042/operation"));
  // The lost send used up the first operation number, so the approved coupon belongs to the
  // second.
  EXPECT_EQ(r->IdPago, QStringLiteral("cupon-uni-op-2"));
}

TEST_F(ConfirmarUnicobros, UnaConsultaDelCuponSinRespuestaCuentaMalaPausaYSigue) {
  // The fault strikes after the gateway has answered, so the failed query still consumes one
  // queued answer. That is why three are queued for one effective approval and its verification.
  PruebasHttp::ArmarFalloPeticion("GET", ".*/coupons/.*", 1, TTipoFallo::TiempoAgotadoLectura,
                                  TMomentoFallo::TrasLaRespuesta);
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon("604")});  // the one the seam discards
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon("303")}, 2);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(Peticiones("GET").size(), 3);
  // Bad, then two good answers (the loop's and the verification's).
  EXPECT_EQ(TUnicobrosReal::Calidad().ResultadosConexion(), (std::array<int, 5>{0, 1, 1, 0, 0}));
  // The wait before the first worker; the terminal's cancel; the failed query's pause; the
  // loop's pause after each of its two queries.
  EXPECT_EQ(
      Pausas(),
      (std::vector<TPausa>{
          {kEsperaInicioMs, true}, {1000, false}, {1000, false}, {kPausaEstadoMs, false}, {kPausaEstadoMs, false}}));
}

TEST_F(ConfirmarUnicobros, LaCancelacionSegunElResultadoDelGateway) {
  // Confirmed: the window closes with Cancel while the coupon is still pending.
  Retener(true);
  auto r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(Retenido());
    // The DELETE that clears the terminal at the start has already been served, so this answer
    // goes to the cancel.
    pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":true})"});
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(Peticiones("DELETE").size(), 2);
  EXPECT_EQ(modos, (std::vector<int>{1, 7}));

  // Not confirmed: three attempts 1,000 ms apart, or as many as start within 10 s on the clock;
  // the window stays until the close button, which tries once more and closes.
  pagos->Pagos().OlvidarPeticiones();
  modos.clear();
  r = Mostrar([&](TfrmConfirmarUnicobros& v) {
    ASSERT_TRUE(Retenido());
    // Drops the pauses made while the attempt started, so that the count below covers the cancel
    // alone.
    OlvidarPausas();
    pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})"}, 3);
    QTest::keyClick(&v, Qt::Key_Escape);
    // Checked with no wait: the key handler makes all its attempts on the main thread before
    // keyClick returns.
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
    EXPECT_EQ(v.lblEstado->text(), kCancelarManual);
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.IdIntencionDePago.isEmpty());
    EXPECT_EQ(Peticiones("DELETE").size(), 1 + 3);
    // One pause per attempt, the last included, not just between attempts.
    EXPECT_EQ(PausasPrincipales(1000), 3);

    // The first answer moves the clock 9000 ms and the pause after it adds 1000, which reaches the
    // 10 s limit. The second answer is therefore left in the queue.
    pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})", .AvanceRelojMs = 9000});
    pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})"});
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(Peticiones("DELETE").size(), 1 + 3 + 1) << "no attempt starts after 10 s";
    // Removes that unused refusal, which the close would otherwise receive. The request log is
    // kept, as the total below still counts the earlier attempts.
    pagos->Pagos().Limpiar();
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  // The initial clearing, three attempts from the first Esc, one from the second and one from the
  // close.
  EXPECT_EQ(Peticiones("DELETE").size(), 1 + 3 + 1 + 1);
  EXPECT_EQ(modos, (std::vector<int>{1, 7, 7, 3, 7}));
}

}  // namespace
