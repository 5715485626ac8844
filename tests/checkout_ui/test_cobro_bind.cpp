// BIND QR through the real payment window, offscreen, with the program's providers and the BIND
// wait window installed as the start-up installs them, against pagos-local's BIND API: a sale's
// line carries the credited payment's transaction; a refund sends the chargeback, waits past two
// empty notifications and adds its line once the chargeback is "DEVUELTA". The clock and the
// pacing are the tests' own: no wait is real.
#include "checkout/ucobrar_logica.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/uventanasproveedor.h"
#include "data/globales_utilidades.h"
#include "payments/core/uinstalarpagos.h"
#include "payments/ui/ufrmconfirmarqrbind.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// One constant serves both ends of the fixture: SetUp installs it as the subscription key and
// TearDown searches the captured channel texts for it.
const QString kClave = QStringLiteral("5e884898da28047151d0e56f8dc62927");
const QString kMedio = QStringLiteral("Bind (QR)");
// The refund test stores the original payment under this sale id and the wrapped loader puts the
// same id in IdVentaAsociada; the two must match for the refund to name that payment.
const QString kIdDevuelta = QStringLiteral("99999999-0000-0000-0000-000000000131");
// The two routes are patterns, not plain paths, so the dot of the version segment is escaped. They
// serve both to queue canned answers and to filter the recorded requests.
const QString kRutaContracargo = QStringLiteral("/bindentidad-workflow/v1/api/v1\\.201/contracargo-qr-v31");
const QString kRutaNotificacionesContracargo =
    QStringLiteral("/bindentidad-notificacion/v1/api/v1\\.201/notificaciones-contracargo");

class CobroBind : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here before going on.
    if (HasFatalFailure()) return;
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // The position in this list is the contract with TearDown, which restores by index: 0 is the
    // URL and 4 the merchant code. A new setting must be added in the same place in both.
    m_ajustes = {UrlApiBind, BindEntidad, BindClaveSuscripcion, sQRBindCodigoCaja, sQRBindComercio};
    // The clock comes first because the payments server is given a raw pointer to it, and the
    // server must exist before its URL can be read.
    relojBind = std::make_unique<TRelojProveedores>(Ahora());
    pagos = std::make_unique<TPagosPrueba>(relojBind.get(), TTransportePagos::Https);
    UrlApiBind = pagos->Pagos().Url(QStringLiteral("bind"));
    BindEntidad = QStringLiteral("ENT0000131");
    BindClaveSuscripcion = kClave;
    sQRBindCodigoCaja = QStringLiteral("CAJA-BIND-2");
    sQRBindComercio = QStringLiteral("COMERCIO-9");
    // Replaces the provider's pause: the requested milliseconds are recorded and the clock jumps
    // by them, so polling sees time pass without sleeping.
    EstablecerEsperaBind([this](int ms) {
      esperasBind.push_back(ms);
      relojBind->Avanzar(ms);
    });

    m_proveedores = ProveedoresPago();
    InstalarProveedoresPagos();
    InstalarVentanasPagos({});
    InstalarVentanaQRBind();
    (void)InstalarVentanasCobro();

    const auto cargar = anfitrion.Cargar;
    // Runs the fixture's own loader first, then adds the associated sale. TipoOperacion is read at
    // call time, so a test may set it after SetUp.
    anfitrion.Cargar = [this, cargar](TCobrarVenta& M) {
      cargar(M);
      if (TipoOperacion == 1) M.IdVentaAsociada = kIdDevuelta;
    };
    // Yes is answered to every Yes/No question, which lets the refund go past its confirmation;
    // other messages get their default button.
    respuesta = [](const TSolicitudMensaje& s) {
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    };
    // These calls nest: the wait window opens while Pagar is still inside its Enter key press. An
    // unknown window is failed and cancelled so that it does not leave the test blocked.
    Modales.Responder([this](QDialog& d) -> int {
      if (auto* espera = qobject_cast<TfrmConfirmarQRBind*>(&d)) return Esperar(*espera);
      if (auto* v = qobject_cast<TfrmCobrar*>(&d)) return Pagar(*v);
      ADD_FAILURE() << "an unexpected window: " << d.objectName().toStdString();
      return int(mrCancel);
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    RegistrarVentanaPago(TVentanaProveedor::QRBind, {});
    InstalarVentanasProveedor(nullptr);
    InstalarProveedoresPago(m_proveedores);
    // The installed pause captures this fixture and advances relojBind, so it is removed before
    // the clock is destroyed.
    EstablecerEsperaBind({});
    for (const auto& canal : m_canal)
      if (canal)
        for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(kClave)) << linea.toStdString();
    // The server goes before the clock it points to.
    pagos.reset();
    relojBind.reset();
    UrlApiBind = m_ajustes[0];
    BindEntidad = m_ajustes[1];
    BindClaveSuscripcion = m_ajustes[2];
    sQRBindCodigoCaja = m_ajustes[3];
    sQRBindComercio = m_ajustes[4];
    EntornoCobroCompleto::TearDown();
  }

  // The medium chosen, the amount typed and Enter (the wait window, or the refund); F10 on a sale,
  // the window left on a refund (its line is what is looked at).
  int Pagar(TfrmCobrar& v) {
    v.show();
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v);
    Procesar();
    const int medio = v.cbMediosDePago->findText(kMedio);
    EXPECT_GE(medio, 0) << "Bind (QR) is offered with the till's code and BIND configured";
    v.cbMediosDePago->setCurrentIndex(medio);
    // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the
    // signal is sent by hand.
    emit v.cbMediosDePago->activated(medio);
    Procesar();
    v.edtTotal->setFocus();
    // Selecting the text makes the typed 1000 replace whatever amount the box already holds.
    v.edtTotal->selectAll();
    QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
    QTest::keyClick(v.edtTotal, Qt::Key_Return);
    Procesar();
    lineas.clear();
    // The lines are copied by value while the window is still open, so the test can examine them
    // after Cobrar returns.
    for (const auto& l : Tarjetas) lineas.push_back(*l);
    if (lineas.empty() || TipoOperacion != 0) {
      v.reject();
      return int(mrCancel);
    }
    // The window may already have closed itself once the payment covered the sale; F10 is pressed
    // only if it is still there.
    if (v.isVisible()) {
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
    }
    return v.result();
  }
  // The wait window shown until it decides by itself (the demo credits the order at its first poll).
  int Esperar(TfrmConfirmarQRBind& v) {
    ++esperas;
    v.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000)) << v.lblEstado->text().toStdString();
    // After ten seconds without a decision the failure is already recorded; cancelling lets the
    // modal call return.
    if (v.isVisible()) v.Decidir(mrCancel);
    idPagoEspera = v.IdPago;
    return v.result();
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo = {}, const QString& Patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("bind"), Metodo, Patron);
  }

  TModalesPrueba Modales;
  // Declared before pagos so that, if TearDown does not reset them, member destruction still
  // removes the server first.
  std::unique_ptr<TRelojProveedores> relojBind;
  std::unique_ptr<TPagosPrueba> pagos;
  std::vector<TTarjetas> lineas;
  std::vector<int> esperasBind;
  int esperas = 0;
  QString idPagoEspera;

