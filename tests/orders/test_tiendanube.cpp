// The online store's threads against the store played by pagos-local over HTTPS (the tests' CA),
// on the order store's real encrypted database: paid orders stored whole as delivery orders and
// marked only afterwards, and the store's products brought in by SKU, written only on a change
// through the installed synchronised-write hook.
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/reloj.h"
#include "orders/utiendanube.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/support/pedidos_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

namespace {

// Names the store at the played server: its address, its queued answers and its recorded requests
// are all looked up under this key.
const QString kTienda = QStringLiteral("tiendanube");
// A store id with a space and a slash: the paths must carry it percent-encoded.
const QString kUsuario = QStringLiteral("77 a/b");
// An unescaped slash would split the id into two path segments, and the requests would no longer
// match the answers queued under this path.
const QString kUsuarioRuta = QStringLiteral("77%20a%2Fb");

// Id and Nota go in as raw JSON, so a caller passes null or a text with its own quotes. The
// creation time is 22:30 at -03:00, which in UTC falls on the next day, and the total is the
// subtotal less the discount: 250 - 20 = 230. The three texts are replaced in one call, so a
// percent sign inside Lineas is not taken for a marker.
QByteArray Pedido(const QString& Id, const QString& Nota, const QString& Lineas) {
  return QStringLiteral(R"({"id":%1,"owner_note":%2,"created_at":"2026-03-09T22:30:00-03:00",
    "billing_name":"Ana Gómez","billing_address":"Calle Falsa","billing_number":"123","billing_phone":"555",
    "user":{"identityCard":"28999111"},"total":"230.00","subtotal":"250.00","discount":"20.00",
    "products":[%3]})")
      .arg(Id, Nota, Lineas)
      .toUtf8();
}

// The id and the quantity are JSON numbers while the price is a JSON string. The SKU is used
// twice, so SKU 100 gives the name "Art 100".
QString LineaTienda(const QString& Id, const QString& Sku, const QString& Precio, int Cantidad) {
  return QStringLiteral(R"({"id":%1,"quantity":%2,"price":"%3","sku":"%4","name":"Art %4"})")
      .arg(Id)
      .arg(Cantidad)
      .arg(Precio, Sku);
}

