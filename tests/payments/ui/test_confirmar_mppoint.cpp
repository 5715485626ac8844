// The Mercado Pago Point wait window and its worker against pagos-local's Mercado Pago hosts,
// offscreen: the terminal cleared before the one intent, Esc removing the waiting intent; the
// tolerance of 1 on the approved amount; the refused and lost intent answers and F10 after them;
// a rejected payment shown while the search goes on; the token obtained stored on the main
// thread and a refused one leaving the stored one; and never an empty reference.
#include "data/currency.h"
#include "data/globales_textos.h"
#include "kit/umessagedlg.h"
#include "payments/ui/ufrmconfirmarmppoint.h"
#include "payments/ui/uventanaspagos.h"
#include "tests/payments/mercadopago_prueba.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

const QString kRutaIntento = QStringLiteral("/point/services/integrations/v1");
const QString kRutaDispositivo = QStringLiteral("/point/services/integrations/v1/attempt/device/.*");
const QString kRutaBusqueda = QStringLiteral("/v1/payments/search.*");
const QString kAutorizacion = QStringLiteral(
    "No se puede obtener la autorización de Mercado Pago. Verifique si tiene Internet o sus credenciales de acceso.");

QByteArray Busqueda(const char* Estado, double Importe, qint64 Id = 7001) {
  return R"({"results":[{"id":)" + QByteArray::number(Id) + R"(,"status":")" + QByteArray(Estado) +
         R"(","transaction_amount":)" + QByteArray::number(Importe, 'f', 2) + R"(}],"paging":{"total":1}})";
}
const QByteArray kSinResultados = R"({"results":[],"paging":{"total":0}})";

class ConfirmarMPPoint : public EntornoMercadoPago {
protected:
  void SetUp() override {
    EntornoMercadoPago::SetUp();
    m_dispositivo = mpDevice_Name;
    mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1234");
    pedido.Importe = 1000;
    pedido.IdTransaccion = QStringLiteral("1a2b-3c4d");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { avisos << l; };
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos())
          EXPECT_FALSE(linea.contains(QStringLiteral("APP_USR-demo"))) << linea.toStdString();
    mpDevice_Name = m_dispositivo;
    EntornoMercadoPago::TearDown();
  }

  // The window as the checkout opens it; Antes runs before it shows, Guion once it shows. The
  // window is closed with Cancel when it has not closed within 10 s.
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarMPPoint&)>& Guion = {},
                                                    const std::function<void(TfrmConfirmarMPPoint&)>& Antes = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarMPPoint&>(d);
      if (Antes) Antes(v);
      d.show();
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      v.DetenerHilo();
      textoFinal = v.lblEstado->text();
      referenciaFinal = v.IdTransaccion;
      estadoFinal = v.EstadoPago;
      errorFinal = v.UltimoError;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::MPPoint, [](QWidget* padre) { return new TfrmConfirmarMPPoint(padre); });
    return ventanas.Mostrar(TVentanaProveedor::MPPoint, pedido);
  }
  static bool EsperarTexto(TfrmConfirmarMPPoint& v, const QString& Texto) {
    return QTest::qWaitFor([&] { return v.lblEstado->isVisible() && v.lblEstado->text() == Texto; }, 5000);
  }
  static bool EsperarTarjeta(TfrmConfirmarMPPoint& v) {
    return QTest::qWaitFor([&] { return v.lblEsperandoPago->isVisible(); }, 5000);
  }
  // The pending search the terminal gives while the customer has not paid, for as long as a test
  // needs it (the demo would approve once the paced searches have moved the clock far enough).
  void SinPagoTodavia() { Encolar("GET", kRutaBusqueda, Json(kSinResultados), 1000000); }
  // The methods and paths of the Point host's requests, in order.
  QStringList Terminal() const {
    QStringList r;
    for (const TPeticionPagos& p : Peticiones())
      if (p.Ruta.startsWith(kRutaIntento)) r << QString::fromLatin1(p.Metodo) + QStringLiteral(" ") + p.Ruta;
    return r;
  }

  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList avisos;
  QList<TSolicitudMensaje> mensajes;
  QString textoFinal, referenciaFinal, estadoFinal, errorFinal;

private:
  QString m_dispositivo;
};

