// The main window's two serial fiscal drivers: created with the window over its status label,
// installed in the program's accessors for the main and the alternative printer, and taken out
// and freed when the window closes.
#include "tests/support/main_demo_prueba.h"

#include "fiscal/LazCF.h"
#include "fiscal/ui/uvisorfiscal.h"
#include "settings/uimpresoras.h"

#include <QLabel>

namespace {

class MainDriversFiscales : public EntornoMainDemo {};

TEST_F(MainDriversFiscales, LaVentanaInstalaAmbosDriversSobreSuEtiqueta) {
  ASSERT_TRUE(ventana->DriversFiscales);
  TLazCFComponente* principal = ventana->DriversFiscales->Principal.get();
  TLazCFComponente* alternativa = ventana->DriversFiscales->Alternativa.get();
  ASSERT_NE(principal, nullptr);
  ASSERT_NE(alternativa, nullptr);
  EXPECT_NE(principal, alternativa);
  EXPECT_EQ(DriverImpresoraFiscal(), principal);
  EXPECT_EQ(DriverImpresoraFiscalAlternativa(), alternativa);

  // Both report in lblInfo: shown while there is a text, hidden when there is none.
  principal->MostrarEstado(QStringLiteral("Inicializando controlador fiscal..."));
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Inicializando controlador fiscal..."));
  EXPECT_FALSE(ventana->lblInfo->isHidden());
  alternativa->MostrarEstado(QString());
  EXPECT_EQ(ventana->lblInfo->text(), QString());
  EXPECT_TRUE(ventana->lblInfo->isHidden());

  // The set-up reaches the installed driver as the checkout will.
  ProtocoloImpresora = QStringLiteral("HASAR SERIAL");
  PuertoSerial = QStringLiteral("COM3");
  ConfigurarImpresora(*DriverImpresoraFiscal());
  EXPECT_EQ(principal->Marca(), TLazCFMarca::cfMarcaHasar);
  EXPECT_EQ(principal->Puerto(), QStringLiteral("COM3"));

  ventana->FormClose();
  EXPECT_EQ(DriverImpresoraFiscal(), nullptr);
  EXPECT_EQ(DriverImpresoraFiscalAlternativa(), nullptr);
  EXPECT_FALSE(ventana->DriversFiscales);
}

TEST(VisorEstadoEtiqueta, ElCursorOcupadoSeApilaYSeDevuelve) {
  QLabel etiqueta;
  {
    TVisorEstadoEtiqueta visor(&etiqueta);
    visor.CursorOcupado(true);
    visor.CursorOcupado(true);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    visor.CursorOcupado(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // One still pushed when the visor goes is given back.
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
