// The BIND QR wait window and its worker against the loopback BIND API over HTTPS, offscreen: the
// demo's order credited at the first poll with the till's code on view; the tolerance of 1 on the
// credited amount; notifications that are empty, missing, of another order or rejected, and the
// wait going on after them; 180 s without credit; the order's answer lost; cancel and close
// withdrawing the order; a blank till code; the manual confirmation only with its setting; and
// the kind not installed without BIND's address.
#include "data/reloj.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "payments/ui/ufrmconfirmarqrbind.h"
#include "payments/ui/uventanaspagos.h"
#include "tests/payments/qrbind_prueba.h"
#include "tests/support/capturas_prueba.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

QString Rechazo(const QString& Estado) {
  return QStringLiteral("El Pago fue rechazado. (") + Estado +
         QStringLiteral("). Estamos esperando que el cliente intente con otra tarjeta.");
}

class ConfirmarQRBind : public EntornoQRBind {
protected:
  void SetUp() override {
    EntornoQRBind::SetUp();
    pedido.Importe = 1000;
    pedido.CaptionTotal = QStringLiteral("$ 1.000,00");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { avisos << l; };
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    m_compuerta->release(1);
    InstalarGanchoMensaje({});
    EntornoQRBind::TearDown();
  }

  // The n-th pause of that length the program takes waits until Soltar: the worker stays where
  // the test looks at the window. Every pause still moves the test clock and is not waited.
  void Retener(int Ms, int N = 1) {
    auto cuenta = std::make_shared<std::atomic<int>>(0);
    auto compuerta = m_compuerta;
    TRelojProveedores* r = reloj.get();
    EstablecerPausa([=](int p) {
      r->Avanzar(p);
      if (p == Ms && ++*cuenta == N) compuerta->acquire();
    });
  }
  void Soltar() { m_compuerta->release(1); }

  // The window as the checkout opens it; Guion runs once it shows. The window is closed with
  // Cancel when it has not closed within 30 s (a busy machine takes its time over dozens of HTTPS polls).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarQRBind&)>& Guion = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarQRBind&>(d);
      d.show();
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 30000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      Soltar();
      v.DetenerHilo();
      textoFinal = v.lblEstado->text();
      estadoFinal = v.EstadoPago;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::QRBind, [](QWidget* padre) { return new TfrmConfirmarQRBind(padre); });
    return ventanas.Mostrar(TVentanaProveedor::QRBind, pedido);
  }
  static bool EsperarCodigo(TfrmConfirmarQRBind& v) {
    return QTest::qWaitFor([&] { return v.pnlBarCode->isVisible(); }, 5000);
  }
  static bool EsperarTexto(TfrmConfirmarQRBind& v, const QString& Texto) {
    return QTest::qWaitFor([&] { return v.lblEstado->isVisible() && v.lblEstado->text() == Texto; }, 30000);
  }
  static bool EsperarFinDelHilo(TfrmConfirmarQRBind& v) {
    return QTest::qWaitFor([&] { return !v.Hilo || v.Hilo->isFinished(); }, 30000);
  }
  int Consultas() const { return Peticiones("PATCH", kRutaNotificaciones).size(); }
  int Bajas() const { return Peticiones("DELETE", kRutaBaja).size(); }

  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList avisos;
  QList<TSolicitudMensaje> mensajes;
  QString textoFinal, estadoFinal;

private:
  std::shared_ptr<QSemaphore> m_compuerta = std::make_shared<QSemaphore>(0);
};

TEST_F(ConfirmarQRBind, LaDemoAcreditaLaOrdenConElCodigoDeLaCajaALaVista) {
  Retener(TQRBindThread::kEsperaInicialMs);
  bool guardada = false;
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Escaneá y pagá\r\ndesde tu celular"));
    EXPECT_EQ(v.lblTotal->text(), QStringLiteral("$ 1.000,00"));
    ASSERT_TRUE(EsperarCodigo(v));
    EXPECT_FALSE(v.BarcodeQR->pixmap().isNull());
    EXPECT_FALSE(v.lblEstado->isVisible());
    EXPECT_TRUE(v.lblEsperandoPago->isVisible());
    EXPECT_EQ(v.lblEsperandoPago->text(), QStringLiteral("Esperando Aprobación del Pago"));
    EXPECT_TRUE(v.pbGeneral->isVisible());
    EXPECT_FALSE(v.pnlConexion->isVisible());
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_bind"));
    Soltar();
  });
  EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_bind")).toStdString();
  ASSERT_TRUE(r.has_value());
  const QList<TPeticionPagos> ordenes = Peticiones("POST", kRutaOrden);
  ASSERT_EQ(ordenes.size(), 1);
  EXPECT_EQ(r->IdPago, QStringLiteral("TRX-BIND-1001"));
  EXPECT_EQ(estadoFinal, QStringLiteral("acreditado"));
  EXPECT_EQ(Consultas(), 1) << "the demo credits the order at the first poll";
  EXPECT_EQ(Bajas(), 0);
  ASSERT_FALSE(modos.empty());
  EXPECT_EQ(modos.front(), 0);
  EXPECT_TRUE(avisos.contains(QStringLiteral("QR Bind Pagar")));
  EXPECT_TRUE(mensajes.isEmpty());
}

