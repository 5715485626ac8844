// Mercado Pago charges through the real payment window, offscreen, with the program's wait windows
// and providers installed as the start-up installs them, against pagos-local's Mercado Pago hosts:
// the QR payment (with and without a cash-out typed on the real keypad) adds its line with the
// payment's code and result; an abandoned QR wait deletes the till's order and leaves no cash-out;
// a QR refund Mercado Pago refuses asks before its line is added; the Point Plus and Point
// terminals add theirs and a Point Plus refund is made once; after a paid sale the payment coupon
// reaches a network printer on loopback. The clock and the pacing are the tests' own: no wait is
// real.
#include "checkout/ucobrarventa.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/uventanasproveedor.h"
#include "data/ganchos.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "payments/core/uinstalarpagos.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/mercadopago/umercadopagopointplus.h"
#include "payments/ui/ufrmconfirmarmp.h"
#include "payments/ui/ufrmconfirmarmppoint.h"
#include "payments/ui/ufrmconfirmarmppointplus.h"
#include "payments/ui/ufrmconfirmarmptransferencia.h"
#include "payments/ui/uventanaspagos.h"
#include "printing/ucupones.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "sale/ui/uInputnumberdecimal.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/modelo.h"

#include <array>
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kToken = QStringLiteral("TEST-token-cobro-mp-5d21");
const QString kUsuario = QStringLiteral("123456789");
const QString kProveedor = QStringLiteral("mercadopago");
const QString kPoint = QStringLiteral("PAX_A910__SMARTPOS1234");
const QString kPointPlus = QStringLiteral("PAX_A910__SMARTPOS1495357742");
const QString kIdDevuelta = QStringLiteral("99999999-0000-0000-0000-000000000058");
const QString kRutaOrdenQR = QStringLiteral("/instore/qr/seller/collectors/[^/]+/stores/[^/]+/pos/[^/]+/orders");
const QString kRutaReembolso = QStringLiteral("/payouts/refunds/.*");

const QString kMedioQR = QStringLiteral("Mercado Pago (QR)");
const QString kMedioPoint = QStringLiteral("Mercado Pago (Point)");
const QString kMedioPointPlus = QStringLiteral("Mercado Pago (Point Plus/Smart)");