TEST_F(ConfirmarMPPoint, LaVentanaTieneSuFormaYEscCancelaElIntentoDelDispositivo) {
  SinPagoTodavia();
  const QString borrar = QStringLiteral("DELETE ") + kRutaIntento + QStringLiteral("/attempt/device/") + mpDevice_Name;
  const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
    EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarMPPoint"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
    EXPECT_EQ(v.size(), QSize(492, 548));
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Esperando confirmación de Mercado Pago Point"));
    EXPECT_EQ(v.lblTotal->text(), AgregarSimboloMoneda(CurrencyATextoConMiles(2, Currency::DesdeDouble(1000))));
    EXPECT_FALSE(v.pnlConexion->isVisible());
    ASSERT_TRUE(EsperarTarjeta(v));
    EXPECT_EQ(v.lblEsperandoPago->text(), QStringLiteral("Esperando pago..."));
    EXPECT_FALSE(v.lblEstado->isVisible());
    EXPECT_TRUE(v.pbGeneral->isVisible());
    EXPECT_EQ(Terminal(), (QStringList{borrar, QStringLiteral("POST ") + kRutaIntento}))
        << "the terminal is cleared before the one intent";
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Terminal().size(), 3);
  EXPECT_EQ(Terminal().value(2), borrar) << "Esc removes the intent waiting on the terminal";
  // The intent carries the reference without dashes, upper case, and the window keeps that one.
  EXPECT_EQ(referenciaFinal, QStringLiteral("1A2B3C4D"));
  const QList<TPeticionPagos> intento = Peticiones("POST", kRutaIntento);
  ASSERT_EQ(intento.size(), 1);
  EXPECT_TRUE(intento[0].Cuerpo.contains(R"("external_reference":"1A2B3C4D")")) << intento[0].Cuerpo.toStdString();
  EXPECT_TRUE(intento[0].Cuerpo.contains(R"("amount":1000.0000)")) << intento[0].Cuerpo.toStdString();
  ASSERT_FALSE(modos.empty());
  EXPECT_NE(std::find(modos.begin(), modos.end(), 1), modos.end()) << "ready to pay on the customer display";
  EXPECT_EQ(modos.back(), 7);
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(ConfirmarMPPoint, ElMontoAprobadoSeAceptaSoloAMenosDeUnPeso) {
  const struct {
    double Aprobado;
    bool Aceptado;
  } casos[] = {{999.50, true}, {999.01, true}, {999.00, false}, {998.00, false}, {1000.99, true}, {1001.00, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Aprobado);
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    mensajes.clear();
    Encolar("GET", kRutaBusqueda, Json(Busqueda("approved", c.Aprobado, 7001)));
    bool abierta = false;
    int busquedas = 0;
    const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
      if (c.Aceptado) return;
      ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes.isEmpty(); }, 5000));
      QTest::qWait(50);
      abierta = v.isVisible();
      busquedas = Peticiones("GET", kRutaBusqueda).size();
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_EQ(r.has_value(), c.Aceptado);
    if (c.Aceptado) {
      EXPECT_EQ(r->IdPago, QStringLiteral("7001"));
      EXPECT_EQ(estadoFinal, QStringLiteral("approved"));
      EXPECT_TRUE(mensajes.isEmpty());
      continue;
    }
    EXPECT_TRUE(abierta) << "the window waits for the cashier";
    EXPECT_EQ(busquedas, 1) << "an approved payment is not searched again";
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Advertencia"));
    const QString esperado =
        QStringLiteral(
            "Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.\r\n"
            "El monto solicitado fué de $%1 y el monto aprobado fué de $%2.\r\n"
            "El comprobante de venta no se confirmará como pagado.")
            .arg(FormatearImporte(1000), FormatearImporte(c.Aprobado));
    EXPECT_EQ(mensajes[0].Texto, esperado);
    EXPECT_EQ(textoFinal, esperado);
  }
}

TEST_F(ConfirmarMPPoint, UnIntentoRechazadoMuestraLaRespuestaYNoBusca) {
  const QByteArray ocupado = R"({"error":"device_busy","status":409})";
  const struct {
    const char* Caso;
    TRespuestaPagos Respuesta;
    QString Texto;
  } casos[] = {
      {"refused with -1", Json("-1", 200), QStringLiteral("Solicitud de pago rechazada. (-1)")},
      {"busy device", Json(ocupado, 409), QStringLiteral("Solicitud de pago rechazada. (") + ocupado + ")"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    Encolar("POST", kRutaIntento, c.Respuesta);
    const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
      EXPECT_TRUE(EsperarTexto(v, c.Texto)) << v.lblEstado->text().toStdString();
      QTest::qWait(50);
      EXPECT_FALSE(v.lblEsperandoPago->isVisible());
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(Peticiones("POST", kRutaIntento).size(), 1);
    EXPECT_TRUE(Peticiones("GET", kRutaBusqueda).isEmpty()) << "a refused intent is never searched";
  }
}

// The intent is made on the terminal but its answer never arrives: no second intent, the "-1"
// refusal; F10's worker frees the terminal first, so its one intent is taken and is paid.
TEST_F(ConfirmarMPPoint, LaRespuestaPerdidaNoRepiteElIntentoYF10LiberaElDispositivo) {
  pagos->Pagos().PerderRespuesta(kProveedor, "POST", kRutaIntento);
  QString primera;
  const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
    ASSERT_TRUE(EsperarTexto(v, QStringLiteral("Solicitud de pago rechazada. (-1)")));
    QTest::qWait(50);
    EXPECT_EQ(Peticiones("POST", kRutaIntento).size(), 1) << "a lost answer sends no second intent";
    EXPECT_TRUE(Peticiones("GET", kRutaBusqueda).isEmpty());
    primera = v.IdTransaccion;
    pagos->Pagos().OlvidarPeticiones();
    QTest::keyClick(&v, Qt::Key_F10);
    // The demo approves the new intent once the paced searches have moved the clock.
  });
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_FALSE(r->IdPago.isEmpty());
  const QStringList terminal = Terminal();
  ASSERT_GE(terminal.size(), 2);
  EXPECT_TRUE(terminal[0].startsWith(QStringLiteral("DELETE "))) << terminal.join(',').toStdString();
  EXPECT_EQ(terminal[1], QStringLiteral("POST ") + kRutaIntento);
  EXPECT_EQ(Peticiones("POST", kRutaIntento).size(), 1);
  EXPECT_NE(referenciaFinal, primera) << "the retry has a reference of its own";
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(referenciaFinal).hasMatch());
}

