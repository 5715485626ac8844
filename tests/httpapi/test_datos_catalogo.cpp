// The derived data routes over a real encrypted database through the real server: the company's
// masked credentials, the table-order catalogue's paging and price list, the generic customer and
// the products still to count today.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatosrutas.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "tests/support/servidor_api_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kPar = QStringLiteral("param_idvendedor=v-1&param_codigo=4821");

// All tests here go through the server, so SetUp installs the routes as well as the tables. The
// expected counts and prices follow from the numbers in the inserted rows.
class DatosCatalogo : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(40), idEmpresa VARCHAR(40), sCodProducto VARCHAR(20), sNombre VARCHAR(100), "
        "rPrecioU REAL, rPrecioU2 REAL, rStock REAL, bActivo VARCHAR(1), sTipoProducto VARCHAR(1), idFamilia VARCHAR(40), "
        "bPublicarWeb VARCHAR(1), bFavorito VARCHAR(1), sUrlImage1 VARCHAR(200), InsertedOn TEXT, UpdatedOn TEXT, "
        "DeletedOn TEXT)"));
    // p00..p19 of type P, price list 2 twice list 1; p05 a favourite; four that never show.
    for (int i = 0; i < 20; ++i)
      Ejecutar(QStringLiteral("INSERT INTO Productos (id, sNombre, rPrecioU, rPrecioU2, rStock, bActivo, sTipoProducto, "
                              "bFavorito, idFamilia) VALUES ('p%1', 'prod %1', %2, %3, 1, 'T', 'P', '%4', '%5')")
                   .arg(i, 2, 10, QLatin1Char('0')).arg(i + 1).arg(2 * (i + 1)).arg(i == 5 ? "T" : "F")
                   .arg(i < 3 ? "f1" : "f2"));
    // Each row breaks one condition: inactive, no price, bPublicarWeb 'F', deleted. Their names
    // start with "a" and would sort ahead of "prod", so a leak also disturbs the order. The p rows
    // leave bPublicarWeb NULL and do show, so NULL counts as published.
    Ejecutar(QStringLiteral(
        "INSERT INTO Productos (id, sNombre, rPrecioU, rPrecioU2, bActivo, sTipoProducto, bPublicarWeb, DeletedOn) VALUES "
        "('x1', 'a inactivo', 1, 1, 'F', 'P', NULL, NULL), ('x2', 'a sin precio', 0, NULL, 'T', 'P', NULL, NULL), "
        "('x3', 'a oculto', 1, 1, 'T', 'P', 'F', NULL), ('x4', 'a borrado', 1, 1, 'T', 'P', NULL, '2025')"));
    Ejecutar(QStringLiteral("CREATE TABLE Productosextendido (id VARCHAR(40), idProducto VARCHAR(40), "
                            "idProductoExtendido VARCHAR(40), sTipoExtendido VARCHAR(1), bActivo VARCHAR(1), DeletedOn TEXT)"));
    // The product that gets the options is the one in idProductoExtendido, p00, not p01: the
    // catalogue marks p00 with btieneopcionales "Y".
    Ejecutar(QStringLiteral("INSERT INTO Productosextendido VALUES ('e1', 'p01', 'p00', 'O', 'T', NULL)"));
    Ejecutar(QStringLiteral(
        "CREATE TABLE Empresas (id VARCHAR(40), sRazonSocial VARCHAR(100), sNombreFantasia VARCHAR(100), "
        "iCantidadMeseros INTEGER, sLogoWeb VARCHAR(200), mpclient_id VARCHAR(100), mpclient_secret VARCHAR(100), "
        "mpaccess_token VARCHAR(200), sYappyApiKey VARCHAR(100), sTiendanubeAccessToken VARCHAR(100), DeletedOn TEXT)"));
    // Covers three states of a column: filled credentials, an empty one and a NULL number of
    // waiters.
    Ejecutar(QStringLiteral("INSERT INTO Empresas VALUES ('e1', 'Kiosco SRL', 'El Kiosco', NULL, 'http://img/logo.png', "
                            "'cid', 'csec', 'APP-123', 'k', '', NULL)"));
    Ejecutar(QStringLiteral("CREATE TABLE Clientes (id VARCHAR(40), sCodCliente VARCHAR(20), sRazonSocial VARCHAR(100), "
                            "sCondicionIVA VARCHAR(40), bActivo VARCHAR(1), DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("INSERT INTO Clientes VALUES ('c0', '0', 'Primero', 'Responsable Inscripto', 'T', NULL), "
                            "('c1', '1', 'Genérico', 'Consumidor Final', 'T', NULL), ('c9', '9', 'Baja', 'Consumidor Final', 'F', NULL)"));
    Ejecutar(QStringLiteral("CREATE TABLE VentasItems (id VARCHAR(40), idProducto VARCHAR(40), InsertedOn TEXT)"));
    // Dates are relative to the database's own clock so that the rows do not age: one, two and
    // forty days ago, and now. v3 falls outside the last month.
    Ejecutar(QStringLiteral("INSERT INTO VentasItems VALUES ('v1', 'p01', strftime('%Y-%m-%dT%H:%M:%S', 'now', '-1 day')), "
                            "('v2', 'p02', strftime('%Y-%m-%dT%H:%M:%S', 'now', '-2 days')), "
                            "('v3', 'p03', strftime('%Y-%m-%dT%H:%M:%S', 'now', '-40 days')), "
                            "('v4', 'p04', strftime('%Y-%m-%dT%H:%M:%S', 'now'))"));
    InstalarRutasDatosHTTP(Rutas());
  }
  // Price list and generic customer are process-wide, so they go back to fixed values even when a
  // test stops halfway on a failed ASSERT.
  void TearDown() override {
    iListaDePreciosOrder = 1;
    idClienteGenerico = 0;
    EstablecerReloj({});
    EntornoApi::TearDown();
  }
  // Demands a 200 as well as valid JSON; a test that expects another code calls Get directly.
  TJsonDocumento Json(const QString& Ruta) {
    const TRespuestaHttp r = Get(Ruta);
    EXPECT_EQ(r.Codigo, 200) << Ruta.toStdString() << r.Cuerpo.constData();
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
    return d;
  }
};

