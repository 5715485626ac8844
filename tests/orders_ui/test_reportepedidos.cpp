// The orders board's report print of an order: one job on an installed printer (the IPP sample
// printer) and the prepared report read back from its PDF.
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "printing/ureportepedidos.h"
#include "printing/uticketpedido.h"
#include "settings/variables_configuracion.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"
#include "tests/support/pedidosboard_prueba.h"

#include <gtest/gtest.h>

namespace {

// The order's figures agree with each other: 2 x 150 + 1 x 150 = 450. Accented names are used on
// purpose in the customer, address and product, so the PDF check also covers the encoding.
class ReportePedido : public EntornoPedidosBoard {
protected:
  void SetUp() override {
    EntornoPedidosBoard::SetUp();
    if (HasFatalFailure()) return;
    TPedidoPrueba p;
    p.Nombre = QStringLiteral("José Muñoz");
    p.Domicilio = QStringLiteral("Güemes 1234");
    p.Total = 450;
    id = AgregarPedido(p);
    AgregarItem(id, QStringLiteral("100"), QStringLiteral("Empanada ñandú"), 2, 150);
    AgregarItem(id, QStringLiteral("200"), QStringLiteral("Pizza grande"), 1, 150);
    TipoImpresion = 1;
  }
  void TearDown() override {
    // The sample printer is local to the test and already gone here, so the global must not keep
    // its name.
    Impresora = QStringLiteral("<Ninguna>");
    EntornoPedidosBoard::TearDown();
  }
  QString id;
};

TEST_F(ReportePedido, ElReporteDelPedidoSeImprimeYSeLeeEnPDF) {
  TImpresoraIPPPrueba ipp(QStringLiteral("ReportePedido"));
  Impresora = ipp.Nombre();
  // With this off, the raw ticket route reports false and the report route true, so only one of
  // them prints.
  UsarImpresoraPOS = false;
  EXPECT_FALSE(ImprimeDetallePedido());
  ASSERT_TRUE(ImprimePedidoReporte());
  // The raw ticket is off: the report alone prints.
  EXPECT_EQ(ImprimirDetallePedido(id), TRutaImpresion::Ninguna);
  ImprimirPedidoReporte(id, nullptr);
  EXPECT_EQ(ipp.EsperarTrabajos(1).size(), 1);

  TReporte reporte;
  TMemTable items;
  QString error;
  // Prepares the report a second time, now to read its content, since the print job above only
  // proves that something was sent.
  ASSERT_TRUE(CargarReportePedidos(reporte, id, nullptr, items, error)) << error.toStdString();
  const QString pdf = Carpeta() + QStringLiteral("/pedido.pdf");
  reporte.ExportarPDF(pdf);
  const QString texto = TextoPDF(pdf);
  // The literals are UTF-8 and are decoded as such before the search.
  for (const char* t : {"DETALLE DEL PEDIDO", "José Muñoz", "Güemes 1234", "Empanada ñandú", "Pizza grande", "TOTAL:", "Mostrova"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // An unknown order makes the load return false rather than prepare an empty report.
  EXPECT_FALSE(CargarReportePedidos(reporte, QStringLiteral("no-existe"), nullptr, items, error));
}

}  // namespace
