// The Payway wait window and its worker against the loopback gateway (tools/pagos-local), offscreen:
// the whole flow to OK after the re-query, a refused or not re-approved payment, the cancel the
// gateway confirms or refuses (also before any payment exists), the close button, a creation
// whose answer was lost and the retry that cancels it before its one new payment, a status query
// that times out, and the window without configuration. The program's clock is fixed and every
// pause is recorded, never waited.
#include "payments/payway/upayway.h"
#include "payments/ui/ufrmconfirmarpayway.h"
#include "payments/ui/uventanaspagos.h"

#include "data/reloj.h"
#include "kit/ureproductorcuadros.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace {

using PruebasHttp::TMomentoFallo;

const char kRutaPagos[] = "/v1/paystore_terminals/terminal_payments/payments";
const char kRutaPago[] = "/v1/paystore_terminals/terminal_payments/payments/[0-9]+";
const char kRutaCancelar[] = "/v1/paystore_terminals/terminal_payments/payments/[^/]*/cancellations";
const char kRutaBusqueda[] = "/v1/paystore_terminals/terminal_payments/payments/searches";
const char kRutaToken[] = "/v1/oauth/accesstoken";
const char kSecreto[] = "secreto-payway-ventana";

// The gateway's status answer with one state.
QByteArray Estado(const char* estado) {
  return QByteArray(R"({"payment_data":{"payment_status":")") + estado +
         R"(","terminal_id":"T-01","batch_number":7,"transaction_receipt":42}})";
}

class ConfirmarPayway : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_cuit = CUITPayway;
    m_terminal = PaywayTerminalID;
    m_id = PaywayClientId;
    m_secreto = PaywayClientSecret;
    m_limpiar = LimpiarOperacionesPendientesPayway;
    CUITPayway = QStringLiteral("20-12345678-6");
    PaywayTerminalID = QStringLiteral("T-01");
    PaywayClientId = QStringLiteral("cliente-ventana");
    PaywayClientSecret = QString::fromLatin1(kSecreto);
    LimpiarOperacionesPendientesPayway = true;
    reloj = std::make_unique<TRelojProveedores>();
    // The demo pays a payment two seconds (of the test clock) after it was put on the terminal.
    TOpcionesDemoPagos opciones;
    opciones.DemoraPagoMs = 2000;
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, opciones);
    TPayway::Calidad().Reiniciar(0);
    TPayway::EstablecerAccessToken(QString());
    pedido.Importe = 1100;
    pedido.CaptionTotal = QStringLiteral("$ 1.100,00");
    pedido.Cuotas = 3;
    pedido.TipoPago = QStringLiteral("CARD");
    pedido.IdTransaccion = QStringLiteral("TX-1");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { difusiones.push_back(l); };
    pedido.MostrarEstado = [this](const QString& t) { estados.push_back(t); };
  }
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    // The registration outlives the test: the next tests find no Payway window.
    RegistrarVentanaPago(TVentanaProveedor::Payway, {});
    InstalarVentanasProveedor(nullptr);
    pagos.reset();
    reloj.reset();
    TPayway::EstablecerAccessToken(QString());
    CUITPayway = m_cuit;
    PaywayTerminalID = m_terminal;
    PaywayClientId = m_id;
    PaywayClientSecret = m_secreto;
    LimpiarOperacionesPendientesPayway = m_limpiar;
    // No log line shows the client secret, a token or the Basic credentials.
    const QString basico =
        QString::fromLatin1((QStringLiteral("cliente-ventana:") + QString::fromLatin1(kSecreto)).toUtf8().toBase64());
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(QLatin1String(kSecreto))) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QLatin1String("token-payway-"))) << linea.toStdString();
        EXPECT_FALSE(linea.contains(basico)) << linea.toStdString();
      }
    EntornoDatos::TearDown();
  }

  // The demo pays a payment this long (test clock) after it was made; until then the gateway's
  // own cancellation undoes it.
  void DemoraDelDemo(int ms) {
    pagos.reset();
    TOpcionesDemoPagos opciones;
    opciones.DemoraPagoMs = ms;
    pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, opciones);
  }
  TPagosLocal& P() { return pagos->Pagos(); }
  QList<TPeticionPagos> Pedidos(const QByteArray& metodo = {}, const QString& patron = {}) {
    return P().Peticiones(QStringLiteral("payway"), metodo, patron);
  }
  void Encolar(const QByteArray& metodo, const char* patron, const QByteArray& cuerpo, int estado = 200) {
    P().Encolar(QStringLiteral("payway"), metodo, QString::fromLatin1(patron), {.Estado = estado, .Cuerpo = cuerpo});
  }
  // The request's place in the record of every request, or -1.
  static int Indice(const QList<TPeticionPagos>& todas, const QByteArray& metodo, const QString& ruta) {
    for (int i = 0; i < todas.size(); ++i)
      if (todas[i].Metodo == metodo &&
          QRegularExpression(QRegularExpression::anchoredPattern(ruta)).match(todas[i].Ruta).hasMatch())
        return i;
    return -1;
  }

  // The window as the checkout opens it (the registered Payway window through the installed
  // factory), run by a runner that shows it, runs Guion on it and waits until it closes (closing
  // it with Cancel after 10 s of real time).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarPago&)>& Guion = {}) {
    InstalarVentanasPagos([&](QDialog& d) {
      d.show();
      auto& v = static_cast<TfrmConfirmarPago&>(d);
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close: " << v.lblEstado->text().toStdString();
        v.Decidir(mrCancel);
      }
      textoFinal = v.lblEstado->text();
      estadoFinal = v.EstadoPago;
      return d.result();
    });
    InstalarVentanaPayway();
    return MostrarVentanaProveedor(TVentanaProveedor::Payway, pedido);
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList difusiones, estados;
  QString textoFinal, estadoFinal;

