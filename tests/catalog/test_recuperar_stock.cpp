// The stock recovery against the cloud's stand-in on loopback, over the demo account's
// synchronised database: the stand-in's stock routes, each product's comparison and repair
// (lines only the cloud has downloaded, lines only this station has marked for upload, a sale
// line and its cancellation matched apart), a cloud naming a table outside the stock lines, a
// failing history request, and the saved log.
#include "tests/support/catalogo_demo_prueba.h"
#include "tests/support/intermediario_http.h"

#include "catalog/urecuperarstock.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/unube.h"
#include "sync/usubida.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QFile>
#include <map>

namespace {

// The stand-in behind an intermediary that answers its stock list itself; the client points at
// the intermediary while it lives.
class TIntermedioStock {
public:
  TIntermedioStock(TNubeLocal& Nube, int Estado, const std::string& Cuerpo) : m_intermedio(Nube.Puerto()) {
    m_intermedio.Responder("GET", "/api/Productos/GetStock/", Estado, Cuerpo);
    EXPECT_GT(m_intermedio.Iniciar(), 0);
    m_url = UrlApiNube;
    UrlApiNube = m_intermedio.Url("/api/");
  }
  ~TIntermedioStock() { UrlApiNube = m_url; }

private:
  TIntermediarioHttpPrueba m_intermedio;
  QString m_url;
};

class RecuperarStock : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        AbrirDemoConMensajes({"Productos", "ProductosExtendido", "Depositos", "TiposMovStock", "Ventas", "VentasItems",
                              "MovStock", "MovStockItems", "Compras", "ComprasItems", "Stockenfecha"}));
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    deposito = TRecuperacionStock::IdDepositoLocal();
    ASSERT_FALSE(deposito.isEmpty());
    // Products without a single stock line on either side, so each case starts from nothing.
    TMemTable t;
    QString error;
    ASSERT_TRUE(CargarQueryDesdeFS(
        "SELECT id, sCodProducto, sNombre FROM Productos P WHERE NOT EXISTS (SELECT 1 FROM VentasItems I WHERE "
        "I.idProducto = P.id) AND NOT EXISTS (SELECT 1 FROM MovStockItems I WHERE I.idProducto = P.id) AND NOT EXISTS "
        "(SELECT 1 FROM ComprasItems I WHERE I.idProducto = P.id) ORDER BY sCodProducto LIMIT 6",
        t, &error))
        << error.toStdString();
    for (t.First(); !t.Eof(); t.Next())
      libres.push_back({t.FieldByName("id").AsString(),
                        t.FieldByName("sCodProducto").AsString() + " - " + t.FieldByName("sNombre").AsString()});
    ASSERT_GE(libres.size(), 5u);
    TMemTable tipo;
    ASSERT_TRUE(CargarQueryDesdeFS("SELECT id, sTipoMovStock FROM TiposMovStock ORDER BY sTipoMovStock LIMIT 1", tipo));
    tipo.First();
    idTipo = tipo.FieldByName("id").AsString();
    nombreTipo = tipo.FieldByName("sTipoMovStock").AsString();
    ASSERT_FALSE(idTipo.isEmpty());
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    InstalarGanchoMensaje({});
    EntornoNube::TearDown();
  }

  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Prueba", Sentencia, error)) << error.toStdString() << "\n" << Sentencia.toStdString();
  }
  QVariant Valor(const QString& Sentencia) {
    TMemTable t;
    QString error;
    if (!CargarQueryDesdeFS(Sentencia, t, &error)) {
      ADD_FAILURE() << error.toStdString();
      return {};
    }
    t.First();
    return t.IsEmpty() ? QVariant() : t.Valor(0);
  }
  // A sale of one line stored locally; uploaded marks nothing (the sync run sends it), else the
  // stamps say it was sent already.
  void Venta(const QString& Id, const QString& Item, const QString& Producto, double Cantidad, bool Anulada, int Numero,
             bool Enviada) {
    const QString sello = Enviada ? "strftime('%Y-%m-%dT%H:%M:%fZ','now')" : "NULL";
    const QString empresa = QuotedStr(QString::fromLatin1(IdEmpresaDemo));
    Sql(QStringLiteral("INSERT INTO Ventas (id, idEmpresa, idTipoDoc, idPV, idNumDoc, fDocumento, fCarga, fAnulacion, "
                       "iAplicStock, bAnulado, idDeposito, sOperadorCreacion, sOperadorAnulacion, rTotBruto, "
                       "InsertedOn, UpdatedOn) VALUES (%1, %2, 'FCB', 1, %3, strftime('%Y-%m-%dT%H:%M:%fZ','now'), "
                       "strftime('%Y-%m-%dT%H:%M:%fZ','now'), %4, -1, %5, 1, 'admin', %6, 100, %7, %7)")
            .arg(QuotedStr(Id), empresa, QString::number(Numero),
                 Anulada ? "strftime('%Y-%m-%dT%H:%M:%fZ','now')" : "NULL", Anulada ? "'T'" : "'F'",
                 Anulada ? "'admin'" : "NULL", sello));
    Sql(QStringLiteral("INSERT INTO VentasItems (id, idVenta, idEmpresa, idNumLinea, idTipoDoc, idPV, idNumDoc, "
                       "idProducto, rCantidad, rPrecioU, rTotal, sOperadorCreacion, InsertedOn, UpdatedOn) VALUES "
                       "(%1, %2, %3, 1, 'FCB', 1, %4, %5, %6, 50, 100, 'admin', %7, %7)")
            .arg(QuotedStr(Item), QuotedStr(Id), empresa, QString::number(Numero), QuotedStr(Producto),
                 QString::number(Cantidad), sello));
  }
  // An applied stock move of one line, stamped as sent: the cloud never had it.
  void MovimientoSoloLocal(const QString& Id, const QString& Item, const QString& Producto, double Cantidad) {
    const QString empresa = QuotedStr(QString::fromLatin1(IdEmpresaDemo));
    Sql(QStringLiteral("INSERT INTO MovStock (id, idEmpresa, idPV, idNumDoc, fMovimiento, fCarga, sTipoMovStock, "
                       "idTipoMovStock, bAplicado, bAnulado, sOperadorCreacion, InsertedOn, UpdatedOn) VALUES (%1, %2, "
                       "1, 777, strftime('%Y-%m-%dT%H:%M:%fZ','now'), strftime('%Y-%m-%dT%H:%M:%fZ','now'), %3, %4, "
                       "'T', 'F', 'admin', strftime('%Y-%m-%dT%H:%M:%fZ','now'), "
                       "strftime('%Y-%m-%dT%H:%M:%fZ','now'))")
            .arg(QuotedStr(Id), empresa, QuotedStr(nombreTipo), QuotedStr(idTipo)));
    Sql(QStringLiteral(
            "INSERT INTO MovStockItems (id, idMovStock, idEmpresa, idPV, idNumDoc, idDeposito, idProducto, "
            "rCantidad, iSumaResta, sOperadorCreacion, InsertedOn, UpdatedOn) VALUES (%1, %2, %3, 1, 777, 1, "
            "%4, %5, 1, 'admin', strftime('%Y-%m-%dT%H:%M:%fZ','now'), "
            "strftime('%Y-%m-%dT%H:%M:%fZ','now'))")
            .arg(QuotedStr(Item), QuotedStr(Id), empresa, QuotedStr(Producto), QString::number(Cantidad)));
  }
  void Subir() {
    for (const char* t : {"Ventas", "VentasItems", "MovStock", "MovStockItems"}) ASSERT_TRUE(CargarTablaEnApi(t)) << t;
    ASSERT_EQ(ContarFilasParaSubir("VentasItems"), 0);
  }
  // Whether the stand-in served that request line (its record adds the status).
  bool Pedido(const QString& Linea) const {
    for (const QString& p : nube->Peticiones())
      if (p == Linea || p.startsWith(Linea + ' ')) return true;
    return false;
  }
  // The product's latest count in this deposit as the station downloaded it (0 without one): the
  // base the cloud's stock and the recalculation add the later lines to.
  double Conteo(const QString& Producto) {
    return Valor(QStringLiteral("SELECT IFNULL((SELECT IFNULL(rStock, 0) FROM Stockenfecha WHERE idDeposito=%1 AND "
                                "idProducto=%2 ORDER BY fStock DESC LIMIT 1), 0)")
                     .arg(QString::number(idDeposito), QuotedStr(Producto)))
        .toDouble();
  }
  // The cloud's stock of each product of the deposit.
  std::map<QString, double> StockNube() {
    std::map<QString, double> r;
    QString datos;
    ObtenerDatosDesdeApi("Productos/GetStock/?idDeposito=" + CodificarParaRuta(deposito), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray()) {
      ADD_FAILURE() << datos.toStdString();
      return r;
    }
    for (const auto& s : d.GetArray()) r[JsonTexto(s, "idProducto")] = JsonNumero(s, "rStock", 0);
    return r;
  }
  // The product's stock in the window's table, as the station last computed it.
  void StockLocal(const QString& Producto, double Stock) {
    ASSERT_TRUE(productos.Locate("id", Producto));
    productos.Edit();
    productos.FieldByName("rStock").SetAsFloat(Stock);
    productos.Post();
  }
  std::map<QString, TEntradaRecuperacion> PorProducto(const QList<TEntradaRecuperacion>& Entradas) {
    std::map<QString, TEntradaRecuperacion> r;
    for (const auto& e : Entradas) r[e.Producto] = e;
    return r;
  }
  QList<TEntradaRecuperacion> Recuperar(QString* Error = nullptr) {
    TRecuperacionStock r(productos);
    QString error;
    auto entradas = r.Ejecutar(error);
    if (Error) *Error = error;
    else EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return entradas;
  }

  struct TLibre {
    QString id, Titulo;
  };
  TMemTable productos;
  QString deposito, idTipo, nombreTipo;
  std::vector<TLibre> libres;
};