TEST_F(DatosCatalogo, ElCatalogoPaginaOrdenaYTomaLaListaDePrecios) {
  const TJsonDocumento todos = Json(QStringLiteral("/api/buscarProductosPorDominio"));
  ASSERT_EQ(todos.Size(), 20u);  // inactive, priceless, hidden and deleted ones left out
  EXPECT_EQ(JsonTexto(todos[0], QStringLiteral("id")), QStringLiteral("p05"));  // the favourite first
  // After the favourite the order goes by name, so index 1 is p00, which has options, and index 2
  // is p01, which has none.
  EXPECT_EQ(JsonTexto(todos[1], QStringLiteral("btieneopcionales")), QStringLiteral("Y"));
  EXPECT_EQ(JsonTexto(todos[2], QStringLiteral("btieneopcionales")), QStringLiteral("N"));

  // p05 moved to the front, so p00 to p04 take positions 1 to 5 and p06 to p09 positions 6 to 9.
  // Offset 10 therefore starts exactly at p10.
  const TJsonDocumento pagina = Json(QStringLiteral("/api/buscarProductosPorDominio?ilimit=5&ioffset=10"));
  QStringList ids;
  for (const auto& f : pagina.GetArray()) ids << JsonTexto(f, QStringLiteral("id"));
  EXPECT_EQ(ids, QStringList({"p10", "p11", "p12", "p13", "p14"}));
  // The rows were stored with a stock of 1; the catalogue answers this fixed figure instead.
  EXPECT_EQ(JsonTexto(pagina[0], QStringLiteral("rstock")), QStringLiteral("9999999.000000"));
  // p10 was inserted with price i + 1 = 11 on list 1 and twice that, 22, on list 2.
  EXPECT_EQ(JsonTexto(pagina[0], QStringLiteral("rpreciou")), QStringLiteral("11.000000"));

  // Bad paging falls back to the defaults; the name and family are literals.
  EXPECT_EQ(Json(QStringLiteral("/api/buscarProductosPorDominio?ilimit=-3&ioffset=x")).Size(), 20u);
  // The search ignores case and matches part of the name. Names are padded to two digits, so "prod
  // 01" does not contain "prod 1" and the ten matches are prod 10 to prod 19.
  EXPECT_EQ(Json(QStringLiteral("/api/buscarProductosPorDominio?nombre=PROD%201")).Size(), 10u);  // 1, 10..19
  EXPECT_EQ(Json(QStringLiteral("/api/buscarProductosPorDominio?categoria=f1")).Size(), 3u);
  // The value decodes to a percent sign, which LIKE would take as "anything" and return all 20. No
  // name contains one, so zero rows shows it is searched for literally.
  EXPECT_EQ(Json(QStringLiteral("/api/buscarProductosPorDominio?nombre=%25")).Size(), 0u);
  EXPECT_EQ(Json(QStringLiteral("/api/buscarProductosPorDominio?categoria=x'%20OR%20'1'='1")).Size(), 0u);

  // The list number is read on each request and picks the price column, but the JSON field is
  // still called rpreciou.
  iListaDePreciosOrder = 2;
  const TJsonDocumento lista2 = Json(QStringLiteral("/api/buscarProductosPorDominio?ilimit=1&ioffset=10"));
  EXPECT_EQ(JsonTexto(lista2[0], QStringLiteral("rpreciou")), QStringLiteral("22.000000"));
  iListaDePreciosOrder = 7;  // a list the table lacks
  EXPECT_EQ(Get(QStringLiteral("/api/buscarProductosPorDominio")).Codigo, 500);
}