// Points the store settings at the played server, records the pauses and the synchronised writes,
// and puts the credentials, the company id and the hooks back afterwards. Most tests call Revisar
// directly, which runs one pass on the test's own thread; one test starts the real thread.
class TiendaNube : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the database is used.
    if (HasFatalFailure()) return;
    // The product import needs a family and a provider for its rows, so both tables are created
    // from the model's own definition.
    for (const char* t : {"Familias", "Proveedores"}) {
      const QString tabla = QString::fromLatin1(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))),
                                error))
          << error.toStdString();
    }
    // The provider with code 2 is inserted first on purpose: a new product is expected to get
    // prov-a, the one with code 1, so insertion order cannot produce the right answer by chance.
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (id, idempresa, scodproveedor, srazonsocial, bactivo) VALUES "
                            "('prov-b', '33333333-0000-0000-0000-000000000001', '2', 'SEGUNDO', 'T'), "
                            "('prov-a', '33333333-0000-0000-0000-000000000001', '1', 'PRIMERO', 'T')"));
    pagos = std::make_unique<TPagosPrueba>(nullptr, TTransportePagos::Https);
    // These three are globals that outlive the test, so their values are kept here for TearDown.
    guardados[0] = sTiendaNubeAccessToken;
    guardados[1] = sTiendaNubeUserId;
    guardados[2] = idEmpresa;
    sTiendaNubeAccessToken = QStringLiteral("tok-secreto-1");
    sTiendaNubeUserId = kUsuario;
    idEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");
    UrlApiTiendaNube = (*pagos)->Url(kTienda);
    IdAplicacionTiendaNube = QStringLiteral("4321");
    RecibirPedidosDeTiendaNube = true;
    // The pause returns at once and only counts the request, so a running thread does not wait
    // between passes. The lock is needed because that thread calls this while the test reads the
    // map.
    EstablecerPausa([this](int ms) {
      std::lock_guard<std::mutex> g(cerrojo);
      ++pausas[ms];
    });
    // The new set starts as a copy of the installed one, so the single hook replaced below changes
    // and the others keep working.
    ganchosPrevios = GanchosNube();
    TGanchosNube g = ganchosPrevios;
    // Stands for the cloud-first write: what it accepts is stored as given, a refused SKU fails.
    g.GuardarRegistroSincronizado = [this](const QString& tabla, const QString& clave, TMemTable& datos, bool nuevo,
                                           QString& error) {
      // Product rows are recorded by their code and family rows, which have no such field, by the
      // family name.
      const QString nombre = datos.FindField(QStringLiteral("sCodProducto"))
                                 ? datos.FieldByName(QStringLiteral("sCodProducto")).AsString()
                                 : datos.FieldByName(QStringLiteral("sFamilia")).AsString();
      {
        std::lock_guard<std::mutex> l(cerrojo);
        // Recorded before the refusal is decided, so the list holds attempts and not successes. An
        // entry reads "Productos:200" for an update and "Productos:N-1 nuevo" for an insert.
        escrituras << tabla + QLatin1Char(':') + nombre + (nuevo ? QStringLiteral(" nuevo") : QString());
      }
      // The refusal returns before the local write, so a refused row leaves nothing in the
      // database.
      if (rechazar.contains(nombre)) {
        error = QStringLiteral("la nube rechazó la fila");
        return false;
      }
      return ActualizarInsertarRegistroLocal(tabla, clave, datos, error);
    };
    InstalarGanchosNube(g);
  }
  void TearDown() override {
    // An armed write failure is global and would hit the next database write, whoever makes it, so
    // it is disarmed first. The hook and the pause capture this object and must be replaced before
    // it is destroyed.
    PruebasSQL::DesarmarFalloEscritura();
    InstalarGanchosNube(ganchosPrevios);
    RestablecerPausa();
    pagos.reset();
    sTiendaNubeAccessToken = guardados[0];
    sTiendaNubeUserId = guardados[1];
    idEmpresa = guardados[2];
    EntornoPedidos::TearDown();
  }

  // Veces is the number of requests the same answer serves; a test that runs two passes over one
  // list asks for 2.
  void ListaPedidos(const QByteArray& Cuerpo, int Veces = 1) {
    (*pagos)->Encolar(kTienda, "GET", QStringLiteral("/v1/") + kUsuarioRuta + QStringLiteral("/orders"), {200, Cuerpo},
                      Veces);
  }
  // The record grows during the whole test, so an unchanged count after a second pass means that
  // pass marked nothing.
  QList<TPeticionPagos> Puts() { return (*pagos)->Peticiones(kTienda, "PUT"); }
  // The answers are queued for the path without a page number, so a test must queue its pages in
  // the order they will be requested.
  void Pagina(int Numero, const QString& Siguiente, const QByteArray& Cuerpo) {
    TRespuestaPagos r{200, Cuerpo};
    // An empty Siguiente leaves the Link header out, which makes this the last page. Otherwise the
    // header also carries a "last" link, so the next page has to be picked by its rel.
    if (!Siguiente.isEmpty())
      r.Cabeceras = {qMakePair(QByteArray("Link"), (QStringLiteral("<") + Siguiente + QStringLiteral(">; rel=\"next\", <") +
                                                    (*pagos)->Url(kTienda) + QStringLiteral("/x>; rel=\"last\""))
                                                       .toUtf8())};
    (*pagos)->Encolar(kTienda, "GET", QStringLiteral("/v1/") + kUsuarioRuta + QStringLiteral("/products"), r);
    (void)Numero;
  }
  QString UrlPagina(int n) const {
    return (*pagos)->Url(kTienda) + QStringLiteral("/v1/") + kUsuarioRuta + QStringLiteral("/products?page=%1").arg(n);
  }
  // Returns a copy taken under the lock, so a test compares a list that no longer changes.
  QStringList Escrituras() {
    std::lock_guard<std::mutex> l(cerrojo);
    return escrituras;
  }

  std::unique_ptr<TPagosPrueba> pagos;
  QString guardados[3];
  TGanchosNube ganchosPrevios;
  // Guards pausas and escrituras, which the code under test fills through the pause and the write
  // hook.
  std::mutex cerrojo;
  std::map<int, int> pausas;  // milliseconds asked for -> times
  QStringList escrituras;
  // Product codes or family names the write hook refuses. It is read without the lock, so a test
  // changes it only between passes.
  QStringList rechazar;
};

