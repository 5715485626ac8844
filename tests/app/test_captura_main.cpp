// Renders the main window after a login through the local stand-in of the cloud to
// build/capturas/main.png, so that a reviewer can see the themed sale screen; then types a sale
// of three demo products (one under the seed's product promotion, one given a discount), picks
// the seed's credit customer and opens the promotions panel (main_venta.png), and shows the customer
// list with a search typed (main_clientes.png); back on the final consumer, the seed's pizza
// added opens the line editor on its options (editor_renglon.png), F6 opens the global discount
// on the number keypad (input_number.png) and F10 the payment window over the sale screen
// (cobro.png), whose amount typed, Return and F10 charge the sale and clear the screen; the
// end-to-end run of the program writes venta.png and clientes.png. The window tests' names take
// the run's locale before ".png" (main.C.png, main.es_AR.png: tests/support/capturas_prueba.h).
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "dialogs/ulogin_logica.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/fuentes.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "checkout/ui/ucobrar.h"
#include "sale/ui/uInputnumber.h"
#include "sale/ui/ueditarrenglon.h"
#include "app/umain_venta.h"
#include "app/ucomandos.h"
#include "sale/uventaencurso.h"
#include "sale/umostradorventa.h"
#include "data/dmConexion.h"
#include "settings/uarchivoconfiguracion.h"
#include "records/registros.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {
class CapturaMain : public EntornoNube {
protected:
  void TearDown() override {
    InstalarVentanaPrincipalSincro(nullptr);
    InstalarEjecutorModal({});
    LiberarFormCobrar();
    for (const char* f : {"TfrmEditarRenglon", "TfrmInputNumber", "TfrmCobrar"}) InstalarFabricaVentana(QString::fromLatin1(f), {});
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
};
}  // namespace

