// The sale screen's product field and list, the lines it draws for the fractional, returned and
// priced lines, and the sale's events it handles (the quantity event during a promotions run,
// the customer's coefficient, the gift card of a sale whose customer changes, the table's order
// and the servers over two clears), offscreen over the sale fixture.
#include "tests/support/pantalla_venta_prueba.h"

#include "records/giftcards.h"
#include "sale/ui/upanelrenglonventa.h"
#include "settings/variables_configuracion.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using PantallaVentaBuscador = EntornoPantallaVenta;

TEST_F(PantallaVentaBuscador, EnterAgregaYEscapeVuelveAlDetalle) {
  pantalla->edtProducto->setFocus();
  QTest::keyClicks(pantalla->edtProducto, "100");
  mostrador->tmrBuscarProductoTimer(pantalla->edtProducto->text());
  QTest::keyClick(pantalla->edtProducto, Qt::Key_Return);
  Procesar();
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_TRUE(pantalla->pnlListProductos->isHidden());
  EXPECT_TRUE(pantalla->edtProducto->text().isEmpty());
  // A name shows the list; Escape brings the detail back and clears the field.
  QTest::keyClicks(pantalla->edtProducto, "ORO");
  mostrador->tmrBuscarProductoTimer(pantalla->edtProducto->text());
  Procesar();
  EXPECT_FALSE(pantalla->pnlListProductos->isHidden());
  EXPECT_TRUE(pantalla->pnlDetalleProductos->isHidden());
  // One match (the supply is never offered): Up and Down stay on it.
  ASSERT_EQ(Productos.RecordCount(), 1);
  QTest::keyClick(pantalla->edtProducto, Qt::Key_Down);
  QTest::keyClick(pantalla->edtProducto, Qt::Key_Up);
  EXPECT_EQ(Productos.RecNo(), 0);
  QTest::keyClick(pantalla->edtProducto, Qt::Key_Escape);
  EXPECT_TRUE(pantalla->pnlListProductos->isHidden());
  EXPECT_FALSE(pantalla->pnlDetalleProductos->isHidden());
}

TEST_F(PantallaVentaBuscador, UnDobleClicEnLaListaAgregaSuFila) {
  QTest::keyClicks(pantalla->edtProducto, "ORO");
  mostrador->tmrBuscarProductoTimer(pantalla->edtProducto->text());
  Procesar();
  ASSERT_FALSE(pantalla->pnlListProductos->isHidden());
  const QModelIndex i = pantalla->ProductosGrid->model()->index(0, pantalla->ProductosGrid->horizontalHeader()->logicalIndex(2));
  emit pantalla->ProductosGrid->doubleClicked(i);
  Procesar();
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones().front()->BasePanel().CaptionProducto, "MANI D'ORO");
}

TEST_F(PantallaVentaBuscador, ConBalanzaUnRenglonFraccionadoNoEditaSuCantidad) {
  UsarBalanza = true;
  TRengVentas* r = AgregarRenglon("500", Currency::DesdeTexto("1.5").value());
  Procesar();
  TPanelRenglonVenta* p = PanelDe(r);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->btnMenos->isEnabled());
  EXPECT_FALSE(p->btnMas->isEnabled());
  EXPECT_FALSE(p->edtCantidad->isEnabled());
  // A separator is the locale's for a fractional line.
  UsarBalanza = false;
  TRengVentas* otro = AgregarRenglon("500");
  Procesar();
  TPanelRenglonVenta* q = PanelDe(otro);
  q->edtCantidad->setFocus();
  q->edtCantidad->clear();
  QTest::keyClicks(q->edtCantidad, "2.5");
  EXPECT_EQ(ValorEditRenglon(q->edtCantidad->text()), Currency::DesdeTexto("2.5"));
}

TEST_F(PantallaVentaBuscador, UnRenglonDevueltoMuestraSuTotalNegativoEnRojoClaro) {
  TipoOperacion = 1;
  TRengVentas* r = AgregarRenglon("100");
  Procesar();
  TipoOperacion = 0;
  TPanelRenglonVenta* p = PanelDe(r);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->lblTotal->text().contains('-')) << p->lblTotal->text().toStdString();
  EXPECT_EQ(p->ColorPanel(), QColor(0xFE, 0xA1, 0xA1));
}

TEST_F(PantallaVentaBuscador, UnaCantidadDuranteLasPromocionesNoCorreOtraVez) {
  int corridas = 0;
  venta->Ganchos.AplicarPromociones = [&] { ++corridas; };
  TRengVentas* r = AgregarRenglon("100");
  venta->AplicandoPromociones = true;
  pantalla->RengVentasOnChangeQuantity(*r);
  EXPECT_EQ(corridas, 0);
  venta->AplicandoPromociones = false;
  pantalla->RengVentasOnChangeQuantity(*r);
  pantalla->RengVentasOnChangePrice(*r);
  EXPECT_EQ(corridas, 2);
}

TEST_F(PantallaVentaBuscador, ElCoeficienteDelClienteYUnProductoQueYaNoEsta) {
  CambiarProducto("100", "rPorcDGR", 3.0);
  CambiarProducto("200", "rPorcDGR", 3.0);
  TRengVentas* cien = AgregarRenglon("100");
  TRengVentas* doscientos = AgregarRenglon("200");
  Clientes.Edit();
  Clientes.FieldByName("rCoeficienteDGR").SetValue(2.0);
  Clientes.Post();
  Procesar();
  EXPECT_EQ(cien->rPorcDGR(), Currency(6));
  // Product 200 leaves the table: its line keeps what it had.
  ASSERT_TRUE(Productos.FindKey("ixdID", IdProducto("200")));
  Productos.Delete();
  Clientes.Edit();
  Clientes.FieldByName("rCoeficienteDGR").SetValue(0.5);
  Clientes.Post();
  Procesar();
  EXPECT_EQ(cien->rPorcDGR(), Currency::DesdeTexto("1.5"));
  EXPECT_EQ(doscientos->rPorcDGR(), Currency(6));
}

TEST_F(PantallaVentaBuscador, TeclearEnLaBusquedaDeClientesLiberaLaGiftCard) {
  venta->GiftCardAplicada = std::make_unique<TGiftcards>();
  comandos->Accion("actMainCambiarCliente")->trigger();
  QTest::keyClicks(pantalla->edtCliente, "P");
  EXPECT_EQ(venta->GiftCardAplicada, nullptr);
}

TEST_F(PantallaVentaBuscador, ElPedidoDeLaMesaYLosServidoresAlLimpiar) {
  std::vector<int> borrados;
  int servidores = 0;
  pantalla->Enlaces.BorrarPedidoDeMesa = [&](int mesa, int) { borrados.push_back(mesa); };
  pantalla->Enlaces.IniciarServidores = [&] { ++servidores; };
  iCantidadDeMesas = 10;
  venta->NumeroMesaActual = 5;
  AgregarRenglon("100");
  EXPECT_TRUE(pantalla->LimpiarVenta(true));
  EXPECT_TRUE(borrados.empty());
  AgregarRenglon("100");
  EXPECT_TRUE(pantalla->LimpiarVenta(false));
  EXPECT_EQ(borrados, std::vector<int>{5});
  EXPECT_EQ(venta->NumeroMesaActual, 5);
  EXPECT_EQ(servidores, 1);
}

}  // namespace