class CobroMercadoPago : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // The shop's Mercado Pago condition: one payment, or six with a coefficient of 1.3.
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('70000000-0000-0000-0000-000000000003', '%1', 'MPA', 'MERCADO PAGO', 3, 'T')")
                 .arg(kIdEmpresa));
    Ejecutar(QStringLiteral("INSERT INTO Cuotasxcondpago (id, idempresa, scondpago, icuota, rcoeficiente) VALUES "
                            "('71000000-0000-0000-0000-000000000031', '%1', 'MPA', 1, 1), "
                            "('71000000-0000-0000-0000-000000000036', '%1', 'MPA', 6, 1.3)")
                 .arg(kIdEmpresa));
    m_version = VersionParametros;
    VersionParametros = 11;

    // The providers' clock: safe from the wait windows' workers, every pause recorded and not waited.
    relojMP = std::make_unique<TRelojProveedores>(Ahora());
    pagos = std::make_unique<TPagosPrueba>(relojMP.get());
    m_urlApi = UrlApiMercadoPago;
    m_urlPoint = UrlPointMercadoPago;
    UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
    UrlPointMercadoPago = pagos->Pagos().Url(kProveedor);
    AsignarTokenMercadoPago(kToken, kUsuario);
    mpClient_id.clear();
    mpClient_secret.clear();
    // What the token thread leaves for the QR window: the till's code and the account's name.
    AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
    AsignarEstadoHTTPQRMercadoPago(200);
    AsignarNombreEmpresaMercadoPago(QStringLiteral("Kiosco Sur MP"));
    tMercadoPago::Calidad().Reiniciar(-1);
    TMercadoPagoPointPlusReal::Calidad().Reiniciar(0);
    m_ajustes = {mpDevice_Name, mpPointPlusDevice, paymentIntentId, Impresora};
    m_usarCashOut = UsarCashOutMP;
    m_cupon = ImprimirCuponPago;
    m_manual = PermitirPagoManualMP;
    m_impresoras = Impresoras;
    mpDevice_Name = kPoint;
    mpPointPlusDevice = kPointPlus;
    paymentIntentId.clear();
    UsarCashOutMP = false;
    ImprimirCuponPago = false;
    PermitirPagoManualMP = false;

    // As the program's start-up installs the providers, the wait windows, the payment window and
    // the providers' amount entry.
    m_proveedores = ProveedoresPago();
    InstalarProveedoresPagos();
    InstalarVentanasPagos({});
    InstalarVentanaMercadoPagoQR();
    InstalarVentanaMPPointPlus();
    InstalarVentanaMPTransferencia();
    InstalarVentanaMPPoint();
    (void)InstalarVentanasCobro();
    InstalarMostrarInputNumberDecimal(
        [](const QString& Titulo, const QString& Texto) { return MostrarInputNumberDecimalVentana(Titulo, Texto); });

    const auto cargar = anfitrion.Cargar;
    anfitrion.Cargar = [this, cargar](TCobrarVenta& M) {
      cargar(M);
      if (TipoOperacion == 1) M.IdVentaAsociada = kIdDevuelta;
    };
    respuesta = [this](const TSolicitudMensaje& s) {
      if (s.Botones != TJuegoBotones::SiNo) return BotonPorDefecto(s.Botones);
      return s.Texto.startsWith(QStringLiteral("Error al hacer la devolucion")) ? respuestaError : TBoton::Si;
    };
    Modales.Responder([this](QDialog& d) -> int {
      if (auto* espera = qobject_cast<TfrmConfirmarPago*>(&d)) return Esperar(*espera);
      if (auto* teclado = qobject_cast<TfrmInputNumberDecimal*>(&d)) return Teclear(*teclado);
      if (auto* v = qobject_cast<TfrmCobrar*>(&d)) return Pagar(*v);
      ADD_FAILURE() << "an unexpected window: " << d.objectName().toStdString();
      return int(mrCancel);
    });
  }

  void TearDown() override {
    LiberarFormCobrar();
    for (TVentanaProveedor t : {TVentanaProveedor::MercadoPagoQR, TVentanaProveedor::MPPoint,
                                TVentanaProveedor::MPPointPlus, TVentanaProveedor::MPTransferencia})
      RegistrarVentanaPago(t, {});
    InstalarVentanasProveedor(nullptr);
    InstalarProveedoresPago(m_proveedores);
    InstalarMostrarInputNumberDecimal({});
    InstalarTextoCuponMercadoPago({});
    TTCPPrinter::EsperarTodos(5000);
    for (const auto& canal : m_canal)
      if (canal)
        for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    pagos.reset();
    relojMP.reset();  // the fixture's own clock and pause take over again
    UrlApiMercadoPago = m_urlApi;
    UrlPointMercadoPago = m_urlPoint;
    AsignarTokenMercadoPago(QString(), QString());
    AsignarURLQRMercadoPago(QString());
    AsignarEstadoHTTPQRMercadoPago(0);
    AsignarNombreEmpresaMercadoPago(QString());
    AsignarVencimientoTokenMP(QDateTime());
    tMercadoPago::Calidad().Reiniciar(-1);
    TMercadoPagoPointPlusReal::Calidad().Reiniciar(0);
    TMercadoPagoPointPlus::AccessToken.clear();
    mpDevice_Name = m_ajustes[0];
    mpPointPlusDevice = m_ajustes[1];
    paymentIntentId = m_ajustes[2];
    Impresora = m_ajustes[3];
    Impresoras = m_impresoras;
    UsarCashOutMP = m_usarCashOut;
    ImprimirCuponPago = m_cupon;
    PermitirPagoManualMP = m_manual;
    VersionParametros = m_version;
    EntornoCobroCompleto::TearDown();
  }

  // The payment window as the cashier uses it: the medium chosen from the list (and the plan),
  // the amount typed and Enter, which opens the wait window or makes the refund (and, when that
  // added nothing, the next medium the same way); then F10 on a sale, or the window closed on a
  // refund (the refund line is what is looked at).
  int Pagar(TfrmCobrar& v) {
    v.show();
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v);
    Procesar();
    Agregar(v, nombreMedio, plan);
    if (Tarjetas.Count() == 0 && !medioSiguiente.isEmpty()) Agregar(v, medioSiguiente, QString());
    lineas.clear();
    for (const auto& l : Tarjetas) lineas.push_back(*l);
    if (lineas.empty() || TipoOperacion != 0) {
      v.reject();
      return int(mrCancel);
    }
    if (v.isVisible()) {
      // A covering electronic payment has confirmed the window already; otherwise the cashier
      // comes back to it from the wait window and confirms.
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
    }
    return v.result();
  }
  void Agregar(TfrmCobrar& v, const QString& Medio, const QString& Plan) {
    const int medio = v.cbMediosDePago->findText(Medio);
    EXPECT_GE(medio, 0) << Medio.toStdString() << " is offered";
    v.cbMediosDePago->setCurrentIndex(medio);
    emit v.cbMediosDePago->activated(medio);
    Procesar();
    if (!Plan.isEmpty()) {
      const int i = v.cbCuotasMercadoPago->findText(Plan);
      EXPECT_GE(i, 0) << "the Mercado Pago plans are listed";
      v.cbCuotasMercadoPago->setCurrentIndex(i);
      emit v.cbCuotasMercadoPago->activated(i);
      Procesar();
    }
    v.edtTotal->setFocus();
    v.edtTotal->selectAll();
    QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
    QTest::keyClick(v.edtTotal, Qt::Key_Return);
    Procesar();
  }
  // The cash-out keypad: the amount typed and Enter, or cancelled when none is set.
  int Teclear(TfrmInputNumberDecimal& v) {
    tituloTeclado = v.windowTitle();
    v.show();
    Procesar();
    if (retiro.isEmpty()) {
      v.reject();
      return int(mrCancel);
    }
    v.edtNumber->setFocus();
    QTest::keyClicks(v.edtNumber, retiro);
    QTest::keyClick(v.edtNumber, Qt::Key_Return);
    Procesar();
    return v.result();
  }
  // A wait window shown until it decides by itself (the demo pays a few paced seconds after it is
  // asked); what it was given and what it decided are kept.
  int Esperar(TfrmConfirmarPago& v) {
    ++esperas;
    importeEspera = v.Importe;
    v.show();
    if (auto* qr = qobject_cast<TfrmConfirmarMP*>(&v); qr && cancelarEspera) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return qr->CodigoALaVista(); }, 5000)) << v.lblEstado->text().toStdString();
      QTest::keyClick(&v, Qt::Key_Escape);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000)) << v.lblEstado->text().toStdString();
    if (v.isVisible()) v.Decidir(mrCancel);
    idPagoEspera = v.IdPago;
    resultadoEspera = v.Resultado;
    if (auto* qr = qobject_cast<TfrmConfirmarMP*>(&v)) {
      cashOutEspera = qr->ImporteCashOut;
      codigoEspera = qr->CodigoOperacion;
      resultadoPagoEspera = qr->ResultadoPago;
      referenciaEspera = qr->ReferenciaExterna;
    }
    return v.result();
  }

  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo = {}, const QString& Patron = {}) {
    return pagos->Pagos().Peticiones(kProveedor, Metodo, Patron);
  }
  QList<QVariantMap> Movimientos() {
    return Filas(QStringLiteral("SELECT scondpago, rimporte, srefpago FROM Movcaja ORDER BY scondpago"));
  }

  TModalesPrueba Modales;
  std::unique_ptr<TRelojProveedores> relojMP;
  std::unique_ptr<TPagosPrueba> pagos;
  QString nombreMedio = kMedioQR;
  QString plan;    // the Mercado Pago plan chosen, by its text
  QString medioSiguiente;  // the medium tried when the first one added nothing
  QString retiro;          // the cash-out typed on the keypad; empty cancels it
  bool cancelarEspera = false;  // Esc on the QR wait once its code is shown
  TBoton respuestaError = TBoton::No;
  std::vector<TTarjetas> lineas;  // the lines as the payment window held them
  QString tituloTeclado;
  int esperas = 0;
  Currency importeEspera;
  double cashOutEspera = -1;
  QString idPagoEspera, codigoEspera, referenciaEspera;
  TResultMediosDePago resultadoEspera, resultadoPagoEspera;

