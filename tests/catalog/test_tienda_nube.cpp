// The online store's price update against a real HTTPS server playing the store, trusted
// through the test CA: the requests' paths, headers and bodies, the failures that are only
// logged, and the settings without which nothing is sent.
#include "catalog/utiendanube.h"
#include "platform/httpcliente.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <gtest/gtest.h>
#include <QDir>
#include <mutex>

namespace {

// TearDown searches the captured log for this text, so it has to be distinctive enough never to
// turn up in a log line by chance.
const QString kToken = QStringLiteral("tok-secreto-tienda");

// One request as the store received it. Destino is the raw target, still percent-encoded, which
// lets a test check how the SKU was escaped.
struct TPedidoVisto {
  std::string Metodo, Destino, Cuerpo;
  httplib::Headers Cabeceras;
};

// Each test sets the store's replies with Responder, calls the code under test and then reads
// Vistos and the log. The server's handlers run on its own threads, so the requests seen and the
// replies to give are shared under cerrojo.
class TiendaNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    QDir().mkpath(Carpeta() + "/ca");
    certificados = TCertificadosPrueba::Generar(Carpeta() + "/ca");
    servidor = std::make_unique<TServidorHttpPrueba>(certificados);
    // Takes the lock and frees it on return. The handlers call it before locking for themselves,
    // because std::mutex is not recursive and calling it with the lock held would hang the
    // request.
    auto anotar = [this](const httplib::Request& req) {
      std::lock_guard<std::mutex> l(cerrojo);
      vistos.push_back({req.method, req.target, req.body, req.headers});
    };
    // The lambda anotar is captured by value: it is a local of SetUp, while the handler is called
    // long after SetUp has returned.
    servidor->Servidor().Get(R"(/.*)", [this, anotar](const httplib::Request& req, httplib::Response& res) {
      anotar(req);
      std::lock_guard<std::mutex> l(cerrojo);
      res.status = estadoGet;
      res.set_content(respuestaGet, "application/json");
    });
    servidor->Servidor().Patch(R"(/.*)", [this, anotar](const httplib::Request& req, httplib::Response& res) {
      anotar(req);
      std::lock_guard<std::mutex> l(cerrojo);
      res.status = estadoPatch;
      res.set_content("[]", "application/json");
    });
    // A failed ASSERT leaves SetUp here, so the client is pointed at the test CA and the store's
    // address only when there is a server to answer.
    ASSERT_GT(servidor->Iniciar(), 0);
    THttpCliente::EstablecerArchivoCA(certificados.Ca);
    UrlApiTiendaNube = servidor->Url("/");  // a trailing slash is taken off
    IdAplicacionTiendaNube = "4321";
    sTiendaNubeAccessToken = kToken;
    sTiendaNubeUserId = "777";
  }
  void TearDown() override {
    // Checked after every test of the fixture, whatever its subject: neither the token nor the
    // word "bearer" in any letter case may reach a log channel, failures included.
    for (const auto& canal : m_canal)
      if (canal)
        for (const TMensajeLog& m : canal->Mensajes()) {
          EXPECT_FALSE(m.Texto.contains(kToken)) << m.Texto.toStdString();
          EXPECT_FALSE(m.Texto.contains("bearer", Qt::CaseInsensitive)) << m.Texto.toStdString();
        }
    // The handlers use cerrojo and vistos, which are declared after the server and would be
    // destroyed before it if this were left to the destructor. Dropping the server here keeps that
    // order right.
    servidor.reset();
    THttpCliente::EstablecerArchivoCA(QString());
    sTiendaNubeAccessToken.clear();
    sTiendaNubeUserId.clear();
    EntornoDatos::TearDown();
  }
  // Returns a copy made under the lock, so a test can go through it while the server is still
  // running.
  std::vector<TPedidoVisto> Vistos() {
    std::lock_guard<std::mutex> l(cerrojo);
    return vistos;
  }
  QStringList Log() {
    QStringList r;
    for (const auto& canal : m_canal)
      if (canal)
        for (const TMensajeLog& m : canal->Mensajes()) r << m.Texto;
    return r;
  }
  // Counts over the whole test, since the log is not emptied between calls. A test that makes
  // several calls compares with the count taken before each one.
  int LineasDeFallo() {
    int n = 0;
    for (const QString& l : Log())
      if (l.startsWith("Exception de Orders Tienda Nube: ")) ++n;
    return n;
  }
  // Sets the three values under one lock, so no request meets half of a change. Leaving out
  // EstadoPatch puts it back to 200, which undoes what an earlier case set.
  void Responder(int Estado, const std::string& Cuerpo, int EstadoPatch = 200) {
    std::lock_guard<std::mutex> l(cerrojo);
    estadoGet = Estado;
    respuestaGet = Cuerpo;
    estadoPatch = EstadoPatch;
  }

  TCertificadosPrueba certificados;
  std::unique_ptr<TServidorHttpPrueba> servidor;
  std::mutex cerrojo;
  std::vector<TPedidoVisto> vistos;
  int estadoGet = 200, estadoPatch = 200;
  std::string respuestaGet = "{}";
};

