// The GET data routes over a real encrypted database, read through the real server with the
// project's HTTP client; the JSON writers of datasets on real query rows.
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "tests/support/servidor_api_prueba.h"

#include <QLocale>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Identifies the seller on routes that need it; /api/clientes and /api/preferencias answer 401
// without it. It holds no leading separator, so text joined to it must already end in "?" or "&".
const QString kPar = QStringLiteral("param_idvendedor=v-1&param_codigo=4821");

// Writes each window call down as one line of text, name and table number, in order of arrival. A
// single list comparison then proves which calls came, with which number, and that there were no
// others.
class TVentanaMesas : public TVentanaPrincipalHTTP {
public:
  void RecargarMesa(int Mesa) override { Llamadas << QStringLiteral("RecargarMesa %1").arg(Mesa); }
  void AvisarAtencionEnMesa(int Mesa) override { Llamadas << QStringLiteral("Atencion %1").arg(Mesa); }
  QStringList Llamadas;
};

// Rows are picked so that a lost condition changes a result: one inactive product, one deleted
// customer, one inactive promotion. Routes are not installed by SetUp; a test that asks the server
// calls SetUpRutas first, and those that call the writers or filters directly do without.
class Datos : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(40), sCodProducto VARCHAR(20), sNombre VARCHAR(100), rPrecioU REAL, "
        "rPrecioU2 REAL, iOrden INTEGER, sDetalle TEXT, bActivo VARCHAR(1), sTipoProducto VARCHAR(1), idFamilia VARCHAR(40), "
        "sEAN VARCHAR(20), sEAN2 VARCHAR(20), sUrlImage1 VARCHAR(200), fAlta DATETIME, InsertedOn TEXT, UpdatedOn TEXT, "
        "DeletedOn TEXT)"));
    // p2 leaves the optional columns NULL to show how they are written. p3 is inactive yet has the
    // latest UpdatedOn, so a date filter that forgot bActivo would let it through.
    Ejecutar(QStringLiteral(
        "INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, rPrecioU2, iOrden, sDetalle, bActivo, sEAN, sUrlImage1, "
        "fAlta, UpdatedOn) VALUES "
        "('p1', '10', 'Café', 12.5, 14, 3, 'largo', 'T', '779', 'http://img/cafe.png', '2025-01-01', '2025-06-01'), "
        "('p2', '11', 'Té', 8, 9, 1, NULL, 'T', NULL, NULL, NULL, '2025-05-01'), "
        "('p3', '12', 'Baja', 1, 1, 2, NULL, 'F', NULL, NULL, NULL, '2025-07-01')"));
    Ejecutar(QStringLiteral("CREATE TABLE Clientes (id VARCHAR(40), sCodCliente VARCHAR(20), sRazonSocial VARCHAR(100), "
                            "bActivo VARCHAR(1), InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    // The doubled quote is SQL's way of storing O'Brien, the value that later shows whether a
    // filter quotes its text correctly.
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, sCodCliente, sRazonSocial, bActivo) VALUES "
                            "('c1', '1', 'Consumidor', 'T'), ('c2', '2', 'O''Brien', 'T'), ('c3', '3', 'Borrado', 'T')"));
    Ejecutar(QStringLiteral("UPDATE Clientes SET DeletedOn = '2025-01-01' WHERE id = 'c3'"));
    Ejecutar(QStringLiteral("CREATE TABLE Promociones (id VARCHAR(40), sDescripcion VARCHAR(100), bActivo VARCHAR(1), "
                            "sUrlImage1 VARCHAR(200), DeletedOn TEXT)"));
    // Without a column list the values must follow the order of the CREATE TABLE above; a column
    // added there needs a value in each row here. pr2 has an empty picture address, not a NULL
    // one.
    Ejecutar(QStringLiteral("INSERT INTO Promociones VALUES ('pr1', 'Dos por uno', 'T', 'http://img/promo.png', NULL), "
                            "('pr2', 'Sin foto', 'T', '', NULL), ('pr3', 'Vieja', 'F', 'x', NULL)"));
  }
  TRespuestaHttp Leer(const QString& Ruta) { return Get(Ruta); }
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
  // parse the caller still gets a document, so tests assert its shape before they index into it
  // where that matters. The status code is not checked here.
  static TJsonDocumento Json(const TRespuestaHttp& r) {
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
    return d;
  }
  // An empty function takes away the fixed clock a test may have set; the clock is shared by the
  // process and would otherwise reach the next test.
  void TearDown() override {
    EstablecerReloj({});
    EntornoApi::TearDown();
  }
  void SetUpRutas() { InstalarRutasDatosHTTP(Rutas()); }
};

