// Cash through the cash machine from the real payment window: with "Usar Cashlogy" on and the
// window installed, "Efectivo" opens the Cashlogy wait window against pagos-local's cash machine;
// a sale's line carries the cash fed in as the notes handed over and the window's reference, a
// return pays the amount out, and a failed charge adds no line.
#include "checkout/ui/ucobrar.h"
#include "data/ganchos.h"
#include "data/globales_fiscal.h"
#include "payments/cashlogy/ucashlogy.h"
#include "payments/ui/ufrmconfirmarcashlogy.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tools/pagos-local/cashlogy.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class ConfirmarCashlogyCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    CapturarLog();
    CerrarConexionCashlogy();
    maquina.Iniciar(0);
    CashlogyIP = maquina.Ip();
    CashlogyPuerto = maquina.Puerto();
    ::Cashlogy = true;
    InstalarVentanasPagos({});
    InstalarVentanaCashlogy();
    (void)InstalarVentanasCobro();
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarCashlogy*>(&d)) {
        referenciaVentana = espera->IdTransaccion;
        modoVentana = espera->Operacion;
        espera->show();
        // A failed charge leaves the window open with its error: the cashier cancels it.
        const QString error = QStringLiteral("Ocurrió un error al procesar el cobro.");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !espera->isVisible() || espera->lblEstado->text() == error; }, 10000));
        if (espera->isVisible()) {
          textoEspera = espera->lblEstado->text();
          espera->actCancelar->trigger();
        }
        return espera->result();
      }
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      const int medio = v.cbMediosDePago->findText(QStringLiteral("Efectivo"));
      EXPECT_GE(medio, 0);
      v.cbMediosDePago->setCurrentIndex(medio);
      emit v.cbMediosDePago->activated(medio);
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("950"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the cash machine's window
      Procesar();
      lineas = Tarjetas.Count();
      if (lineas > 0) linea = *Tarjetas[0];
      v.reject();
      return int(mrCancel);
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    RegistrarVentanaPago(TVentanaProveedor::Cashlogy, {});
    InstalarVentanasProveedor(nullptr);
    CerrarConexionCashlogy();
    maquina.Detener();
    EntornoCobroCompleto::TearDown();
  }

  void CobrarPorMaquina(int Operacion, int Modo, double Billetes);

  TModalesPrueba Modales;
  TCashlogyLocal maquina;
  int lineas = -1;
  TTarjetas linea;
  QString referenciaVentana, textoEspera;
  int modoVentana = 0;
};

}  // namespace

// A sale (0) or a return (1) of 950 paid in cash through the machine: the mode the window was
// given, the notes the line records, and the reference it carries.
void ConfirmarCashlogyCobro::CobrarPorMaquina(int Operacion, int Modo, double Billetes) {
  TipoOperacion = Operacion;
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(950));
  (void)Cobrar();
  EXPECT_EQ(modoVentana, Modo) << Textos().join(" | ").toStdString();
  ASSERT_EQ(lineas, 1) << Textos().join(" | ").toStdString();
  EXPECT_EQ(linea.Nombre, QStringLiteral("Efectivo"));
  EXPECT_EQ(linea.Codigo, QStringLiteral("EFE"));
  EXPECT_DOUBLE_EQ(linea.Total, 950);
  EXPECT_DOUBLE_EQ(linea.TotalBilletes, Billetes);
  EXPECT_FALSE(referenciaVentana.isEmpty());
  EXPECT_EQ(linea.Referencia, referenciaVentana);
  ASSERT_EQ(maquina.Comandos().size(), 1);
  const QByteArray comando = maquina.Comandos()[0];
  if (Modo == 2)
    EXPECT_EQ(comando, "#C#" + referenciaVentana.toUtf8() + "#" + QByteArray::number(idPV) + "#95000#0#0#0#1#0#1#0#0#");
  else
    EXPECT_EQ(comando, QByteArray("#P#95000#0#0#0#"));
}

TEST_F(ConfirmarCashlogyCobro, UnaVentaRegistraLoQueElClienteIngreso) {
  // The demo's customer feeds 1000.00 for 950.
  CobrarPorMaquina(0, 2, 1000.00);
}

TEST_F(ConfirmarCashlogyCobro, UnaDevolucionLaPagaLaMaquina) { CobrarPorMaquina(1, 3, 950.00); }

TEST_F(ConfirmarCashlogyCobro, UnCobroFallidoNoAgregaLinea) {
  maquina.Encolar(TRespuestaCashlogyLocal{QByteArray("#ER#")});
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(950));
  (void)Cobrar();
  EXPECT_EQ(lineas, 0);
  EXPECT_EQ(textoEspera, QStringLiteral("Ocurrió un error al procesar el cobro."));
}
