// A picture of the pending-invoicing window over seeded pending sales (two pending, one voided,
// on "PSP por facturar", with the first sale's items), written to build/capturas/ for a look at
// its layout.
#include "einvoice/ui/uconvertirpspafv.h"

#include "tests/support/capturas_prueba.h"
#include "tests/support/pendientes_fe_prueba.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {

class CapturaPendientesFE : public EntornoPendientesFE {};

TEST_F(CapturaPendientesFE, FacturacionDePendientes) {
  Ejecutar(QStringLiteral("UPDATE Clientes SET srazonsocial='LUCÍA FERNÁNDEZ' WHERE scodcliente='2'"));
  TVentaPendientePrueba v;
  v.Fecha = FechaPendiente(9);
  v.Items = {{QStringLiteral("100"), 3, 10, 21}, {QStringLiteral("200"), 1, 100, 10.5}, {QStringLiteral("600"), 2, 15, 21}};
  Pendiente(v);
  v.Fecha = FechaPendiente(10);
  v.CodigoCliente = QStringLiteral("2");
  v.Items = {{QStringLiteral("600"), 4, 15, 21}};
  Pendiente(v);
  v.Fecha = FechaPendiente(11);
  v.Anulada = true;
  v.CodigoCliente = QStringLiteral("1");
  Pendiente(v);
  CAEAPendiente(QStringLiteral("31234567890123"), FechaPendiente(8));
  ConCAE(FechaPendiente(7));

  TfrmConvertirPSPaFV w;
  w.cbVentasPendientes->setCurrentIndex(int(TPendientesFE::PSPPorFacturar));
  w.resize(1200, 760);
  w.show();
  QCoreApplication::processEvents();  // the list the window queues when it shows
  EXPECT_EQ(w.sqlqyVentas.RecordCount(), 3);
  EXPECT_EQ(w.sqlqyVentasItems.RecordCount(), 3);
  EXPECT_TRUE(GuardarCaptura(w, QStringLiteral("convertirpspafv")));
}

}  // namespace
