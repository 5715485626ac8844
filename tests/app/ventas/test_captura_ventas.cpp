// Renders the sales tab of the demo main window at the common counter screen's size to
// build/capturas/ventas.<locale>.png, so that a reviewer can see it: a part-paid credit sale with
// its payment, a credit note referring to a sale, a cancelled sale and two cash sales, with the
// first cash sale chosen and its "Detalle" open.
#include "tests/support/capturas_prueba.h"
#include "tests/support/pestana_ventas_prueba.h"

#include "kit/fuentes.h"

#include <QImage>

namespace {

class CapturaVentas : public EntornoPestanaVentas {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoPestanaVentas::SetUp();
  }
};

TEST_F(CapturaVentas, LaPestanaDeVentasEnPNG) {
  const QString a = Insertar(TVentaPrueba(1201, 3200).ALas(QTime(9, 15)));
  InsertarItem(a, 1, 2, 1000);
  InsertarItem(a, 2, 1, 1200);
  InsertarPago(a, "EFECTIVO", 3200);
  const QString credito = Insertar(TVentaPrueba(1202, 5400).ACredito(2400).ALas(QTime(10, 40)));
  InsertarItem(credito, 1, 2, 1500);
  InsertarItem(credito, 2, 1, 2400);
  InsertarPago(credito, "EFECTIVO", 3000);
  Insertar(TVentaPrueba(1203, 1800).Anulada().ALas(QTime(11, 5)));
  Insertar(TVentaPrueba(1204, 3200).DeTipo("NCB").ALas(QTime(12, 30)).DeVenta(QStringLiteral("FCB"), idPV, 1201));
  Insertar(TVentaPrueba(1205, 950).ALas(QTime(13, 10)));

  ventana->resize(1366, 768);
  ventana->show();
  QCoreApplication::processEvents();
  Mostrar();
  ASSERT_EQ(Filas(), 5) << Textos().toStdString();
  // A cash sale chosen, so the credit sale's colour and bold show as on any other row.
  Elegir(1201);
  Pestana().pcDetalleVenta->setCurrentWidget(Pestana().tsDetalleVenta);
  QCoreApplication::processEvents();
  EXPECT_EQ(Pestana().dbgVentasItems->FilasMostradas(), 2);
  EXPECT_TRUE(Pestana().isVisible());
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("ventas")));
}

}  // namespace
