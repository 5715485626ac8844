// The Mercado Pago Point Plus/Smart wait window and its worker against the loopback orders API
// (pagos-local's demo routes, or answers a test queues), offscreen, through the installed payment
// windows: the order followed through the terminal's states, the endings that refuse it, the
// amount check whose refusal nothing overturns, an order not created or whose answer was lost and
// the retry after it, an order query that times out, and the cashier's cancel with the terminal
// confirming it or not.
#include "payments/ui/ufrmconfirmarmppointplus.h"

#include "kit/ureproductorcuadros.h"
#include "payments/mercadopago/uconfirmarmppointplus.h"
#include "payments/mercadopago/umercadopagopointplus.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/httpcliente_pruebas.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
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
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using PruebasHttp::TMomentoFallo;
using TMP = TMercadoPagoPointPlusReal;

const QString kToken = QStringLiteral("APP_USR-token-pointplus-4b71c2");
const QString kTerminal = QStringLiteral("PAX_A910__SMARTPOS1495357742");
const QString kOtraTerminal = QStringLiteral("NEWLAND_N950__N950NCB801293324");
const char kOrdenes[] = "/v1/orders";
const char kOrden[] = "/v1/orders/[^/]+";
const char kCancelar[] = "/v1/orders/[^/]+/cancel";
const QString kCobroEnCurso = QStringLiteral(
    "Error: Hay un cobro en curso, cancelelo manualmente en el Point presionando la tecla ROJA/INICIO. (");
const QString kNoCancelable = QStringLiteral(
    "El pago enviado no puede ser cancelado. Cancelelo manualmente en el Point presionando la tecla ROJA/INICIO.");

// An order as the service answers it, in a state, with its payment's amount.
QByteArray Orden(const char* estado, const char* importe = "1000.00", const char* id = "ORD-7") {
  return QStringLiteral(R"({"id":"%3","type":"point","status":"%1","transactions":{"payments":[{"id":"PAY-7",)"
                        R"("amount":"%2","status":"%1","payment_method":{"id":"master","installments":3}}]},)"
                        R"("config":{"point":{"terminal_id":"PAX_A910__SMARTPOS1495357742","ticket_number":"T-7"}}})")
      .arg(QLatin1String(estado), QLatin1String(importe), QLatin1String(id))
      .toUtf8();
}