TEST_F(CapturaMain, VentanaPrincipalEnPNG) {
  // A login from nothing: also undoes the cancelled synchronisation a main window closed by an
  // earlier test of the program leaves behind.
  PrepararIngreso();
  ::CargarFuentes();
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
  // The start-up's windows of the sale, as the program installs them.
  InstalarFabricaVentana(QStringLiteral("TfrmEditarRenglon"), [](QWidget* Padre) { return new TfrmEditarRenglon(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), [](QWidget* Padre) { return new TfrmInputNumber(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());

  TfrmMain v(nullptr, {"mostrova"});
  v.EsperaAlCerrarMs = 0;
  v.MostrarLogin(nullptr);
  v.resize(1280, 800);
  ASSERT_TRUE(v.isVisible());
  // The demo account's two web apps are on the header.
  EXPECT_EQ(v.Tablas.WebApps.RecordCount(), 2);
  EXPECT_FALSE(v.MostrovaLiteHeaderMain->btnWebApps1->isHidden());
  EXPECT_FALSE(v.MostrovaLiteHeaderMain->btnWebApps2->isHidden());
  QCoreApplication::processEvents();
  const QImage imagen = v.grab().toImage();
  ASSERT_FALSE(imagen.isNull());
  bool variado = false;
  for (int y = 0; y < imagen.height() && !variado; y += 5)
    for (int x = 0; x < imagen.width(); x += 5)
      if (imagen.pixel(x, y) != imagen.pixel(0, 0)) {
        variado = true;
        break;
      }
  EXPECT_TRUE(variado);
  EXPECT_TRUE(GuardarCaptura(imagen, "main"));

  // A sale typed into the product field: yerba (15 % by product), coffee, cola (2x1) twice.
  TPantallaVenta& p = *v.PantallaVenta;
  for (const char* codigo : {"1", "7", "11", "11"}) {
    p.edtProducto->setFocus();
    QTest::keyClicks(p.edtProducto, codigo);
    QTest::keyClick(p.edtProducto, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(v.Venta->Renglones().size(), 3u);
  TRengVentas* cafe = v.Venta->Renglones().at(1);
  cafe->SetDiscount(Currency(10));
  cafe->Refrescar();
  v.Mostrador->tmrPromocionesTimer();
  QTest::qWait(100);
  // The seed's current-account customer, picked from the list.
  v.Accion("actMainCambiarCliente")->trigger();
  QTest::keyClicks(p.edtCliente, "CUENTA");
  QTest::keyClick(p.edtCliente, Qt::Key_Return);
  QTest::qWait(100);
  EXPECT_EQ(p.lblClienteCondVenta->text(), "A Credito");
  EXPECT_TRUE(p.lblClienteRazonSocial->text().endsWith("CLIENTE CUENTA CORRIENTE"));
  v.Accion("actMainMostrarPromociones")->trigger();
  QTest::qWait(100);
  EXPECT_FALSE(p.pnlPromociones->isHidden());
  EXPECT_TRUE(p.lblSinPromociones->isHidden());
  EXPECT_FALSE(v.Venta->TotalPromociones.EsCero());
  EXPECT_TRUE(GuardarCaptura(v, "main_venta"));

  v.Accion("actMainCambiarCliente")->trigger();
  QTest::keyClicks(p.edtCliente, "CLI");
  QTest::qWait(100);
  EXPECT_FALSE(p.pnlListClientes->isHidden());
  EXPECT_TRUE(GuardarCaptura(v, "main_clientes"));
  QTest::keyClick(p.edtCliente, Qt::Key_Escape);
  QTest::qWait(100);

  // The modal windows of the sale, each shown over the main window and pictured.
  QStringList vistas;
  InstalarEjecutorModal([&](QDialog& d) {
    d.setResult(0);
    d.show();
    d.activateWindow();
    QTest::qWait(200);
    if (auto* editor = qobject_cast<TfrmEditarRenglon*>(&d)) {
      vistas << QStringLiteral("editor");
      EXPECT_TRUE(editor->sbOpcionales->isChecked());
      EXPECT_EQ(editor->Encabezados().size(), 2u);
      EXPECT_TRUE(GuardarCaptura(d, "editor_renglon"));
      editor->actCancelarExecute();
    } else if (auto* teclado = qobject_cast<TfrmInputNumber*>(&d)) {
      vistas << QStringLiteral("teclado");
      EXPECT_TRUE(teclado->sbDescuento->isChecked());
      EXPECT_TRUE(GuardarCaptura(d, "input_number"));
      teclado->actCancelarExecute();
    } else if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      vistas << QStringLiteral("pago");
      // The payment window over the sale screen, as the cashier sees it.
      QImage pantalla = v.grab().toImage();
      QPainter pintor(&pantalla);
      const QImage ventana = d.grab().toImage();
      const QPoint donde((pantalla.width() - ventana.width()) / 2, (pantalla.height() - ventana.height()) / 2);
      pintor.drawImage(donde, ventana);
      pintor.setPen(QPen(QColor(80, 80, 80), 2));
      pintor.drawRect(QRect(donde, ventana.size()).adjusted(-1, -1, 1, 1));
      pintor.end();
      EXPECT_TRUE(GuardarCaptura(pantalla, "cobro"));
      pago->edtTotal->setFocus();
      pago->edtTotal->selectAll();
      QTest::keyClicks(pago->edtTotal, "50000");
      QTest::keyClick(pago->edtTotal, Qt::Key_Return);
      QTest::qWait(100);
      QTest::keyClick(&d, Qt::Key_F10);
      QTest::qWait(100);
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  v.Accion("actMainCambiarCliente")->trigger();
  p.edtCliente->clear();
  QTest::keyClicks(p.edtCliente, "CONSUMIDOR");
  QTest::keyClick(p.edtCliente, Qt::Key_Return);
  QTest::qWait(100);
  ASSERT_EQ(v.Venta->Renglones().size(), 3u);
  // The pizza opens its options; cancelled without a sauce, it leaves the sale.
  p.edtProducto->setFocus();
  QTest::keyClicks(p.edtProducto, "2001");
  QTest::keyClick(p.edtProducto, Qt::Key_Return);
  QTest::qWait(300);
  EXPECT_EQ(v.Venta->Renglones().size(), 3u);
  v.Accion("actMainDescuentos")->trigger();
  QTest::qWait(100);
  v.Accion("actMainGrabar")->trigger();
  QTest::qWait(300);
  EXPECT_EQ(vistas, (QStringList{"editor", "teclado", "pago"}));
  EXPECT_TRUE(v.Venta->Renglones().empty());
  EXPECT_TRUE(v.Venta->tblRenglones.IsEmpty());
  v.FormClose();
}