// Variants 1 and 3 share the SKU and variant 2 must be left alone. The id is written 42.0 to show
// that the path gets 42, and variant 3 has no price and its members in another order, to show that
// the order is kept.
const std::string kProducto =
    R"({"id":42.0,"name":{"es":"Remera"},"variants":[)"
    R"({"id":1,"sku":"A/B 1","price":"100.00","stock":5,"values":[{"es":"Rojo"}]},)"
    R"({"id":2,"sku":"OTRO","price":"9.00"},)"
    R"({"id":3,"stock":null,"sku":"A/B 1"}]})";

}  // namespace

TEST_F(TiendaNube, ElPrecioVaACadaVarianteDelSkuConLasCabecerasExactas) {
  Responder(200, kProducto);
  ActualizarPrecioTiendaNube("A/B 1", 131.3);
  const auto v = Vistos();
  // One GET for the search and a PATCH for each of variants 1 and 3. It is an ASSERT because the
  // lines below index v.
  ASSERT_EQ(v.size(), 3u);
  // The SKU is one path segment, encoded.
  EXPECT_EQ(v[0].Metodo, "GET");
  EXPECT_EQ(v[0].Destino, "/v1/777/products/sku/A%2FB%201");
  for (const TPedidoVisto& p : v) {
    SCOPED_TRACE(p.Metodo + " " + p.Destino);
    // Checks that the header came exactly once and returns its value. EXPECT does not stop the
    // test, so a missing header must give an empty string instead of dereferencing end().
    auto una = [&](const char* nombre) {
      EXPECT_EQ(p.Cabeceras.count(nombre), 1u) << nombre;
      auto it = p.Cabeceras.find(nombre);
      return it == p.Cabeceras.end() ? std::string() : it->second;
    };
    EXPECT_EQ(una("Content-Type"), "application/json");
    EXPECT_EQ(una("Accept"), "application/json");
    EXPECT_EQ(una("Authentication"), "bearer " + kToken.toStdString());
    EXPECT_EQ(una("User-Agent"), "Mostrova (4321)");
    EXPECT_EQ(p.Cabeceras.count("Authorization"), 0u);
  }
  // One PATCH per variant of that SKU, on the product's id as an integer; the price a number,
  // every other member as it came and where it came (a variant without a price gets one).
  EXPECT_EQ(v[1].Metodo, "PATCH");
  EXPECT_EQ(v[1].Destino, "/v1/777/products/42/variants");
  // The text "100.00" becomes the number 131.3 in its old place, between sku and stock; in variant
  // 3 the new price goes after the last member.
  EXPECT_EQ(v[1].Cuerpo, R"([{"id":1,"sku":"A/B 1","price":131.3,"stock":5,"values":[{"es":"Rojo"}]}])");
  EXPECT_EQ(v[2].Destino, "/v1/777/products/42/variants");
  EXPECT_EQ(v[2].Cuerpo, R"([{"id":3,"stock":null,"sku":"A/B 1","price":131.3}])");
  EXPECT_EQ(LineasDeFallo(), 0);
}

