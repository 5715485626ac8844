// The sale lines of a LAN master's table, fetched from the fake master on loopback as the
// connector's handler will fetch them, and of a stored sale.
#include "data/globales_esquema.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"
#include "tests/support/maestro_lan_prueba.h"
#include "tests/support/pedidos_prueba.h"

namespace {

// Checks that the sale on screen is rebuilt correctly from two sources: the order list of a LAN
// master and the tables of a stored sale. For the LAN cases a fake master serves a JSON list,
// Recibir fetches it by HTTP into PedidosLANRecibidos, and CargarRenglonesDesdeLAN then picks one
// table's order out of that text. Recibir therefore has to run before the load, unless a test
// writes the text itself. The results are read from tblRenglones, the sale's own line objects, the
// bill-requested flag and the messages shown.
class LAN : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    HacerPedidosEnLAN = true;
    TPedidoMaestroLAN tres{QStringLiteral("p3"), 3, 7, IdCliente(QStringLiteral("2")),
                           QStringLiteral("66666666-0000-0000-0000-000000000001"), {}};
    // Product 200 comes before product 100, so the order check later proves that lines follow the
    // master's list and not the product code. The third product id has no row in Productos.
    tres.Items = {{QStringLiteral("m-a"), IdProducto(QStringLiteral("200")), 2, QStringLiteral("YERBA 1KG"), 100},
                  {QStringLiteral("m-b"), IdProducto(QStringLiteral("100")), 1, QStringLiteral("GASEOSA COLA 500"), 10},
                  {QStringLiteral("m-c"), QStringLiteral("99999999-0000-0000-0000-00000000dead"), 3, QStringLiteral("PLATO DEL MAESTRO"), 12.5}};
    TPedidoMaestroLAN siete{QStringLiteral("p7"), 7, 4, QString(), QString(), {}};
    // Table 7 goes first, so loading table 3 has to match on the table number and cannot simply
    // take the first order.
    pedidosMaestro = {siete, tres};
  }
  // The master's list fetched through the platform's HTTP client into PedidosLANRecibidos.
  void Recibir(bool CuatroDecimales) {
    maestro.Documento(ListaPedidosMaestro(pedidosMaestro, CuatroDecimales));
    TPeticionHttp p;
    p.Url = maestro.Url(QStringLiteral("/api/mesas-websocket"));
    pedidos->PedidosLANRecibidos = QString::fromUtf8(THttpCliente().Get(p).Cuerpo);
  }
  TMaestroLANPrueba maestro;
  std::vector<TPedidoMaestroLAN> pedidosMaestro;
};

TEST_F(LAN, LaMesaTresConLaCuentaPedidaCargaEnOrdenConLosIdsDelMaestro) {
  // The same amounts must come back from both number formats the master can send.
  for (const bool cuatro : {false, true}) {
    SCOPED_TRACE(cuatro);
    VaciarVenta();
    Recibir(cuatro);
    // Cleared on each pass, so the true seen after the load can only come from this order's state
    // 7.
    pedidos->MesaLANConCuentaPedida = false;
    pedidos->CargarRenglonesDesdeLAN(3);
    EXPECT_TRUE(mensajes.empty()) << (mensajes.empty() ? "" : mensajes[0].Texto.toStdString());
    EXPECT_TRUE(pedidos->MesaLANConCuentaPedida);
    ASSERT_EQ(tblRenglones.RecordCount(), 3);
    const char* ids[] = {"m-a", "m-b", "m-c"};
    int i = 0;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next(), ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tblRenglones.FieldByName("idRenglon").AsInteger(), i + 1);
      EXPECT_EQ(tblRenglones.FieldByName("__idObject").AsString(), QString::fromLatin1(ids[i]));
    }
    EXPECT_EQ(venta->ContadorRenglones, 3);
    ASSERT_EQ(venta->Renglones().size(), 3u);
    // The unknown product loads from the list alone: name, quantity and unit price.
    TRengVentas* plato = venta->Renglones()[2];
    EXPECT_EQ(plato->Nombre(), QStringLiteral("PLATO DEL MAESTRO"));
    EXPECT_EQ(plato->Quantity(), Currency(3));
    EXPECT_EQ(plato->Price(), Currency::DesdeDouble(12.5));
    EXPECT_TRUE(Log().Contiene(QStringLiteral("no está en Productos")));
    EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("DatosCliente=PEREZ JUAN")));
  }
  // Two passes with one GET each: the load works on the text already received and sends the master
  // no request of its own.
  EXPECT_EQ(maestro.Pedidos(), 2);
}

