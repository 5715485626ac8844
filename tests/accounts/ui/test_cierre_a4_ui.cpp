// The A4 closing through the report engine to PDF (read back with pdftotext), a report after the
// closing's preview, and the A4 road of a point of sale of kind 0.
#include "platform/ureporte.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QTemporaryDir>

namespace {

class CierreA4 : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_THROW(cierre->ActualizarTotales());
  }
};

TEST_F(CierreA4, ElCierreA4LlegaAlPDFYUnInformeTomaSuTituloYSusFilas) {
  QTemporaryDir dir;
  int vistas = 0;
  QString ultimo;
  InstalarVistaPreviaCierre([&](TReporte& r) {
    ultimo = dir.filePath(QStringLiteral("reporte%1.pdf").arg(++vistas));
    r.ExportarPDF(ultimo);
  });
  cierre->TotalTipeado(QStringLiteral("1200"));
  cierre->ImprimirCierreA4();
  ASSERT_EQ(vistas, 1);
  const QString cierreTexto = TextoPDF(ultimo);
  for (const char* t : {"CIERRE DE CAJA", "Punto de Venta:", "0003", "Cajero:", "cajero@prueba", "Inicio de Caja:",
                        "SALDO INICIAL", "MOVIMIENTOS DE CAJA", "RETIRO A BANCO - Retiro", "ARQUEO DE BILLETES",
                        "DIFERENCIA SALDO CON ARQUEO", "NOMBRE", "CANTIDAD", "TOTAL"})
    EXPECT_TRUE(cierreTexto.contains(QLatin1String(t))) << t;
  EXPECT_TRUE(cierreTexto.contains(QStringLiteral("$ 1"))) << cierreTexto.toStdString();
  // A report of the reports tab after the closing's preview.
  cierre->MostrarInforme(7);
  cierre->ImprimirInformeA4(QStringLiteral("VENTAS POR MEDIO DE PAGO"));
  ASSERT_EQ(vistas, 2);
  const QString informe = TextoPDF(ultimo);
  EXPECT_TRUE(informe.contains(QStringLiteral("VENTAS POR MEDIO DE PAGO")));
  EXPECT_TRUE(informe.contains(QStringLiteral("MERCADO PAGO CASH OUT")));
  EXPECT_FALSE(informe.contains(QStringLiteral("SALDO INICIAL")));
  // Without a template the closing shows nothing and reports no error.
  TReporte r;
  EXPECT_FALSE(CargarReporteRecurso(r, QStringLiteral("noexiste")));
  EXPECT_TRUE(CargarReporteRecurso(r, QStringLiteral("CIERRECAJA")));
}

TEST_F(CierreA4, ConTipoCeroYUnaImpresoraInstaladaElCierreSaleEnA4) {
  TImpresoraIPPPrueba ipp(QStringLiteral("TermicaA4"));
  Impresora = ipp.Nombre();
  UsarImpresoraPOS = true;
  iTipo = 0;
  int vistas = 0;
  InstalarVistaPreviaCierre([&](TReporte&) { ++vistas; });
  cierre->TotalTipeado(QStringLiteral("1145"));
  Responder({TBoton::Si});
  ASSERT_EQ(cierre->Cerrar({}), TResultadoCierre::Cerrado);
  EXPECT_EQ(vistas, 1);
  EXPECT_TRUE(ipp.Trabajos().isEmpty());
}

}  // namespace