private:
  QString m_cuit, m_terminal, m_id, m_secreto;
  bool m_limpiar = true;
};

}  // namespace

TEST_F(ConfirmarPayway, ElFlujoCompletoTerminaEnOkTrasLaReconsulta) {
  for (const bool mostrarLimpieza : {true, false}) {
    SCOPED_TRACE(mostrarLimpieza);
    LimpiarOperacionesPendientesPayway = mostrarLimpieza;
    P().OlvidarPeticiones();
    estados.clear();
    modos.clear();
    difusiones.clear();
    const auto r = Mostrar([&](TfrmConfirmarPago& v) {
      EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarPayway"));
      EXPECT_NE(qobject_cast<TfrmConfirmarPayway*>(&v), nullptr);
      EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
      EXPECT_EQ(v.size(), QSize(492, 550));
      EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Esperando confirmación de Payway"));
    });
    ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();

    const auto todas = Pedidos();
    const auto creaciones = Pedidos("POST", kRutaPagos);
    ASSERT_EQ(creaciones.size(), 1);
    // The payment as the window asked it: the amount in cents, the card method, 3 instalments.
    EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("payment_amount":"110000")")) << creaciones[0].Cuerpo.toStdString();
    EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("installments_number":"3")"));
    EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("terminal_operation_method":"CARD")"));
    const QString id = r->IdPago;
    EXPECT_TRUE(creaciones[0].Estado == 201 && !id.isEmpty() && id != QLatin1String("-1")) << id.toStdString();
    // A new token first, then the terminal's pending payments, then the one payment.
    EXPECT_LT(Indice(todas, "GET", kRutaToken), Indice(todas, "POST", kRutaBusqueda));
    EXPECT_LT(Indice(todas, "POST", kRutaBusqueda), Indice(todas, "POST", kRutaPagos));
    // Polled while pending, then asked once more before closing with OK: both last answers paid.
    const auto consultas = Pedidos("GET", kRutaPago);
    ASSERT_GE(consultas.size(), 3);
    for (const auto& c : consultas) EXPECT_TRUE(c.Ruta.endsWith(QLatin1Char('/') + id)) << c.Ruta.toStdString();
    // A pending payment is not asked back to back: the clock moves 250 ms between two queries.
    for (int i = 1; i < consultas.size(); ++i)
      EXPECT_GE(consultas[i - 1].Momento.msecsTo(consultas[i].Momento), qint64(kPausaEstadoMs)) << i;
    EXPECT_EQ(r->Resultado.Estado, QStringLiteral("CONFIRMED"));
    EXPECT_EQ(r->Resultado.Terminal, QStringLiteral("T-01"));
    EXPECT_EQ(r->Resultado.Lote.size(), 3);
    EXPECT_EQ(r->Resultado.Cupon.size(), 4);
    EXPECT_TRUE(r->Resultado.Extra.isEmpty());
    // The main window's status label, only while the setting asks for it.
    const QStringList limpieza =
        mostrarLimpieza ? QStringList{QStringLiteral("Limpiando pagos pendientes..."), QString()} : QStringList{};
    EXPECT_EQ(estados, limpieza);
    // The payment waiting on the terminal put the customer display in its paying mode.
    EXPECT_EQ(modos, std::vector<int>{1});
    EXPECT_EQ(difusiones, QStringList{QString()});
  }
}