// Two orders, one with a null note and one with an empty note, both count as not downloaded yet.
TEST_F(TiendaNube, DosPedidosPagadosQuedanComoDeliveryYSeMarcanDespues) {
  // The product that takes any line whose SKU matches nothing; below, the line with NO-EXISTE must
  // land on it.
  RubroGenerico = IdProducto(QStringLiteral("300"));
  ListaPedidos(QByteArray("[") + Pedido(QStringLiteral("1001"), QStringLiteral("null"),
                                        LineaTienda(QStringLiteral("51"), QStringLiteral("100"), QStringLiteral("100.00"), 2) +
                                            QLatin1Char(',') +
                                            LineaTienda(QStringLiteral("52"), QStringLiteral("NO-EXISTE"), QStringLiteral("50"), 1)) +
               "," + Pedido(QStringLiteral("1002"), QStringLiteral("\"\""), LineaTienda(QStringLiteral("61"), QStringLiteral("200"), QStringLiteral("7.5"), 4)) +
               "]");
  int avisos = 0;
  TTiendaNube hilo;
  hilo.AvisarPedidoTiendaNube = [&] {
    ++avisos;
    // The alert comes after the mark: the order is stored by then.
    EXPECT_EQ(Contar(QStringLiteral("Pedidos")), avisos);
  };
  ASSERT_TRUE(hilo.Revisar());
  // A new object starts with a pass pending and the pass clears it, so a test that wants a second
  // pass on the same object sets it again.
  EXPECT_FALSE(hilo.Pendiente.load());

  auto p = Filas(QStringLiteral("SELECT * FROM Pedidos ORDER BY id"));
  ASSERT_EQ(p->RecordCount(), 2);
  p->First();
  EXPECT_EQ(p->FieldByName("iOrigen").AsString(), QStringLiteral("4"));
  EXPECT_EQ(p->FieldByName("iEstado").AsString(), QStringLiteral("1"));
  EXPECT_EQ(p->FieldByName("iTipo").AsString(), QStringLiteral("2"));
  // 22:30 on 9 March at -03:00 is 01:30 UTC on 10 March, so the stored day differs from the
  // store's.
  EXPECT_EQ(p->FieldByName("fPedido").AsString(), QStringLiteral("2026-03-10T01:30:00.000Z"));
  EXPECT_EQ(p->FieldByName("sNombre").AsString(), QStringLiteral("Ana Gómez"));
  EXPECT_EQ(p->FieldByName("sDomicilio").AsString(), QStringLiteral("Calle Falsa 123"));
  EXPECT_EQ(p->FieldByName("sDocumento").AsString(), QStringLiteral("28999111"));
  EXPECT_DOUBLE_EQ(p->FieldByName("rTotDescuento").AsFloat(), 20.0);
  EXPECT_EQ(p->FieldByName("idCliente").AsString(), Valor(QStringLiteral("SELECT id FROM Clientes WHERE scodcliente='1'")));

  auto i = Filas(QStringLiteral("SELECT * FROM PedidosItems ORDER BY id"));
  ASSERT_EQ(i->RecordCount(), 3);
  i->First();  // 51: the product of its SKU
  EXPECT_EQ(i->FieldByName("idProducto").AsString(), IdProducto(QStringLiteral("100")));
  // Price times quantity: 100.00 x 2 = 200.
  EXPECT_DOUBLE_EQ(i->FieldByName("rTotal").AsFloat(), 200.0);
  EXPECT_EQ(i->FieldByName("idNumLinea").AsString(), QStringLiteral("1"));
  i->Next();  // 52: no such SKU, booked on /RubroGenerico
  EXPECT_EQ(i->FieldByName("idProducto").AsString(), IdProducto(QStringLiteral("300")));
  EXPECT_EQ(i->FieldByName("sTipoProducto").AsString(), QStringLiteral("S"));
  // The line keeps the store's own SKU although its product id is that of the generic product, so
  // the unmatched article can still be identified.
  EXPECT_EQ(i->FieldByName("sCodProducto").AsString(), QStringLiteral("NO-EXISTE"));
  EXPECT_EQ(i->FieldByName("idNumLinea").AsString(), QStringLiteral("2"));

  const auto puts = Puts();
  ASSERT_EQ(puts.size(), 2);
  EXPECT_EQ(puts[0].Ruta, QStringLiteral("/v1/") + kUsuarioRuta + QStringLiteral("/orders/1001"));
  EXPECT_EQ(puts[0].Cuerpo, QByteArray(R"({"owner_note":"Descargada"})"));
  EXPECT_EQ(puts[0].Cabecera("Authentication"), QByteArray("bearer tok-secreto-1"));
  EXPECT_EQ(puts[0].Cabecera("User-Agent"), QByteArray("Mostrova (4321)"));
  EXPECT_EQ(puts[0].Cabecera("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(avisos, 2);
  // The token travels in the Authentication header checked above, but must not reach the log.
  EXPECT_FALSE(Log().Contiene(QStringLiteral("tok-secreto-1")));
}

// Two separate reasons to skip an order: the note in the store, which stops 2001, and the row
// already in the database, which stops 2002 on the second pass although its note is still null.
TEST_F(TiendaNube, UnPedidoDescargadoOYaGuardadoNoEscribeNiMarca) {
  // Without /RubroGenerico the unmatched line takes the first active product of type "U".
  Ejecutar(QStringLiteral("UPDATE Productos SET stipoproducto='U' WHERE scodproducto='200'"));
  ListaPedidos(QByteArray("[") +
               Pedido(QStringLiteral("2001"), QStringLiteral("\"Descargada\""), LineaTienda(QStringLiteral("71"), QStringLiteral("100"), QStringLiteral("1"), 1)) +
               "," + Pedido(QStringLiteral("2002"), QStringLiteral("null"), LineaTienda(QStringLiteral("72"), QStringLiteral("ZZ"), QStringLiteral("1"), 1)) + "]",
               2);
  TTiendaNube hilo;
  ASSERT_TRUE(hilo.Revisar());
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='2001'")), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT idproducto FROM PedidosItems WHERE id='72'")), IdProducto(QStringLiteral("200")));
  ASSERT_EQ(Puts().size(), 1);

  // Again: 2002 is stored now, so nothing is written and nothing is sent.
  Ejecutar(QStringLiteral("UPDATE Pedidos SET snombre='tocado' WHERE id='2002'"));
  hilo.Pendiente = true;
  ASSERT_TRUE(hilo.Revisar());
  EXPECT_EQ(Puts().size(), 1);
  // The hand-made change survives, so the second pass did not rewrite the stored order.
  EXPECT_EQ(Valor(QStringLiteral("SELECT snombre FROM Pedidos WHERE id='2002'")), QStringLiteral("tocado"));
}