TEST_F(RecuperarStock, LasRutasDelSustitutoDanElStockYElHistorialQueElProgramaLee) {
  const TLibre& p = libres[0];
  Venta("V-RUTA", "VI-RUTA", p.id, 3, true, 9001, false);
  ASSERT_NO_FATAL_FAILURE(Subir());
  QString datos;
  ObtenerDatosDesdeApi("Productos/GetStock/?idDeposito=" + CodificarParaRuta(deposito), datos);
  TJsonDocumento stock;
  ASSERT_TRUE(JsonParsear(datos.toUtf8(), stock));
  ASSERT_TRUE(stock.IsArray());
  bool visto = false;
  for (const auto& s : stock.GetArray())
    if (JsonTexto(s, "idProducto") == p.id) {
      visto = true;
      EXPECT_EQ(JsonNumero(s, "rStock", 99), Conteo(p.id));  // the count, -3 sold, +3 cancelled
    }
  EXPECT_TRUE(visto);
  ObtenerDatosDesdeApi("Productos/GetHistorialStock?idProducto=" + CodificarParaRuta(p.id) +
                           "&idDeposito=" + CodificarParaRuta(deposito),
                       datos);
  TJsonDocumento h;
  ASSERT_TRUE(JsonParsear(datos.toUtf8(), h));
  ASSERT_TRUE(h.IsArray());
  ASSERT_EQ(h.Size(), 2u);
  EXPECT_EQ(JsonTexto(h[0], "id"), "VI-RUTA");
  EXPECT_EQ(JsonNumero(h[0], "Cantidad"), -3.0);
  EXPECT_EQ(JsonTexto(h[0], "tabla"), "VentasItems");
  EXPECT_EQ(JsonTexto(h[0], "Descripcion"), "Venta: FCB 0001-00009001");
  EXPECT_EQ(JsonTexto(h[0], "Operador"), "admin");
  EXPECT_FALSE(JsonTexto(h[0], "Fecha").isEmpty());
  EXPECT_EQ(JsonNumero(h[1], "Cantidad"), 3.0);
  EXPECT_EQ(JsonTexto(h[1], "Descripcion"), "Venta: (Anulacion) FCB 0001-00009001");
  // The one-row reads with the trailing "/", and the unknown ones refused.
  ObtenerDatosDesdeApi("VentasItems/VI-RUTA/", datos);
  TJsonDocumento fila;
  ASSERT_TRUE(JsonParsear(datos.toUtf8(), fila));
  EXPECT_EQ(JsonTexto(fila, "idventa"), "V-RUTA");
  EXPECT_ANY_THROW(ObtenerDatosDesdeApi("VentasItems/NO-EXISTE/", datos));
  EXPECT_ANY_THROW(ObtenerDatosDesdeApi("Productos/GetStock/?idDeposito=NO-EXISTE", datos));
  // An id with characters of a path or a query still reaches the stand-in as one value.
  ObtenerDatosDesdeApi("Productos/GetHistorialStock?idProducto=" + CodificarParaRuta("a&b/c ?") +
                           "&idDeposito=" + CodificarParaRuta(deposito),
                       datos);
  EXPECT_EQ(datos.trimmed(), "[]");
}

