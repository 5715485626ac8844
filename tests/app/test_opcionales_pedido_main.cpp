// The options of a line that comes back from a stored order reach the stock as they do at the
// counter: on the main window over the demo account, the seed's pizza with tomato sauce and
// extra ham is rung up at a table (with a portion of faina as its add-on; reopened, so its lines
// are loaded from the order) and as a delivery order opened from the delivery board, then charged
// in the real payment window; the sale's stock rows, its items and the products' stock are read
// back.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "app/uarranque.h"
#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "platform/sqlbd.h"
#include "orders/ui/udelivery.h"
#include "orders/upedidos_venta.h"
#include "sale/ui/ueditarrenglon.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class OpcionalesPedidoMain : public EntornoMainDemoConMesas {
protected:
  // The cashier's answers: the pizza's options chosen in the line editor, the sale paid in cash,
  // and the delivery board's "Editar/Facturar (F10)" on its only order.
  int Responder(QDialog& d) override {
    d.show();
    QCoreApplication::processEvents();
    if (auto* e = qobject_cast<TfrmEditarRenglon*>(&d)) {
      ++editores;
      for (const auto& f : e->FilasOpcionales())
        if (f.Item->Nombre == QLatin1String("SALSA DE TOMATE") || f.Item->Nombre == QLatin1String("EXTRA JAMON"))
          QTest::mouseClick(f.Mas, Qt::LeftButton);
      if (conFaina) {
        // The add-on, a line of its own charged at its price.
        QTest::mouseClick(e->sbAdicionales, Qt::LeftButton);
        for (const auto& f : e->FilasAdicionales())
          if (f.Item->Nombre == QLatin1String("PORCION DE FAINA")) QTest::mouseClick(f.Mas, Qt::LeftButton);
      }
      QTest::mouseClick(e->Footer->Guardar, Qt::LeftButton);
    } else if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      PagarEnEfectivo(*pago, "50000", 100);
      cobrado = true;
    } else if (auto* board = qobject_cast<TfrmDelivery*>(&d)) {
      // A delivery of this counter has nothing to accept.
      EXPECT_FALSE(board->btnAceptarPedido->isEnabled());
      EXPECT_FALSE(board->actRechazarPedido->isEnabled());
      EXPECT_TRUE(board->actFacturar->isEnabled());
      QTest::mouseClick(board->btnFacturar, Qt::LeftButton);
    }
    const int r = d.result();
    d.hide();
    return r;
  }
  static QString Id(const char* Codigo) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("select id from Productos where sCodProducto=") + QuotedStr(QLatin1String(Codigo)))
        .toString();
  }
  static double Stock(const char* Codigo) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("select rStock from Productos where sCodProducto=") +
                                    QuotedStr(QLatin1String(Codigo)))
        .toDouble();
  }
  void Cobrar() {
    cobrado = false;
    ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
    ASSERT_TRUE(EsperarQue([&] { return cobrado && ventana->Venta->Renglones().empty(); }, 10000))
        << "cobrado=" << cobrado << " " << Textos().toStdString();
  }
  // The sale's stock rows, "product code x quantity", sorted.
  static QStringList FilasStock() {
    TQuerySQL t;
    EXPECT_TRUE(CargarQueryDesdeFS(QStringLiteral("select p.sCodProducto as c, s.rCantidad as q from Ventasstock s "
                                                  "join Productos p on p.id = s.idProducto order by p.sCodProducto"),
                                   t));
    QStringList filas;
    for (t.First(); !t.Eof(); t.Next())
      filas << t.FieldByName(QStringLiteral("c")).AsString() + QStringLiteral(" x ") +
                   QString::number(t.FieldByName(QStringLiteral("q")).AsFloat());
    return filas;
  }
  void EsperarPizzaConOpciones() {
    ASSERT_EQ(ventana->Venta->Renglones().size(), conFaina ? 2u : 1u) << Textos().toStdString();
    TRengVentas* r = ventana->Venta->Renglones().front();
    ASSERT_EQ(r->Opcionales.size(), 2u);
    for (const auto& o : r->Opcionales) EXPECT_NE(o->idProductoExtendido, Id("2001")) << o->Nombre.toStdString();
  }

  int editores = 0;
  bool conFaina = false;
  bool cobrado = false;
};

TEST_F(OpcionalesPedidoMain, LaMesaReabiertaDescuentaElStockDeCadaOpcion) {
  for (const char* c : {"2001", "2002", "2005", "2007"}) ASSERT_EQ(Stock(c), 100.0) << c;
  conFaina = true;
  ventana->CambiarAMesa(4);
  Teclear("2001");
  // The editor opens once the adding is done, after the current event.
  ASSERT_TRUE(EsperarQue([this] { return editores > 0; }, 5000)) << Textos().toStdString();
  ASSERT_EQ(editores, 1) << Textos().toStdString();
  ASSERT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("select count(1) from PedidosStock where idPedido=(select id from Pedidos "
                                                    "where iMesa=4)"))
                .toInt(),
            2);
  // Leaving the table and coming back builds the line from the stored order.
  ventana->CambiarAMesa(0);
  ASSERT_TRUE(ventana->Venta->Renglones().empty());
  ventana->CambiarAMesa(4);
  EsperarPizzaConOpciones();
  Cobrar();
  EXPECT_EQ(FilasStock(), (QStringList{QStringLiteral("2002 x 1"), QStringLiteral("2005 x 1")}));
  EXPECT_EQ(Stock("2001"), 99.0);
  EXPECT_EQ(Stock("2002"), 99.0);
  EXPECT_EQ(Stock("2005"), 99.0);
  EXPECT_EQ(Stock("2003"), 100.0);
  // The add-on came back from the order as its own line, charged at the seed's 1200 less the
  // seed's 10 % for paying in cash.
  EXPECT_EQ(Stock("2007"), 99.0);
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("select rPrecioU from VentasItems where idProducto=") + QuotedStr(Id("2007")))
                .toDouble(),
            1080.0);
}

TEST_F(OpcionalesPedidoMain, ElDeliveryAbiertoDesdeElTableroDescuentaElStockDeCadaOpcion) {
  Teclear("2001");
  // The editor opens once the adding is done, after the current event.
  ASSERT_TRUE(EsperarQue([this] { return editores > 0; }, 5000)) << Textos().toStdString();
  ASSERT_EQ(editores, 1) << Textos().toStdString();
  // The counter sale becomes a delivery order with its lines, as the delivery command leaves it.
  ventana->PedidosVenta->CrearPedidoDelivery(QStringLiteral("Timbre 2"), QString(), false, QString());
  ventana->PedidosVenta->CrearPedidoItemDeliveryDesdeRenglones();
  const QString pedido = ventana->Venta->idPedidoDelivery;
  ASSERT_FALSE(pedido.isEmpty());
  // The board opens the order on the sale screen: the lines come from the stored order.
  QAction* accion = ventana->Accion(QStringLiteral("actListDelivery"));
  ASSERT_TRUE(accion);
  accion->setEnabled(true);
  accion->trigger();
  ASSERT_EQ(ventana->Venta->idPedidoDelivery, pedido) << Textos().toStdString();
  EsperarPizzaConOpciones();
  Cobrar();
  EXPECT_EQ(FilasStock(), (QStringList{QStringLiteral("2002 x 1"), QStringLiteral("2005 x 1")}));
  EXPECT_EQ(Stock("2001"), 99.0);
  EXPECT_EQ(Stock("2002"), 99.0);
  EXPECT_EQ(Stock("2005"), 99.0);
}

}  // namespace
