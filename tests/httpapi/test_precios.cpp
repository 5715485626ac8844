// The price, barcode and stock-count routes over a real encrypted database through the real
// server: the caller check, the whole array checked before any row changes, the rows saved and
// the main window's product table refreshed, the dated count file by the clock.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpprecios.h"
#include "httpapi/uhttptokens.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "tests/support/servidor_api_prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Matches the token that SetUp registers. A test that needs a caller without it passes its own
// headers, empty or with another token.
const TCabecerasHttp kToken{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-precios"))};

// Records the name of each table asked for and hands back none, so a test sees that the refresh
// reached the window without needing a real table behind it.
class TVentanaProductos : public TVentanaPrincipalHTTP {
public:
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    Pedidas << Nombre;
    return nullptr;
  }
  QStringList Pedidas;
};

class Precios : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    // Posts that give no headers carry this token, so only the refusal cases and the waiter's pair
    // spell theirs out.
    CabecerasEnvio = kToken;
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(40) PRIMARY KEY, sNombre VARCHAR(100), rPrecioU REAL, rPrecioU2 REAL, "
        "rPrecioU3 REAL, rPrecioU4 REAL, rPrecioU5 REAL, rPrecioU6 REAL, rPrecioU7 REAL, sEan VARCHAR(20), sEan2 VARCHAR(20), "
        "sOperadorModificacion VARCHAR(50), fModificacion DATETIME, InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    // UpdatedOn starts filled because a save leaves it null: that is how Fila tells a saved row
    // from an untouched one. The three prices and barcodes differ so that a value landing in the
    // wrong row shows.
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, sNombre, rPrecioU, sEan, UpdatedOn) VALUES "
                            "('a', 'Café', 1, '1', '2025-01-01'), ('b', 'Té', 2, '2', '2025-01-01'), "
                            "('c', 'Mate', 3, '3', '2025-01-01')"));
    // The sync kind of Productos decides whether a save is taken: with 2 the saves here go
    // through, with 9 they are refused.
    Ejecutar(QStringLiteral("CREATE TABLE Modelos (id VARCHAR(40), idTabla VARCHAR(100), iTipoSincro INTEGER)"));
    Ejecutar(QStringLiteral("INSERT INTO Modelos VALUES ('m1', 'Productos', 2)"));
    RegistrarAuthToken(QStringLiteral("tok-precios"), 1, 60000);
    InstalarRutasDatosHTTP(Rutas());
    // The fixture keeps its own pointer so that the tests can read Pedidas after the server has
    // used the window.
    Ventana = std::make_shared<TVentanaProductos>();
    InstalarVentanaPrincipalHTTP(Ventana);
  }
  // The window and the clock outlive a test unless they are reset, and the clock's function refers
  // to a local variable of the test that set it.
  void TearDown() override {
    InstalarVentanaPrincipalHTTP(nullptr);
    EstablecerReloj({});
    EntornoApi::TearDown();
  }
  // First price, seventh price, both barcodes and UpdatedOn, split by slashes. In SQL one null
  // makes a whole concatenation null, hence a COALESCE on each column: the untouched row 'a' reads
  // "1.0//1//2025-01-01", with no seventh price and no second barcode.
  std::string Fila(const QString& Id) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COALESCE(rPrecioU, '') || '/' || COALESCE(rPrecioU7, '') || '/' || "
                                                   "COALESCE(sEan, '') || '/' || COALESCE(sEan2, '') || '/' || "
                                                   "COALESCE(UpdatedOn, '-') FROM Productos WHERE id = ") + QuotedStr(Id))
        .toString()
        .toStdString();
  }
  std::shared_ptr<TVentanaProductos> Ventana;
};

// Each price is base + i and the first key has no digit: Precio("a", 10) gives rpreciou 11,
// rpreciou2 12, up to rpreciou7 17. With sinUltimo the seventh key is left out.
QByteArray Precio(const char* id, double base, bool sinUltimo = false) {
  QByteArray s = QByteArray("{\"id\":\"") + id + "\"";
  for (int i = 1; i <= 7; ++i) {
    if (sinUltimo && i == 7) break;
    s += QByteArray(",\"rpreciou") + (i == 1 ? QByteArray() : QByteArray::number(i)) + "\":" + QByteArray::number(base + i);
  }
  return s + "}";
}

TEST_F(Precios, LosPreciosDeDosProductosYUnoAjenoSeGuardanParaSubir) {
  // "zz" matches no row and sits between two that do, so 'b' is saved only if the unknown id does
  // not stop the loop.
  const QByteArray cuerpo = "[" + Precio("a", 10) + "," + Precio("zz", 1) + "," + Precio("b", 20) + "]";
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/informarprecios"), cuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), cuerpo);
  EXPECT_EQ(Fila(QStringLiteral("a")), "11.0/17.0/1//-");  // waiting for upload
  EXPECT_EQ(Fila(QStringLiteral("b")), "21.0/27.0/2//-");
  EXPECT_EQ(Fila(QStringLiteral("c")), "3.0//3//2025-01-01");
  EXPECT_TRUE(Ventana->Pedidas.contains(QStringLiteral("Productos")));

  // The list grows in place: a comma goes in only before the second id, and the quote inside o'b
  // is doubled, as an SQL literal needs.
  QString modificados;
  AgregarProductoModificado(modificados, QStringLiteral("a"));
  AgregarProductoModificado(modificados, QStringLiteral("o'b"));
  EXPECT_EQ(modificados, QStringLiteral("'a','o''b'"));
}