TEST_F(RecuperarStock, CadaProductoDistintoSeReparaSegunSuHistorial) {
  // a: a sale line only the cloud has, its header gone too.
  Venta("V-NUBE", "VI-NUBE", libres[0].id, 2, false, 9101, false);
  // c: a sale cancelled in the cloud, not here: its line matches, its cancellation does not.
  Venta("V-ANUL", "VI-ANUL", libres[2].id, 2, true, 9102, false);
  // d: stock equal on both sides though the histories differ.
  Venta("V-IGUAL", "VI-IGUAL", libres[3].id, 1, false, 9103, false);
  ASSERT_NO_FATAL_FAILURE(Subir());
  Sql("DELETE FROM VentasItems WHERE id='VI-NUBE'");
  Sql("DELETE FROM Ventas WHERE id='V-NUBE'");
  Sql("UPDATE Ventas SET bAnulado='F', fAnulacion=NULL WHERE id='V-ANUL'");
  // b: a stock move line only this station has.
  MovimientoSoloLocal("MS-LOCAL", "MSI-LOCAL", libres[1].id, 5);
  MovimientoSoloLocal("MS-IGUAL", "MSI-IGUAL", libres[3].id, 4);
  // Each cloud stock is the product's count plus its lines uploaded after it.
  StockLocal(libres[0].id, Conteo(libres[0].id));
  StockLocal(libres[1].id, Conteo(libres[1].id) + 5);
  StockLocal(libres[2].id, Conteo(libres[2].id) - 2);
  StockLocal(libres[3].id, Conteo(libres[3].id) - 1);  // the cloud's: the move of 4 is only here
  StockLocal(libres[4].id, Conteo(libres[4].id));      // nothing anywhere

  const auto entradas = PorProducto(Recuperar());
  ASSERT_TRUE(entradas.count(libres[0].Titulo));
  EXPECT_EQ(entradas.at(libres[0].Titulo).Estado, "DESCARGADOS 1 ITEMS");
  EXPECT_EQ(entradas.at(libres[0].Titulo).Local, Conteo(libres[0].id));
  EXPECT_EQ(entradas.at(libres[0].Titulo).Web, Conteo(libres[0].id) - 2);
  EXPECT_EQ(Valor("SELECT rCantidad FROM VentasItems WHERE id='VI-NUBE'").toDouble(), 2.0);
  EXPECT_EQ(Valor("SELECT idNumDoc FROM Ventas WHERE id='V-NUBE'").toInt(), 9101);
  EXPECT_TRUE(Pedido("GET /api/Ventas/V-NUBE/"));

  ASSERT_TRUE(entradas.count(libres[1].Titulo));
  EXPECT_EQ(entradas.at(libres[1].Titulo).Estado, "REQUIERE SINCRO");
  EXPECT_TRUE(Valor("SELECT UpdatedOn FROM MovStockItems WHERE id='MSI-LOCAL'").isNull());
  EXPECT_FALSE(Valor("SELECT InsertedOn FROM MovStockItems WHERE id='MSI-LOCAL'").isNull());

  ASSERT_TRUE(entradas.count(libres[2].Titulo));
  EXPECT_EQ(entradas.at(libres[2].Titulo).Estado, "DESCARGADOS 1 ITEMS");
  EXPECT_FALSE(Pedido("GET /api/Ventas/V-ANUL/"));  // its header is here

  EXPECT_FALSE(entradas.count(libres[3].Titulo));
  EXPECT_TRUE(Valor("SELECT UpdatedOn FROM MovStockItems WHERE id='MSI-IGUAL'").isValid());
  EXPECT_FALSE(Valor("SELECT UpdatedOn FROM MovStockItems WHERE id='MSI-IGUAL'").isNull());
  EXPECT_FALSE(entradas.count(libres[4].Titulo));
}

