// Loading sale lines back from the stored orders, and deleting orders and items.
#include "data/globales_clienteventa.h"
#include "orders/upedidos_estados.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidos_prueba.h"

namespace {

// Writes sale lines into stored orders, loads them back and compares, then deletes orders and
// counts the rows left. A typical test makes lines with Linea, stores them with EscribirEnMesa,
// alters the rows by SQL to reach a state it needs, empties the sale with VaciarVenta and calls
// one of the load methods. Items and options are tied together by the order and the line number,
// so line numbers have to survive the round trip. Calls to the screen are recorded as texts in
// vista.Llamadas, where the tests look for them.
class Carga : public EntornoPedidos {
protected:
  // The table 5 of three lines with options: a pizza with two options, yerba x2, wine with one.
  void MesaDeTresLineas() {
    TRengVentas* pizza = Linea(QStringLiteral("600"));
    AgregarOpcion(*pizza, QStringLiteral("100"));
    AgregarOpcion(*pizza, QStringLiteral("700"), 2);
    TRengVentas* yerba = Linea(QStringLiteral("200"), 2);
    TRengVentas* vino = Linea(QStringLiteral("700"));
    AgregarOpcion(*vino, QStringLiteral("100"));
    for (TRengVentas* l : {pizza, yerba, vino}) EscribirEnMesa(*l, 5);
  }
  // Holds copies of a line's values, so the lines from before the sale was emptied can still be
  // compared with the loaded ones.
  struct TLinea {
    QString Nombre;
    int Numero;
    QString idProducto;
    QStringList Opciones;  // key x quantity, in key order
    bool operator==(const TLinea&) const = default;
  };
  std::vector<TLinea> Lineas() {
    std::vector<TLinea> v;
    for (TRengVentas* r : venta->Renglones()) {
      TLinea l{r->Name(), r->RecordCurrent, r->idProducto, {}};
      for (const auto& o : r->Opcionales) l.Opciones << o->id + QStringLiteral("x") + QString::number(o->Cantidad());
      // The order of the options is not under test; sorting makes equal sets read the same.
      l.Opciones.sort();
      v.push_back(l);
    }
    return v;
  }
  // Puts the lines into one text, so a failed comparison prints both lists in readable form.
  static std::string Texto(const std::vector<TLinea>& v) {
    QStringList t;
    for (const TLinea& l : v)
      t << QStringLiteral("%1 %2 %3 [%4]").arg(l.Nombre).arg(l.Numero).arg(l.idProducto, l.Opciones.join(QLatin1Char(',')));
    return t.join(QStringLiteral("; ")).toStdString();
  }
};

TEST_F(Carga, LaMesaEscritaVuelveConSusLineasOpcionesNumerosYNombres) {
  MesaDeTresLineas();
  const auto antes = Lineas();
  ASSERT_EQ(antes.size(), 3u);
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 0);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(Texto(Lineas()), Texto(antes));
  // The counter has to follow the loaded numbers: at 3, the next new line is number 4 and does not
  // clash with a loaded one.
  EXPECT_EQ(venta->ContadorRenglones, 3);
  EXPECT_EQ(tblRenglones.RecordCount(), 3);
  // The table load hides the lines panel meanwhile and shows the diners (blank for 0).
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Panel oculto")));
  // Showing the panel has to be the last call, so the lines are not seen while they are being
  // filled in.
  EXPECT_EQ(vista.Llamadas.last(), QStringLiteral("Panel visible"));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Comensales=")));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("DatosCliente=")));
}

TEST_F(Carga, UnaCuentaCargaSoloSusItemsConSusOpcionesPorNumeroDeLinea) {
  MesaDeTresLineas();
  Ejecutar(QStringLiteral("update PedidosItems set iCuenta=2 where idNumLinea in (1, 3)"));
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 2);
  const auto l = Lineas();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].Numero, 1);
  EXPECT_EQ(l[0].Opciones.size(), 2);
  EXPECT_EQ(l[1].Numero, 3);
  EXPECT_EQ(l[1].Opciones, QStringList{IdOpcion(QStringLiteral("100")) + QStringLiteral("x1")});
}

TEST_F(Carga, ElDescuentoSeLeeComoPorcentajeDelNeto) {
  TRengVentas* l = Linea(QStringLiteral("200"), 2);
  EscribirEnMesa(*l, 5);
  // The stored discount is an amount and Discount() is a percentage of the net: 10 of 200 gives 5.
  Ejecutar(QStringLiteral("update PedidosItems set rDescuentos=10, rNeto=200"));
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 0);
  ASSERT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Discount(), Currency(5));
}

