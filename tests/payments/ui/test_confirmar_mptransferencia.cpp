// The Mercado Pago transfer wait window and its worker against pagos-local's Mercado Pago API,
// offscreen: the recent transfers close to the amount listed and the chosen one handed back with
// its amount; a transfer a saved sale used never offered; the manual confirmation only with its
// setting, a cancelled code input returning to the wait; the cancel, Esc and close; the missing
// token and credentials; and the window freed once.
#include "data/ganchos.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "payments/ui/ufrmconfirmarmptransferencia.h"
#include "payments/ui/uventanaspagos.h"
#include "tests/payments/mercadopago_prueba.h"
#include "tests/support/capturas_prueba.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// Both the queued replies and the request counts are keyed by this path, so a reply queued under
// another path would neither feed the worker's search nor be counted by Busquedas.
const char kBusqueda[] = "/v1/payments/search";

// Against a request of 1000 the three amounts are 0%, 5% and 20% off, so only the first two are
// candidates. The second has a null email, so its visible reference must be built from the
// identification alone.
const QByteArray kDosTransferencias =
    R"({"results":[)"
    R"({"id":901,"transaction_amount":1000.00,"external_reference":"TRF-1000",)"
    R"("payer":{"email":"ana@correo.example","identification":{"type":"DNI","number":"20111222"}}},)"
    R"({"id":902,"transaction_amount":1050.00,"external_reference":"TRF-1050",)"
    R"("payer":{"email":null,"identification":{"type":"CUIT","number":"30712345678"}}},)"
    R"({"id":903,"transaction_amount":1200.00,"external_reference":"TRF-1200",)"
    R"("payer":{"email":"lejos@correo.example"}})"
    R"(],"paging":{"total":3}})";

// Holds the request handed to the window and records what comes back through its callbacks, its
// fields and its destruction. A test queues search replies, calls Mostrar with a script that acts
// on the open window, then checks the recorded values once the window is gone.
class ConfirmarMPTransferencia : public EntornoMercadoPago {
protected:
  void SetUp() override {
    EntornoMercadoPago::SetUp();
    m_url = UrlApiMercadoPago;
    m_pagina = UrlConfiguracionEmpresa;
    m_manual = PermitirPagoManualMP;
    // Each test starts with no account page and no manual confirmation. A test that needs either
    // one sets it itself, and TearDown puts back the saved values.
    UrlConfiguracionEmpresa.clear();
    PermitirPagoManualMP = false;
    AsignarNombreEmpresaMercadoPago(QStringLiteral("Kiosco Sur MP"));
    // The sales' payment references: the search and the list leave out what a sale used.
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS MovCaja (id TEXT, sRefPago TEXT)"));
    // The amount the candidates are measured against; the replies in these tests are built around
    // 1000.
    pedido.Importe = 1000;
    pedido.IdTransaccion = QStringLiteral("VENTA-0001");
    // Both callbacks capture the fixture and append, so the lists keep growing over several
    // windows in one test unless the test clears them.
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    pedido.BroadcastCustomerDisplay = [this](const QString& l) { avisos << l; };
  }
  void TearDown() override {
    // The hook's lambda refers to locals of a test body, so it must not stay installed once that
    // test ends. Doing it here also covers a test that an ASSERT left early.
    InstalarGanchoTexto(nullptr);
    UrlConfiguracionEmpresa = m_pagina;
    PermitirPagoManualMP = m_manual;
    EntornoMercadoPago::TearDown();
    UrlApiMercadoPago = m_url;
  }

