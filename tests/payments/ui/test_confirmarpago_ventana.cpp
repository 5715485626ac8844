// The shared wait window and its worker over a scripted provider: the whole flow to OK, a
// verification that fails, a creation that fails with its retry, the cancel the gateway refuses,
// the close button, a decision that a late worker cannot change, and a provider not configured.
#include "data/reloj.h"
#include "kit/ureproductorcuadros.h"
#include "payments/ui/uconfirmarpago.h"
#include "payments/ui/uventanaspagos.h"
#include "tests/payments/ui/proveedor_guion.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>

namespace {

// Loads a scripted provider with the answers it will give, opens the window and compares the
// provider's call log, the recorded pauses and the customer display calls with what the flow
// should have produced. Data runs from the scripted answers through the window's worker into the
// window's fields, and Mostrar copies the fields the tests need before it hands back the result.
// The script has to be complete before the window is shown, because the flow starts by itself from
// there. Tests that must stop the worker in the middle of a query build the window directly and
// hold it with semaphores.
class ConfirmarPagoVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // The hook records the requested time and returns at once, so the polling runs without real
    // waits. It can be entered from the worker's thread while the test reads the list, hence the
    // mutex.
    EstablecerPausa([this](int ms) {
      QMutexLocker l(&m_mutexPausas);
      m_pausas.push_back(ms);
    });
    proveedor = std::make_shared<TProveedorGuion>();
    // These values reach the provider as one entry of its call log: "Crear:TX-1:1100.00:3" is the
    // reference, the amount and the instalments.
    pedido.Importe = 1100;
    pedido.CaptionTotal = QStringLiteral("$ 1.100,00");
    pedido.Cuotas = 3;
    pedido.TipoPago = QStringLiteral("CARD");
    pedido.IdTransaccion = QStringLiteral("TX-1");
    // The three callables capture the fixture, so a window holding this order must not outlive the
    // test.
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { difusiones.push_back(l); };
    pedido.MostrarEstado = [this](const QString& t) { estados.push_back(t); };
  }
  // The pause hook goes first because it writes into this fixture's members. The factory is
  // removed as well, as one test installs it for the whole process and the next test must start
  // without it.
  void TearDown() override {
    RestablecerPausa();
    InstalarVentanasProveedor(nullptr);
    EntornoDatos::TearDown();
  }
  // Returns a copy taken under the lock, so the caller can compare it while a worker may still be
  // adding pauses.
  std::vector<int> Pausas() {
    QMutexLocker l(&m_mutexPausas);
    return m_pausas;
  }
  // The windows through the factory the checkout reaches, run by a runner that shows the window,
  // runs Guion on it and waits until it closes (closing it with Cancel after 5 s).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarPago&)>& Guion = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      d.show();
      // The cast holds because the only factory registered below creates this very type.
      auto& v = static_cast<TfrmConfirmarPago&>(d);
      if (Guion) Guion(v);
      // qWaitFor keeps processing events while it waits, which the window needs to receive what
      // its worker hands over.
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 5000)) {
        ADD_FAILURE() << "the window did not close";
        // Without this forced decision a stuck window would still be open when the runner returns
        // its result.
        v.Decidir(mrCancel);
      }
      // Read here, while the window still exists; the caller of Mostrar gets only the answer, not
      // the window.
      textoFinal = v.lblEstado->text();
      estadoFinal = v.EstadoPago;
      return d.result();
    });
    // A lambda cannot capture a member by value, so a local copy of the shared pointer gives the
    // factory its own hold on the provider.
    auto p = proveedor;
    ventanas.Registrar(TVentanaProveedor::Payway, [p](QWidget* padre) { return new TfrmConfirmarPago(p, padre); });
    return ventanas.Mostrar(TVentanaProveedor::Payway, pedido);
  }

  std::shared_ptr<TProveedorGuion> proveedor;
  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList difusiones, estados;
  QString textoFinal, estadoFinal;

private:
  QMutex m_mutexPausas;
  std::vector<int> m_pausas;
};

}  // namespace

