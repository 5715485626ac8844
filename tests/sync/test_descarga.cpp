// Table downloads: the filter texts of each table, and paged downloads into the local tables
// against the local stand-in of the cloud.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

#include <QUrl>

namespace {

// Undoes the percent-encoding of a query so that it can be compared as readable JSON. "?filter="
// is 8 characters long, hence mid(8). An empty query passes through, because a table with nothing
// to filter gets no "?filter=" at all.
QString Decodificar(const QString& query) {
  if (query.isEmpty()) return query;
  EXPECT_TRUE(query.startsWith("?filter=")) << query.toStdString();
  return QUrl::fromPercentEncoding(query.mid(8).toLatin1());
}

// Gives the filter builders a fixed setting without a cloud: branch 2 and deposit 4.
class DescargaFiltros : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Configuracion (id TEXT, idSucursal INTEGER, idPV INTEGER)");
    Ejecutar("INSERT INTO Configuracion VALUES ('c1', 2, 1)");
    Ejecutar("CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, idSucursal INTEGER)");
    // Points of sale 1 and 3 belong to branch 2 and point 9 to branch 5, so a filter for this
    // branch must list [1,3] and leave 9 out.
    Ejecutar("INSERT INTO PuntosVenta VALUES ('a', 1, 2), ('b', 3, 2), ('c', 9, 5)");
    idSucursal = 2;
    idDeposito = 4;
  }
};

}  // namespace

