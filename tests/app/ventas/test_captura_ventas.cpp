// Renders the sales tab of the demo main window at the common counter screen's size to
// build/capturas/ventas.<locale>.png, so that a reviewer can see it: a part-paid credit sale with
// its payment, a credit note referring to a sale, a cancelled sale and two cash sales, with the
// credit sale chosen and its "Detalle" open.
#include "tests/app/ventas/pestana_ventas_prueba.h"
#include "tests/support/capturas_prueba.h"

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
  const QString a = Insertar({.Numero = 1201, .Total = 3200, .Hora = QTime(9, 15)});
  InsertarItem(a, 1, 1, 3200);
  InsertarPago(a, "EFECTIVO", 3200);
  const QString credito = Insertar({.Numero = 1202, .Total = 5400, .Saldo = 2400, .Condicion = "CRE", .Hora = QTime(10, 40)});
  InsertarItem(credito, 1, 2, 1500);
  InsertarItem(credito, 2, 1, 2400);
  InsertarPago(credito, "EFECTIVO", 3000);
  Insertar({.Numero = 1203, .Total = 1800, .Anulado = "T", .Hora = QTime(11, 5)});
  Insertar({.Tipo = "NCB", .Numero = 1204, .Total = 3200, .AplicStock = 1, .Hora = QTime(12, 30),
            .NotaDeCredito = QStringLiteral("FCB %1 1201").arg(idPV)});
  Insertar({.Numero = 1205, .Total = 950, .Hora = QTime(13, 10)});

  ventana->resize(1366, 768);
  ventana->show();
  QCoreApplication::processEvents();
  Mostrar();
  ASSERT_EQ(Filas(), 5) << Textos().toStdString();
  Elegir(1202);
  Pestana().pcDetalleVenta->setCurrentWidget(Pestana().tsDetalleVenta);
  QCoreApplication::processEvents();
  EXPECT_EQ(Pestana().dbgVentasItems->FilasMostradas(), 2);
  EXPECT_TRUE(Pestana().isVisible());
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("ventas")));
}

}  // namespace