TEST_F(ConfirmarPagoVentana, ElFlujoCompletoTerminaEnOkTrasLaReconsulta) {
  // One payment, then four queries: two still pending with an empty state, one approved, and the
  // verification that follows an approval. Only the last record carries a terminal, so finding
  // "T-9" in the answer proves which of the two approved records was kept.
  proveedor->Creaciones = {Creado("P-1")};
  TConsultaPago aprobado = Consulta(true, "APPROVED");
  aprobado.Resultado.Lote = QStringLiteral("007");
  aprobado.Resultado.Cupon = QStringLiteral("0042");
  TConsultaPago verificado = aprobado;
  verificado.Resultado.Terminal = QStringLiteral("T-9");
  proveedor->Consultas = {Consulta(true, ""), Consulta(true, ""), aprobado, verificado};
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("P-1"));
  EXPECT_EQ(r->Resultado.Lote, QStringLiteral("007"));
  EXPECT_EQ(r->Resultado.Terminal, QStringLiteral("T-9")) << "the record of the verification query";
  EXPECT_EQ(proveedor->Llamadas(), (QStringList{QStringLiteral("Preparar"), QStringLiteral("Crear:TX-1:1100.00:3"),
                                                QStringLiteral("Consultar:P-1"), QStringLiteral("Consultar:P-1"),
                                                QStringLiteral("Consultar:P-1"), QStringLiteral("Consultar:P-1")}));
  // The wait before the first worker, then one pause after every query of the loop: the two
  // pending ones are not asked back to back.
  EXPECT_EQ(Pausas(), (std::vector<int>{kEsperaInicioMs, kPausaEstadoMs, kPausaEstadoMs, kPausaEstadoMs}));
  // The progress text is shown once and then cleared with an empty string.
  EXPECT_EQ(estados, (QStringList{QStringLiteral("Limpiando pagos pendientes..."), QString()}));
  // A payment that ends in OK sends no mode to the customer display from this window.
  EXPECT_TRUE(modos.empty());
}

TEST_F(ConfirmarPagoVentana, LaReconsultaNoAprobadaTerminaEnCancelarConSuMotivo) {
  // Both rows pass the first approval and fail in the second query. The state that comes with a
  // false first argument gives the "no fue aprobado" text, while a true one with a state other
  // than APPROVED names that state.
  const struct {
    TConsultaPago verificacion;
    const char* texto;
  } casos[] = {
      {Consulta(false, "RECHAZADO"), "El pago no fue aprobado. Estado: RECHAZADO"},
      {Consulta(true, "PROCESSING"), "Estado del pago no es APPROVED: PROCESSING"},
  };
  // The provider is the same object in each pass, so both answer lists are assigned again before
  // the window opens.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    proveedor->Creaciones = {Creado("P-2")};
    proveedor->Consultas = {Consulta(true, "APPROVED"), c.verificacion};
    EXPECT_FALSE(Mostrar().has_value());
    EXPECT_EQ(textoFinal, QString::fromUtf8(c.texto));
  }
  // A refused payment ends the polling without a verification.
  proveedor->Creaciones = {Creado("P-3")};
  proveedor->Consultas = {Consulta(true, "RECHAZADO")};
  EXPECT_FALSE(Mostrar().has_value());
  EXPECT_EQ(textoFinal, QStringLiteral("Respuesta no esperada: (RECHAZADO)"));
  // A single query: the verification is asked only after an approval. The text includes the
  // payment id, so the queries of P-2 above are not counted.
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Consultar:P-3")), 1);
}

TEST_F(ConfirmarPagoVentana, CreacionFallidaCancelacionRechazadaReintentoYBotonCerrar) {
  TCreacionPago fallo;
  fallo.UltimoError = QStringLiteral("terminal ocupada");
  proveedor->Creaciones = {fallo};  // the retry's creation fails too ("-1" by default)
  // Only the first cancel is refused; once this list is used up, the provider confirms.
  proveedor->Cancelaciones = {false};
  QString idPrimero, idSegundo;
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    // "ALREADY" is the state a failed creation leaves. Waiting for it makes sure the worker's
    // result has arrived before the label and the progress bar are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.EstadoPago == QLatin1String("ALREADY"); }, 5000));
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Error: terminal ocupada"));
    EXPECT_TRUE(v.pbGeneral->isHidden());
    // Esc: the gateway does not confirm the cancel; the window stays.
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.EstadoPago, QStringLiteral("CONFLICT"));
    EXPECT_EQ(v.lblEstado->text(),
              QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo."));
    // F10: a new reference and the whole flow again.
    idPrimero = v.IdTransaccion;
    // The new reference is in place as soon as the trigger returns, before the new worker creates
    // anything, so it can be read on the next line.
    v.actReintentar->trigger();  // F10
    idSegundo = v.IdTransaccion;
    // Wait for the second creation first, then for its text. This failure carries no message, so
    // the label ends as "Error: " with nothing after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return proveedor->Cuenta(QStringLiteral("Crear:")) == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == QLatin1String("Error: "); }, 5000));
    // The close button: mode 3, one more cancel (confirmed now), closed with Cancel.
    v.close();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(idPrimero, QStringLiteral("TX-1"));
  EXPECT_FALSE(idSegundo.isEmpty());
  EXPECT_NE(idSegundo, idPrimero);
  // A retry repeats the preparation too, not just the creation.
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Preparar")), 2);
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Crear:") + idSegundo), 1);
  // A failed creation leaves "-1" as the payment id and the cancel is still sent with it: once for
  // Esc, once for the close button.
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Cancelar:-1")), 2);
  // The first 7 comes from Esc, even though that cancel was refused; 3 and the second 7 come from
  // the close button.
  EXPECT_EQ(modos, (std::vector<int>{7, 3, 7}));
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
}

