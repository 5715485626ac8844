// The customer display document as the demo's main window gives it: the line typed on the sale
// screen, the totals panels it shows, the table on screen, and the cash payment taken in the real
// payment window.
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales_textos.h"
#include "orders/umesa_actual.h"
#include "payments/ui/ufrmpagar.h"
#include "printing/ucustomerdisplay.h"
#include "sale/umostradorventa.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

class FuentePantallaCliente : public EntornoMainDemoConCobro {
protected:
  QJsonObject Documento() {
    TVentaEnCurso& v = *ventana->Venta;
    const QString Json = TCustomerDisplay::GenerarJSON(
        ventana->FuenteCustomerDisplay(), ventana->PrincipalCobro->EstadoCustomerDisplay(), v.TotalNeto.ADouble(),
        -(v.TotalDescuentos + v.TotalPromociones).ADouble(), v.TotalImpuestos.ADouble(), v.TotalVenta.ADouble());
    QJsonParseError e{};
    const QJsonObject o = QJsonDocument::fromJson(Json.toUtf8(), &e).object();
    EXPECT_EQ(e.error, QJsonParseError::NoError) << Json.toStdString();
    return o;
  }
  void Agregar(const char* Codigo, size_t Lineas) {
    Teclear(Codigo);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return ventana->Venta->Renglones().size() == Lineas && !ventana->Mostrador->tmrPromociones.isActive() &&
                 ventana->Venta->TotalVenta > Currency();
        },
        5000));
  }
};

TEST_F(FuentePantallaCliente, LaLineaLosPanelesYElCobroEnEfectivoDeLaVentana) {
  Agregar("1", 1);
  const QJsonObject Venta = Documento();
  const QJsonArray Productos = Venta.value(QStringLiteral("productos")).toArray();
  ASSERT_EQ(Productos.size(), 1);
  EXPECT_EQ(Productos.at(0).toObject().value(QStringLiteral("texto")).toString(),
            ventana->Venta->Renglones().front()->Concepto());
  // The panels the sale screen shows for the demo's final consumer.
  const TPantallaVenta& p = *ventana->PantallaVenta;
  const QJsonObject Totales = Venta.value(QStringLiteral("totales")).toObject();
  EXPECT_EQ(Totales.contains(QStringLiteral("total")), !p.pnlTotal->isHidden());
  EXPECT_EQ(Totales.contains(QStringLiteral("promdesc")), !p.pnlTotalDescuentos->isHidden());
  EXPECT_DOUBLE_EQ(Totales.value(QStringLiteral("total")).toDouble(), ventana->Venta->TotalVenta.ADouble());
  EXPECT_FALSE(Venta.contains(QStringLiteral("efectivo")));

  // A table on screen hides the sale.
  ventana->Mesas->EnMesa = true;
  EXPECT_TRUE(Documento().value(QStringLiteral("productos")).toArray().isEmpty());
  ventana->Mesas->EnMesa = false;

  // In the payment window, 20000 handed in cash.
  QJsonObject Efectivo;
  Currency Total;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      d.show();
      QCoreApplication::processEvents();
      pago->edtTotal->setFocus();
      pago->edtTotal->selectAll();
      QTest::keyClicks(pago->edtTotal, QStringLiteral("20000"));
      QTest::keyClick(pago->edtTotal, Qt::Key_Return);
      QCoreApplication::processEvents();
      Efectivo = Documento().value(QStringLiteral("efectivo")).toObject();
      // The amount to collect is the window's own (a cash discount may lower the sale's).
      Total = pago->Logica().Total;
      QTest::keyClick(&d, Qt::Key_Escape);
      QCoreApplication::processEvents();
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
  QTest::qWait(100);
  ASSERT_FALSE(Efectivo.isEmpty()) << Textos().toStdString();
  EXPECT_EQ(Efectivo.value(QStringLiteral("total")).toString(),
            AgregarSimboloMoneda(FormatearImporte(Total.ADouble())));
  EXPECT_EQ(Efectivo.value(QStringLiteral("efectivo")).toString(), AgregarSimboloMoneda(FormatearImporte(20000)));
  EXPECT_EQ(Efectivo.value(QStringLiteral("vuelto")).toString(),
            AgregarSimboloMoneda(FormatearImporte(20000 - Total.ADouble())));
  // Once the window is gone the state gives empty texts.
  EXPECT_TRUE(ventana->FuenteCustomerDisplay().Efectivo().Total.isEmpty());
}

// The card payment shows what the open card window shows; with none open, nothing.
TEST_F(FuentePantallaCliente, LaTarjetaDeLaVentanaDePagoAbierta) {
  EXPECT_TRUE(ventana->FuenteCustomerDisplay().Tarjeta().Total.isEmpty());
  TfrmPagar Pagar(ventana.get());
  Pagar.TotalAdeudado = Currency(1500);
  Pagar.show();
  QCoreApplication::processEvents();
  Pagar.lblTotal->setText(QStringLiteral("$ 1.500,00"));
  Pagar.lblDescripcionPago->setText(QStringLiteral("3 cuotas"));
  const TTarjetaCD t = ventana->FuenteCustomerDisplay().Tarjeta();
  EXPECT_EQ(t.Total, QStringLiteral("$ 1.500,00"));
  EXPECT_EQ(t.Tarjeta, Pagar.cbTarjetas->currentText());
  EXPECT_EQ(t.Cuotas, QStringLiteral("3 cuotas"));
  Pagar.hide();
  EXPECT_TRUE(ventana->FuenteCustomerDisplay().Tarjeta().Total.isEmpty());
}

}  // namespace