class ConfirmarMPPointPlus : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_urlGuardada = UrlPointMercadoPago;
    mpAccess_token = kToken;
    mpPointPlusDevice = kTerminal;
    paymentIntentId.clear();
    TMP::Calidad().Reiniciar(0);
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    UrlPointMercadoPago = pagos->Pagos().Url(QStringLiteral("mercadopago"));
    // The Mercado Pago media are offered only once the account's API has its address too.
    m_urlApiGuardada = UrlApiMercadoPago;
    UrlApiMercadoPago = UrlPointMercadoPago;
    // Every pause moves the test clock and is recorded; while a test holds the worker, its pause
    // between two reads of the order waits for the test's step, or until the attempt is stopped.
    EstablecerPausa([this](int ms) {
      reloj->Avanzar(ms);
      const bool principal = QThread::currentThread() == qApp->thread();
      std::unique_lock<std::mutex> l(m_cerrojo);
      m_pausas.push_back({ms, principal});
      if (principal || !m_retener || ms != kPausaEstadoMs) return;
      ++m_retenidas;
      ++m_retenciones;
      const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (m_retener && m_pasos == 0 && !UnidadConfirmacion(QStringLiteral("MPPointPlus"))->Detener.load() &&
             std::chrono::steady_clock::now() < limite) {
        l.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        l.lock();
      }
      if (m_pasos > 0) --m_pasos;
      --m_retenidas;
    });
    pedido.Importe = 1000;
    pedido.IdTransaccion = QStringLiteral("TX-0123456789-ABCDEFGHIJ");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { difusiones.push_back(l); };
    InstalarVentanasPagos([this](QDialog& d) { return Ejecutar(d); });
    InstalarVentanaMPPointPlus();
  }
  void TearDown() override {
    Retener(false);
    PruebasHttp::DesarmarFallosPeticion();
    RegistrarVentanaPago(TVentanaProveedor::MPPointPlus, {});
    InstalarVentanasProveedor(nullptr);
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    pagos.reset();
    reloj.reset();  // puts the clock and the pacing back
    UrlPointMercadoPago = m_urlGuardada;
    UrlApiMercadoPago = m_urlApiGuardada;
    mpAccess_token.clear();
    mpPointPlusDevice.clear();
    paymentIntentId.clear();
    TMercadoPagoPointPlus::AccessToken.clear();
    TMP::Calidad().Reiniciar(0);
    EntornoDatos::TearDown();
  }

  // The modal runner: shows the window, runs the test's script on it and waits until it closes
  // (closing it with Cancel after 10 s), noting what it showed last.
  int Ejecutar(QDialog& d) {
    auto* v = qobject_cast<TfrmConfirmarMPPointPlus*>(&d);
    EXPECT_NE(v, nullptr) << "the installed Point Plus window";
    if (!v) return int(mrCancel);
    d.show();
    if (guion) guion(*v);
    if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
      ADD_FAILURE() << "the window did not close";
      v->Decidir(mrCancel);
    }
    textoFinal = v->lblEstado->text();
    estadoFinal = v->EstadoPago;
    importeRecibido = v->ImporteRecibido;
    idPagoFinal = v->IdPago;
    return d.result();
  }
  std::optional<TRespuestaVentanaProveedor> Mostrar(std::function<void(TfrmConfirmarMPPointPlus&)> Guion = {}) {
    guion = std::move(Guion);
    return MostrarVentanaProveedor(TVentanaProveedor::MPPointPlus, pedido);
  }

  void Retener(bool si) {
    std::lock_guard<std::mutex> l(m_cerrojo);
    m_retener = si;
    m_pasos = 0;
  }
  // Waits until the worker sits in its pause after a read of the order.
  bool Retenido() {
    return QTest::qWaitFor(
        [&] {
          std::lock_guard<std::mutex> l(m_cerrojo);
          return m_retenidas > 0 && m_pasos == 0;
        },
        5000);
  }
  // Lets the held worker make one more read and waits until it holds again.
  bool Paso() {
    int antes = 0;
    {
      std::lock_guard<std::mutex> l(m_cerrojo);
      antes = m_retenciones;
      ++m_pasos;
    }
    return QTest::qWaitFor(
        [&] {
          std::lock_guard<std::mutex> l(m_cerrojo);
          return m_retenciones > antes && m_retenidas > 0 && m_pasos == 0;
        },
        5000);
  }
  struct TPausa {
    int Ms = 0;
    bool Principal = false;
    bool operator==(const TPausa&) const = default;
  };
  std::vector<TPausa> Pausas() {
    std::lock_guard<std::mutex> l(m_cerrojo);
    return m_pausas;
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("mercadopago"), metodo, patron);
  }
  // The requests as "METHOD path".
  QStringList Rutas() {
    QStringList r;
    for (const TPeticionPagos& p : Peticiones()) r << QString::fromLatin1(p.Metodo) + QLatin1Char(' ') + p.Ruta;
    return r;
  }
  void Encolar(const QByteArray& metodo, const char* patron, const TRespuestaPagos& r, int veces = 1) {
    pagos->Pagos().Encolar(QStringLiteral("mercadopago"), metodo, QString::fromLatin1(patron), r, veces);
  }
  static QString Texto(const QByteArray& cuerpo, const char* clave) {
    TJsonDocumento doc;
    if (!JsonParsear(cuerpo, doc)) return {};
    return JsonTexto(doc, QString::fromLatin1(clave));
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  TPedidoVentanaProveedor pedido;
  std::function<void(TfrmConfirmarMPPointPlus&)> guion;
  std::vector<int> modos;
  QStringList difusiones;
  QString textoFinal, estadoFinal, idPagoFinal;
  Currency importeRecibido;

private:
  QString m_urlGuardada, m_urlApiGuardada;
  std::mutex m_cerrojo;
  bool m_retener = false;
  int m_pasos = 0;
  int m_retenidas = 0;
  int m_retenciones = 0;  // holds so far
  std::vector<TPausa> m_pausas;
};

