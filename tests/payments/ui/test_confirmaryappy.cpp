// The Yappy wait window and its worker against the loopback Yappy API, offscreen: the demo's code
// paid to OK with its transaction as the payment id; the final states that end with Cancel and
// ask nothing more; a session refused, a code whose answer was lost and its retry; a status query
// that fails, kept off the screen and asked again after the pause; the cancel that closes the
// session and the one Yappy refuses; and a point of sale without its device.
#include "data/reloj.h"
#include "kit/ureproductorcuadros.h"
#include "payments/ui/ufrmconfirmaryappy.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/httpcliente_pruebas.h"
#include "platform/uqr.h"
#include "settings/udatosempresa.h"
#include "tests/payments/yappy_prueba.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace {

const QString kEscanee = QStringLiteral("Escanee el código QR");

QByteArray CuerpoEstado(const char* Status) {
  return QByteArray(R"({"status":{"code":"YP-0000"},"body":{"status":")") + Status + R"("}})";
}

class ConfirmarYappy : public EntornoYappy {
protected:
  ConfirmarYappy()
      : EntornoYappy(QStringLiteral("clave-api-yappy-ventana-41"), QStringLiteral("secreto-yappy-ventana-0d"),
                     QStringLiteral("GRUPO-2"), QStringLiteral("CAJA-7")) {}
  void SetUp() override {
    EntornoYappy::SetUp();
    pedido.Importe = 1500.5;
    pedido.CaptionTotal = QStringLiteral("$ 1.500,50");
    pedido.IdTransaccion = QStringLiteral("TX-Y1");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
  }

  // The window as the checkout opens it, run by a runner that shows it, runs Guion on it and
  // waits until it closes (closing it with Cancel after 10 s).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarYappy&)>& Guion = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      d.show();
      auto& v = static_cast<TfrmConfirmarYappy&>(d);
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      textoFinal = v.lblEstado->text();
      estadoFinal = v.EstadoPago;
      codigoOculto = v.BarcodeQR1->isHidden();
      progresoOculto = v.pbGeneral->isHidden();
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::Yappy, [](QWidget* padre) { return new TfrmConfirmarYappy(padre); });
    return ventanas.Mostrar(TVentanaProveedor::Yappy, pedido);
  }
  // Waits (processing events) for the worker to show its code.
  static bool EsperarCodigo(TfrmConfirmarYappy& v) {
    return QTest::qWaitFor([&] { return v.BarcodeQR1->isVisible() && v.lblEstado->text() == kEscanee; }, 5000);
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo = {}, const QString& Patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("yappy"), Metodo, Patron);
  }
  int Consultas() { return Peticiones("GET", QStringLiteral("/v1/transaction/.*")).size(); }
  QStringList Rutas() {
    QStringList r;
    for (const TPeticionPagos& p : Peticiones()) r << QString::fromLatin1(p.Metodo) + QLatin1Char(' ') + p.Ruta;
    return r;
  }

  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QString textoFinal, estadoFinal;
  bool codigoOculto = false, progresoOculto = false;
};

TEST_F(ConfirmarYappy, ElCodigoPagadoTerminaEnOkConSuTransaccionComoIdDePago) {
  QString codigo;
  QSize lado;
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarYappy"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Esperando confirmación de Yappy"));
    ASSERT_TRUE(EsperarCodigo(v));
    codigo = v.CodigoQR;
    lado = v.BarcodeQR1->pixmap().size();
    // The symbol of that content, on white with its quiet zone of 16 pixels.
    const QImage dibujo = v.BarcodeQR1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(dibujo.copy(16, 16, 160, 160), GenerarQRBitmap(codigo, 160).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(dibujo.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_FALSE(v.imgMP1->isVisible()) << "the code takes the animation's place";
    EXPECT_FALSE(v.pnlConexion->isVisible());
    EXPECT_TRUE(v.pbGeneral->isVisible());
  });
  ASSERT_TRUE(r.has_value());
  const QString transaccion = TYappy::YappyTransactionId();
  ASSERT_FALSE(transaccion.isEmpty());
  EXPECT_EQ(r->IdPago, transaccion);
  EXPECT_EQ(codigo, QStringLiteral("YAPPY-DEMO-") + transaccion);
  EXPECT_EQ(lado, QSize(192, 192));
  EXPECT_TRUE(r->NombreTarjeta.isEmpty());
  EXPECT_TRUE(r->Resultado.Lote.isEmpty() && r->Resultado.Cupon.isEmpty() && r->Resultado.Terminal.isEmpty());
  EXPECT_EQ(textoFinal, QStringLiteral("Pago completado exitosamente"));
  EXPECT_TRUE(codigoOculto);
  EXPECT_TRUE(progresoOculto);

  // The session, the code for the amount unrounded, then the state until the demo paid it; the
  // session is not closed on a paid code.
  const QList<TPeticionPagos> p = Peticiones();
  ASSERT_GE(p.size(), 4);
  EXPECT_EQ(p[0].Cuerpo, R"({"body":{"device":{"id":"CAJA-7","name":"","user":""},"group_id":"GRUPO-2"}})");
  EXPECT_EQ(p[1].Cuerpo,
            R"({"body":{"charge_amount":{"sub_total":1500.5,"tax":0,"tip":0,"discount":0,"total":1500.5}}})");
  for (int i = 2; i < p.size(); ++i) EXPECT_EQ(p[i].Ruta, QStringLiteral("/v1/transaction/") + transaccion);
  EXPECT_EQ(Peticiones("DELETE").size(), 0);
  // Each pending answer waits the pause before the next query, so the demo's delay passes in
  // pauses; no query follows the paid one.
  const int consultas = Consultas();
  EXPECT_EQ(consultas, TOpcionesDemoPagos().DemoraPagoMs / kPausaEstadoMs + 1);
  std::vector<int> esperadas(size_t(consultas - 1), kPausaEstadoMs);
  esperadas.insert(esperadas.begin(), kEsperaInicioMs);
  EXPECT_EQ(reloj->Pausas(), esperadas);
}

