// The Payway wait window opened by the real payment window against the loopback gateway: the
// plan's coefficient and instalments reach the window, the approved payment adds its line with
// the gateway's result and the payment's id as reference, a cancelled wait adds nothing, and a
// returned sale's Payway payment is reversed once with one copy before its line is added.
#include "checkout/ui/ucobrar.h"
#include "data/ganchos.h"
#include "payments/core/uinstalarpagos.h"
#include "payments/payway/upayway.h"
#include "payments/ui/ufrmconfirmarpayway.h"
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

// These routes are regular-expression patterns used to pick requests out of the gateway's record,
// so the digits in the next one stand for a payment's id.
const char kRutaPagos[] = "/v1/paystore_terminals/terminal_payments/payments";
const char kRutaPago[] = "/v1/paystore_terminals/terminal_payments/payments/[0-9]+";
const char kRutaReversion[] = "/v1/paystore_terminals/terminal_reversals/reversals";
const char kSecreto[] = "secreto-payway-cobro";
// Joins the two halves of the refund test: the cash movement is stored under this sale, and the
// loaded sale names it as the one being returned.
const QString kIdDevuelta = QStringLiteral("99999999-0000-0000-0000-000000000057");

// Drives two nested dialogs through one responder. The payment window is operated first; pressing
// Enter in its total opens the wait window, which comes back to the same responder and goes to
// Esperar. What each window held is copied into members, so the tests can check it after both have
// closed.
class ConfirmarPaywayCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // rest would run on a half-prepared environment.
    if (HasFatalFailure()) return;
    CapturarLog();
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // The Payway plans: one payment, or three with a coefficient of 1.1.
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('70000000-0000-0000-0000-000000000014', '%1', 'PWY', 'PAYWAY', 14, 'T')")
                 .arg(kIdEmpresa));
    // The coefficient is what the plan test follows: 1000 typed with three instalments becomes
    // 1000 x 1.1 = 1100, sent as 110000 cents.
    Ejecutar(QStringLiteral("INSERT INTO Cuotasxcondpago (id, idempresa, scondpago, icuota, rcoeficiente) VALUES "
                            "('71000000-0000-0000-0000-000000000141', '%1', 'PWY', 1, 1), "
                            "('71000000-0000-0000-0000-000000000143', '%1', 'PWY', 3, 1.1)")
                 .arg(kIdEmpresa));
    // Global settings outlive the test, so the old value is kept here for TearDown to put back.
    m_version = VersionParametros;
    VersionParametros = 11;
    m_cuit = CUITPayway;
    m_terminal = PaywayTerminalID;
    CUITPayway = QStringLiteral("20-12345678-6");
    PaywayTerminalID = QStringLiteral("T-01");
    PaywayClientId = QStringLiteral("cliente-cobro");
    PaywayClientSecret = QString::fromLatin1(kSecreto);
    TPayway::Calidad().Reiniciar(0);
    pagos = std::make_unique<TPagosPrueba>();
    // As the program's start-up installs the client and the window.
    m_proveedores = ProveedoresPago();
    // Must come after the copy in m_proveedores, or TearDown would restore the test's own
    // providers.
    InstalarProveedoresPagos();
    // No runner is given here, unlike in the window's own tests: the wait window is answered by
    // the Modales responder below.
    InstalarVentanasPagos({});
    InstalarVentanaPayway();
    (void)InstalarVentanasCobro();
    // Copied by value because the member is replaced on the next line; a reference would make the
    // new function call itself without end.
    const auto cargar = anfitrion.Cargar;
    // The original loader runs first, so the returned sale's id is set on top of what it loaded.
    // TipoOperacion is read at call time, which lets a test choose a refund after SetUp.
    anfitrion.Cargar = [this, cargar](TCobrarVenta& M) {
      cargar(M);
      if (TipoOperacion == 1) M.IdVentaAsociada = kIdDevuelta;
    };
    respuesta = [](const TSolicitudMensaje& s) {
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    };
    // This is re-entered: the wait window arrives while the outer call is still inside the Enter
    // key press. Any dialog that is not a wait window is taken to be the payment window, so a test
    // that opens another kind needs its own branch before the cast.
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarPago*>(&d)) return Esperar(*espera);
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      const int medio = v.cbMediosDePago->findText(nombreMedio);
      EXPECT_GE(medio, 0) << "Payway is offered once configured and its window installed";
      // Setting the index from code does not emit activated, so the signal is sent by hand for the
      // window to react as it does to a cashier.
      v.cbMediosDePago->setCurrentIndex(medio);
      emit v.cbMediosDePago->activated(medio);  // the cashier's choice
      Procesar();
      // Only a card sale picks a plan; a refund and the QR test skip this step.
      if (TipoOperacion == 0 && conPlan) {
        const int plan = v.cbCuotasPayway->findText(QStringLiteral("3 Cuota(s)"));
        EXPECT_GE(plan, 0) << "the Payway plans are listed";
        v.cbCuotasPayway->setCurrentIndex(plan);
        emit v.cbCuotasPayway->activated(plan);
        Procesar();
      }
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the wait window, or refunds
      Procesar();
      // Read while the payment window is still open, because the cancelled and refund cases reject
      // it just below.
      lineas = Tarjetas.Count();
      if (lineas > 0) {
        referencia = Tarjetas[0]->Referencia;
        nombre = Tarjetas[0]->Nombre;
      }
      if (Tarjetas.Count() == 0 || TipoOperacion != 0) {  // nothing paid, or a refund looked at
        v.reject();
        return int(mrCancel);
      }
      // Reached only by a sale with a line added: F10 finishes it, and the dialog's own result is
      // returned.
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      return int(d.result());
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    // The registration outlives the test: the next tests find no Payway window.
    RegistrarVentanaPago(TVentanaProveedor::Payway, {});
    InstalarVentanasProveedor(nullptr);
    // The saved providers go back before the local gateway is destroyed.
    InstalarProveedoresPago(m_proveedores);
    pagos.reset();
    // The token is kept by TPayway and not by the fixture, so it would otherwise carry over into
    // the next test.
    TPayway::EstablecerAccessToken(QString());
    CUITPayway = m_cuit;
    PaywayTerminalID = m_terminal;
    VersionParametros = m_version;
    // Runs after every test of the fixture, so a secret or token written to a log fails the test
    // whose flow wrote it.
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(QLatin1String(kSecreto))) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QLatin1String("token-payway-"))) << linea.toStdString();
      }
    EntornoCobroCompleto::TearDown();
  }
  // The wait window as the cashier sees it: what the payment window gave it, then shown until it
  // decides, or cancelled with Esc once the payment waits on the terminal.
  int Esperar(TfrmConfirmarPago& v) {
    // Read before the window is shown, so these are the values the payment window handed over.
    importeVentana = v.Importe;
    cuotasVentana = v.CantidadCuotas;
    metodoVentana = v.MetodoOperacion;
    // Marks where the host's call log stands now, so only later calls are collected. The 22
    // characters skipped below are the prefix with its space: "EstadoCustomerDisplay 7" leaves
    // "7".
    const qsizetype antes = anfitrion.Llamadas.size();
    v.show();
    // Waits for both an id and a first status query. Esc before the payment exists would send a
    // cancellation with an empty id, which the gateway does not confirm, and the window would stay
    // open.
    if (cancelar) {
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return !v.IdPago.isEmpty() && !(*pagos)->Peticiones("payway", "GET", kRutaPago).isEmpty(); }, 5000));
      QTest::keyClick(&v, Qt::Key_Escape);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 10000)) << v.lblEstado->text().toStdString();
    // Taken after closing, since the id is empty until the worker has created the payment.
    idPago = v.IdPago;
    // The customer display's modes set while the wait window was open.
    for (const QString& l : anfitrion.Llamadas.mid(antes))
      if (l.startsWith(QStringLiteral("EstadoCustomerDisplay "))) modosEspera << l.mid(22);
    return v.result();
  }

  TModalesPrueba Modales;
  std::unique_ptr<TPagosPrueba> pagos;
  // Must match the text in the payment window's list exactly; a test changes it before calling
  // Cobrar.
  QString nombreMedio = QStringLiteral("Payway (Tarjeta)");
  bool conPlan = true;  // the 3-instalment plan chosen
  bool cancelar = false;
  // Starts at -1 so that a responder that never got this far cannot pass for a payment window with
  // no lines.
  int lineas = -1;
  Currency importeVentana;
  int cuotasVentana = 0;
  QString metodoVentana, idPago;
  QString referencia, nombre;  // of the first line, as the payment window held it
  QStringList modosEspera;

