// The PIN-pad wait window opened by the real payment window over the scripted SiTef library: the
// medium is offered once the connector is published and its PIN pad answers, a credit payment on
// the three-instalment plan reaches the library with the plan's amount and the sale's coupon, and
// the line added is the PIN pad's credit line with the library's reference; a PIN pad that does
// not answer, or no connector at all, keeps the medium out of the list.
#include "checkout/ui/ucobrar.h"
#include "data/ganchos.h"
#include "data/reloj.h"
#include "payments/ui/ufrmconfirmarclisitef.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/payments/sitef/libreria_guion.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The same text identifies the medium in the payment window's list and names the line that the
// payment adds.
const QString kMedio = QStringLiteral("PinPad - Fiserv");

// Drives a whole sale through both windows. Cobrar opens the payment window, whose handler picks
// medium, credit and plan and types the amount; that opens the wait window, which the same handler
// serves in a nested call while the script plays the library. The test bodies then compare the
// added line, the library's calls and the stored sales.
class ConfirmarCliSiTefCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before building on it.
    if (HasFatalFailure()) return;
    CapturarLog();
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // A shop card (the PIN pad charges the shop's cards) and the PIN pad's credit plans.
    Ejecutar(QStringLiteral("INSERT INTO Tiposcondpago (id, idempresa, scondpago, sdescripcion, itipo, bactivo) VALUES "
                            "('70000000-0000-0000-0000-000000000001', '%1', 'VIS', 'VISA', 2, 'T'), "
                            "('70000000-0000-0000-0000-000000000007', '%1', 'FSV', 'FISERV', 7, 'T')")
                 .arg(kIdEmpresa));
    // Two plans for the PIN pad: one instalment at 1 and three at 1.1. The second turns a typed
    // 1000 into 1100 for the library.
    Ejecutar(QStringLiteral("INSERT INTO Cuotasxcondpago (id, idempresa, scondpago, icuota, rcoeficiente) VALUES "
                            "('71000000-0000-0000-0000-000000000071', '%1', 'FSV', 1, 1), "
                            "('71000000-0000-0000-0000-000000000073', '%1', 'FSV', 3, 1.1)")
                 .arg(kIdEmpresa));
    // A program-wide value: it is saved here and put back in TearDown so that other tests do not
    // inherit the change.
    m_version = VersionParametros;
    VersionParametros = 11;
    EstablecerPausa([](int) {});
    carpeta = std::make_unique<QTemporaryDir>();
    guion = std::make_unique<TInstalacionGuionCliSiTef>(carpeta->path() + QLatin1Char('/'));
    TDialogoGuion d;
    d.Inicio = kCliSiTefContinuar;
    // The library asks for the instalments, then gives the card code and the reference that the
    // sale's line must carry.
    d.Pasos = {{30, 505, "Cuotas"}, {0, 132, "00002"}, {0, 134, "SITEF-4411"}};
    guion->Guion->Dialogos.insert(3, d);
    conector = std::make_shared<TCliSiTefConnectorReal>(carpeta->path());
    // Published before the payment window opens, because the window decides then whether to offer
    // the medium.
    AsignarConectorCliSiTef(conector);
    InstalarVentanasPagos({});
    InstalarVentanaCliSiTef();
    (void)InstalarVentanasCobro();
    respuesta = [](const TSolicitudMensaje& s) { return BotonPorDefecto(s.Botones); };
    // One handler for both dialogs. The wait window must be recognised first, since whatever is
    // not one is cast to the payment window without a check.
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarCliSiTef*>(&d)) {
        // Copied while the window exists, to be compared later with the call that the library
        // received.
        importeVentana = espera->Importe;
        cupon = espera->CuponFiscal;
        espera->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !espera->isVisible(); }, 10000))
            << espera->CaptionTitulo->text().toStdString();
        return espera->result();
      }
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      const int medio = v.cbMediosDePago->findText(kMedio);
      // findText gives -1 for a medium that is not listed. The handler records that and leaves the
      // window, so the test for a missing medium ends here.
      ofrecido = medio >= 0;
      if (!ofrecido) {
        v.reject();
        return int(mrCancel);
      }
      v.cbMediosDePago->setCurrentIndex(medio);
      // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so each of
      // the three lists needs the signal sent by hand. Events are processed after each one, before
      // the next list is read.
      emit v.cbMediosDePago->activated(medio);  // the cashier's choice
      Procesar();
      const int credito = v.cbMediosCliSiTef->findText(QStringLiteral("Credito"));
      EXPECT_GE(credito, 0);
      v.cbMediosCliSiTef->setCurrentIndex(credito);
      emit v.cbMediosCliSiTef->activated(credito);
      Procesar();
      const int plan = v.cbOpcionesCliSiTef->findText(QStringLiteral("3 Cuota(s)"));
      EXPECT_GE(plan, 0) << "the PIN pad's credit plans are listed";
      v.cbOpcionesCliSiTef->setCurrentIndex(plan);
      emit v.cbOpcionesCliSiTef->activated(plan);
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("1000"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the wait window
      Procesar();
      // With no line added there is nothing to close the sale with; cancelling makes Cobrar fail
      // instead of leaving the window waiting.
      if (Tarjetas.Count() == 0) {
        v.reject();
        return int(mrCancel);
      }
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      return int(d.result());
    });
  }
  void TearDown() override {
    // The payment form and the registered windows go before the connector, and the connector
    // before the scripted library it uses.
    LiberarFormCobrar();
    RegistrarVentanaPago(TVentanaProveedor::CliSiTef, {});
    InstalarVentanasProveedor(nullptr);
    AsignarConectorCliSiTef(nullptr);
    conector.reset();
    guion.reset();
    RestablecerPausa();
    VersionParametros = m_version;
    EntornoCobroCompleto::TearDown();
  }

  TModalesPrueba Modales;
  std::unique_ptr<QTemporaryDir> carpeta;
  std::unique_ptr<TInstalacionGuionCliSiTef> guion;
  std::shared_ptr<TCliSiTefConnectorReal> conector;
  bool ofrecido = false;
  Currency importeVentana;
  QString cupon;