TEST_F(ConfirmarPagoVentana, UnaRespuestaTardiaDelHiloNoCambiaLaDecisionDelCajero) {
  proveedor->Creaciones = {Creado("P-4")};
  proveedor->Consultas = {Consulta(true, "APPROVED"), Consulta(true, "APPROVED")};
  // The worker releases enConsulta when it enters a query and then blocks on seguir, so the test
  // knows exactly where it stands.
  QSemaphore enConsulta, seguir;
  proveedor->AlConsultar = [&] {
    enConsulta.release();
    seguir.acquire();
  };
  // Declared after the semaphores, so it is destroyed before them; the callback refers to both by
  // reference.
  TfrmConfirmarPago v(proveedor);
  v.AsignarPedido(pedido);
  v.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return enConsulta.available() > 0; }, 5000));
  // The cashier cancels while the worker holds an approval it has not handed over yet.
  QTest::keyClick(&v, Qt::Key_Escape);
  EXPECT_EQ(v.result(), mrCancel);
  // More permits than the single expected query needs: a wrong second query would run and be
  // counted instead of hanging the test.
  seguir.release(10);
  // Once the worker has stopped, nothing can change the window any more and the checks below see
  // its final state.
  v.DetenerHilo();
  EXPECT_EQ(v.result(), mrCancel);
  EXPECT_EQ(v.EstadoPago, QStringLiteral("CANCELED")) << "the late state was not copied";
  EXPECT_EQ(v.IdPago, QStringLiteral("P-4"));
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Consultar:")), 1) << "no verification after the decision";
  // The first decision stands: a later one is refused with false and leaves the result untouched.
  EXPECT_FALSE(v.Decidir(mrOk));
  EXPECT_EQ(v.result(), mrCancel);
}

TEST_F(ConfirmarPagoVentana, CerrarMientrasElHiloEsperaAlProveedorNoTrabaNiActua) {
  proveedor->Creaciones = {Creado("P-5")};
  QSemaphore enConsulta, seguir;
  proveedor->AlConsultar = [&] {
    enConsulta.release();
    seguir.acquire();
  };
  // Held by pointer so the test can destroy the window at a chosen moment, after the worker has
  // been let go.
  auto v = std::make_unique<TfrmConfirmarPago>(proveedor);
  v->AsignarPedido(pedido);
  v->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return enConsulta.available() > 0; }, 5000));
  v->close();
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(v->result(), mrCancel);
  // This must come before the window is destroyed: the destruction waits for the worker, which
  // would otherwise stay blocked on the semaphore for good.
  seguir.release(10);
  v.reset();  // waits for the worker, which finds no window to act on
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Consultar:")), 1);
  // 3 belongs to the close button and 7 to the cancel it makes.
  EXPECT_EQ(modos, (std::vector<int>{3, 7}));
}

TEST_F(ConfirmarPagoVentana, SinConfigurarNadaSeEnviaYEscCierraEnseguida) {
  proveedor->Configurable = false;
  const auto r = Mostrar([&](TfrmConfirmarPago& v) {
    // Gives the event loop time to start a worker if there were one, so the empty call log checked
    // at the end means something.
    QTest::qWait(20);
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Verifique esten configurados los parametros de Guion en la página "
                                                  "de configuración de su Empresa."));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(proveedor->Llamadas().isEmpty());
  EXPECT_EQ(modos, (std::vector<int>{7}));
  EXPECT_EQ(estadoFinal, QStringLiteral("CANCELED"));
}