TEST_F(TiendaNube, LosFallosSoloSeAnotan) {
  // Only the first four cases stop at the search, with one request. In the fourth the SKU does
  // match, so the non-numeric id alone prevents the PATCH. In the last, three requests show that a
  // refused first variant does not keep the second from being sent.
  const struct {
    const char* caso;
    int estado;
    std::string cuerpo;
    int estadoPatch;
    size_t pedidos;  // requests the store sees
  } casos[] = {
      {"201 en la búsqueda", 201, kProducto, 200, 1},
      {"404: SKU desconocido", 404, R"({"code":404})", 200, 1},
      {"respuesta que no es JSON", 200, "<html>", 200, 1},
      {"producto sin id numérico", 200, R"({"id":"x","variants":[{"sku":"A/B 1"}]})", 200, 1},
      {"201 en la variante", 200, kProducto, 201, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    {
      std::lock_guard<std::mutex> l(cerrojo);
      vistos.clear();
    }
    const int antes = LineasDeFallo();
    Responder(c.estado, c.cuerpo, c.estadoPatch);
    ActualizarPrecioTiendaNube("A/B 1", 10);
    EXPECT_EQ(Vistos().size(), c.pedidos);
    // At least one line, not exactly one, because a case with two refused variants may log each of
    // them.
    EXPECT_GE(LineasDeFallo(), antes + 1);
  }
  // A known product without a variant of that SKU: no PATCH and nothing logged.
  {
    std::lock_guard<std::mutex> l(cerrojo);
    vistos.clear();
  }
  const int antes = LineasDeFallo();
  Responder(200, kProducto);
  ActualizarPrecioTiendaNube("NINGUNO", 10);
  EXPECT_EQ(Vistos().size(), 1u);
  EXPECT_EQ(LineasDeFallo(), antes);
  // A store that cannot be reached.
  servidor->Detener();
  ActualizarPrecioTiendaNube("A/B 1", 10);
  // The count in antes still holds, as the call before logged no failure. The search fails once
  // and nothing follows it.
  EXPECT_EQ(LineasDeFallo(), antes + 1);
}

TEST_F(TiendaNube, SinDireccionIdentificadorOCredencialesNoSeEnviaNada) {
  // Pointers to the settings themselves, so that each case can empty one while the other three
  // keep their values.
  const struct {
    const char* caso;
    QString* valor;
  } casos[] = {{"UrlApiTiendaNube", &UrlApiTiendaNube},
               {"IdAplicacionTiendaNube", &IdAplicacionTiendaNube},
               {"sTiendaNubeAccessToken", &sTiendaNubeAccessToken},
               {"sTiendaNubeUserId", &sTiendaNubeUserId}};
  Responder(200, kProducto);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString guardado = *c.valor;
    c.valor->clear();
    ActualizarPrecioTiendaNube("A/B 1", 10);
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(QByteArray::fromStdString(kProducto), d));
    // Called directly as well, because the search gives up first and would never show that this
    // function checks the settings too.
    ActualizarVariantesTiendaNube(d, d["variants"][0]);
    *c.valor = guardado;
    // The list is not cleared between cases, so it has to stay empty through all four.
    EXPECT_TRUE(Vistos().empty());
    EXPECT_TRUE(Log().filter(QString::fromLatin1(c.caso)).size() >= 1);
  }
}

TEST_F(TiendaNube, ElEditorPublicaElPrecioDeLaListaElegidaSoloConLaTiendaActiva) {
  // Lists 0 and 1 both use the field without a number; list 3 uses the one that ends in 3.
  EXPECT_EQ(CampoPrecioTiendaNube(0), "rPrecioU");
  EXPECT_EQ(CampoPrecioTiendaNube(1), "rPrecioU");
  EXPECT_EQ(CampoPrecioTiendaNube(3), "rPrecioU3");

  TMemTable producto;
  producto.AddFieldDef("sCodProducto", TTipoCampo::Texto, 20);
  producto.AddFieldDef("rPrecioU", TTipoCampo::Flotante);
  producto.AddFieldDef("rPrecioU3", TTipoCampo::Flotante);
  producto.CreateTable();
  producto.Open();
  producto.Append();
  producto.FieldByName("sCodProducto").SetAsString("A/B 1");
  // The two prices differ so that the body sent tells which list was read.
  producto.FieldByName("rPrecioU").SetAsFloat(100);
  producto.FieldByName("rPrecioU3").SetAsFloat(77.5);
  producto.Post();
  Responder(200, kProducto);
  TiendaNubeListaDePrecios = 3;

  RecibirPedidosDeTiendaNube = false;
  PublicarPrecioTiendaNube(producto);
  EXPECT_TRUE(Vistos().empty());

  RecibirPedidosDeTiendaNube = true;
  PublicarPrecioTiendaNube(producto);
  const auto v = Vistos();
  // Nothing was sent while the flag was off, so these three requests all come from the second
  // call.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NE(v[1].Cuerpo.find("\"price\":77.5"), std::string::npos) << v[1].Cuerpo;
}