TEST_F(LAN, UnaMesaQueNoEstaEnLaListaNoCargaNadaYDejaLaBanderaEnFalso) {
  Recibir(false);
  // Starts as true, so the false below shows that the load itself resets the flag when the table,
  // here 4, is missing from the list.
  pedidos->MesaLANConCuentaPedida = true;
  pedidos->CargarRenglonesDesdeLAN(4);
  EXPECT_FALSE(pedidos->MesaLANConCuentaPedida);
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  // Table 0 or an empty list: nothing at all.
  pedidos->MesaLANConCuentaPedida = true;
  pedidos->CargarRenglonesDesdeLAN(0);
  pedidos->PedidosLANRecibidos.clear();
  pedidos->CargarRenglonesDesdeLAN(3);
  EXPECT_TRUE(pedidos->MesaLANConCuentaPedida);
}

TEST_F(LAN, UnaListaIlegibleSinPedidosOConMesaDeTextoSeLanza) {
  // In turn: a table number sent as text, valid JSON without the orders key, and text that is not
  // JSON.
  for (const char* lista : {"{\"pedidos\": [{\"imesa\": \"3\", \"items\": []}]}", "{\"mesas\": []}", "{no es json"}) {
    SCOPED_TRACE(lista);
    pedidos->PedidosLANRecibidos = QString::fromLatin1(lista);
    EXPECT_THROW(pedidos->CargarRenglonesDesdeLAN(3), Excepcion);
    // The exception must not leave the dataset's controls disabled, or the bound views would stop
    // updating.
    EXPECT_FALSE(tblRenglones.ControlsDisabled());
  }
  // A missing key of an order is shown, with the lines loaded so far kept.
  pedidos->PedidosLANRecibidos = QStringLiteral("{\"pedidos\": [{\"imesa\": 3, \"iestado\": 4, \"idcliente\": \"\"}]}");
  // Table 3 is matched here, so the failure comes while reading its order and ends as a message;
  // nothing is thrown to the caller.
  pedidos->CargarRenglonesDesdeLAN(3);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Error Cargando los items de la mesa: \nFalta items"));
}

// Needs no master or LAN setting, because the stored sale is passed in directly as two memory
// tables.
class VentaGuardada : public EntornoPedidos {};

TEST_F(VentaGuardada, UnaPromocionDeDiezAl21PorCientoDaDoceConDiez) {
  TMemTable ventas, items;
  ventas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  ventas.CreateTable();
  ventas.Open();
  for (const char* c : {"idProducto", "sCodProducto", "sTipoProducto", "sProducto"}) items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  for (const char* c : {"rCantidad", "rPrecioU", "rNeto", "rPorcIVA", "rPorcDGR", "rDescuentos", "rPromociones", "rTotal",
                        "rImpuestos", "rCostoU"})
    items.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  items.CreateTable();
  items.Open();
  // Values follow the order of the AddFieldDef calls above, so both must change together. The
  // amounts agree: 2 x 50 = 100 total, 100 / 1.21 = 82.6446 net, and 17.3554 tax.
  items.AgregarFila({IdProducto(QStringLiteral("700")), QStringLiteral("700"), QStringLiteral("P"), QStringLiteral("VINO TINTO"),
                     2.0, 50.0, 82.6446, 21.0, 0.0, 0.0, 10.0, 100.0, 17.3554, 1.0});
  pedidos->CargarRenglonesDesdeVenta(ventas, items);
  EXPECT_TRUE(mensajes.empty()) << (mensajes.empty() ? "" : mensajes[0].Texto.toStdString());
  ASSERT_EQ(venta->Renglones().size(), 1u);
  // The line is given 10.00 x 1.21 = 12.10 and keeps it on the net basis, as its setter does
  // (12.10 / 1.21): 10.00 back means 12.10 went in (10.00 given would keep 8.2645).
  EXPECT_EQ(venta->Renglones()[0]->PromotionValue(), Currency(10));
  // One line with id 1 leaves the counter at 2, one past the last id, whereas the LAN load of
  // three lines leaves it at 3.
  EXPECT_EQ(venta->ContadorRenglones, 2);
  // Locate also moves the cursor to that row, which the field reads below depend on.
  ASSERT_TRUE(tblRenglones.Locate(QStringLiteral("idRenglon"), 1));
  EXPECT_EQ(tblRenglones.FieldByName("sNombre").AsString(), QStringLiteral("VINO TINTO"));
  EXPECT_EQ(tblRenglones.FieldByName("__TieneRG532923").AsInteger(), Productos.FieldByName("__TieneRG532923").AsInteger());
}

}  // namespace
