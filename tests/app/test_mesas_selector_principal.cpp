// The table picker and the table bar on the real main window over the demo account (twelve
// tables): the picker made once by the window's dialogs, the sale screen's bar painted from the
// stored orders once per reload and only while visible, its click through the picker's number
// field, the refresh timer from RefrescarCada, the queued repaint a focused decimal field skips,
// and the settings window's re-creation. Screenshots of the picker (free, occupied and billed
// tables) and of the window with its bar go to build/capturas/.
#include "tests/support/capturas_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/fuentes.h"
#include "app/ucomandos.h"
#include "app/umain_selectormesas.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "orders/ui/ubarramesas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class MesasPrincipal : public EntornoMainDemo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    InstalarSelectorMesas();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    InstalarEjecutorModal([this](QDialog& w) {
      modales << w.metaObject()->className();
      return 0;
    });
  }
  TSelectorMesasPrincipal& Lado() { return SelectorMesasDe(*ventana); }
  TfrmSeleccionaMesa* Selector() { return Lado().Selector.data(); }
  TBarraMesas* Barra() { return ventana->PantallaVenta->vsBarraMesas; }
  void Pedido(int Mesa, int Estado, const char* Bruto, const char* Nombre, int Comensales = 0) {
    QString error;
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                              QStringLiteral("INSERT INTO Pedidos (id, idEmpresa, iMesa, iEstado, iTipo, rTotBruto, sNombre, "
                                             "fCreacion, iComensales) VALUES ('mesa-%1', '%6', %1, %2, 1, %3, '%4', "
                                             "'%7', %5)")
                                  .arg(Mesa)
                                  .arg(Estado)
                                  .arg(QString::fromLatin1(Bruto), QString::fromUtf8(Nombre))
                                  .arg(Comensales)
                                  .arg(idEmpresa, FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora().addSecs(-1500)))),
                              error))
        << error.toStdString();
  }
  QRgb Color(int Mesa) {
    TBarraMesas* b = Barra();
    const int S = AnchoSegmentoBarra(b->width(), b->Cantidad());
    return b->Bitmap().pixel((Mesa - b->Desde()) * S + S / 2, b->height() / 2) & 0xFFFFFF;
  }
  QStringList modales;
};

TEST_F(MesasPrincipal, BarraSelectorYCapturas) {
  ASSERT_EQ(iCantidadDeMesas, 12);
  ASSERT_TRUE(Selector());
  EXPECT_EQ(ventana->Dialogo(QStringLiteral("TfrmSeleccionaMesa")), Selector());
  EXPECT_EQ(Selector()->BotonesMesas().size(), 12);
  ASSERT_TRUE(Barra());
  EXPECT_EQ(Lado().vsBarraMesas.data(), Barra());
  EXPECT_EQ(Barra()->Cantidad(), 12);

  Pedido(2, 1, "4350", "Familia Gómez", 4);
  Pedido(5, 7, "1200", "Juan Pérez", 2);
  Pedido(7, 1, "0", "7");
  ventana->resize(1366, 768);
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  ventana->ConfigurarInterfaz();
  ASSERT_TRUE(Barra()->isVisible());
  Lado().RepintarBarraMesas();
  EXPECT_EQ(ventana->Tablas.tblPedidos.RecordCount(), 3);
  EXPECT_EQ(Color(1), 0x87DC82u);
  EXPECT_EQ(Color(2), 0xED5658u);
  EXPECT_EQ(Color(5), 0xFDDA5Fu);
  EXPECT_EQ(Color(7), 0x8ADD7Fu);
  QTest::qWait(50);
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("main_barra_mesas")));

  // The picker over the same orders, as the operator opens it.
  TfrmSeleccionaMesa& s = *Selector();
  s.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
  Lado().RepintarMesas();
  EXPECT_TRUE(s.EncontrarBotonMesa(2)->Ocupado());
  EXPECT_TRUE(s.EncontrarBotonMesa(5)->Seleccionado());
  EXPECT_FALSE(s.EncontrarBotonMesa(7)->Ocupado());
  EXPECT_EQ(s.vsBarraMesas->Pedidos().size(), 3);
  QTest::qWait(50);
  EXPECT_TRUE(GuardarCaptura(s.grab().toImage(), QStringLiteral("selector_mesas")));
  s.hide();

  // The bar's click goes through the picker's number field to the window's switch.
  int cambios = 0;
  ventana->Comandos->CambiarAMesa = [&] {
    ++cambios;
    EXPECT_TRUE(s.CambiandoDeMesa());
  };
  Barra()->MouseXBarra = AnchoSegmentoBarra(Barra()->width(), 12) * 4 + 2;
  Barra()->vsBarraMesasClick();
  EXPECT_EQ(cambios, 1);
  EXPECT_EQ(s.NumeroDeMesaElegida, 5);
  EXPECT_EQ(s.editNumeroDeMesa->Edit->text(), QStringLiteral("5"));
  EXPECT_FALSE(s.CambiandoDeMesa());
}

TEST_F(MesasPrincipal, RecargaSoloVisibleYRefresco) {
  ASSERT_TRUE(Selector());
  // The first picker, watched: a new one may well be allocated at the address the freed one had.
  QPointer<TfrmSeleccionaMesa> primero = Selector();
  // Hidden bar: nothing is read.
  Barra()->hide();
  Pedido(3, 1, "500", "Ana");
  Lado().RepintarBarraMesas();
  EXPECT_EQ(ventana->Tablas.tblPedidos.RecordCount(), 0);

  // The refresh timer follows RefrescarCada; 0 runs none.
  EXPECT_FALSE(Lado().tmrRefrescarMesas.isActive());
  RefrescarCada = 3;
  RecrearSelectorMesas(*ventana);
  EXPECT_TRUE(primero.isNull());  // freed, and made again
  ASSERT_TRUE(Selector());
  EXPECT_EQ(ventana->Dialogo(QStringLiteral("TfrmSeleccionaMesa")), Selector());
  EXPECT_TRUE(Lado().tmrRefrescarMesas.isActive());
  EXPECT_EQ(Lado().tmrRefrescarMesas.interval(), 5000);
  EXPECT_TRUE(Selector()->EncontrarBotonMesa(3)->Ocupado());  // repainted with RefrescarMesas on
  RefrescarCada = 0;
  RecrearSelectorMesas(*ventana);
  EXPECT_FALSE(Lado().tmrRefrescarMesas.isActive());

  // The queued repaint waits while a decimal field has the focus.
  TfrmSeleccionaMesa& nuevo = *Selector();
  Pedido(4, 1, "800", "Eva");
  ventana->show();
  auto* decimal = new TLiteFloatSpinEdit(ventana.get());
  decimal->show();
  decimal->activateWindow();
  decimal->setFocus();
  // The window's activation, and with it the focus, arrives through the event queue.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == decimal; }, 10000));
  Lado().tmrRefrescarMesasTimer();  // initialised and RefrescarMesas on: posted
  QCoreApplication::processEvents();
  EXPECT_FALSE(nuevo.EncontrarBotonMesa(4)->Ocupado());
  decimal->clearFocus();
  delete decimal;
  ASSERT_FALSE(qobject_cast<TLiteFloatSpinEdit*>(QApplication::focusWidget()));
  Lado().PostearRepintadoMesas();
  EXPECT_FALSE(nuevo.EncontrarBotonMesa(4)->Ocupado());  // never at once
  QCoreApplication::processEvents();
  EXPECT_TRUE(nuevo.EncontrarBotonMesa(4)->Ocupado());
}

}  // namespace