TEST_F(ConfirmarPayway, UnPagoRechazadoOQueLaReconsultaNoApruebaTerminaEnCancelar) {
  const struct {
    const char* nombre;
    std::vector<QByteArray> respuestas;  // the status answers, in order
    const char* texto;
    int consultas;
  } casos[] = {
      {"rechazado en la espera", {Estado("DECLINED")}, "Respuesta no esperada: (RECHAZADO)", 1},
      {"error en la espera", {Estado("ERROR")}, "Respuesta no esperada: (RECHAZADO)", 1},
      {"rechazado en la reconsulta",
       {Estado("CONFIRMED"), Estado("DECLINED")},
       "El pago no fue aprobado. Estado: RECHAZADO",
       2},
      {"pendiente en la reconsulta",
       {Estado("APPROVED"), Estado("PAYMENT_REQUEST")},
       "El pago no fue aprobado. Estado: ",
       2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The previous case's payment is paid by now: no pending payment for this one to clear.
    reloj->Avanzar(10000);
    P().Limpiar();
    P().OlvidarPeticiones();
    for (const QByteArray& cuerpo : c.respuestas) Encolar("GET", kRutaPago, cuerpo);
    EXPECT_FALSE(Mostrar().has_value());
    EXPECT_EQ(textoFinal, QString::fromUtf8(c.texto));
    EXPECT_EQ(Pedidos("GET", kRutaPago).size(), c.consultas);
    EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 1);
    EXPECT_TRUE(Pedidos("PUT").isEmpty()) << "a refused payment needs no cancel";
  }
}

TEST_F(ConfirmarPayway, LaCancelacionDeshechaCierraYLaNoDeshechaDejaLaVentanaEnConflicto) {
  DemoraDelDemo(3600 * 1000);
  const struct {
    const char* nombre;
    QByteArray respuesta;  // the cancellation's answer; empty: the gateway's own (pending: UNDONE)
    bool cierra;
  } casos[] = {
      {"deshecho", {}, true},
      {"deshecho automaticamente", R"({"payment_data":{"payment_status":"AUTOMATIC_UNDONE"}})", true},
      {"ya pagado", R"({"payment_data":{"payment_status":"CONFIRMED"}})", false},
      {"sin payment_data", R"({"errors":[]})", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The previous case's payment out of the pending search's day.
    reloj->Avanzar(2 * 24 * 3600 * 1000LL);
    P().OlvidarPeticiones();
    modos.clear();
    // The payment stays pending: every status query answers so.
    P().Encolar(QStringLiteral("payway"), "GET", QString::fromLatin1(kRutaPago), {.Cuerpo = Estado("PAYMENT_REQUEST")},
                1000);
    if (!c.respuesta.isEmpty()) Encolar("PUT", kRutaCancelar, c.respuesta);
    bool quedo = false;
    QString id;
    const auto r = Mostrar([&](TfrmConfirmarPago& v) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !v.IdPago.isEmpty() && !Pedidos("GET", kRutaPago).isEmpty(); }, 5000));
      id = v.IdPago;
      QTest::keyClick(&v, Qt::Key_Escape);
      quedo = v.isVisible();
      if (quedo) {
        EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
        EXPECT_EQ(v.lblEstado->text(),
                  QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo."));
        // The polling goes on while the window stays.
        const int antes = Pedidos("GET", kRutaPago).size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Pedidos("GET", kRutaPago).size() > antes; }, 5000));
        v.close();  // the close button still closes it, after one more cancel
      }
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(quedo, !c.cierra);
    const auto cancelaciones = Pedidos("PUT", kRutaCancelar);
    ASSERT_EQ(cancelaciones.size(), c.cierra ? 1 : 2);
    EXPECT_TRUE(cancelaciones[0].Ruta.contains(QLatin1Char('/') + id + QStringLiteral("/cancellations")));
    const std::vector<int> esperados = c.cierra ? std::vector<int>{1, 7} : std::vector<int>{1, 7, 3, 7};
    EXPECT_EQ(modos, esperados);
    P().Limpiar();
  }
}

