// The product save and the web panel files over a real encrypted database through the real
// server: the caller check, a new product with this point of sale's company, a price that is no
// number left as it was, and the panel files written and read back.
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpproductos.h"
#include "httpapi/uhttptokens.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/memtable.h"
#include "tests/support/servidor_api_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The token here must match the one SetUp registers. Posts pick it up through CabecerasEnvio,
// while reads pass it explicitly, so a Get without it is an unauthorised read.
const TCabecerasHttp kToken{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-prod"))};

class TVentanaProductos : public TVentanaPrincipalHTTP {
public:
  // Notes the name of the table asked for and returns nullptr, so the save also runs against a
  // window that has no such table to offer. The test then counts the requests by name.
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    Pedidas << Nombre;
    return nullptr;
  }
  QStringList Pedidas;
};

class ProductosHttp : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    CabecerasEnvio = kToken;
    Ejecutar(QStringLiteral("CREATE TABLE Productos (id VARCHAR(40) PRIMARY KEY, idEmpresa VARCHAR(40), sNombre VARCHAR(100), "
                            "rPrecioU REAL, iOrden INTEGER, sOperadorCreacion VARCHAR(50), fCreacion DATETIME, "
                            "sOperadorModificacion VARCHAR(50), fModificacion DATETIME, InsertedOn TEXT, UpdatedOn TEXT, "
                            "DeletedOn TEXT)"));
    // Row 'a' belongs to "otra" and not to the emp-1 set below, so a save that overwrote the
    // company of an existing product would show up in Fila.
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, idEmpresa, sNombre, rPrecioU, UpdatedOn) VALUES "
                            "('a', 'otra', 'Café', 5, '2025-01-01')"));
    Ejecutar(QStringLiteral("CREATE TABLE Modelos (id VARCHAR(40), idTabla VARCHAR(100), iTipoSincro INTEGER)"));
    // With sync type 2 the saves in these tests are stored in the local table. One test changes it
    // to 9 to get a refusal.
    Ejecutar(QStringLiteral("INSERT INTO Modelos VALUES ('m1', 'Productos', 2)"));
    idEmpresa = QStringLiteral("emp-1");
    RegistrarAuthToken(QStringLiteral("tok-prod"), 1, 60000);
    InstalarRutasDatosHTTP(Rutas());
    Ventana = std::make_shared<TVentanaProductos>();
    InstalarVentanaPrincipalHTTP(Ventana);
  }
  void TearDown() override {
    // The window and the company are taken back before the base class tears its environment down,
    // so neither outlives the test that installed it.
    InstalarVentanaPrincipalHTTP(nullptr);
    idEmpresa.clear();
    EntornoApi::TearDown();
  }
  // Joins four columns with '/'. In SQL, joining with NULL gives NULL, so COALESCE keeps one unset
  // column from blanking the whole row. A stored row therefore always has three slashes, as in
  // "emp-1/Medialuna//4" with no price, while a missing row gives "".
  std::string Fila(const QString& Id) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COALESCE(idEmpresa, '') || '/' || COALESCE(sNombre, '') || '/' || "
                                                   "COALESCE(rPrecioU, '') || '/' || COALESCE(iOrden, '') FROM Productos WHERE id = ") +
                                    QuotedStr(Id))
        .toString()
        .toStdString();
  }
  std::shared_ptr<TVentanaProductos> Ventana;
};

TEST_F(ProductosHttp, UnProductoNuevoTomaLaEmpresaYUnPrecioQueNoEsNumeroNoCambia) {
  // The keys come in mixed case and still reach their columns, "otra" names no column and is
  // passed over, and the price "abc" leaves rPrecioU unset without failing the save.
  TRespuestaHttp r = Enviar(QStringLiteral("/api/productos"),
                            "{\"id\":\"n1\",\"SNOMBRE\":\"Medialuna\",\"rPrecioU\":\"abc\",\"iorden\":4,\"otra\":1}");
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\": \"Producto guardado\"}"));
  EXPECT_EQ(Fila(QStringLiteral("n1")), "emp-1/Medialuna//4");
  EXPECT_EQ(Ventana->Pedidas.count(QStringLiteral("Productos")), 1);

  // On an existing row the unreadable price keeps the stored 5, which reads back as 5.0 because
  // the column is REAL. The company stays "otra" because only a new product takes this point of
  // sale's.
  r = Enviar(QStringLiteral("/api/productos"), "{\"id\":\"a\",\"rPrecioU\":\"abc\",\"sNombre\":\"Café doble\"}");
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\": \"Producto guardado\"}"));
  EXPECT_EQ(Fila(QStringLiteral("a")), "otra/Café doble/5.0/");
  EXPECT_EQ(Enviar(QStringLiteral("/api/productos"), "{\"id\":\"a\",\"rPrecioU\":7.25}").Codigo, 200);
  EXPECT_EQ(Fila(QStringLiteral("a")), "otra/Café doble/7.25/");
}