TEST_F(Precios, UnElementoMaloNoCambiaNingunaFilaYSinCredencialNada) {
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    TCabecerasHttp Cabeceras;
    int Codigo;
  };
  // In the first case 'a' is valid and comes before the bad element, so saving row by row would
  // leave it at 11.0.
  const Caso casos[] = {
      {"sin rpreciou7", "[" + Precio("a", 10) + "," + Precio("b", 20, true) + "]", kToken, 400},
      {"precio de texto", "[{\"id\":\"a\",\"rpreciou\":\"1\",\"rpreciou2\":1,\"rpreciou3\":1,\"rpreciou4\":1,\"rpreciou5\":1,"
                          "\"rpreciou6\":1,\"rpreciou7\":1}]", kToken, 400},
      {"objeto en vez de arreglo", Precio("a", 10), kToken, 400},
      {"JSON roto", "[{", kToken, 400},
      {"sin credencial", "[" + Precio("a", 10) + "]", {}, 401},
      {"token ajeno", "[" + Precio("a", 10) + "]", {qMakePair(QByteArray("Authorization"), QByteArray("Bearer otro"))}, 401},
  };
  for (const Caso& c : casos) {
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/informarprecios"), c.Cuerpo, c.Cabeceras);
    EXPECT_EQ(r.Codigo, c.Codigo) << c.Nombre;
    EXPECT_EQ(Fila(QStringLiteral("a")), "1.0//1//2025-01-01") << c.Nombre;
  }
  // No refused post gets as far as refreshing the product table.
  EXPECT_TRUE(Ventana->Pedidas.isEmpty());
}

TEST_F(Precios, LosCodigosDeBarrasAceptanNumerosComoTexto) {
  const QByteArray cuerpo = "[{\"id\":\"c\",\"sean\":7791234,\"sean2\":\"B-2\"}]";
  EXPECT_EQ(Enviar(QStringLiteral("/api/informarcodigosdebarras"), cuerpo).Codigo, 200);
  // The number is stored as its digits, and the price stays at 3.0 because this route writes only
  // the barcodes.
  EXPECT_EQ(Fila(QStringLiteral("c")), "3.0//7791234/B-2/-");
  // Both barcodes are required: without sean2 the post is refused and 'a' keeps its row.
  EXPECT_EQ(Enviar(QStringLiteral("/api/informarcodigosdebarras"), "[{\"id\":\"a\",\"sean\":\"x\"}]").Codigo, 400);
  EXPECT_EQ(Fila(QStringLiteral("a")), "1.0//1//2025-01-01");
}

TEST_F(Precios, UnGuardadoRechazadoNombraElProductoYLosAnterioresQuedan) {
  // A sync kind that no writer takes refuses the save.
  Ejecutar(QStringLiteral("UPDATE Modelos SET iTipoSincro = 9"));
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/informarprecios"), "[" + Precio("b", 20) + "]");
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_TRUE(r.Cuerpo.contains("producto b")) << r.Cuerpo.constData();
  // UpdatedOn also keeps its date, so the refused row is not left waiting for upload.
  EXPECT_EQ(Fila(QStringLiteral("b")), "2.0//2//2025-01-01");
}

TEST_F(Precios, ElInventarioSeGuardaConLaHoraYSoloSiEsJSON) {
  // One second before midnight: two seconds later the file name has the next day too,
  // 26-03-05_00-00-01.
  const QDateTime hora(QDate(2026, 3, 4), QTime(23, 59, 59));
  EstablecerReloj([&] { return hora; });
  const QString archivo = ArchivoInventario(hora);
  EXPECT_TRUE(archivo.endsWith(QStringLiteral("_inventario_26-03-04_23-59-59.json"))) << archivo.toStdString();
  EXPECT_EQ(Enviar(QStringLiteral("/api/inventarioproductos"), "{\"datos\":[{\"idproducto\":\"a\"}]}").Codigo, 200);
  EXPECT_EQ(Enviar(QStringLiteral("/api/inventarioproductos"), "{\"datos\":[]}").Codigo, 200);  // same second: replaced
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().trimmed(), QByteArray("{\"datos\":[]}"));  // the body as the connection hands it over
  // The new time names a file that does not exist yet, so finding none after the two refusals
  // proves that neither wrote.
  EstablecerReloj([&] { return hora.addSecs(2); });
  EXPECT_EQ(Enviar(QStringLiteral("/api/inventarioproductos"), "{roto").Codigo, 400);
  EXPECT_EQ(Enviar(QStringLiteral("/api/inventarioproductos"), "{}", {}).Codigo, 401);
  EXPECT_FALSE(QFile::exists(ArchivoInventario(hora.addSecs(2))));
  // The waiter's pair in an object body admits the caller.
  EXPECT_EQ(Enviar(QStringLiteral("/api/inventarioproductos"),
                   "{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"4821\",\"datos\":[]}", {})
                .Codigo,
            200);
  EXPECT_TRUE(QFile::exists(ArchivoInventario(hora.addSecs(2))));
}

}  // namespace