TEST_F(ConfirmarYappy, CadaEstadoFinalNoPagadoTerminaEnCancelarSinOtraConsulta) {
  const struct {
    const char* Status;
    const char* Texto;
  } casos[] = {
      {"EXPIRED", "Pago expirado. Por favor intente nuevamente"},
      {"DECLINED", "Pago rechazado. Por favor intente otro método de pago"},
      {"FAILED", "Pago fallido. Por favor intente nuevamente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Status);
    pagos->Pagos().OlvidarPeticiones();
    pagos->Pagos().Encolar("yappy", "GET", "/v1/transaction/.*", {.Cuerpo = CuerpoEstado("PENDING")});
    pagos->Pagos().Encolar("yappy", "GET", "/v1/transaction/.*", {.Cuerpo = CuerpoEstado(c.Status)});
    EXPECT_FALSE(Mostrar().has_value());
    EXPECT_EQ(textoFinal, QString::fromUtf8(c.Texto));
    EXPECT_EQ(estadoFinal, QLatin1String(c.Status));
    EXPECT_TRUE(codigoOculto);
    EXPECT_TRUE(progresoOculto);
    // The window was stopped and freed: the count is final.
    EXPECT_EQ(Consultas(), 2);
    EXPECT_EQ(Peticiones("DELETE").size(), 0);
  }
  EXPECT_TRUE(modos.empty());
}

TEST_F(ConfirmarYappy, UnaConsultaFallidaNoSeMuestraYSeRepiteTrasLaPausa) {
  // A 500, a read time-out after the API answered, then the demo's own pending and paid states.
  pagos->Pagos().Encolar("yappy", "GET", "/v1/transaction/.*", {.Estado = 500, .Cuerpo = "{}"});
  PruebasHttp::ArmarFalloPeticion("GET", "/yappy/v1/transaction/.*", 2, TTipoFallo::TiempoAgotadoLectura,
                                  PruebasHttp::TMomentoFallo::TrasLaRespuesta);
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Consultas() >= 3; }, 5000));
    EXPECT_EQ(v.lblEstado->text(), kEscanee) << "a failed query shows nothing";
    EXPECT_TRUE(v.BarcodeQR1->isVisible());
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
  // Each query came one pause after the one before it, the failed ones too.
  const QList<TPeticionPagos> g = Peticiones("GET");
  ASSERT_GE(g.size(), 3);
  EXPECT_EQ(g[0].Estado, 500);
  for (int i = 1; i < g.size(); ++i) EXPECT_EQ(g[i - 1].Momento.msecsTo(g[i].Momento), kPausaEstadoMs) << i;
}

TEST_F(ConfirmarYappy, SesionRechazadaYCodigoPerdidoDejanLaVentanaAbiertaParaReintentar) {
  pagos->Pagos().Encolar("yappy", "POST", "/v1/session/device", {.Estado = 500, .Cuerpo = "{}"});
  pagos->Pagos().PerderRespuesta("yappy", "POST", "/v1/qr/generate/DYN");
  QString idPrimero;
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == QStringLiteral("Error al abrir sesión de Yappy"); },
                                5000));
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(v.BarcodeQR1->isVisible());
    EXPECT_EQ(Rutas(), QStringList{QStringLiteral("POST /v1/session/device")}) << "no code without a session";
    // F10: a session now, but the code's answer is lost: made on Yappy's side, never shown.
    idPrimero = v.IdTransaccion;
    v.actReintentar->trigger();
    EXPECT_NE(v.IdTransaccion, idPrimero);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == QStringLiteral("Error al generar código QR"); }, 5000));
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(v.BarcodeQR1->isVisible());
    EXPECT_TRUE(v.CodigoQR.isEmpty());
    EXPECT_TRUE(v.pbGeneral->isHidden());
    EXPECT_EQ(Consultas(), 0) << "no state asked for a code never shown";
    // F10 again: the whole flow, this time to the paid code.
    v.actReintentar->trigger();
    ASSERT_TRUE(EsperarCodigo(v));
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, TYappy::YappyTransactionId());
  EXPECT_EQ(Peticiones("POST", QStringLiteral("/v1/session/device")).size(), 3);
  EXPECT_EQ(Peticiones("POST", QStringLiteral("/v1/qr/generate/DYN")).size(), 2);
}

