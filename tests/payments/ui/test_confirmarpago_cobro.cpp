// A provider's wait window opened by the real payment window: the medium chosen, the amount
// typed and added, the wait window run through the installed factory, the line added from what
// it hands back, and the main window's customer display reached through the request.
#include "checkout/ui/ucobrar.h"
#include "payments/ui/uconfirmarpago.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/uproveedorespago.h"
#include "sync/umodelo.h"
#include "tests/payments/ui/proveedor_guion.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

class ConfirmarPagoCobro : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    TProveedoresPago p = ProveedoresPago();
    p.YappyConfigurado = [] { return true; };
    InstalarProveedoresPago(p);
    proveedor = std::make_shared<TProveedorGuion>();
    InstalarVentanasPagos({});
    auto prov = proveedor;
    RegistrarVentanaPago(TVentanaProveedor::Yappy,
                         [prov](QWidget* padre) { return new TfrmConfirmarPago(prov, padre); });
    (void)InstalarVentanasCobro();
    Modales.Responder([this](QDialog& d) {
      if (auto* espera = qobject_cast<TfrmConfirmarPago*>(&d)) return Esperar(*espera);
      auto& v = static_cast<TfrmCobrar&>(d);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      const int medio = v.cbMediosDePago->findText(QStringLiteral("Yappy"));
      EXPECT_GE(medio, 0) << "Yappy is offered once its window is installed";
      v.cbMediosDePago->setCurrentIndex(medio);
      emit v.cbMediosDePago->activated(medio);  // the cashier's choice
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, QStringLiteral("100"));
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // opens the wait window
      Procesar();
      lineas = Tarjetas.Count();
      if (Tarjetas.Count() == 0) {  // nothing paid: the cashier leaves the window
        v.reject();
        return int(mrCancel);
      }
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      return int(d.result());
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    InstalarVentanasProveedor(nullptr);
    InstalarProveedoresPago({});
    EntornoCobroCompleto::TearDown();
  }
  // The wait window as the cashier sees it: shown until it decides, or cancelled with Esc.
  int Esperar(TfrmConfirmarPago& v) {
    v.show();
    if (cancelar) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !v.IdPago.isEmpty(); }, 5000));
      QTest::keyClick(&v, Qt::Key_Escape);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }, 5000));
    return v.result();
  }

  TModalesPrueba Modales;
  std::shared_ptr<TProveedorGuion> proveedor;
  bool cancelar = false;
  int lineas = -1;
};

}  // namespace

TEST_F(ConfirmarPagoCobro, UnPagoAprobadoAgregaSuLineaConLaReferenciaDelProveedor) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
  TCreacionPago creado = Creado("YP-77");
  creado.IdIntencionDePago = QStringLiteral("QR-1");
  proveedor->Creaciones = {creado};
  proveedor->Consultas = {Consulta(true, ""), Consulta(true, "APPROVED"), Consulta(true, "APPROVED")};

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(lineas, 1);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Referencia, QStringLiteral("YP-77"));
  EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 100);
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Crear:")), 1);
  EXPECT_TRUE(proveedor->Llamadas().at(1).contains(QStringLiteral(":100.00:1")));
  // The payment intent put the customer display in its paying mode through the request.
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("EstadoCustomerDisplay 1")))
      << anfitrion.Llamadas.join(" | ").toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 1);
}

TEST_F(ConfirmarPagoCobro, UnaEsperaCanceladaNoAgregaNada) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
  proveedor->Creaciones = {Creado("YP-78")};
  cancelar = true;

  EXPECT_FALSE(Cobrar());

  EXPECT_EQ(lineas, 0);
  EXPECT_EQ(proveedor->Cuenta(QStringLiteral("Cancelar:YP-78")), 1);
  EXPECT_TRUE(anfitrion.Llamadas.contains(QStringLiteral("EstadoCustomerDisplay 7")))
      << anfitrion.Llamadas.join(" | ").toStdString();
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 0);
}