TEST_F(ProductosHttp, SinCredencialOSinIdNadaSeGuarda) {
  // The empty header list replaces CabecerasEnvio for this one request, so it travels without the
  // token.
  EXPECT_EQ(Enviar(QStringLiteral("/api/productos"), "{\"id\":\"n2\",\"sNombre\":\"x\"}", {}).Codigo, 401);
  // The waiter's pair in the body admits the caller and is no column.
  EXPECT_EQ(Enviar(QStringLiteral("/api/productos"),
                   "{\"id\":\"n3\",\"sNombre\":\"y\",\"param_idvendedor\":\"v-1\",\"param_codigo\":\"4821\"}", {})
                .Cuerpo.trimmed(),
            QByteArray("{\"status\": \"Producto guardado\"}"));
  // A missing id is still answered with 200. The failure shows only in the body, so a client can't
  // rely on the status code.
  const TRespuestaHttp sinId = Enviar(QStringLiteral("/api/productos"), "{\"sNombre\":\"x\"}");
  EXPECT_EQ(sinId.Codigo, 200);
  EXPECT_TRUE(sinId.Cuerpo.startsWith("{\"error\":true,\"message\":")) << sinId.Cuerpo.constData();
  Ejecutar(QStringLiteral("UPDATE Modelos SET iTipoSincro = 9"));  // no writer takes it
  EXPECT_TRUE(Enviar(QStringLiteral("/api/productos"), "{\"id\":\"n4\"}").Cuerpo.contains("\"error\":true"));
  // The refused rows are absent altogether, while n3, admitted by the pair in its body, was stored
  // with the company filled in.
  EXPECT_EQ(Fila(QStringLiteral("n2")), "");
  EXPECT_EQ(Fila(QStringLiteral("n4")), "");
  EXPECT_EQ(Fila(QStringLiteral("n3")), "emp-1/y//");
}

TEST_F(ProductosHttp, LosPanelesSeGuardanYSeLeenConCredencial) {
  // A panel that was never saved reads as an empty array, not as an error.
  EXPECT_EQ(Get(QStringLiteral("/api/panelmesas"), kToken).Cuerpo.trimmed(), QByteArray("[]"));
  EXPECT_EQ(Enviar(QStringLiteral("/api/panelmesas"), "[{\"mesa\":1}]").Cuerpo.trimmed(), QByteArray("{\"status\":\"ok\"}"));
  EXPECT_EQ(Get(QStringLiteral("/api/panelmesas"), kToken).Cuerpo.trimmed(), QByteArray("[{\"mesa\":1}]"));
  // By now a panel is stored, so the empty array here comes from the missing credential and not
  // from a missing file.
  EXPECT_EQ(Get(QStringLiteral("/api/panelmesas")).Cuerpo.trimmed(), QByteArray("[]"));  // unauthorised
  EXPECT_EQ(Get(QStringLiteral("/api/panelpersonalizable"), kToken).Cuerpo.trimmed(), QByteArray("[]"));
  EXPECT_EQ(Enviar(QStringLiteral("/api/panelmesas"), "[{roto").Codigo, 400);
  EXPECT_EQ(Enviar(QStringLiteral("/api/panelmesas"), "[]", {}).Codigo, 401);
  // The file is read directly, after the malformed post and the one without credential. It still
  // holds the first panel, so neither of them touched it.
  QFile f(ArchivoPanelWeb(QStringLiteral("panelmesas")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().trimmed(), QByteArray("[{\"mesa\":1}]"));
  EXPECT_TRUE(ArchivoPanelWeb(QStringLiteral("panelpersonalizable")).endsWith(QStringLiteral("_ppweb.json")));
}

}  // namespace