TEST_F(ConfirmarPagoVentana, SinPreparacionElHiloTerminaSinTocarLaVentana) {
  proveedor->Preparable = false;
  Mostrar([&](TfrmConfirmarPago& v) {
    // Both conditions are needed: the preparation was asked, and the worker is gone, so no later
    // message can reach the window.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return proveedor->Cuenta(QStringLiteral("Preparar")) == 1 && v.Hilo.isNull(); }, 5000));
    // The initial text and the progress bar stay as they were; the window remains open until the
    // cashier closes it.
    EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Inicializando Guion... espere..."));
    EXPECT_FALSE(v.pbGeneral->isHidden());
    v.close();
  });
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Crear:")), 0);
}

TEST_F(ConfirmarPagoVentana, IndicadorDeConexionPorPorcentaje) {
  TfrmConfirmarPago v(proveedor);
  // The states change somewhere between 20 and 40 and again between 80 and 90. The last row goes
  // back to 0 after a stable 90, to show that the panel and the large icon return.
  const struct {
    double calidad;
    const char* texto;
    bool panel, animacion, iconoGrande;
  } casos[] = {
      {20, "Sin conexión", true, false, true},       {40, "Conexión inestable", true, true, false},
      {80, "Conexión inestable", true, true, false}, {90, "Conexión estable", false, true, false},
      {0, "Sin conexión", true, false, true},
  };
  for (const auto& c : casos) {
    v.ActualizarConexion(c.calidad);
    EXPECT_EQ(v.lblConexion->text(), QString::fromUtf8(c.texto)) << c.calidad;
    // This window is never shown, so isVisible would be false for each child; isHidden tells which
    // ones were explicitly hidden.
    EXPECT_EQ(!v.pnlConexion->isHidden(), c.panel) << c.calidad;
    EXPECT_EQ(!v.imgMP1->isHidden(), c.animacion) << c.calidad;
    EXPECT_EQ(!v.lblEsperandoPago->isHidden(), c.animacion) << c.calidad;
    EXPECT_EQ(!v.imgWifiGrande->isHidden(), c.iconoGrande) << c.calidad;
    EXPECT_TRUE(v.lblEstado->isHidden());
  }
  // A creation step without connection and one with a payment intent.
  TCreacionPago sin = Creado("X");
  // The missing connection takes precedence: the creation has the id "X", yet the label asks to
  // retry.
  sin.SinConexion = true;
  v.PagoCreado(sin);
  EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Sin conexión a internet. Por favor reintente."));
  EXPECT_FALSE(v.imgWifiGrande->isHidden());
  // Only from here does the window have the display callables, which is why the lists checked
  // below hold the calls of the second creation alone.
  v.AsignarPedido(pedido);
  TCreacionPago intencion = Creado("Y");
  intencion.IdIntencionDePago = QStringLiteral("INT-1");
  v.PagoCreado(intencion);
  EXPECT_EQ(v.lblEstado->text(), QStringLiteral("Ya puede realizar el pago."));
  EXPECT_EQ(modos, (std::vector<int>{1}));
  EXPECT_EQ(difusiones, (QStringList{QString()}));
}

TEST_F(ConfirmarPagoVentana, SoloSeOfrecenLasVentanasRegistradas) {
  // An empty runner is enough here, since no window is run; the test looks only at what is
  // registered.
  InstalarVentanasPagos({});
  EXPECT_FALSE(VentanaProveedorInstalada(TVentanaProveedor::Payway));
  auto p = proveedor;
  RegistrarVentanaPago(TVentanaProveedor::Yappy, [p](QWidget* padre) { return new TfrmConfirmarPago(p, padre); });
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::Yappy));
  EXPECT_FALSE(VentanaProveedorInstalada(TVentanaProveedor::Payway));
  // Installing again (the program's runner) keeps what was registered.
  InstalarVentanasPagos([](QDialog&) { return mrCancel; });
  EXPECT_TRUE(VentanaProveedorInstalada(TVentanaProveedor::Yappy));
  // Registering an empty factory withdraws the window.
  RegistrarVentanaPago(TVentanaProveedor::Yappy, {});
  EXPECT_FALSE(VentanaProveedorInstalada(TVentanaProveedor::Yappy));
}