TEST_F(Datos, LosEscritoresDeDatasetTipanCadaColumnaConPuntoEnCualquierIdioma) {
  // A default-constructed QLocale copies the current default, which is kept here to be put back at
  // the end.
  const QLocale antes;
  // Argentine Spanish writes decimals with a comma. A writer that formatted through the default
  // locale would give 12,500000 and fail the comparisons below.
  QLocale::setDefault(QLocale(QStringLiteral("es_AR")));
  TQuerySQL q;
  // Mixes text, real, integer, memo and date columns with two computed ones that have no declared
  // type in the table, so their JSON type must come from elsewhere: idoble has to be a bare 6 for
  // p1 (3 * 2).
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT id, sNombre, rPrecioU, iOrden, sDetalle, fAlta, "
                                                "CASE WHEN id = 'p1' THEN 'Y' ELSE 'N' END AS btieneopcionales, "
                                                "iOrden * 2 AS idoble FROM Productos WHERE id IN ('p1', 'p2') ORDER BY id"),
                                 q));
  // Reals come out as quoted text with six decimals, integers bare, names in lower case and a NULL
  // memo as "". The date column fAlta is selected but does not appear in the output.
  EXPECT_EQ(DatasetAJSON(q, false).toStdString(),
            QStringLiteral("[{\"id\":\"p1\",\"snombre\":\"Café\",\"rpreciou\":\"12.500000\",\"iorden\":3,\"sdetalle\":\"largo\","
                           "\"btieneopcionales\":\"Y\",\"idoble\":6},"
                           "{\"id\":\"p2\",\"snombre\":\"Té\",\"rpreciou\":\"8.000000\",\"iorden\":1,\"sdetalle\":\"\","
                           "\"btieneopcionales\":\"N\",\"idoble\":2}]").toStdString());
  // Passing true gives one bare object for the first row, although the query holds two. The same
  // open query is written several times, so a writer has to start from the first row whatever the
  // previous one left.
  EXPECT_EQ(DatasetAJSONSinMemo(q, true).toStdString(),
            QStringLiteral("{\"id\":\"p1\",\"snombre\":\"Café\",\"rpreciou\":\"12.500000\",\"iorden\":3,"
                           "\"btieneopcionales\":\"Y\",\"idoble\":6}").toStdString());
  // The list sets the order of the output, not the SELECT, and its names match in any case: "ID"
  // finds id and is written in lower case.
  EXPECT_EQ(DatasetAJSONColumnas(q, {QStringLiteral("iorden"), QStringLiteral("ID")}, false),
            QStringLiteral("[{\"iorden\":3,\"id\":\"p1\"},{\"iorden\":1,\"id\":\"p2\"}]"));
  QLocale::setDefault(antes);
  // With no rows the two modes differ: the single-object form answers kRespuestaSinRegistro, the
  // list form an empty array.
  TQuerySQL vacia;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT id FROM Productos WHERE 0"), vacia));
  EXPECT_EQ(DatasetAJSON(vacia, true), kRespuestaSinRegistro);
  EXPECT_EQ(DatasetAJSON(vacia, false), QStringLiteral("[]"));
}

TEST_F(Datos, ElFiltroCitaCadaValorYRechazaColumnasAjenas) {
  // The list is changed by the call: two entries go in and one is left. fecha is no column of
  // Clientes, yet it adds no condition and raises no error, unlike other unknown names.
  QStringList p{QStringLiteral("sRazonSocial=O'Brien"), QStringLiteral("fecha=2025")};
  EXPECT_EQ(FiltroDesdeParametros(QStringLiteral("Clientes"), p), QStringLiteral("\"sRazonSocial\" = 'O''Brien'"));
  EXPECT_EQ(p.size(), 1);
  // The same column may come twice, each giving its own term, and the name is written as the table
  // spells it: ID=b becomes "id" = 'b'.
  EXPECT_EQ(FiltroODesdeParametros(QStringLiteral("Clientes"), {QStringLiteral("id=a"), QStringLiteral("ID=b")}),
            QStringLiteral("\"id\" = 'a' OR \"id\" = 'b'"));
  // What stands before the first "=" is 1, which is no column of Clientes. A name cannot be made
  // harmless by quoting it as a value, so it must match a real column or the filter throws.
  QStringList malo{QStringLiteral("1=1 OR id")};
  EXPECT_THROW(FiltroDesdeParametros(QStringLiteral("Clientes"), malo), std::exception);
}