TEST_F(ConfirmarPayway, EscAntesDeCrearElPagoCancelaUnIdVacioYLaVentanaQueda) {
  // No token: the worker ends before any payment exists and the window keeps waiting.
  Encolar("GET", kRutaToken, R"({"error":"invalid_client"})");
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pedidos("GET", kRutaToken).isEmpty() && v.Hilo.isNull(); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Inicializando Payway... espere..."));
    EXPECT_FALSE(v.pbGeneral->isHidden());
    EXPECT_TRUE(v.IdPago.isEmpty());
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
    EXPECT_EQ(v.lblEstado->text(),
              QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo."));
    // The close button: mode 3, the cancel once more, closed whatever the gateway says.
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Pedidos("GET", kRutaToken).size(), 1) << "an answer without a token is not asked again";
  EXPECT_TRUE(Pedidos("POST").isEmpty());
  const auto cancelaciones = Pedidos("PUT");
  ASSERT_EQ(cancelaciones.size(), 2);
  EXPECT_TRUE(cancelaciones[0].Ruta.endsWith(QStringLiteral("/payments//cancellations")))
      << cancelaciones[0].Ruta.toStdString();
  EXPECT_EQ(modos, (std::vector<int>{7, 3, 7}));
}

TEST_F(ConfirmarPayway, ElBotonCerrarPoneElModo3YCancelaElPagoPendiente) {
  DemoraDelDemo(3600 * 1000);
  P().Encolar(QStringLiteral("payway"), "GET", QString::fromLatin1(kRutaPago), {.Cuerpo = Estado("PAYMENT_REQUEST")},
              1000);
  QString id;
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.IdPago.isEmpty() && !Pedidos("GET", kRutaPago).isEmpty(); }, 5000));
    id = v.IdPago;
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(modos, (std::vector<int>{1, 3, 7}));
  const auto cancelaciones = Pedidos("PUT", kRutaCancelar);
  ASSERT_EQ(cancelaciones.size(), 1);
  EXPECT_TRUE(cancelaciones[0].Ruta.contains(QLatin1Char('/') + id + QStringLiteral("/cancellations")));
  EXPECT_EQ(cancelaciones[0].Estado, 200);
}

TEST_F(ConfirmarPayway, UnaCreacionSinRespuestaNoSeRepiteYF10CancelaElPendienteAntesDelNuevoPago) {
  // The gateway makes the payment and the answer never arrives.
  P().PerderRespuesta(QStringLiteral("payway"), "POST", QString::fromLatin1(kRutaPagos));
  QString primera, segunda;
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Error: "));
    EXPECT_FALSE(v.lblEstado->isHidden());
    EXPECT_TRUE(v.pbGeneral->isHidden());
    EXPECT_EQ(v.IdPago, QStringLiteral("-1"));
    EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 1) << "a payment that may exist is not sent again";
    primera = v.IdTransaccion;
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::keyClick(&v, Qt::Key_F10);
    segunda = v.IdTransaccion;
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Inicializando Payway... espere..."));
  });
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_EQ(primera, QStringLiteral("TX-1"));
  EXPECT_FALSE(segunda.isEmpty());
  EXPECT_NE(segunda, primera);
  EXPECT_EQ(modos, std::vector<int>{1}) << "only the payment that was made waits for the customer";

  const auto creaciones = Pedidos("POST", kRutaPagos);
  ASSERT_EQ(creaciones.size(), 2);
  EXPECT_TRUE(creaciones[0].Perdida);
  EXPECT_EQ(creaciones[1].Estado, 201);
  // The retry: a new token, the search finds the payment whose answer was lost, cancels it, and
  // only then puts the new one on the terminal.
  const auto cancelaciones = Pedidos("PUT", kRutaCancelar);
  ASSERT_EQ(cancelaciones.size(), 1);
  EXPECT_EQ(cancelaciones[0].Estado, 200);
  const int segundaCreacion = creaciones[1].Numero;
  EXPECT_EQ(Pedidos("GET", kRutaToken).size(), 2);
  EXPECT_EQ(Pedidos("POST", kRutaBusqueda).size(), 2);
  EXPECT_LT(Pedidos("POST", kRutaBusqueda).at(1).Numero, cancelaciones[0].Numero);
  EXPECT_LT(cancelaciones[0].Numero, segundaCreacion);
  // The lost payment was undone: it is the one the gateway's status queries never see paid.
  EXPECT_FALSE(cancelaciones[0].Ruta.contains(QLatin1Char('/') + r->IdPago + QLatin1Char('/')));
  for (const auto& c : Pedidos("GET", kRutaPago)) EXPECT_TRUE(c.Ruta.endsWith(QLatin1Char('/') + r->IdPago));
}