private:
  TProveedoresPago m_proveedores;
  int m_version = 0;
  QString m_cuit, m_terminal;
};

}  // namespace

TEST_F(ConfirmarPaywayCobro, ConPlanDeTresCuotasLaVentanaCobra1100YLaLineaLlevaElResultado) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(importeVentana, Currency(1100));
  EXPECT_EQ(cuotasVentana, 3);
  EXPECT_EQ(metodoVentana, QStringLiteral("CARD"));
  const auto creaciones = (*pagos)->Peticiones("payway", "POST", kRutaPagos);
  ASSERT_EQ(creaciones.size(), 1);
  EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("payment_amount":"110000")")) << creaciones[0].Cuerpo.toStdString();
  EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("installments_number":"3")"));
  // The first count was taken with the payment window open and the next one after it closed, so
  // finishing the sale neither dropped nor repeated the line.
  EXPECT_EQ(lineas, 1);
  ASSERT_EQ(Tarjetas.Count(), 1);
  const TTarjetas& linea = *Tarjetas[0];
  EXPECT_EQ(linea.Nombre, QStringLiteral("Payway"));
  EXPECT_FALSE(idPago.isEmpty());
  EXPECT_EQ(linea.Referencia, idPago);
  // The line keeps the typed amount apart from the one charged: 1000 here, 1100 with the
  // coefficient. The second is compared with a tolerance because 1.1 has no exact binary form.
  EXPECT_DOUBLE_EQ(linea.Total, 1000);
  EXPECT_NEAR(linea.TotalConCoeficiente, 1100, 1e-6);
  EXPECT_EQ(linea.Resultado.Estado, QStringLiteral("CONFIRMED"));
  EXPECT_EQ(linea.Resultado.Terminal, QStringLiteral("T-01"));
  EXPECT_EQ(linea.Resultado.Lote.size(), 3);
  EXPECT_EQ(linea.Resultado.Cupon.size(), 4);
  EXPECT_EQ(linea.Resultado.Cuotas, 3) << "the plan's instalments";
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
  // The wait window set the paying mode through the request, and no cancel's.
  EXPECT_EQ(modosEspera, QStringList{QStringLiteral("1")});
}