TEST_F(Datos, LasRutasDeTablaFiltranConElParDelVendedorYSinEl) {
  SetUpRutas();
  struct Caso {
    const char* Ruta;
    int Codigo;
    const char* Cuerpo;  // empty: only the code is checked
  };
  const Caso casos[] = {
      {"/api/clientes", 401, "{\"error\": \"unauthorized\", \"message\": \"Authentication required\"}"},
      {"/api/clientes?id=c2&param_idvendedor=v-1&param_codigo=4821", 200,
       "{\"id\":\"c2\",\"scodcliente\":\"2\",\"srazonsocial\":\"O'Brien\",\"bactivo\":\"T\"}"},
      {"/api/clientes?id=c3&param_idvendedor=v-1&param_codigo=4821", 200, ""},
      // A value that would change the statement is only a literal.
      {"/api/clientes?id=x'%20OR%20'1'='1&param_idvendedor=v-1&param_codigo=4821", 200, ""},
      {"/api/clientes?param_idvendedor=v-1&param_codigo=4821", 200, nullptr},
      {"/api/buscarTurnosPorDominioSucursal", 200, nullptr},
      {"/api/permisos", 200, "{\"productos\":true,\"inventario\":true,\"cierremesa\":true}"},
  };
  for (const Caso& c : casos) {
    const TRespuestaHttp r = Leer(QString::fromLatin1(c.Ruta));
    EXPECT_EQ(r.Codigo, c.Codigo) << c.Ruta;
    // A null Cuerpo skips the comparison, while "" demands an empty body: the deleted c3 and the
    // id that matches nothing must both answer 200 with no text at all.
    if (c.Cuerpo) {
      EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray(c.Cuerpo)) << c.Ruta;
    }
  }
  const TJsonDocumento todos = Json(Leer(QStringLiteral("/api/clientes?") + kPar));
  // The same route gives an array here and a bare object when the query has an id.
  ASSERT_TRUE(todos.IsArray());
  EXPECT_EQ(todos.Size(), 2u);  // ordered by name, the deleted one left out
  EXPECT_EQ(JsonTexto(todos[0], QStringLiteral("id")), QStringLiteral("c1"));

  // An unknown column makes the whole request fail instead of being ignored, since dropping the
  // condition would return more rows than were asked for.
  const TRespuestaHttp desconocida = Leer(QStringLiteral("/api/clientes?sClaveX=1&") + kPar);
  EXPECT_EQ(desconocida.Codigo, 500);
  EXPECT_TRUE(desconocida.Cuerpo.contains("\"endpoint\"")) << desconocida.Cuerpo.constData();
}

TEST_F(Datos, ProductosDesdeUnaFechaNuncaInactivos) {
  SetUpRutas();
  // p1 changed on 2025-06-01 and passes; p2, on 2025-05-01, is too old; p3, on 2025-07-01, is
  // recent enough but inactive. One row is left.
  const TJsonDocumento d = Json(Leer(QStringLiteral("/api/productos?fecha=2025-05-15&") + kPar));
  ASSERT_TRUE(d.IsArray());
  ASSERT_EQ(d.Size(), 1u);
  EXPECT_EQ(JsonTexto(d[0], QStringLiteral("id")), QStringLiteral("p1"));
  // The capital letter reaches the same route, and without fecha both active products come back.
  EXPECT_EQ(Json(Leer(QStringLiteral("/api/Productos?") + kPar)).Size(), 2u);
  const TJsonDocumento uno = Json(Leer(QStringLiteral("/api/productos?id=p2&") + kPar));
  EXPECT_TRUE(uno.IsObject());
}

