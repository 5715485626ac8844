// The table QR sheet: the link by table, the spinner's limit, the ticket on the IPP sample
// printer and the sheet's PDF read back.

#include "data/globales_esquema.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "platform/ui/ureporte_ui.h"
#include "printing/uescpos.h"
#include "printing/ui/uqrmesas_ui.h"
#include "printing/uqrmesas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QDir>
#include <QDialog>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>

namespace {

// Drives the window by its controls and checks what leaves it: the address opened by a click, the
// raw ticket bytes and the code read back from the PDF. SetUp fixes the globals behind the link
// and the spinner before a window is built, since the label is already filled after construction.
// The local address varies by machine, so the expected link is built around the one the program
// finds.
class QRMesas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    sDominio = QStringLiteral("almacen");
    idSucursal = 1;
    iCantidadDeMesas = 12;
  }
  // The hooks hold references to locals of the test that installed them, so they are removed
  // before another test can call them.
  void TearDown() override {
    InstalarAbrirDireccion({});
    InstalarEjecutorVistaPrevia({});
    EntornoDatos::TearDown();
  }
};

}  // namespace

TEST_F(QRMesas, ElEnlaceCambiaConLaMesaYElSelectorSeDetieneEnLaCantidad) {
  TfrmQRMesas v;
  const QString ip = ObtenerIPLocal();
  EXPECT_EQ(v.Label1->text(), QStringLiteral("http://%1:8000/order/almacen/1/MQ==/").arg(ip));
  v.seMesa->setValue(5);
  EXPECT_TRUE(v.Label1->text().endsWith(QStringLiteral("/1/NQ==/")));
  EXPECT_EQ(v.BarcodeQR->Texto(), v.Label1->text());
  v.seMesa->setValue(12);
  EXPECT_TRUE(v.Label1->text().endsWith(QStringLiteral("/1/MTI=/")));
  // A spin box clamps to its maximum, here the 12 from iCantidadDeMesas.
  v.seMesa->setValue(13);
  EXPECT_EQ(v.seMesa->value(), 12);
  // Only the loopback: the link uses 127.0.0.1.
  EXPECT_EQ(ElegirIPLocal({QStringLiteral("127.0.0.1")}), QStringLiteral("127.0.0.1"));
  // A click on the link opens it with the platform.
  QString abierto;
  InstalarAbrirDireccion([&](const QUrl& u) {
    abierto = u.toString();
    return true;
  });
  v.show();
  QTest::mouseClick(v.Label1, Qt::LeftButton);
  EXPECT_EQ(abierto, v.Label1->text());
}

TEST_F(QRMesas, ElTicketEsUnTrabajoLocalConLosComandosQR) {
  // A link of 60 characters: the store command's length bytes are 63 and 0.
  sDominio.clear();
  // Pads the domain so the link reaches 60 whatever the length of the local address: if it takes
  // 36 characters without a domain, 24 are added.
  sDominio = QString(60 - EnlaceQRMesa(5).size(), QLatin1Char('d'));
  ASSERT_EQ(EnlaceQRMesa(5).size(), 60);
  const TListaTrabajo t = ArmarTicketQRMesa(5);
  // The length counts three parameter bytes besides the link: 60 + 3 = 63 = 0x3f. The explicit
  // size 5 keeps the zero byte in the comparison.
  EXPECT_EQ(t[3].left(5), QByteArray("\x1d\x28\x6b\x3f\x00", 5));
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketQR"));
  Impresora = ipp.Nombre();
  TfrmQRMesas v;
  v.seMesa->setValue(5);
  v.bttnImprimirComanderaClick();
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_qr_mesa")));
  const QByteArray bytes = ipp.Contenido(trabajos[0]);
  EXPECT_EQ(bytes, t.join());
  EXPECT_TRUE(bytes.contains("Para hacer su pedido escanee el siguiente codigo\r\n"));
  EXPECT_TRUE(bytes.endsWith(QByteArray("Mesa 5\r\n") + EscPos::Normal + EscPos::Izquierda + " \r\n" + EscPos::Corte));
}

TEST_F(QRMesas, LaHojaDeLaMesaVaALaVistaPreviaYSuPDFLeeElEnlace) {
  TfrmQRMesas v;
  v.seMesa->setValue(5);
  int previas = 0;
  // Counts the preview in place of running it, so the click returns at once.
  InstalarEjecutorVistaPrevia([&](QDialog&) { return ++previas; });
  v.btnImprimirClick();
  EXPECT_EQ(previas, 1);
  const QString pdf = QDir(Carpeta()).filePath(QStringLiteral("qrmesas.pdf"));
  v.frqrMesas.ExportarPDF(pdf);
  EXPECT_EQ(CodigosQRPDF(pdf), QStringList{v.Label1->text()});
  EXPECT_TRUE(TextoPDF(pdf).contains(QStringLiteral("Mesa 5")));
  EXPECT_TRUE(TextoPDF(pdf).contains(QStringLiteral("Para hacer su pedido escanee el siguiente código")));
}