private:
  TProveedoresPago m_proveedores;
  QString m_urlApi, m_urlPoint;
  std::array<QString, 4> m_ajustes;
  QStringList m_impresoras;
  bool m_usarCashOut = false, m_cupon = false, m_manual = false;
  int m_version = 0;
};

TEST_F(CobroMercadoPago, ElPagoQRConfirmaLaVentanaYSuLineaLlevaElCodigoYElResultado) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(esperas, 1);
  EXPECT_EQ(importeEspera, Currency(1000));
  EXPECT_TRUE(tituloTeclado.isEmpty()) << "no cash-out asked without the setting";
  const auto ordenes = Peticiones("PUT", kRutaOrdenQR);
  ASSERT_EQ(ordenes.size(), 1);
  EXPECT_TRUE(ordenes[0].Cuerpo.contains(R"("total_amount":1000.0000)")) << ordenes[0].Cuerpo.toStdString();
  EXPECT_FALSE(ordenes[0].Cuerpo.contains("cash_out"));
  ASSERT_FALSE(codigoEspera.isEmpty());
  EXPECT_EQ(idPagoEspera, codigoEspera);
  ASSERT_EQ(lineas.size(), 1u);
  const TTarjetas& linea = lineas[0];
  EXPECT_EQ(linea.Nombre, kMedioQR);
  EXPECT_EQ(linea.Tipo, QStringLiteral("mercadopago"));
  EXPECT_EQ(linea.Referencia, codigoEspera) << "the line carries the payment's code";
  EXPECT_EQ(linea.Resultado.Estado, resultadoPagoEspera.Estado);
  EXPECT_EQ(linea.Resultado.Estado, QStringLiteral("closed"));
  EXPECT_DOUBLE_EQ(linea.Resultado.MontoAcreditado, resultadoPagoEspera.MontoAcreditado);
  EXPECT_DOUBLE_EQ(linea.Resultado.MontoAcreditado, 1000);
  EXPECT_DOUBLE_EQ(linea.Total, 1000);
  EXPECT_DOUBLE_EQ(linea.CashOut, 0);
  // The sale stored its Mercado Pago movement under the payment's code, and nothing else.
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_EQ(Movimientos(), (QList<QVariantMap>{
                               {{"scondpago", "MERCADO PAGO"}, {"rimporte", 1000.0}, {"srefpago", codigoEspera}}}));
}