// The credited amount against the 1000.00 asked: within 1 is the payment; 1 or more off warns,
// keeps the window open, and the cashier's cancel withdraws the order.
TEST_F(ConfirmarQRBind, ElImporteAcreditadoSeAceptaConTolerancia1) {
  struct Caso {
    double acreditado;
    bool aceptado;
  };
  for (const Caso c : {Caso{1000.90, true}, Caso{999.10, true}, Caso{1001.00, false}}) {
    SCOPED_TRACE(c.acreditado);
    pagos->Pagos().OlvidarPeticiones();
    mensajes.clear();
    Encolar("PATCH", kRutaNotificaciones, 200, Notificacion("Acreditado", c.acreditado, QByteArray()));
    const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
      if (c.aceptado) return;
      ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes.isEmpty(); }, 5000));
      EXPECT_TRUE(v.isVisible());
      EXPECT_FALSE(v.pnlBarCode->isVisible());
      EXPECT_TRUE(v.lblEstado->text().contains(QStringLiteral("y el monto aprobado fué de $")));
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_EQ(r.has_value(), c.aceptado);
    EXPECT_EQ(Bajas(), c.aceptado ? 0 : 1);
    if (c.aceptado) {
      EXPECT_EQ(r->IdPago, QStringLiteral("TRX-9"));
      continue;
    }
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Advertencia"));
    EXPECT_TRUE(mensajes[0].Texto.startsWith(
        QStringLiteral("Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.\r\n")));
  }
}

// Empty, missing and foreign notifications are waited past; a rejected one is shown with the code
// hidden and the wait goes on until the order is credited.
TEST_F(ConfirmarQRBind, UnRechazoSeMuestraYLaEsperaSigueHastaLaAcreditacion) {
  Encolar("PATCH", kRutaNotificaciones, 204);
  Encolar("PATCH", kRutaNotificaciones, 404);
  Encolar("PATCH", kRutaNotificaciones, 200, Notificacion("acreditado", 1000, "999"));
  Encolar("PATCH", kRutaNotificaciones, 200, "[" + Notificacion("rechazado", 1000, "1001") + "]");
  // The pause after the rejected round: the worker waits there while the test looks.
  Retener(3000, 5);
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    ASSERT_TRUE(EsperarTexto(v, Rechazo(QStringLiteral("rechazado"))));
    EXPECT_FALSE(v.pnlBarCode->isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("rechazado"));
    Soltar();
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("TRX-BIND-1001"));
  EXPECT_EQ(Consultas(), 5);
  EXPECT_EQ(LineasCon(QStringLiteral("idOrdenVenta(1001) y idOrdenVentaQr(999)no coinciden")).size(), 1);
  EXPECT_EQ(Peticiones("POST", kRutaOrden).size(), 1);
}

// 180 s in all without a credit: the window hears the empty state, the worker ends, the window
// stays for the cashier, whose cancel withdraws the order.
TEST_F(ConfirmarQRBind, Sin180sDeAcreditacionElHiloTerminaYLaVentanaQueda) {
  Encolar("PATCH", kRutaNotificaciones, 204, {}, 1000);
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    ASSERT_TRUE(EsperarTexto(v, Rechazo(QString())));
    ASSERT_TRUE(EsperarFinDelHilo(v));
    EXPECT_TRUE(v.isVisible());
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  // 15 s, then a poll after each 3 s until 180 s are reached (the last pause asks nothing).
  EXPECT_EQ(Consultas(), 54);
  const std::vector<int> pausas = reloj->Pausas();
  EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 15000), 1);
  EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 3000), 55);
  EXPECT_EQ(Bajas(), 1);
  ASSERT_FALSE(modos.empty());
  EXPECT_EQ(modos.back(), 7);
  EXPECT_TRUE(avisos.contains(QStringLiteral("MP Cancelar")));
}