TEST_F(ConfirmarMPPointPlus, LaVentanaInstaladaTieneSusTextos) {
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::MPPointPlus));
  TfrmConfirmarMPPointPlus v;
  EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarMPPointPlus"));
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
  EXPECT_EQ(v.size(), QSize(492, 550));
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Esperando confirmación de Mercado Pago Point Plus/Smart"));
  EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Mercado Pago en la "
                                                "página de configuración de su Empresa."));
}

TEST_F(ConfirmarMPPointPlus, SinTokenTerminalODireccionNoSeEnviaNadaYEscCierra) {
  const struct {
    const char* Caso;
    QString Token, Terminal;
    bool Direccion;
  } casos[] = {
      {"sin token", QStringLiteral("  "), kTerminal, true},
      {"sin terminal", kToken, QString(), true},
      {"sin la dirección del servicio", kToken, kTerminal, false},
  };
  const QString url = UrlPointMercadoPago;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mpAccess_token = c.Token;
    mpPointPlusDevice = c.Terminal;
    UrlPointMercadoPago = c.Direccion ? url : QString();
    paymentIntentId = QStringLiteral("ORD-ANTERIOR");
    modos.clear();
    const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
      QTest::qWait(20);
      EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Mercado Pago en "
                                                    "la página de configuración de su Empresa."));
      EXPECT_TRUE(v.Hilo.isNull());
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED")) << "no order exists, nothing to cancel";
    EXPECT_EQ(modos, (std::vector<int>{7}));
  }
  EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(ConfirmarMPPointPlus, LaOrdenSeSigueHastaProcesadaYSeAceptaPorSuMonto) {
  paymentIntentId = QStringLiteral("ORD-ANTERIOR");  // the service no longer has it: counted cancelled
  Encolar("GET", kOrden, {.Cuerpo = Orden("created")});
  Encolar("GET", kOrden, {.Cuerpo = Orden("at_terminal")});
  Encolar("GET", kOrden, {.Cuerpo = Orden("processing")});
  Encolar("GET", kOrden, {.Cuerpo = Orden("processed")}, 2);  // the last read and the verification
  Retener(true);
  QStringList textos;
  const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(Retenido());
    EXPECT_FALSE(v.IdPago.isEmpty());
    EXPECT_EQ(v.IdPago, paymentIntentId) << "the order created is the one the next payment cancels";
    EXPECT_FALSE(v.pbGeneral->isHidden());
    EXPECT_EQ(modos, (std::vector<int>{1}));
    EXPECT_EQ(difusiones, (QStringList{QString()}));
    for (int i = 0; i < 3; ++i) {
      // A stable connection keeps the terminal's instructions in sight.
      EXPECT_FALSE(v.lblEstado->isHidden());
      EXPECT_EQ(v.lblConexion->text(), QStringLiteral("Conexión estable"));
      textos << v.lblEstado->text();
      if (i < 2) {
        ASSERT_TRUE(Paso());
      }
    }
    EXPECT_EQ(v.EstadoPago, QStringLiteral("PROCESSING"));
    EXPECT_EQ(v.IdIntencionDePago, v.IdPago);
    Retener(false);
  });
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_EQ(textos, (QStringList{QStringLiteral("Presione el botón VERDE/COBRAR en el Point para cobrar"),
                                 QStringLiteral("Acerca, inserta o desliza la tarjeta en el lector"),
                                 QStringLiteral("Procesando el pago...")}));
  EXPECT_EQ(importeRecibido, Currency::DesdeDouble(1000));
  EXPECT_EQ(r->IdPago, paymentIntentId);
  EXPECT_TRUE(r->NombreTarjeta.isEmpty());
  EXPECT_EQ(r->Resultado.Cuotas, 3);
  EXPECT_EQ(r->Resultado.Estado, QStringLiteral("processed"));
  EXPECT_EQ(r->Resultado.Terminal, kTerminal);
  EXPECT_DOUBLE_EQ(r->Resultado.MontoAcreditado, 1000);
  // The previous order cancelled, one order, four reads while it is followed, one to verify.
  const QStringList rutas = Rutas();
  ASSERT_EQ(rutas.size(), 7) << rutas.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(rutas[0], QStringLiteral("POST /v1/orders/ORD-ANTERIOR/cancel"));
  EXPECT_EQ(rutas[1], QStringLiteral("POST /v1/orders"));
  for (int i = 2; i < 7; ++i) EXPECT_EQ(rutas[i], QStringLiteral("GET /v1/orders/") + r->IdPago);
  const TPeticionPagos orden = Peticiones("POST", QString::fromLatin1(kOrdenes)).first();
  EXPECT_EQ(Texto(orden.Cuerpo, "external_reference"), pedido.IdTransaccion);
  EXPECT_TRUE(orden.Cuerpo.contains("\"ticket_number\": \"TX-0123456789-ABCDE\"")) << orden.Cuerpo.toStdString();
  EXPECT_TRUE(orden.Cuerpo.contains("\"amount\": \"1000.00\"")) << orden.Cuerpo.toStdString();
  EXPECT_EQ(orden.Cabecera("authorization"), "Bearer " + kToken.toUtf8());
}

