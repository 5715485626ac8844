// A charge started right after the last product was rung up, on the main window over the demo
// account (its "10% PAGANDO EN EFECTIVO" bonus): the counter's promotions run is still pending
// when F10 comes. The charge must not leave that run waiting, or it would land while the payment
// window is open and put the sale's gross total back into the window over the cash bonus the
// window had already applied; the sale would then be stored, or refused, at the wrong amount.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/ucobrar_logica.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

class CobroTrasUltimaTeclaMain : public EntornoMainDemoConCobro {
protected:
  static double Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toDouble(); }

  // The amount the payment window asks for once the cash was entered, and once the counter's
  // pending run had its moment.
  struct TTotales {
    double ConElEfectivo = -1, AlConfirmar = -1;
  };
};

TEST_F(CobroTrasUltimaTeclaMain, LaPromocionPendienteNoBorraLaBonificacionDeLaVentanaDePago) {
  Teclear("5");  // ACEITE GIRASOL 1.5 L, 3,200.00
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  // F10 comes before the counter's pause is over: its promotions run is still waiting.
  ASSERT_TRUE(ventana->Mostrador->tmrPromociones.isActive());

  TTotales totales;
  bool cobrado = false;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      d.show();
      QCoreApplication::processEvents();
      TCobrarLogica& l = pago->Logica();
      pago->edtTotal->setFocus();
      pago->edtTotal->selectAll();
      QTest::keyClicks(pago->edtTotal, QStringLiteral("10000"));
      QTest::keyClick(pago->edtTotal, Qt::Key_Return);
      EXPECT_TRUE(EsperarQue([&] { return Tarjetas.Count() == 1 && l.AplicaBonificacionEfectivo; }));
      totales.ConElEfectivo = l.Total.ADouble();
      // The cashier is slower than the counter's pause: whatever it left pending runs now.
      EXPECT_TRUE(EsperarQue([&] { return !ventana->Mostrador->tmrPromociones.isActive(); }));
      QCoreApplication::processEvents();
      totales.AlConfirmar = l.Total.ADouble();
      QTest::keyClick(&d, Qt::Key_F10);
      cobrado = true;
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
  ASSERT_TRUE(cobrado) << Textos().toStdString();
  ASSERT_TRUE(EsperarQue([&] { return ventana->Venta->Renglones().empty(); }, 10000)) << Textos().toStdString();

  EXPECT_DOUBLE_EQ(totales.ConElEfectivo, 2880);
  EXPECT_DOUBLE_EQ(totales.AlConfirmar, 2880);
  // Stored with the bonus: the item's price and the till's cash row (the sale stored last: the
  // demo's own sales of the day came with the account).
  const QString venta = QStringLiteral("(select id from Ventas order by rowid desc limit 1)");
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select rPrecioU from VentasItems where idVenta=") + venta), 2880);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select rImporte from MovCaja where idVenta=") + venta), 2880);
}

}  // namespace