// The texts are compared character by character, so spaces count: the scope filter joins its parts
// with "," and the synchronisation filter with ", ".
TEST_F(DescargaFiltros, TextosDeLosFiltros) {
  // The date arrives already wrapped in single quotes, and these stay inside the JSON string of
  // the time bound below.
  const QString B = FechaInicioMesesStockISO();
  ASSERT_TRUE(B.startsWith('\'') && B.endsWith('\'')) << B.toStdString();
  const QString movstock = "{\"or\":[{\"iddeporigen\":4}, {\"iddepdestino\":4}]}";
  const QString cota = "{\"insertedon\": {\"gt\":\"" + B + "\"}}";
  const QString L = "{\"idpv\":{\"inq\": [1,3]}}";
  const QString T = "2024-05-01T10:00:00.000Z";
  // A row counts as changed when it was inserted or updated after the stamp. Testing insertedon
  // alone would miss edits to older rows.
  const QString D1 = "{\"or\": [{\"insertedon\": {\"gt\":\"" + T + "\"}}, {\"updatedon\": {\"gt\":\"" + T + "\"}}]}";
  const QString P0 = "\"limit\":20000,\"skip\":0,\"order\":\"insertedon ASC\"";

  // VentasStock changes its scope with its input: alone it is limited to deposit 4, but with a
  // filter it gets the point-of-sale list. "ventas" in lower case gets the same list as "Ventas"
  // further down, so the case of the name does not matter.
  struct Caso {
    const char* nombre;
    QString obtenido;
    QString esperado;
  } casos[] = {
      {"alcance VENTASSTOCK solo", Descarga::FiltroAlcanceTabla("VentasStock", ""), "{\"iddeposito\":4}"},
      {"alcance VENTASSTOCK con filtro", Descarga::FiltroAlcanceTabla("VentasStock", "{\"x\":1}"), "{\"and\": [{\"x\":1}," + L + "]}"},
      {"alcance sucursal", Descarga::FiltroAlcanceTabla("Compras", ""), "{\"idsucursal\":2}"},
      {"alcance sucursal, pedidos a proveedores", Descarga::FiltroAlcanceTabla("DetallePedidosXProveedor", ""),
       "{\"idsucursal\":2}"},
      {"alcance deposito con filtro", Descarga::FiltroAlcanceTabla("Cajas", "{\"x\":1}"), "{\"and\": [{\"x\":1},{\"iddeposito\":4}]}"},
      {"alcance puntos de venta", Descarga::FiltroAlcanceTabla("ventas", ""), L},
      {"alcance otra tabla", Descarga::FiltroAlcanceTabla("Familias", "{\"x\":1}"), "{\"x\":1}"},
      {"tabla sin alcance ni cota: sin query", Descarga::ConstruirQueryCompleta("Familias", "", 0), ""},
      {"MOVSTOCK completa", Decodificar(Descarga::ConstruirQueryCompleta("MovStock", "", 0)),
       "{\"where\":{\"and\": [" + movstock + "," + cota + "]}," + P0 + "}"},
      {"productos paginada sin condicion", Decodificar(Descarga::ConstruirQueryCompleta("Productos", "", 40000)),
       "{\"limit\":20000,\"skip\":40000,\"order\":\"insertedon ASC\"}"},
      {"no paginada con condicion", Decodificar(Descarga::ConstruirQueryCompleta("Familias", "{\"id\":\"a b\"}", 0)),
       "{\"where\":{\"id\":\"a b\"}}"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido.toStdString(), c.esperado.toStdString()) << c.nombre;

  QString q;
  // The last argument turns paging on: with true the query carries limit, skip and order, with
  // false only the where part.
  Descarga::ConstruirFiltroSincronizacion("Ventas", T, 40000, q, true);
  EXPECT_EQ(Decodificar(q).toStdString(),
            ("{\"where\":{\"and\": [" + L + ", " + D1 + "]},\"limit\":20000,\"skip\":40000,\"order\":\"insertedon ASC\"}").toStdString());
  // Without a stamp there is no "changed since" condition, and a movement table falls back to its
  // starting date, so that its whole history is not requested.
  Descarga::ConstruirFiltroSincronizacion("Ventas", "", 0, q, true);
  EXPECT_EQ(Decodificar(q).toStdString(), ("{\"where\":{\"and\": [" + L + ", " + cota + "]}," + P0 + "}").toStdString());
  Descarga::ConstruirFiltroSincronizacion("Familias", T, 0, q, false);
  EXPECT_EQ(Decodificar(q).toStdString(), ("{\"where\":" + D1 + "}").toStdString());
  // q still holds the previous query here, so the builder has to clear it when there is neither
  // stamp nor scope.
  Descarga::ConstruirFiltroSincronizacion("Familias", "", 0, q, false);
  EXPECT_TRUE(q.isEmpty());

  // With SincronizarTodo the movement tables lose their time bound.
  SincronizarTodo = true;
  EXPECT_EQ(Descarga::FiltroFechaMovimientos("Ventas", "").toStdString(), "");
  EXPECT_EQ(Descarga::FiltroFechaMovimientos("Ventas", L).toStdString(), L.toStdString());
}

// Underscore and tilde are encoded too, which QUrl::toPercentEncoding would leave as they are. A
// space becomes %20, not a plus sign, and a non-ASCII letter is encoded byte by byte from its
// UTF-8 form: ñ gives %C3%B1.
TEST(DescargaCodificacion, CaracteresReservadosYNoAscii) {
  struct {
    QString texto, esperado;
  } casos[] = {
      {"{\"a\":1}", "%7B%22a%22%3A1%7D"},
      {"a b_c~", "a%20b%5Fc%7E"},
      {"'x',-.!*()", "'x',-.!*()"},
      {QString::fromUtf8("ñ"), "%C3%B1"},
      {"#%&+/;<=>?@[\\]^`|", "%23%25%26%2B%2F%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7C"},
  };
  for (const auto& c : casos) EXPECT_EQ(Descarga::CodificarElementoQuery(c.texto).toStdString(), c.esperado.toStdString());
}

namespace {

class DescargaContraNube : public EntornoNube {
protected:
  void Iniciar(const char* semilla) {
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    IniciarNube(semilla);
    // The hooks must be saved before the download installs its own, or TearDown would put back the
    // wrong ones.
    guardados = GanchosNube();
    InstalarGanchosDescarga();
    // The catalogue first: the stamps of every other table live in it.
    Modelo::CreaTablaDesdeApi("Modelos");
    QString nota, ids;
    ASSERT_GT(Descarga::ActualizarTablaDesdeApi("Modelos", nota, ids), 0);
  }
  // The cancellation callback, the page size and the hooks are set outside the fixture and would
  // carry over into the next test. The callback may also hold references to a test's local
  // variables.
  void TearDown() override {
    Descarga::EstablecerCancelacion({});
    Descarga::EstablecerFilasPorPagina(0);
    InstalarGanchosNube(guardados);
    EntornoNube::TearDown();
  }
  // The space added after the path keeps a longer table name with the same beginning out of the
  // count.
  int PeticionesDe(const QString& linea) const {
    int n = 0;
    for (const QString& p : nube->Peticiones()) n += p.startsWith(linea + " ");
    return n;
  }
  QString SelloLocal(const QString& tabla) {
    QString v;
    ObtenerValorTablaDesdeFS("UltimaModificacionDML", "Modelos", "idTabla = " + QuotedStr(tabla), v);
    return v;
  }
  // Asks the cloud for the catalogue row of the table. A bad answer is recorded as a failure and
  // gives an empty text, so an empty array is never indexed.
  QString SelloNube(const QString& tabla) {
    QString r;
    ObtenerValorTablaDesdeApi("", "Modelos", "[idtabla]=" + tabla, r);
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.toUtf8(), d) && d.IsArray() && d.Size() > 0) << r.toStdString();
    return d.IsArray() && d.Size() > 0 ? JsonTexto(d[0], "ultimamodificaciondml") : QString();
  }
  TGanchosNube guardados;
};

}  // namespace

