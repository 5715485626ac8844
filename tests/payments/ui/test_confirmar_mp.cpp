// The Mercado Pago QR wait window and its worker against pagos-local's Mercado Pago API, offscreen:
// the till's code shown and the demo's payment accepted with its id; the amount with the cash-out
// asked in one order; the tolerance of 1 on the paid amount; the refusals without a code; the
// in-process states; the manual confirmation; the cancel, Esc and close that delete the till's
// order; the connection panel; the order's lost answers and a poll's time-out; and the kinds not
// offered while the API has no address.
#include "data/currency.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "payments/ui/ufrmconfirmarmp.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/httpcliente.h"
#include "platform/uqr.h"
#include "tests/payments/mercadopago_prueba.h"
#include "tests/support/capturas_prueba.h"

#include <QBuffer>
#include <QFrame>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace {

// The till's order is put under collector, store and till; the delete below names only collector
// and till. Tests count requests by these paths.
const QString kRutaOrden = QStringLiteral("/instore/qr/seller/collectors/123456789/stores/suc3/pos/pv12/orders");
const QString kRutaBorrar = QStringLiteral("/mpmobile/instore/qr/123456789/pv12");
const QString kEnProceso = QStringLiteral("in_process");

// One merchant order of the reference the worker asks for.
QByteArray OrdenComercial(const char* Estado, const char* Detalle, double Pagado, qint64 IdPago = 0) {
  // With IdPago 0 the payments list stays empty, as for an order nobody has paid; otherwise it
  // holds one approved payment with that id.
  QByteArray pagos;
  if (IdPago)
    pagos = R"({"id":)" + QByteArray::number(IdPago) +
            R"(,"status":"approved","date_approved":"2025-06-02T10:00:05.000-03:00"})";
  return R"({"elements":[{"id":55,"status":")" + QByteArray(Estado) + R"(","status_detail":")" + QByteArray(Detalle) +
         R"(","paid_amount":)" + QByteArray::number(Pagado, 'f', 2) + R"(,"payments":[)" + pagos + R"(]}],"total":1})";
}

// Opens the wait window against the local service and keeps what it leaves behind. The display
// callbacks fill modos and avisos, and Mostrar fills the final fields, which hold the last
// window's values until the next call.
class ConfirmarMP : public EntornoMercadoPago {
protected:
  void SetUp() override {
    EntornoMercadoPago::SetUp();
    // Three program-wide settings are kept here and put back in TearDown, since the tests change
    // them and they would otherwise reach the next test.
    m_url = UrlApiMercadoPago;
    m_pagina = UrlConfiguracionEmpresa;
    m_manual = PermitirPagoManualMP;
    UrlConfiguracionEmpresa.clear();
    // Manual confirmation starts off, so a Confirmar button seen without a test turning this on
    // comes from the payment's state and not from the setting.
    PermitirPagoManualMP = false;
    // What the token thread leaves for the window: the till's code and the account's name.
    AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
    AsignarEstadoHTTPQRMercadoPago(200);
    AsignarNombreEmpresaMercadoPago(QStringLiteral("Kiosco Sur MP"));
    pedido.Importe = 1000;
    pedido.ReferenciaExterna = QStringLiteral("VENTA-0001");
    // The numbers show how the wait went: 1 once a code is up, 7 when the window ends without a
    // payment. A paid sale leaves {1}, a cancelled one {1, 7}.
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { avisos << l; };
  }
  void TearDown() override {
    InstalarAbrirDireccion({});
    UrlConfiguracionEmpresa = m_pagina;
    PermitirPagoManualMP = m_manual;
    EntornoMercadoPago::TearDown();
    UrlApiMercadoPago = m_url;
  }

