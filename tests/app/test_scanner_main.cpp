// The serial barcode scanner through the main window on the demo account: a scanner played on a
// pseudo-terminal types a demo barcode into the sale screen, its status icon follows it, the
// product editor's hooks hand it to another box and back, and the window's closing waits for a
// scanner that is still ending its read.

#include "tests/support/main_demo_prueba.h"

#include "app/uservicios_principal.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "kit/iconos.h"
#include "printing/uscanner.h"
#include "sale/uRengVentas.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/pty_prueba.h"

#include <QLineEdit>
#include <QPointer>

#include <thread>

namespace {

// ACEITE GIRASOL 1.5 L, the demo's product 5, by its barcode.
const QByteArray kEANAceite = "7791000000055";

class ScannerMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pty.Valido());
    EstablecerTiemposScanner(TTiemposScanner::Cortos());
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    UsarScannerSerial = true;
    PuertoScannerSerial = Pty.Nombre();
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    // The window's scanner start, as it runs after a product is added or the settings change.
    ventana->PantallaVenta->IniciarScanner();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    DetenerScanner();
    EXPECT_TRUE(EsperarScanner(10000));
    EstablecerTiemposScanner(TTiemposScanner());
  }
  TImagenSVG* Icono() const { return ventana->findChild<TImagenSVG*>(QStringLiteral("imgScannerSerial")); }
  bool IconoActivo() const {
    TImagenSVG* i = Icono();
    return i && !i->isHidden() && i->toolTip() == QStringLiteral("Scanner activo");
  }

  TPtyPrueba Pty;
};

}  // namespace

TEST_F(ScannerMain, UnCodigoEscaneadoAgregaElProductoALaVenta) {
  ASSERT_NE(Icono(), nullptr);
  ASSERT_NE(ScannerRegistrado(), nullptr);
  EXPECT_TRUE(ventana->Servicios->Activo(NombreServicio::Scanner));
  ASSERT_TRUE(EsperarQue([&] { return IconoActivo(); })) << Icono()->toolTip().toStdString();

  Pty.Enviar(kEANAceite + "\r\n");
  ASSERT_TRUE(EsperarQue([&] { return ventana->Venta->Renglones().size() == 1; })) << Textos().toStdString();
  EXPECT_EQ(ventana->Venta->Renglones().front()->Nombre(), QStringLiteral("ACEITE GIRASOL 1.5 L"));
  // The same as typed: the search box is left empty for the next code.
  EXPECT_TRUE(EsperarQue([&] { return ventana->PantallaVenta->edtProducto->text().isEmpty(); }));

  // A port that fails shows the error picture and hint.
  ventana->PantallaVenta->edtProducto->clear();
  DetenerScanner();
  PuertoScannerSerial = Carpeta() + QStringLiteral("/sin-scanner");
  ventana->PantallaVenta->IniciarScanner();
  EXPECT_TRUE(EsperarQue([&] { return Icono()->toolTip() == QStringLiteral("Error en el scanner"); }));
  EXPECT_FALSE(Icono()->isHidden());
}

TEST_F(ScannerMain, ElEditorDeProductosLoTomaYLoDevuelve) {
  ASSERT_TRUE(EsperarQue([&] { return IconoActivo(); }));
  QLineEdit codigo;
  VentanaPrincipalCatalogo()->DetenerScanner();
  EXPECT_EQ(ScannerRegistrado(), nullptr);
  VentanaPrincipalCatalogo()->IniciarScanner(&codigo);
  ASSERT_NE(ScannerRegistrado(), nullptr);
  // The new thread has the port only once the stopped one let it go: a code sent before would
  // reach the stopped thread, which delivers nothing.
  ASSERT_TRUE(EsperarQue([&] { return ScannerRegistrado() && ScannerRegistrado()->Estado() == kScannerActivo; }));
  Pty.Enviar(kEANAceite + "\r");
  ASSERT_TRUE(EsperarQue([&] { return codigo.text() == QString::fromLatin1(kEANAceite); }));
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_TRUE(IconoActivo());

  // Back on the sale screen once the editor is done.
  ventana->PantallaVenta->IniciarScanner();
  ASSERT_TRUE(EsperarQue([&] { return ScannerRegistrado() && ScannerRegistrado()->Estado() == kScannerActivo; }));
  Pty.Enviar(kEANAceite + "\r");
  ASSERT_TRUE(EsperarQue([&] { return ventana->Venta->Renglones().size() == 1; })) << Textos().toStdString();
  EXPECT_EQ(codigo.text(), QString::fromLatin1(kEANAceite));
}

TEST_F(ScannerMain, ElCierreEsperaAlScannerQueTerminaSuLectura) {
  ASSERT_TRUE(EsperarQue([&] { return IconoActivo(); }));
  // A scanner that waits long for data, started again by the window and then switched off: the
  // restart's short wait leaves it ending its read, and the registry has no scanner any more.
  TTiemposScanner lento = TTiemposScanner::Cortos();
  lento.EsperaDatosMs = 600000;
  EstablecerTiemposScanner(lento);
  ventana->PantallaVenta->IniciarScanner();
  QPointer<TScannerThread> t = ScannerRegistrado();
  ASSERT_TRUE(t);
  ASSERT_TRUE(EsperarQue([&] { return t->Estado() == kScannerActivo; }));
  UsarScannerSerial = false;
  ventana->PantallaVenta->IniciarScanner();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isRunning());
  EXPECT_FALSE(ventana->Servicios->Activo(NombreServicio::Scanner));
  EXPECT_TRUE(Icono()->isHidden());

  // The device sends a byte once the closing is under way; the closing has waited for it.
  std::thread dispositivo([this] {
    QThread::msleep(1000);
    Pty.Enviar("x");
  });
  ventana->FormClose();
  dispositivo.join();
  EXPECT_TRUE(t.isNull());
  ventana.reset();
}