// An order and its lines are stored together or not at all. A mark sent after a failed write would
// lose the order, since a marked one is skipped from then on.
TEST_F(TiendaNube, UnaEscrituraFallidaNoGuardaNadaYLaPasadaSiguienteLoImportaEntero) {
  const QByteArray lista = QByteArray("[") +
                           Pedido(QStringLiteral("3001"), QStringLiteral("null"),
                                  LineaTienda(QStringLiteral("81"), QStringLiteral("100"), QStringLiteral("1"), 1) + QLatin1Char(',') +
                                      LineaTienda(QStringLiteral("82"), QStringLiteral("200"), QStringLiteral("2"), 1)) +
                           "]";
  // The order takes three writes, its header and two lines, so failing the first, second and third
  // in turn covers a break at each point.
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    ListaPedidos(lista);
    TTiendaNube hilo;
    PruebasSQL::ArmarFalloEscritura(n);
    // A failed import does not make the pass itself fail: it still returns true and the failure
    // goes to the log.
    ASSERT_TRUE(hilo.Revisar());
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 0);
    EXPECT_TRUE(Puts().isEmpty());
    EXPECT_TRUE(Log().Contiene(QStringLiteral("No se puede Agregar")));
  }
  ListaPedidos(lista);
  TTiendaNube hilo;
  ASSERT_TRUE(hilo.Revisar());
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  EXPECT_EQ(Puts().size(), 1);
}