  // The window as the checkout opens it, run by a runner that shows it, runs Guion on it and
  // waits until it closes (closing it with Cancel after 10 s).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarMP&)>& Guion = {}) {
    // The cast holds because the local registry below creates no other kind of window.
    TVentanasPagos ventanas([&](QDialog& d) {
      d.show();
      auto& v = static_cast<TfrmConfirmarMP&>(d);
      if (Guion) Guion(v);
      // A failed ASSERT inside Guion only leaves Guion, with the window still open. This limit
      // then closes it with Cancel, so the test fails and does not hang.
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      // The caller of ventanas.Mostrar gets only the optional answer, so the window's own state is
      // copied here, while the runner still holds the dialog.
      textoFinal = v.lblEstado->text();
      codigoFinal = v.CodigoOperacion;
      referenciaFinal = v.ReferenciaExterna;
      estadoFinal = v.EstadoOrden;
      aprobadoFinal = v.ImporteAprobado;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::MercadoPagoQR, [](QWidget* padre) { return new TfrmConfirmarMP(padre); });
    return ventanas.Mostrar(TVentanaProveedor::MercadoPagoQR, pedido);
  }
  // Asks for both the window's own state and the visible picture, as the two can differ: a code
  // can be known while the connection panel hides it.
  static bool EsperarCodigo(TfrmConfirmarMP& v) {
    return QTest::qWaitFor([&] { return v.CodigoALaVista() && v.BarcodeQR->isVisible(); }, 5000);
  }
  static bool EsperarTexto(TfrmConfirmarMP& v, const QString& Texto) {
    // The label must also be visible, since it carries a text from the design even while hidden.
    return QTest::qWaitFor([&] { return v.lblEstado->isVisible() && v.lblEstado->text() == Texto; }, 5000);
  }
  int Borrados() { return Peticiones("DELETE", kRutaBorrar).size(); }
  // The merchant orders the fake keeps for a reference, read as anyone with the token would.
  QByteArray OrdenesDe(const QString& Referencia) {
    // Goes straight to the service with its own client, past the window and its worker, so the
    // result is what the service holds and not what the window believes.
    TPeticionHttp p;
    p.Url = pagos->Pagos().Url(kProveedor) + QStringLiteral("/merchant_orders?external_reference=") + Referencia;
    p.Cabeceras = {{"Authorization", "Bearer " + kToken.toUtf8()}};
    return THttpCliente().Enviar(p).Cuerpo;
  }

  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList avisos;
  QString textoFinal, codigoFinal, referenciaFinal, estadoFinal;
  double aprobadoFinal = 0;

private:
  QString m_url, m_pagina;
  bool m_manual = false;
};