TEST_F(ConfirmarMPPointPlus, LosFinalesSinCobroCancelanLaVentana) {
  const struct {
    const char* Estado;
    const char* Verificacion;  // the second read, when the ending asks for one
    const char* Texto;
    bool OlvidaLaOrden;
  } casos[] = {
      {"expired", nullptr, "Respuesta no esperada: (EXPIRED)", false},
      {"failed", nullptr, "Respuesta no esperada: (FAILED)", false},
      {"canceled", nullptr, "El proceso de pago fue cancelado en el Point", true},
      {"action_required", "action_required", "El pago no fue aprobado. Estado: RECHAZADO", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Estado);
    // Each attempt cancels the order the one before left on the demo terminal.
    pagos->Pagos().OlvidarPeticiones();
    Encolar("GET", kOrden, {.Cuerpo = Orden("at_terminal")});
    Encolar("GET", kOrden, {.Cuerpo = Orden(c.Estado)});
    if (c.Verificacion) Encolar("GET", kOrden, {.Cuerpo = Orden(c.Verificacion)});
    // Answers no read may reach: an order charged after its end would be an OK nobody took.
    Encolar("GET", kOrden, {.Cuerpo = Orden("processed")}, 5);
    const auto r = Mostrar();
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(textoFinal, QLatin1String(c.Texto));
    EXPECT_EQ(idPagoFinal.isEmpty(), c.OlvidaLaOrden);
    EXPECT_EQ(Peticiones("GET").size(), c.Verificacion ? 3 : 2) << "nothing is read after the ending";
    pagos->Pagos().Limpiar();
  }
}

TEST_F(ConfirmarMPPointPlus, UnMontoDistintoSeRechazaYNadaLoConvierteEnAceptado) {
  // The order is charged 0.02 short: the verification refuses it, and the worker's later steps
  // cannot turn that into an OK (answers that would approve it stay queued for them).
  Encolar("GET", kOrden, {.Cuerpo = Orden("processed", "999.98")}, 2);
  Encolar("GET", kOrden, {.Cuerpo = Orden("processed", "1000.00")}, 5);
  const auto r = Mostrar();
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(textoFinal.startsWith(QStringLiteral("El monto recibido no coincide con el esperado. Esperado: $")));
  EXPECT_EQ(textoFinal, QStringLiteral("El monto recibido no coincide con el esperado. Esperado: $1000.00, "
                                       "Recibido: $999.98"));
  EXPECT_EQ(Peticiones("GET").size(), 2);
  // A difference below a cent is the same amount.
  pagos->Pagos().Limpiar();
  pagos->Pagos().OlvidarPeticiones();
  Encolar("GET", kOrden, {.Cuerpo = Orden("processed", "1000.004")}, 2);
  const auto ok = Mostrar();
  ASSERT_TRUE(ok.has_value()) << textoFinal.toStdString();
  EXPECT_EQ(importeRecibido, Currency::DesdeDouble(1000.004));
}