TEST_F(CobroMercadoPago, ConCashOutLos200TecleadosVanEnLaOrdenYEnLaLinea) {
  UsarCashOutMP = true;
  retiro = QStringLiteral("200");
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(tituloTeclado, QStringLiteral("CashOut Mercado Pago"));
  ASSERT_EQ(esperas, 1);
  EXPECT_EQ(importeEspera, Currency(1000));
  EXPECT_DOUBLE_EQ(cashOutEspera, 200);
  const auto ordenes = Peticiones("PUT", kRutaOrdenQR);
  ASSERT_EQ(ordenes.size(), 1);
  EXPECT_TRUE(ordenes[0].Cuerpo.contains(R"("total_amount":1200.0000)")) << ordenes[0].Cuerpo.toStdString();
  EXPECT_TRUE(ordenes[0].Cuerpo.contains(R"("cash_out":{"amount":200.0000})")) << ordenes[0].Cuerpo.toStdString();
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_DOUBLE_EQ(lineas[0].CashOut, 200);
  EXPECT_DOUBLE_EQ(lineas[0].Total, 1000);
  EXPECT_EQ(lineas[0].Referencia, codigoEspera);
  EXPECT_DOUBLE_EQ(lineas[0].Resultado.MontoAcreditado, 1200) << "the customer paid the sale and the cash";
  // The withdrawal is a movement of its own beside the sale's payment.
  EXPECT_EQ(Movimientos(),
            (QList<QVariantMap>{{{"scondpago", "MERCADO PAGO"}, {"rimporte", 1000.0}, {"srefpago", codigoEspera}},
                                {{"scondpago", "MERCADO PAGO CASH OUT"}, {"rimporte", 200.0}, {"srefpago", codigoEspera}}}));
}