TEST_F(Datos, PrecioProductosConAlgunoDeLosParametrosYPromocionesConImagenLocal) {
  SetUpRutas();
  // The two parameters are joined with OR: the EAN finds p1 and the code finds p2. No row meets
  // both, so AND would give an empty list. No seller pair is sent, as this route does not ask for
  // one.
  const TRespuestaHttp precios = Leer(QStringLiteral("/api/precioproductos?sEAN=779&sCodProducto=11"));
  EXPECT_EQ(precios.Cuerpo.trimmed(),
            QByteArray("[{\"scodproducto\":\"10\",\"snombre\":\"Café\",\"rpreciou\":\"12.500000\",\"sean\":\"779\","
                       "\"sean2\":\"\",\"surlimage1\":\"http://img/cafe.png\"},"
                       "{\"scodproducto\":\"11\",\"snombre\":\"Té\",\"rpreciou\":\"8.000000\",\"sean\":\"\",\"sean2\":\"\","
                       "\"surlimage1\":\"\"}]"));
  const TJsonDocumento promos = Json(Leer(QStringLiteral("/api/buscarPromocionesPorDominio")));
  ASSERT_EQ(promos.Size(), 2u);
  // Picture addresses are rewritten to go through the server's own imagenes route, with the stored
  // address as its parameter.
  EXPECT_EQ(JsonTexto(promos[0], QStringLiteral("surlimage1")),
            QStringLiteral("http://127.0.0.1:8000/imagenes?url=http://img/promo.png"));
  // An empty address stays empty and is not turned into a link with nothing after url=.
  EXPECT_EQ(JsonTexto(promos[1], QStringLiteral("surlimage1")), QString());
}

TEST_F(Datos, OperadoresSinClaveYSaludConElReloj) {
  SetUpRutas();
  // A fixed clock lets the whole body be compared exactly; the last second of the year would show
  // any shift in day or year.
  EstablecerReloj([] { return QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)); });
  EXPECT_EQ(Leer(QStringLiteral("/api/health")).Cuerpo.trimmed(),
            QByteArray("{\"status\":\"ok\",\"timestamp\":\"2025-12-31T23:59:59\"}"));
  const TRespuestaHttp r = Leer(QStringLiteral("/api/operadores"));
  // The raw body is searched in lower case before it is parsed, so the key is caught in any
  // spelling and in any row.
  EXPECT_FALSE(r.Cuerpo.toLower().contains("sclave")) << r.Cuerpo.constData();
  const TJsonDocumento d = Json(r);
  ASSERT_EQ(d.Size(), 1u);
  EXPECT_EQ(JsonTexto(d[0], QStringLiteral("id")), QStringLiteral("o-1"));
}

TEST_F(Datos, PreferenciasDeLaBalanzaYElTopeDelOperador) {
  SetUpRutas();
  // Process-wide settings, each with a different value so that two swapped fields would show. They
  // are cleared at the end for the tests that follow.
  CodeBarIncio = QStringLiteral("20");
  CodeBarContiene = 1;
  CodeBarFormato = 2;
  CodeBarDecimales = 3;
  EXPECT_EQ(Leer(QStringLiteral("/api/preferencias")).Codigo, 401);
  const TJsonDocumento base = Json(Leer(QStringLiteral("/api/preferencias?") + kPar));
  EXPECT_EQ(JsonTexto(base, QStringLiteral("inicio_cod_barras")), QStringLiteral("20"));
  EXPECT_EQ(JsonEntero(base, QStringLiteral("codigo_contiene")), 1);
  EXPECT_EQ(JsonEntero(base, QStringLiteral("codigo_formato")), 2);
  EXPECT_EQ(JsonEntero(base, QStringLiteral("codigo_decimales")), 3);
  EXPECT_DOUBLE_EQ(JsonNumero(base, QStringLiteral("tope_descuento")), 100.0);  // no operator rule installed
  // The rule is consulted on each request: the same server answered 100 a moment ago and now gives
  // 12.5.
  InstalarLimiteDescuentoHTTP([] { return 12.5; });
  const TJsonDocumento d = Json(Leer(QStringLiteral("/api/preferencias?") + kPar));
  EXPECT_DOUBLE_EQ(JsonNumero(d, QStringLiteral("tope_descuento")), 12.5);
  // An empty function removes the rule, so later tests see the default of 100 again.
  InstalarLimiteDescuentoHTTP({});
  CodeBarIncio.clear();
  CodeBarContiene = CodeBarFormato = CodeBarDecimales = 0;
}