TEST_F(ConfirmarMPPointPlus, F10TrasElErrorDeCreacionCancelaLaOrdenAnteriorYEnviaUnaNueva) {
  // The previous payment's order, still on the other terminal.
  TMercadoPagoPointPlus::AccessToken = kToken;
  const TOrdenPointPlus anterior = TMP::CrearOrden(kOtraTerminal, QStringLiteral("REF-ANT"), 10, QStringLiteral("T"));
  ASSERT_TRUE(anterior.Creada);
  ASSERT_EQ(paymentIntentId, anterior.IdOrden);
  pagos->Pagos().OlvidarPeticiones();
  Encolar("POST", kOrdenes,
          {.Estado = 409, .Cuerpo = R"({"errors":[{"code":"busy","message":"Terminal ocupada por otra orden"}]})"});
  QString primera, segunda;
  const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), kCobroEnCurso + QStringLiteral("Terminal ocupada por otra orden)"));
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.pbGeneral->isHidden());
    EXPECT_TRUE(v.IdPago.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.Hilo.isNull(); }, 5000)) << "the worker ends after the failure";
    EXPECT_TRUE(v.isVisible());
    primera = v.IdTransaccion;
    v.actReintentar->trigger();
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Solicitando autorización en Mercado Pago"));
    segunda = v.IdTransaccion;
  });
  // The demo terminal charges the new order once its delay has passed on the test clock.
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_NE(primera, segunda);
  const QList<TPeticionPagos> posts = Peticiones("POST");
  ASSERT_EQ(posts.size(), 4);
  const QString cancelar = QStringLiteral("/v1/orders/") + anterior.IdOrden + QStringLiteral("/cancel");
  EXPECT_EQ(posts[0].Ruta, cancelar);
  EXPECT_EQ(posts[1].Ruta, QStringLiteral("/v1/orders"));
  EXPECT_EQ(posts[2].Ruta, cancelar) << "the retry cancels the order left by the previous payment first";
  EXPECT_EQ(posts[3].Ruta, QStringLiteral("/v1/orders"));
  EXPECT_EQ(Texto(posts[1].Cuerpo, "external_reference"), primera);
  EXPECT_EQ(Texto(posts[3].Cuerpo, "external_reference"), segunda);
  EXPECT_NE(posts[1].Cabecera("x-idempotency-key"), posts[3].Cabecera("x-idempotency-key"));
  EXPECT_EQ(r->IdPago, paymentIntentId);
  EXPECT_NE(r->IdPago, anterior.IdOrden);
}

TEST_F(ConfirmarMPPointPlus, UnaRespuestaPerdidaNoReenviaYElReintentoEncuentraElTerminalOcupado) {
  pagos->Pagos().PerderRespuesta(QStringLiteral("mercadopago"), "POST", QString::fromLatin1(kOrdenes));
  const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_TRUE(v.lblEstado->text().startsWith(kCobroEnCurso)) << v.lblEstado->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.Hilo.isNull(); }, 5000));
    EXPECT_EQ(Peticiones("POST").size(), 1) << "an order that may be on the terminal is not sent again";
    // F10: the order the lost answer left keeps the terminal busy, and the service says so.
    v.EstadoPago.clear();
    v.actReintentar->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), kCobroEnCurso + QStringLiteral("El terminal ya tiene una orden en curso)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.Hilo.isNull(); }, 5000));
    QTest::keyClick(&v, Qt::Key_Escape);  // no order of this window: closes at once
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  const QList<TPeticionPagos> posts = Peticiones("POST");
  ASSERT_EQ(posts.size(), 2) << Rutas().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(posts[0].Perdida);
  EXPECT_EQ(posts[1].Ruta, QStringLiteral("/v1/orders"));
  EXPECT_NE(Texto(posts[0].Cuerpo, "external_reference"), Texto(posts[1].Cuerpo, "external_reference"));
  EXPECT_NE(posts[0].Cabecera("x-idempotency-key"), posts[1].Cabecera("x-idempotency-key"));
  EXPECT_TRUE(Peticiones("GET").isEmpty());
}

TEST_F(ConfirmarMPPointPlus, UnNombreSinResolverMuestraLaPantallaSinConexion) {
  PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_TRUE(v.SinConexion);
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Sin conexión a internet. Por favor reintente."));
    EXPECT_FALSE(v.imgWifiGrande->isHidden());
    EXPECT_TRUE(v.imgMP1->isHidden());
    EXPECT_EQ(v.lblConexion->text(), QStringLiteral("Sin conexión"));
    EXPECT_TRUE(v.IdPago.isEmpty());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  EXPECT_TRUE(Peticiones().isEmpty()) << "the request never left, and there is nothing to cancel";
}