TEST_F(DescargaContraNube, CatalogoDeVariasPaginasLlegaEntero) {
  Iniciar("productos-25000");
  Modelo::CreaTablaDesdeApi("Productos");
  EXPECT_TRUE(SelloLocal("Productos").isEmpty());
  QString nota, ids;
  const int filas = Descarga::ActualizarTablaDesdeApi("Productos", nota, ids);
  // Counts the rows of the local table, so the check on filas compares the number reported with
  // the number stored.
  const int enLaNube = int(CuentoRegistros("Productos"));
  EXPECT_GT(enLaNube, 25000);
  // With 20000 rows a page, the second page comes back partly filled, and the download still asks
  // for a third: it is the empty page that ends it.
  EXPECT_EQ(filas, enLaNube);
  // Two full pages and the empty one that ends the download.
  EXPECT_EQ(PeticionesDe("GET /api/Productos"), 3);
  EXPECT_EQ(SelloLocal("Productos").toStdString(), SelloNube("Productos").toStdString());
  EXPECT_TRUE(ids.startsWith('\''));

  // Equal stamps: nothing is asked for.
  EXPECT_EQ(Descarga::ActualizarTablaDesdeApi("Productos", nota, ids), 0);
  EXPECT_EQ(PeticionesDe("GET /api/Productos"), 3);

  // The full download with an empty filter joins every page too.
  TJsonDocumento todo = Descarga::ObtenerDatosTablaDesdeApi("Productos", "");
  ASSERT_TRUE(todo.IsArray());
  EXPECT_EQ(int(todo.Size()), enLaNube);
}