TEST_F(ConfirmarMP, ElCodigoDeLaCajaSeMuestraYElPagoDelDemoCierraConSuId) {
  QString titulo;
  const auto r = Mostrar([&](TfrmConfirmarMP& v) {
    EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarMP"));
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Escaneá y pagá\r\ndesde tu celular"));
    // From here the script does nothing to end the wait: the demo service approves the order by
    // itself and the window closes on that answer.
    ASSERT_TRUE(EsperarCodigo(v));
    titulo = v.windowTitle();
    EXPECT_EQ(v.NombreCuentaMP, QStringLiteral("Kiosco Sur MP"));
    EXPECT_EQ(v.lblEmpresa->text(), QStringLiteral("Kiosco Sur MP"));
    EXPECT_TRUE(v.lblEsperandoPago->isVisible());
    EXPECT_EQ(v.lblEsperandoPago->text(), QStringLiteral("Esperando Aprobación del Pago"));
    EXPECT_FALSE(v.lblEstado->isVisible());
    EXPECT_FALSE(v.BarcodeQR->pixmap().isNull());
    EXPECT_FALSE(v.Footer->Guardar->isVisible());
    // F10 is "Ok" with no command: no second attempt, so no second order.
    QTest::keyClick(&v, Qt::Key_F10);
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(titulo, QStringLiteral("Esperando pago para Kiosco Sur MP"));
  // The order went to this branch's till for the sale's amount, under the worker's own reference,
  // which replaced the sale's.
  const QList<TPeticionPagos> orden = Peticiones("PUT", kRutaOrden);
  // One PUT in total also proves that the F10 pressed in the script started no second order.
  ASSERT_EQ(orden.size(), 1);
  EXPECT_TRUE(orden[0].Cuerpo.contains(R"("total_amount":1000.0000)")) << orden[0].Cuerpo.toStdString();
  EXPECT_FALSE(orden[0].Cuerpo.contains("cash_out"));
  EXPECT_NE(referenciaFinal, pedido.ReferenciaExterna);
  // The reference sent to the service is the one the window ends with; the later lookup of the
  // order by referenciaFinal depends on that.
  EXPECT_TRUE(orden[0].Cuerpo.contains(referenciaFinal.toUtf8()));
  // The payment id the fake gave, the order's state and amount, handed back to the payment window.
  EXPECT_TRUE(OrdenesDe(referenciaFinal).contains(R"("payments":[{"id":)" + r->IdPago.toUtf8()));
  // Needed beside the check above: with an empty id that search would match any payment at all.
  EXPECT_FALSE(r->IdPago.isEmpty());
  EXPECT_EQ(codigoFinal, r->IdPago);
  EXPECT_EQ(estadoFinal, QStringLiteral("closed"));
  EXPECT_EQ(r->Resultado.Estado, QStringLiteral("closed"));
  EXPECT_DOUBLE_EQ(aprobadoFinal, 1000);
  EXPECT_DOUBLE_EQ(r->Resultado.MontoAcreditado, 1000);
  // Only the 1 of the code shown; a 7 after it would mean the window had also gone through its
  // unpaid ending.
  EXPECT_EQ(modos, std::vector<int>{1});
  EXPECT_EQ(avisos, QStringList{QStringLiteral("MP Pagar")});
  EXPECT_EQ(Borrados(), 0) << "a paid order is not deleted";
}

TEST_F(ConfirmarMP, ConCashOutElTotalYLaOrdenLlevanLaSuma) {
  pedido.ImporteCashOut = 200;
  QString total;
  const auto r = Mostrar([&](TfrmConfirmarMP& v) {
    total = v.lblTotal->text();
    EXPECT_DOUBLE_EQ(v.ImporteVenta, 1000);
    EXPECT_DOUBLE_EQ(v.ImporteCashOut, 200);
  });
  // The expected text is built with the program's own money functions, so the test fixes the sum,
  // 1000 + 200 = 1200, and not the separators.
  EXPECT_EQ(total, AgregarSimboloMoneda(CurrencyATextoConMiles(2, Currency::DesdeDouble(1200))));
  const QList<TPeticionPagos> orden = Peticiones("PUT", kRutaOrden);
  ASSERT_EQ(orden.size(), 1);
  EXPECT_TRUE(orden[0].Cuerpo.contains(R"("total_amount":1200.0000)")) << orden[0].Cuerpo.toStdString();
  EXPECT_TRUE(orden[0].Cuerpo.contains(R"("cash_out":{"amount":200.0000})")) << orden[0].Cuerpo.toStdString();
  // The fake's payment is of the whole order: 1200 answers for 1000 plus 200.
  ASSERT_TRUE(r.has_value());
  // The approved amount is compared with sale plus cash-out. Measured against the 1000 of the sale
  // alone, 1200 would be 200 off and refused.
  EXPECT_DOUBLE_EQ(aprobadoFinal, 1200);
}

TEST_F(ConfirmarMP, ElMontoPagadoSeAceptaDentroDeUnPesoDeLoPedido) {
  const struct {
    double Pagado;
    bool Aceptado;
  } casos[] = {{999.50, true}, {1000.99, true}, {998.90, false}, {1001.00, false}, {0, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Pagado);
    // Requests pile up across the cases of one test, and the counts below are meant for this case
    // alone.
    pagos->Pagos().OlvidarPeticiones();
    // The pattern ends in .* because the worker's query carries the reference after the path. The
    // queued answer is a closed order, so only the amount decides the case.
    Encolar("GET", QStringLiteral("/merchant_orders.*"), Json(OrdenComercial("closed", "accredited", c.Pagado, 4242)));
    QList<TSolicitudMensaje> mensajes;
    // The hook takes the place of the message box, which would otherwise wait for a click, and
    // keeps the text for the checks below.
    InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
      mensajes << s;
      return TBoton::Ok;
    });
    bool abierta = false, codigoOculto = false;
    const auto r = Mostrar([&](TfrmConfirmarMP& v) {
      // An accepted amount closes the window without help, so there is nothing for the script to
      // do.
      if (c.Aceptado) return;
      ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes.isEmpty(); }, 5000));
      // The message is noted before the window has finished with the refusal; this pause lets the
      // rest of its events run, so the two values read next are the settled ones.
      QTest::qWait(50);
      abierta = v.isVisible();
      codigoOculto = v.pnlBarCode->isHidden();
      // The worker is stopped before the count, so a poll cannot arrive between the two and change
      // it.
      v.DetenerHilo();
      EXPECT_EQ(Peticiones("GET", QStringLiteral("/merchant_orders.*")).size(), 1)
          << "a closed order is not polled again";
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_EQ(r.has_value(), c.Aceptado);
    if (c.Aceptado) {
      EXPECT_EQ(r->IdPago, QStringLiteral("4242"));
      EXPECT_TRUE(mensajes.isEmpty());
      continue;
    }
    EXPECT_TRUE(abierta) << "the window waits for the cashier";
    EXPECT_TRUE(codigoOculto);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Advertencia"));
    // The same text is expected in the message box and, after it is dismissed, in the window's
    // label, so the cashier can still read both amounts.
    const QString esperado =
        QStringLiteral(
            "Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.\r\n"
            "El monto solicitado fué de $%1 y el monto aprobado fué de $%2.\r\n"
            "El comprobante de venta no se confirmará como pagado.")
            .arg(FormatearImporte(1000), FormatearImporte(c.Pagado));
    EXPECT_EQ(mensajes[0].Texto, esperado);
    EXPECT_EQ(textoFinal, esperado);
    EXPECT_EQ(Borrados(), 1) << "the cancel after the refusal deletes the order";
  }
}