// A QR wait the cashier abandons takes its withdrawal with it: the till's order is deleted, no
// line is added, and the sale then paid in cash carries no cash-out.
TEST_F(CobroMercadoPago, UnaEsperaQRAbandonadaNoDejaCashOutEnLaVentaPagadaEnEfectivo) {
  // A demo that never pays while the wait is open.
  pagos.reset();
  pagos = std::make_unique<TPagosPrueba>(relojMP.get(), TTransportePagos::Http,
                                         TOpcionesDemoPagos{.DemoraPagoMs = 3600000});
  UrlApiMercadoPago = pagos->Pagos().Url(kProveedor);
  UrlPointMercadoPago = pagos->Pagos().Url(kProveedor);
  AsignarURLQRMercadoPago(pagos->Pagos().Url(kProveedor) + QStringLiteral("/qr/pv12.png"));
  UsarCashOutMP = true;
  retiro = QStringLiteral("200");
  cancelarEspera = true;
  medioSiguiente = QStringLiteral("Efectivo");
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(esperas, 1);
  EXPECT_DOUBLE_EQ(cashOutEspera, 200);
  EXPECT_EQ(Peticiones("PUT", kRutaOrdenQR).size(), 1);
  EXPECT_EQ(Peticiones("DELETE", QStringLiteral("/mpmobile/instore/qr/.*")).size(), 1) << "the till's order deleted";
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].Tipo, QStringLiteral("efectivo"));
  EXPECT_DOUBLE_EQ(lineas[0].CashOut, 0);
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja")),
            (QList<QVariantMap>{{{"scondpago", "EFECTIVO"}, {"rimporte", 1000.0}}}));
}