TEST_F(Carga, UnDeliveryEnviadoCargaSinQuedarEnPreparacion) {
  Linea(QStringLiteral("100"));
  pedidos->CrearPedidoDelivery(QString(), QString(), false, QString());
  pedidos->CrearPedidoItemDeliveryDesdeRenglones();
  const QString id = venta->idPedidoDelivery;
  // The same order is loaded in both states, over whatever lines the sale already has. One line
  // after each load shows that loading replaces the lines instead of adding to them.
  for (const int estado : {kPedidoEstadoEnviado, kPedidoEstadoPreparado}) {
    SCOPED_TRACE(estado);
    Ejecutar(QStringLiteral("update Pedidos set iEstado=%1, sNombre='ANA', sDomicilio='Calle 1'").arg(estado));
    // Without this, the labels recorded in the first round would satisfy the checks of the second.
    vista.Llamadas.clear();
    pedidos->CargarRenglonesDesdeDelivery(id);
    Procesar();
    EXPECT_EQ(venta->idPedidoDelivery, id);
    EXPECT_EQ(venta->PedidoDeliveryEnPreparacion, estado == kPedidoEstadoPreparado);
    EXPECT_EQ(venta->Renglones().size(), 1u);
    EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Mesa=Delivery (F9)")));
    EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("RazonSocial=1 / ANA")));
    EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Direccion=Calle 1")));
  }
}

TEST_F(Carga, UnPedidoOnlineConCRESeCargaACredito) {
  Linea(QStringLiteral("100"));
  pedidos->CrearPedidoGeneral(kPedidoTipoMostrador, QString());
  pedidos->CrearPedidoItemGeneralDesdeRenglones();
  const QString id = pedidos->idPedidoGeneral;
  // The values an online credit order carries are set by SQL on a counter order. The load must
  // turn them into a credit sale that is already invoiced, and keep the order's id in
  // idPedidoACerrar.
  Ejecutar(QStringLiteral("update Pedidos set iOrigen=2, sCondPago='CRE', sTelefono='4444', iTipoPago=10"));
  pedidos->CargarRenglonesDesdePedido(id);
  EXPECT_TRUE(venta->VentaACredito);
  EXPECT_TRUE(venta->PedidoYaFacturado);
  EXPECT_EQ(venta->idPedidoACerrar, id);
  EXPECT_EQ(TelefonoClienteVenta, QStringLiteral("4444"));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Cargando renglón RengVentas1")));
}

TEST_F(Carga, LaLeyendaDeImpresionLlenaAmbosTextosYLaEtiqueta) {
  EscribirEnMesa(*Linea(QStringLiteral("100")), 5);
  // Count and text share one field. The load takes what follows the equals sign for the label,
  // then splits it at the X into 2 and CONSUMICION.
  Ejecutar(QStringLiteral("update Pedidos set sObservacion='LEYENDA=2 X CONSUMICION'"));
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 0);
  EXPECT_EQ(venta->CantidadLeyendaImpresion, QStringLiteral("2"));
  EXPECT_EQ(venta->LeyendaImpresion, QStringLiteral("CONSUMICION"));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Leyenda=2 X CONSUMICION")));
}

TEST_F(Carga, ProductosFiltradosPierdenElFiltroYSinClienteSeMuestraElNombreDelPedido) {
  EscribirEnMesa(*Linea(QStringLiteral("100")), 5);
  // No customer has this id, so the name stored in the order is shown instead.
  Ejecutar(QStringLiteral("update Pedidos set idCliente='no-existe', sNombre='MESA DE JUAN'"));
  // This filter hides product 100, which the load has to find to name the line GASEOSA COLA 500.
  Productos.SetFilter(QStringLiteral("sCodProducto = '999'"));
  Productos.SetFiltered(true);
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 0);
  EXPECT_FALSE(Productos.Filtered());
  EXPECT_FALSE(Productos.ControlsDisabled());
  EXPECT_FALSE(tblRenglones.ControlsDisabled());
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_EQ(venta->Renglones()[0]->Nombre(), QStringLiteral("GASEOSA COLA 500"));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("RazonSocial=MESA DE JUAN")));
}

