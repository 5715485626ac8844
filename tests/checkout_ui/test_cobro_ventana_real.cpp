// Whole charges through the real payment window: the engine asks for the payment through the
// installed capture, the window runs under the offscreen platform and QTest types the amount, adds
// it with Enter and presses F10; the sale's rows are stored, and each charge gets a fresh window.
#include "tests/support/cobro_completo_prueba.h"
#include "tests/support/modales_prueba.h"

#include "checkout/ui/ucobrar.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class CobroVentanaReal : public EntornoCobroCompleto {
protected:
  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    // The window reads the card types and plans; an ordinary shop without cards.
    for (const char* t : {"Tiposcondpago", "Cuotasxcondpago"})
      Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(QString::fromLatin1(t),
                                                      QString::fromUtf8(DocumentoModelo(QString::fromLatin1(t)))));
    // The fixture's capture is replaced by the program's, over the real window.
    (void)InstalarVentanasCobro();
    Modales.Responder([this](QDialog& d) {
      auto& v = static_cast<TfrmCobrar&>(d);
      ventanas.push_back(&v);
      v.show();
      v.activateWindow();
      (void)QTest::qWaitForWindowActive(&v);
      Procesar();
      v.edtTotal->setFocus();
      v.edtTotal->selectAll();
      QTest::keyClicks(v.edtTotal, importe);
      QTest::keyClick(v.edtTotal, Qt::Key_Return);  // adds the cash line
      Procesar();
      if (alAgregar) alAgregar(v);
      QTest::keyClick(&v, Qt::Key_F10);
      Procesar();
      return int(d.result());
    });
  }
  void TearDown() override {
    LiberarFormCobrar();
    EntornoCobroCompleto::TearDown();
  }

  TModalesPrueba Modales;
  QString importe;
  std::function<void(TfrmCobrar&)> alAgregar;
  std::vector<QPointer<TfrmCobrar>> ventanas;
};

TEST_F(CobroVentanaReal, ElImporteTecleadoYF10GuardanLaVenta) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
  importe = QStringLiteral("150");

  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(ventanas.size(), 1u);
  ASSERT_EQ(Contar(QStringLiteral("Ventas")), 1);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rtotbruto FROM Ventas")).toDouble(), 100);
  EXPECT_EQ(Filas(QStringLiteral("SELECT scondpago, rimporte FROM Movcaja")),
            (QList<QVariantMap>{{{"scondpago", "EFECTIVO"}, {"rimporte", 100.0}}}));
  // The window stays until the next charge, with the change it showed.
  ASSERT_NE(FormCobrarActual(), nullptr);
  EXPECT_EQ(FormCobrarActual()->Logica().Vuelto, Currency(50));
}

TEST_F(CobroVentanaReal, DosCobrosSeguidosTienenDosVentanasNuevas) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
  importe = QStringLiteral("100");
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();
  Tarjetas.Clear();
  reloj->Avanzar(1000);
  ASSERT_TRUE(Cobrar()) << Textos().join(" | ").toStdString();

  ASSERT_EQ(ventanas.size(), 2u);
  EXPECT_TRUE(ventanas[0].isNull()) << "the first window is freed when the second is made";
  ASSERT_FALSE(ventanas[1].isNull());
  EXPECT_EQ(FormCobrarActual(), ventanas[1].data());
  EXPECT_EQ(Contar(QStringLiteral("Ventas")), 2);
  EXPECT_EQ(Contar(QStringLiteral("Movcaja")), 2);
  LiberarFormCobrar();
  EXPECT_TRUE(ventanas[1].isNull());
  EXPECT_EQ(FormCobrarActual(), nullptr);
}

TEST_F(CobroVentanaReal, ConAfiliadoLaVentanaReiniciaSuPromocionEnLaVentaYSinPromocionNoOfreceCuentaCorriente) {
  AgregarRenglon(QStringLiteral("1003"), Currency(1), Currency(100));
  venta->CodigoAfiliado = QStringLiteral("AF-1");
  venta->ProporcionPromocionCliente = Currency::DesdeDouble(0.5, TRedondeo::MitadLejosDeCero);
  venta->PorcentajePromocionCliente = Currency(10);
  importe = QStringLiteral("100");
  QStringList medios;
  Currency proporcion, porcentaje;
  alAgregar = [&](TfrmCobrar& v) {
    for (int i = 0; i < v.cbMediosDePago->count(); ++i) medios << v.cbMediosDePago->itemText(i);
    proporcion = venta->ProporcionPromocionCliente;
    porcentaje = venta->PorcentajePromocionCliente;
  };

  (void)Cobrar();

  ASSERT_EQ(ventanas.size(), 1u);
  EXPECT_FALSE(medios.isEmpty());
  EXPECT_FALSE(medios.contains(QStringLiteral("Cuenta Corriente")));
  // The cash line's bonus step starts the affiliate's promotion afresh on the sale in progress.
  EXPECT_EQ(proporcion, Currency(1));
  EXPECT_EQ(porcentaje, Currency());
}

}  // namespace