// A returned sale paid by QR: the refund is asked once of Mercado Pago; when it is refused the
// cashier is asked whether to go on, and only Yes adds the refund line.
TEST_F(CobroMercadoPago, UnReembolsoQRRechazadoPreguntaYAgregaLaLineaSoloConSi) {
  const QString pagado = QStringLiteral("20000000777");
  Ejecutar(
      QStringLiteral("INSERT INTO Movcaja (id, idempresa, idventa, idtipomovcaja, fmovimiento, rimporte, scondpago, "
                     "srefpago) SELECT '%1', '%2', '%3', id, '2026-03-05T15:00:00.000Z', 1000, 'MERCADO PAGO', '%4' "
                     "FROM Tiposmovcaja LIMIT 1")
          .arg(CrearGUID(), kIdEmpresa, kIdDevuelta, pagado));
  TipoOperacion = 1;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  const struct {
    const char* Caso;
    bool Aprobado;  // Mercado Pago approves the refund
    TBoton Respuesta;
    bool Linea;
    bool Pregunta;  // the go-on question is asked
  } casos[] = {
      {"rechazado, No", false, TBoton::No, false, true},
      {"rechazado, Si", false, TBoton::Si, true, true},
      {"aprobado", true, TBoton::No, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().OlvidarPeticiones();
    mensajes.clear();
    Tarjetas.Clear();
    respuestaError = c.Respuesta;
    TRespuestaPagos r;
    r.Estado = c.Aprobado ? 200 : 400;
    r.Cuerpo = c.Aprobado ? R"({"status":"approved","status_detail":"refunded"})"
                          : R"({"status":"rejected","status_detail":"not_refundable"})";
    pagos->Pagos().Encolar(kProveedor, "PUT", kRutaReembolso, r);

    (void)Cobrar();

    EXPECT_EQ(esperas, 0) << "a refund opens no wait window";
    const auto reembolsos = Peticiones("PUT", kRutaReembolso);
    ASSERT_EQ(reembolsos.size(), 1) << "asked once, never repeated";
    EXPECT_EQ(reembolsos[0].Ruta, QStringLiteral("/payouts/refunds/") + pagado);
    QStringList preguntas;
    for (const TSolicitudMensaje& m : mensajes)
      if (m.Botones == TJuegoBotones::SiNo) preguntas << m.Texto;
    ASSERT_EQ(preguntas.size(), c.Pregunta ? 2 : 1) << preguntas.join(" | ").toStdString();
    EXPECT_TRUE(preguntas[0].startsWith(QStringLiteral("Vamos a hacer el reembolso en Mercado Pago de ")));
    if (c.Pregunta)
      EXPECT_EQ(preguntas[1], QStringLiteral("Error al hacer la devolucion del pago.\r\n Realice la devolucion manual "
                                             "desde la pagina de Mercado Pago.\r\n¿Realizar la nota de crédito de "
                                             "todas formas?"));
    ASSERT_EQ(lineas.size(), c.Linea ? 1u : 0u);
    if (c.Linea) {
      EXPECT_EQ(lineas[0].Nombre, kMedioQR);
      EXPECT_EQ(lineas[0].Tipo, QStringLiteral("mercadopago"));
      EXPECT_EQ(lineas[0].Referencia, pagado);
      EXPECT_DOUBLE_EQ(lineas[0].Total, 1000);
    }
  }
}

TEST_F(CobroMercadoPago, ElPointPlusCobraConElPlanYSuLineaLlevaElResultadoDelTerminal) {
  nombreMedio = kMedioPointPlus;
  plan = QStringLiteral("6 Cuota(s)");
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(esperas, 1);
  EXPECT_EQ(importeEspera, Currency(1300)) << "the plan's coefficient is charged on the terminal";
  const auto ordenes = Peticiones("POST", QStringLiteral("/v1/orders"));
  ASSERT_EQ(ordenes.size(), 1);
  EXPECT_TRUE(ordenes[0].Cuerpo.contains("\"amount\": \"1300.00\"")) << ordenes[0].Cuerpo.toStdString();
  EXPECT_TRUE(ordenes[0].Cuerpo.contains(kPointPlus.toUtf8()));
  ASSERT_FALSE(idPagoEspera.isEmpty());
  ASSERT_EQ(lineas.size(), 1u);
  const TTarjetas& linea = lineas[0];
  EXPECT_EQ(linea.Nombre, kMedioPointPlus);
  EXPECT_EQ(linea.Tipo, QStringLiteral("mercadopago"));
  EXPECT_EQ(linea.Referencia, idPagoEspera) << "the terminal's order is what a refund later names";
  EXPECT_EQ(linea.Referencia, paymentIntentId);
  EXPECT_DOUBLE_EQ(linea.Total, 1000);
  EXPECT_NEAR(linea.Coeficiente, 1.3, 1e-9);
  EXPECT_NEAR(linea.TotalConCoeficiente, 1300, 1e-6);
  EXPECT_EQ(linea.Resultado.Cuotas, 6) << "the plan's instalments";
  EXPECT_EQ(linea.Resultado.Estado, QStringLiteral("processed"));
  EXPECT_EQ(linea.Resultado.Terminal, kPointPlus);
  EXPECT_DOUBLE_EQ(linea.Resultado.MontoAcreditado, 1300);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  const auto movimientos = Movimientos();
  ASSERT_EQ(movimientos.size(), 1);
  EXPECT_EQ(movimientos[0].value(QStringLiteral("scondpago")), QStringLiteral("MERCADO PAGO"));
  EXPECT_DOUBLE_EQ(movimientos[0].value(QStringLiteral("rimporte")).toDouble(), 1300);
}

// A returned sale paid on the Point Plus: its order is refunded once on the terminal's service
// and the refund line names it; an order the service will not refund adds nothing.
TEST_F(CobroMercadoPago, UnReembolsoPointPlusSeHaceUnaVezYSoloAprobadoAgregaLaLinea) {
  TMercadoPagoPointPlus::AccessToken = kToken;
  const TOrdenPointPlus cobrada =
      TMercadoPagoPointPlusReal::CrearOrden(kPointPlus, QStringLiteral("VENTA-58"), 1000, QStringLiteral("T-58"));
  ASSERT_TRUE(cobrada.Creada) << cobrada.Error.toStdString();
  relojMP->Avanzar(3600000);  // the demo terminal has charged it
  TipoOperacion = 1;
  nombreMedio = kMedioPointPlus;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  const struct {
    const char* Caso;
    QString Orden;
    bool Linea;
  } casos[] = {
      {"cobrada", cobrada.IdOrden, true},
      {"ya reembolsada", cobrada.IdOrden, false},
      {"desconocida", QStringLiteral("ORD-NO-EXISTE"), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Ejecutar(QStringLiteral("DELETE FROM Movcaja"));
    Ejecutar(
        QStringLiteral("INSERT INTO Movcaja (id, idempresa, idventa, idtipomovcaja, fmovimiento, rimporte, scondpago, "
                       "srefpago) SELECT '%1', '%2', '%3', id, '2026-03-05T15:00:00.000Z', 1000, 'MERCADO PAGO', '%4' "
                       "FROM Tiposmovcaja LIMIT 1")
            .arg(CrearGUID(), kIdEmpresa, kIdDevuelta, c.Orden));
    pagos->Pagos().OlvidarPeticiones();
    mensajes.clear();
    Tarjetas.Clear();

    (void)Cobrar();

    EXPECT_EQ(esperas, 0) << "a refund opens no wait window";
    const auto reembolsos = Peticiones("POST", QStringLiteral("/v1/orders/[^/]+/refund"));
    ASSERT_EQ(reembolsos.size(), 1) << "asked once, never repeated";
    EXPECT_EQ(reembolsos[0].Ruta, QStringLiteral("/v1/orders/") + c.Orden + QStringLiteral("/refund"));
    ASSERT_EQ(lineas.size(), c.Linea ? 1u : 0u);
    if (c.Linea) {
      EXPECT_EQ(lineas[0].Nombre, kMedioPointPlus);
      EXPECT_EQ(lineas[0].Tipo, QStringLiteral("mercadopago"));
      EXPECT_EQ(lineas[0].Referencia, c.Orden);
      continue;
    }
    const bool avisado = std::any_of(mensajes.begin(), mensajes.end(), [](const TSolicitudMensaje& m) {
      return m.Texto.startsWith(QStringLiteral("Error al hacer la devolucion del pago.\r\n Si recibe varias veces"));
    });
    EXPECT_TRUE(avisado) << Textos().join(" | ").toStdString();
  }
}

TEST_F(CobroMercadoPago, ElPointCobraYSuLineaLlevaElIdDelPago) {
  nombreMedio = kMedioPoint;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(esperas, 1);
  EXPECT_EQ(importeEspera, Currency(1000));
  const auto intentos = Peticiones("POST", QStringLiteral("/point/services/integrations/v1"));
  ASSERT_EQ(intentos.size(), 1);
  EXPECT_TRUE(intentos[0].Cuerpo.contains(R"("amount":1000.0000)")) << intentos[0].Cuerpo.toStdString();
  EXPECT_TRUE(intentos[0].Cuerpo.contains(R"("device_name":")" + kPoint.toUtf8() + '"'));
  EXPECT_FALSE(intentos[0].Cuerpo.contains(R"("external_reference":"")")) << "never an empty reference";
  ASSERT_FALSE(idPagoEspera.isEmpty());
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas[0].Nombre, kMedioPoint);
  EXPECT_EQ(lineas[0].Tipo, QStringLiteral("mercadopago"));
  EXPECT_EQ(lineas[0].Referencia, idPagoEspera);
  EXPECT_DOUBLE_EQ(lineas[0].Total, 1000);
  EXPECT_EQ(Movimientos(), (QList<QVariantMap>{
                               {{"scondpago", "MERCADO PAGO"}, {"rimporte", 1000.0}, {"srefpago", idPagoEspera}}}));
}

// With /ImprimirCuponPago the charge prints the payment's coupon on the ticket printer once the
// sale is stored: the printing hook and the coupon text the payments work installs, the ticket
// text read from Mercado Pago for the payment the QR wait window confirmed.
class CobroMercadoPagoCupon : public CobroMercadoPago {
protected:
  void CobrarYLeerCupon(bool conCashOut) {
    TImpresoraRedPrueba red;
    Impresoras = {red.Host()};
    Impresora = red.Host();
    ImprimirCuponPago = true;
    UsarCashOutMP = conCashOut;
    retiro = conCashOut ? QStringLiteral("200") : QString();
    InstalarImprimirCuponMercadoPago([](const QString& Referencia, const QString& Destino, IEtiquetaEstado* Etiqueta,
                                        bool MostrarEstado) {
      ::ImprimirCuponMercadoPago(Referencia, Destino, Etiqueta, MostrarEstado);
    });
    AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

    ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
    ASSERT_FALSE(codigoEspera.isEmpty());

    // The network jobs the charge left are delivered by one pass of the spooler.
    ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
    TSpooler spooler({}, [] { return qint64(1) << 40; });
    spooler.Pasada();
    const QList<QByteArray> recibidos = red.EsperarRecibidos(2, 1500);
    ASSERT_EQ(recibidos.size(), 1) << "one coupon for the one payment";
    const QByteArray& cupon = recibidos[0];
    EXPECT_TRUE(cupon.contains("CUPON DE PAGO\r\n")) << cupon.toStdString();
    EXPECT_TRUE(cupon.contains("MERCADO PAGO\r\n"));
    EXPECT_TRUE(cupon.contains("Ref.: " + referenciaEspera.toUtf8() + "\r\n")) << cupon.toStdString();
    EXPECT_TRUE(cupon.contains("NUMERO DE OPERACION: " + codigoEspera.toUtf8() + "\r\n")) << cupon.toStdString();
    if (!conCashOut)
      EXPECT_TRUE(cupon.contains("Monto: $" + FormatearImporte(1000).toUtf8() + "\r\n")) << cupon.toStdString();
    // The ticket was read with the stored token: no new token asked for.
    const auto tickets = Peticiones("GET", QStringLiteral("/v1/payments/") + codigoEspera);
    EXPECT_EQ(tickets.size(), 1);
    EXPECT_TRUE(Peticiones("POST", QStringLiteral("/oauth/token")).isEmpty());
  }
};

TEST_F(CobroMercadoPagoCupon, TrasUnaVentaPorQRElCuponLlegaALaImpresora) { CobrarYLeerCupon(false); }

// A payment with a cash-out is still one payment: its two movements print one coupon.
TEST_F(CobroMercadoPagoCupon, ConCashOutElCuponSeImprimeUnaVez) { CobrarYLeerCupon(true); }

}  // namespace