TEST_F(Carga, DosItemsDeUnProductoAgrupadoCarganYCadaUnoSeReescribeSolo) {
  bAgruparProductosIdenticos = true;
  // One item exists when the insert below copies it, so one row is added, with line number 2 and
  // quantity 5.
  EscribirEnMesa(*Linea(QStringLiteral("100")), 5);
  // The second item of the same product, as a waiter's phone posts it.
  Ejecutar(QStringLiteral("insert into PedidosItems (id, idPedido, idEmpresa, idNumLinea, idProducto, sCodProducto, "
                          "sTipoProducto, sNombre, rCantidad, rPrecioU, rNeto, rTotal, rImpuestos, rDescuentos) select "
                          "'item-2', idPedido, idEmpresa, 2, idProducto, sCodProducto, sTipoProducto, sNombre, 5, "
                          "rPrecioU, rNeto, rTotal, rImpuestos, 0 from PedidosItems"));
  VaciarVenta();
  pedidos->CargarRenglonesDesdePedidos(5, 0);
  ASSERT_TRUE(mensajes.empty()) << mensajes[0].Texto.toStdString();
  ASSERT_EQ(venta->Renglones().size(), 2u);
  EXPECT_EQ(venta->Renglones()[1]->Name(), QStringLiteral("RengVentas2"));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("se carga como RengVentas2")));
  // A change of the second line rewrites only its own item.
  venta->NumeroMesaActual = 5;
  TRengVentas* segunda = venta->Renglones()[1];
  segunda->SetQuantity(Currency(7));
  EscribirEnMesa(*segunda, 5);
  // Rewriting goes by item and not by product: item-2 changes to 7, the first stays at 1 and no
  // third row appears.
  EXPECT_EQ(Valor(QStringLiteral("select rCantidad from PedidosItems where id='item-2'")).toDouble(), 7.0);
  EXPECT_EQ(Valor(QStringLiteral("select rCantidad from PedidosItems where id<>'item-2'")).toDouble(), 1.0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
}

// --- Deleting ---

class Borrado : public Carga {};

TEST_F(Borrado, UnaCuentaBorraSusItemsYLaUltimaSeLlevaOpcionesYPedido) {
  MesaDeTresLineas();
  Ejecutar(QStringLiteral("update PedidosItems set iCuenta=2 where idNumLinea=2"));
  Ejecutar(QStringLiteral("update PedidosItems set iCuenta=1 where idNumLinea<>2"));
  // Bill 2 is the yerba alone, which has no options, so the three option rows stay along with the
  // order and its other two items.
  pedidos->BorrarPedidoDeMesa(5, 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 3);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  // These are the last items of the order. Leaving the order row behind would keep an order
  // without lines on the table.
  pedidos->BorrarPedidoDeMesa(5, 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 0);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  // Three repaints come from writing the lines and two from the two deletions.
  EXPECT_EQ(vista.Llamadas.count(QStringLiteral("RepintarBarraMesas")), 3 + 2);
}

TEST_F(Borrado, LaCuentaCeroBorraTodaLaMesaYNadaDeOtra) {
  MesaDeTresLineas();
  // Table 6 gets one item without options, so the totals of 1, 1 and 0 below mean that table 5 is
  // empty and table 6 is untouched.
  EscribirEnMesa(*Linea(QStringLiteral("100")), 6);
  Ejecutar(QStringLiteral("update PedidosItems set iCuenta=2 where idNumLinea=2"));
  pedidos->BorrarPedidoDeMesa(5, 0);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 0);
}

TEST_F(Borrado, UnaLineaDeMesaBorraLasOpcionesDeSuNumeroSolamente) {
  MesaDeTresLineas();
  const QString yerba = IdProducto(QStringLiteral("200"));
  // The wine's options stored under line 2 too: a line delete takes every option of its number.
  Ejecutar(QStringLiteral("update PedidosStock set idNumLinea=2 where idNumLinea=3"));
  pedidos->BorrarPedidoItemDeMesa(yerba, 2, 5);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idNumLinea=1")), 2);
  // On a LAN client nothing local changes.
  HacerPedidosEnLAN = true;
  pedidos->BorrarPedidoItemDeMesa(IdProducto(QStringLiteral("600")), 1, 5);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
}

TEST_F(Borrado, UnIdConApostrofoBorraSuPedidoYNadaMas) {
  MesaDeTresLineas();
  // Two apostrophes inside an SQL literal stand for one, so the stored id is o'brien.
  Ejecutar(QStringLiteral("insert into Pedidos (id, idEmpresa, iMesa, iTipo, iEstado) values ('o''brien', 'e', 0, 2, 1)"));
  Ejecutar(QStringLiteral("insert into PedidosItems (id, idPedido, idEmpresa, idNumLinea, idProducto) values ('i1', 'o''brien', 'e', 1, 'p')"));
  // The whole text has to be compared as one id. Read as SQL, its condition would hold for both
  // orders and delete them.
  pedidos->BorrarPedido(QStringLiteral("x' or '1'='1"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 2);
  pedidos->BorrarPedido(QStringLiteral("o'brien"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  // The deleted order had one item and no options, so these are the three items and three options
  // of table 5.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 3);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 3);
}

}  // namespace
