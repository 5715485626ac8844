// The online store's threads with the real main window of the demo account: a product renamed
// in the store is written through the cloud stand-in and shows in the window's in-memory
// products, an imported order lights the delivery-list button with a chime, and the clock's
// trigger (what "Descargar Ahora" calls) starts another pass of the running thread.
#include "tests/support/main_demo_prueba.h"

#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/utablas_principales.h"
#include "orders/utiendanube.h"
#include "settings/udatosempresa.h"
#include "tests/support/pagos_local_prueba.h"

namespace {

// Runs the store's product and order passes against a local server that answers with queued JSON,
// then checks the results in the window's tables, the database, the log and the server's record of
// requests. The fixture points the global store settings at that server, so both tests depend on
// the window and the server existing before any pass runs. Passes are called directly through
// Revisar, and the order test then starts the installed service too, which has to be stopped
// before the server and settings it uses go away.
class TiendaNubeMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    CapturarLog();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would run with no window.
    if (HasFatalFailure()) return;
    pagos = std::make_unique<TPagosPrueba>(nullptr, TTransportePagos::Https);
    token = sTiendaNubeAccessToken;
    usuario = sTiendaNubeUserId;
    sTiendaNubeAccessToken = QStringLiteral("tok-main");
    // This id is part of the request path: the answers are queued under /v1/901/, so changing one
    // means changing the other.
    sTiendaNubeUserId = QStringLiteral("901");
    UrlApiTiendaNube = (*pagos)->Url(QStringLiteral("tiendanube"));
    RecibirPedidosDeTiendaNube = true;
  }
  void TearDown() override {
    // Stop is requested first and then waited for, ahead of the reset below, so that a running
    // pass does not reach a destroyed server or see the credentials change.
    if (auto s = ServicioInstalado(NombreServicio::TiendaNube)) {
      if (s->Detener) s->Detener();
      if (s->Esperar) (void)s->Esperar(20000);
    }
    pagos.reset();
    sTiendaNubeAccessToken = token;
    sTiendaNubeUserId = usuario;
    EntornoMainDemo::TearDown();
  }
  std::unique_ptr<TPagosPrueba> pagos;
  QString token, usuario;
};

TEST_F(TiendaNubeMain, UnProductoRenombradoSeVeEnLaVentana) {
  TMemTable& productos = ventana->Tablas.Productos;
  ASSERT_GT(productos.RecordCount(), 1);
  // The first row is the one renamed and the cursor is left on the second, which is why more than
  // one product is needed.
  productos.First();
  const QString sku = productos.FieldByName(QStringLiteral("sCodProducto")).AsString();
  const QString id = productos.FieldByName(QStringLiteral("id")).AsString();
  const double precio = productos.FieldByName(QStringLiteral("rPrecioU")).AsFloat();
  productos.Next();
  const QString actual = productos.FieldByName(QStringLiteral("id")).AsString();
  // The price is the product's own, written with two decimals (100 gives "100.00"), so the name is
  // what differs.
  const QByteArray pagina = QStringLiteral(R"([{"name":{"es":"Renombrado en la tienda"},"variants":[{"sku":"%1","price":"%2"}]}])")
                                .arg(sku, QString::number(precio, 'f', 2))
                                .toUtf8();
  (*pagos)->Encolar(QStringLiteral("tiendanube"), "GET", QStringLiteral("/v1/901/products"), {200, pagina});

  TProductosTiendaNube hilo;
  hilo.RefrescarProductosTiendaNube = [this](const QString& ids) { ventana->RefrescarProductosTiendaNube(ids); };
  // Called directly, the pass runs in the test's own thread and has finished when it returns.
  ASSERT_TRUE(hilo.Revisar());
  ASSERT_EQ(hilo.IdsModificados, QStringList{QuotedStr(id)});

  EXPECT_EQ(productos.FieldByName(QStringLiteral("id")).AsString(), actual);  // still on the current product
  // Locate moves the cursor, so it comes after the check of the current product.
  ASSERT_TRUE(productos.Locate(QStringLiteral("id"), id));
  EXPECT_EQ(productos.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Renombrado en la tienda"));
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT snombre FROM Productos WHERE id=") + QuotedStr(id)).toString(),
            QStringLiteral("Renombrado en la tienda"));
  EXPECT_TRUE(m_canal[1]->Contiene(QStringLiteral("AsignarTablaEnMemoria: Productos")));  // a timed line
}

TEST_F(TiendaNubeMain, UnPedidoImportadoEnciendeDeliveryYElRelojDisparaOtraPasada) {
  const QByteArray lista =
      R"([{"id":77001,"owner_note":null,"created_at":"2026-01-05T09:00:00-03:00","billing_name":"Cliente Tienda",
           "billing_address":"Calle","billing_number":"1","billing_phone":"1","total":"10","subtotal":"10",
           "discount":"0","products":[{"id":77002,"quantity":1,"price":"10","sku":"NO-HAY","name":"Algo"}]}])";
  (*pagos)->Encolar(QStringLiteral("tiendanube"), "GET", QStringLiteral("/v1/901/orders"), {200, lista});
  (*pagos)->Encolar(QStringLiteral("tiendanube"), "GET", QStringLiteral("/v1/901/orders"), {200, QByteArray("[]")}, 5);

  auto* boton = ventana->findChild<QWidget*>(QStringLiteral("sbListDelivery"));
  ASSERT_NE(boton, nullptr);
  EXPECT_FALSE(boton->property("Resaltado").toBool());
  {
    TTiendaNube hilo;
    hilo.AvisarPedidoTiendaNube = [this] { ventana->AvisarPedidoTiendaNube(); };
    ASSERT_TRUE(hilo.Revisar());
  }
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT iorigen FROM Pedidos WHERE id='77001'")).toInt(), 4);
  // A missing property also reads as false, so this check is what gives the earlier one meaning.
  EXPECT_TRUE(boton->property("Resaltado").toBool());
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("chime.wav")));

  // The service as the program runs it: its first pass, then the clock's trigger asks another.
  TfrmMain::InstalarHilosTiendaNube();
  auto s = ServicioInstalado(NombreServicio::TiendaNube);
  ASSERT_TRUE(s && s->Iniciar);
  (void)s->Iniciar({}, {});
  // The count includes the direct pass above: that was request 1, the service's first pass is 2,
  // and the triggered one is 3.
  ASSERT_TRUE((*pagos)->EsperarPeticiones(2, 20000, QStringLiteral("tiendanube"), "GET"));
  ASSERT_TRUE(ventana->Reloj->DispararPedidosTiendaNube);
  ventana->Reloj->DispararPedidosTiendaNube();
  ASSERT_TRUE((*pagos)->EsperarPeticiones(3, 20000, QStringLiteral("tiendanube"), "GET"));
  // Later passes receive an empty list, so the imported order's single PUT is not repeated.
  EXPECT_EQ((*pagos)->Peticiones(QStringLiteral("tiendanube"), "PUT").size(), 1);
}

}  // namespace