// The mark is answered with a 500 once. The order stays stored, and on the second pass its id in
// the database is enough to skip it, so neither the order nor the mark is repeated.
TEST_F(TiendaNube, UnaMarcaRechazadaSeRegistraYElPedidoNoVuelveAImportarse) {
  const QByteArray lista =
      QByteArray("[") + Pedido(QStringLiteral("4001"), QStringLiteral("null"), LineaTienda(QStringLiteral("91"), QStringLiteral("100"), QStringLiteral("1"), 1)) + "]";
  ListaPedidos(lista, 2);
  (*pagos)->Encolar(kTienda, "PUT", QStringLiteral("/v1/.*"), {500, QByteArray("{}")});
  TTiendaNube hilo;
  ASSERT_TRUE(hilo.Revisar());
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Exception de Orders Tienda Nube: ")));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  hilo.Pendiente = true;
  ASSERT_TRUE(hilo.Revisar());
  EXPECT_EQ(Puts().size(), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 1);
}

TEST_F(TiendaNube, SinPasadaSinDireccionSinTokenOSinPendiente) {
  TTiendaNube hilo;
  struct {
    const char* caso;
    std::function<void()> preparar;
  } const casos[] = {
      {"sin pendiente", [&] { hilo.Pendiente = false; }},
      {"sin token", [&] { sTiendaNubeAccessToken.clear(); }},
      {"sin tienda", [&] { sTiendaNubeUserId.clear(); }},
      {"apagado", [&] { RecibirPedidosDeTiendaNube = false; }},
      {"sin direccion", [&] { UrlApiTiendaNube.clear(); }},
  };
  // Each case first restores all the conditions for a pass and then breaks one, so the refusal can
  // only come from that one.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    hilo.Pendiente = true;
    sTiendaNubeAccessToken = QStringLiteral("tok-secreto-1");
    sTiendaNubeUserId = kUsuario;
    RecibirPedidosDeTiendaNube = true;
    UrlApiTiendaNube = (*pagos)->Url(kTienda);
    c.preparar();
    EXPECT_FALSE(hilo.Revisar());
    // The second call shows that the missing address is logged once and not on every pass: the
    // filter below expects a single message after two refusals.
    EXPECT_FALSE(hilo.Revisar());
  }
  EXPECT_TRUE((*pagos)->Peticiones().isEmpty());
  EXPECT_EQ(Log().Textos().filter(QStringLiteral("UrlApiTiendaNube está vacía")).size(), 1);
}

TEST_F(TiendaNube, ElHiloCorreUnaPasadaCadaSegundoYTerminaAlPedirselo) {
  ListaPedidos(QByteArray("[") + Pedido(QStringLiteral("5001"), QStringLiteral("null"), LineaTienda(QStringLiteral("95"), QStringLiteral("100"), QStringLiteral("1"), 1)) + "]");
  TTiendaNube hilo;
  hilo.start();
  // The mark is the last request of an import, so once it arrives the order is already stored.
  ASSERT_TRUE((*pagos)->EsperarPeticiones(1, 20000, kTienda, "PUT"));
  // The pass ends with the pause before the next one.
  const auto pausado = [&] {
    std::lock_guard<std::mutex> g(cerrojo);
    return !pausas.empty();
  };
  for (QDeadlineTimer plazo(20000); !pausado() && !plazo.hasExpired();) QThread::msleep(5);
  hilo.Detener();
  ASSERT_TRUE(hilo.wait(QDeadlineTimer(20000)));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  std::lock_guard<std::mutex> g(cerrojo);
  // The map is keyed by duration, so a size of 1 means one distinct pause length. The number of
  // passes is not checked, because it depends on how fast the thread loops.
  ASSERT_EQ(pausas.size(), 1u);
  EXPECT_EQ(pausas.begin()->first, 1000);
}