// Without a till address the stored HTTP status picks the advice: 0 blames the internet
// connection, 400 the link with the account, 500 gives no advice. With an address, the refused
// order gives the short text.
TEST_F(ConfirmarMP, SinCodigoLaVentanaExplicaPorQueYNoLoMuestra) {
  const struct {
    const char* Caso;
    bool Direccion;
    int Estado;
    bool FallaOrden;
    const char* Texto;
  } casos[] = {
      {"sin dirección ni red", false, 0, false,
       "Solicitud de pago rechazada. No podemos conectarnos con Mercado Pago. Revise su conexión a internet."},
      {"sin dirección, 400", false, 400, false,
       "Solicitud de pago rechazada. No podemos conectarnos con Mercado Pago. Revise la vinculación con Mercado Pago."},
      {"sin dirección, 500", false, 500, false,
       "Solicitud de pago rechazada. No podemos conectarnos con Mercado Pago."},
      {"con dirección, la orden rechazada", true, 200, true, "Solicitud de pago rechazada"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().OlvidarPeticiones();
    // No address is an empty text here, so the first three cases never have a picture to show and
    // differ only in the status set next.
    AsignarURLQRMercadoPago(c.Direccion ? pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png") : QString());
    AsignarEstadoHTTPQRMercadoPago(c.Estado);
    // Queued three times, so a repeated PUT meets the same refusal and not the demo's normal
    // acceptance.
    if (c.FallaOrden) Encolar("PUT", kRutaOrden, Json(R"({"error":"bad_request"})", 400), 3);
    modos.clear();
    const auto r = Mostrar([&](TfrmConfirmarMP& v) {
      ASSERT_TRUE(EsperarTexto(v, QString::fromUtf8(c.Texto)));
      EXPECT_TRUE(v.pnlBarCode->isHidden());
      EXPECT_FALSE(v.CodigoALaVista());
      EXPECT_FALSE(v.lblEsperandoPago->isVisible());
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    // A lone 7, against the {1, 7} of a cancel with the code up.
    EXPECT_EQ(modos, std::vector<int>{7}) << "the customer display never showed a code to pay";
  }
}

// The order's detail chooses the wording, and an unknown one such as "otro" falls back to the
// general text. The window must treat this state as a pause and not as an answer, so it keeps
// polling.
TEST_F(ConfirmarMP, UnPagoEnProcesoMuestraSuTextoYConfirmarYLaEsperaSigue) {
  const struct {
    const char* Detalle;
    const char* Texto;
  } casos[] = {
      {"pending_contingency", "El pago está siendo procesado (puede demorar hasta 2 días)"},
      {"offline_process", "El pago está siendo procesado offline."},
      {"pending_review_manual", "El pago está siendo revisado"},
      {"otro", "El pago está siendo procesado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Detalle);
    pagos->Pagos().OlvidarPeticiones();
    // One answer only: paid 0, no payment in the list. Once it is used up the demo replies by
    // itself.
    Encolar("GET", QStringLiteral("/merchant_orders.*"), Json(OrdenComercial("in_process", c.Detalle, 0)));
    bool confirmar = false, codigoOculto = false;
    // The script does not close the window, so reaching the end proves that the in-process answer
    // did not stop the polling.
    const auto r = Mostrar([&](TfrmConfirmarMP& v) {
      ASSERT_TRUE(EsperarTexto(v, QString::fromUtf8(c.Texto)));
      // Read now and checked after Mostrar, because the approval that follows closes the window.
      confirmar = v.Footer->Guardar->isVisible();
      codigoOculto = v.pnlBarCode->isHidden();
      EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("Confirmar"));
    });
    EXPECT_TRUE(confirmar) << "shown without PermitirPagoManualMP";
    EXPECT_TRUE(codigoOculto);
    // The next polls reach the demo's own answer: the payment approved after all.
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->IdPago.isEmpty());
    // More than one poll: the queued in-process answer, then at least one more that found the
    // payment.
    EXPECT_GT(Peticiones("GET", QStringLiteral("/merchant_orders.*")).size(), 1);
  }
}

TEST_F(ConfirmarMP, ConfirmarAManoSoloConElAjusteYUnaEntradaCanceladaVuelveALaEspera) {
  // Resetting first destroys the old service before the next is built; the assignment alone would
  // have both alive at once. A delay of 3600000 ms, one hour on the test clock, keeps the demo
  // from paying while the test works on the open window.
  pagos.reset();
  pagos =
      std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  // SetUp pointed these at the service just destroyed, so the API address and the code's address
  // must both be set again.
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));

  // Off: the timer's end shows nothing.
  bool visible = true;
  Mostrar([&](TfrmConfirmarMP& v) {
    // The button is held back for 20 s. The tests call the timer's handler directly and so do not
    // have to wait for it.
    EXPECT_EQ(v.TimerConfirmarManual->interval(), 20000);
    EXPECT_TRUE(v.TimerConfirmarManual->isActive());
    ASSERT_TRUE(EsperarCodigo(v));
    v.TimerConfirmarManualTimer();
    visible = v.Footer->Guardar->isVisible();
    // The timer fires once: it stops even when the setting is off and nothing was shown.
    EXPECT_FALSE(v.TimerConfirmarManual->isActive());
    v.close();
  });
  EXPECT_FALSE(visible);

  // On: shown at the timer; an input cancelled stays in the wait, then empty and typed codes.
  PermitirPagoManualMP = true;
  // An empty code still confirms, under the fixed id MANUAL, and a typed one loses its outer
  // blanks: "  98765  " becomes 98765.
  const struct {
    const char* Codigo;
    const char* Esperado;
  } casos[] = {{"", "MANUAL"}, {"  98765  ", "98765"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    pagos->Pagos().OlvidarPeticiones();
    avisos.clear();
    QList<TSolicitudTexto> preguntas;
    // The first click meets a cancelled question, the second an answered one; the script flips
    // this flag between them.
    bool cancelar = true;
    InstalarGanchoTexto([&](const TSolicitudTexto& s) -> std::optional<QString> {
      preguntas << s;
      // nullopt stands for a cancelled question and an empty text for an accepted blank. The
      // window must tell them apart, since the blank one is a payment.
      if (cancelar) return std::nullopt;
      return QString::fromUtf8(c.Codigo);
    });
    const auto r = Mostrar([&](TfrmConfirmarMP& v) {
      ASSERT_TRUE(EsperarCodigo(v));
      v.TimerConfirmarManualTimer();
      ASSERT_TRUE(v.Footer->Guardar->isVisible());
      QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
      EXPECT_TRUE(v.isVisible()) << "a cancelled input is no payment";
      EXPECT_FALSE(v.Decidida());
      // Counted after the cancelled question, so any growth comes from polls made once the window
      // was back in its wait.
      const int antes = Peticiones("GET", QStringLiteral("/merchant_orders.*")).size();
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return Peticiones("GET", QStringLiteral("/merchant_orders.*")).size() > antes; }, 5000))
          << "the wait goes on";
      cancelar = false;
      QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->IdPago, QString::fromUtf8(c.Esperado));
    EXPECT_EQ(codigoFinal, QString::fromUtf8(c.Esperado));
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[0].Titulo, QStringLiteral("Mercado Pago"));
    EXPECT_EQ(preguntas[0].Texto, QStringLiteral("Ingrese el código de operación:"));
    // The confirm notice goes out at each click, before the answer is known, so the cancelled
    // question leaves one too.
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("MP Pagar"), QStringLiteral("MP Confirmar"),
                                   QStringLiteral("MP Confirmar")}));
    EXPECT_EQ(Borrados(), 0) << "a confirmed payment keeps its order";
  }
}