TEST_F(ConfirmarPaywayCobro, PorQrLaVentanaPideElMetodoQrEnUnPagoSinCoeficiente) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  nombreMedio = QStringLiteral("Payway (QR)");
  // With no plan chosen the amount stays at 1000, or 100000 cents, in a single instalment.
  conPlan = false;

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(importeVentana, Currency(1000));
  EXPECT_EQ(cuotasVentana, 1);
  EXPECT_EQ(metodoVentana, QStringLiteral("QR_CODE"));
  const auto creaciones = (*pagos)->Peticiones("payway", "POST", kRutaPagos);
  ASSERT_EQ(creaciones.size(), 1);
  EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("terminal_operation_method":"QR_CODE")"));
  EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("payment_amount":"100000")"));
  EXPECT_TRUE(creaciones[0].Cuerpo.contains(R"("installments_number":"1")"));
  EXPECT_EQ(lineas, 1);
  EXPECT_EQ(referencia, idPago);
  EXPECT_EQ(nombre, QStringLiteral("Payway"));
}

TEST_F(ConfirmarPaywayCobro, UnaEsperaCanceladaNoAgregaNadaYPoneElDisplayEnModo7) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  cancelar = true;

  // With no line added the responder rejects the payment window, so the charge as a whole fails
  // and no sale is stored.
  EXPECT_FALSE(Cobrar());

  EXPECT_EQ(lineas, 0);
  const auto cancelaciones = (*pagos)->Peticiones("payway", "PUT", QStringLiteral(".*/cancellations"));
  // One request is enough because the gateway undoes the pending payment; a refused cancellation
  // would have kept the window open.
  ASSERT_EQ(cancelaciones.size(), 1);
  EXPECT_TRUE(cancelaciones[0].Ruta.contains(QLatin1Char('/') + idPago + QStringLiteral("/cancellations")));
  // The paying mode while the terminal waited, then the cancel's.
  EXPECT_EQ(modosEspera, (QStringList{QStringLiteral("1"), QStringLiteral("7")}));
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}