TEST_F(RecuperarStock, LaVentaYSuAnulacionSeComparanPorSeparado) {
  Venta("V-PAR", "VI-PAR", libres[0].id, 2, false, 9201, true);
  TMemTable historial;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaHistorialRecuperacion(libres[0].id, 1), historial));
  ASSERT_EQ(historial.RecordCount(), 1);
  struct Caso {
    const char* nube;
    int web, local;
    double cantidadWeb;
  };
  const Caso casos[] = {
      // The cloud has the sale and its cancellation: the cancellation alone is missing here.
      {R"([{"id":"VI-PAR","Cantidad":-2,"tabla":"VentasItems"},{"id":"VI-PAR","Cantidad":2,"tabla":"VentasItems"}])", 1,
       0, 2},
      // The same line as a text quantity.
      {R"([{"id":"VI-PAR","Cantidad":"-2","tabla":"VentasItems"}])", 0, 0, 0},
      // The same id with another quantity is another line: one on each side.
      {R"([{"id":"VI-PAR","Cantidad":-3,"tabla":"VentasItems"}])", 1, 1, -3},
      {R"([])", 0, 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nube);
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(c.nube, d));
    int web = -1, local = -1;
    const auto filas = CompararHistorial(d, historial, web, local);
    EXPECT_EQ(web, c.web);
    EXPECT_EQ(local, c.local);
    ASSERT_EQ(filas.size(), qsizetype(c.web + c.local));
    if (c.web) {
      EXPECT_EQ(filas[0].Origen, "WEB");
      EXPECT_EQ(filas[0].Cantidad, c.cantidadWeb);
    }
    if (c.local) {
      EXPECT_EQ(filas.back().Origen, "LOCAL");
      EXPECT_EQ(filas.back().Tabla, "VentasItems");
      EXPECT_EQ(filas.back().Cantidad, -2.0);
    }
  }
}