TEST_F(DescargaContraNube, DescargaInterrumpidaDejaElSelloYLaSiguienteCompleta) {
  Iniciar("productos-25000");
  Modelo::CreaTablaDesdeApi("Productos");
  Descarga::EstablecerFilasPorPagina(1000);  // 26 pages: batches after pages 10 and 20
  // When the first batch is being written the cloud drops the tokens and the login stops
  // working: the next page cannot be fetched.
  bool roto = false;
  // The callback serves only as a way into the middle of the run: it returns false and so never
  // cancels. Expired tokens alone would not stop the download, since the client logs in again, so
  // the password is spoiled as well.
  Descarga::EstablecerCancelacion([&] {
    if (!roto) {
      roto = true;
      nube->VencerTokens();
      EstablecerCredencialesNube("admin@demo", "otra-clave");
    }
    return false;
  });
  QString nota, ids;
  EXPECT_EQ(Descarga::SincronizarTabla("Productos", nota, ids, "", ""), -1);
  EXPECT_TRUE(roto);
  // Ten pages of 1000 rows make the first batch.
  EXPECT_EQ(CuentoRegistros("Productos"), 10000);  // the first batch stays written
  EXPECT_TRUE(SelloLocal("Productos").isEmpty());   // but the stamp did not move

  Descarga::EstablecerCancelacion({});
  EstablecerCredencialesNube("admin@demo", "demo1234");
  // Dropping the token makes the client log in with the restored password.
  EstablecerTokenApi(QString());
  // The unmoved stamp makes this run start from the first row. The 10000 rows already stored come
  // again and are replaced, not doubled, which is why the table count equals filas.
  const int filas = Descarga::SincronizarTabla("Productos", nota, ids, "", "");
  EXPECT_GT(filas, 25000);
  EXPECT_EQ(CuentoRegistros("Productos"), filas);
  EXPECT_EQ(SelloLocal("Productos").toStdString(), SelloNube("Productos").toStdString());
}

TEST_F(DescargaContraNube, CanceladaNoAvanzaElSello) {
  Iniciar("demo");
  Modelo::CreaTablaDesdeApi("Familias");
  Descarga::EstablecerCancelacion([] { return true; });
  QString nota, ids;
  // Cancelling returns 0, not the -1 of a failure. The stamp stays empty, so a later run still
  // sees the table as pending.
  EXPECT_EQ(Descarga::ActualizarTablaDesdeApi("Familias", nota, ids), 0);
  EXPECT_TRUE(SelloLocal("Familias").isEmpty());
}

TEST_F(DescargaContraNube, NombresQueNoSonIdentificadoresSeRechazan) {
  Iniciar("demo");
  // Taken after Iniciar, which makes requests of its own.
  const int antes = int(nube->Peticiones().size());
  for (const char* nombre : {"Productos; DROP TABLE Modelos", "Pro\"ductos", "../Modelos", ""}) {
    QString nota, ids;
    EXPECT_THROW(Descarga::ActualizarTablaDesdeApi(nombre, nota, ids), std::exception) << nombre;
    EXPECT_THROW(Descarga::ObtenerDatosTablaDesdeApi(nombre, ""), std::exception) << nombre;
    EXPECT_THROW(Modelo::CreaTablaDesdeApi(nombre), std::exception) << nombre;
  }
  // The names are refused before anything is sent, so the request count has not moved.
  EXPECT_EQ(int(nube->Peticiones().size()), antes);
  EXPECT_TRUE(ExisteTabla("Modelos"));
  // A plain name the catalogue does not list creates nothing.
  EXPECT_THROW(Modelo::CreaTablaDesdeApi("TablaInexistente"), std::exception);
  EXPECT_FALSE(ExisteTabla("TablaInexistente"));
}

TEST_F(DescargaContraNube, SinTokenLaDescargaCompletaLoDice) {
  Iniciar("demo");
  EstablecerCredencialesNube("admin@demo", "otra-clave");
  // Iniciar left a working token behind; unless it is dropped, the call would succeed without ever
  // trying the wrong password.
  EstablecerTokenApi(QString());
  try {
    Descarga::ObtenerDatosTablaDesdeApi("Familias", "");
    // Reached only if nothing was thrown. An empty result would look like a table without rows, so
    // the missing token has to surface as an exception.
    FAIL() << "sin excepción";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e).toStdString(), "No hay token establecido");
  }
}
