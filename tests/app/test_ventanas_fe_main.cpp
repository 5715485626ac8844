// The e-invoicing windows from the real main window of the demo account: "Facturación de
// pendientes" and the two VAT books are enabled and open their windows, and the review window has
// its factory for the command that will open it.
#include "tests/support/main_demo_prueba.h"

#include "einvoice/ui/uinstalarventanasfe.h"
#include "kit/uventanas.h"

#include <QAction>
#include <QDialog>

class VentanasFEMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The window enables the commands whose windows exist when it is made.
    InstalarVentanasFE();
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    for (const char* n : {"TfrmConvertirPSPaFV", "TfrmRevisarFE", "TfrmIVAVentas", "TfrmIVACompras"})
      InstalarFabricaVentana(QLatin1String(n), {});
  }
};

TEST_F(VentanasFEMain, LosComandosAbrenSusVentanas) {
  const struct {
    const char* accion;
    const char* clase;
    const char* titulo;
  } casos[] = {
      {"miConvertirPSPaFV", "TfrmConvertirPSPaFV", "Facturacion de pendientes"},
      {"actIVAVentas", "TfrmIVAVentas", "IVA Ventas"},
      {"actIVACompras", "TfrmIVACompras", "IVA Compras"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.accion);
    QString clase, titulo;
    InstalarEjecutorModal([&](QDialog& d) {
      clase = QString::fromLatin1(d.metaObject()->className());
      titulo = d.windowTitle();
      return int(QDialog::Rejected);
    });
    QAction* accion = ventana->Accion(QLatin1String(caso.accion));
    ASSERT_NE(accion, nullptr);
    EXPECT_TRUE(accion->isEnabled());
    accion->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(clase, QLatin1String(caso.clase));
    EXPECT_EQ(titulo, QString::fromUtf8(caso.titulo));
  }
  EXPECT_TRUE(HayFabricaVentana(QStringLiteral("TfrmRevisarFE")));
}