TEST_F(RecuperarStock, LosResultadosYElRegistro) {
  struct Caso {
    bool fallo;
    int web, local;
    const char* texto;
  };
  for (const Caso& c :
       {Caso{false, 0, 0, "SIN DIFERENCIAS EN ITEMS"}, Caso{true, 1, 0, "FALLO"},
        Caso{false, 3, 0, "DESCARGADOS 3 ITEMS"}, Caso{false, 1, 2, "DESCARGADOS 1 ITEMS, REQUIERE SINCRO"},
        Caso{false, 0, 2, "REQUIERE SINCRO"}}) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(ResultadoRecuperacion(c.fallo, c.web, c.local), c.texto);
  }
  for (const char* t : {"VentasItems", "movstockitems", "COMPRASITEMS"})
    EXPECT_FALSE(TablaDescargable(t).isEmpty()) << t;
  for (const char* t : {"Ventas", "Productos", "Operadores", "VentasItems; DROP TABLE Productos", ""})
    EXPECT_TRUE(TablaDescargable(t).isEmpty()) << t;

  const QString archivo = Carpeta() + "/registro.txt";
  QString error;
  ASSERT_TRUE(GuardarRegistroRecuperacion(
      archivo, {{"11 - GASEOSA", "DESCARGADOS 1 ITEMS", 3, -2}, {"12 - LIMA", "ERROR: Error al descargar", 0, 4}},
      error))
      << error.toStdString();
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lineas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  EXPECT_EQ(lineas, QStringList({"11 - GASEOSA ; DESCARGADOS 1 ITEMS ; Local: 3 ; Web: -2",
                                 "12 - LIMA ; ERROR: Error al descargar ; Local: 0 ; Web: 4"}));
}

TEST_F(RecuperarStock, UnHistorialQueFallaDaErrorYLaRecuperacionSigue) {
  Venta("V-E1", "VI-E1", libres[0].id, 1, false, 9301, false);
  Venta("V-E2", "VI-E2", libres[1].id, 1, false, 9302, false);
  ASSERT_NO_FATAL_FAILURE(Subir());
  Sql("DELETE FROM VentasItems WHERE id IN ('VI-E1', 'VI-E2')");
  StockLocal(libres[0].id, Conteo(libres[0].id));
  StockLocal(libres[1].id, Conteo(libres[1].id));
  nube->FallarHistorialStock(1);
  const QList<TEntradaRecuperacion> entradas = Recuperar();
  ASSERT_FALSE(entradas.isEmpty());
  // The first differing product met the refusal; every later one was processed.
  EXPECT_TRUE(entradas.first().Estado.startsWith("ERROR: ")) << entradas.first().Estado.toStdString();
  for (int i = 1; i < entradas.size(); ++i) EXPECT_FALSE(entradas[i].Estado.startsWith("ERROR")) << i;
  const auto porProducto = PorProducto(entradas);
  int descargados = 0;
  for (const TLibre& p : {libres[0], libres[1]})
    if (porProducto.count(p.Titulo) && porProducto.at(p.Titulo).Estado == "DESCARGADOS 1 ITEMS") ++descargados;
  EXPECT_GE(descargados, 1);
}