  // The window as the checkout opens it, run by a runner that shows it, runs Guion on it and
  // waits until it closes (closing it with Cancel after 10 s). Counts the windows destroyed.
  std::optional<TRespuestaVentanaProveedor> Mostrar(
      const std::function<void(TfrmConfirmarMPTransferencia&)>& Guion = {}) {
    destruidas = 0;
    TVentanasPagos ventanas([&](QDialog& d) {
      d.show();
      // The cast holds because the only factory registered below builds this type.
      auto& v = static_cast<TfrmConfirmarMPTransferencia&>(d);
      // An ASSERT that fails inside the script leaves only the script. The window is then still
      // open, and the wait below ends it with Cancel after its timeout.
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      // Copied while the window still exists; the tests read these after Mostrar returns, when the
      // window has been destroyed.
      recibido = v.ImporteRecibido.ADouble();
      transaccion = v.IdTransaccion;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::MPTransferencia, [this](QWidget* padre) {
      auto* v = new TfrmConfirmarMPTransferencia(padre);
      // The lambda touches only the fixture's counter, never v, since destroyed is emitted while
      // the object is being torn down.
      QObject::connect(v, &QObject::destroyed, [this] { ++destruidas; });
      return v;
    });
    // Gives an empty optional when the window was cancelled. The counter is reset on entry, so
    // destruidas speaks of this call alone.
    return ventanas.Mostrar(TVentanaProveedor::MPTransferencia, pedido);
  }
  static bool EsperarOpciones(TfrmConfirmarMPTransferencia& v) {
    return QTest::qWaitFor([&] { return !v.Opciones().isEmpty(); }, 5000);
  }
  // Mostrar does not reset this count, so a test that opens several windows compares it with a
  // count taken earlier.
  int Busquedas() const { return Peticiones("GET", QString::fromLatin1(kBusqueda)).size(); }
  // Waits until the worker has searched more than it had.
  bool SigueBuscando() const {
    // Taken before waiting, so searches already made cannot satisfy the check; only a new request
    // can.
    const int antes = Busquedas();
    return QTest::qWaitFor([&] { return Busquedas() > antes; }, 5000);
  }

  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList avisos;
  double recibido = 0;
  QString transaccion;
  int destruidas = 0;

private:
  QString m_url, m_pagina;
  bool m_manual = false;
};

TEST_F(ConfirmarMPTransferencia, LasTransferenciasCercanasSeListanYLaElegidaDaSuMonto) {
  Encolar("GET", QString::fromLatin1(kBusqueda), Json(kDosTransferencias));
  QStringList referencias, montos;
  QString titulo, estado, caption;
  QSize tamano;
  // Each flag starts at the value its final check rejects, so a script that stops early cannot
  // pass by default.
  bool actividad = true, guardada = false;
  int busquedasAlListar = 0, busquedasDespues = 0;
  const auto r = Mostrar([&](TfrmConfirmarMPTransferencia& v) {
    EXPECT_EQ(v.objectName(), QStringLiteral("frmConfirmarMPTransferencia"));
    tamano = v.size();
    caption = v.CaptionTitulo->text();
    ASSERT_TRUE(EsperarOpciones(v));
    busquedasAlListar = Busquedas();
    for (TConfirmarMPPanel* p : v.Opciones()) {
      referencias << p->Referencia();
      montos << p->lblMonto->text();
      EXPECT_EQ(p->lblReferencia->text(), p->Referencia());
      EXPECT_EQ(p->btnConfirmar->text(), QStringLiteral("CONFIRMAR"));
      EXPECT_TRUE(p->isVisible());
    }
    titulo = v.windowTitle();
    estado = v.lblEstado->text();
    actividad = v.pbGeneral->isEnabled();
    EXPECT_EQ(v.lblEmpresa->text(), QStringLiteral("Kiosco Sur MP"));
    guardada = GuardarCaptura(v, QStringLiteral("confirmar_mp_transferencia"));
    // The list is built once: the search has stopped.
    QTest::qWait(100);
    busquedasDespues = Busquedas();
    // The size is asserted before indexing, because the click below uses the second panel.
    ASSERT_EQ(v.Opciones().size(), 2);
    // The second candidate is chosen because its 1050 differs from the requested 1000; returning
    // the requested amount by mistake would show up in the checks below.
    QTest::mouseClick(v.Opciones()[1]->btnConfirmar, Qt::LeftButton);
  });
  EXPECT_EQ(tamano, QSize(416, 531));
  EXPECT_EQ(caption, QStringLiteral("Transferencia MP"));
  EXPECT_EQ(titulo, QStringLiteral("Esperando pago para Kiosco Sur MP"));
  EXPECT_EQ(estado,
            QStringLiteral("Por favor confirme uno de los siguientes pagos. Verifique que coincidan los totales."));
  EXPECT_FALSE(actividad);
  // 1200 is more than ten per cent off 1000: never offered.
  EXPECT_EQ(referencias,
            (QStringList{QStringLiteral("ana@correo.example DNI 20111222"), QStringLiteral("CUIT 30712345678")}));
  EXPECT_EQ(montos, (QStringList{FormatearImporte(1000), FormatearImporte(1050)}));
  EXPECT_EQ(busquedasAlListar, 1);
  EXPECT_EQ(busquedasDespues, busquedasAlListar);
  ASSERT_TRUE(r.has_value());
  // The payment is identified by the external_reference of the reply, not by its numeric id, which
  // is 902 here.
  EXPECT_EQ(r->IdPago, QStringLiteral("TRF-1050"));
  EXPECT_DOUBLE_EQ(r->Resultado.MontoAcreditado, 1050);
  EXPECT_DOUBLE_EQ(recibido, 1050);
  EXPECT_EQ(transaccion, QStringLiteral("TRF-1050"));
  // Confirming a transfer sends no customer display mode, whereas each way of cancelling sends
  // one.
  EXPECT_TRUE(modos.empty());
  EXPECT_EQ(destruidas, 1);
  EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_mp_transferencia")).toStdString();
}

TEST_F(ConfirmarMPTransferencia, UnaTransferenciaYaUsadaPorUnaVentaNoSeOfrece) {
  // The reference holds an apostrophe: it is looked up as one quoted text.
  Ejecutar(QStringLiteral("INSERT INTO MovCaja VALUES ('m1', 'O''Brien-77')"));
  const QByteArray usada = R"({"results":[{"id":1,"transaction_amount":1000,"external_reference":"O'Brien-77"}]})";
  // The used transfer comes back next to a free one, so it has to be dropped from the list itself.
  // The free one is 990, 1% below the request, which covers an amount under 1000.
  const QByteArray ambas = R"({"results":[{"id":1,"transaction_amount":1000,"external_reference":"O'Brien-77"},)"
                           R"({"id":2,"transaction_amount":990,"external_reference":"TRF-LIBRE"}]})";
  // Three replies holding only the used transfer, then one holding both: the list can first appear
  // on search 3 + 1 = 4, the count checked below.
  Encolar("GET", QString::fromLatin1(kBusqueda), Json(usada), 3);
  Encolar("GET", QString::fromLatin1(kBusqueda), Json(ambas));
  QStringList ids;
  int busquedas = 0;
  const auto r = Mostrar([&](TfrmConfirmarMPTransferencia& v) {
    ASSERT_TRUE(EsperarOpciones(v));
    busquedas = Busquedas();
    for (TConfirmarMPPanel* p : v.Opciones()) ids << p->IdOperacion;
    QTest::mouseClick(v.Opciones()[0]->btnConfirmar, Qt::LeftButton);
  });
  // Only the used one: nothing to offer, the search went on.
  EXPECT_EQ(busquedas, 4);
  EXPECT_EQ(ids, QStringList{QStringLiteral("TRF-LIBRE")});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("TRF-LIBRE"));
  EXPECT_DOUBLE_EQ(r->Resultado.MontoAcreditado, 990);
}