TEST_F(ConfirmarPaywayCobro, UnReembolsoReversaUnaVezConUnaCopiaYAgregaSuLinea) {
  // The returned sale was paid through Payway: a payment the gateway holds as paid.
  ASSERT_TRUE(TPayway::ObtenerAccessToken());
  // Created directly through the client, without any window, which is why a token had to be
  // obtained first. A result of "-1" means no payment was made.
  const QString pagado = TPayway::CrearPago(QStringLiteral("CARD"), 1, 1000);
  ASSERT_NE(pagado, QStringLiteral("-1"));
  // Moves the test clock a minute ahead without waiting, so that the payment is no longer pending
  // when the refund asks to reverse it.
  reloj->Avanzar(60000);
  // Stores the payment's id as the movement's reference, which ties the refund to it. The movement
  // type is whichever row comes first; with that table empty the statement would insert nothing.
  Ejecutar(
      QStringLiteral("INSERT INTO Movcaja (id, idempresa, idventa, idtipomovcaja, fmovimiento, rimporte, scondpago, "
                     "srefpago) SELECT '%1', '%2', '%3', id, '2026-03-05T15:00:00.000Z', 1000, 'PAYWAY', '%4' "
                     "FROM Tiposmovcaja LIMIT 1")
          .arg(CrearGUID(), kIdEmpresa, kIdDevuelta, pagado));
  (*pagos)->OlvidarPeticiones();
  // Makes the loader attach the returned sale and the responder reject the window after looking at
  // the line, so the result of Cobrar is not checked.
  TipoOperacion = 1;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  (void)Cobrar();

  const auto reversiones = (*pagos)->Peticiones("payway", "POST", kRutaReversion);
  ASSERT_EQ(reversiones.size(), 1) << Textos().join(" | ").toStdString();
  const QByteArray& cuerpo = reversiones[0].Cuerpo;
  EXPECT_TRUE(cuerpo.contains(R"("payment_id":")" + pagado.toUtf8() + '"')) << cuerpo.toStdString();
  EXPECT_TRUE(cuerpo.contains(R"("print_copies":1)")) << cuerpo.toStdString();
  EXPECT_TRUE(cuerpo.contains(R"("terminal_id":"T-01")"));
  EXPECT_FALSE(cuerpo.contains("ecr_transaction_id"));
  EXPECT_EQ(reversiones[0].Estado, 201);
  // The record was emptied after the payment was prepared, so this one token request, like the
  // absence of new payments, belongs to the refund alone.
  EXPECT_EQ((*pagos)->Peticiones("payway", "GET", QStringLiteral("/v1/oauth/accesstoken")).size(), 1);
  EXPECT_TRUE((*pagos)->Peticiones("payway", "POST", kRutaPagos).isEmpty()) << "a refund opens no wait window";
  EXPECT_EQ(lineas, 1);
  // The refund's line refers to the original payment's id.
  EXPECT_EQ(referencia, pagado);
  EXPECT_EQ(nombre, QStringLiteral("Payway"));
}