TEST_F(RecuperarStock, UnaTablaQueNoEsDeLineasDeStockDaFalloYNoSeGuarda) {
  TIntermediarioHttpPrueba intermedio(nube->Puerto());
  intermedio.Responder("GET", "/api/Productos/GetHistorialStock", 200,
                       R"([{"id":"X-1","Cantidad":1,"tabla":"Operadores","Descripcion":"otra"}])");
  ASSERT_GT(intermedio.Iniciar(), 0);
  UrlApiNube = intermedio.Url("/api/");
  StockLocal(libres[0].id, Conteo(libres[0].id) + 7);
  const auto entradas = PorProducto(Recuperar());
  ASSERT_TRUE(entradas.count(libres[0].Titulo));
  EXPECT_EQ(entradas.at(libres[0].Titulo).Estado, "FALLO");
  for (const QString& p : nube->Peticiones()) EXPECT_FALSE(p.contains("X-1")) << p.toStdString();
  for (const char* t : {"VentasItems", "MovStockItems", "ComprasItems"})
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id='X-1'").arg(t)).toInt(), 0) << t;
}

TEST_F(RecuperarStock, SinDepositoOSinListaDeStockLaCorridaTerminaConSuMotivo) {
  const int guardado = idDeposito;
  idDeposito = 77;  // no Depositos row has it
  QString error;
  EXPECT_TRUE(Recuperar(&error).isEmpty());
  idDeposito = guardado;
  EXPECT_EQ(error, QString::fromUtf8("No se encuentra el depósito 77"));
  // A refused stock list ends the run with the download's reason.
  TIntermedioStock intermedio(*nube, 500, R"({"error":{"message":"caido"}})");
  EXPECT_TRUE(Recuperar(&error).isEmpty());
  EXPECT_TRUE(error.startsWith("Error al descargar: ")) << error.toStdString();
}

TEST_F(RecuperarStock, UnaMarcaOUnaDescargaQueNoSeEscribeDaFallo) {
  // A local-only line whose mark fails, and a cloud-only line whose storing fails.
  MovimientoSoloLocal("MS-FALLA", "MSI-FALLA", libres[0].id, 5);
  Venta("V-FALLA", "VI-FALLA", libres[1].id, 1, false, 9501, false);
  ASSERT_NO_FATAL_FAILURE(Subir());
  Sql("DELETE FROM VentasItems WHERE id='VI-FALLA'");
  StockLocal(libres[0].id, Conteo(libres[0].id) + 5);
  StockLocal(libres[1].id, Conteo(libres[1].id));
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    // Only these two products write: the n-th write is the first one of product n.
    PruebasSQL::ArmarFalloEscritura(n);
    const auto entradas = PorProducto(Recuperar());
    PruebasSQL::DesarmarFalloEscritura();
    ASSERT_TRUE(entradas.count(libres[0].Titulo));
    ASSERT_TRUE(entradas.count(libres[1].Titulo));
    if (n == 1) {
      EXPECT_EQ(entradas.at(libres[0].Titulo).Estado, "FALLO");
      EXPECT_FALSE(Valor("SELECT UpdatedOn FROM MovStockItems WHERE id='MSI-FALLA'").isNull());
      EXPECT_EQ(entradas.at(libres[1].Titulo).Estado, "DESCARGADOS 1 ITEMS");
      Sql("DELETE FROM VentasItems WHERE id='VI-FALLA'");
    } else {
      EXPECT_EQ(entradas.at(libres[0].Titulo).Estado, "REQUIERE SINCRO");
      EXPECT_EQ(entradas.at(libres[1].Titulo).Estado, "FALLO");
      EXPECT_FALSE(Valor("SELECT COUNT(*) FROM VentasItems WHERE id='VI-FALLA'").toInt());
    }
  }
}