TEST_F(ConfirmarMPTransferencia, ConfirmarAManoSoloConElAjusteYUnaEntradaCanceladaSigueAbierta) {
  // Off: neither the timer's end nor a listed candidate shows the button.
  Encolar("GET", QString::fromLatin1(kBusqueda), Json(kDosTransferencias));
  bool visible = true;
  Mostrar([&](TfrmConfirmarMPTransferencia& v) {
    EXPECT_EQ(v.TimerConfirmarManual->interval(), 20000);
    EXPECT_TRUE(v.TimerConfirmarManual->isActive());
    EXPECT_FALSE(v.Footer->Guardar->isVisible());
    // The handler is called directly instead of waiting out the 20000 ms interval; it also has to
    // stop the timer.
    v.TimerConfirmarManualTimer();
    EXPECT_FALSE(v.TimerConfirmarManual->isActive());
    ASSERT_TRUE(EsperarOpciones(v));
    visible = v.Footer->Guardar->isVisible();
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(visible);

  // On: hidden until the timer; a cancelled input stays in the wait, then empty and typed codes.
  PermitirPagoManualMP = true;
  // An accepted but empty code becomes MANUAL, and a typed one loses its surrounding spaces.
  const struct {
    const char* Codigo;
    const char* Esperado;
  } casos[] = {{"", "MANUAL"}, {"  98765  ", "98765"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    avisos.clear();
    QList<TSolicitudTexto> preguntas;
    bool cancelar = true;
    // No value means the input was cancelled, which differs from an empty text that was accepted.
    // The flag is captured by reference, so the script can change the answer between its two
    // clicks.
    InstalarGanchoTexto([&](const TSolicitudTexto& s) -> std::optional<QString> {
      preguntas << s;
      if (cancelar) return std::nullopt;
      return QString::fromUtf8(c.Codigo);
    });
    const auto r = Mostrar([&](TfrmConfirmarMPTransferencia& v) {
      EXPECT_FALSE(v.Footer->Guardar->isVisible());
      v.TimerConfirmarManualTimer();
      ASSERT_TRUE(v.Footer->Guardar->isVisible());
      EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("Confirmar"));
      QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
      EXPECT_TRUE(v.isVisible()) << "a cancelled input is no payment";
      EXPECT_FALSE(v.Decidida());
      // The cancelled input must leave the worker running, not just the window open.
      EXPECT_TRUE(SigueBuscando());
      cancelar = false;
      QTest::mouseClick(v.Footer->Guardar, Qt::LeftButton);
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->IdPago, QString::fromUtf8(c.Esperado));
    EXPECT_EQ(transaccion, QString::fromUtf8(c.Esperado));
    ASSERT_EQ(preguntas.size(), 2);
    EXPECT_EQ(preguntas[0].Titulo, QStringLiteral("Mercado Pago"));
    EXPECT_EQ(preguntas[0].Texto, QStringLiteral("Ingrese el código de operación:"));
    // The notice goes out on each click of the button, so the cancelled attempt counts too: two
    // clicks, two notices.
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("MP Confirmar"), QStringLiteral("MP Confirmar")}));
    EXPECT_EQ(destruidas, 1);
  }
}