// The order's POST acted on and its answer lost: it is not sent again, the code stays hidden, and
// with no order id there is nothing to withdraw.
TEST_F(ConfirmarQRBind, LaRespuestaPerdidaDeLaOrdenNoSeReenvia) {
  pagos->Pagos().PerderRespuesta(QStringLiteral("bind"), "POST", kRutaOrden);
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    ASSERT_TRUE(EsperarTexto(v, QStringLiteral("Solicitud de pago rechazada")));
    ASSERT_TRUE(EsperarFinDelHilo(v));
    EXPECT_FALSE(v.pnlBarCode->isVisible());
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Peticiones("POST", kRutaOrden).size(), 1);
  EXPECT_EQ(Consultas(), 0);
  EXPECT_EQ(Bajas(), 0);
}

// The static code is asked again every 100 ms until it comes.
TEST_F(ConfirmarQRBind, ElCodigoDeLaCajaSePideHastaQueLlega) {
  Encolar("GET", kRutaQR, 503, {}, 3);
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(Peticiones("GET", kRutaQR).size(), 4);
  const std::vector<int> pausas = reloj->Pausas();
  EXPECT_EQ(std::count(pausas.begin(), pausas.end(), 100), 3);
}

TEST_F(ConfirmarQRBind, CerrarLaVentanaDaDeBajaLaOrden) {
  Retener(TQRBindThread::kEsperaInicialMs);
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    ASSERT_TRUE(EsperarCodigo(v));
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  ASSERT_EQ(Bajas(), 1);
  EXPECT_EQ(Peticiones("DELETE", kRutaBaja)[0].Ruta,
            QStringLiteral("/bindentidad-transaction/v1/api/v1.201/orden-venta/1001"));
  EXPECT_EQ(Consultas(), 0) << "once the window set the flag the worker asks nothing more";
  EXPECT_EQ(modos.back(), 7);
}

// A till without a code keeps the hint and sends nothing; its cancel withdraws nothing.
TEST_F(ConfirmarQRBind, UnaCajaSinCodigoNoEnviaNada) {
  sQRBindCodigoCaja = QStringLiteral("  ");
  const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
    EXPECT_EQ(
        v.lblEstado->text(),
        QStringLiteral(
            "Verifique esten configurados los parametros de QR Bind en la página de configuración de su Empresa."));
    EXPECT_FALSE(v.Hilo);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(Peticiones().isEmpty());
}

// After 20 s the "Confirmar" button shows only with PermitirPagoManualMP; it confirms "MANUAL".
TEST_F(ConfirmarQRBind, LaConfirmacionManualSoloConSuAjuste) {
  for (const bool permitido : {false, true}) {
    SCOPED_TRACE(permitido);
    PermitirPagoManualMP = permitido;
    Retener(TQRBindThread::kEsperaInicialMs);
    pagos->Pagos().OlvidarPeticiones();
    avisos.clear();
    const auto r = Mostrar([&](TfrmConfirmarQRBind& v) {
      ASSERT_TRUE(EsperarCodigo(v));
      EXPECT_TRUE(v.TimerConfirmarManual->isActive());
      EXPECT_EQ(v.TimerConfirmarManual->interval(), 20000);
      v.TimerConfirmarManualTimer();
      EXPECT_FALSE(v.TimerConfirmarManual->isActive());
      ASSERT_TRUE(v.Footer->Guardar);
      EXPECT_EQ(v.Footer->Guardar->isVisible(), permitido);
      if (permitido) {
        EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("Confirmar"));
        QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
      } else {
        QTest::keyClick(&v, Qt::Key_Escape);
      }
    });
    EXPECT_EQ(r.has_value(), permitido);
    if (permitido) {
      EXPECT_EQ(r->IdPago, QStringLiteral("MANUAL"));
      EXPECT_TRUE(avisos.contains(QStringLiteral("MP Confirmar")));
      EXPECT_EQ(Bajas(), 0);
    }
  }
}

TEST_F(ConfirmarQRBind, SinLaDireccionOLaEntidadNoSeOfrece) {
  InstalarVentanasPagos([](QDialog&) { return int(mrCancel); });
  InstalarVentanaQRBind();
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::QRBind));
  for (QString* ajuste : {&UrlApiBind, &BindEntidad}) {
    const QString guardado = *ajuste;
    ajuste->clear();
    EXPECT_FALSE(VentanaProveedorInstalada(TVentanaProveedor::QRBind));
    *ajuste = guardado;
  }
  InstalarVentanasProveedor(nullptr);
  EXPECT_TRUE(Peticiones().isEmpty());
}

}  // namespace