TEST_F(ConfirmarPayway, UnaConsultaQueAgotaSuTiempoCuentaMalPausaYLaEsperaSigue) {
  // The second status query is answered, and the answer lost to a read time-out.
  PruebasHttp::ArmarFalloPeticion("GET",
                                  QStringLiteral("/payway/v1/paystore_terminals/terminal_payments/payments/[0-9]+"), 2,
                                  TTipoFallo::TiempoAgotadoLectura, TMomentoFallo::TrasLaRespuesta);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  const auto consultas = Pedidos("GET", kRutaPago);
  // The failed query counted in the ring like the others, and only it paused 1,000 ms.
  EXPECT_EQ(TPayway::Calidad().IndiceConexion(), consultas.size());
  const auto pausas = reloj->Pausas();
  EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 1000), 1);
  EXPECT_GE(consultas[1].Momento.msecsTo(consultas[2].Momento), qint64(1000 + kPausaEstadoMs));
  EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 1);
}

TEST_F(ConfirmarPayway, SinConfigurarMuestraLaIndicacionYNadaLlegaALaPasarela) {
  const struct {
    const char* nombre;
    std::function<void()> desconfigurar;
  } casos[] = {
      {"terminal en blanco", [] { PaywayTerminalID = QStringLiteral("   "); }},
      {"sin CUIT", [] { CUITPayway.clear(); }},
      {"sin direccion", [] { UrlApiPayway.clear(); }},
  };
  const QString cuit = CUITPayway, url = UrlApiPayway;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    modos.clear();
    c.desconfigurar();
    const auto r = Mostrar([&](TfrmConfirmarPago& v) {
      QTest::qWait(30);
      EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Payway en la "
                                                    "página de configuración de su Empresa."));
      EXPECT_TRUE(v.Hilo.isNull());
      QTest::keyClick(&v, Qt::Key_Escape);  // closes at once, without asking the gateway
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
    EXPECT_EQ(modos, (std::vector<int>{7}));
    EXPECT_TRUE(Pedidos().isEmpty());
    PaywayTerminalID = QStringLiteral("T-01");
    CUITPayway = cuit;
    UrlApiPayway = url;
  }
}

TEST_F(ConfirmarPayway, CapturaEsperandoConConexionInestable) {
  // A connection that answers in time every other query: the ring stays between 40 and 60.
  for (const int r : {1, 0, 1, 0}) TPayway::Calidad().Registrar(r);
  for (int i = 0; i < 500; ++i) {
    P().Encolar(QStringLiteral("payway"), "GET", QString::fromLatin1(kRutaPago), {.Cuerpo = Estado("PAYMENT_REQUEST")});
    P().Encolar(QStringLiteral("payway"), "GET", QString::fromLatin1(kRutaPago),
                {.Cuerpo = Estado("PAYMENT_REQUEST"), .AvanceRelojMs = 5001});
  }
  bool guardada = false;
  Mostrar([&](TfrmConfirmarPago& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Pedidos("GET", kRutaPago).isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblConexion->text() == QStringLiteral("Conexión inestable"); }, 5000));
    EXPECT_FALSE(v.pnlConexion->isHidden());
    EXPECT_FALSE(v.imgMP1->isHidden());
    EXPECT_FALSE(v.lblEsperandoPago->isHidden());
    EXPECT_TRUE(v.imgWifiGrande->isHidden());
    EXPECT_EQ(v.lblTotal->text(), QStringLiteral("$ 1.100,00"));
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_payway"));
    v.close();
  });
  EXPECT_TRUE(guardada);
}

TEST_F(ConfirmarPayway, CerrarMientrasSeLimpianLosPendientesNoDejaElTextoEnLaVentanaPrincipal) {
  // The search of pending payments takes a while; the cashier closes the window meanwhile.
  P().Encolar(QStringLiteral("payway"), "POST", QString::fromLatin1(kRutaBusqueda),
              {.Cuerpo = R"({"total_pages":0,"page_size":10,"content_response":[]})", .DemoraMs = 300});
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !estados.isEmpty(); }, 5000));
    EXPECT_EQ(estados, QStringList{QStringLiteral("Limpiando pagos pendientes...")});
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  // The stopped worker made no payment, and the main window's label was cleared once it ended.
  EXPECT_TRUE(Pedidos("POST", kRutaPagos).isEmpty());
  EXPECT_EQ(estados, (QStringList{QStringLiteral("Limpiando pagos pendientes..."), QString()}));
}