TEST_F(Datos, DmlDeUnaTablaYDeUnaQueFalta) {
  SetUpRutas();
  // p3 is left out of the count, which is 2, but its UpdatedOn of 2025-07-01 is still the newest
  // date reported. The date of deletion, 2025-08-01, is not the one returned.
  Ejecutar(QStringLiteral("UPDATE Productos SET DeletedOn = '2025-08-01' WHERE id = 'p3'"));
  const TJsonDocumento d = Json(Leer(QStringLiteral("/api/dml?tabla=Productos&") + kPar));
  EXPECT_EQ(JsonTexto(d, QStringLiteral("dml")), QStringLiteral("2025-07-01"));
  EXPECT_EQ(JsonEntero(d, QStringLiteral("count")), 2);
  EXPECT_EQ(JsonTexto(d, QStringLiteral("table")), QStringLiteral("Productos"));
  // A table asked for by name has to exist. The second name decodes to Productos"--, whose quote
  // would end a quoted identifier.
  for (const char* ruta : {"/api/dml?tabla=NoExiste&", "/api/dml?tabla=Productos%22--&"}) {
    const TRespuestaHttp r = Leer(QString::fromLatin1(ruta) + kPar);
    EXPECT_EQ(r.Codigo, 500) << ruta;
  }
  // The ten names in order; a missing table (most of them here) reads as an empty one.
  Ejecutar(QStringLiteral("DROP TABLE Promociones"));  // the fixture's has no audit columns
  // Without tabla the answer is a sync_info list, and a table that is not there no longer fails
  // the request as it does when named.
  const TJsonDocumento todas = Json(Leer(QStringLiteral("/api/dml?") + kPar));
  ASSERT_NE(JsonMiembro(todas, "sync_info"), nullptr);
  const auto& info = (*JsonMiembro(todas, "sync_info")).GetArray();
  QStringList nombres;
  for (const auto& t : info) nombres << JsonTexto(t, QStringLiteral("table"));
  EXPECT_EQ(nombres, QStringList({"productos", "productosextendido", "categorias", "familias", "clientes", "vendedores",
                                  "promociones", "tiposcondpago", "empresas", "sucursales"}));
  EXPECT_EQ(JsonEntero(info[0], QStringLiteral("count")), 2);
  EXPECT_EQ(JsonTexto(info[0], QStringLiteral("last_modified")), QStringLiteral("2025-07-01"));
  // The default of -1 tells an absent count from a real 0.
  EXPECT_EQ(JsonEntero(info[2], QStringLiteral("count"), -1), 0);
  EXPECT_EQ(JsonTexto(info[2], QStringLiteral("last_modified")), QString());
}

TEST_F(Datos, MesaActualizadaAvisaSoloConUnNumero) {
  SetUpRutas();
  // The call for the waiter is only for a table the shop has.
  const int mesasAntes = iCantidadDeMesas;
  iCantidadDeMesas = 12;
  // Shared ownership keeps the recorder readable after it is uninstalled at the end of the test.
  auto ventana = std::make_shared<TVentanaMesas>();
  InstalarVentanaPrincipalHTTP(ventana);
  // Sends the request from a second thread while this one waits in EsperarQue for at most 10000
  // ms. A direct call would block this thread until the reply came.
  auto pedir = [this](const QString& ruta) {
    TRespuestaHttp r;
    // Written by one thread and polled by the other, hence atomic. It is set after r, and r is
    // read only after the join.
    std::atomic<bool> fin{false};
    std::thread t([&] {
      r = Leer(ruta);
      fin = true;
    });
    // Nothing may return before the join: destroying a joinable std::thread ends the process, and
    // the thread still uses r and fin by reference.
    EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, 10000));
    t.join();
    return r;
  };
  const TRespuestaHttp bien = pedir(QStringLiteral("/api/mesaactualizada?imesa=7"));
  EXPECT_EQ(bien.Cuerpo.trimmed(), QByteArray("{\"imesa\":\"7\"}"));
  const TRespuestaHttp campana = pedir(QStringLiteral("/api/campanaMesas?imesa=3"));
  EXPECT_EQ(campana.Codigo, 200);
  // The second value decodes to "}, which would break the JSON if it were echoed into the reply as
  // it came.
  for (const char* ruta : {"/api/mesaactualizada?imesa=abc", "/api/campanaMesas?imesa=%22%7D"}) {
    EXPECT_EQ(pedir(QString::fromLatin1(ruta)).Codigo, 500) << ruta;
  }
  InstalarVentanaPrincipalHTTP(nullptr);
  iCantidadDeMesas = mesasAntes;
  // Just two entries: the requests with bad numbers did not reach the window.
  EXPECT_EQ(ventana->Llamadas, QStringList({"RecargarMesa 7", "Atencion 3"}));
}

}  // namespace