// The cloud's stock is the shop's: a fresh demo account, whose products all carry a count and
// nothing after it, has the stock the station recalculates, so no product differs.
TEST_F(RecuperarStock, EnUnaCuentaNuevaLaNubeTieneElStockQueRecalculaLaEstacion) {
  ASSERT_TRUE(RecalcularStock());
  CargarTablaEnMemoria("Productos", productos);
  int contados = 0;
  for (productos.First(); !productos.Eof(); productos.Next())
    if (productos.FieldByName("rStock").AsFloat() != 0) ++contados;
  ASSERT_GT(contados, 10);  // the counts are in the stock, not 0 everywhere
  const auto nube = StockNube();
  EXPECT_EQ(nube.size(), size_t(productos.RecordCount()));
  for (productos.First(); !productos.Eof(); productos.Next()) {
    const QString id = productos.FieldByName("id").AsString();
    ASSERT_TRUE(nube.count(id)) << id.toStdString();
    EXPECT_EQ(nube.at(id), productos.FieldByName("rStock").AsFloat()) << productos.FieldByName("sCodProducto").AsString().toStdString();
  }
  EXPECT_TRUE(Recuperar().isEmpty());
}

// A sale line uploaded after the count takes its quantity off the count in the cloud, as the
// recalculation does here; its cancellation gives it back.
TEST_F(RecuperarStock, UnaVentaSubidaDespuesDelConteoSeDescuentaDelConteo) {
  const TLibre* p = nullptr;
  for (const TLibre& l : libres)
    if (!p && Conteo(l.id) != 0) p = &l;
  ASSERT_NE(p, nullptr) << "ningun producto libre tiene conteo";
  const double conteo = Conteo(p->id);
  ASSERT_TRUE(RecalcularStock());
  EXPECT_EQ(StockNube()[p->id], conteo);
  // Stored as the sale screen stores it: stamped when written, waiting for the upload.
  Venta("V-DESPUES", "VI-DESPUES", p->id, 3, false, 9601, false);
  Sql("UPDATE VentasItems SET InsertedOn=strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id='VI-DESPUES'");
  ASSERT_NO_FATAL_FAILURE(Subir());
  EXPECT_EQ(StockNube()[p->id], conteo - 3);
  ASSERT_TRUE(RecalcularStock());
  CargarTablaEnMemoria("Productos", productos);
  ASSERT_TRUE(productos.Locate("id", p->id));
  EXPECT_EQ(productos.FieldByName("rStock").AsFloat(), conteo - 3);
  EXPECT_FALSE(PorProducto(Recuperar()).count(p->Titulo));
  // A later count of this product alone is its new base, but the count date stays the one most
  // products share: the sale, stored after that date, still counts on both sides.
  Sql(QStringLiteral("INSERT INTO Stockenfecha (id, idEmpresa, idDeposito, fStock, idProducto, rStock, InsertedOn, "
                     "UpdatedOn) VALUES ('SEF-DESPUES', %1, %2, strftime('%Y-%m-%dT%H:%M:%fZ','now'), %3, 40, "
                     "strftime('%Y-%m-%dT%H:%M:%fZ','now'), NULL)")
          .arg(QuotedStr(QString::fromLatin1(IdEmpresaDemo)), QString::number(idDeposito), QuotedStr(p->id)));
  ASSERT_TRUE(CargarTablaEnApi("Stockenfecha"));
  EXPECT_EQ(StockNube()[p->id], 40 - 3);
  ASSERT_TRUE(RecalcularStock());
  CargarTablaEnMemoria("Productos", productos);
  ASSERT_TRUE(productos.Locate("id", p->id));
  EXPECT_EQ(productos.FieldByName("rStock").AsFloat(), 40 - 3);
  // Cancelled here and uploaded: the line and its cancellation cancel out.
  Sql("UPDATE Ventas SET bAnulado='T', fAnulacion=strftime('%Y-%m-%dT%H:%M:%fZ','now'), sOperadorAnulacion='admin', "
      "UpdatedOn=NULL WHERE id='V-DESPUES'");
  ASSERT_TRUE(CargarTablaEnApi("Ventas"));
  EXPECT_EQ(StockNube()[p->id], 40);
}

}  // namespace