private:
  int m_version = 0;
};

}  // namespace

TEST_F(ConfirmarCliSiTefCobro, UnCreditoDelPinPadAgregaSuLineaConLaReferenciaDeLaLibreria) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_TRUE(ofrecido) << "offered once the connector is published and its PIN pad answers";
  EXPECT_EQ(importeVentana, Currency(1100)) << "the plan's coefficient";
  ASSERT_EQ(Tarjetas.Count(), 1);
  const TTarjetas& linea = *Tarjetas[0];
  EXPECT_EQ(linea.Nombre, kMedio);
  EXPECT_EQ(linea.Codigo, QStringLiteral("CREDITO - FISERV"));
  EXPECT_EQ(linea.Tipo, QStringLiteral("FCR"));
  EXPECT_EQ(linea.Referencia, QStringLiteral("SITEF-4411"));
  // The line keeps a coefficient of 1 although the plan's is 1.1; the surcharge shows in the 1100
  // passed to the wait window.
  EXPECT_DOUBLE_EQ(linea.Coeficiente, 1);
  EXPECT_FALSE(cupon.isEmpty());
  EXPECT_FALSE(cupon.contains(QLatin1Char('-')));
  const QStringList inicio = guion->Guion->LlamadasDe(QStringLiteral("Inicia 3|"));
  ASSERT_EQ(inicio.size(), 1);
  // The amount in the library's text form and the same coupon that the wait window held, so both
  // describe one payment.
  EXPECT_TRUE(inicio[0].startsWith(QStringLiteral("Inicia 3|1100,00|") + cupon + QLatin1Char('|')))
      << inicio[0].toStdString();
  EXPECT_TRUE(inicio[0].endsWith(QStringLiteral("|[24;26;27;36;29;3031;4151]"))) << inicio[0].toStdString();
  ASSERT_FALSE(guion->Guion->Respuestas.isEmpty());
  EXPECT_EQ(guion->Guion->Respuestas[0].Respuesta, QStringLiteral("3")) << "the plan's instalments";
  // Confirmed exactly once, under the coupon it was started with.
  EXPECT_EQ(guion->Guion->LlamadasDe(QStringLiteral("Finaliza 1|") + cupon).size(), 1);
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
}

// The PIN pad does not answer in either round, so the second one shows that a published connector
// alone is not enough. The row added once serves both rounds, because an abandoned payment leaves
// the sale open.
TEST_F(ConfirmarCliSiTefCobro, SinConectorOConUnPinPadQueNoRespondeNoSeOfrece) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(1000));
  for (const bool conConector : {false, true}) {
    SCOPED_TRACE(conConector);
    guion->Guion->Presencia = 0;
    AsignarConectorCliSiTef(conConector ? conector : nullptr);
    // Preset to the wrong value, so the check below passes only if the payment window really
    // opened and its list was searched.
    ofrecido = true;

    EXPECT_FALSE(Cobrar());

    EXPECT_FALSE(ofrecido);
    EXPECT_TRUE(guion->Guion->LlamadasDe(QStringLiteral("Inicia")).isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
  }
}