TEST_F(ConfirmarMPPoint, UnPagoRechazadoSeMuestraYLaBusquedaSigue) {
  Encolar("GET", kRutaBusqueda, Json(Busqueda("rejected", 1000)));
  bool visto = false;
  int busquedas = 0;
  const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
    visto = EsperarTexto(v, QStringLiteral("El Pago fue rechazado. (rejected)."));
    busquedas = Peticiones("GET", kRutaBusqueda).size();
    // The customer tries again on the terminal: the demo approves the intent later.
  });
  EXPECT_TRUE(visto);
  ASSERT_TRUE(r.has_value()) << textoFinal.toStdString();
  EXPECT_GT(Peticiones("GET", kRutaBusqueda).size(), busquedas);
  EXPECT_EQ(estadoFinal, QStringLiteral("approved"));
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(ConfirmarMPPoint, ElTokenObtenidoSeGuardaYUnoRechazadoDejaElGuardado) {
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  {
    SCOPED_TRACE("refused");
    Encolar("POST", QStringLiteral("/oauth/token"), {.Estado = 503, .Cuerpo = "Service Unavailable", .TipoContenido = "text/plain"}, 3);
    const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
      EXPECT_TRUE(EsperarTexto(v, kAutorizacion)) << v.lblEstado->text().toStdString();
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(CopiaCredencialesMercadoPago().Access_token, kToken) << "the stored token stays";
    EXPECT_TRUE(Peticiones("POST", kRutaIntento).isEmpty());
  }
  {
    SCOPED_TRACE("obtained");
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    SinPagoTodavia();
    const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
      ASSERT_TRUE(EsperarTarjeta(v));
      QTest::keyClick(&v, Qt::Key_Escape);
    });
    EXPECT_FALSE(r.has_value());
    const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
    EXPECT_TRUE(c.Access_token.startsWith(QStringLiteral("APP_USR-demo-"))) << "the new token is stored";
    EXPECT_FALSE(c.User_id.isEmpty());
    // The intent went with the new token.
    const QList<TPeticionPagos> intento = Peticiones("POST", kRutaIntento);
    ASSERT_EQ(intento.size(), 1);
  }
}

TEST_F(ConfirmarMPPoint, UnaReferenciaVaciaSeVuelveUnGUID) {
  SinPagoTodavia();
  const auto r = Mostrar(
      [&](TfrmConfirmarMPPoint& v) {
        ASSERT_TRUE(EsperarTarjeta(v));
        QTest::keyClick(&v, Qt::Key_Escape);
      },
      // As the payment entry dialog opens it: with no reference of its own.
      [](TfrmConfirmarMPPoint& v) { v.IdTransaccion.clear(); });
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(referenciaFinal).hasMatch())
      << referenciaFinal.toStdString();
  const QList<TPeticionPagos> intento = Peticiones("POST", kRutaIntento);
  ASSERT_EQ(intento.size(), 1);
  EXPECT_TRUE(intento[0].Cuerpo.contains(referenciaFinal.toUtf8())) << intento[0].Cuerpo.toStdString();
  for (const TPeticionPagos& p : Peticiones("GET", kRutaBusqueda))
    EXPECT_EQ(p.Parametro(QStringLiteral("external_reference")), referenciaFinal);
}

// The close button ends the wait with Cancel but leaves the intent: the next payment's worker
// clears the terminal before it sends its own.
TEST_F(ConfirmarMPPoint, ElBotonCerrarCancelaSinBorrarElIntento) {
  SinPagoTodavia();
  const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
    ASSERT_TRUE(EsperarTarjeta(v));
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Peticiones("DELETE", kRutaDispositivo).size(), 1) << "only the worker's clearing before its intent";
  ASSERT_FALSE(modos.empty());
  EXPECT_EQ(modos.back(), 7);
}

TEST_F(ConfirmarMPPoint, SinCredencialesNoSeEnviaNada) {
  AsignarTokenMercadoPago(QString(), QString());
  const auto r = Mostrar([&](TfrmConfirmarMPPoint& v) {
    QTest::qWait(100);
    EXPECT_EQ(v.lblEstado->text(),
              QStringLiteral("Verifique esten configurados los parametros de Mercado Pago en la página de "
                             "configuración de su Empresa."));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(Peticiones().isEmpty());
}

}  // namespace