// --- Products -------------------------------------------------------------------------------------

TEST_F(TiendaNube, LasPaginasSeSiguenPorLinkSoloALaMismaDireccion) {
  // Selects the price field the import fills: with list 3 the price must appear in rPrecioU3.
  TiendaNubeListaDePrecios = 3;
  // The same address as a fourth page but on another host. Page 3 links to it, and the pass must
  // stop there instead of sending the store's token to that host.
  const QString otro = UrlPagina(4).replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"));
  // Only the first of the five variants has a usable SKU; the dashes, the empty text, the null and
  // the missing field must all be passed over.
  Pagina(1, UrlPagina(2),
         R"([{"name":{"es":"Remera"},"categories":[{"name":{"es":"Ropa"}}],"variants":[
              {"sku":"R-1","price":"1500.50","values":[{"es":"Rojo"},{"es":"XL"}]},
              {"sku":"-----","price":"1"},{"sku":"","price":"1"},{"sku":null,"price":"1"},{"price":"1"}]}])");
  Pagina(2, UrlPagina(3),
         R"([{"name":{"es":"Buzo"},"categories":[{"name":{"es":"Ropa"}}],"variants":[{"sku":"B-1","price":"900","values":[]}]}])");
  Pagina(3, otro, R"([{"name":{"es":"Taza"},"variants":[{"sku":"T-1","price":"10"}]}])");
  TProductosTiendaNube hilo;
  QString refrescados;
  // Each call overwrites the text, so the three ids expected at the end must all arrive in the
  // last call.
  hilo.RefrescarProductosTiendaNube = [&](const QString& ids) { refrescados = ids; };
  ASSERT_TRUE(hilo.Revisar());

  const auto gets = (*pagos)->Peticiones(kTienda, "GET");
  ASSERT_EQ(gets.size(), 3);
  EXPECT_EQ(gets[0].Consulta, QStringLiteral("page=1&per_page=200"));
  // The next link is requested as given, without the page size of the first request added to it.
  EXPECT_EQ(gets[2].Consulta, QStringLiteral("page=3"));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Next: ") + UrlPagina(2)));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("no se sigue")));

  auto r = Filas(QStringLiteral("SELECT * FROM Productos WHERE scodproducto='R-1'"));
  ASSERT_EQ(r->RecordCount(), 1);
  // The variant's values are joined with a slash and put in brackets after the product name, which
  // tells apart variants of one product.
  EXPECT_EQ(r->FieldByName("sNombre").AsString(), QStringLiteral("Remera (Rojo / XL)"));
  EXPECT_DOUBLE_EQ(r->FieldByName("rPrecioU3").AsFloat(), 1500.5);
  EXPECT_EQ(r->FieldByName("idProveedor").AsString(), QStringLiteral("prov-a"));
  EXPECT_EQ(r->FieldByName("sFamilia").AsString(), QStringLiteral("Ropa"));
  EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("scodproducto IN ('-----', '')")), 0);
  // The family is added once and shared by both products.
  EXPECT_EQ(Contar(QStringLiteral("Familias"), QStringLiteral("sfamilia='Ropa'")), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT idfamilia FROM Productos WHERE scodproducto='B-1'")), r->FieldByName("idFamilia").AsString());
  // The refresh covers every page's changes.
  const QStringList ids = refrescados.split(QLatin1Char(','));
  // One id for each of R-1, B-1 and T-1, separated by commas and already quoted for use in SQL.
  EXPECT_EQ(ids.size(), 3);
  EXPECT_TRUE(ids.contains(QuotedStr(r->FieldByName("id").AsString())));
}