TEST_F(ConfirmarMPPointPlus, UnaLecturaDeLaOrdenSinRespuestaCuentaMalaPausaYSigue) {
  PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/v1/orders/.*", 1, TTipoFallo::TiempoAgotadoLectura,
                                  TMomentoFallo::TrasLaRespuesta);
  Encolar("GET", kOrden, {.Cuerpo = Orden("at_terminal")});  // the one the seam discards
  Encolar("GET", kOrden, {.Cuerpo = Orden("processed")}, 2);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  EXPECT_EQ(Peticiones("GET").size(), 3);
  // Bad, then the two good reads; the slots no payment has reached are still -1.
  EXPECT_EQ(TMP::Calidad().ResultadosConexion(), (std::array<int, 5>{0, 1, 1, -1, -1}));
  // The wait before the worker; the client's pause after the failed read; the loop's pause
  // before it reads again (none after the charged read, which goes straight to the verification).
  EXPECT_EQ(Pausas(), (std::vector<TPausa>{{kEsperaInicioMs, true}, {1000, false}, {kPausaEstadoMs, false}}));
}

TEST_F(ConfirmarMPPointPlus, LaCancelacionSegunLoQueContestaElTerminal) {
  // Confirmed: the order is cancelled and the window closes with Cancel.
  Retener(true);
  auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(Retenido());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  ASSERT_EQ(Peticiones("POST", QString::fromLatin1(kCancelar)).size(), 1);
  EXPECT_TRUE(Peticiones("POST", QString::fromLatin1(kCancelar))[0].Cabecera("x-platform-id").isEmpty());
  EXPECT_EQ(modos, (std::vector<int>{1, 7}));

  // Refused: three attempts, "CONFLICT", the order forgotten and the window open; the next Esc
  // has nothing to cancel and closes it. (The attempt first cancels the order the one above left.)
  pagos->Pagos().OlvidarPeticiones();
  modos.clear();
  Retener(true);
  QString orden;
  const auto CancelacionesDe = [&](const QString& id) {
    return Rutas().count(QStringLiteral("POST /v1/orders/") + id + QStringLiteral("/cancel"));
  };
  r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(Retenido());
    orden = v.IdPago;
    ASSERT_FALSE(orden.isEmpty());
    Encolar("POST", kCancelar,
            {.Estado = 409,
             .Cuerpo = R"({"error":"cannot_cancel_order","message":"The order is processing","status":409})"},
            3);
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
    EXPECT_EQ(v.lblEstado->text(), kNoCancelable);
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.IdPago.isEmpty());
    EXPECT_EQ(CancelacionesDe(orden), 3);
    ASSERT_TRUE(Paso()) << "the worker goes on following the order";
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("AT_TERMINAL"));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(CancelacionesDe(orden), 3) << "the forgotten order is not asked again";
  EXPECT_EQ(modos, (std::vector<int>{1, 7, 7}));
}

TEST_F(ConfirmarMPPointPlus, ElBotonDeCerrarCancelaLaOrdenYCierra) {
  Retener(true);
  const auto r = Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(Retenido());
    // The order stays on the terminal: the cancel is refused, and the window closes all the same.
    Encolar("POST", kCancelar, {.Estado = 409, .Cuerpo = R"({"error":"cannot_cancel_order","status":409})"}, 3);
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Peticiones("POST", QString::fromLatin1(kCancelar)).size(), 3);
  EXPECT_EQ(modos, (std::vector<int>{1, 7, 7}));
}

TEST_F(ConfirmarMPPointPlus, CapturaEsperandoEnElPoint) {
  Retener(true);
  bool guardada = false;
  Mostrar([&](TfrmConfirmarMPPointPlus& v) {
    ASSERT_TRUE(Retenido());
    // The demo terminal shows the order as created for its first second.
    for (int i = 0; i < 10 && v.EstadoPago != QLatin1String("AT_TERMINAL"); ++i) ASSERT_TRUE(Paso());
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Acerca, inserta o desliza la tarjeta en el lector"));
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_mp_pointplus"));
    v.close();
  });
  EXPECT_TRUE(guardada);
}

}  // namespace