TEST_F(DatosCatalogo, LaEmpresaNuncaDaSusCredenciales) {
  const TJsonDocumento publica = Json(QStringLiteral("/api/buscarEmpresaPorDominio"));
  ASSERT_TRUE(publica.IsArray());
  const TJsonDocumento privada = Json(QStringLiteral("/api/empresas?") + kPar);
  ASSERT_TRUE(privada.IsObject());
  // An element and a whole document have different types; the pointers to their common base let
  // one loop check both replies.
  for (const TJsonValor* e : {&publica[0], static_cast<const TJsonValor*>(&privada)}) {
    // "T" only says that a credential is set. The one stored empty comes back empty, so a client
    // can tell the two apart without seeing a value.
    for (const char* c : {"mpclient_id", "mpclient_secret", "mpaccess_token", "syappyapikey"})
      EXPECT_EQ(JsonTexto(*e, QString::fromLatin1(c)), QStringLiteral("T")) << c;
    EXPECT_EQ(JsonTexto(*e, QStringLiteral("stiendanubeaccesstoken")), QString());
    EXPECT_EQ(JsonTexto(*e, QStringLiteral("slogoweb")), QStringLiteral("http://127.0.0.1:8000/imagenes?url=http://img/logo.png"));
  }
  // The public route puts the trade name in the field where the seller's route gives the
  // registered one.
  EXPECT_EQ(JsonTexto(publica[0], QStringLiteral("srazonsocial")), QStringLiteral("El Kiosco"));
  EXPECT_EQ(JsonTexto(privada, QStringLiteral("srazonsocial")), QStringLiteral("Kiosco SRL"));
  // The NULL number is written as 0; the default of -1 would show if the field were absent.
  EXPECT_EQ(JsonEntero(privada, QStringLiteral("icantidadmeseros"), -1), 0);
  EXPECT_EQ(Get(QStringLiteral("/api/empresas")).Codigo, 401);
}

TEST_F(DatosCatalogo, ClienteGenericoYConsumidorFinal) {
  idClienteGenerico = 1;
  EXPECT_EQ(JsonTexto(Json(QStringLiteral("/api/clientegenerico")), QStringLiteral("id")), QStringLiteral("c1"));
  idClienteGenerico = 9;  // inactive: the first active one by code
  EXPECT_EQ(JsonTexto(Json(QStringLiteral("/api/clientegenerico")), QStringLiteral("id")), QStringLiteral("c0"));
  // c0 has another tax condition and c9 is inactive, which leaves c1. The generic customer is
  // still set to 9 here and has no influence.
  EXPECT_EQ(JsonTexto(Json(QStringLiteral("/api/clienteconsumidorfinal")), QStringLiteral("id")), QStringLiteral("c1"));
}

TEST_F(DatosCatalogo, LosProductosPorContarDejanLosContadosHoy) {
  // Taken from the real clock because the sales rows are dated by the database's clock; the fixed
  // clock below changes only the time of day.
  const QDate hoy = QDateTime::currentDateTime().date();
  const QString base = CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_inventario_");
  // Builds a count file named by day and time. QFile closes when the lambda ends, so the text is
  // on disk before the next request.
  auto escribir = [&](const QDate& dia, const char* hora, const QByteArray& texto) {
    QFile f(base + dia.toString(QStringLiteral("yy-MM-dd")) + QLatin1Char('_') + QLatin1String(hora) + QStringLiteral(".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  };
  // Besides p01 it holds an id with quotes, which must be taken as plain text: were it to act as a
  // condition, the list of products would change.
  escribir(hoy, "10-00-00", "{\"datos\":[{\"idproducto\":\"p01\"},{\"idproducto\":\"x' OR '1'='1\"}]}");
  escribir(hoy, "11-00-00", "{roto");
  // Counted yesterday, so p02 must still be offered today.
  escribir(hoy.addDays(-1), "23-59-59", "{\"datos\":[{\"idproducto\":\"p02\"}]}");
  // Today means the calendar date, not the last 24 hours. At 00:00:01 yesterday's file is only two
  // seconds old and must not count; at 23:59:59 this morning's file still must.
  for (const QTime& t : {QTime(23, 59, 59), QTime(0, 0, 1)}) {
    EstablecerReloj([&] { return QDateTime(hoy, t); });
    const TJsonDocumento d = Json(QStringLiteral("/api/productosultimomesdeventas"));
    QStringList ids;
    for (const auto& f : d.GetArray()) ids << JsonTexto(f, QStringLiteral("id"));
    // p01 was counted today and p03 was last sold forty days ago; the other two sold products
    // remain.
    EXPECT_EQ(ids, QStringList({"p02", "p04"})) << t.toString().toStdString();
  }
  // The broken file does not fail the request, but it leaves its name in the log.
  EXPECT_FALSE(LineasDeLog(QStringLiteral("_11-00-00.json")).isEmpty());
}

}  // namespace