TEST_F(TiendaNube, SoloUnCambioSeEscribeYUnaFilaRechazadaNoDetieneALasOtras) {
  const QByteArray pagina =
      R"([{"name":{"es":"GASEOSA COLA 500"},"variants":[{"sku":"100","price":"10"}]},
          {"name":{"es":"YERBA 2KG"},"variants":[{"sku":"200","price":"100"}]},
          {"name":{"es":"Nuevo"},"variants":[{"sku":"N-1","price":"5"},{"sku":"N-2","price":"6"}]}])";
  // With the provider and the favourite flag settled beforehand, product 100 has no difference
  // left and must cause no write, while 200 still differs.
  Ejecutar(QStringLiteral("UPDATE Productos SET idproveedor='prov-a', bfavorito='F' WHERE scodproducto IN ('100','200')"));
  rechazar << QStringLiteral("N-1");
  Pagina(1, {}, pagina);
  TProductosTiendaNube hilo;
  ASSERT_TRUE(hilo.Revisar());
  // Product 100 is absent because nothing changed. N-1 appears although it was refused, and N-2
  // after it shows that the pass went on.
  EXPECT_EQ(Escrituras(), (QStringList{QStringLiteral("Productos:200"), QStringLiteral("Productos:N-1 nuevo"),
                                       QStringLiteral("Productos:N-2 nuevo")}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT snombre FROM Productos WHERE scodproducto='200'")), QStringLiteral("YERBA 2KG"));
  EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("scodproducto='N-1'")), 0);
  EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("scodproducto='N-2'")), 1);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("la nube rechazó la fila")));
  // Counts the rows really written, 200 and N-2; the refused N-1 is left out.
  EXPECT_EQ(hilo.IdsModificados.size(), 2);

  // The same page again: only the refused product is tried again.
  {
    std::lock_guard<std::mutex> l(cerrojo);
    escrituras.clear();
  }
  rechazar.clear();
  Pagina(1, {}, pagina);
  hilo.Pendiente = true;
  ASSERT_TRUE(hilo.Revisar());
  // N-1 is still new because its refusal stored nothing, while 200 and N-2 now match the page and
  // are left alone.
  EXPECT_EQ(Escrituras(), QStringList{QStringLiteral("Productos:N-1 nuevo")});
}

TEST_F(TiendaNube, EnlacesDeLaCabeceraLink) {
  // The next link is found by its rel wherever it stands in the header; a header without one, or
  // an empty header, gives an empty text, which ends the paging.
  const struct {
    const char* link;
    const char* siguiente;
  } casos[] = {
      {R"(<https://t.x/a?page=2>; rel="next", <https://t.x/a?page=9>; rel="last")", "https://t.x/a?page=2"},
      {R"(<https://t.x/a?page=1>; rel="prev", <https://t.x/a?page=3>; rel="next")", "https://t.x/a?page=3"},
      {R"(<https://t.x/a?page=9>; rel="last")", ""},
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(SiguientePaginaTiendaNube(QByteArray(c.link)), QString::fromLatin1(c.siguiente)) << c.link;
  // Path and query may differ; the three refusals below change the scheme, the host and the port,
  // one at a time.
  EXPECT_TRUE(MismoOrigenTiendaNube(QStringLiteral("https://127.0.0.1:5/a/b?x"), QStringLiteral("https://127.0.0.1:5/t")));
  EXPECT_FALSE(MismoOrigenTiendaNube(QStringLiteral("http://127.0.0.1:5/a"), QStringLiteral("https://127.0.0.1:5/t")));
  EXPECT_FALSE(MismoOrigenTiendaNube(QStringLiteral("https://127.0.0.2:5/a"), QStringLiteral("https://127.0.0.1:5/t")));
  EXPECT_FALSE(MismoOrigenTiendaNube(QStringLiteral("https://127.0.0.1:6/a"), QStringLiteral("https://127.0.0.1:5/t")));
  // 10:00 at -03:00 is 13:00 UTC, written with milliseconds. A text that is not a date throws
  // instead of giving an empty date.
  EXPECT_EQ(FechaTiendaNubeAUTC(QStringLiteral("2025-06-02T10:00:00-03:00")), QStringLiteral("2025-06-02T13:00:00.000Z"));
  EXPECT_THROW((void)FechaTiendaNubeAUTC(QStringLiteral("ayer")), std::exception);
}

}  // namespace