TEST_F(ConfirmarYappy, UnCodigoQueNoPuedePagarseNoSeMuestraNiSeEspera) {
  const struct {
    const char* Caso;
    TRespuestaPagos Respuesta;
  } casos[] = {
      {"sin transacción", {.Cuerpo = R"({"body":{"hash":"YAPPY-SIN-TRANSACCION"}})"}},
      {"sin contenido", {.Cuerpo = R"({"body":{"transactionId":"YPD-1","hash":""}})"}},
      {"más de lo que cabe en un símbolo",
       {.Cuerpo = R"({"body":{"transactionId":"YPD-2","hash":")" + QByteArray(8000, 'x') + R"("}})"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().OlvidarPeticiones();
    pagos->Pagos().Encolar("yappy", "POST", "/v1/qr/generate/DYN", c.Respuesta);
    const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return v.lblEstado->text() == QStringLiteral("Error al generar código QR"); }, 5000));
      EXPECT_FALSE(v.BarcodeQR1->isVisible());
      EXPECT_TRUE(v.CodigoQR.isEmpty());
      v.DetenerHilo();  // the attempt ended by itself
      EXPECT_EQ(Consultas(), 0) << "no state asked for a code nobody can pay";
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  }
}

TEST_F(ConfirmarYappy, CancelarCierraLaSesionOQuedaEnConflictoSiYappyNoLaCierra) {
  // Closed (200): Cancel, and the code left unpaid can no longer be paid.
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(modos, std::vector<int>{7});
  EXPECT_EQ(Peticiones("DELETE").size(), 1);
  EXPECT_EQ(TYappy::GetTransactionStatus(TYappy::YappyTransactionId()).Status, QString())
      << "the closed session's token is refused";

  // Not closed (500): "CONFLICT", the window stays; the close button tries once more and closes.
  modos.clear();
  pagos->Pagos().OlvidarPeticiones();
  pagos->Pagos().Encolar("yappy", "DELETE", "/v1/session/device", {.Estado = 500, .Cuerpo = "{}"});
  const auto s = Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
    EXPECT_EQ(v.lblEstado->text(),
              QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo."));
    v.close();
  });
  EXPECT_FALSE(s.has_value());
  EXPECT_EQ(modos, (std::vector<int>{7, 3, 7}));
  EXPECT_EQ(Peticiones("DELETE").size(), 2);
}

TEST_F(ConfirmarYappy, SinSesionAbiertaNoHayCodigoQueCerrarYEscCierraSinPedirNada) {
  // The program's first attempt: no session was ever opened, so no code can have been shown.
  pagos->Pagos().Encolar("yappy", "POST", "/v1/session/device", {.Estado = 500, .Cuerpo = "{}"});
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == QStringLiteral("Error al abrir sesión de Yappy"); },
                                5000));
    EXPECT_TRUE(v.pbGeneral->isHidden());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_EQ(Rutas(), QStringList{QStringLiteral("POST /v1/session/device")});
  EXPECT_EQ(modos, std::vector<int>{7});
}

TEST_F(ConfirmarYappy, SinDispositivoNoEstaConfiguradoNadaSaleYEscCierra) {
  sYappyDeviceId = QStringLiteral(" ");
  const auto r = Mostrar([&](TfrmConfirmarYappy& v) {
    QCoreApplication::processEvents();
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Yappy en la "
                                                  "página de configuración de su Empresa."));
    EXPECT_FALSE(v.Hilo);
    v.actReintentar->trigger();  // F10 starts nothing either
    EXPECT_FALSE(v.Hilo);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
  EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(ConfirmarYappy, LaVentanaQuedaRegistradaParaElCobro) {
  InstalarVentanasPagos([](QDialog&) { return int(mrCancel); });
  InstalarVentanaYappy();
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::Yappy));
  InstalarVentanasProveedor(nullptr);
}

TEST_F(ConfirmarYappy, CapturaConElCodigoALaVista) {
  pagos.reset();
  pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Http, TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  bool guardada = false;
  Mostrar([&](TfrmConfirmarYappy& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_yappy"));
    v.close();
  });
  EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_yappy")).toStdString();
}

}  // namespace