// The question runs its own event loop, so an approval can arrive while the cashier types. The
// first decision must stand: the typed 123 may not replace the service's id.
TEST_F(ConfirmarMP, UnPagoAprobadoMientrasSeEscribeElCodigoConservaElIdDeMercadoPago) {
  PermitirPagoManualMP = true;
  // Filled in by the script before it clicks, because the hook runs inside that click and needs
  // the window.
  TfrmConfirmarMP* ventana = nullptr;
  InstalarGanchoTexto([&](const TSolicitudTexto&) -> std::optional<QString> {
    // The polls go on behind the question until the demo's payment decides the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Decidida(); }, 5000));
    return QStringLiteral("123");
  });
  const auto r = Mostrar([&](TfrmConfirmarMP& v) {
    ventana = &v;
    ASSERT_TRUE(EsperarCodigo(v));
    v.TimerConfirmarManualTimer();
    QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_NE(r->IdPago, QStringLiteral("123"));
  EXPECT_TRUE(OrdenesDe(referenciaFinal).contains(R"("payments":[{"id":)" + r->IdPago.toUtf8()));
}

// Each way out must delete the order, or a customer could still pay a sale the cashier gave up.
// Esc and the footer button announce the cancel; closing the window does not, but makes one pause
// of 100.
TEST_F(ConfirmarMP, CancelarEscYCerrarBorranLaOrdenDeLaCaja) {
  pagos.reset();
  pagos =
      std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  const struct {
    const char* Caso;
    std::function<void(TfrmConfirmarMP&)> Accion;
    QStringList Avisos;
    bool PausaDeCierre;
  } casos[] = {
      {"Esc",
       [](TfrmConfirmarMP& v) { QTest::keyClick(&v, Qt::Key_Escape); },
       {QStringLiteral("MP Pagar"), QStringLiteral("MP Cancelar")},
       false},
      {"Cancelar del pie",
       [](TfrmConfirmarMP& v) { QTest::mouseClick(v.Footer->Cancelar, Qt::LeftButton); },
       {QStringLiteral("MP Pagar"), QStringLiteral("MP Cancelar")},
       false},
      {"cierre de la ventana", [](TfrmConfirmarMP& v) { v.close(); }, {QStringLiteral("MP Pagar")}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().OlvidarPeticiones();
    modos.clear();
    avisos.clear();
    // The clock's pauses also pile up, and the count of those equal to 100 has to be of this case
    // only.
    reloj->OlvidarPausas();
    const auto r = Mostrar([&](TfrmConfirmarMP& v) {
      ASSERT_TRUE(EsperarCodigo(v));
      c.Accion(v);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(Borrados(), 1);
    EXPECT_EQ(modos, (std::vector<int>{1, 7}));
    EXPECT_EQ(avisos, c.Avisos);
    const std::vector<int> p = reloj->Pausas();
    EXPECT_EQ(std::count(p.begin(), p.end(), 100), c.PausaDeCierre ? 1 : 0);
    // The order the customer could have paid no longer is: the demo never approves it.
    const QList<TPeticionPagos> orden = Peticiones("PUT", kRutaOrden);
    ASSERT_EQ(orden.size(), 1);
    // Taken from the body that was sent, because the worker's own reference replaces the
    // VENTA-0001 of the request.
    const QString referencia =
        QJsonDocument::fromJson(orden[0].Cuerpo)[QStringLiteral("external_reference")].toString();
    // Moves the test clock past the full payment delay. An order still standing would now be
    // approved, so "opened" shows that the delete took effect.
    reloj->Avanzar(3600000);
    EXPECT_TRUE(OrdenesDe(referencia).contains(R"("status":"opened")")) << OrdenesDe(referencia).toStdString();
  }
}

TEST_F(ConfirmarMP, SinTokenNadaSeBorraYSinCredencialesNadaEmpieza) {
  // A client id and secret without a token yet: the window starts, the worker refuses.
  AsignarTokenMercadoPago(QString(), QString());
  // A client id and secret are enough for the window to start its worker; the missing token is
  // found only there, before any request.
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  auto r = Mostrar([&](TfrmConfirmarMP& v) {
    ASSERT_TRUE(EsperarTexto(v, QStringLiteral("No se puede obtener la autorización de Mercado Pago. Verifique si "
                                               "tiene Internet o sus credenciales de acceso.")));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  // Not even a delete: Esc had no order to take back and no token to ask with.
  EXPECT_TRUE(Peticiones().isEmpty());

  // Nothing at all: the design text and the link to the account page stay; nothing starts.
  mpClient_id.clear();
  mpClient_secret.clear();
  UrlConfiguracionEmpresa = QStringLiteral("https://cuenta.example/empresa");
  QList<QUrl> abiertas;
  // Notes the address and reports success in place of opening a browser.
  InstalarAbrirDireccion([&](const QUrl& u) {
    abiertas << u;
    return true;
  });
  r = Mostrar([&](TfrmConfirmarMP& v) {
    // Gives a worker started by mistake the time to change the text, so the next check is not
    // passed merely by being early.
    QTest::qWait(50);
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Mercado Pago en la "
                                                  "página de configuración de su Empresa."));
    EXPECT_TRUE(v.lblEmpresa->isVisible());
    QTest::mouseClick(v.lblEmpresa, Qt::LeftButton);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(abiertas, QList<QUrl>{QUrl(QStringLiteral("https://cuenta.example/empresa"))});
  EXPECT_TRUE(Peticiones().isEmpty());

  // Without the page's address the link is not offered.
  UrlConfiguracionEmpresa.clear();
  r = Mostrar([&](TfrmConfirmarMP& v) {
    EXPECT_FALSE(v.lblEmpresa->isVisible());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  // Still the one address from the step before; the window without a link opened nothing more.
  EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(ConfirmarMP, ElPanelDeConexionSegunLaCalidad) {
  pagos.reset();
  pagos =
      std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  // At 0, 20 and 30 the panel takes the place of the code; at 50 and 75 it warns beside a code
  // that can still be paid; at 80 it is gone. The limits themselves lie somewhere between 30 and
  // 50 and between 75 and 80.
  const struct {
    double Calidad;
    const char* Texto;
    bool Panel, Codigo;
  } casos[] = {
      {0, "SIN Conexión", true, false},           {20, "Problemas de Conexión", true, false},
      {30, "Problemas de Conexión", true, false}, {50, "Conexión Inestable", true, true},
      {75, "Conexión Inestable", true, true},     {80, "", false, true},
  };
  Mostrar([&](TfrmConfirmarMP& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    v.DetenerHilo();  // the worker's own polls would overwrite the panel
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Calidad);
      v.ActualizarConexionMP(c.Calidad);
      EXPECT_EQ(v.lblConexion->text(), QString::fromUtf8(c.Texto));
      EXPECT_EQ(v.pnlConexion->isVisible(), c.Panel);
      EXPECT_EQ(v.BarcodeQR->isVisible(), c.Codigo);
      EXPECT_EQ(v.lblEsperandoPago->isVisible(), c.Codigo);
      // The large picture fills the room of the hidden code, so exactly one of the two is visible
      // in each case.
      EXPECT_EQ(v.imgWifiGrande->isVisible(), !c.Codigo);
    }
    QTest::keyClick(&v, Qt::Key_Escape);
  });
}

TEST_F(ConfirmarMP, UnaRespuestaPerdidaDeLaOrdenNoHacePagarDosVeces) {
  // Acted on, its answer lost: the retried PUT finds the till's same order, one payment.
  pagos->Pagos().PerderRespuesta(kProveedor, "PUT", kRutaOrden);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  const QList<TPeticionPagos> puestas = Peticiones("PUT", kRutaOrden);
  ASSERT_EQ(puestas.size(), 2);
  EXPECT_TRUE(puestas[0].Perdida);
  // Equal bodies mean the retry carried the same reference, which is why the service finds its
  // existing order and does not open another.
  EXPECT_EQ(puestas[0].Cuerpo, puestas[1].Cuerpo);
  EXPECT_TRUE(OrdenesDe(referenciaFinal).contains(R"("total":1})")) << OrdenesDe(referenciaFinal).toStdString();

  // Lost on every attempt: no order known, the refusal, no code.
  pagos->Pagos().OlvidarPeticiones();
  TRespuestaPagos perdida;
  perdida.Perder = true;
  // Three lost answers use up the worker's attempts; with fewer, a later PUT would get through and
  // show the code.
  Encolar("PUT", kRutaOrden, perdida, 3);
  const auto r2 = Mostrar([&](TfrmConfirmarMP& v) {
    ASSERT_TRUE(EsperarTexto(v, QStringLiteral("Solicitud de pago rechazada")));
    EXPECT_TRUE(v.pnlBarCode->isHidden());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r2.has_value());
  // The requests of the first part were forgotten, so these are the three attempts of this window:
  // it gives up after them.
  EXPECT_EQ(Peticiones("PUT", kRutaOrden).size(), 3);
}

TEST_F(ConfirmarMP, UnaConsultaAgotadaCuentaMalYLaEsperaSigue) {
  // Paid 1.5 s after it is asked, so the ring still holds the first poll's outcome at the end.
  pagos.reset();
  pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 1500});
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  // The fault strikes after the response, so the service has seen and counted the poll even though
  // the client reads a time-out. That is why two GETs are expected below.
  PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/merchant_orders.*", 1, TTipoFallo::TiempoAgotadoLectura,
                                  PruebasHttp::TMomentoFallo::TrasLaRespuesta);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  // A failed poll is kept as 0 in the ring of recent results. The search covers every slot, as the
  // position depends on how many results came before.
  const auto ranuras = tMercadoPago::Calidad().ResultadosConexion();
  EXPECT_NE(std::find(ranuras.begin(), ranuras.end(), 0), ranuras.end()) << "the time-out counted bad";
  // The failed read, then the query again after the client's pause on a bad result, which finds
  // the order paid.
  const QList<TPeticionPagos> g = Peticiones("GET", QStringLiteral("/merchant_orders.*"));
  ASSERT_EQ(g.size(), 2);
  // The two polls are 1000 ms apart on the service's record, the pause after a failed read.
  EXPECT_EQ(g[0].Momento.msecsTo(g[1].Momento), 1000);
}

TEST_F(ConfirmarMP, SinDireccionDeLaApiLosMediosDeMercadoPagoNoEstanInstalados) {
  // The runner answers Ok at once, so a window opened by mistake would come back as a payment and
  // fail the has_value check.
  TVentanasPagos ventanas([](QDialog&) { return int(mrOk); });
  int creadas = 0;
  const TVentanaProveedor tipos[] = {TVentanaProveedor::MercadoPagoQR, TVentanaProveedor::MPPoint,
                                     TVentanaProveedor::MPPointPlus, TVentanaProveedor::MPTransferencia};
  for (TVentanaProveedor t : tipos)
    ventanas.Registrar(t, [&](QWidget* padre) {
      ++creadas;
      return new TfrmConfirmarMP(padre);
    });
  for (TVentanaProveedor t : tipos) EXPECT_TRUE(ventanas.Instalada(t)) << int(t);
  // Blanks alone count as no address, and the kinds registered above turn unavailable without
  // being registered again.
  UrlApiMercadoPago = QStringLiteral("  ");
  for (TVentanaProveedor t : tipos) {
    EXPECT_FALSE(ventanas.Instalada(t)) << int(t);
    EXPECT_FALSE(ventanas.Mostrar(t, pedido).has_value());
  }
  EXPECT_EQ(creadas, 0) << "no window, no request";
  EXPECT_TRUE(Peticiones().isEmpty());

  // The registration the program calls.
  InstalarVentanasPagos([](QDialog&) { return int(mrCancel); });
  InstalarVentanaMercadoPagoQR();
  EXPECT_FALSE(VentanaProveedorInstalada(TVentanaProveedor::MercadoPagoQR));
  // The address is looked at when the question is asked and not at registration: the same entry is
  // available as soon as it is set.
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::MercadoPagoQR));
  // Takes the program-wide registry away again, so the next test does not find these windows
  // installed.
  InstalarVentanasProveedor(nullptr);
}

TEST_F(ConfirmarMP, CapturaConElCodigoALaVista) {
  pagos.reset();
  pagos =
      std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  // A real symbol in place of the fake's one-pixel picture.
  QByteArray png;
  // The picture is written as PNG into memory and queued as the answer for the code's address, so
  // the window loads it the same way as the till's code.
  QBuffer flujo(&png);
  flujo.open(QIODevice::WriteOnly);
  GenerarQRBitmap(QStringLiteral("https://mpago.example/qr/pv12"), 240).save(&flujo, "PNG");
  TRespuestaPagos imagen;
  imagen.Cuerpo = png;
  imagen.TipoContenido = "image/png";
  Encolar("GET", QStringLiteral("/qr/.*"), imagen);
  // With a cash-out the captured total is the sum, 1200.
  pedido.ImporteCashOut = 200;
  bool guardada = false;
  Mostrar([&](TfrmConfirmarMP& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    // Captured while the code is up; the outcome is checked after the window has closed, so a
    // failed capture does not leave it open.
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_mp_qr"));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_mp_qr")).toStdString();
}

}  // namespace