TEST_F(ConfirmarMPTransferencia, CancelarEscYCerrarCierranConCancelYUnaSolaVez) {
  // Closing the window directly sends no notice, while the button and Esc send the same one; the
  // display mode and the empty result are common to all three.
  const struct {
    const char* Nombre;
    std::function<void(TfrmConfirmarMPTransferencia&)> Accion;
    QStringList Avisos;
  } casos[] = {
      {"Cancelar",
       [](TfrmConfirmarMPTransferencia& v) { QTest::mouseClick(v.Footer->Cancelar, Qt::LeftButton); },
       {QStringLiteral("MP Cancelar")}},
      {"Esc",
       [](TfrmConfirmarMPTransferencia& v) { QTest::keyClick(&v, Qt::Key_Escape); },
       {QStringLiteral("MP Cancelar")}},
      {"cerrar", [](TfrmConfirmarMPTransferencia& v) { v.close(); }, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    modos.clear();
    avisos.clear();
    bool estabaBuscando = false;
    const auto r = Mostrar([&](TfrmConfirmarMPTransferencia& v) {
      // Proves the worker was searching before the action; without it, the later check that
      // searches stopped would also pass for a worker that never ran.
      estabaBuscando = SigueBuscando();
      c.Accion(v);
    });
    EXPECT_TRUE(estabaBuscando);
    EXPECT_FALSE(r.has_value());
    // Exactly one entry, so a cancel that also triggers the close handling must not send the mode
    // twice.
    EXPECT_EQ(modos, std::vector<int>{7});
    EXPECT_EQ(avisos, c.Avisos);
    EXPECT_EQ(destruidas, 1);
    // The worker stopped with the window.
    const int despues = Busquedas();
    QTest::qWait(100);
    EXPECT_EQ(Busquedas(), despues);
  }
}

TEST_F(ConfirmarMPTransferencia, SinTokenSeExplicaYSinCredencialesNadaEmpieza) {
  // Client id and secret without a stored token: the wait starts, finds no token and says so.
  AsignarTokenMercadoPago(QString(), QString());
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  const QString sinAutorizacion = QStringLiteral(
      "No se puede obtener la autorización de Mercado Pago. Verifique si tiene Internet o sus credenciales de acceso.");
  Mostrar([&](TfrmConfirmarMPTransferencia& v) {
    // Polled because the text is not there when the window opens; it replaces the first one during
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.lblEstado->text() == sinAutorizacion; }, 5000))
        << v.lblEstado->text().toStdString();
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_EQ(Busquedas(), 0);

  // Nothing configured: the first text stays, no worker, the account page offered.
  mpClient_id.clear();
  mpClient_secret.clear();
  UrlConfiguracionEmpresa = QStringLiteral("https://cuenta.example/empresa");
  QList<QUrl> abiertas;
  // Records the address and reports success, so the click can be checked without opening a
  // browser.
  InstalarAbrirDireccion([&](const QUrl& u) {
    abiertas << u;
    return true;
  });
  QString texto, enlace;
  Mostrar([&](TfrmConfirmarMPTransferencia& v) {
    // Gives a wrongly started worker time to search or change the text before both are read.
    QTest::qWait(100);
    texto = v.lblEstado->text();
    enlace = v.lblEmpresa->text();
    QTest::mouseClick(v.lblEmpresa, Qt::LeftButton);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  // The hook holds a reference to the local list, and TearDown does not remove it, so it is taken
  // out here.
  InstalarAbrirDireccion({});
  EXPECT_EQ(texto, QStringLiteral("Verifique esten configurados los parametros de Mercado Pago en la página de "
                                  "configuración de su Empresa."));
  EXPECT_EQ(enlace, QStringLiteral("https://cuenta.example/empresa"));
  EXPECT_EQ(abiertas, QList<QUrl>{QUrl(QStringLiteral("https://cuenta.example/empresa"))});
  // The count covers both windows of this test: neither the missing token nor the missing
  // credentials led to a search.
  EXPECT_EQ(Busquedas(), 0);
}

}  // namespace