private:
  TProveedoresPago m_proveedores;
  QStringList m_ajustes;
};

TEST_F(CobroBind, LaVentaPagadaPorBindLlevaLaTransaccionAcreditada) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  ASSERT_EQ(esperas, 1);
  EXPECT_EQ(idPagoEspera, QStringLiteral("TRX-BIND-1001"));
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].Nombre, kMedio);
  EXPECT_EQ(lineas[0].Tipo, QStringLiteral("qrbind"));
  EXPECT_EQ(lineas[0].Referencia, QStringLiteral("TRX-BIND-1001"));
  EXPECT_DOUBLE_EQ(lineas[0].Total, 1000);
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte, srefpago FROM Movcaja")),
            (QList<QVariantMap>{{{"scondpago", "QR BIND"}, {"rimporte", 1000.0}, {"srefpago", "TRX-BIND-1001"}}}));
  // A single POST shows that the order was created once and not repeated while waiting.
  EXPECT_EQ(Peticiones("POST", QStringLiteral("/bindentidad-transaction/.*")).size(), 1);
}

TEST_F(CobroBind, ElReembolsoEsperaLaDevolucionYAgregaSuLinea) {
  const QString pagado = QStringLiteral("TRX-BIND-77");
  // Stands for the original payment: its srefpago is the transaction the chargeback must name. The
  // movement type is taken from an existing row, so an empty Tiposmovcaja would insert nothing.
  Ejecutar(
      QStringLiteral("INSERT INTO Movcaja (id, idempresa, idventa, idtipomovcaja, fmovimiento, rimporte, scondpago, "
                     "srefpago) SELECT '%1', '%2', '%3', id, '2026-03-05T15:00:00.000Z', 1000, 'QR BIND', '%4' "
                     "FROM Tiposmovcaja LIMIT 1")
          .arg(CrearGUID(), kIdEmpresa, kIdDevuelta, pagado));
  TipoOperacion = 1;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  // Two polls before the chargeback is reported; the demo then reports it refunded.
  TRespuestaPagos vacia;
  vacia.Estado = 204;
  // Two queued 204 answers are used up by the first two polls; the third reaches the demo's own
  // reply, hence the three PATCH requests expected below.
  pagos->Pagos().Encolar(QStringLiteral("bind"), "PATCH", kRutaNotificacionesContracargo, vacia, 2);

  (void)Cobrar();

  EXPECT_EQ(esperas, 0) << "a refund opens no wait window";
  const auto alta = Peticiones("POST", kRutaContracargo);
  ASSERT_EQ(alta.size(), 1);
  EXPECT_TRUE(alta[0].Cuerpo.contains(R"("qrIdTrx":"TRX-BIND-77")")) << alta[0].Cuerpo.toStdString();
  EXPECT_TRUE(alta[0].Cuerpo.contains(R"("codigoComercio":"COMERCIO-9")")) << alta[0].Cuerpo.toStdString();
  EXPECT_EQ(Peticiones("PATCH", kRutaNotificacionesContracargo).size(), 3);
  // One 3000 ms pause per poll: two empty answers and the final one make three, or 9000 ms on the
  // test's clock.
  EXPECT_EQ(esperasBind, (std::vector<int>{3000, 3000, 3000}));
  QStringList preguntas;
  for (const TSolicitudMensaje& m : mensajes)
    if (m.Botones == TJuegoBotones::SiNo) preguntas << m.Texto;
  ASSERT_FALSE(preguntas.isEmpty());
  EXPECT_TRUE(preguntas[0].startsWith(QStringLiteral("Vamos a hacer el reembolso en Bind de ")))
      << preguntas[0].toStdString();
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].Nombre, kMedio);
  // The refund line keeps the original payment's transaction, not an identifier of the chargeback.
  EXPECT_EQ(lineas[0].Referencia, pagado);
}

}  // namespace
