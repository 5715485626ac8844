// The Clover wait window opened by the real payment window, on the cloud connector against
// pagos-local's Clover service: "Clover - Fiserv" is offered only once a connector is published,
// and the approved payment adds the "Clover" line with the connector's result and its payment id as
// reference, stored as a "CLOVER" movement.
#include "checkout/ui/ucobrar.h"
#include "payments/clover/ucloverconnectorcloud.h"
#include "payments/ui/ufrmconfirmarclover.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Clover token given to the connector; TearDown looks for it in each captured log line, so it
// has to be a text that nothing else would log.
const QString kToken = QStringLiteral("tok-clover-cobro-3c9d");
const QString kMedio = QStringLiteral("Clover - Fiserv");

// Runs the whole checkout with two nested dialogs answered by one script. What the script sees is
// kept in the fields below, because Cobrar hands back only whether the sale was charged.
class ConfirmarCloverCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts below would run on a half-built environment.
    if (HasFatalFailure()) return;
    CapturarLog();
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // Clover charges the shop's card types: one credit card.
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('70000000-0000-0000-0000-000000000001', '%1', 'VIS', 'VISA CREDITO', 1, 'T')")
                 .arg(kIdEmpresa));
    pagos = std::make_unique<TPagosPrueba>();
    // Both addresses point at the local service, so whichever one the code picks, no request
    // leaves the machine.
    CloverUrlSandbox = pagos->Pagos().Url(QStringLiteral("clover"));
    CloverUrlProduccion = CloverUrlSandbox;
    InstalarVentanasPagos({});
    InstalarVentanaClover();
    (void)InstalarVentanasCobro();
    // This script is entered twice in a paid sale: first for the payment window, then, from inside
    // its Return key press, for the wait window. The second entry takes the first branch and only
    // waits, up to 20 s, for the window to close by itself.
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarClover*>(&d)) {
        espera->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !espera->isVisible(); }, 20000));
        return espera->result();
      }
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      // findText gives -1 when the entry is missing; that is how the test learns that Clover was
      // not offered.
      const int medio = v.cbMediosDePago->findText(kMedio);
      ofrecido = medio >= 0;
      if (!ofrecido) {
        v.reject();
        return int(mrCancel);
      }
      v.cbMediosDePago->setCurrentIndex(medio);
      // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
      // script emits it itself.
      emit v.cbMediosDePago->activated(medio);
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the wait window
      Procesar();
      // No line after the wait window means the payment was not approved; leaving here keeps
      // Tarjetas[0] below from reading an empty list.
      if (Tarjetas.Count() == 0) {
        v.reject();
        return int(mrCancel);
      }
      // The line is copied before F10 ends the payment window, so the checks after Cobrar do not
      // depend on what Tarjetas holds by then.
      referencia = Tarjetas[0]->Referencia;
      nombre = Tarjetas[0]->Nombre;
      resultado = Tarjetas[0]->Resultado;
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      return int(d.result());
    });
  }
  // The windows and the connector are let go before the local service they talk to is destroyed,
  // and the log is read before the base TearDown.
  void TearDown() override {
    LiberarFormCobrar();
    RegistrarVentanaPago(TVentanaProveedor::Clover, {});
    InstalarVentanasProveedor(nullptr);
    AsignarConectorClover(nullptr);
    pagos.reset();
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    EntornoCobroCompleto::TearDown();
  }
  // Not part of SetUp, so that one test can run with no connector. A test that wants Clover
  // offered calls it before Cobrar, and the base address is set before Initialize.
  void PublicarConector() {
    auto c = std::make_shared<TCloverCloudConnectorReal>(QStringLiteral("C045UQ03930001"),
                                                         QStringLiteral("Mostrova Desktop"), kToken);
    c->EstablecerUrlBase(CloverUrlSandbox);
    c->Initialize();
    AsignarConectorClover(c);
  }

  TModalesPrueba Modales;
  std::unique_ptr<TPagosPrueba> pagos;
  bool ofrecido = false;
  QString referencia, nombre;
  TResultMediosDePago resultado;
};

TEST_F(ConfirmarCloverCobro, SinConectorNoSeOfrece) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  EXPECT_FALSE(Cobrar());
  EXPECT_FALSE(ofrecido);
  EXPECT_TRUE(pagos->Pagos().Peticiones(QStringLiteral("clover")).isEmpty());
}

TEST_F(ConfirmarCloverCobro, ElPagoAprobadoAgregaLaLineaCloverYSuMovimiento) {
  PublicarConector();
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  EXPECT_TRUE(ofrecido);
  EXPECT_EQ(nombre, QStringLiteral("Clover"));
  EXPECT_EQ(referencia, QStringLiteral("CLV00000001"));
  EXPECT_EQ(resultado.Extra, QStringLiteral("CLV00000001"));
  EXPECT_EQ(resultado.Tarjeta, QStringLiteral("Visa"));
  EXPECT_EQ(resultado.UltimosDigitos, QStringLiteral("4242"));
  const auto creadas = pagos->Pagos().Peticiones(QStringLiteral("clover"), "POST", "/connect/v1/payments");
  ASSERT_EQ(creadas.size(), 1);
  // 1000 pesos travel as cents: 1000 x 100 = 100000.
  EXPECT_TRUE(creadas[0].Cuerpo.contains(R"("amount":100000)")) << creadas[0].Cuerpo.toStdString();
  // The sale's reference without hyphens is the external id.
  EXPECT_FALSE(creadas[0].Cuerpo.contains(QByteArray("-"))) << creadas[0].Cuerpo.toStdString();
  // The whole list is compared, so a second movement, or one under another code, fails as well.
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja")),
            (QList<QVariantMap>{{{"scondpago", "CLOVER"}, {"rimporte", 1000.0}}}));
}

}  // namespace
